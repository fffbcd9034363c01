#pragma once

#include <QHash>

#include "report/BandReport.h"

namespace dz {
class Cursor;
}

namespace dz::report {

// A cursor as a report's data set: rows read by position through the cursor's own paged view, so
// a page reads only its own records.
class CursorDataSet : public DataSet {
public:
    explicit CursorDataSet(Cursor &cursor) : cursor_(cursor) {}
    qint64 count() override;
    QString text(qint64 row, const QString &field) override;  // an unknown field throws EngineError
    void refresh() override;

private:
    Cursor &cursor_;
    QHash<QString, int> fields_;
};

}  // namespace dz::report
