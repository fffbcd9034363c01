// The callbook window: search, transfer into the log, the thanks panel, browsing and editing.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "CallbookFixture.h"
#include "LogWindowFixture.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBMemo.h"
#include "controls/DBNavigator.h"
#include "controls/DBText.h"
#include "log/Unit3.h"
#include "platform/ShellOpen.h"
#include "station/Unit4.h"

using namespace dz;
using namespace dz::test;

namespace {

// Status colours: blue after a search that found its call sign, red after one that did not.
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);

// The status label under test.
QString status() {
    return Form1Call->Label1->text();
}
// The label's colour is read from its palette's WindowText role, where the window sets it.
QColor statusColour() {
    return Form1Call->Label1->palette().color(QPalette::WindowText);
}
// Call sign of the callbook's current record.
QString current() {
    return Form1Call->Table1->text(QStringLiteral("ZNAK"));
}

// A click where the operator's mouse would land: through the window, which finds the widget.
void clickOn(QWidget *w, QPoint at = {-1, -1}) {
    // The default {-1, -1} means the widget's centre.
    if (at.x() < 0) at = w->rect().center();
    // The point is mapped into Form1Call's coordinates because the click goes to its window. So w
    // must lie inside Form1Call, and whatever covers that spot gets the click.
    QTest::mouseClick(Form1Call->windowHandle(), Qt::LeftButton, {}, w->mapTo(Form1Call, at));
}

// Types `text` into the search box as the operator does, after clearing it.
void typeSearch(const QString &text) {
    // Cleared first, so the typed text replaces the box's content instead of joining it.
    Form1Call->Edit1->clear();
    QTest::keyClicks(Form1Call->Edit1, text);
}

// The three ways a search can be started: main Enter, keypad Enter, or SpeedButton1.
enum How { Enter, KeypadEnter, Button };

void search(const QString &text, How how) {
    typeSearch(text);
    if (how == Button)
        clickOn(Form1Call->SpeedButton1);
    else
        QTest::keyClick(Form1Call->Edit1, how == Enter ? Qt::Key_Return : Qt::Key_Enter,
                        how == KeypadEnter ? Qt::KeypadModifier : Qt::NoModifier);
}

