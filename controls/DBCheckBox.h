#pragma once

#include "controls/FieldLink.h"

#include <QCheckBox>

namespace dz {

// A check box bound to a logical field: ticked true, clear false, and neither for a record
// with no value. A click on a box with no value ticks it.
class DBCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit DBCheckBox(const QString &text, QWidget *parent = nullptr);
    void setDataSource(DataSource *source) { link_->setDataSource(source); }
    void setDataField(const QString &name) { link_->setDataField(name); }
    FieldLink *link() const { return link_; }

protected:
    void nextCheckState() override;

private:
    FieldLink *link_;
};

}  // namespace dz
