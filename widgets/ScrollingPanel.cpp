/*
 * Keeps all labels as children of one inner widget, stacked one line height apart, and scrolls by
 * moving that widget, so the panel clips whatever lies outside it. step() takes one pixel off the
 * offset and wraps it back to the panel height. layoutLines() resizes and repositions everything
 * on new lines, on resize and on a font change.
 */
#include "widgets/ScrollingPanel.h"

#include <QEvent>
#include <QLabel>
#include <QResizeEvent>
#include <QTimer>

namespace dz {

ScrollingPanel::ScrollingPanel(QWidget *parent) : QFrame(parent) {
    setAutoFillBackground(true);
    text_ = new QWidget(this);  // moves as one; clipped by the panel
    text_->setObjectName(QStringLiteral("text"));
    timer_ = new QTimer(this);
    timer_->setInterval(kStepMs);
    connect(timer_, &QTimer::timeout, this, &ScrollingPanel::step);
    layoutLines();
}

void ScrollingPanel::setLines(const QStringList &lines) {
    qDeleteAll(labels_);
    labels_.clear();
    for (const QString &line : lines) {
        auto *l = new QLabel(line, text_);
        l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        l->setTextFormat(Qt::PlainText);
        labels_ << l;
        l->show();
    }
    // Resetting moved_ makes the new text start just below the bottom edge again.
    moved_ = false;
    layoutLines();
}

QStringList ScrollingPanel::lines() const {
    QStringList all;
    for (const QLabel *l : labels_) all << l->text();
    return all;
}

void ScrollingPanel::setActive(bool active) {
    if (active) timer_->start();
    else timer_->stop();
}

bool ScrollingPanel::isActive() const { return timer_->isActive(); }

int ScrollingPanel::lineHeight() const { return fontMetrics().height(); }

void ScrollingPanel::step() {
    offset_ = offset() - 1;
    moved_ = true;
    // Example: with a height of 100 and 3 lines of 15 px, the text has fully left when the offset
    // reaches -45, and it then jumps to 100.
    if (offset_ + textHeight() <= 0) offset_ = height();
    text_->move(0, offset_);
}

void ScrollingPanel::layoutLines() {
    const int h = lineHeight();
    // Before the first step, offset() follows the height, so a resize keeps the waiting text just
    // below the edge.
    text_->setGeometry(0, offset(), width(), textHeight());
    for (int i = 0; i < labels_.size(); ++i) labels_[i]->setGeometry(0, i * h, width(), h);
}

void ScrollingPanel::resizeEvent(QResizeEvent *event) {
    QFrame::resizeEvent(event);
    layoutLines();
}

void ScrollingPanel::changeEvent(QEvent *event) {
    QFrame::changeEvent(event);
    // The line height comes from the font metrics, so the label rows have to be laid out again.
    if (event->type() == QEvent::FontChange) layoutLines();
}

}  // namespace dz
