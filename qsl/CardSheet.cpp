/*
 * Lays out and draws the printed sheet of two cards, and names and writes a single card's picture
 * file. Sheet positions are in 300-dpi units, which toDevice scales by the device's logical dpi.
 * drawSheet places each heading and then its card, first cut or padded to kCardSource by
 * printedCard. cardFile chooses the format from the name's ending, and saveCard writes the file
 * through QSaveFile.
 */
#include "qsl/CardSheet.h"

#include <QFile>
#include <QPaintDevice>
#include <QPainter>
#include <QSaveFile>
#include <stdexcept>

#include "platform/Fonts.h"

namespace dz::cards {

namespace {

QRectF toDevice(const QRect &units, const QPaintDevice &device) {
    // On a 600-dpi printer the factor is 2, so kCard1 becomes (660, 400, 3500, 2200); on a 96-dpi
    // image it is 0.32.
    const qreal sx = qreal(device.logicalDpiX()) / kSheetDpi, sy = qreal(device.logicalDpiY()) / kSheetDpi;
    return QRectF(units.x() * sx, units.y() * sy, units.width() * sx, units.height() * sy);
}

void heading(QPainter &p, const QPaintDevice &device, QPoint at, const QString &text) {
    // The heading box is 1500 x 200 units, 5 x 0.67 inches on paper, and holds a single line.
    const QRectF box = toDevice(QRect(at, QSize(1500, 200)), device);
    p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

}  // namespace

QImage printedCard(const QImage &picture) {
    // The card is always 469 x 295 pixels. A larger picture is cut at its right and bottom edges.
    QImage card(kCardSource, QImage::Format_RGB32);
    card.fill(Qt::white);  // beyond a smaller picture, such as the capture's last three columns
    QPainter p(&card);
    p.drawImage(QPoint(0, 0), picture);
    return card;
}

void drawSheet(QPainter &painter, const QPaintDevice &device, const QImage &card1, const QImage &card2) {
    // save and restore hand the painter back with its font, pen and smoothing as they were.
    painter.save();
    QFont font = fonts::windowFont();
    font.setPointSizeF(8);  // in the device's own resolution, so it keeps its size on paper
    painter.setFont(font);
    painter.setPen(Qt::black);
    // A plain copy of the pixels, as the card was seen on screen.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    heading(painter, device, kHeading1, QStringLiteral("Karta QSL - 1"));
    // The 469 x 295 pixels are stretched to 1750 x 1100 units without smoothing, so each pixel
    // prints as a solid block.
    painter.drawImage(toDevice(kCard1, device), printedCard(card1));
    heading(painter, device, kHeading2, QStringLiteral("Karta QSL - 2"));
    painter.drawImage(toDevice(kCard2, device), printedCard(card2));
    painter.restore();
}

CardFile cardFile(const QString &chosen) {
    static const struct {
        const char *ending;
        const char *format;
    } kinds[] = {{".bmp", "BMP"}, {".jpg", "JPEG"}, {".jpeg", "JPEG"}};
    for (const auto &k : kinds)
        if (chosen.endsWith(QLatin1String(k.ending), Qt::CaseInsensitive)) return {chosen, k.format};
    // "card" becomes "card.bmp", and "card.png" becomes "card.png.bmp".
    return {chosen + QStringLiteral(".bmp"), "BMP"};
}

void saveCard(const QImage &picture, const CardFile &file) {
    QSaveFile out(file.name);
    // Where no temporary file can be made next to the target, QSaveFile writes the target
    // directly.
    out.setDirectWriteFallback(true);
    // A failure to open, encode or commit throws. Without a commit, QSaveFile discards what it has
    // written.
    if (!out.open(QIODevice::WriteOnly) || !picture.save(&out, file.format) || !out.commit())
        throw std::runtime_error(QStringLiteral("Cannot create file %1").arg(file.name).toStdString());
}

}  // namespace dz::cards
