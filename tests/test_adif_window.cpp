// The ADIF import and export as the operator reaches them from the main log window's menu.
#include "LogWindowFixture.h"

#include "backup/Backup.h"
#include "controls/DBGrid.h"
#include "data/Cursor.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace dz;
using namespace dz::test;

namespace {

// Wraps the main window Form3. The file dialog is replaced by a callback that answers with chosen,
// and the window is made active so that keyboard clicks reach its menu bar.
struct AdifMenu : ProgramFixture {
    QString asked;  // which file the window asked for: "open" or "save"
    QString chosen;
    std::function<bool(QString *)> backupFirst;  // the window's own step before an import
    AdifMenu() {
        // The copy before an import is tested on its own; the other tests look at the import alone.
        backupFirst = std::exchange(Form3->beforeImport, nullptr);
        // Records whether the window asked for a file to open or to save, and returns chosen,
        // which is empty unless the test set it.
        Form3->chooseAdifFile = [this](bool forSaving) {
            asked = forSaving ? QStringLiteral("save") : QStringLiteral("open");
            return chosen;
        };
        Form3->show();
        QApplication::setActiveWindow(Form3);
        // Alt+D reaches the menu only while the window is active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(Form3));
    }
    // Paths inside the temporary tables folder.
    QString file(const char *name) const { return tables.path(QString::fromLatin1(name)); }
    void write(const char *name, const QByteArray &bytes) const {
        QFile f(file(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    // Opens the "&Dazudadu" menu with Alt+D and picks an item by its mnemonic, as on the keyboard.
    void pick(Qt::Key mnemonic) {
        QTest::keyClick(Form3, Qt::Key_D, Qt::AltModifier);
        // Without an open popup the ASSERT returns from pick only, so the caller's own checks then
        // fail.
        QWidget *menu = QApplication::activePopupWidget();
        ASSERT_NE(menu, nullptr);
        QTest::keyClick(menu, mnemonic);
    }
};

// Builds an ADIF file with a short header and n QSOs on one date, time and band. Calls run K10000,
// K10001 and so on unless call is given, and each CALL length is the call's byte count.
QByteArray qsos(int n, const char *call = nullptr) {
    QByteArray out = "Test<EOH>\n";
    for (int i = 0; i < n; ++i) {
        const QByteArray c = call ? QByteArray(call) : "K" + QByteArray::number(10000 + i);
        out +=
            "<CALL:" + QByteArray::number(c.size()) + ">" + c + "<QSO_DATE:8>20240105<TIME_ON:4>1200<BAND:3>20m<EOR>\n";
    }
    return out;
}

}  // namespace

TEST_F(AdifMenu, TheItemsFollowThePrintItemInTheLogMenu) {
    // The first menu of the menu bar is the log menu. The two ADIF items must sit right after the
    // print item, in this order.
    const QList<QAction *> items = Form3->menuBar()->actions().front()->menu()->actions();
    const qsizetype print = items.indexOf(Form3->Drukujdazudadu1);
    ASSERT_GE(print, 0);
    ASSERT_GT(items.size(), print + 2);
    EXPECT_EQ(items[print + 1], Form3->ImportADIF1);
    EXPECT_EQ(items[print + 2], Form3->EksportADIF1);
    EXPECT_EQ(Form3->ImportADIF1->text(), QStringLiteral("&Import ADIF..."));
    EXPECT_EQ(Form3->EksportADIF1->text(), QStringLiteral("&Eksport ADIF..."));
    EXPECT_EQ(Form3->ImportADIF1->objectName(), QStringLiteral("ImportADIF1"));
    EXPECT_EQ(Form3->EksportADIF1->objectName(), QStringLiteral("EksportADIF1"));
}

TEST_F(AdifMenu, AnImportShowsTheNewQsosAndItsSummary) {
    const qint64 before = Form3->Table1->recordCount();
    write("new.adi", qsos(3));
    chosen = file("new.adi");
    QStringList steps;
    // The hook records that it ran and lets the import go on by returning true.
    Form3->beforeImport = [&](QString *) {
        steps << QStringLiteral("before");
        return true;
    };
    pick(Qt::Key_I);
    EXPECT_EQ(asked, QStringLiteral("open"));
    EXPECT_EQ(steps, QStringList{QStringLiteral("before")});
    EXPECT_EQ(Form3->Table1->recordCount(), before + 3);
    // The grid shows the three new rows without being reopened.
    EXPECT_EQ(Form3->DBGrid1->model()->rowCount(), before + 3);
    ASSERT_EQ(boxes.asked.size(), 1);
    // Exactly one box follows the import, and its entry starts with "Import ADIF|" and holds the
    // count of added QSOs.
    EXPECT_TRUE(boxes.asked[0].startsWith(QStringLiteral("Import ADIF|")));
    EXPECT_TRUE(boxes.asked[0].contains(QStringLiteral("Dodano QSO: 3")));
    EXPECT_TRUE(boxes.errors.isEmpty());
}

// A summary box runs an event loop: nothing of the progress dialog may show up over it.
TEST_F(AdifMenu, AnImportCopiesTheLogFirst) {
    // The window's own hook, saved when the window was set up, is put back here.
    ASSERT_TRUE(backupFirst);
    Form3->beforeImport = backupFirst;
    const qint64 before = Form3->Table1->recordCount();
    write("new.adi", qsos(2));
    chosen = file("new.adi");
    pick(Qt::Key_I);
    EXPECT_EQ(Form3->Table1->recordCount(), before + 2);
    const auto copies = backup::list(tables.dir.path());
    ASSERT_EQ(copies.size(), 1);
    // The one copy holds the QSO count from before the import, so it was made before any new row
    // was written.
    EXPECT_EQ(backup::countQsos(copies.front().log), before);
}

TEST_F(AdifMenu, TheSummaryBoxOfAShortImportStandsAlone) {
    // Its ask lets events run for 100 ms while the summary box is up, notes any top-level
    // QProgressDialog still visible, and answers with the default button. With only two QSOs no
    // progress dialog may be seen.
    struct WaitingBox : ScriptedMessages {
        bool progressSeen = false;
        QMessageBox::StandardButton ask(QWidget *, const QString &, const QString &, QMessageBox::Icon,
                                        QMessageBox::StandardButtons, QMessageBox::StandardButton b) override {
            QTest::qWait(100);
            for (QWidget *w : QApplication::topLevelWidgets())
                progressSeen = progressSeen || (qobject_cast<QProgressDialog *>(w) && w->isVisible());
            return b;
        }
    } box;
    write("short.adi", qsos(2));
    chosen = file("short.adi");
    pick(Qt::Key_I);
    EXPECT_FALSE(box.progressSeen);
}

TEST_F(AdifMenu, ADamagedFileOrARefusedBackupShowTheErrorAndChangeNothing) {
    const qint64 before = Form3->Table1->recordCount();
    // The third record's QSO_DATE claims 20 bytes but only 4 follow, so the file is refused in
    // record 3. The error names that record, and neither of the first two QSOs is kept.
    write("bad.adi", qsos(2) + "<CALL:3>K1A<QSO_DATE:20>2024");
    chosen = file("bad.adi");
    pick(Qt::Key_I);
    ASSERT_EQ(boxes.errors.size(), 1);
    EXPECT_TRUE(boxes.errors[0].contains(QStringLiteral("rekord 3, bajt"))) << boxes.errors[0].toStdString();
    EXPECT_EQ(Form3->Table1->recordCount(), before);

    write("good.adi", qsos(2));
    chosen = file("good.adi");
    // A hook that refuses with its own text. The window must show exactly that text, import
    // nothing and show no summary box.
    Form3->beforeImport = [](QString *error) {
        *error = QStringLiteral("Brak miejsca na kopię dziennika.");
        return false;
    };
    pick(Qt::Key_I);
    ASSERT_EQ(boxes.errors.size(), 2);
    EXPECT_EQ(boxes.errors[1], QStringLiteral("Brak miejsca na kopię dziennika."));
    EXPECT_EQ(Form3->Table1->recordCount(), before);
    EXPECT_TRUE(boxes.asked.isEmpty());
}

TEST_F(AdifMenu, TheProgressDialogsCancelButtonLeavesTheLogAsItWas) {
    const qint64 before = Form3->Table1->recordCount();
    // 3000 QSOs make the import long enough for the progress dialog named AdifProgress.
    write("many.adi", qsos(3000));
    chosen = file("many.adi");
    bool clicked = false;
    // The zero-delay timer fires at the first event processing, which the test expects to come
    // while the progress dialog is up. A failed ASSERT here only leaves the lambda, so clicked
    // stays false and the check after pick reports it.
    QTimer::singleShot(0, Form3, [&] {
        auto *dialog = Form3->findChild<QProgressDialog *>(QStringLiteral("AdifProgress"));
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->isVisible());
        auto *cancel = dialog->findChild<QPushButton *>();
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text(), QStringLiteral("Anuluj"));
        QTest::mouseClick(cancel, Qt::LeftButton);
        clicked = true;
    });
    pick(Qt::Key_I);
    EXPECT_TRUE(clicked);
    // After the cancel not even the QSOs read before the click remain.
    EXPECT_EQ(Form3->Table1->recordCount(), before);
    ASSERT_EQ(boxes.asked.size(), 1);
    EXPECT_TRUE(boxes.asked[0].contains(QStringLiteral("Import przerwany"))) << boxes.asked[0].toStdString();
}

TEST_F(AdifMenu, WithASearchOnTheExportHoldsOnlyWhatTheSearchShows) {
    // The current row's call is searched in lower case, so the search must match regardless of
    // case.
    const QString call = Form3->Table1->text(QStringLiteral("Znak_stacji"));
    ASSERT_FALSE(call.isEmpty());
    Form3->Edit1->clear();
    QTest::keyClicks(Form3->Edit1, call.toLower());
    // SpeedButton2 applies the text in Edit1. The table must then be filtered, and recordCount
    // gives the rows shown.
    QTest::mouseClick(Form3->SpeedButton2, Qt::LeftButton);
    ASSERT_TRUE(Form3->Table1->filtered());
    const qint64 shown = Form3->Table1->recordCount();

    chosen = file("search.adi");
    pick(Qt::Key_E);
    EXPECT_EQ(asked, QStringLiteral("save"));
    QFile f(chosen);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray adi = f.readAll();
    // There is one <EOR> per shown row, and every CALL tag in the file is that exact call with its
    // UTF-8 byte length.
    EXPECT_EQ(adi.count("<EOR>"), shown);
    EXPECT_EQ(adi.count("<CALL:"),
              adi.count("<CALL:" + QByteArray::number(call.toUtf8().size()) + ">" + call.toUtf8()));
    ASSERT_EQ(boxes.asked.size(), 1);
    EXPECT_TRUE(boxes.asked[0].contains(QStringLiteral("Zapisano QSO: %1").arg(shown)));

    // Showing the whole log again exports every QSO.
    QTest::mouseClick(Form3->SpeedButton4, Qt::LeftButton);
    // With the .adx name the export is ADX, so each QSO of the whole log ends in </RECORD>.
    chosen = file("all.adx");
    pick(Qt::Key_E);
    QFile all(chosen);
    ASSERT_TRUE(all.open(QIODevice::ReadOnly));
    EXPECT_EQ(all.readAll().count("</RECORD>"), Form3->Table1->recordCount());
}
