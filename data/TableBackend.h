#pragma once

#include "data/FieldDef.h"

#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace dz {

// Identifies a record for as long as it exists: the rowid for SQLite, the record number for dBase.
using RecordKey = qint64;

// One record: its key and its values in field order. A value is null (an invalid QVariant) or of
// the field's kind: QString (String, Memo), qlonglong (Integer, AutoInc), double (Float), QDate,
// QTime, QDateTime, bool (Boolean), QByteArray (Graphic, Blob, in their stored form).
struct Row {
    RecordKey key = 0;
    QVector<QVariant> values;
};

// Lets a filter tell the backend which field it tests for equality, so the backend can pre-select
// candidates by an index. The candidates may be a superset: the filter still decides.
struct FilterHint {
    int field = -1;
    QVariant value;
};

// Whether a post changes a stored value. Empty text and no value show alike in a box: a box
// rewriting one as the other edits nothing.
inline bool sameStored(const QVariant &a, const QVariant &b) {
    auto blank = [](const QVariant &v) {
        return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
    };
    if (blank(a) || blank(b)) return blank(a) && blank(b);
    return a == b;
}

// A table file as the cursor sees it: records in the table's natural order (the primary key for
// SQLite, the active index for dBase), read a few at a time. Every method may throw EngineError.
class TableBackend {
public:
    virtual ~TableBackend() = default;

    virtual QString fileName() const = 0;
    virtual const FieldList &fields() const = 0;

    // Live records in the natural order.
    virtual qint64 count() = 0;
    // Up to n rows from position `offset` of the natural order.
    virtual std::vector<Row> readRange(qint64 offset, int n) = 0;
    // Up to n rows that follow `key` (n rows that precede it) in the natural order, ascending.
    // readAfter(std::nullopt) starts at the first record, readBefore(std::nullopt) ends at the last.
    virtual std::vector<Row> readAfter(std::optional<RecordKey> key, int n) = 0;
    virtual std::vector<Row> readBefore(std::optional<RecordKey> key, int n) = 0;
    virtual std::optional<Row> read(RecordKey key) = 0;
    // How many records precede `key` in the natural order; -1 when it no longer exists.
    virtual qint64 positionOf(RecordKey key) = 0;

    // Visit rows in the natural order (only candidates for `hint` when given) until visit says stop.
    virtual void scan(const std::optional<FilterHint> &hint, const std::function<bool(const Row &)> &visit) = 0;
    // First record in the natural order whose field equals value (ignoring letter case if asked).
    virtual std::optional<RecordKey> locate(int field, const QVariant &value, bool ignoreCase) = 0;
    // The same, with the record found: a backend that reads it in the same step says so here.
    virtual std::optional<Row> locateRow(int field, const QVariant &value, bool ignoreCase) {
        const auto key = locate(field, value, ignoreCase);
        return key ? read(*key) : std::nullopt;
    }

    // Writes are atomic: on a throw nothing has changed in the file.
    // insert returns the key of the new record; values of AutoInc fields are ignored and assigned.
    virtual RecordKey insert(const QVector<QVariant> &values) = 0;
    virtual void update(RecordKey key, const QVector<QVariant> &values) = 0;
    // A post of an edited record: `before` is the record as the cursor read it when editing
    // began. A backend that can writes only the fields whose value differs from `before`, and
    // refuses with msg::changedByOther() when another writer changed one of them meanwhile, so
    // that neither copy of the program undoes the other's save. By default the whole record.
    virtual void updateChanged(const Row &before, const QVector<QVariant> &values) { update(before.key, values); }
    virtual void remove(RecordKey key) = 0;

    // True once for each change that another cursor or program made to the file since last asked.
    virtual bool changedElsewhere() = 0;
    // Drop whatever the backend remembers and read the file afresh.
    virtual void reload() = 0;
};

}  // namespace dz
