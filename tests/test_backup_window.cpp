// The backup commands of the main log window, used through its menu and the restore dialog.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include "LogWindowFixture.h"
#include "backup/Backup.h"
#include "backup/BackupRunner.h"
#include "backup/RestoreDlg.h"

using namespace dz;
using namespace dz::test;

namespace {

struct BackupWindow : ProgramFixture {
    QString work = tables.dir.path();
    BackupWindow() {
        Form3->show();
        Form3->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Form3));
    }
};

// Opens the menu "&Dazudadu" with a click on the menu bar and clicks `action` in it.
void clickMenuItem(QAction *action) {
    QMenuBar *bar = Form3->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(bar->actions().constFirst()).center());
    QMenu *menu = bar->actions().constFirst()->menu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
}

TEST_F(BackupWindow, MenuItemsSitInTheLogMenuBeforeClosing) {
    const QList<QAction *> items = Form3->menuBar()->actions().constFirst()->menu()->actions();
    const qsizetype at = items.indexOf(Form3->Kopiazapasowa1);
    ASSERT_GE(at, 0);
    EXPECT_EQ(Form3->Kopiazapasowa1->text(), QStringLiteral("&Kopia zapasowa"));
    EXPECT_EQ(items.value(at + 1), Form3->Przywrzkopii1);
    EXPECT_EQ(Form3->Przywrzkopii1->text(), QStringLiteral("&Przywróć z kopii..."));
    EXPECT_EQ(items.indexOf(Form3->Zamknijdazudadu1), items.size() - 1);
}

TEST_F(BackupWindow, BackupFromTheMenuRunsAsideAndReports) {
    QSignalSpy finished(&backup::runner(), &backup::Runner::finished);
    clickMenuItem(Form3->Kopiazapasowa1);
    ASSERT_TRUE(finished.wait(60000));
    QCoreApplication::processEvents();
    const auto copies = backup::list(work);
    ASSERT_EQ(copies.size(), 1);
    ASSERT_EQ(boxes.asked.size(), 1);
    EXPECT_TRUE(boxes.asked[0].startsWith(QStringLiteral("Kopia zapasowa|Kopia zapasowa dziennika została zapisana")));
    EXPECT_TRUE(boxes.asked[0].contains(QFileInfo(copies[0].log).fileName()));

    // A folder that cannot be written: the error box says so, and the log is not touched.
    QDir(backup::folder(work)).removeRecursively();
    QFile(backup::folder(work)).open(QIODevice::WriteOnly);
    const qint64 records = Form3->Table1->recordCount();
    clickMenuItem(Form3->Kopiazapasowa1);
    ASSERT_TRUE(finished.wait(60000));
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.errors.size(), 1);
    EXPECT_TRUE(boxes.errors[0].startsWith(QStringLiteral("Nie udało się zapisać kopii zapasowej dziennika:")));
    Form3->Table1->refresh();
    EXPECT_EQ(Form3->Table1->recordCount(), records);
}

// Runs the restore command; in its dialog, clicks the copy in row `row` and "&Przywróć".
void restoreThroughTheDialog(int row, QStringList *listed = nullptr) {
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<TRestoreDlg *>(QApplication::activeModalWidget());
        if (!dialog) return;
        poll.stop();
        QTreeWidget *list = dialog->ListView1;
        for (int i = 0; listed && i < list->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < 3; ++c) cells << list->topLevelItem(i)->text(c);
            *listed << cells.join(u' ');
        }
        list->scrollToItem(list->topLevelItem(row));
        const QRect cell = list->visualItemRect(list->topLevelItem(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseClick(dialog->ButtonPrzywroc, Qt::LeftButton);
    });
    poll.start(10);
    Form3->Przywrzkopii1->trigger();
}

