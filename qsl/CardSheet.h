#pragma once

#include <QImage>
#include <QRect>
#include <QString>

class QPainter;
class QPaintDevice;

namespace dz::cards {

// The printed sheet of two cards. Its coordinates are 300-dpi units from the top-left corner of
// the printable area, scaled to the device's own resolution, so a card is 148 x 93 mm and the
// headings keep their 8 points on every printer, in a PDF file and in a picture.
constexpr int kSheetDpi = 300;
constexpr QRect kCard1{330, 200, 1750, 1100};
constexpr QRect kCard2{330, 1800, 1750, 1100};
constexpr QPoint kHeading1{1100, 0};
constexpr QPoint kHeading2{1100, 1600};
// What of a card's picture is printed: its top-left 469 x 295 pixels (the slot's box).
constexpr QSize kCardSource{469, 295};

// Draws the sheet with `painter`, which paints on `device` with its origin at the top-left of the
// printable area.
void drawSheet(QPainter &painter, const QPaintDevice &device, const QImage &card1, const QImage &card2);

// The top-left 469 x 295 pixels of `picture` on white, as an RGB bitmap: whatever the picture's
// kind, this is what prints.
QImage printedCard(const QImage &picture);

// The file a card is saved to, and its format: a name ending in ".bmp", ".jpg" or ".jpeg" (any
// letter case) is kept and written in that format; any other name gets ".bmp" and a bitmap.
struct CardFile {
    QString name;
    const char *format;
};
CardFile cardFile(const QString &chosen);

// Writes `picture` to `file`; throws std::runtime_error "Cannot create file %s" when it cannot.
void saveCard(const QImage &picture, const CardFile &file);

}  // namespace dz::cards
