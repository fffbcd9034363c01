#include "report/CursorDataSet.h"

#include "data/Cursor.h"

namespace dz::report {

qint64 CursorDataSet::count() {
    return cursor_.recordCount();
}

QString CursorDataSet::text(qint64 row, const QString &field) {
    auto it = fields_.constFind(field);
    if (it == fields_.constEnd()) it = fields_.insert(field, cursor_.requireField(field));
    return cursor_.textAt(row, *it);
}

// The report shows the table as stored now: what other windows posted since the last run included.
void CursorDataSet::refresh() {
    cursor_.refresh();
    cursor_.first();
}

}  // namespace dz::report
