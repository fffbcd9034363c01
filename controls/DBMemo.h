#pragma once

#include "controls/TextBinding.h"

#include <QPlainTextEdit>

namespace dz {

// A multi-line box bound to a memo field.
class DBMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DBMemo(QWidget *parent = nullptr);
    void setDataSource(DataSource *source) { binding_->link()->setDataSource(source); }
    void setDataField(const QString &name) { binding_->link()->setDataField(name); }
    TextBinding *binding() const { return binding_; }
    // Sets the whole text by code, as another window does.
    void setText(const QString &text) { setPlainText(text); }
    QString text() const { return toPlainText(); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    TextBinding *binding_;
    bool typing_ = false;
};

}  // namespace dz
