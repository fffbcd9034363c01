#pragma once

#include <QFrame>
#include <QList>
#include <QStringList>

class QLabel;
class QTimer;

namespace dz {

// A panel through which lines of text move upward one pixel per step, entering at the bottom;
// once the last line has left the top they enter at the bottom again, without end. Each line is
// a centred label of its own, so screen readers find the text.
class ScrollingPanel : public QFrame {
    Q_OBJECT
public:
    static constexpr int kStepMs = 30;

    explicit ScrollingPanel(QWidget *parent = nullptr);

    void setLines(const QStringList &lines);
    QStringList lines() const;
    QList<QLabel *> labels() const { return labels_; }

    // The 30 ms timer that calls step().
    void setActive(bool active);
    bool isActive() const;

    // Moves the text one pixel up, or back to the bottom once it has all left the top.
    void step();
    // The top of the first line relative to the panel's top; the panel's height at the start.
    int offset() const { return moved_ ? offset_ : height(); }
    int lineHeight() const;
    int textHeight() const { return lineHeight() * int(labels_.size()); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void layoutLines();

    QWidget *text_;
    QList<QLabel *> labels_;
    QTimer *timer_;
    int offset_ = 0;
    // Before the first step the text waits just below the bottom edge, whatever the size.
    bool moved_ = false;
};

}  // namespace dz
