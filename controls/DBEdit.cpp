#include "controls/DBEdit.h"

namespace dz {

DBEdit::DBEdit(QWidget *parent) : QLineEdit(parent) {
    binding_ = new TextBinding(
        this, [this] { return text(); },
        [this](const QString &t) { setText(t); });
    connect(this, &QLineEdit::textEdited, binding_, &TextBinding::typed);
    connect(this, &QLineEdit::textChanged, binding_, &TextBinding::changed);
    connect(this, &QLineEdit::editingFinished, binding_, &TextBinding::commit);
    binding_->limitToWidth(this);
    binding_->onLoaded = [this] { setCursorPosition(0); };  // a long value shows from its start
}

DBComboBox::DBComboBox(QWidget *parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    QLineEdit *edit = lineEdit();
    binding_ = new TextBinding(
        this, [edit] { return edit->text(); },
        [this](const QString &t) { setEditText(t); });
    binding_->onLoaded = [edit] { edit->setCursorPosition(0); };
    connect(edit, &QLineEdit::textEdited, binding_, &TextBinding::typed);
    connect(edit, &QLineEdit::textChanged, binding_, &TextBinding::changed);
    connect(edit, &QLineEdit::editingFinished, binding_, &TextBinding::commit);
    // Picking from the list is typing the value.
    connect(this, &QComboBox::textActivated, binding_, &TextBinding::typed);
}

}  // namespace dz
