#pragma once

#include <QDateEdit>

namespace dz {

// A date box with a drop-down calendar. It is one stop of the Tab order (Tab does not walk its
// day, month and year), answers the wheel only while it has the focus, and tells of every click
// on it, on its text as on its arrow.
class DateTimePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DateTimePicker(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    bool focusNextPrevChild(bool next) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

}  // namespace dz
