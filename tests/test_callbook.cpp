// The callbook window: search, transfer into the log, the thanks panel, browsing and editing.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "CallbookFixture.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBMemo.h"
#include "controls/DBNavigator.h"
#include "log/Unit3.h"
#include "platform/ShellOpen.h"

using namespace dz;
using namespace dz::test;

namespace {

const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);

QString status() {
    return Form1Call->Label1->text();
}
QColor statusColour() {
    return Form1Call->Label1->palette().color(QPalette::WindowText);
}
QString current() {
    return Form1Call->Table1->text(QStringLiteral("ZNAK"));
}

// A click where the operator's mouse would land: through the window, which finds the widget.
void clickOn(QWidget *w, QPoint at = {-1, -1}) {
    if (at.x() < 0) at = w->rect().center();
    QTest::mouseClick(Form1Call->windowHandle(), Qt::LeftButton, {}, w->mapTo(Form1Call, at));
}

// Types `text` into the search box as the operator does, after clearing it.
void typeSearch(const QString &text) {
    Form1Call->Edit1->clear();
    QTest::keyClicks(Form1Call->Edit1, text);
}

enum How { Enter, KeypadEnter, Button };

void search(const QString &text, How how) {
    typeSearch(text);
    if (how == Button)
        clickOn(Form1Call->SpeedButton1);
    else
        QTest::keyClick(Form1Call->Edit1, how == Enter ? Qt::Key_Return : Qt::Key_Enter,
                        how == KeypadEnter ? Qt::KeypadModifier : Qt::NoModifier);
}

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
        EXPECT_EQ(Form1Call->DBEdit1->text(), c.currentAfter) << "the boxes show the found station";
    }
    // Other keys in the search box search nothing.
    Form1Call->Label1->setText(QStringLiteral("-"));
    typeSearch(QStringLiteral("SP1AAA"));
    for (Qt::Key k : {Qt::Key_Tab, Qt::Key_Space, Qt::Key_Escape, Qt::Key_F3}) QTest::keyClick(Form1Call->Edit1, k);
    EXPECT_EQ(status(), QStringLiteral("-"));
    EXPECT_EQ(current(), QStringLiteral("SP3ABCDEFGH"));
    EXPECT_TRUE(boxes.errors.isEmpty()) << boxes.errors.join(u'\n').toStdString();
}

struct EmptyCallbook : CallbookWindow {
    EmptyCallbook() : CallbookWindow({}) {}
};

TEST_F(EmptyCallbook, EverySearchReportsNotFound) {
    for (How how : {Enter, Button}) {
        search(QStringLiteral("SP1AAA"), how);
        EXPECT_EQ(status(), how == Enter ? QStringLiteral("Brak w bazie szukanego znaku ! SP1AAA")
                                         : QStringLiteral("Brak w bazie szukanego znaku SP1AAA"));
        EXPECT_TRUE(Form1Call->Table1->isEmpty());
    }
    // Nothing found, so nothing to write: the empty boxes do not match the search box.
    clickOn(Form1Call->SpeedButton4);
    EXPECT_EQ(status(), QStringLiteral("Nie wpisałeś znaku lub nie został znaleziony"));
    EXPECT_FALSE(Form3->Table1->isEditing());
}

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
    EXPECT_EQ(Cursor::open(QStringLiteral("dane/dazudadu.db"))->recordCount(), 0) << "nothing posted";

    // Cancelled in the main window, the values are gone.
    log.cancel();
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(Form3->EditStacjawolana->text(), QString());
    EXPECT_EQ(Form3->DBMemo1->text(), QString());

    // Written again and saved from the main window, they reach the log.
    clickOn(Form1Call->SpeedButton4);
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
    EXPECT_EQ(Cursor::open(QStringLiteral("dane/dazudadu.db"))->text(QStringLiteral("Znak_stacji")),
              QStringLiteral("SP9XYZ"));
}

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
        {"another letter case", [] { search(QStringLiteral("sp5low"), Enter); }, refused},
        {"another record chosen after the search",
         [] {
             search(QStringLiteral("SP1AAA"), Enter);
             clickOn(Form1Call->DBNavigator1->button(DBNavigator::Next));
         },
         refused},
        {"a station picked in the grid and typed without searching",
         [] {
             Form1Call->Table1->first();
             DBGrid *grid = Form1Call->DBGrid1;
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
    EXPECT_EQ(Form3->EditStacjawolana->text(), QStringLiteral("SP9XYZ"));
}

}  // namespace