// The cases run in order on one window, so a miss leaves the record found last in place. That is
// why every failed case expects "SP3ABCDEFGH". A miss started with Enter adds "! " to the status,
// one from the button does not. Only 11 characters count: "SP3ABCDEFGHIJK" is searched and
// reported as "SP3ABCDEFGH", and "SQ9NOSUCHCALL" as "SQ9NOSUCHCA". "SP9XY" misses although
// "SP9XYZ" exists, so matching is whole-word.
TEST_F(CallbookWindow, SearchFindsWholeCallSignsIgnoringCase) {
    struct Case {
        QString typed;
        How how;
        QString status;
        bool found;
        QString currentAfter;
    };
    const Case cases[] = {
        {"sp1aaa", Enter, "Znaleziony znak SP1AAA", true, "SP1AAA"},
        {"sp5low", KeypadEnter, "Znaleziony znak sp5low", true, "sp5low"},               // stored in small letters
        {"SP3ABCDEFGHIJK", Button, "Znaleziony znak SP3ABCDEFGH", true, "SP3ABCDEFGH"},  // 11 characters count
        {"SP9XY", Enter, "Brak w bazie szukanego znaku ! SP9XY", false, "SP3ABCDEFGH"},  // a beginning only
        {"SP9XY", Button, "Brak w bazie szukanego znaku SP9XY", false, "SP3ABCDEFGH"},
        {"SQ9NOSUCHCALL", Enter, "Brak w bazie szukanego znaku ! SQ9NOSUCHCA", false, "SP3ABCDEFGH"},
        {"", Button, "Brak w bazie szukanego znaku ", false, "SP3ABCDEFGH"},
    };
    for (const Case &c : cases) {
        search(c.typed, c.how);
        EXPECT_EQ(Form1Call->Edit1->text(), c.typed.toUpper()) << "typed letters become capitals";
        EXPECT_EQ(status(), c.status) << c.typed.toStdString();
        EXPECT_EQ(statusColour(), c.found ? kBlue : kRed) << c.typed.toStdString();
        EXPECT_EQ(current(), c.currentAfter) << c.typed.toStdString();
        EXPECT_EQ(Form1Call->DBEdit1->text(), c.currentAfter.toUpper()) << "the boxes show the found station, in capitals";
    }
    // Alt+Z is the search's, though "Zamknij" underlines the Z too.
    typeSearch(QStringLiteral("SP9XYZ"));
    // The Alt shortcut is sent to the window, so the window must be active first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1Call));
    QTest::keyClick(Form1Call->windowHandle(), Qt::Key_Z, Qt::AltModifier);
    // Waited for, since the shortcut is handled through the event loop.
    EXPECT_TRUE(QTest::qWaitFor([] { return status() == QStringLiteral("Znaleziony znak SP9XYZ"); }, 30000));
    EXPECT_TRUE(Form1Call->isVisible());

    // Other keys in the search box search nothing.
    Form1Call->Label1->setText(QStringLiteral("-"));
    typeSearch(QStringLiteral("SP1AAA"));
    for (Qt::Key k : {Qt::Key_Tab, Qt::Key_Space, Qt::Key_Escape, Qt::Key_F3}) QTest::keyClick(Form1Call->Edit1, k);
    EXPECT_EQ(status(), QStringLiteral("-"));
    // The record is still the one the Alt+Z search found.
    EXPECT_EQ(current(), QStringLiteral("SP9XYZ"));
    EXPECT_TRUE(boxes.errors.isEmpty()) << boxes.errors.join(u'\n').toStdString();
}

struct EmptyCallbook : CallbookWindow {
    // Built with an empty list, so the callbook has no records (the search test below checks
    // Table1 is empty).
    EmptyCallbook() : CallbookWindow({}) {}
};

TEST_F(EmptyCallbook, EverySearchReportsNotFound) {
    for (How how : {Enter, Button}) {
        search(QStringLiteral("SP1AAA"), how);
        EXPECT_EQ(status(), how == Enter ? QStringLiteral("Brak w bazie szukanego znaku ! SP1AAA")
                                         : QStringLiteral("Brak w bazie szukanego znaku SP1AAA"));
        EXPECT_TRUE(Form1Call->Table1->isEmpty());
    }
    // Nothing found, so nothing to write, also when both boxes are empty.
    for (const QString &typed : {QStringLiteral("SP1AAA"), QString()}) {
        typeSearch(typed);
        // Cleared so the check below sees the message the write button sets and not the one left
        // by the search.
        Form1Call->Label1->clear();
        clickOn(Form1Call->SpeedButton4);
        EXPECT_EQ(status(), QStringLiteral("Nie wpisałeś znaku lub nie został znaleziony"));
        // The refused write must not have started editing in the main window's log.
        EXPECT_FALSE(Form3->Table1->isEditing());
    }
}

