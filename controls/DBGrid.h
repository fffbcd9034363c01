#pragma once

#include "controls/CursorModel.h"

#include <QTableView>

namespace dz {

// Asks "Delete record?" with OK and Cancel; true for OK. The grid and the navigator share it.
bool confirmRecordDelete(QWidget *parent);

// A read-only grid over a cursor's view: titles, a record indicator column (the row header),
// column and row lines, resizable columns. The selected row is always the cursor's current
// record: a click or a key that reaches another row moves the cursor, and a refused move leaves
// the grid on the record the cursor stayed on. Ctrl+Delete deletes the current record after a
// question. Colours come from the palette or style sheet that the window sets.
class DBGrid : public QTableView {
    Q_OBJECT
public:
    explicit DBGrid(QWidget *parent = nullptr);

    void setDataSource(DataSource *source);
    DataSource *dataSource() const { return model_->dataSource(); }
    CursorModel *cursorModel() const { return model_; }

    // The columns, by field name, each titled with its name. A width of 0, or none given, sizes
    // the column to the field's width and title.
    void setColumns(const QStringList &fields, const QList<int> &widths = {});
    QStringList columns() const { return model_->fields(); }

    // Ctrl+Delete: the question, then the delete; an empty view gets the engine's refusal.
    void deleteCurrentRecord();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;
    void keyboardSearch(const QString &search) override;
    void changeEvent(QEvent *event) override;

private:
    void moveToCell(int row, int column);
    void followCursor();           // select the current record's row and keep it in sight
    void applyDefaultWidths(const QList<int> &widths);
    int defaultWidth(int column) const;
    void fitRowHeight();

    CursorModel *model_;
    QList<int> widths_;            // as the window asked; 0 for the default
    int column_ = 0;               // the current column, kept across resets of the model
    bool following_ = false;
};

}  // namespace dz
