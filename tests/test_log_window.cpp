// The main log window: its commands to other windows, the QSO entry commands and the search.
#include "LogWindowFixture.h"

#include "app/Unit1.h"
#include "controls/DBCheckBox.h"
#include "controls/DBEdit.h"
#include "controls/DBText.h"
#include "data/FieldConvert.h"
#include "platform/ShellOpen.h"
#include "qsl/Unit9.h"
#include "station/Unit4.h"

#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <sqlite3.h>

using namespace dz;
using namespace dz::test;

namespace {

// Returns the text of the named field in the log cursor's current record, so the checks read what
// the window's table holds right now rather than what a control shows.
QString field(const char *name) { return Form3->Table1->text(QString::fromLatin1(name)); }

// Counts the requests to close the start screen, which end the program.
struct EndWatch : QObject {
    // Grows by one for each Close event that reaches Form1 while this watch exists; each test or
    // case builds a new watch, so the count starts at zero.
    int ends = 0;
    EndWatch() { Form1->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::Close) ++ends;
        // Returning false lets the close go ahead, so the watch only counts and never changes the
        // outcome.
        return false;
    }
};

// From now on the log file refuses every change to a saved QSO, as a locked file would.
void refuseUpdates(const TempTables &tables) {
    // Opens the log database file directly, outside the program's cursor, to add a trigger that
    // makes every UPDATE on dazudadu abort; inserts are untouched, so only posts of edited,
    // already saved rows fail.
    sqlite3 *db = nullptr;
    sqlite3_open(tables.path(QStringLiteral("dane/dazudadu.db")).toUtf8().constData(), &db);
    sqlite3_exec(db, "CREATE TRIGGER refuse BEFORE UPDATE ON dazudadu BEGIN SELECT RAISE(ABORT, 'zablokowane'); END",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Shows the log window over the fixture's default data, which the tests below treat as holding
// several saved QSOs.
struct LogWindow : ProgramFixture {
    LogWindow() { Form3->show(); }
};

// Passing false gives a log with no records, as the empty-view tests expect a record count of 1
// after a single save.
struct EmptyLogWindow : ProgramFixture {
    EmptyLogWindow() : ProgramFixture(false) { Form3->show(); }
};

TEST_F(LogWindow, CommandsOpenTheirWindowsModallyOnTheRightPage) {
    struct Case {
        QAction *action;
        const char *window;
        // Case with -1 checks only which window opened, not its page.
        int page;  // -1: whatever page was last shown
    } cases[] = {
        {Form3->Karta21, "PagesDlg", 1}, {Form3->Podgld1, "PagesDlg", 1}, {Form3->Karta31, "PagesDlg", 2},
        {Form3->Karta11, "PagesDlg", 0}, {Form3->Twojedane1, "Form4", -1}, {Form3->Oprogramie1, "Form8", -1},
        {Form3->Omnie1, "Form7", -1},
    };
    for (const Case &c : cases) {
        int page = -1;
        // The second callback runs while the modal dialog is still open, so the page index is read
        // at the moment it is shown, before the dialog closes and its page could change.
        const QString opened = modalOpenedBy([&] { c.action->trigger(); },
                                             [&](QWidget *) { page = PagesDlg->PageControl1->currentIndex(); });
        EXPECT_EQ(opened, QLatin1String(c.window)) << c.action->objectName().toStdString();
        if (c.page >= 0) {
            EXPECT_EQ(page, c.page) << c.action->objectName().toStdString();
        }
    }
    // These two buttons are checked apart from the action table because they are buttons, not
    // QActions.
    EXPECT_EQ(modalOpenedBy([] { Form3->SpeedButton6->click(); }), QStringLiteral("Form1Call"));
    EXPECT_EQ(modalOpenedBy([] { Form3->ToolButton5->click(); }), QStringLiteral("PagesDlg"));
}

TEST_F(LogWindow, TheSearchBoxHasTheFocusWhenTheWindowIsFirstShown) {
    Form3->activateWindow();
    QApplication::setActiveWindow(Form3);
    EXPECT_EQ(Form3->focusWidget(), Form3->Edit1);
}

// Replaces the desktop opener with a recorder, so the test sees the URL without launching
// anything.
TEST_F(LogWindow, HelpAsksTheDesktopToOpenTheHelpFileAndChangesNothing) {
    QList<QUrl> opened;
    const auto old = shell::setOpener([&](const QUrl &u) { opened << u; });
    const qint64 at = Form3->Table1->recNo();
    Form3->Pomoc1->trigger();
    // The old opener is put back before any ASSERT, because a failing ASSERT returns early and
    // would otherwise leave the stub installed.
    shell::setOpener(old);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].toLocalFile().endsWith(QLatin1String("/dazudadu.hlp")));
    EXPECT_EQ(Form3->Table1->recNo(), at);
    EXPECT_EQ(Form3->Table1->state(), Cursor::State::Browse);
}

