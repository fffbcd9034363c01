#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <QString>
#include <map>
#include <memory>
#include <vector>

#include "report/PageSource.h"

class QPainter;

namespace dz::report {

// Where a band's records come from: a row of a data set by position, a field by name. The title
// reads row 0 of its set, the detail band one row per record.
class DataSet {
public:
    virtual ~DataSet() = default;
    virtual qint64 count() = 0;
    virtual QString text(qint64 row, const QString &field) = 0;
    // Re-reads the data before the report is produced.
    virtual void refresh() {}
};

// A text box of a band. Every position and size is in millimetres from the band's top left.
struct Element {
    enum class Kind { Constant, Field, PageNumber };
    Kind kind = Kind::Constant;
    QString text;             // the constant, or what goes before the page number
    QString field;            // for Kind::Field
    DataSet *data = nullptr;  // for Kind::Field; the band's data set when null
    QRectF box;               // left, top, width, height in mm
    QFont font;               // its point size is kept; the device decides the pixels
    QColor color = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool autoSize = false;     // the box takes the width of its text
    bool alignToBand = false;  // with Qt::AlignRight: stands against the band's right edge
    bool transparent = true;   // false: the box is filled with `background` first
    QColor background = Qt::white;
    bool leftRule = false;  // a line along the box's left edge
};

struct Band {
    enum class Kind { PageHeader, Title, ColumnHeader, Detail, PageFooter };
    Kind kind = Kind::Detail;
    double height = 0;  // mm; no band grows
    QColor color = Qt::white;
    bool topLine = false;
    bool bottomLine = false;
    DataSet *data = nullptr;  // the set its field elements read when they name none
    std::vector<Element> elements;
};

// Page geometry in millimetres.
struct PageLayout {
    QSizeF paper{297, 210};
    double top = 10, bottom = 10, left = 15, right = 15;
    double width() const { return paper.width() - left - right; }
    double height() const { return paper.height() - top - bottom; }
};

// A banded report laid out on fixed-height bands: the page count and the records of each page
// follow from the record count alone, so page N is drawn from its own records, never by laying out
// the pages before it. Drawing needs no widget; any paint device will do.
class BandReport : public PageSource {
public:
    QString title;
    PageLayout page;
    QFont font;               // the report font, for elements that set none of their own
    DataSet *data = nullptr;  // one detail band per record of this set
    bool titleOnFirstPageOnly = true;

    Band &addBand(Band band);
    Band *band(Band::Kind kind);

    // Producing the report: re-reads the data and fixes the record count that pages follow.
    void produce();
    qint64 recordCount() const { return records_; }

    int pageCount() const override;
    QSizeF pageSizeMm() const override { return page.paper; }
    QString pageTitle() const override { return title; }
    // Detail rows that fit on a page (the first page holds the title band as well).
    int rowsOnPage(int pageNumber) const;
    qint64 firstRowOfPage(int pageNumber) const;  // pages count from 1

    // Draws page `pageNumber` (from 1) with the paper's top left at the painter's origin, at the
    // painter's device resolution.
    void drawPage(QPainter &painter, int pageNumber) override;

private:
    // An element's font as a device of one kind and resolution draws it, kept between rows: a
    // page draws several hundred texts.
    struct Resolved {
        QFont font;
        QFontMetricsF metrics;
    };
    const Resolved &resolve(const Element &e, const QPaintDevice *device);
    // The box an element is drawn in for a value, in mm relative to its band: auto-sized boxes take
    // their text's width, but never more than the room up to the next box or the band's edge.
    QRectF boxFor(const Band &band, const Element &e, double textWidthMm) const;
    double fixedHeight(bool firstPage) const;
    struct Placed {
        const Band *band;
        double top;  // mm from the paper's top
        qint64 row;  // the record a detail band shows, 0 for the title, -1 for none
    };
    std::vector<Placed> placeBands(int pageNumber) const;
    // Fills and texts, or (`lines`) the rules and band lines drawn over them.
    void drawBand(QPainter &painter, const Band &band, double top, qint64 row, int pageNumber, bool lines);
    QString textOf(const Band &band, const Element &e, qint64 row, int pageNumber) const;

    std::vector<Band> bands_;
    qint64 records_ = 0;
    std::map<const Element *, Resolved> resolved_;
    std::pair<int, int> resolvedFor_{-1, 0};  // device type and resolution
};

}  // namespace dz::report
