/*
 * Paints a slot's picture, either at its own size from the top-left and clipped to the widget, or
 * stretched over the whole widget. An empty slot paints nothing.
 */
#include "qsl/CardSlot.h"

#include <QPainter>

namespace dz {

CardSlot::CardSlot(const QString &objectName, QWidget *parent) : QWidget(parent) {
    setObjectName(objectName);
    // The accessible name is the object name too, so the slot can be found by that name.
    setAccessibleName(objectName);
}

void CardSlot::setPicture(const QImage &picture) {
    picture_ = picture;
    update();
}

void CardSlot::setStretched(bool stretched) {
    stretched_ = stretched;
    update();
}

void CardSlot::paintEvent(QPaintEvent *) {
    if (picture_.isNull()) return;
    QPainter p(this);
    if (stretched_)
        p.drawImage(rect(), picture_);
    else
        p.drawImage(QPoint(0, 0), picture_);  // clipped to the box by the widget
}

}  // namespace dz
