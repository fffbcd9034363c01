#pragma once

#include "controls/DataSource.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>

namespace dz {

// The records of a cursor's view as a table, one column per listed field. Cells are read on
// demand through the cursor's small page cache, so a log of any size shows without being loaded:
// nothing here walks the rows. The current record shows its edit buffer while it is edited.
class CursorModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CursorModel(QObject *parent = nullptr);

    void setDataSource(DataSource *source);
    DataSource *dataSource() const { return source_; }
    Cursor *cursor() const { return cursor_; }

    // Field names as the caller lists them; a name the cursor lacks gives an empty column.
    void setFields(const QStringList &names);
    const QStringList &fields() const { return names_; }
    int fieldOf(int column) const;     // the cursor's field index, -1 when absent
    const FieldDef *fieldDef(int column) const;

    // The row of the current record, -1 when the view is empty.
    int currentRow() const;
    // The record indicator of a row: "▶" current, "I" being edited, "*" being inserted, else "".
    QString indicator(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    // After every change of the cursor has been applied here: views re-select the current row.
    void currentShown();

private:
    void relink();
    void resolveFields();
    void reload();                 // the view's records or their number changed
    void currentChanged();         // another record, state or value of the current record
    void fieldWritten(int field);
    void refreshRow(int row);

    QPointer<DataSource> source_;
    QPointer<Cursor> cursor_;
    QStringList names_;
    QVector<int> columns_;         // cursor field index per column
    int rows_ = 0;                 // as last announced, so Qt never sees the count change unannounced
    int shownRow_ = -1;            // the row whose indicator and buffer are shown
    QList<QMetaObject::Connection> links_;
};

}  // namespace dz
