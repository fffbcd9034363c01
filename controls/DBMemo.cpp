#include "controls/DBMemo.h"

#include <QKeyEvent>
#include <QMimeData>

namespace dz {

namespace {
// Longer runs without a blank make word wrapping search the whole run for every line.
constexpr qsizetype kLongestWord = 1000;
}  // namespace

DBMemo::DBMemo(QWidget *parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
    binding_ = new TextBinding(
        this, [this] { return toPlainText(); }, [this](const QString &t) { setText(t); });
    // QPlainTextEdit cannot tell typing from code, so the key and paste handlers mark typing.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = toPlainText();
        fitWrapping(text);
        if (typing_) binding_->typed(text);
        else binding_->changed();
    });
}

bool DBMemo::needsWrapAnywhere(const QString &text) {
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > kLongestWord) return true;
    }
    return false;
}

void DBMemo::fitWrapping(const QString &text) {
    const auto mode =
        needsWrapAnywhere(text) ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
    if (wordWrapMode() != mode) setWordWrapMode(mode);
}

void DBMemo::setText(const QString &text) {
    // A change of wrapping lays the whole text out again: wrap anywhere before a long word comes
    // in, and only at blanks again once it is gone.
    if (needsWrapAnywhere(text)) fitWrapping(text);
    setPlainText(text);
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
    if (source->hasText()) fitWrapping(toPlainText() + source->text());
    typing_ = true;
    QPlainTextEdit::insertFromMimeData(source);
    typing_ = false;
}

void DBMemo::focusOutEvent(QFocusEvent *event) {
    binding_->commit();
    QPlainTextEdit::focusOutEvent(event);
}

}  // namespace dz