// The write button copies call sign, name and address into Form3's log and starts an insert. The
// boxes there show capitals, and the file is read directly to prove nothing was posted yet.
TEST_F(CallbookWindow, WritingIntoAnEmptyLogStartsAnUnsavedRecord) {
    search(QStringLiteral("SP9XYZ"), Enter);
    clickOn(Form1Call->SpeedButton4);
    EXPECT_EQ(status(), QStringLiteral("Znak SP9XYZ został dopisany do dazudadua"));
    EXPECT_EQ(statusColour(), kBlue) << "the colour of the search stays";

    dz::Cursor &log = *Form3->Table1;
    EXPECT_EQ(log.state(), Cursor::State::Insert);
    EXPECT_EQ(Form3->EditStacjawolana->text(), QStringLiteral("SP9XYZ"));
    EXPECT_EQ(Form3->EditImieoperatora->text(), QStringLiteral("ŁUKASZ"));
    EXPECT_EQ(Form3->DBMemo1->text(), QStringLiteral("30-001 KRAKÓW, UL. DŁUGA 5"));
    EXPECT_EQ(log.text(QStringLiteral("Znak_stacji")), QStringLiteral("SP9XYZ"));
    EXPECT_EQ(log.text(QStringLiteral("Imie_operatora")), QStringLiteral("ŁUKASZ"));
    EXPECT_EQ(log.text(QStringLiteral("Notatki")), QStringLiteral("30-001 KRAKÓW, UL. DŁUGA 5"));
    EXPECT_EQ(log.text(QStringLiteral("QTH")), QString()) << "locator and province are not copied";
    // A cursor opened straight on the log file sees only posted records.
    EXPECT_EQ(Cursor::open(QStringLiteral("dane/dazudadu.db"))->recordCount(), 0) << "nothing posted";

    // Cancelled in the main window, the values are gone.
    log.cancel();
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(Form3->EditStacjawolana->text(), QString());
    EXPECT_EQ(Form3->DBMemo1->text(), QString());

    // Written again and saved from the main window, they reach the log.
    clickOn(Form1Call->SpeedButton4);
    // SpeedButton3 of the main window posts the record, which is why the file then holds one QSO.
    Form3->SpeedButton3->click();
    auto saved = Cursor::open(QStringLiteral("dane/dazudadu.db"));
    ASSERT_EQ(saved->recordCount(), 1);
    EXPECT_EQ(saved->text(QStringLiteral("Znak_stacji")), QStringLiteral("SP9XYZ"));
    EXPECT_EQ(saved->text(QStringLiteral("Notatki")), QStringLiteral("30-001 KRAKÓW, UL. DŁUGA 5"));

    // A saved QSO is put into editing and keeps its other fields; nothing is written until saved.
    log.edit();
    log.setValue(QStringLiteral("QTH"), QStringLiteral("Kraków"));
    log.post();
    search(QStringLiteral("SP1AAA"), Button);
    clickOn(Form1Call->SpeedButton4);
    EXPECT_EQ(log.state(), Cursor::State::Edit);
    EXPECT_EQ(log.text(QStringLiteral("Znak_stacji")), QStringLiteral("SP1AAA"));
    EXPECT_EQ(log.text(QStringLiteral("QTH")), QStringLiteral("Kraków"));
    // The file still holds the earlier call sign, since the edit is not posted.
    EXPECT_EQ(Cursor::open(QStringLiteral("dane/dazudadu.db"))->text(QStringLiteral("Znak_stacji")),
              QStringLiteral("SP9XYZ"));
}

// The search bar's buttons never take the focus: a click, or the Alt letter, writes the found
// station into the log and the caret stays in the search box; Tab passes the buttons by.
TEST_F(CallbookWindow, SearchBarButtonsLeaveTheFocusInTheSearchBox) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1Call));
    search(QStringLiteral("SP9XYZ"), Enter);
    clickOn(Form1Call->SpeedButton4);
    EXPECT_EQ(QApplication::focusWidget(), Form1Call->Edit1);
    EXPECT_EQ(status(), QStringLiteral("Znak SP9XYZ został dopisany do dazudadua"));
    // Cancel drops the written record so the Alt+W write below starts from a clean log.
    Form3->Table1->cancel();

    Form1Call->Label1->clear();
    // Alt+W triggers the same write through the window's shortcut.
    QTest::keyClick(Form1Call->windowHandle(), Qt::Key_W, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([] { return !status().isEmpty(); }, 30000));
    EXPECT_EQ(status(), QStringLiteral("Znak SP9XYZ został dopisany do dazudadua"));
    EXPECT_EQ(QApplication::focusWidget(), Form1Call->Edit1);

    clickOn(Form1Call->SpeedButton2);  // Info
    EXPECT_EQ(QApplication::focusWidget(), Form1Call->Edit1);

    QTest::keyClick(Form1Call->Edit1, Qt::Key_Tab);
    // The buttons are skipped, so Tab from the search box wraps round to DBEdit1.
    EXPECT_EQ(QApplication::focusWidget(), Form1Call->DBEdit1) << "round from the last stop to the first";
    QTest::keyClick(Form1Call->DBEdit1, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), Form1Call->Edit1);
    QTest::keyClick(Form1Call->Edit1, Qt::Key_Backtab, Qt::ShiftModifier);
    // Backtab from the search box skips the buttons too and lands on the grid.
    EXPECT_EQ(QApplication::focusWidget(), Form1Call->DBGrid1);
    // None of these focus moves may start editing the callbook.
    EXPECT_FALSE(Form1Call->Table1->isEditing());
}

