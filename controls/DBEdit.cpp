#include "controls/DBEdit.h"

#include <QCompleter>
#include <QSignalBlocker>
#include <QWheelEvent>

namespace dz {

DBEdit::DBEdit(QWidget *parent) : QLineEdit(parent) {
    binding_ = new TextBinding(
        this, [this] { return text(); }, [this](const QString &t) { setText(t); });
    connect(this, &QLineEdit::textEdited, this, &DBEdit::typed);
    connect(this, &QLineEdit::textChanged, binding_, &TextBinding::changed);
    connect(this, &QLineEdit::editingFinished, binding_, &TextBinding::commit);
    binding_->limitToWidth(this);
    binding_->onLoaded = [this] { setCursorPosition(0); };  // a long value shows from its start
}

void DBEdit::typed(const QString &text) {
    // Capitals put in place of typed letters must not move the caret: a call sign is corrected in
    // mid-text.
    const int at = cursorPosition();
    binding_->typed(text);
    if (this->text().size() == text.size()) setCursorPosition(at);
}

DBComboBox::DBComboBox(QWidget *parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Only a box the operator is in answers the wheel; over others the wheel scrolls on.
    setFocusPolicy(Qt::StrongFocus);
    // A case-blind completer makes the box swap "cw" for the entry "CW" when it is left.
    completer()->setCaseSensitivity(Qt::CaseSensitive);
    QLineEdit *edit = lineEdit();
    binding_ = new TextBinding(
        this, [edit] { return edit->text(); }, [this](const QString &t) { showValue(t); });
    binding_->onLoaded = [edit] { edit->setCursorPosition(0); };
    binding_->limitToWidth(edit);
    connect(edit, &QLineEdit::textEdited, binding_, &TextBinding::typed);
    connect(edit, &QLineEdit::textEdited, this, &DBComboBox::followText);
    connect(edit, &QLineEdit::textChanged, binding_, &TextBinding::changed);
    connect(edit, &QLineEdit::editingFinished, binding_, &TextBinding::commit);
    connect(this, &QComboBox::textActivated, this, &DBComboBox::picked);
}

void DBComboBox::showValue(const QString &text) {
    // The list's current entry follows the value, so the arrow keys step from what is shown.
    setCurrentIndex(findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    if (lineEdit()->text() != text) setEditText(text);
}

void DBComboBox::followText() {
    QLineEdit *edit = lineEdit();
    const QString text = edit->text();
    const int index = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index == currentIndex()) return;
    if (index >= 0) {
        setCurrentIndex(index);  // same text: the caret stays
        return;
    }
    // No entry: the index goes to -1, which clears the text; put it back where it was.
    const int at = edit->cursorPosition();
    const QSignalBlocker quiet(edit);
    setCurrentIndex(-1);
    edit->setText(text);
    edit->setCursorPosition(at);
}

void DBComboBox::picked(const QString &text) {
    // Qt also "activates" the entry matching the text when the box is left; that is no choice.
    if (text == binding_->link()->text()) return;
    binding_->typed(text);
}

void DBComboBox::wheelEvent(QWheelEvent *event) {
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

}  // namespace dz