TEST_F(LogWindow, TheToolBarShowsTheStationCallSignAsItIsTyped) {
    // The value is set in edit mode without a post, so the toolbar text must follow the unsaved
    // field.
    Form4->Table1->edit();
    Form4->Table1->setValue(QStringLiteral("Znak"), QStringLiteral("SQ0XYZ"));
    EXPECT_EQ(Form3->DBText1->text(), QStringLiteral("SQ0XYZ"));
}

TEST_F(EmptyLogWindow, TheClockFillsTheStartOrEndTimeOfANewRecord) {
    // Form3->now is the window's clock source; Timer1Timer reads it once per call to refresh the
    // time and date labels.
    Form3->now = [] { return QDateTime(QDate(2026, 12, 12), QTime(13, 5, 7)); };
    Form3->Timer1Timer();
    EXPECT_EQ(Form3->Label16->text(), convert::timeText(QTime(13, 5, 7)));
    // In an empty view, clicking the time label starts a new record and writes the shown time,
    // 13:05:07, into "Czas GMT".
    QTest::mouseClick(Form3->Label16, Qt::LeftButton);
    EXPECT_EQ(Form3->Table1->state(), Cursor::State::Insert);
    EXPECT_EQ(field("Czas GMT"), Form3->Label16->text());  // read back as written
    EXPECT_EQ(Form3->EditCzasGMT->text(), Form3->Label16->text());

    // RadioButton2 sends the next clock click to "Koniec QSO" instead, so at 13:09:00 the end time
    // is filled and the start time 13:05:07 stays as written.
    Form3->RadioButton2->setChecked(true);
    Form3->now = [] { return QDateTime(QDate(2026, 12, 12), QTime(13, 9, 0)); };
    Form3->Timer1Timer();
    QTest::mouseClick(Form3->Panel1, Qt::LeftButton);
    EXPECT_EQ(field("Koniec QSO"), convert::timeText(QTime(13, 9, 0)));
    EXPECT_EQ(field("Czas GMT"), convert::timeText(QTime(13, 5, 7)));
    // Posting the one inserted record leaves exactly one record in the empty log.
    Form3->SpeedButton3->click();
    EXPECT_EQ(Form3->Table1->recordCount(), 1);
}

TEST_F(LogWindow, AClockClickOnASavedQsoOverwritesItsTime) {
    Form3->Table1->last();
    Form3->Timer1Timer();
    // On a saved record the click puts it into Edit and overwrites its start time with the
    // clock's.
    Form3->Label18Click();
    EXPECT_EQ(Form3->Table1->state(), Cursor::State::Edit);
    EXPECT_EQ(field("Czas GMT"), Form3->Label16->text());
}

TEST_F(EmptyLogWindow, TheDateTextAndThePickerStoreTheSameDate) {
    QTest::mouseClick(Form3->Label17, Qt::LeftButton);
    const QVariant fromText = Form3->Table1->value(QStringLiteral("Data"));
    EXPECT_EQ(fromText.toDate(), QDate::currentDate());
    Form3->Table1->setValue(QStringLiteral("Data"), QVariant());
    // The picker click writes its date back even when unchanged, so clearing "Data" first shows
    // that it really wrote today's date again.
    Form3->DateTimePicker1Click();  // writes even when the picked date is unchanged
    EXPECT_EQ(Form3->Table1->value(QStringLiteral("Data")), fromText);
    Form3->DateTimePicker1->setDate(QDate(2025, 1, 31));
    EXPECT_EQ(Form3->Table1->value(QStringLiteral("Data")).toDate(), QDate(2025, 1, 31));
}

