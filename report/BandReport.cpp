/*
 * Lays out a banded report and draws it one page at a time, from band heights fixed in
 * millimetres. produce() refreshes each distinct data set once and records how many records there
 * are. rowsOnPage, pageCount and firstRowOfPage work out the pages from that count alone.
 * placeBands gives each band of a page its top, and drawPage draws them in two passes through
 * drawBand: fills and texts first, then rules. resolve keeps each element's device font and
 * metrics until the device kind or resolution changes. produce must run before drawing, or there
 * are no detail rows. renderPage paints any PageSource onto a white image.
 */
#include "report/BandReport.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <set>

namespace dz::report {

namespace {
// At 300 dpi this is about 1.2 px; drawBand never lets a rule get thinner than one device pixel.
constexpr double kLineMm = 0.1;  // a thin rule, still seen on a 300 dpi printer
// Heights are given to a tenth of a millimetre; this keeps 4.2 * 35 from landing just below 147.
constexpr double kSlack = 1e-6;
// Left-aligned text keeps off its box's rule by this much, so a value never touches the line.
constexpr double kInsetMm = 0.4;

// Only boxes with a left rule get the inset, and only when their text is drawn left-aligned;
// drawBand always draws auto-sized text left-aligned.
double insetOf(const Element &e) {
    return e.leftRule && (e.autoSize || (e.alignment & Qt::AlignHorizontal_Mask) == Qt::AlignLeft) ? kInsetMm : 0;
}

// With no device, 96 dpi is used so that box widths and fonts can still be worked out.
double dpiX(const QPaintDevice *d) {
    return d ? d->logicalDpiX() : 96.0;
}
double dpiY(const QPaintDevice *d) {
    return d ? d->logicalDpiY() : 96.0;
}
}  // namespace

// For example, 210 mm at 300 dpi gives 210 * 300 / 25.4 = 2480.3 px.
double mmToPixels(double mm, double dpi) {
    return mm * dpi / 25.4;
}

QImage renderPage(PageSource &source, int pageNumber, double dpi) {
    // For example, 297 x 210 mm at 150 dpi gives a 1754 x 1240 image.
    dpi = qMax(1, qRound(dpi));  // a paint device tells its resolution in whole dots per inch
    const QSizeF mm = source.pageSizeMm();
    QImage image(qMax(1, qRound(mmToPixels(mm.width(), dpi))), qMax(1, qRound(mmToPixels(mm.height(), dpi))),
                 QImage::Format_RGB32);
    // drawPage reads its resolution back from the painter's device, so the image has to carry the
    // dpi it was made for.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    // The band fills skip white, so the paper white has to be put down here.
    image.fill(Qt::white);
    QPainter p(&image);
    source.drawPage(p, pageNumber);
    return image;
}

// The returned reference can move on the next addBand, because the vector may reallocate.
Band &BandReport::addBand(Band band) {
    resolved_.clear();  // keyed by the elements' addresses, which may move
    bands_.push_back(std::move(band));
    return bands_.back();
}

// Returns the first band of that kind, or null when there is none.
Band *BandReport::band(Band::Kind kind) {
    for (Band &b : bands_)
        if (b.kind == kind) return &b;
    return nullptr;
}

// A std::set refreshes a data set shared by several bands or elements only once.
void BandReport::produce() {
    std::set<DataSet *> sets;
    if (data) sets.insert(data);
    for (const Band &b : bands_) {
        if (b.data) sets.insert(b.data);
        for (const Element &e : b.elements)
            if (e.data) sets.insert(e.data);
    }
    for (DataSet *s : sets) s->refresh();
    // Without a report-level set the count is 0, so there are no detail rows and there is a single
    // page.
    records_ = data ? data->count() : 0;
}

// Adds up every band except the detail band. The page footer counts too, even though it is pinned
// to the foot of the page. The title is left out of later pages when titleOnFirstPageOnly is set.
double BandReport::fixedHeight(bool firstPage) const {
    double h = 0;
    for (const Band &b : bands_) {
        if (b.kind == Band::Kind::Detail) continue;
        if (b.kind == Band::Kind::Title && !firstPage && titleOnFirstPageOnly) continue;
        h += b.height;
    }
    return h;
}

// Example: paper 210 mm with 10 mm margins leaves 190 mm; with 40 mm of fixed bands and 4.2 mm
// rows, floor(150 / 4.2) = 35 rows. At least one row fits on every page, even when the fixed bands
// fill it. No detail band, or a zero height, gives 0.
int BandReport::rowsOnPage(int pageNumber) const {
    const auto detail =
        std::find_if(bands_.begin(), bands_.end(), [](const Band &b) { return b.kind == Band::Kind::Detail; });
    if (detail == bands_.end() || detail->height <= 0) return 0;
    const double room = page.height() - fixedHeight(pageNumber == 1);
    return std::max(1, int(std::floor(room / detail->height + kSlack)));
}

// Example: 100 records, 30 rows on page 1 and 35 on later pages give 1 + (70 + 34) / 35 = 3 pages.
// No records, or no detail band, gives one page.
int BandReport::pageCount() const {
    const qint64 first = rowsOnPage(1);
    const qint64 later = rowsOnPage(2);
    if (records_ <= first || later <= 0) return 1;
    return int(1 + (records_ - first + later - 1) / later);
}

// With 30 and 35 rows, page 3 starts at record 30 + 35 = 65.
qint64 BandReport::firstRowOfPage(int pageNumber) const {
    if (pageNumber <= 1) return 0;
    return rowsOnPage(1) + qint64(pageNumber - 2) * rowsOnPage(2);
}

// Bands stack in the order they were added, not by kind. Headers come on every page with no row,
// and the title takes row 0. The rows of the last page stop at the record count. The footer does
// not move y.
std::vector<BandReport::Placed> BandReport::placeBands(int pageNumber) const {
    std::vector<Placed> placed;
    double y = page.top;
    for (const Band &b : bands_) {
        switch (b.kind) {
            case Band::Kind::PageHeader:
            case Band::Kind::ColumnHeader:
                placed.push_back({&b, y, -1});
                y += b.height;
                break;
            case Band::Kind::Title:
                if (pageNumber != 1 && titleOnFirstPageOnly) break;
                placed.push_back({&b, y, 0});
                y += b.height;
                break;
            case Band::Kind::Detail: {
                const qint64 from = firstRowOfPage(pageNumber);
                const qint64 to = std::min(records_, from + rowsOnPage(pageNumber));
                for (qint64 row = from; row < to; ++row, y += b.height) placed.push_back({&b, y, row});
                break;
            }
            case Band::Kind::PageFooter:  // stands at the foot of the page, whatever the rows above took
                placed.push_back({&b, page.top + page.height() - b.height, -1});
                break;
        }
    }
    return placed;
}

void BandReport::drawPage(QPainter &painter, int pageNumber) {
    // save and restore keep the antialiasing change from leaking into the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const std::vector<Placed> placed = placeBands(pageNumber);
    // Lines last: a box's white background would otherwise eat into the rule of the row above
    // wherever a viewer smooths the edges.
    for (const Placed &p : placed) drawBand(painter, *p.band, p.top, p.row, pageNumber, false);
    for (const Placed &p : placed) drawBand(painter, *p.band, p.top, p.row, pageNumber, true);
    painter.restore();
}

// A field reads its own set, then its band's, then the report's. A row of -1 (headers and footer)
// gives empty text. A page number is the element's text followed by the number.
QString BandReport::textOf(const Band &band, const Element &e, qint64 row, int pageNumber) const {
    switch (e.kind) {
        case Element::Kind::Constant:
            return e.text;
        case Element::Kind::PageNumber:
            return e.text + QString::number(pageNumber);
        case Element::Kind::Field: {
            DataSet *set = e.data ? e.data : (band.data ? band.data : data);
            return set && row >= 0 ? set->text(row, e.field) : QString();
        }
    }
    return {};
}

// The key is the device type and the dpi × 100. Any change clears every entry. Entries are keyed
// by element address, which is why addBand clears the map as well.
const BandReport::Resolved &BandReport::resolve(const Element &e, const QPaintDevice *device) {
    const std::pair<int, int> key{device ? device->devType() : 0, int(dpiX(device) * 100)};
    if (key != resolvedFor_) {
        resolved_.clear();
        resolvedFor_ = key;
    }
    auto it = resolved_.find(&e);
    if (it == resolved_.end()) {
        // Keeps the element font's point size and lets the device turn it into pixels.
        const QFont font(e.font, device);
        it = resolved_.emplace(&e, Resolved{font, QFontMetricsF(font, device)}).first;
    }
    return it->second;
}

// A box that is not auto-sized is used as given. A right-aligned box with alignToBand is placed
// against the band's right edge, with its width capped at the page width.
QRectF BandReport::boxFor(const Band &band, const Element &e, double textWidthMm) const {
    QRectF box = e.box;
    if (!e.autoSize) return box;
    const double textMm = textWidthMm + insetOf(e);
    if (e.alignToBand && (e.alignment & Qt::AlignRight)) {
        const double w = std::min(textMm, page.width());
        return QRectF(page.width() - w, box.top(), w, box.height());
    }
    // A long value would run over its neighbour: the room ends where the next box begins.
    double room = page.width() - box.left();
    for (const Element &other : band.elements) {
        // Only elements whose boxes share some height with this one count as neighbours. The
        // element itself never counts, because of the slack.
        const bool beside = other.box.top() < box.bottom() && box.top() < other.box.bottom();
        if (beside && other.box.left() > box.left() + kSlack) room = std::min(room, other.box.left() - box.left());
    }
    // Example: a box at 20 mm with a neighbour at 60 mm and 50 mm of text ends up 40 mm wide.
    box.setWidth(std::min(textMm, room));
    return box;
}

void BandReport::drawBand(QPainter &painter, const Band &band, double top, qint64 row, int pageNumber, bool lines) {
    const QPaintDevice *device = painter.device();
    const double dx = dpiX(device), dy = dpiY(device);
    const auto toPx = [&](const QRectF &mm) {
        return QRectF(mmToPixels(mm.left(), dx), mmToPixels(mm.top(), dy), mmToPixels(mm.width(), dx),
                      mmToPixels(mm.height(), dy));
    };
    const double bandLeft = page.left;
    const QRectF bandRect = toPx(QRectF(bandLeft, top, page.width(), band.height));
    // White bands are not filled and leave the device's background showing.
    if (band.color != Qt::white && !lines) painter.fillRect(bandRect, band.color);

    QPen pen(Qt::black);
    // At 600 dpi the pen is 2.4 px; at 96 dpi it is held at 1 px.
    pen.setWidthF(std::max(1.0, mmToPixels(kLineMm, dy)));
    // Rules are moved inward by half a pen width so they lie inside the box or band.
    const double half = pen.widthF() / 2;

    for (const Element &e : band.elements) {
        if (lines && !e.leftRule) continue;
        // The line pass needs the text only for band-aligned boxes. Their left edge depends on the
        // text width; every other box starts at a fixed left.
        const QString value = lines && !e.alignToBand ? QString() : textOf(band, e, row, pageNumber);
        const Resolved &r = resolve(e, device);
        double textPx = value.isEmpty() ? 0 : r.metrics.horizontalAdvance(value);
        // boxFor works in millimetres, so the pixel width goes back through the device's dpi.
        const QRectF mm = boxFor(band, e, textPx * 25.4 / dx);
        const QRectF box = toPx(mm.translated(bandLeft, top));
        if (lines) {
            painter.setPen(pen);
            painter.drawLine(QPointF(box.left() + half, box.top()), QPointF(box.left() + half, box.bottom()));
            continue;
        }
        if (!e.transparent) painter.fillRect(box, e.background);
        if (!value.isEmpty()) {
            // Cut to what fits rather than clipped: no half letters, and no clipping to pay for.
            const double room = box.width() - mmToPixels(insetOf(e), dx);
            QString shown = value;
            // The 0.01 px tolerance keeps rounding from eliding a text that fits exactly.
            if (textPx > room + 0.01) {
                shown = r.metrics.elidedText(value, Qt::ElideRight, room);
                textPx = r.metrics.horizontalAdvance(shown);
            }
            // An auto-sized box is already the width of its text, so its text always starts at the
            // left.
            const Qt::Alignment h = e.autoSize ? Qt::AlignLeft : (e.alignment & Qt::AlignHorizontal_Mask);
            double x = box.left() + mmToPixels(insetOf(e), dx);
            if (h & Qt::AlignRight)
                x = box.right() - textPx;
            else if (h & Qt::AlignHCenter)
                x = box.left() + (box.width() - textPx) / 2;
            painter.setFont(r.font);
            painter.setPen(e.color);
            // The text is placed by its baseline, so the top of the box is moved down by the
            // ascent.
            painter.drawText(QPointF(x, box.top() + r.metrics.ascent()), shown);
        }
    }
    if (!lines) return;
    painter.setPen(pen);
    // The band lines are drawn last, over the fills of this band and of the band below.
    if (band.topLine)
        painter.drawLine(QPointF(bandRect.left(), bandRect.top() + half),
                         QPointF(bandRect.right(), bandRect.top() + half));
    if (band.bottomLine)
        painter.drawLine(QPointF(bandRect.left(), bandRect.bottom() - half),
                         QPointF(bandRect.right(), bandRect.bottom() - half));
}

}  // namespace dz::report
