// The worked-before line: what the log and the callbook say of the call sign being entered.
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include "LogWindowFixture.h"
#include "controls/DBEdit.h"
#include "data/FieldConvert.h"
#include "log/WorkedBefore.h"
#include "log/WorkedBeforeLine.h"
#include "tools/DemoData.h"

using namespace dz;
using namespace dz::test;

namespace {

struct Qso {
    // One log row as text, parsed into dates, times and strings before it is written.
    const char *call, *date, *time, *qrg, *mode;
};

// A small log written through the engine, as the program writes it.
struct SmallLog : ::testing::Test {
    TempTables tables;
    // The Nr of each row in insertion order, read after post, so a case names a row by its index 0
    // to 4.
    QList<qint64> nr;
    SmallLog() {
        auto c = tables.open(tables::log());
        for (const Qso &q : {Qso{"SP1AAA", "2024-01-05", "09:00:00", "3,5", "SSB"},
                             Qso{"SP1AAA", "2024-03-02", "10:00:00", "14", "CW"},
                             Qso{"SP1AAA", "2024-03-02", "08:00:00", "7,0", "SSB"},
                             Qso{"SP2BBB", "2023-12-31", "23:59:00", "145,500", "FM"}, Qso{"SP3CCC", "", "", "", ""}}) {
            c->insert();
            c->setValue(QStringLiteral("Znak_stacji"), QString::fromLatin1(q.call));
            // The empty strings of the last row give an invalid date and time, so SP3CCC has a QSO
            // with nothing but its call.
            c->setValue(QStringLiteral("Data"), QDate::fromString(QString::fromLatin1(q.date), Qt::ISODate));
            c->setValue(QStringLiteral("Czas GMT"), QTime::fromString(QString::fromLatin1(q.time)));
            c->setValue(QStringLiteral("QRG MHz"), QString::fromLatin1(q.qrg));
            c->setValue(QStringLiteral("Typ emisji"), QString::fromLatin1(q.mode));
            c->post();
            nr << c->value(QStringLiteral("Nr")).toLongLong();
        }
    }
};

TEST_F(SmallLog, CountsTheLastQsoAndDuplicates) {
    // WorkedBefore is given the log file's path under the temporary tables, not the cursor that
    // wrote it.
    WorkedBefore worked(tables.path(QStringLiteral("dane/dazudadu.db")));
    struct Case {
        const char *call;
        int except;  // index into nr of the record being edited, -1 for a new one
        QDate date;
        const char *qrg;
        const char *says;
    };
    // SP1AAA has two QSOs on this day, 10:00 on 14 CW and 08:00 on 7,0 SSB, so the latest is
    // picked by date and then time.
    const QDate day(2024, 3, 2);
    // A duplicate needs the same day and band. 14,074 falls in band 14, worked that day, while 21
    // that day or 14 the next day does not match. Leaving out row 1 drops the count to 2, makes
    // 7,0 SSB the latest and removes the match on 14.
    const Case cases[] = {
        {"SP9XYZ", -1, day, "14", "Nowy znak"},
        {"SP2BBB", -1, day, "14", "1 QSO, ostatnie 2023-12-31, 145 MHz, FM"},
        {"sp1aaa", -1, day, "21", "3 QSO, ostatnie 2024-03-02, 14 MHz, CW"},  // typed in small letters
        {"SP1AAA", -1, day, "14,074", "Możliwy duplikat! 3 QSO, ostatnie 2024-03-02, 14 MHz, CW"},
        {"SP1AAA", -1, day.addDays(1), "14", "3 QSO, ostatnie 2024-03-02, 14 MHz, CW"},
        // The record being edited is not an earlier QSO of its own, nor its own duplicate.
        {"SP1AAA", 1, day, "14", "2 QSO, ostatnie 2024-03-02, 7,0 MHz, SSB"},
        {"SP3CCC", -1, day, "", "1 QSO"},
        {"SP3CCC", 4, day, "", "Nowy znak"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.call) + " " + c.qrg);
        // -1 becomes no exclusion; any other index is replaced by that row's Nr.
        const auto except = c.except < 0 ? std::nullopt : std::optional<qint64>(nr[c.except]);
        const auto answer = worked.lookUp(QString::fromLatin1(c.call), except, c.date, QString::fromUtf8(c.qrg));
        ASSERT_TRUE(answer);
        EXPECT_EQ(WorkedBefore::describe(*answer), QString::fromUtf8(c.says));
    }
}