// Each case starts from a cancelled log and a cleared label, so status and editing state come only
// from that case's write. A write is accepted only when the search box text equals the current
// call sign in capitals.
TEST_F(CallbookWindow, WritingNeedsTheSearchBoxToMatchTheCallSignExactly) {
    struct Case {
        const char *what;
        std::function<void()> before;
        QString status;
    };
    const QString refused = QStringLiteral("Nie wpisałeś znaku lub nie został znaleziony");
    const Case cases[] = {
        {"a failed search", [] { search(QStringLiteral("SP9XY"), Enter); }, refused},
        {"a key cut to 11 characters", [] { search(QStringLiteral("SP3ABCDEFGHIJK"), Button); }, refused},
        // Stored in small letters, the call sign shows in capitals, as the search box has it.
        {"a call sign stored in small letters",
         [] { search(QStringLiteral("sp5low"), Enter); },
         "Znak SP5LOW został dopisany do dazudadua"},
        {"the search box changed after the search",
         [] {
             search(QStringLiteral("SP1AAA"), Enter);
             typeSearch(QStringLiteral("SP1AA"));
         },
         refused},
        {"another record chosen after the search",
         [] {
             search(QStringLiteral("SP1AAA"), Enter);
             // Moving to the next record breaks the match between the search box and the current
             // call sign.
             clickOn(Form1Call->DBNavigator1->button(DBNavigator::Next));
         },
         refused},
        {"a station picked in the grid and typed without searching",
         [] {
             Form1Call->Table1->first();
             DBGrid *grid = Form1Call->DBGrid1;
             // Column 1 of row 2 is clicked. In the starting order SP1AAA, SP3ABCDEFGH, SP9XYZ,
             // sp5low, row 2 is SP9XYZ, so the typed text matches without a search.
             clickOn(grid->viewport(), grid->visualRect(grid->model()->index(2, 1)).center());
             typeSearch(QStringLiteral("SP9XYZ"));
         },
         "Znak SP9XYZ został dopisany do dazudadua"},
    };
    for (const Case &c : cases) {
        Form3->Table1->cancel();
        c.before();
        Form1Call->Label1->setText({});
        clickOn(Form1Call->SpeedButton4);
        EXPECT_EQ(status(), c.status) << c.what;
        EXPECT_EQ(Form3->Table1->isEditing(), c.status != refused) << c.what;
    }
    // The last accepted write leaves SP9XYZ in the main window.
    EXPECT_EQ(Form3->EditStacjawolana->text(), QStringLiteral("SP9XYZ"));
}

