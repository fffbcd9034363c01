#pragma once

#include <QList>
#include <QPixmap>
#include <QWidget>

class QTimer;

namespace dz {

// Plays an animated GIF with each frame's own delay, over and over without end, whatever loop
// count the file gives. The frames are decoded once, when loaded.
class AnimatedPicture : public QWidget {
    Q_OBJECT
public:
    explicit AnimatedPicture(QWidget *parent = nullptr);

    // False (and no picture) when the file cannot be read.
    bool load(const QString &fileName);
    int frameCount() const { return int(frames_.size()); }
    // Milliseconds frame `index` stays on screen.
    int frameDelay(int index) const;
    int currentFrame() const { return current_; }
    QPixmap currentPixmap() const;

    // Starts or stops the frame timer, which calls advance().
    void setAnimated(bool animated);
    bool isAnimated() const { return animated_; }
    // Shows the next frame, the first after the last, and while animated keeps it for its delay.
    void advance();
    // A next frame is due: animated, with more than one frame.
    bool isRunning() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void scheduleNext();

    QList<QPixmap> frames_;
    QList<int> delays_;
    int current_ = 0;
    bool animated_ = false;
    QTimer *timer_;
};

}  // namespace dz
