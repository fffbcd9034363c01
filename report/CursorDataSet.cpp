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

// The report shows the table as stored now. Moving to the first record re-reads the view when
// another window or program wrote to the file, and keeps what was read when nothing changed.
void CursorDataSet::refresh() {
    cursor_.first();
}

}  // namespace dz::report
