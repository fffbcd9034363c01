/*
 * Relays the current cursor's signals under the data source's own signals, and decides whether
 * typing may put that cursor into editing.
 */
#include "controls/DataSource.h"

namespace dz {

void DataSource::setDataSet(Cursor *cursor) {
    // Only the connections made for the previous cursor are cut, so listeners of this data source
    // stay connected; dataSetChanged is emitted even when the new cursor is null.
    for (const auto &c : links_) disconnect(c);
    links_.clear();
    cursor_ = cursor;
    if (cursor) {
        links_ << connect(cursor, &Cursor::recordChanged, this, &DataSource::recordChanged)
               << connect(cursor, &Cursor::stateChanged, this, &DataSource::stateChanged)
               << connect(cursor, &Cursor::fieldChanged, this, &DataSource::fieldChanged)
               << connect(cursor, &Cursor::dataChanged, this, &DataSource::dataChanged);
    }
    emit dataSetChanged();
}

bool DataSource::startTyping() {
    if (!cursor_) return false;
    if (cursor_->isEditing()) return true;
    // A cursor that is browsing with automatic edit off keeps the control read-only.
    if (!autoEdit_) return false;
    cursor_->edit();
    return true;
}

}  // namespace dz