TEST_F(LogWindow, ADateTextThatNoLongerReadsIsRefusedWithTheRecordInEditing) {
    Form3->Table1->first();
    const QVariant before = Form3->Table1->value(QStringLiteral("Data"));
    // Text that the current date format cannot parse: the click reports the error, keeps the
    // record in Edit and leaves "Data" as it was.
    Form3->Label17->setText(QStringLiteral("12/31/2026"));  // the date format changed under it
    QTest::mouseClick(Form3->Label17, Qt::LeftButton);
    ASSERT_EQ(boxes.errors.size(), 1);
    EXPECT_EQ(boxes.errors[0], QStringLiteral("'12/31/2026' is not a valid date."));
    EXPECT_EQ(Form3->Table1->state(), Cursor::State::Edit);
    EXPECT_EQ(Form3->Table1->value(QStringLiteral("Data")), before);
}

TEST_F(LogWindow, TheDateTextFollowsTheDayPastMidnight) {
    // At 23:59:59 on 1 May the label shows that day; one tick at 00:00:00 moves it to 2 May, and a
    // click stores 2 May.
    Form3->now = [] { return QDateTime(QDate(2030, 5, 1), QTime(23, 59, 59)); };
    Form3->Timer1Timer();
    EXPECT_EQ(Form3->Label17->text(), convert::dateText(QDate(2030, 5, 1)));
    Form3->now = [] { return QDateTime(QDate(2030, 5, 2), QTime(0, 0, 0)); };
    Form3->Timer1Timer();
    EXPECT_EQ(Form3->Label17->text(), convert::dateText(QDate(2030, 5, 2)));
    Form3->Label17Click();
    EXPECT_EQ(Form3->Table1->value(QStringLiteral("Data")).toDate(), QDate(2030, 5, 2));
}

TEST_F(LogWindow, SaveWritesInEveryState) {
    Cursor &t = *Form3->Table1;
    const qint64 count = t.recordCount();
    // In Browse the save writes the current record again and adds none; in Edit it posts and
    // returns to Browse; in Insert it adds one record. No state raises an error box.
    Form3->ToolButton8->click();  // browse: written again unchanged
    EXPECT_EQ(t.recordCount(), count);
    t.edit();
    t.setValue(QStringLiteral("QTH"), QStringLiteral("Gdańsk"));
    Form3->Zapisz1->trigger();
    EXPECT_EQ(t.state(), Cursor::State::Browse);
    EXPECT_EQ(field("QTH"), QStringLiteral("Gdańsk"));
    t.insert();
    t.setValue(QStringLiteral("Znak_stacji"), QStringLiteral("SP0NEW"));
    Form3->SpeedButton3->click();
    EXPECT_EQ(t.recordCount(), count + 1);
    EXPECT_TRUE(boxes.errors.isEmpty());
}

TEST_F(EmptyLogWindow, SaveInAnEmptyViewPostsABlankRecord) {
    // Saving with nothing to edit posts a blank record, and "Nr" still gets a value.
    Form3->SpeedButton3->click();
    EXPECT_EQ(Form3->Table1->recordCount(), 1);
    EXPECT_FALSE(field("Nr").isEmpty());
}

