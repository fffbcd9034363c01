// The log grid and the record navigator over a real cursor: lazy reading, read-only cells,
// the selected row following the cursor, Ctrl+Delete, and the navigator's buttons and states.
#include "ScriptedMessages.h"
#include "TempTables.h"

#include "controls/DBGrid.h"
#include "controls/DBNavigator.h"
#include "data/SqliteBackend.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <sqlite3.h>

using namespace dz;
using namespace dz::test;

namespace {

// Column names of the log that the tests write calls and QTH into, shared by the grid columns and
// the cursor calls.
const QString kCall = QStringLiteral("Znak_stacji");
const QString kQth = QStringLiteral("QTH");

// Opens a connection of its own, runs one statement and closes it, so the change bypasses any open
// cursor, which must refresh to see it. The integer is bound to ?1 only when the statement has a
// parameter.
void rawSql(const QString &file, const char *sql, int parameter = 0) {
    sqlite3 *db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (sqlite3_bind_parameter_count(st) > 0) sqlite3_bind_int(st, 1, parameter);
    sqlite3_step(st);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// Calls K1, K2, ... written straight into the file, as fast as SQLite can.
void fillLog(const QString &file, int records) {
    // A count of zero or less writes nothing, which keeps the navigator's "empty" cases on an
    // empty log.
    if (records <= 0) return;
    // The recursive query counts x from 1 to the bound count and inserts one row per number, so a
    // count of 3 gives K1, K2 and K3 in a single statement.
    rawSql(file,
           "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < ?1) "
           "INSERT INTO dazudadu(\"Znak_stacji\") SELECT 'K' || x FROM n",
           records);
}

// Counts the rows the cursor reads from the file.
class CountingBackend : public TableBackend {
public:
    // Forwards every call to the wrapped backend and adds to the caller's counter each row the
    // range reads return, each row scan visits and one for each read by key; count, positionOf,
    // locate and the writes add nothing. rows_ is a reference, so the counter must outlive the
    // backend.
    CountingBackend(std::unique_ptr<TableBackend> inner, qint64 &rows) : inner_(std::move(inner)), rows_(rows) {}
    QString fileName() const override { return inner_->fileName(); }
    const FieldList &fields() const override { return inner_->fields(); }
    qint64 count() override { return inner_->count(); }
    std::vector<Row> readRange(qint64 offset, int n) override { return counted(inner_->readRange(offset, n)); }
    std::vector<Row> readAfter(std::optional<RecordKey> key, int n) override { return counted(inner_->readAfter(key, n)); }
    std::vector<Row> readBefore(std::optional<RecordKey> key, int n) override { return counted(inner_->readBefore(key, n)); }
    std::optional<Row> read(RecordKey key) override {
        ++rows_;
        return inner_->read(key);
    }
    qint64 positionOf(RecordKey key) override { return inner_->positionOf(key); }
    void scan(const std::optional<FilterHint> &hint, const std::function<bool(const Row &)> &visit) override {
        // The comma expression counts the row first and then returns visit's result, so visit
        // alone still decides whether the scan goes on.
        inner_->scan(hint, [&](const Row &r) { return ++rows_, visit(r); });
    }
    std::optional<RecordKey> locate(int field, const QVariant &value, bool ignoreCase) override {
        return inner_->locate(field, value, ignoreCase);
    }
    RecordKey insert(const QVector<QVariant> &values) override { return inner_->insert(values); }
    void update(RecordKey key, const QVector<QVariant> &values) override { inner_->update(key, values); }
    void remove(RecordKey key) override { inner_->remove(key); }
    bool changedElsewhere() override { return inner_->changedElsewhere(); }
    void reload() override { inner_->reload(); }

private:
    // Returns the rows it was given, after adding their number to the counter.
    std::vector<Row> counted(std::vector<Row> rows) {
        rows_ += qint64(rows.size());
        return rows;
    }
    std::unique_ptr<TableBackend> inner_;
    qint64 &rows_;
};

// Both events are sent straight to the target with sendEvent, so they arrive at once and whatever
// widget has focus plays no part; text carries the character for typed letters.
void press(QWidget *target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString &text = {}) {
    QKeyEvent down(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(target, &up);
}

// The point is the cell's centre in viewport coordinates, and the events go to the viewport, where
// a QTableView takes its mouse input. Column 1 is the default, so a plain click lands in the call
// column rather than Nr.
void clickRow(DBGrid &grid, int row, int column = 1) {
    const QPoint at = grid.visualRect(grid.model()->index(row, column)).center();
    QMouseEvent down(QEvent::MouseButtonPress, at, grid.viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, grid.viewport()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &up);
}

void clickRowHeader(DBGrid &grid, int row) {
    QHeaderView *header = grid.verticalHeader();
    // The point is the middle of the row's section in the vertical header's viewport;
    // sectionViewportPosition already allows for scrolling.
    const QPoint at(header->width() / 2, header->sectionViewportPosition(row) + header->sectionSize(row) / 2);
    for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, at, header->viewport()->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(header->viewport(), &e);
    }
}

// Gives -1 when no row or several rows are selected, so a test that expects a row also proves that
// only that row is selected.
int selectedRow(const DBGrid &grid) {
    const auto rows = grid.selectionModel()->selectedRows();
    return rows.size() == 1 ? rows.front().row() : -1;
}

// A log with a few calls, a grid and a navigator on it, and scripted message boxes.
class Log : public ::testing::Test {
protected:
    // Members are built in the order declared, so t exists before c is opened from it.
    TempTables t;
    std::unique_ptr<Cursor> c = t.open(tables::log());
    DataSource source;
    ScriptedMessages boxes;

    // Posts each call as a new record and then goes back to the first record, so every test starts
    // on record 0.
    void add(const QStringList &calls) {
        for (const QString &call : calls) {
            c->insert();
            c->setValue(kCall, call);
            c->post();
        }
        c->first();
    }
    QString file() const { return t.path(tables::log().fileName); }
    // The log refuses a second QSO with the same call, as another program's index might make it.
    void makeCallsUnique() {
        // Created through a separate connection, so the cursor refreshes afterwards; after this, a
        // post that repeats a call is refused with the key violation message the tests expect.
        rawSql(file(), "CREATE UNIQUE INDEX u ON dazudadu(\"Znak_stacji\")");
        c->refresh();
    }
};

class GridTest : public Log {
protected:
    DBGrid grid;
    // The grid is given a size and shown, so visualRect gives real rectangles for the simulated
    // clicks.
    void SetUp() override {
        source.setDataSet(c.get());
        grid.setDataSource(&source);
        grid.setColumns({QStringLiteral("Nr"), kCall, kQth});
        grid.resize(500, 200);
        grid.show();
    }
};

TEST(GridModel, ReadsOnlyTheRowsOnScreenOfALargeLog) {
    TempTables t;
    const tables::TableDef &def = tables::log();
    fillLog(t.path(def.fileName), 20000);
    qint64 rows = 0;
    // 20000 rows are written before the cursor opens; the counting backend sits between the cursor
    // and SQLite, so every row the grid makes the cursor read is added to rows.
    Cursor c(std::make_unique<CountingBackend>(openSqliteBackend(t.path(def.fileName), def.fileName, &def), rows));
    DataSource source;
    source.setDataSet(&c);
    DBGrid grid;
    grid.setDataSource(&source);
    grid.setColumns({QStringLiteral("Nr"), kCall});
    grid.resize(778, 185);
    // grab paints the widget, which makes the view lay itself out and ask the model for the rows
    // on screen.
    grid.show();
    (void)grid.grab();

    const QAbstractItemModel &m = *grid.model();
    EXPECT_EQ(m.rowCount(), 20000);
    EXPECT_EQ(m.data(m.index(19999, 1)).toString(), QStringLiteral("K20000"));
    // Rows count from 0 and fillLog numbers calls from 1, so row 10000 holds K10001, and column 0
    // ("Nr") shows 1 for row 0.
    EXPECT_EQ(m.data(m.index(10000, 1)).toString(), QStringLiteral("K10001"));
    EXPECT_EQ(m.data(m.index(0, 0)).toString(), QStringLiteral("1"));
    // The last record made current through the navigator: the grid scrolls to it and paints.
    DBNavigator nav;
    nav.setDataSource(&source);
    // Last moves the cursor to record 19999; the grid must select that row and scroll it into
    // view, and the whole test must still read fewer than 1000 rows.
    nav.button(DBNavigator::Last)->click();
    (void)grid.grab();
    EXPECT_EQ(selectedRow(grid), 19999);
    EXPECT_TRUE(grid.viewport()->rect().intersects(grid.visualRect(m.index(19999, 0))));
    EXPECT_LT(rows, 1000) << "the grid read far more of the log than it shows";
}

// The vertical header marks the current row with a triangle while browsing, "I" while editing and
// "*" for a row being inserted. An insert at record 1 opens an empty row 1 and pushes A2 to row 2
// (4 rows); cancel brings the count back to 3.
TEST_F(GridTest, ShowsTheCurrentRecordsIndicatorAndItsUnsavedValues) {
    add({"A1", "A2", "A3"});
    const CursorModel &m = *grid.cursorModel();
    const auto header = [&](int row) { return m.headerData(row, Qt::Vertical).toString(); };
    const auto call = [&](int row) { return m.data(m.index(row, 1)).toString(); };
    c->moveTo(1);
    EXPECT_EQ(header(1), QStringLiteral("\u25B6"));
    EXPECT_EQ(header(0), QString());
    c->edit();
    c->setValue(kCall, QStringLiteral("ZMIANA"));
    EXPECT_EQ(header(1), QStringLiteral("I"));
    EXPECT_EQ(call(1), QStringLiteral("ZMIANA"));
    c->cancel();
    EXPECT_EQ(call(1), QStringLiteral("A2"));
    c->insert();
    EXPECT_EQ(m.rowCount(), 4);
    EXPECT_EQ(header(1), QStringLiteral("*"));
    EXPECT_EQ(call(1), QString());
    EXPECT_EQ(call(2), QStringLiteral("A2"));
    EXPECT_EQ(selectedRow(grid), 1);
    c->cancel();
    EXPECT_EQ(m.rowCount(), 3);
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nr"));
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), kCall);
}

