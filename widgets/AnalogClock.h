#pragma once

#include <QTime>
#include <QWidget>

#include <functional>

class QTimer;

namespace dz {

// A round clock face with hour, minute and second hands showing the computer's local time,
// redrawn at each whole second. Mouse tracking is on, so mouseMoved() reports every move over it.
class AnalogClock : public QWidget {
    Q_OBJECT
public:
    using TimeSource = std::function<QTime()>;

    explicit AnalogClock(QWidget *parent = nullptr);

    // Where the time comes from; the default is the local time of day. Tests pass a fixed time.
    void setTimeSource(TimeSource source);
    // The time the face shows: the source's time at the last tick.
    QTime shownTime() const { return shown_; }
    // Reads the time source and redraws; the timer calls it once a second.
    void tick();

    QSize sizeHint() const override { return {145, 121}; }

signals:
    void mouseMoved(const QPoint &pos, Qt::KeyboardModifiers modifiers);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void scheduleNextTick();

    TimeSource source_;
    QTime shown_;
    QTimer *timer_;
};

}  // namespace dz
