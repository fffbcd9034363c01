#pragma once

#include "data/Cursor.h"

#include <QObject>
#include <QPointer>

namespace dz {

// Links data-aware controls to a cursor. With automatic edit, typing into a bound control puts
// the cursor into editing (on an empty view that starts a new record).
class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject *parent = nullptr) : QObject(parent) {}

    void setDataSet(Cursor *cursor);
    Cursor *dataSet() const { return cursor_; }
    void setAutoEdit(bool on) { autoEdit_ = on; }
    bool autoEdit() const { return autoEdit_; }

    // Called by a control before the operator's typing changes it; false when the control must
    // stay read-only (no cursor, or no automatic edit while browsing).
    bool startTyping();

signals:
    void dataSetChanged();
    void recordChanged();
    void stateChanged();
    void fieldChanged(int field);
    void dataChanged();

private:
    QPointer<Cursor> cursor_;
    bool autoEdit_ = true;
    QList<QMetaObject::Connection> links_;
};

}  // namespace dz
