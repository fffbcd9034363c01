#pragma once

#include "controls/DataSource.h"

#include <QPointer>

#include <functional>

namespace dz {

// What a data-aware control shares: its data source and field, and a call back whenever the
// value it shows may have changed (another record, a re-read, a write to its field).
class FieldLink : public QObject {
    Q_OBJECT
public:
    explicit FieldLink(QObject *owner, std::function<void()> refresh);

    void setDataSource(DataSource *source);
    DataSource *dataSource() const { return source_; }
    void setDataField(const QString &name);
    const QString &dataField() const { return fieldName_; }

    Cursor *cursor() const { return source_ ? source_->dataSet() : nullptr; }
    int field() const;            // index in the cursor, -1 when unbound or absent
    const FieldDef *fieldDef() const;
    QVariant value() const;       // null when unbound
    QString text() const;
    bool editing() const;         // the cursor is editing or inserting

private:
    void relink();

    QPointer<DataSource> source_;
    QString fieldName_;
    std::function<void()> refresh_;
    QList<QMetaObject::Connection> links_;
};

}  // namespace dz
