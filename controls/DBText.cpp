/*
 * Label whose plain text and accessible name follow the bound field through its FieldLink
 * callback.
 */
#include "controls/DBText.h"

namespace dz {

DBText::DBText(QWidget *parent) : QLabel(parent) {
    link_ = new FieldLink(this, [this] {
        setText(link_->text());
        setAccessibleName(text());
    });
    setTextFormat(Qt::PlainText);
}

}  // namespace dz