TEST_F(GridTest, TypingIntoTheGridChangesNothing) {
    add({"SP1AAA", "SP2BBB", "SQ3CCC"});
    c->moveTo(1);
    // With no edit triggers and no ItemIsEditable flag, none of the keys sent below may start an
    // edit, post, delete or move the cursor.
    EXPECT_EQ(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(1, 1)) & Qt::ItemIsEditable);
    grid.setFocus();
    grid.setCurrentIndex(grid.model()->index(1, 1));  // in the call column, where a letter could find "SQ3CCC"
    // Each character is sent with its upper-case key code and the character itself as text, as a
    // keyboard would send it.
    for (const QChar ch : QStringLiteral("SQ3x 1")) press(&grid, ch.toUpper().unicode(), Qt::NoModifier, ch);
    for (const int key : {Qt::Key_F2, Qt::Key_Return, Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_Space})
        press(&grid, key);
    EXPECT_EQ(c->state(), Cursor::State::Browse);
    EXPECT_EQ(c->recNo(), 1);  // no jump to the row a typed letter starts
    EXPECT_EQ(c->value(kCall).toString(), QStringLiteral("SP2BBB"));
    EXPECT_TRUE(grid.findChildren<QLineEdit *>().isEmpty());  // no cell editor was opened
    EXPECT_TRUE(boxes.asked.isEmpty());
}