TEST(WorkedBeforeBand, FrequenciesFallIntoTheListsBands) {
    // A frequency maps to its band with either a comma or a dot, for example 14,074 and 14.205 to
    // 14, 3,780 to 3,5, and 145,500 to 145. Abc, 15,5 and an empty string come back as given.
    const std::pair<const char *, const char *> cases[] = {
        {"14,074", "14"}, {"14.205", "14"}, {"3,5", "3,5"},   {"3,780", "3,5"}, {"7,0", "7,0"}, {"145,500", "145"},
        {"145", "145"},   {"1200", "1200"}, {"28 MHz", "28"}, {"", ""},         {"abc", "abc"}, {"15,5", "15,5"},
    };
    for (const auto &[qrg, band] : cases)
        EXPECT_EQ(WorkedBefore::band(QString::fromUtf8(qrg)), QString::fromUtf8(band)) << qrg;
}

struct WorkedBeforeWindow : ProgramFixture {
    WorkedBeforeLine *line = Form3->findChild<WorkedBeforeLine *>();
    WorkedBeforeWindow() {
        Form3->show();
        Form3->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Form3));
    }
    // What the demo log holds of `call`, other than the record `except`.
    static std::pair<int, QVariantList> demoQsos(const QString &call, qint64 except = -1) {
        // Rows are numbered from 1 in list order and compared with except, so the default -1
        // excludes nothing. Column 4 is the call, 1 the date and 2 the time.
        int count = 0, row = 0;
        QVariantList last;
        for (const QVariantList &r : demo::logRows()) {
            ++row;
            if (r[4].toString() != call || row == except) continue;
            ++count;
            // A row replaces the latest only when its date and time are strictly later, so of two
            // equal rows the first is kept.
            if (last.isEmpty() ||
                std::pair(r[1].toDate(), r[2].toTime()) > std::pair(last[1].toDate(), last[2].toTime()))
                last = r;
        }
        return {count, last};
    }
    static QStringList callbookEntry(const QString &call) {
        // Column 0 is the call; an empty list means the call has no entry.
        for (const QStringList &r : demo::callbookRows())
            if (r[0] == call) return r;
        return {};
    }
};

