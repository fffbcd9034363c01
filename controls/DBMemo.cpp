#include "controls/DBMemo.h"

#include <QKeyEvent>

namespace dz {

DBMemo::DBMemo(QWidget *parent) : QPlainTextEdit(parent) {
    binding_ = new TextBinding(
        this, [this] { return toPlainText(); },
        [this](const QString &t) { setPlainText(t); });
    // QPlainTextEdit cannot tell typing from code, so the key and paste handlers mark typing.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (typing_) binding_->typed(toPlainText());
        else binding_->changed();
    });
}

void DBMemo::keyPressEvent(QKeyEvent *event) {
    const bool changes = !event->text().isEmpty() || event->key() == Qt::Key_Backspace ||
                         event->key() == Qt::Key_Delete || event->matches(QKeySequence::Paste) ||
                         event->matches(QKeySequence::Cut);
    if (changes && !isReadOnly() && !binding_->beginTyping()) return;
    typing_ = true;
    QPlainTextEdit::keyPressEvent(event);
    typing_ = false;
}

void DBMemo::insertFromMimeData(const QMimeData *source) {
    if (!binding_->beginTyping()) return;
    typing_ = true;
    QPlainTextEdit::insertFromMimeData(source);
    typing_ = false;
}

void DBMemo::focusOutEvent(QFocusEvent *event) {
    binding_->commit();
    QPlainTextEdit::focusOutEvent(event);
}

}  // namespace dz
