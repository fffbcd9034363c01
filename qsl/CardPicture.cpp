/*
 * Holds a picture and derives shown_, the image that is actually painted. prepare first keys out
 * the bottom-left colour when the picture is transparent. For line art it then shrinks or enlarges
 * the image in advance to the widget's size, keeping the darkest pixels, and asks for a repaint.
 * Each setter calls prepare. A resize redoes it only for KeepDark, because Smooth pictures are
 * scaled by the painter at draw time. gridPicture draws the QSO table's grid as such line art.
 */
#include "qsl/CardPicture.h"

#include <QPainter>
#include <algorithm>

namespace dz {

CardPicture::CardPicture(const QString &objectName, QWidget *parent) : QWidget(parent) {
    setObjectName(objectName);
    setAttribute(Qt::WA_TransparentForMouseEvents);  // clicks belong to what lies under it
}

void CardPicture::setPicture(const QImage &picture) {
    picture_ = picture;
    prepare();
}

void CardPicture::setTransparent(bool on) {
    transparent_ = on;
    prepare();
}

void CardPicture::setStretch(Stretch stretch) {
    stretch_ = stretch;
    prepare();
}

QImage CardPicture::keyedOut(const QImage &picture) {
    if (picture.isNull()) return picture;
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    // Alpha is forced to opaque on both the key and each pixel, so only RGB decides. A match
    // becomes 0, which is fully transparent.
    const QRgb key = out.pixel(0, out.height() - 1) | 0xFF000000u;
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] | 0xFF000000u) == key) line[x] = 0;
    }
    return out;
}

QImage CardPicture::stretchKeepingDark(const QImage &picture, QSize size) {
    if (picture.isNull() || size.isEmpty()) return QImage();
    // RGB32 drops alpha, so keyed-out pixels count as black here.
    const QImage src = picture.convertToFormat(QImage::Format_RGB32);
    QImage out(size, QImage::Format_RGB32);
    const int sw = src.width(), sh = src.height();
    // The source span of a destination column or row; never empty, so an enlargement repeats.
    const auto span = [](int i, int from, int to) {
        // For example, 10 source columns onto 4 give the spans [0,2), [2,5), [5,7) and [7,10).
        // Going from 2 onto 5 gives [0,1) three times, then [1,2) twice. The 64-bit product cannot
        // overflow.
        const int a = int(qint64(i) * from / to);
        const int b = std::max(a + 1, int(qint64(i + 1) * from / to));
        return std::pair(a, std::min(b, from));
    };
    for (int y = 0; y < size.height(); ++y) {
        const auto [y0, y1] = span(y, sh, size.height());
        auto *dst = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const auto [x0, x1] = span(x, sw, size.width());
            // Starting from white, each channel takes its own minimum. A red pixel and a blue
            // pixel in one span therefore give black.
            int r = 255, g = 255, b = 255;
            for (int sy = y0; sy < y1; ++sy) {
                const auto *line = reinterpret_cast<const QRgb *>(src.constScanLine(sy));
                for (int sx = x0; sx < x1; ++sx) {
                    r = std::min(r, qRed(line[sx]));
                    g = std::min(g, qGreen(line[sx]));
                    b = std::min(b, qBlue(line[sx]));
                }
            }
            dst[x] = qRgb(r, g, b);
        }
    }
    return out;
}

QImage CardPicture::gridPicture() {
    QImage grid(420, 58, QImage::Format_RGB32);
    grid.fill(Qt::white);
    QPainter p(&grid);
    p.setPen(QPen(Qt::black, 1));
    // A one-pixel pen on a 413 x 50 rect covers x 3 to 416 and y 3 to 53, the outer frame. The
    // line at y 20 then divides the heading row from the body.
    p.drawRect(3, 3, 413, 50);  // the frame from (3,3) to (416,53)
    p.drawLine(3, 20, 416, 20);
    for (int x : {104, 179, 244, 308, 362}) p.drawLine(x, 3, x, 53);
    return grid;
}

void CardPicture::prepare() {
    shown_ = transparent_ ? keyedOut(picture_) : picture_;
    // A widget with an empty size yields a null image, so nothing is painted until it is resized.
    if (stretch_ == Stretch::KeepDark && !shown_.isNull()) shown_ = stretchKeepingDark(shown_, size());
    update();
}

void CardPicture::resizeEvent(QResizeEvent *) {
    if (stretch_ == Stretch::KeepDark) prepare();
}

void CardPicture::paintEvent(QPaintEvent *) {
    if (shown_.isNull()) return;
    QPainter p(this);
    // A KeepDark image already has the widget's size, so drawing it is one-to-one and smoothing
    // stays off.
    p.setRenderHint(QPainter::SmoothPixmapTransform, stretch_ == Stretch::Smooth);
    p.drawImage(rect(), shown_);
}

}  // namespace dz