TEST_F(LogWindow, DeleteAsksFirstAndMovesToTheNextOrPreviousRecord) {
    Cursor &t = *Form3->Table1;
    const qint64 count = t.recordCount();
    // Answers are queued per question; each asked question is logged as "title|text".
    boxes.answers = {QMessageBox::No};
    Form3->Kasowaniewpisu1->trigger();
    EXPECT_EQ(t.recordCount(), count);
    EXPECT_EQ(boxes.asked.value(0), QStringLiteral("Kasowanie rekordu|UWAGA! Rekord zostanie całkowicie usunięty. "
                                                   "Czy chcesz napewno usunąć?"));
    // Deleting record 1 leaves the cursor on the record that followed it, whose "Nr" is read
    // before the delete; deleting the last record moves back to the one before it.
    t.moveTo(1);
    const QString third = t.textAt(2, t.fieldIndex(QStringLiteral("Nr")));
    boxes.answers = {QMessageBox::Yes};
    Form3->Kasowaniewpisu1->trigger();
    EXPECT_EQ(field("Nr"), third);
    t.last();
    const QString beforeLast = t.textAt(t.recordCount() - 2, t.fieldIndex(QStringLiteral("Nr")));
    boxes.answers = {QMessageBox::Yes};
    Form3->Kasowaniewpisu1->trigger();
    EXPECT_EQ(field("Nr"), beforeLast);
    EXPECT_EQ(t.recordCount(), count - 2);
}

TEST_F(EmptyLogWindow, DeleteInAnEmptyViewIsRefused) {
    boxes.answers = {QMessageBox::Yes};
    Form3->Kasowaniewpisu1->trigger();
    // With no current record the delete is refused with an error box, not a question.
    EXPECT_EQ(boxes.errors, QStringList{"Cannot perform this operation on an empty dataset."});
}

TEST_F(LogWindow, TheCloseQuestionSavesDropsOrCancels) {
    struct Case {
        QMessageBox::StandardButton answer;
        bool saved;
        int ends;
    } cases[] = {{QMessageBox::Cancel, false, 0}, {QMessageBox::No, false, 1}, {QMessageBox::Yes, true, 1}};
    for (const Case &c : cases) {
        EndWatch watch;
        Cursor &t = *Form3->Table1;
        t.first();
        t.edit();
        t.setValue(QStringLiteral("QTH"), QStringLiteral("Wpisane"));
        boxes.answers = {c.answer};
        Form3->SpeedButton1->click();
        EXPECT_EQ(boxes.asked.last(),
                  QStringLiteral("Zamknięcie dazudadua|Czy chcesz zamknięciem dazudadua zapisać bazę?"));
        EXPECT_EQ(watch.ends, c.ends) << c.answer;
        if (c.answer == QMessageBox::Cancel) {
            EXPECT_EQ(t.state(), Cursor::State::Edit);
        }
        // Drops any pending edit so the next case starts in Browse from the same first record.
        t.cancel();
        // A separate cursor reads the file back, showing what was really written, not the window's
        // buffer.
        auto fresh = tables.open(tables::log());
        EXPECT_EQ(fresh->text(QStringLiteral("QTH")) == QLatin1String("Wpisane"), c.saved) << c.answer;
    }
}

TEST_F(LogWindow, AFailedPostOnYesKeepsTheWindowOpen) {
    // The post on Yes fails here, so the window must stay open, show one error and keep the record
    // in Edit.
    refuseUpdates(tables);
    EndWatch watch;
    Form3->Table1->first();
    Form3->Table1->edit();
    Form3->Table1->setValue(QStringLiteral("QTH"), QStringLiteral("x"));
    boxes.answers = {QMessageBox::Yes};
    Form3->ToolButton2->click();
    EXPECT_EQ(watch.ends, 0);
    EXPECT_EQ(boxes.errors.size(), 1);
    EXPECT_EQ(Form3->Table1->state(), Cursor::State::Edit);
}

TEST_F(LogWindow, TheCloseBoxEndsTheProgramWithoutAQuestion) {
    EndWatch watch;
    // Edit with no changed field asks nothing: the close box ends the program at once.
    Form3->Table1->edit();
    Form3->close();
    EXPECT_EQ(watch.ends, 1);
    EXPECT_TRUE(boxes.asked.isEmpty());
}

