#include "controls/DBImage.h"

#include "data/EngineError.h"
#include "data/PictureField.h"

namespace dz {

DBImage::DBImage(QWidget *parent) : QLabel(parent) {
    setScaledContents(true);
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

}  // namespace dz