TEST_F(CallbookWindow, InfoPanelTogglesAndEveryWayHidesIt) {
    QWidget *info = Form1Call->Panel6;
    QStringList opened;
    // URL opening is swapped for a recorder, so the page is only noted. The previous opener is put
    // back at the end.
    const auto previous = shell::setOpener([&](const QUrl &url) { opened << url.toString(); });
    EXPECT_TRUE(info->isHidden()) << "hidden at start";
    clickOn(Form1Call->SpeedButton2);
    EXPECT_FALSE(info->isHidden());
    clickOn(Form1Call->SpeedButton2);
    EXPECT_TRUE(info->isHidden());

    // The supplier's call sign opens the page and leaves the panel shown.
    clickOn(Form1Call->SpeedButton2);
    clickOn(Form1Call->Label10);
    EXPECT_EQ(opened, QStringList{QString::fromLatin1(TForm1Call::kSupplierPage)});
    EXPECT_FALSE(info->isHidden());

    struct Way {
        const char *what;
        std::function<void()> act;
    };
    const Way ways[] = {
        {"a click on the panel",
         [&] {
             // (4, 60) is a point inside the panel itself.
             clickOn(info, {4, 60});
         }},
        {"a click on the main area",
         [] {
             // A point in Panel1 away from the panel.
             clickOn(Form1Call->Panel1, {600, 200});
         }},
        {"a move to another record", [] { clickOn(Form1Call->DBNavigator1->button(DBNavigator::Last)); }},
        {"a search that finds the record shown",
         [] { search(Form1Call->Table1->text(QStringLiteral("ZNAK")).toUpper(), Button); }},
        {"typing into the address", [] { QTest::keyClicks(Form1Call->DBEdit2, QStringLiteral("x")); }},
        {"typing into the call sign",
         [] {
             QTest::keyClick(Form1Call->DBEdit1, Qt::Key_End);  // a loaded value shows from its start
             QTest::keyClick(Form1Call->DBEdit1, Qt::Key_Backspace);
         }},
    };
    for (const Way &w : ways) {
        // Each way needs the panel shown first. Some ways leave it hidden, so it is reopened only
        // when needed.
        if (info->isHidden()) clickOn(Form1Call->SpeedButton2);
        ASSERT_FALSE(info->isHidden()) << w.what;
        w.act();
        EXPECT_TRUE(info->isHidden()) << w.what;
    }
    // Drops the edits the typing ways started, so the next typing begins from Browse.
    Form1Call->Table1->cancel();
    // Typing into the name box leaves it shown; so does a search that finds nothing.
    clickOn(Form1Call->SpeedButton2);
    // Typing into DBEdit3 starts an edit but, unlike the other boxes, keeps the panel shown.
    QTest::keyClicks(Form1Call->DBEdit3, QStringLiteral("x"));
    EXPECT_FALSE(info->isHidden());
    Form1Call->Table1->cancel();
    clickOn(Form1Call->SpeedButton2);
    search(QStringLiteral("SQ0NONE"), Enter);
    EXPECT_FALSE(info->isHidden());
    // Only the call-sign click opened a page; no other click did.
    EXPECT_TRUE(opened.size() == 1);
    shell::setOpener(previous);
}

TEST_F(CallbookWindow, StateIsKeptFromOneOpeningToTheNext) {
    EXPECT_EQ(Form1Call->focusWidget(), Form1Call->Edit1) << "the search box has the focus at first";
    EXPECT_EQ(status(), QStringLiteral("Szukanie znaku"));
    EXPECT_EQ(statusColour(), Form1Call->palette().color(QPalette::WindowText));

    // "SP9X" misses and leaves the red status. Last then moves to sp5low, and Info opens the
    // panel, so every piece of state checked after reopening has changed from its default.
    search(QStringLiteral("SP9X"), Enter);
    clickOn(Form1Call->DBNavigator1->button(DBNavigator::Last));
    clickOn(Form1Call->SpeedButton2);
    Form1Call->close();  // by the title bar: the panel stays as it was
    EXPECT_FALSE(Form1Call->isVisible());
    Form1Call->show();
    EXPECT_EQ(status(), QStringLiteral("Brak w bazie szukanego znaku ! SP9X"));
    EXPECT_EQ(statusColour(), kRed);
    EXPECT_EQ(Form1Call->Edit1->text(), QStringLiteral("SP9X"));
    EXPECT_EQ(current(), QStringLiteral("sp5low"));
    EXPECT_FALSE(Form1Call->Panel6->isHidden());

    clickOn(Form1Call->SpeedButton3);  // "Zamknij" hides the panel as it closes
    EXPECT_FALSE(Form1Call->isVisible());
    EXPECT_TRUE(Form1Call->Panel6->isHidden());
}

