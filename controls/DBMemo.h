#pragma once

#include "controls/TextBinding.h"

#include <QPlainTextEdit>

namespace dz {

// A multi-line box bound to a memo field. Tab and Shift+Tab move the focus: a tab character in
// the notes is never what the operator meant.
class DBMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DBMemo(QWidget *parent = nullptr);
    void setDataSource(DataSource *source) { binding_->link()->setDataSource(source); }
    void setDataField(const QString &name) { binding_->link()->setDataField(name); }
    TextBinding *binding() const { return binding_; }
    // Sets the whole text by code, as another window does.
    void setText(const QString &text);
    QString text() const { return toPlainText(); }

    // True for a text with a run of characters so long that wrapping only at blanks would take
    // the layout quadratic time; such a text wraps anywhere.
    static bool needsWrapAnywhere(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void fitWrapping(const QString &text);

    TextBinding *binding_;
    bool typing_ = false;
};

}  // namespace dz