TEST_F(WorkedBeforeWindow, TypingACallShowsItsQsosAndTheCallbookAndAClickCopiesThem) {
    const QString call = QStringLiteral("SQ9ZQA");
    const auto [count, last] = demoQsos(call);
    ASSERT_GT(count, 1);
    const QStringList entry = callbookEntry(call);
    ASSERT_FALSE(entry.isEmpty());
    const qint64 records = Form3->Table1->recordCount();

    Form3->Table1->insert();
    QTest::mouseClick(Form3->EditStacjawolana, Qt::LeftButton);
    QTest::keyClicks(Form3->EditStacjawolana, QStringLiteral("sq9zqa"));  // the keys arrive faster than look-ups
    // Counted after the typing, so one processEvents must cause exactly one look-up for the whole
    // burst of keys, not one per key.
    const int before = line->lookUps();
    QCoreApplication::processEvents();
    EXPECT_EQ(line->lookUps(), before + 1);
    EXPECT_EQ(Form3->EditStacjawolana->text(), call);
    // Built from the demo's latest QSO: its date in ISO form, column 3 as the frequency and column
    // 6 as the mode.
    const QString expected = QStringLiteral("%1 QSO, ostatnie %2, %3 MHz, %4")
                                 .arg(count)
                                 .arg(last[1].toDate().toString(Qt::ISODate), last[3].toString(), last[6].toString());
    EXPECT_EQ(Form3->Label23->text(), expected);
    EXPECT_FALSE(Form3->Label23->accessibleName().isEmpty());
    ASSERT_TRUE(Form3->SpeedButton7->isVisible());
    // The button shows the callbook's columns 2 and 3, and a click copies them into the name and
    // QTH edits.
    EXPECT_EQ(Form3->SpeedButton7->text(), QStringLiteral("Callbook: %1, %2").arg(entry[2], entry[3]));

    QTest::mouseClick(Form3->SpeedButton7, Qt::LeftButton);
    EXPECT_EQ(Form3->EditImieoperatora->text(), entry[2]);
    EXPECT_EQ(Form3->EditQTH->text(), entry[3]);
    EXPECT_EQ(Form3->Table1->state(), Cursor::State::Insert);  // into the record, nothing posted
    EXPECT_EQ(Form3->Table1->text(QStringLiteral("QTH")), entry[3]);
    Form3->Table1->cancel();
    EXPECT_EQ(Form3->Table1->recordCount(), records);

    // A call neither logged nor in the callbook: no hint is left over from the call before.
    Form3->Table1->insert();
    QTest::mouseClick(Form3->EditStacjawolana, Qt::LeftButton);
    QTest::keyClicks(Form3->EditStacjawolana, QStringLiteral("SP0XYZ"));
    QCoreApplication::processEvents();
    EXPECT_EQ(Form3->Label23->text(), QStringLiteral("Nowy znak"));
    EXPECT_FALSE(Form3->SpeedButton7->isVisible());

    // Too short for a call sign: the line is empty.
    Form3->EditStacjawolana->clear();
    QTest::keyClicks(Form3->EditStacjawolana, QStringLiteral("SP"));
    QCoreApplication::processEvents();
    EXPECT_EQ(Form3->Label23->text(), QString());
    EXPECT_FALSE(Form3->SpeedButton7->isVisible());
}

TEST_F(WorkedBeforeWindow, ARecordBecomingCurrentIsNotItsOwnEarlierQsoAndASameDayBandIsADupe) {
    Form3->Table1->first();
    QCoreApplication::processEvents();
    const QString call = Form3->Table1->text(QStringLiteral("Znak_stacji"));
    // Excludes demo row 1, the record that first() made current.
    const auto [count, last] = demoQsos(call, 1);
    // With no other QSO the line reads Nowy znak; otherwise it starts with the count.
    EXPECT_TRUE(
        Form3->Label23->text().startsWith(count ? QStringLiteral("%1 QSO, ").arg(count) : QStringLiteral("Nowy znak")))
        << Form3->Label23->text().toStdString();

    // A new QSO with the same call, on the first record's day and band, typed in.
    const QVariantList first = demo::logRows().front();
    Form3->Table1->insert();
    QTest::mouseClick(Form3->EditData, Qt::LeftButton);
    // The date is typed in the text form that convert::dateText produces.
    QTest::keyClicks(Form3->EditData, convert::dateText(first[1].toDate()));
    Form3->DBComboBox5->setFocus();
    // The combo's text is cleared first so the frequency is not added to what it held.
    Form3->DBComboBox5->lineEdit()->clear();
    QTest::keyClicks(Form3->DBComboBox5->lineEdit(), first[3].toString());
    // The call is typed last, so its look-up comes after the date and band are already entered.
    QTest::mouseClick(Form3->EditStacjawolana, Qt::LeftButton);
    QTest::keyClicks(Form3->EditStacjawolana, call);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Form3->Label23->text().startsWith(QStringLiteral("Możliwy duplikat! ")))
        << Form3->Label23->text().toStdString();
    EXPECT_EQ(Form3->Label23->palette().color(QPalette::WindowText), QColor(Qt::red));
    Form3->Table1->cancel();
}

}  // namespace
