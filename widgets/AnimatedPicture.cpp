/*
 * Decodes every frame of an image file into pixmaps up front, together with each frame's delay. It
 * then steps through the frames with a single-shot timer that is re-armed per frame for that
 * frame's delay, wrapping to the first frame after the last. load() resets the state and restarts
 * the timing. setAnimated() and advance() both go through scheduleNext(), which stops the timer
 * when not animated or when there are fewer than two frames.
 */
#include "widgets/AnimatedPicture.h"

#include <QImageReader>
#include <QPainter>
#include <QTimer>

namespace dz {

namespace {
// A frame without a delay of its own stays as long as browsers keep it.
constexpr int kDefaultDelayMs = 100;
}  // namespace

AnimatedPicture::AnimatedPicture(QWidget *parent) : QWidget(parent) {
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &AnimatedPicture::advance);
}

bool AnimatedPicture::load(const QString &fileName) {
    frames_.clear();
    delays_.clear();
    current_ = 0;
    QImageReader reader(fileName);
    // The reader composes each frame over the previous ones, so every image is a whole picture.
    for (QImage image = reader.read(); !image.isNull(); image = reader.read()) {
        frames_ << QPixmap::fromImage(image);
        const int delay = reader.nextImageDelay();
        // A delay of zero or less becomes 100 ms.
        delays_ << (delay > 0 ? delay : kDefaultDelayMs);
    }
    update();
    scheduleNext();
    return !frames_.isEmpty();
}

int AnimatedPicture::frameDelay(int index) const {
    return index >= 0 && index < delays_.size() ? delays_[index] : 0;
}

QPixmap AnimatedPicture::currentPixmap() const { return frames_.isEmpty() ? QPixmap() : frames_[current_]; }

void AnimatedPicture::setAnimated(bool animated) {
    animated_ = animated;
    scheduleNext();
}

void AnimatedPicture::advance() {
    if (frames_.isEmpty()) return;
    // Example: with 3 frames, index 2 wraps to 0.
    current_ = (current_ + 1) % int(frames_.size());
    update();
    scheduleNext();
}

bool AnimatedPicture::isRunning() const { return timer_->isActive(); }

void AnimatedPicture::scheduleNext() {
    // Indexing is within range because there are at least two frames. Calling start restarts any
    // pending wait, so setAnimated(true) again gives the current frame its full delay anew.
    if (animated_ && frames_.size() > 1) timer_->start(delays_[current_]);
    else timer_->stop();
}

QSize AnimatedPicture::sizeHint() const {
    return frames_.isEmpty() ? QWidget::sizeHint() : frames_.first().deviceIndependentSize().toSize();
}

void AnimatedPicture::paintEvent(QPaintEvent *) {
    if (frames_.isEmpty()) return;
    QPainter p(this);
    const QPixmap &frame = frames_[current_];
    // Centred in the box, unscaled.
    const QSize size = frame.deviceIndependentSize().toSize();
    // The integer offsets turn negative when the frame is larger than the widget, so the frame is
    // cropped about equally on both sides.
    p.drawPixmap((width() - size.width()) / 2, (height() - size.height()) / 2, frame);
}

}  // namespace dz
