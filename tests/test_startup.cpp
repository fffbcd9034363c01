// Start-up: the ten windows in their order, the start screen's links, and a start that fails.
#include "ScriptedMessages.h"
#include "TempTables.h"

#include "app/Startup.h"
#include "app/Unit1.h"
#include "app/Unit2.h"
#include "controls/DBText.h"
#include "controls/Messages.h"
#include "log/Unit3.h"
#include "station/Unit4.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>

using namespace dz;
using namespace dz::test;

namespace {

// Creates every form over the demo tables and checks the creation order. The station call sign
// must appear in both DBText4 and DBText3 of Form1, and it must follow an edit in the station
// window before any save. The test then walks the way in from the start screen and destroys the
// forms, which clears the global Form1 pointer.
TEST(Startup, CreatesTheTenWindowsInTheirOrderAndLinksTheStationTexts) {
    TempTables t(true);
    WorkingDir wd(t.dir.path());
    ScriptedMessages boxes;
    ASSERT_TRUE(app::createForms());
    EXPECT_EQ(app::creationOrder(), QStringList({"Form1", "Form2", "Form3", "Form4", "Form5", "Form7", "Form8",
                                                 "PagesDlg", "Form12", "Form1Call"}));
    EXPECT_EQ(Form1->windowTitle(), QStringLiteral("- WERSJA 0.44 -"));
    const QString call = Form4->Table1->value(QStringLiteral("Znak")).toString();
    EXPECT_FALSE(call.isEmpty());
    EXPECT_EQ(Form1->DBText4->text(), call);
    EXPECT_EQ(Form1->DBText3->text(), call);  // the shadow copy

    // What is typed in the station window shows at once, unsaved.
    Form4->Table1->edit();
    Form4->Table1->setValue(QStringLiteral("Znak"), QStringLiteral("SP0NEW"));
    EXPECT_EQ(Form1->DBText4->text(), QStringLiteral("SP0NEW"));
    // Cancelling drops the typed call, so the demo file keeps its value.
    Form4->Table1->cancel();

    // The way in: start screen, cover page, main log window.
    Form1->show();
    Form1->SpeedButton1->click();
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_TRUE(Form2->isVisible());
    Form2->SpeedButton1->click();
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_TRUE(Form3->isVisible());
    EXPECT_TRUE(boxes.errors.isEmpty());
    app::destroyForms();
    EXPECT_EQ(Form1, nullptr);
}

TEST(Startup, AnEmptyStationTableLeavesTheStationTextsBlank) {
    TempTables t(false);
    WorkingDir wd(t.dir.path());
    ScriptedMessages boxes;
    ASSERT_TRUE(app::createForms());
    EXPECT_TRUE(Form1->DBText2->text().isEmpty());
    EXPECT_TRUE(Form1->DBText4->text().isEmpty());
    EXPECT_TRUE(Form1->DBText6->text().isEmpty());
    app::destroyForms();
}

// Deletes one required file at a time from a fresh set of tables. Start-up must return false, show
// exactly one error naming that file's base name in any letter case, and leave the Form1 and Form3
// pointers null.
TEST(Startup, ATableThatCannotBeOpenedStopsTheStartNamingTheFile) {
    for (const char *missing : {"dane/dazudadu.db", "dane/radiostacja.DB", "stacje/sp.dbf", "stacje/SP.MDX"}) {
        TempTables t(false);
        ASSERT_TRUE(QFile::remove(t.path(QString::fromLatin1(missing))));
        WorkingDir wd(t.dir.path());
        ScriptedMessages boxes;
        EXPECT_FALSE(app::createForms()) << missing;
        ASSERT_EQ(boxes.errors.size(), 1) << missing;
        const QString file = QString::fromLatin1(missing).section(QLatin1Char('/'), -1);
        EXPECT_TRUE(boxes.errors[0].contains(file, Qt::CaseInsensitive)) << boxes.errors[0].toStdString();
        EXPECT_EQ(Form1, nullptr);
        EXPECT_EQ(Form3, nullptr);
    }
}

// The cases fit this rule: a full stop is added only when the last character sorts after '.'. So
// ')' and '!' leave the text as it is, an existing full stop is not doubled, and an empty text
// stays empty.
TEST(Startup, TheErrorBoxEndsItsTextWithAFullStop) {
    struct Case {
        const char *message;
        const char *shown;
    } cases[] = {
        {"Key violation.", "Key violation."},
        {"Cannot perform this operation on an empty dataset", "Cannot perform this operation on an empty dataset."},
        {"Brak pliku!", "Brak pliku!"},  // '!' sorts before '.'
        {"Błąd (2)", "Błąd (2)"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(errorBoxText(QString::fromUtf8(c.message)), QString::fromUtf8(c.shown)) << c.message;
}

}  // namespace

// After app::prepare, the standard Yes and Cancel buttons of a QMessageBox show Polish text, with
// & marking the shortcut letter.
TEST(Startup, QtsOwnDialogsSpeakPolish) {
    app::prepare(*qApp);
    QMessageBox box(QMessageBox::Question, QStringLiteral("x"), QStringLiteral("y"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Tak"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Anuluj"));
}
