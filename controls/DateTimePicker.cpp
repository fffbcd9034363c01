#include "controls/DateTimePicker.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>

namespace dz {

DateTimePicker::DateTimePicker(QWidget *parent) : QDateEdit(parent) {
    setCalendarPopup(true);
    setFocusPolicy(Qt::StrongFocus);  // not the wheel's: a wheel turn over it must not pick
    // A press on the text goes to the inner line edit, not to this widget.
    lineEdit()->installEventFilter(this);
}

bool DateTimePicker::focusNextPrevChild(bool next) {
    return QWidget::focusNextPrevChild(next);
}

void DateTimePicker::wheelEvent(QWheelEvent *event) {
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QDateEdit::wheelEvent(event);
}

void DateTimePicker::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton) emit clicked();
    QDateEdit::mousePressEvent(event);
}

bool DateTimePicker::eventFilter(QObject *watched, QEvent *event) {
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        emit clicked();
    return QDateEdit::eventFilter(watched, event);
}

}  // namespace dz