TEST_F(BackupWindow, RestoreBringsTheChosenCopyBackAfterBackingUpTheLogInUse) {
    const qint64 original = Form3->Table1->recordCount();
    backup::makeBackup(work, nullptr, QDateTime(QDate(2024, 3, 2), QTime(9, 0)));
    Form3->Table1->insert();
    Form3->Table1->setValue(QStringLiteral("Znak_stacji"), QStringLiteral("SP1NEW"));
    Form3->Table1->post();
    backup::makeBackup(work, nullptr, QDateTime(QDate(2024, 3, 3), QTime(9, 0)));
    Form3->Table1->insert();
    Form3->Table1->setValue(QStringLiteral("Znak_stacji"), QStringLiteral("SP2NEW"));  // still being typed

    // No to the question: nothing changes, no copy is made.
    boxes.answers = {QMessageBox::No};
    QStringList listed;
    restoreThroughTheDialog(1, &listed);
    ASSERT_EQ(listed.size(), 2);
    EXPECT_TRUE(listed[0].endsWith(QStringLiteral(" %1").arg(original + 1))) << listed[0].toStdString();
    EXPECT_TRUE(listed[1].endsWith(QStringLiteral(" %1").arg(original))) << listed[1].toStdString();
    EXPECT_EQ(backup::list(work).size(), 2);
    EXPECT_TRUE(Form3->Table1->isEditing());

    boxes.answers = {QMessageBox::Yes, QMessageBox::Ok};
    boxes.asked.clear();
    restoreThroughTheDialog(1);  // the older copy, before SP1NEW
    ASSERT_EQ(boxes.asked.size(), 2);
    EXPECT_TRUE(boxes.asked[0].startsWith(QStringLiteral("Przywróć z kopii|Czy przywrócić dziennik z kopii z ")));
    EXPECT_TRUE(boxes.asked[1].startsWith(QStringLiteral("Przywróć z kopii|Dziennik przywrócono z kopii z ")));
    EXPECT_EQ(boxes.errors, QStringList());
    EXPECT_EQ(Form3->Table1->recordCount(), original);
    EXPECT_FALSE(Form3->Table1->locate(QStringLiteral("Znak_stacji"), QStringLiteral("SP1NEW"), false));

    // The log as it was, the record being typed included, is the newest copy: the restore can be undone.
    const auto copies = backup::list(work);
    ASSERT_EQ(copies.size(), 3);
    EXPECT_EQ(backup::countQsos(copies[0].log), original + 2);
}

// With the folder full, the copy of the log in use that a restore makes first must not push the
// chosen, oldest copy out: it is restored, and the next copy trims the folder again.
TEST_F(BackupWindow, RestoringTheOldestOfAFullFolderKeepsIt) {
    const qint64 original = Form3->Table1->recordCount();
    backup::makeBackup(work, nullptr, QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
    Form3->Table1->insert();
    Form3->Table1->setValue(QStringLiteral("Znak_stacji"), QStringLiteral("SP1NEW"));
    Form3->Table1->post();
    for (int i = 1; i < backup::kKept; ++i)
        backup::makeBackup(work, nullptr, QDateTime(QDate(2024, 3, 2), QTime(9, i)));
    ASSERT_EQ(backup::list(work).size(), backup::kKept);

    boxes.answers = {QMessageBox::Yes, QMessageBox::Ok};
    restoreThroughTheDialog(backup::kKept - 1);
    EXPECT_EQ(boxes.errors, QStringList());
    EXPECT_EQ(Form3->Table1->recordCount(), original);

    backup::makeBackup(work, nullptr);
    const auto copies = backup::list(work);
    EXPECT_EQ(copies.size(), backup::kKept);
    EXPECT_EQ(backup::countQsos(copies[0].log), original);
    EXPECT_EQ(backup::countQsos(copies[1].log), original + 1) << "the log as it was before the restore";
}

// As the program runs: the close question ends the event loop, then the copy is made and waited for.
TEST_F(BackupWindow, EndingTheProgramWithEitherAnswerLeavesACopy) {
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        boxes.answers = {answer};
        QTimer::singleShot(0, Form3, [] { QTest::mouseClick(Form3->SpeedButton1, Qt::LeftButton); });
        QApplication::exec();
        backup::backupAtEnd(Form3);
    }
    EXPECT_EQ(boxes.asked.size(), 2);
    EXPECT_EQ(boxes.errors, QStringList());
    const auto copies = backup::list(work);
    ASSERT_EQ(copies.size(), 2);
    EXPECT_EQ(backup::countQsos(copies[0].log), Form3->Table1->recordCount());
}

TEST_F(BackupWindow, RestoreDialogWithoutCopiesOffersNothing) {
    TRestoreDlg dialog(work, Form3);
    EXPECT_EQ(dialog.ListView1->topLevelItemCount(), 0);
    EXPECT_FALSE(dialog.ButtonPrzywroc->isEnabled());
    EXPECT_EQ(dialog.Label1->text(), QStringLiteral("Nie ma jeszcze żadnej kopii zapasowej dziennika."));
}

}  // namespace
