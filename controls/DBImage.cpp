/*
 * Shows a picture field as a stretched pixmap that is refreshed whenever the field changes.
 * setPicture writes a new picture into the record being edited. paintEvent adds a
 * highlight-coloured focus frame.
 */
#include "controls/DBImage.h"

#include "data/EngineError.h"
#include "data/PictureField.h"

#include <QPainter>

namespace dz {

DBImage::DBImage(QWidget *parent) : QLabel(parent) {
    setScaledContents(true);
    setFocusPolicy(Qt::StrongFocus);
    link_ = new FieldLink(this, [this] {
        picture_ = picture::toImage(link_->value().toByteArray());
        setPixmap(QPixmap::fromImage(picture_));
    });
}

void DBImage::setPicture(const QImage &image) {
    const int f = link_->field();
    if (f < 0) return;
    Cursor *c = link_->cursor();
    // Pictures can only be set while the cursor is editing; otherwise an EngineError is thrown and
    // the record is left untouched.
    if (!c->isEditing()) throw EngineError(msg::notEditing());
    c->setValue(f, picture::fromImage(image));
}

void DBImage::paintEvent(QPaintEvent *event) {
    QLabel::paintEvent(event);
    if (!hasFocus()) return;
    // A frame in the highlight colour: the style's dotted focus frame is lost on a photograph.
    QPainter p(this);
    p.setPen(QPen(palette().color(QPalette::Highlight), 2));
    // The rectangle is inset by one pixel so the 2-pixel pen stays inside the widget.
    p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

}  // namespace dz
