#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "tools/DemoData.h"

namespace dz::demo {

namespace {

// A ridge line across the card: a smooth curve through the given heights.
QPainterPath ridge(const QList<QPointF> &points, qreal bottom) {
    QPainterPath path(QPointF(0, bottom));
    path.lineTo(points.first());
    for (int i = 1; i < points.size(); ++i) {
        const QPointF a = points[i - 1], b = points[i];
        path.cubicTo(QPointF((a.x() + b.x()) / 2, a.y()), QPointF((a.x() + b.x()) / 2, b.y()), b);
    }
    path.lineTo(points.last().x(), bottom);
    path.closeSubpath();
    return path;
}

}  // namespace

QImage cardBackground() {
    constexpr int w = 459, h = 290;  // the card face inside its bevel
    QImage img(w, h, QImage::Format_RGB32);
    img.setDotsPerMeterX(3780);
    img.setDotsPerMeterY(3780);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF inner(3, 3, w - 6, h - 6);  // a white edge, so the card's white shows at the rim
    p.setClipRect(inner);

    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(226, 238, 250));
    sky.setColorAt(0.6, QColor(247, 250, 253));
    sky.setColorAt(1, QColor(252, 252, 246));
    p.fillRect(inner, sky);
    QRadialGradient sun(QPointF(360, 60), 90);
    sun.setColorAt(0, QColor(255, 247, 215));
    sun.setColorAt(1, QColor(255, 247, 215, 0));
    p.fillRect(inner, sun);

    p.setPen(Qt::NoPen);
    // The Tatras far away, then the hills of Lesser Poland, each paler than the one before it.
    p.setBrush(QColor(222, 230, 240));
    p.drawPath(ridge({{0, 180},
                      {40, 150},
                      {70, 165},
                      {110, 128},
                      {150, 160},
                      {185, 140},
                      {230, 172},
                      {280, 150},
                      {330, 176},
                      {380, 146},
                      {420, 170},
                      {w, 155}},
                     h));
    p.setBrush(QColor(228, 240, 222));
    p.drawPath(ridge({{0, 215}, {90, 195}, {200, 218}, {300, 200}, {400, 222}, {w, 208}}, h));
    p.setBrush(QColor(238, 245, 230));
    p.drawPath(ridge({{0, 250}, {120, 236}, {240, 256}, {360, 240}, {w, 252}}, h));

    // A lattice mast on the far hill with its guy wires, drawn faintly, right of the call sign.
    constexpr qreal mx = 432, top = 44, foot = 212;
    const auto half = [&](qreal y) { return 1 + 5 * (y - top) / (foot - top); };  // tapering to the top
    p.setPen(QPen(QColor(200, 205, 215), 1.2));
    p.drawLine(QPointF(mx - half(foot), foot), QPointF(mx - 1, top));
    p.drawLine(QPointF(mx + half(foot), foot), QPointF(mx + 1, top));
    for (qreal y = top + 10; y + 12 < foot; y += 12)
        p.drawLine(QPointF(mx - half(y), y), QPointF(mx + half(y + 12), y + 12));
    p.drawLine(QPointF(mx - 14, top + 6), QPointF(mx + 14, top + 6));
    for (qreal x : {mx - 11, mx, mx + 11}) p.drawLine(QPointF(x, top + 1), QPointF(x, top + 11));
    p.setPen(QPen(QColor(214, 218, 226), 0.8));
    p.drawLine(QPointF(mx, top + 40), QPointF(mx - 50, foot - 4));
    p.drawLine(QPointF(mx, top + 40), QPointF(w, foot - 30));

    // Radio waves spreading from the mast.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(208, 220, 238), 1.5));
    for (int r = 1; r <= 3; ++r) {
        const qreal d = 12.0 * r;
        p.drawArc(QRectF(mx - d, top - d, 2 * d, 2 * d), 35 * 16, 110 * 16);
    }
    p.end();
    return img;
}

}  // namespace dz::demo
