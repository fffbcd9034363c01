/*
 * Draws a clock face and its three hands from the time last read out of a replaceable time source.
 * tick() reads the source, updates the accessible name, asks for a repaint and re-arms a
 * single-shot precise timer to fire just after the next whole second. The timer and tick() form a
 * loop that the constructor starts. paintEvent only reads shown_, and mouse moves are passed on as
 * mouseMoved with their position and modifiers.
 */
#include "widgets/AnalogClock.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <algorithm>

namespace dz {

AnalogClock::AnalogClock(QWidget *parent) : QWidget(parent), source_([] { return QTime::currentTime(); }) {
    setMouseTracking(true);
    timer_ = new QTimer(this);
    // The timer is single-shot because each tick computes its own wait from the milliseconds of
    // the time it read.
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, &AnalogClock::tick);
    // This first tick fills shown_ and starts the loop before the widget is shown.
    tick();
}

void AnalogClock::setTimeSource(TimeSource source) {
    // An empty function falls back to the current time, so tick() never calls an empty source_.
    source_ = source ? std::move(source) : TimeSource([] { return QTime::currentTime(); });
    // The new source is read at once, and timer_->start inside the tick replaces the pending wait.
    tick();
}

void AnalogClock::tick() {
    shown_ = source_();
    setAccessibleName(QStringLiteral("Zegar, godzina ") + shown_.toString(QStringLiteral("HH:mm:ss")));
    update();
    scheduleNextTick();
}

void AnalogClock::scheduleNextTick() {
    // Wake just after the next whole second so that the second hand never lags or skips.
    const int msec = shown_.isValid() ? shown_.msec() : 0;
    // Example: at 12:00:00.730 the wait is 1000 - 730 + 5 = 275 ms, which lands at about
    // 12:00:01.005. An invalid time waits 1005 ms.
    timer_->start(1000 - msec + 5);
}

void AnalogClock::mouseMoveEvent(QMouseEvent *event) {
    emit mouseMoved(event->position().toPoint(), event->modifiers());
    QWidget::mouseMoveEvent(event);
}

namespace {

// A hand from the centre: `length` and `width` as shares of the radius, pointing at `degrees`
// clockwise from twelve.
void drawHand(QPainter &p, double degrees, double radius, double length, double width, const QColor &colour) {
    p.save();
    p.rotate(degrees);
    // The width never drops below 1 px, even on small faces.
    const double w = std::max(1.0, radius * width);
    QPainterPath hand;
    // Painter y grows downward, so negative y points at twelve. The hand starts 0.12 radius past
    // the centre as a tail, and its pointed tip takes the last w of its length.
    hand.moveTo(-w / 2, radius * 0.12);
    hand.lineTo(-w / 2, -radius * length + w);
    hand.lineTo(0, -radius * length);
    hand.lineTo(w / 2, -radius * length + w);
    hand.lineTo(w / 2, radius * 0.12);
    hand.closeSubpath();
    p.setPen(QPen(colour.darker(150), 0.8));
    p.setBrush(colour);
    p.drawPath(hand);
    p.restore();
}

}  // namespace

void AnalogClock::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The 3 px margin keeps the 2 px rim inside the widget. Faces with a radius of 4 or less are
    // not drawn at all.
    const double radius = std::min(width(), height()) / 2.0 - 3;
    if (radius <= 4) return;
    p.translate(width() / 2.0, height() / 2.0);

    // Face: a sunken rim around a light dial.
    QRadialGradient face(QPointF(-radius * 0.3, -radius * 0.3), radius * 1.6);
    face.setColorAt(0, QColor(0xFA, 0xFA, 0xF4));
    face.setColorAt(1, QColor(0xD8, 0xD8, 0xD0));
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 2));
    p.setBrush(face);
    p.drawEllipse(QPointF(0, 0), radius, radius);
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(0, 0), radius - 2, radius - 2);

    // Marks: a bar at every hour, a dot at every minute.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 60; ++i) {
        p.save();
        p.rotate(i * 6.0);
        if (i % 5 == 0) {
            p.setBrush(QColor(0x20, 0x20, 0x20));
            // The quarter hours (i = 0, 15, 30, 45) get longer bars: 0.2 of the radius instead of
            // 0.13.
            const double len = radius * (i % 15 == 0 ? 0.2 : 0.13);
            const double w = std::max(1.5, radius * 0.05);
            p.drawRect(QRectF(-w / 2, -radius * 0.9, w, len));
        } else {
            p.setBrush(QColor(0x50, 0x50, 0x50));
            p.drawEllipse(QPointF(0, -radius * 0.85), 0.9, 0.9);
        }
        p.restore();
    }

    // An invalid time shows 12:00:00.
    const QTime t = shown_.isValid() ? shown_ : QTime(0, 0);
    const double seconds = t.second();
    const double minutes = t.minute() + seconds / 60.0;
    // Example: at 14:30:00 minutes is 30 and hours is 2.5, which gives 75 degrees, halfway between
    // 2 and 3. Milliseconds are ignored, so the second hand jumps in whole seconds.
    const double hours = (t.hour() % 12) + minutes / 60.0;
    drawHand(p, hours * 30.0, radius, 0.5, 0.08, QColor(0x20, 0x20, 0x28));
    drawHand(p, minutes * 6.0, radius, 0.75, 0.06, QColor(0x20, 0x20, 0x28));
    p.save();
    p.rotate(seconds * 6.0);
    p.setPen(QPen(QColor(0xC0, 0x10, 0x10), 1.2));
    p.drawLine(QPointF(0, radius * 0.18), QPointF(0, -radius * 0.82));
    p.restore();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC0, 0x10, 0x10));
    p.drawEllipse(QPointF(0, 0), 2.5, 2.5);
}

}  // namespace dz