TEST_F(LogWindow, TheCloseBoxAsksFirstWhenAQsoBeingTypedWouldBeLost) {
    Cursor &t = *Form3->Table1;
    // Typing through key events marks the record modified, which is what makes the close box ask.
    Form3->EditQTH->setFocus();
    QTest::keyClick(Form3->EditQTH, Qt::Key_End);
    QTest::keyClicks(Form3->EditQTH, QStringLiteral("x"));
    ASSERT_TRUE(t.isModified());
    const QString typed = t.text(QStringLiteral("QTH"));
    {
        EndWatch watch;
        boxes.answers = {QMessageBox::Cancel};
        Form3->close();
        EXPECT_EQ(boxes.asked.last(), QStringLiteral("Zamknięcie dazudadua|Czy chcesz zamknięciem dazudadua zapisać bazę?"));
        EXPECT_EQ(watch.ends, 0);
        EXPECT_TRUE(Form3->isVisible());
        EXPECT_EQ(t.state(), Cursor::State::Edit);
    }
    EndWatch watch;
    boxes.answers = {QMessageBox::Yes};
    Form3->close();
    EXPECT_EQ(watch.ends, 1);
    auto fresh = tables.open(tables::log());
    EXPECT_EQ(fresh->text(QStringLiteral("QTH")), typed);
}

TEST_F(LogWindow, TheQslFlagSetsTheCardTextsOnlyWhenItChanges) {
    Cursor &t = *Form3->Table1;
    const int f = t.fieldIndex(QStringLiteral("QSL otrzymane"));
    QStringList seen;
    t.first();
    // Each move sets the three card labels alike: "TNX QSL" for a received card; for others the
    // text may stay "PSE" where no change occurred, else it is "PSE QSL".
    for (qint64 i = 0; i < t.recordCount(); ++i) {
        t.moveTo(i);
        seen << PagesDlg->Label3->text();
        EXPECT_EQ(PagesDlg->Label3->text(), PagesDlg->Label38->text());
        EXPECT_EQ(PagesDlg->Label3->text(), PagesDlg->Label20->text());
        if (t.value(f).toBool()) {
            EXPECT_EQ(seen.last(), QStringLiteral("TNX QSL"));
        } else if (seen.last() != QLatin1String("PSE")) {
            EXPECT_EQ(seen.last(), QStringLiteral("PSE QSL"));
        }
    }
    EXPECT_TRUE(seen.contains(QStringLiteral("TNX QSL")));
    // While the window is hidden, nothing is set.
    Form3->hide();
    PagesDlg->Label3->setText(QStringLiteral("PSE"));
    t.first();
    t.edit();
    t.setValue(f, !t.value(f).toBool());
    EXPECT_EQ(PagesDlg->Label3->text(), QStringLiteral("PSE"));
}

