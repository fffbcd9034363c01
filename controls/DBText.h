#pragma once

#include "controls/FieldLink.h"

#include <QLabel>

namespace dz {

// A read-only text showing one field of the current record; it follows the record live,
// unsaved edits included.
class DBText : public QLabel {
    Q_OBJECT
public:
    explicit DBText(QWidget *parent = nullptr);
    void setDataSource(DataSource *source) { link_->setDataSource(source); }
    void setDataField(const QString &name) { link_->setDataField(name); }
    FieldLink *link() const { return link_; }

private:
    FieldLink *link_;
};

}  // namespace dz
