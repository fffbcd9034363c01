#include "controls/DBGrid.h"

#include "controls/Guard.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>

#include <optional>

namespace dz {

bool confirmRecordDelete(QWidget *parent) {
    // Cancel is the default: a stray Enter must not delete a QSO.
    return messages().ask(parent, QStringLiteral("Delete record?"), QStringLiteral("Confirm"), QMessageBox::Question,
                          QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel) == QMessageBox::Ok;
}

DBGrid::DBGrid(QWidget *parent) : QTableView(parent), model_(new CursorModel(this)) {
    setModel(model_);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectRows);
    setTabKeyNavigation(true);
    setShowGrid(true);
    setWordWrap(false);
    setSortingEnabled(false);
    setCornerButtonEnabled(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setHighlightSections(false);
    fitRowHeight();
    connect(model_, &CursorModel::currentShown, this, &DBGrid::followCursor);
}

void DBGrid::setDataSource(DataSource *source) {
    model_->setDataSource(source);
    applyDefaultWidths(widths_);
}

void DBGrid::setColumns(const QStringList &fields, const QList<int> &widths) {
    model_->setFields(fields);
    widths_ = widths;
    applyDefaultWidths(widths_);
}

void DBGrid::applyDefaultWidths(const QList<int> &widths) {
    for (int c = 0; c < model_->columnCount(); ++c) {
        const int w = widths.value(c);
        horizontalHeader()->resizeSection(c, w > 0 ? w : defaultWidth(c));
    }
}

int DBGrid::defaultWidth(int column) const {
    // As wide as the field's widest text, or its title when that is wider.
    int chars = 10;
    if (const FieldDef *def = model_->fieldDef(column)) {
        switch (def->kind) {
        case FieldKind::String: chars = std::clamp(def->size, 1, 64); break;
        case FieldKind::Integer:
        case FieldKind::AutoInc: chars = 8; break;
        case FieldKind::Float: chars = 12; break;
        case FieldKind::Date: chars = 10; break;
        case FieldKind::Time: chars = 8; break;
        case FieldKind::DateTime: chars = 19; break;
        case FieldKind::Boolean: chars = 5; break;
        case FieldKind::Memo:
        case FieldKind::Graphic:
        case FieldKind::Blob: chars = 9; break;
        }
    }
    const int text = fontMetrics().horizontalAdvance(QString(chars, QLatin1Char('0'))) + 12;
    const QString title = model_->headerData(column, Qt::Horizontal).toString();
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader());
    const int titleWidth = horizontalHeader()->fontMetrics().horizontalAdvance(title) + 2 * margin + 4;
    return std::max(text, titleWidth);
}

void DBGrid::fitRowHeight() {
    const int h = fontMetrics().height() + 4;
    verticalHeader()->setMinimumSectionSize(h);
    verticalHeader()->setDefaultSectionSize(h);
    // The indicator column is only as wide as its mark.
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, verticalHeader());
    const QFontMetrics fm = verticalHeader()->fontMetrics();
    int mark = 0;
    for (const char *m : {"\u25B6", "I", "*"}) mark = std::max(mark, fm.horizontalAdvance(QString::fromUtf8(m)));
    verticalHeader()->setFixedWidth(mark + 2 * margin + 4);
}

void DBGrid::changeEvent(QEvent *event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) fitRowHeight();
}

void DBGrid::followCursor() {
    QScopedValueRollback guard(following_, true);
    const int row = model_->currentRow();
    const int columns = model_->columnCount();
    if (row < 0 || columns == 0) {
        selectionModel()->clear();
        return;
    }
    const QModelIndex index = model_->index(row, std::clamp(column_, 0, columns - 1));
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // A hidden grid has no real viewport yet; the view scrolls to its current row when shown.
    if (isVisible()) scrollTo(index);
}

void DBGrid::moveToCell(int row, int column) {
    column_ = column;
    Cursor *c = model_->cursor();
    if (c && row != model_->currentRow()) guarded(this, [&] { c->moveTo(row); });
    // Also after a refusal: the grid goes back to the record the cursor stayed on.
    followCursor();
}

void DBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous) {
    QTableView::currentChanged(current, previous);
    if (following_ || !current.isValid()) return;
    // Whatever moved the view's current cell (a click on a cell or on the row header) moves the cursor.
    moveToCell(current.row(), current.column());
}

QItemSelectionModel::SelectionFlags DBGrid::selectionCommand(const QModelIndex &, const QEvent *) const {
    // The view never selects by itself: it would select a clicked row even when the cursor refused
    // to move there. followCursor() selects the current record's row.
    return QItemSelectionModel::NoUpdate;
}

void DBGrid::mouseMoveEvent(QMouseEvent *event) {
    // No drag selection: the selected row is the cursor's, and only a click moves it.
    if (event->buttons() != Qt::NoButton) {
        event->accept();
        return;
    }
    QTableView::mouseMoveEvent(event);
}

void DBGrid::keyPressEvent(QKeyEvent *event) {
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if (key == Qt::Key_Delete && mods == Qt::ControlModifier) {
        deleteCurrentRecord();
        event->accept();
        return;
    }
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        const bool forward = key == Qt::Key_Tab && !(mods & Qt::ShiftModifier);
        // Tab walks the cells and stops at the ends; Ctrl+Tab leaves the grid.
        if (mods & Qt::ControlModifier) {
            QWidget::focusNextPrevChild(forward);
        } else if (model_->columnCount() > 0 && model_->rowCount() > 0) {
            const QModelIndex cur = currentIndex();
            int row = cur.isValid() ? cur.row() : std::max(model_->currentRow(), 0);
            int col = cur.isValid() ? cur.column() : 0;
            const int last = model_->columnCount() - 1;
            if (forward && col < last) ++col;
            else if (forward && row + 1 < model_->rowCount()) ++row, col = 0;
            else if (!forward && col > 0) --col;
            else if (!forward && row > 0) --row, col = last;
            moveToCell(row, col);
        }
        event->accept();
        return;
    }
    const auto cursorAction = [key]() -> std::optional<CursorAction> {
        switch (key) {
        case Qt::Key_Up: return MoveUp;
        case Qt::Key_Down: return MoveDown;
        case Qt::Key_Left: return MoveLeft;
        case Qt::Key_Right: return MoveRight;
        case Qt::Key_Home: return MoveHome;
        case Qt::Key_End: return MoveEnd;
        case Qt::Key_PageUp: return MovePageUp;
        case Qt::Key_PageDown: return MovePageDown;
        default: return std::nullopt;
        }
    };
    if (const auto action = cursorAction()) {
        // Keys that move in the view move the cursor first; the grid then follows it.
        const QModelIndex target = moveCursor(*action, event->modifiers());
        if (target.isValid()) moveToCell(target.row(), target.column());
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void DBGrid::keyboardSearch(const QString &) {
    // Typing into the grid changes nothing, not even the current record.
}

void DBGrid::deleteCurrentRecord() {
    Cursor *c = model_->cursor();
    if (!c) return;
    guarded(this, [&] {
        // An empty view gets the engine's own refusal, without a question first.
        if (!c->isEmpty() && !confirmRecordDelete(this)) return;
        c->remove();
    });
}

}  // namespace dz
