#pragma once

#include "controls/TextBinding.h"

#include <QComboBox>
#include <QLineEdit>

namespace dz {

// An edit box bound to a field. Typing is limited to a text field's width; optionally every
// letter becomes a capital.
class DBEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DBEdit(QWidget *parent = nullptr);
    void setDataSource(DataSource *source) { binding_->link()->setDataSource(source); }
    void setDataField(const QString &name) { binding_->link()->setDataField(name); }
    void setUpperCase(bool on) { binding_->setUpperCase(on); }
    TextBinding *binding() const { return binding_; }

private:
    void typed(const QString &text);

    TextBinding *binding_;
};

// A drop-down list whose text can also be typed; the list only offers values: what is typed is
// stored as typed (limited to the field's width), and leaving the box changes nothing. The wheel
// turns the value only while the box has the focus.
class DBComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DBComboBox(QWidget *parent = nullptr);
    void setDataSource(DataSource *source) { binding_->link()->setDataSource(source); }
    void setDataField(const QString &name) { binding_->link()->setDataField(name); }
    TextBinding *binding() const { return binding_; }

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    void showValue(const QString &text);
    void followText();
    void picked(const QString &text);

    TextBinding *binding_;
};

}  // namespace dz