// modalOpenedBy clicks SpeedButton6 and hands the callback the widget it opened. Title and focus
// are read there while the window is still open.
TEST_F(CallbookWindow, TheMainWindowOpensItModally) {
    Form1Call->hide();
    Form3->show();
    QString shown;
    QWidget *focus = nullptr;
    const QString opened = modalOpenedBy([] { Form3->SpeedButton6->click(); },
                                         [&](QWidget *w) {
                                             shown = w->windowTitle();
                                             focus = w->focusWidget();
                                         });
    EXPECT_EQ(opened, QStringLiteral("Form1Call"));
    EXPECT_EQ(shown, QStringLiteral("CALLBOOK"));
    EXPECT_EQ(focus, Form1Call->Edit1);
}

TEST_F(CallbookWindow, EditingKeepsCallSignsUniqueAndInOrder) {
    DBNavigator *nav = Form1Call->DBNavigator1;
    // The navigator's delete button is hidden, so Ctrl+Delete in the grid is the only way to
    // delete tested here.
    EXPECT_TRUE(nav->button(DBNavigator::Delete)->isHidden()) << "no delete on the bar";
    EXPECT_EQ(nav->button(DBNavigator::Refresh)->toolTip(), QStringLiteral("Odswież bazę"));
    EXPECT_EQ(nav->button(DBNavigator::Cancel)->toolTip(), QStringLiteral("Kasuj edycję"));
    Cursor &c = *Form1Call->Table1;

    // A new station, typed in small letters, is stored in capitals and takes its place in the order.
    clickOn(nav->button(DBNavigator::Insert));
    QTest::keyClicks(Form1Call->DBEdit1, QStringLiteral("sp2new"));
    QTest::keyClicks(Form1Call->DBEdit3, QStringLiteral("jan"));
    clickOn(nav->button(DBNavigator::Post));
    EXPECT_EQ(c.state(), Cursor::State::Browse);
    EXPECT_EQ(current(), QStringLiteral("SP2NEW"));
    EXPECT_EQ(c.text(QStringLiteral("IMIE")), QStringLiteral("JAN"));
    // recNo counts from 0. SP2NEW sorts after SP1AAA (0) and lands at 1.
    EXPECT_EQ(c.recNo(), 1);

    // A call sign that is taken is refused; the record stays in editing with what was typed.
    clickOn(nav->button(DBNavigator::Insert));
    QTest::keyClicks(Form1Call->DBEdit1, QStringLiteral("SP9XYZ"));
    clickOn(nav->button(DBNavigator::Post));
    // A duplicate call sign fails the post with "Key violation.", and the record stays in Insert
    // so it can be corrected.
    EXPECT_EQ(boxes.errors, QStringList{QStringLiteral("Key violation.")});
    EXPECT_EQ(c.state(), Cursor::State::Insert);
    EXPECT_EQ(Form1Call->DBEdit1->text(), QStringLiteral("SP9XYZ"));
    clickOn(nav->button(DBNavigator::Cancel));
    boxes.errors.clear();

    // A changed call sign moves the station to its new place.
    search(QStringLiteral("SP1AAA"), Enter);
    Form1Call->DBEdit1->selectAll();
    QTest::keyClicks(Form1Call->DBEdit1, QStringLiteral("SP8MOVED"));
    search(QStringLiteral("SP8MOVED"), Enter);  // a search posts the pending edit
    EXPECT_EQ(status(), QStringLiteral("Znaleziony znak SP8MOVED"));
    // Zero-based position 2 in the order below: SP2NEW, SP3ABCDEFGH, SP8MOVED. The small-letter
    // "sp5low" sorts after every capital-letter call sign.
    EXPECT_EQ(c.recNo(), 2);
    QStringList order;
    for (c.first(); !c.eof(); c.next()) order << current();
    EXPECT_EQ(order, QStringList({"SP2NEW", "SP3ABCDEFGH", "SP8MOVED", "SP9XYZ", "sp5low"}));

    // Ctrl+Delete in the grid asks first; Cancel keeps the station, OK deletes it.
    search(QStringLiteral("SP8MOVED"), Button);
    // Both answers come from the queued message-box answers: Cancel first keeps the record, OK
    // then deletes it.
    for (auto answer : {QMessageBox::Cancel, QMessageBox::Ok}) {
        boxes.answers = {answer};
        Form1Call->DBGrid1->setFocus();
        QTest::keyClick(Form1Call->DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
    }
    EXPECT_EQ(boxes.asked, QStringList({"Confirm|Delete record?", "Confirm|Delete record?"}));
    EXPECT_EQ(current(), QStringLiteral("SP9XYZ"));
    // Five stations minus the one deleted.
    EXPECT_EQ(c.recordCount(), 4);
    EXPECT_TRUE(boxes.errors.isEmpty()) << boxes.errors.join(u'\n').toStdString();

    // What the window wrote is what a fresh opening of the file reads.
    auto again = tables.open(tables::callbook());
    order.clear();
    for (again->first(); !again->eof(); again->next()) order << again->text(QStringLiteral("ZNAK"));
    EXPECT_EQ(order, QStringList({"SP2NEW", "SP3ABCDEFGH", "SP9XYZ", "sp5low"}));
}

TEST_F(CallbookWindow, AnUntouchedNewRecordIsDroppedWhenTheGridIsLeft) {
    Cursor &c = *Form1Call->Table1;
    Form1Call->DBGrid1->setFocus();
    clickOn(Form1Call->DBNavigator1->button(DBNavigator::Insert));
    EXPECT_EQ(c.state(), Cursor::State::Insert);
    // Ctrl+Tab is sent to take the focus out of the grid.
    QTest::keyClick(Form1Call->DBGrid1, Qt::Key_Tab, Qt::ControlModifier);  // leaves the grid
    EXPECT_NE(QApplication::focusWidget(), Form1Call->DBGrid1);
    EXPECT_EQ(c.state(), Cursor::State::Browse);
    // The blank insert was dropped, leaving the four stations.
    EXPECT_EQ(c.recordCount(), 4);

    // One with something typed stays.
    clickOn(Form1Call->DBNavigator1->button(DBNavigator::Insert));
    // DBEdit4 edits the locator; the small letters are stored in capitals in LOK.
    QTest::keyClicks(Form1Call->DBEdit4, QStringLiteral("ko00aa"));
    Form1Call->DBGrid1->setFocus();
    clickOn(Form1Call->Edit1);
    // Leaving the grid by a click keeps this insert because something was typed.
    EXPECT_EQ(c.state(), Cursor::State::Insert);
    EXPECT_EQ(c.text(QStringLiteral("LOK")), QStringLiteral("KO00AA"));
}

// DBText1 shows Form4's station record as it is now, unsaved edits included, and goes back to the
// stored value after cancel.
TEST_F(CallbookWindow, ShowsTheOperatorsOwnCallSignAsTheStationRecordHasIt) {
    Cursor &station = *Form4->Table1;
    station.edit();
    station.setValue(QStringLiteral("Znak"), QStringLiteral("SP7OWN"));
    EXPECT_EQ(Form1Call->DBText1->text(), QStringLiteral("SP7OWN")) << "unsaved edits included";
    station.cancel();
    EXPECT_EQ(Form1Call->DBText1->text(), station.text(QStringLiteral("Znak")));
}

}  // namespace