TEST_F(GridTest, ClicksAndKeysMoveTheCursorAndARefusedMoveStaysPut) {
    add({"A1", "A2", "A3", "A4"});
    // Clicks, arrow keys and row-header clicks all move the cursor, and the selection follows;
    // c->first() shows that the grid follows moves made in code as well.
    clickRow(grid, 2);
    EXPECT_EQ(c->recNo(), 2);
    EXPECT_EQ(selectedRow(grid), 2);
    press(&grid, Qt::Key_Down);
    EXPECT_EQ(c->recNo(), 3);
    clickRowHeader(grid, 1);
    EXPECT_EQ(c->recNo(), 1);
    EXPECT_EQ(selectedRow(grid), 1);
    c->first();
    EXPECT_EQ(selectedRow(grid), 0);  // the grid follows moves made elsewhere

    // A click away from an edit posts it.
    c->edit();
    c->setValue(kQth, QStringLiteral("Kraków"));
    // Leaving record 0 while it is in Edit posts it, so the file now holds Kraków in row 0's QTH
    // column.
    clickRow(grid, 3);
    EXPECT_EQ(c->state(), Cursor::State::Browse);
    EXPECT_EQ(grid.model()->data(grid.model()->index(0, 2)).toString(), QStringLiteral("Kraków"));

    // A click whose post is refused: the error box, and the grid stays on the record being inserted.
    makeCallsUnique();
    c->moveTo(1);
    c->insert();
    c->setValue(kCall, QStringLiteral("A4"));
    clickRow(grid, 3);
    EXPECT_EQ(boxes.errors, QStringList{errorBoxText(msg::keyViolation())});
    EXPECT_EQ(c->state(), Cursor::State::Insert);
    EXPECT_EQ(c->recNo(), 1);
    EXPECT_EQ(selectedRow(grid), 1);
    EXPECT_EQ(grid.currentIndex().row(), 1);
    // Up is refused the same way, which adds a second error box and leaves the selection on row 1.
    press(&grid, Qt::Key_Up);
    EXPECT_EQ(boxes.errors.size(), 2);
    EXPECT_EQ(selectedRow(grid), 1);
}

