#include "controls/WidthValidator.h"

#include <QLineEdit>

#include "data/TextCut.h"

namespace dz {

WidthValidator::WidthValidator(QLineEdit *edit) : QValidator(edit), edit_(edit) {
    accepted_ = edit->text();
    // The line edit already holds the new text when it asks, so remember the text it had.
    connect(edit, &QLineEdit::textChanged, this, [this](const QString &text) { accepted_ = text; });
}

QValidator::State WidthValidator::validate(QString &input, int &pos) const {
    if (width_ <= 0 || input.size() <= width_) return Acceptable;
    // The change put a piece of text before `pos` and kept the old text's tail after it.
    const QString &old = accepted_;
    const qsizetype tail = std::min<qsizetype>(input.size() - pos, old.size());
    qsizetype head = 0;
    const qsizetype headMax = std::min<qsizetype>(pos, old.size() - tail);
    while (head < headMax && input[head] == old[head]) ++head;
    const qsizetype room = width_ - head - tail;
    if (room < 0) {
        // The text was too long already (set by code): keep its start.
        input = cutToWidth(input, width_);
        pos = std::min<int>(pos, int(input.size()));
        return Acceptable;
    }
    const QString piece = room > 0 ? cutToWidth(input.mid(head, pos - head), room) : QString();
    input = input.left(head) + piece + input.right(tail);
    pos = int(head + piece.size());
    return Acceptable;
}

}  // namespace dz
