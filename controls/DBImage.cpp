#include "controls/DBImage.h"

#include "data/EngineError.h"
#include "data/PictureField.h"

#include <QStyleOptionFocusRect>
#include <QStylePainter>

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
    if (!c->isEditing()) throw EngineError(msg::notEditing());
    c->setValue(f, picture::fromImage(image));
}

void DBImage::paintEvent(QPaintEvent *event) {
    QLabel::paintEvent(event);
    if (!hasFocus()) return;
    QStylePainter p(this);
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = contentsRect().adjusted(1, 1, -1, -1);
    p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
}

}  // namespace dz