TEST_F(LogWindow, SearchFindsEveryQsoWithOneCallSign) {
    Cursor &t = *Form3->Table1;
    const qint64 all = t.recordCount();
    // The box is upper-cased but the filter uses the text as typed, so "sp2qxz" finds nothing and
    // the label turns red.
    Form3->Edit1->setText(QStringLiteral("sp2qxz"));
    Form3->SpeedButton2->click();
    EXPECT_EQ(Form3->Edit1->text(), QStringLiteral("SP2QXZ"));
    EXPECT_EQ(Form3->Label22->text(), QStringLiteral("Brak znaku"));  // the filter counts letter case
    EXPECT_EQ(t.recordCount(), 0);
    EXPECT_EQ(Form3->Label22->palette().color(QPalette::WindowText), QColor(Qt::red));

    // Enter searches again with the now upper-case text, finding several QSOs; the label colour
    // stays red.
    QTest::keyClick(Form3->Edit1, Qt::Key_Return);  // the box now holds capitals
    EXPECT_EQ(Form3->Label22->text(), QStringLiteral("Znaleziono znak"));
    EXPECT_EQ(Form3->Label22->palette().color(QPalette::WindowText), QColor(Qt::red));  // Enter leaves the colour
    EXPECT_GT(t.recordCount(), 1);
    EXPECT_EQ(field("Znak_stacji"), QStringLiteral("SP2QXZ"));

    Form3->Edit1->setText(QStringLiteral("SP2QX"));  // no partial match
    Form3->ToolButton4->click();
    EXPECT_EQ(Form3->Label22->text(), QStringLiteral("Brak znaku"));

    // The search text is cut to 10 characters, both in the box and in the stored search.
    Form3->Edit1->setText(QStringLiteral("SP2QXZABCDEF"));  // cut to 10
    Form3->SpeedButton2->click();
    EXPECT_EQ(Form3->Edit1->text(), QStringLiteral("SP2QXZABCD"));
    EXPECT_EQ(Form3->search.text(), QStringLiteral("SP2QXZABCD"));

    // Clearing the search lists every record again from the first, resets the label to black and
    // keeps the box text.
    Form3->SpeedButton4->click();
    EXPECT_EQ(t.recordCount(), all);
    EXPECT_EQ(t.recNo(), 0);
    EXPECT_EQ(Form3->Label22->text(), QStringLiteral("Szukaj znaku"));
    EXPECT_EQ(Form3->Label22->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(Form3->Edit1->text(), QStringLiteral("SP2QXZABCD"));
}

TEST_F(LogWindow, RecordsPostedUnderTheFilterStayOnlyWithTheSearchedCallSign) {
    Cursor &t = *Form3->Table1;
    Form3->Edit1->setText(QStringLiteral("SP3ZXQ"));
    Form3->SpeedButton2->click();
    const qint64 found = t.recordCount();
    t.insert();
    t.setValue(QStringLiteral("Znak_stacji"), QStringLiteral("SP3ZXQ"));
    t.post();
    // Under the filter, a posted record with the searched call sign stays in view; one with
    // another call sign drops out.
    EXPECT_EQ(t.recordCount(), found + 1);
    t.insert();
    t.setValue(QStringLiteral("Znak_stacji"), QStringLiteral("DL0ABC"));
    t.post();
    EXPECT_EQ(t.recordCount(), found + 1);
    Form3->Edit1->setText(QString());
    Form3->SpeedButton2->click();  // an empty search text accepts nothing
    EXPECT_EQ(t.recordCount(), 0);
}

TEST_F(LogWindow, ASearchWhosePendingPostFailsStopsThere) {
    // The search first posts the pending edit; when that fails it stops, with the typed text
    // stored, the box upper-cased, no filter set and the cursor still on record 3.
    refuseUpdates(tables);
    Cursor &t = *Form3->Table1;
    t.moveTo(3);
    t.edit();
    t.setValue(QStringLiteral("QTH"), QStringLiteral("x"));
    Form3->Edit1->setText(QStringLiteral("sp3zxq"));
    Form3->SpeedButton2->click();
    EXPECT_EQ(boxes.errors.size(), 1);
    EXPECT_EQ(Form3->search.text(), QStringLiteral("sp3zxq"));
    EXPECT_EQ(Form3->Edit1->text(), QStringLiteral("SP3ZXQ"));
    EXPECT_FALSE(t.filtered());
    EXPECT_EQ(t.recNo(), 3);
    EXPECT_EQ(Form3->Label22->text(), QStringLiteral("Szukaj znaku"));
}

TEST_F(LogWindow, HoverIndicatorsFollowThePointer) {
    const auto colour = [](QFrame *s) { return s->palette().color(QPalette::Window); };
    // Hovering the time and date labels colours their indicators; moving over Panel1 or RxClock2
    // returns each indicator to white.
    Form3->Label16MouseMove();
    Form3->Label17MouseMove();
    EXPECT_EQ(colour(Form3->Shape1), QColor(Qt::red));
    EXPECT_EQ(colour(Form3->Shape2), QColor(0, 255, 0));
    Form3->Panel1MouseMove();
    EXPECT_EQ(colour(Form3->Shape1), QColor(Qt::white));
    EXPECT_EQ(colour(Form3->Shape2), QColor(0, 255, 0));
    Form3->RxClock2MouseMove();
    EXPECT_EQ(colour(Form3->Shape2), QColor(Qt::white));
}

}  // namespace