// The grid is put in a window beside a line edit, so Tab has somewhere else to go; the steps check
// that Tab and Backtab stay inside the grid.
TEST_F(GridTest, TabWalksTheCellsAndKeepsTheFocus) {
    add({"A1", "A2"});
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    grid.setParent(&window);
    layout->addWidget(&grid);
    layout->addWidget(new QLineEdit(&window));
    window.show();
    QApplication::setActiveWindow(&window);
    grid.setFocus();
    grid.setCurrentIndex(grid.model()->index(0, 0));

    struct Step { int key; int row, column; };
    // Tab moves one cell right and wraps to column 0 of the next row, and stays put on the last
    // cell (1, 2); Backtab walks back, wrapping to column 2 of the row above. At every step recNo
    // follows the current row.
    const Step steps[] = {{Qt::Key_Tab, 0, 1}, {Qt::Key_Tab, 0, 2}, {Qt::Key_Tab, 1, 0}, {Qt::Key_Tab, 1, 1},
                          {Qt::Key_Tab, 1, 2}, {Qt::Key_Tab, 1, 2}, {Qt::Key_Backtab, 1, 1}, {Qt::Key_Backtab, 1, 0},
                          {Qt::Key_Backtab, 0, 2}};
    for (const Step &s : steps) {
        press(&grid, s.key, s.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(grid.currentIndex().row(), s.row);
        EXPECT_EQ(grid.currentIndex().column(), s.column);
        EXPECT_EQ(c->recNo(), s.row);
        EXPECT_EQ(QApplication::focusWidget(), &grid);
    }
    // The grid is a fixture member and the window a local; detaching the grid stops the window's
    // destructor from deleting the grid, which the fixture destroys itself.
    grid.setParent(nullptr);
}

TEST_F(GridTest, CtrlDeleteAsksFirstAndRefusesOnAnEmptyView) {
    struct Case { QMessageBox::StandardButton answer; qint64 left; };
    add({"A1", "A2", "A3"});
    // Ctrl+Delete on record 1 asks first. Cancel keeps all 3 records and A2 stays current; Ok
    // deletes A2, which leaves 2 records with A3 current.
    for (const Case &k : {Case{QMessageBox::Cancel, 3}, Case{QMessageBox::Ok, 2}}) {
        boxes.asked.clear();
        boxes.answers = {k.answer};
        c->moveTo(1);
        press(&grid, Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(boxes.asked, QStringList{QStringLiteral("Confirm|Delete record?")});
        EXPECT_EQ(c->recordCount(), k.left);
        EXPECT_EQ(c->value(kCall).toString(), k.left == 3 ? QStringLiteral("A2") : QStringLiteral("A3"));
    }
    boxes.asked.clear();
    // No scripted answers: the question still comes, and the record count stays at 2 with no error
    // box.
    boxes.answers.clear();  // the default answer keeps the record
    press(&grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(c->recordCount(), 2);
    EXPECT_TRUE(boxes.errors.isEmpty());

    boxes.answers = {QMessageBox::Ok, QMessageBox::Ok};
    c->remove();
    c->remove();
    boxes.asked.clear();
    // With both remaining records removed, Ctrl+Delete asks nothing and shows the empty-dataset
    // error instead.
    press(&grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(boxes.asked.isEmpty());
    EXPECT_EQ(boxes.errors, QStringList{errorBoxText(msg::emptyDataset())});
}

TEST_F(GridTest, ColumnWidthsAreKeptWhenTheLogChanges) {
    add({"A1"});
    // The widths list gives column 1 exactly 53, while column 0 keeps interactive resizing and
    // column 2, which has no width given, is at least as wide as its title.
    grid.setColumns({QStringLiteral("Nr"), QStringLiteral("Czas GMT"), kCall}, {0, 53});
    EXPECT_EQ(grid.horizontalHeader()->sectionSize(1), 53);
    EXPECT_EQ(grid.horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
    EXPECT_GE(grid.horizontalHeader()->sectionSize(2), grid.fontMetrics().horizontalAdvance(kCall));
    grid.horizontalHeader()->resizeSection(2, 140);  // as the operator drags it
    c->insert();
    c->setValue(kCall, QStringLiteral("SP9ZZZ"));
    c->post();
    // The post and refresh rebuild the rows, yet both the set width (53) and the dragged width
    // (140) must survive.
    c->refresh();
    EXPECT_EQ(grid.horizontalHeader()->sectionSize(1), 53);
    EXPECT_EQ(grid.horizontalHeader()->sectionSize(2), 140);
}

TEST_F(GridTest, PaintsWithTheColoursTheWindowSets) {
    add({"SP1AAA", "SP2BBB", "SP3CCC"});
    QPalette lime = grid.palette();
    lime.setColor(QPalette::Base, Qt::black);
    lime.setColor(QPalette::Text, QColor(0, 255, 0));
    struct Case { const char *name; std::function<void()> apply; };
    const Case cases[] = {
        {"palette", [&] { grid.setPalette(lime); }},
        {"style sheet", [&] { grid.setStyleSheet(QStringLiteral("QTableView { background: black; color: lime; }")); }},
    };
    // Palette and style sheet are both reset before each case, so the second case cannot pass on
    // colours left over from the first.
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        grid.setPalette(QPalette());
        grid.setStyleSheet({});
        k.apply();
        // visualRect is in viewport coordinates, while grab covers the whole widget, so the cell
        // is shifted by the viewport's position. A pixel near the cell's right edge must show the
        // black background, and some pixel in the cell must be strongly green text.
        const QRect cell = grid.visualRect(grid.model()->index(1, 1)).translated(grid.viewport()->pos());
        const QImage image = grid.grab().toImage();
        EXPECT_EQ(image.pixelColor(cell.right() - 2, cell.center().y()), QColor(Qt::black));
        bool limeText = false;
        for (int x = cell.left(); x < cell.right(); ++x)
            for (int y = cell.top(); y < cell.bottom(); ++y) {
                const QColor px = image.pixelColor(x, y);
                limeText |= px.green() > 200 && px.red() < 80 && px.blue() < 80;
            }
        EXPECT_TRUE(limeText);
    }
}

class NavigatorTest : public Log {
protected:
    DBNavigator nav;
    void SetUp() override {
        source.setDataSet(c.get());
        nav.setDataSource(&source);
    }
    // "1" for an enabled button, "0" for a disabled one, First .. Refresh.
    QString enabled() const {
        QString s;
        // Gives one character per button in enum order, so the result lines up with the FPNLIDEPCR
        // masks below.
        for (int i = 0; i < DBNavigator::kButtons; ++i) s += nav.button(DBNavigator::Button(i))->isEnabled() ? u'1' : u'0';
        return s;
    }
};

// Each case opens a cursor on a new log, fills it behind the cursor and refreshes. On an empty log
// only Insert, Edit and Refresh are on; edit on an empty log behaves like an insert, turning Post
// and Cancel on. With no dataset at all, every button is off.
TEST_F(NavigatorTest, ButtonsAreEnabledWhereTheirOperationApplies) {
    struct Case { const char *name; int records; std::function<void(Cursor &)> setUp; const char *mask; };
    //                                                                     FPNLIDEPCR
    const Case cases[] = {
        {"empty", 0, [](Cursor &) {}, "0000101001"},
        {"empty, new record", 0, [](Cursor &c) { c.edit(); }, "0000110111"},
        {"one record", 1, [](Cursor &) {}, "0000111001"},
        {"first", 3, [](Cursor &c) { c.first(); }, "0011111001"},
        {"middle", 3, [](Cursor &c) { c.moveTo(1); }, "1111111001"},
        {"last", 3, [](Cursor &c) { c.last(); }, "1100111001"},
        {"editing the middle", 3, [](Cursor &c) { c.moveTo(1); c.edit(); }, "1111110111"},
        {"inserting at the first", 3, [](Cursor &c) { c.first(); c.insert(); }, "0011110111"},
        {"inserting at the last", 3, [](Cursor &c) { c.last(); c.insert(); }, "1111110111"},
        {"after a cancel", 3, [](Cursor &c) { c.last(); c.insert(); c.cancel(); }, "1100111001"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        TempTables fresh;
        auto cursor = fresh.open(tables::log());
        fillLog(fresh.path(tables::log().fileName), k.records);
        cursor->refresh();
        source.setDataSet(cursor.get());
        k.setUp(*cursor);
        EXPECT_EQ(enabled(), QString::fromLatin1(k.mask));
        // The source is cleared before the cursor goes out of scope at the end of the iteration,
        // so it never points at a destroyed cursor.
        source.setDataSet(nullptr);
        EXPECT_EQ(enabled(), QStringLiteral("0000000000"));
    }
}

TEST_F(NavigatorTest, EachButtonDoesItsOperation) {
    struct Case {
        DBNavigator::Button button;
        std::function<void(Cursor &)> before;
        qint64 recNo;
        Cursor::State state;
        qint64 count;
        const char *qthOfSecond;  // what the file holds for the second record afterwards
    };
    // Makes a setup step that moves to pos; pos is captured by value, so each case keeps its own
    // position.
    const auto at = [](qint64 pos) { return [pos](Cursor &c) { c.moveTo(pos); }; };
    const auto edited = [](Cursor &c) {
        c.moveTo(1);
        c.edit();
        c.setValue(kQth, QStringLiteral("Gdańsk"));
    };
    using N = DBNavigator;
    using S = Cursor::State;
    // Delete at record 1 leaves 2 records with the cursor still at 1, and Insert raises the count
    // to 4. Post and the move by Next both write Gdańsk to the file, while Cancel leaves it empty.
    const Case cases[] = {
        {N::First, at(2), 0, S::Browse, 3, ""},        {N::Prior, at(2), 1, S::Browse, 3, ""},
        {N::Next, at(0), 1, S::Browse, 3, ""},         {N::Last, at(0), 2, S::Browse, 3, ""},
        {N::Insert, at(1), 1, S::Insert, 4, ""},       {N::Edit, at(1), 1, S::Edit, 3, ""},
        {N::Post, edited, 1, S::Browse, 3, "Gdańsk"},  {N::Cancel, edited, 1, S::Browse, 3, ""},
        {N::Refresh, at(2), 2, S::Browse, 3, ""},      {N::Delete, at(1), 1, S::Browse, 2, ""},
        {N::Next, edited, 2, S::Browse, 3, "Gdańsk"},  // a move posts
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(N::objectNameOf(k.button).toStdString() + " to " + std::to_string(k.recNo));
        TempTables fresh;
        auto cursor = fresh.open(tables::log());
        fillLog(fresh.path(tables::log().fileName), 3);
        cursor->refresh();
        source.setDataSet(cursor.get());
        k.before(*cursor);
        // One Ok is queued for Delete's question; every other button must ask nothing.
        boxes.answers = {QMessageBox::Ok};
        boxes.asked.clear();
        nav.button(k.button)->click();
        EXPECT_EQ(cursor->recNo(), k.recNo);
        EXPECT_EQ(cursor->state(), k.state);
        EXPECT_EQ(cursor->recordCount(), k.count);
        EXPECT_EQ(boxes.asked.size(), k.button == N::Delete ? 1 : 0);
        EXPECT_TRUE(boxes.errors.isEmpty());
        source.setDataSet(nullptr);
        // The source lets go of the cursor before it is destroyed; the reopened cursor then reads
        // what the file really holds for record 1.
        cursor.reset();
        auto reread = fresh.open(tables::log());
        reread->moveTo(1);
        EXPECT_EQ(reread->value(kQth).toString(), QString::fromUtf8(k.qthOfSecond));
    }
}

TEST_F(NavigatorTest, ARefusedOperationShowsTheEnginesMessageAndLeavesTheState) {
    add({"A1", "A2"});
    makeCallsUnique();
    c->insert();
    c->setValue(kCall, QStringLiteral("A1"));
    c->setValue(kQth, QStringLiteral("wpisane"));
    const QString before = enabled();
    // Post, Next and Refresh each try to post the inserted duplicate of A1. Each must show the key
    // violation box and leave the Insert state, the typed QTH and the button mask as they were.
    for (const auto button : {DBNavigator::Post, DBNavigator::Next, DBNavigator::Refresh}) {
        SCOPED_TRACE(DBNavigator::objectNameOf(button).toStdString());
        boxes.errors.clear();
        nav.button(button)->click();
        EXPECT_EQ(boxes.errors, QStringList{errorBoxText(msg::keyViolation())});
        EXPECT_EQ(c->state(), Cursor::State::Insert);
        EXPECT_EQ(c->value(kQth).toString(), QStringLiteral("wpisane"));
        EXPECT_EQ(enabled(), before);
    }
    // The Delete question answered Cancel keeps the new record; with no record the engine refuses.
    boxes.answers = {QMessageBox::Cancel};
    nav.button(DBNavigator::Delete)->click();
    EXPECT_EQ(c->state(), Cursor::State::Insert);
    c->cancel();
    c->remove();
    c->remove();
    boxes.errors.clear();
    // With both records removed, Delete reaches the engine, whose empty-dataset refusal is shown
    // in the error box.
    nav.click(DBNavigator::Delete);
    EXPECT_EQ(boxes.errors, QStringList{errorBoxText(msg::emptyDataset())});
}

TEST_F(NavigatorTest, VisibleButtonsShareTheWidthAndCarryTheirHints) {
    using N = DBNavigator;
    // Delete is left out, so nine buttons share the width.
    const QList<N::Button> shown = {N::First, N::Prior, N::Next, N::Last, N::Insert, N::Edit, N::Post, N::Cancel, N::Refresh};
    nav.setVisibleButtons(shown);
    // The list holds ten hints, one per button in enum order including the hidden Delete, so
    // "Edytuj record" goes to Edit; a hint becomes both the button's tooltip and its accessible
    // name.
    nav.setHints({"Pierwszy record", "Poprzedni record", "Następny record", "Ostatni record", "Dodaj record",
                  "Skasuj record", "Edytuj record", "Zapisz", "Kasuj edycję", "Odswież bazę"});
    // Nine buttons 24 pixels wide fit the width, and the checks below require each button to be 24
    // by 25, to lie strictly to the right of the one before and to be findable by its object name.
    nav.resize(9 * 24 + 5, 25);
    nav.show();
    EXPECT_EQ(nav.visibleButtons(), shown);
    EXPECT_TRUE(nav.button(N::Delete)->isHidden());
    int x = -1;
    for (const N::Button b : shown) {
        const QToolButton *button = nav.button(b);
        EXPECT_EQ(button->width(), 24);
        EXPECT_EQ(button->height(), 25);
        EXPECT_GT(button->x(), x);
        x = button->x();
        EXPECT_FALSE(button->icon().isNull());
        EXPECT_TRUE(button->autoRaise());
        EXPECT_EQ(nav.findChild<QToolButton *>(N::objectNameOf(b)), button);
    }
    EXPECT_EQ(nav.button(N::Edit)->toolTip(), QStringLiteral("Edytuj record"));
    EXPECT_EQ(nav.button(N::Refresh)->accessibleName(), QStringLiteral("Odswież bazę"));
    nav.setHint(N::Post, {});  // an empty hint gives the button its own back
    EXPECT_EQ(nav.button(N::Post)->accessibleName(), QStringLiteral("Post edit"));
}

}  // namespace
