/*
 * Presents the current data set of a DataSource as a read-only Qt table, one column per listed
 * field name, with a record mark in the vertical header. relink rebuilds everything when the
 * source or its data set changes. reload resets the model when the records change. currentChanged
 * and fieldWritten repaint only the affected rows. Each of these paths except fieldWritten ends by
 * emitting currentShown, so views can re-select the current row after the model is consistent.
 */
#include "controls/CursorModel.h"

#include <climits>

namespace dz {

CursorModel::CursorModel(QObject *parent) : QAbstractTableModel(parent) {}

void CursorModel::setDataSource(DataSource *source) {
    if (source_) disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_) {
        connect(source_, &DataSource::dataSetChanged, this, &CursorModel::relink);
        // When the source is destroyed, source_ (a QPointer) is already null here, so relink
        // empties the table instead of touching a dead object.
        connect(source_, &DataSource::destroyed, this, &CursorModel::relink);
    }
    relink();
}

void CursorModel::relink() {
    // The connections in links_ belong to the previous cursor; dropping them first keeps a
    // repeated relink from wiring the same slots twice.
    for (const auto &c : links_) disconnect(c);
    links_.clear();
    cursor_ = source_ ? source_->dataSet() : nullptr;
    if (source_ && cursor_) {
        // The cursor's own destruction also relinks, and QPointer has cleared cursor_ by then, so
        // the model falls back to zero rows.
        links_ << connect(source_, &DataSource::dataChanged, this, &CursorModel::reload)
               << connect(source_, &DataSource::recordChanged, this, &CursorModel::currentChanged)
               << connect(source_, &DataSource::stateChanged, this, &CursorModel::currentChanged)
               << connect(source_, &DataSource::fieldChanged, this, &CursorModel::fieldWritten)
               << connect(cursor_, &QObject::destroyed, this, &CursorModel::relink);
    }
    beginResetModel();
    resolveFields();
    // Qt counts rows in int while the cursor counts in qint64, so large counts are clamped:
    // 3,000,000,000 records show as 2,147,483,647 rows.
    rows_ = cursor_ ? int(std::min<qint64>(cursor_->recordCount(), INT_MAX)) : 0;
    // Recorded inside the reset so the next currentChanged compares against the row actually
    // shown.
    shownRow_ = currentRow();
    endResetModel();
    emit currentShown();
}

void CursorModel::setFields(const QStringList &names) {
    beginResetModel();
    names_ = names;
    resolveFields();
    endResetModel();
    emit currentShown();
}

void CursorModel::resolveFields() {
    columns_.clear();
    // A name the cursor lacks, or any name while there is no cursor, maps to -1, so the column
    // stays but shows nothing.
    for (const QString &name : names_) columns_ << (cursor_ ? cursor_->fieldIndex(name) : -1);
}

int CursorModel::fieldOf(int column) const { return column >= 0 && column < columns_.size() ? columns_[column] : -1; }

const FieldDef *CursorModel::fieldDef(int column) const {
    const int f = fieldOf(column);
    // A non-negative index implies a cursor, because resolveFields gives -1 for every column when
    // there is none.
    return f >= 0 ? &cursor_->fields()[f] : nullptr;
}

int CursorModel::currentRow() const {
    if (!cursor_) return -1;
    const qint64 row = cursor_->recNo();
    // A record number outside the announced rows, such as one beyond the INT_MAX clamp, counts as
    // no current row.
    return row >= 0 && row < rows_ ? int(row) : -1;
}

QString CursorModel::indicator(int row) const {
    // Only the current row gets a mark, and its kind follows the cursor's state.
    if (row < 0 || row != currentRow()) return {};
    switch (cursor_->state()) {
    case Cursor::State::Browse: return QStringLiteral("\u25B6");
    case Cursor::State::Edit: return QStringLiteral("I");
    case Cursor::State::Insert: return QStringLiteral("*");
    }
    return {};
}

void CursorModel::reload() {
    beginResetModel();
    rows_ = cursor_ ? int(std::min<qint64>(cursor_->recordCount(), INT_MAX)) : 0;
    shownRow_ = currentRow();
    endResetModel();
    emit currentShown();
}

void CursorModel::currentChanged() {
    const int now = currentRow();
    // The previously shown row is repainted so its old indicator disappears.
    if (shownRow_ != now) refreshRow(shownRow_);
    refreshRow(now);
    shownRow_ = now;
    emit currentShown();
}

void CursorModel::fieldWritten(int) { refreshRow(currentRow()); }

void CursorModel::refreshRow(int row) {
    if (row < 0 || row >= rows_) return;
    // With no columns there is no valid cell range to announce, but the header row still repaints.
    if (!columns_.isEmpty()) emit dataChanged(index(row, 0), index(row, int(columns_.size()) - 1));
    emit headerDataChanged(Qt::Vertical, row, row);
}

int CursorModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : rows_; }

int CursorModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

QVariant CursorModel::data(const QModelIndex &index, int role) const {
    // Rows past rows_ are refused, so a cursor that has grown is not read until reload announces
    // the new count.
    if (!cursor_ || !index.isValid() || index.row() >= rows_) return {};
    const int f = fieldOf(index.column());
    if (f < 0) return {};
    if (role == Qt::TextAlignmentRole) {
        const FieldKind k = cursor_->fields()[f].kind;
        const bool number = k == FieldKind::Integer || k == FieldKind::AutoInc || k == FieldKind::Float;
        // Numeric kinds align right, all other kinds left; both are vertically centred.
        return int((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
    // Painting must never see an exception; a record that cannot be read shows empty.
    try {
        return cursor_->textAt(index.row(), f);
    } catch (const std::exception &) {
        return {};
    }
}

QVariant CursorModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= names_.size() || role != Qt::DisplayRole) return {};
        const FieldDef *def = fieldDef(section);
        // A field the cursor lacks is titled with the name as it was listed.
        return def ? def->name : names_[section];
    }
    if (role == Qt::DisplayRole) return indicator(section);
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags CursorModel::flags(const QModelIndex &index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace dz
