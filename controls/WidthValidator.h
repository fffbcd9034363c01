#pragma once

#include <QPointer>
#include <QValidator>

class QLineEdit;

namespace dz {

// Keeps a line edit to a field's width. QLineEdit's own maximum length cuts a paste inside a
// surrogate pair or between a letter and its accent; this cuts what was typed or pasted at the
// last whole character that fits, and leaves the rest of the text as it was.
class WidthValidator : public QValidator {
    Q_OBJECT
public:
    explicit WidthValidator(QLineEdit *edit);
    void setWidth(qsizetype width) { width_ = width; }  // 0: no limit
    qsizetype width() const { return width_; }

    State validate(QString &input, int &pos) const override;

private:
    QPointer<QLineEdit> edit_;
    qsizetype width_ = 0;
    QString accepted_;  // the text before the change being validated
};

}  // namespace dz
