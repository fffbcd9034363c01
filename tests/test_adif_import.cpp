// The ADIF exchange with the log: the mapping, import (duplicates, refusals, cuts, cancel,
// failures) and export, and the round trip through ADI and ADX.
#include "FileBytes.h"
#include "TempTables.h"

#include "adif/AdifExport.h"
#include "adif/AdifImport.h"
#include "adif/AdifMapping.h"
#include "backup/Backup.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

using namespace dz;
using namespace dz::adif;
using namespace dz::test;

namespace {

// Reads the first record of the given ADIF bytes through an in-memory buffer. Whether a record was
// found is not checked, so bytes without one give a default Record.
Record recordOf(const QByteArray &adi) {
    QBuffer buf;
    buf.setData(adi);
    buf.open(QIODevice::ReadOnly);
    Record r;
    makeReader(buf, false)->next(r);
    return r;
}

// For each mapped column, takes the log table's width for the field of that column's name, or 0
// for a field that is not a string; toLog cuts values to these widths.
std::array<int, kColumns> logWidths() {
    std::array<int, kColumns> w{};
    for (int c = 0; c < kColumns; ++c) {
        const FieldDef &f = tables::log().fields[findField(tables::log().fields, QString::fromLatin1(columnName(c)))];
        w[c] = f.kind == FieldKind::String ? f.size : 0;
    }
    return w;
}

// A call and a valid date are put before the fields, so only the fields under test decide the
// result.
Mapped mapped(const QByteArray &fields, const Station &station = {}) {
    Mapped m;
    toLog(recordOf("<CALL:5>SP9AB <QSO_DATE:8>20240131 " + fields + "<EOR>"), station, logWidths(), m);
    return m;
}

// Every record of the log, every field but the numbering, in the log's order.
QVector<QVariantList> logContents(const TempTables &t) {
    // AutoInc fields are left out, so two tables filled separately compare equal despite their own
    // numbering; the row indexes the tests use follow the order of the remaining fields.
    const auto c = t.open(tables::log());
    QVector<QVariantList> rows;
    for (c->first(); !c->eof(); c->next()) {
        QVariantList row;
        for (const FieldDef &f : c->fields())
            if (f.kind != FieldKind::AutoInc) row << c->value(f.name);
        rows << row;
    }
    return rows;
}

void addQso(const TempTables &t, const QVariantMap &values) {
    const auto c = t.open(tables::log());
    c->insert();
    for (auto it = values.begin(); it != values.end(); ++it) c->setValue(it.key(), it.value());
    c->post();
}

// Only a Failure is caught and turned into its message. A call that returns gives an empty string,
// and other exceptions pass through.
QString failureOf(const std::function<void()> &f) {
    try {
        f();
    } catch (const Failure &e) {
        return e.message();
    }
    return {};
}

}  // namespace

TEST(AdifMapping, EveryAdifFieldGoesToItsLogField) {
    struct Case {
        QByteArray fields;
        Column column;
        const char *stored;  // nullptr: no value
    };
    // Dots in FREQ become commas. A BAND alone gives the log's value for that band, and FREQ wins
    // when both are present. SUBMODE replaces MODE for FT4, but not for USB under SSB. QSL flags Y
    // and N, in either case, become 1 and 0, and an absent flag stays null. CRLF in NOTES becomes
    // LF.
    const Case cases[] = {
        {"", Data, "2024-01-31"},
        {"<TIME_ON:6>123456", CzasGMT, "12:34:56"},
        {"<TIME_ON:4>1234", CzasGMT, "12:34:00"},
        {"<TIME_OFF:4>0805", KoniecQSO, "08:05:00"},
        {"<FREQ:6>14.074", QrgMHz, "14,074"},
        {"<FREQ:11>1296.200000", QrgMHz, "1296,20000"},  // zeros that say nothing go: no cut
        {"<FREQ:9>14.074000", QrgMHz, "14,074000"},
        {"<FREQ:3>7.0 <BAND:3>40m", QrgMHz, "7,0"},
        {"<BAND:3>20m", QrgMHz, "14"},
        {"<BAND:3>30M", QrgMHz, "10"},
        {"<BAND:3>12m", QrgMHz, "24,89"},
        {"<MODE:2>CW", TypEmisji, "CW"},
        {"<MODE:3>SSB <SUBMODE:3>USB", TypEmisji, "SSB"},
        {"<MODE:3>lsb", TypEmisji, "SSB"},
        {"<MODE:4>MFSK <SUBMODE:3>FT4", TypEmisji, "FT4"},
        {"<MODE:4>RTTY", TypEmisji, "RTTY"},
        {"<RST_SENT:3>599", RaportNad, "599"},
        {"<RST_RCVD:2>57", RaportOdb, "57"},
        {"<NAME:7>Łukasz", ImieOperatora, "Łukasz"},
        {"<QTH:7>Kraków", QTH, "Kraków"},
        {"<COMMENT:3>QSB", Uwagi, "QSB"},
        {"<QSL_SENT:1>Y", QslWyslane, "1"},
        {"<QSL_SENT:1>N", QslWyslane, "0"},
        {"", QslWyslane, nullptr},
        {"<QSL_RCVD:1>Y", QslOtrzymane, "1"},
        {"<QSL_RCVD:1>n", QslOtrzymane, "0"},
        {"", QslOtrzymane, nullptr},
        {"<NOTES:13>one\r\ntwo\r\nthr", Notatki, "one\ntwo\nthr"},
        {"<APP_DAZUDADU_CQ:3>TAK", CQ, "TAK"},
        {"<NAME:5>\xB3ukas", ImieOperatora, "łukas"},  // windows-1250 from an older program
    };
    for (const Case &c : cases) {
        const Mapped m = mapped(c.fields);
        EXPECT_TRUE(m.refusal.isEmpty()) << c.fields.toStdString() << ": " << m.refusal.toStdString();
        EXPECT_TRUE(m.cut.empty()) << c.fields.toStdString();
        if (c.stored)
            EXPECT_EQ(m.values[c.column], QByteArray(c.stored)) << c.fields.toStdString();
        else
            EXPECT_TRUE(m.values[c.column].isNull()) << c.fields.toStdString();
    }
    // Lower-case tags are accepted, and the call is stored upper-cased.
    Mapped m;
    toLog(recordOf("<call:5>sp9ab <qso_date:8>20240131 <eor>"), {}, logWidths(), m);
    EXPECT_EQ(m.values[ZnakStacji], "SP9AB");
}

TEST(AdifMapping, UnusableRecordsAreRefusedWithTheReason) {
    struct Case {
        QByteArray record;
        const char *reason;
    };
    // A call of only spaces counts as missing. 31 February and a six-digit date are refused as not
    // a date, and 24:60 as not a time.
    const Case cases[] = {
        {"<QSO_DATE:8>20240131 <EOR>", "brak znaku"},
        {"<CALL:2>   <QSO_DATE:8>20240131 <EOR>", "brak znaku"},
        {"<CALL:3>K1A <EOR>", "brak daty"},
        {"<CALL:3>K1A <QSO_DATE:8>20240231 <EOR>", "nie jest datą"},
        {"<CALL:3>K1A <QSO_DATE:6>240131 <EOR>", "nie jest datą"},
        {"<CALL:3>K1A <QSO_DATE:8>20240131 <TIME_ON:4>2460 <EOR>", "nie jest godziną"},
    };
    for (const Case &c : cases) {
        Mapped m;
        toLog(recordOf(c.record), {}, logWidths(), m);
        EXPECT_TRUE(m.refusal.contains(QString::fromUtf8(c.reason)))
            << c.record.toStdString() << m.refusal.toStdString();
    }
}

TEST(AdifMapping, LongValuesAreCutAtTheFieldsWidthAndSaidSo) {
    // The cut counts characters: Aleksandra, a dash and Małgorzat make 20, though ł takes two
    // bytes. QTH fits, so only one field is listed.
    const Mapped m = mapped("<NAME:26>Aleksandra-Małgorzata-Ewa <QTH:4>Ryki");
    EXPECT_EQ(QString::fromUtf8(m.values[ImieOperatora]), QStringLiteral("Aleksandra-Małgorzat"));
    ASSERT_EQ(m.cut.size(), 1u);
    EXPECT_EQ(m.cut[0], "Imie_operatora");
}

TEST(AdifMapping, FieldsWithoutAPlaceInTheLogAreNamed) {
    // STATION_CALLSIGN and MY_GRIDSQUARE that match the own station, whatever their case, are
    // taken as known. A different call is listed as unused, like any field the log has no place
    // for.
    const Station station{"SP9ZZZ", "KN09FB"};
    const Mapped own = mapped("<STATION_CALLSIGN:6>sp9zzz <MY_GRIDSQUARE:6>KN09FB <GRIDSQUARE:4>JO90", station);
    EXPECT_EQ(own.unused, std::vector<QByteArray>{"GRIDSQUARE"});
    const Mapped other = mapped("<STATION_CALLSIGN:5>SP1XX <TX_PWR:3>100", station);
    EXPECT_EQ(other.unused, (std::vector<QByteArray>{"STATION_CALLSIGN", "TX_PWR"}));
}

// What the log's free-text fields hold comes back as it was, whatever ADIF can carry of it.
TEST(AdifMapping, FrequencyAndEmissionTextsSurviveExportAndImport) {
    // Every pair of the 17 frequency texts and 12 mode texts, 204 in all, goes out through fromLog
    // and back through toLog. Texts that are not frequencies, like abc, and texts with a dot must
    // come back byte for byte.
    const char *qrgs[] = {"1,8", "3,5", "7,0",  "10",     "14",     "18",  "21",  "28",    "50",
                          "145", "432", "1200", "14,074", "14.074", "abc", "3,7", "7,0125"};
    const char *modes[] = {"AM", "CW", "SSB", "FM", "SSTV", "RTTY", "USB", "cw", "FT4", "PSK31", "Olivia", "X"};
    for (const char *qrg : qrgs) {
        for (const char *mode : modes) {
            LogValues v;
            v[ZnakStacji] = "SP9AB";
            v[Data] = "2024-01-31";
            v[QrgMHz] = qrg;
            v[TypEmisji] = mode;
            std::vector<Field> fields;
            fromLog(v, {}, fields);
            Record r;
            r.fields = fields;
            Mapped m;
            toLog(r, {}, logWidths(), m);
            EXPECT_EQ(m.values[QrgMHz], QByteArray(qrg));
            EXPECT_EQ(m.values[TypEmisji], QByteArray(mode));
        }
    }
    // The standard fields carry what other programs read.
    LogValues v;
    v[QrgMHz] = "14,074";
    v[TypEmisji] = "USB";
    std::vector<Field> fields;
    fromLog(v, {}, fields);
    Record r;
    r.fields = fields;
    // 14,074 goes out as FREQ 14.074 with BAND 20m, and USB goes out as MODE SSB with SUBMODE USB.
    EXPECT_EQ(*r.find("FREQ"), "14.074");
    EXPECT_EQ(*r.find("BAND"), "20m");
    EXPECT_EQ(*r.find("MODE"), "SSB");
    EXPECT_EQ(*r.find("SUBMODE"), "USB");
}

namespace {

// A log file as other programs write it.
const QByteArray kRealFile =
    "ADIF export from SomeLogger\r\n<adif_ver:5>3.1.0\r\n<programid:10>SomeLogger\r\n"
    "<created_timestamp:15>20240105 101500\r\n<eoh>\r\n"
    "<call:6>DL1ABC <qso_date:8>20240104 <time_on:4>1830 <band:3>40m <mode:2>CW <rst_sent:3>599 "
    "<rst_rcvd:3>579 <gridsquare:6>JO62QM <tx_pwr:3>100 <qsl_via:6>BUREAU <eor>\r\n"
    "<call:5>OK1XY <qso_date:8>20240104 <time_on:6>184512 <freq:6>7.0125 <mode:2>CW "
    "<contest_id:8>SP-DX-CW <gridsquare:4>JO70 <name:4>Petr\r\n";

// Each import writes its bytes to in.adi inside the tables' directory, replacing the previous
// file, and imports it into those tables.
struct Exchange : ::testing::Test {
    TempTables t{false};
    QString file(const char *name) const { return t.path(QString::fromLatin1(name)); }
    ImportSummary import(const QByteArray &bytes, const ImportOptions &o = {}) {
        writeFile(file("in.adi"), bytes);
        return importFile(t.dir.path(), file("in.adi"), o);
    }
};

}  // namespace

// The file has free text before the header, lower-case tags and no <eor> after its last record,
// which is still added. GRIDSQUARE is counted 2 because both records carry it.
TEST_F(Exchange, ARealFileImportsAndItsFieldsWithoutAPlaceAreCountedByName) {
    const ImportSummary s = import(kRealFile);
    EXPECT_EQ(s.added, 2);
    EXPECT_EQ(s.unused,
              (std::map<QByteArray, qint64>{{"CONTEST_ID", 1}, {"GRIDSQUARE", 2}, {"QSL_VIA", 1}, {"TX_PWR", 1}}));
    const QString text = describe(s, 20);
    EXPECT_TRUE(text.contains(QStringLiteral("Dodano QSO: 2")));
    EXPECT_TRUE(text.contains(QStringLiteral("GRIDSQUARE: 2")));
    const auto rows = logContents(t);
    ASSERT_EQ(rows.size(), 2);
    // The first record has only BAND 40m, so the log gets 7,0; its TIME_ON 1830 is stored as
    // 18:30.
    EXPECT_EQ(rows[0][2].toString(), QStringLiteral("7,0"));  // only a band: the log's value for it
    EXPECT_EQ(rows[0][1].toTime(), QTime(18, 30));
    EXPECT_EQ(rows[1][2].toString(), QStringLiteral("7,0125"));
    EXPECT_EQ(rows[1][10].toString(), QStringLiteral("Petr"));
}

TEST_F(Exchange, QsosAlreadyInTheLogAreSkippedAndCounted) {
    addQso(t,
           {{"Znak_stacji", "DL1ABC"}, {"Data", QDate(2024, 1, 4)}, {"Czas GMT", QTime(18, 30)}, {"QRG MHz", "7,0"}});
    addQso(t, {{"Znak_stacji", "OK1XY"}, {"Data", QDate(2024, 1, 4)}, {"Czas GMT", QTime(18, 45, 12)}});
    // A record is a duplicate when its call, date and time match and the bands do not differ; a
    // record or log entry without a band matches either way. Of the six records, the 20m one and
    // the first 184513 one are added. The second 184513 record is a duplicate of the one added
    // just before it. That gives 2 added, 4 duplicates and 4 rows in the log.
    const QByteArray file =
        "<CALL:6>DL1ABC<QSO_DATE:8>20240104<TIME_ON:4>1830<BAND:3>40m<EOR>"  // same band
        "<CALL:6>DL1ABC<QSO_DATE:8>20240104<TIME_ON:4>1830<BAND:3>20m<EOR>"  // other band
        "<CALL:6>dl1abc<QSO_DATE:8>20240104<TIME_ON:4>1830<EOR>"             // no band
        "<CALL:5>OK1XY<QSO_DATE:8>20240104<TIME_ON:6>184512<FREQ:2>14<EOR>"  // log has none
        "<CALL:5>OK1XY<QSO_DATE:8>20240104<TIME_ON:6>184513<EOR>"            // other time
        "<CALL:5>OK1XY<QSO_DATE:8>20240104<TIME_ON:6>184513<EOR>";           // twice in the file
    const ImportSummary s = import(file);
    EXPECT_EQ(s.added, 2);
    EXPECT_EQ(s.duplicates, 4);
    EXPECT_EQ(logContents(t).size(), 4);
}

TEST_F(Exchange, RefusedRecordsAreReportedWithTheirPositionAndTheRestImported) {
    const QByteArray file =
        "<EOH>\n<CALL:3>K1A<QSO_DATE:8>20240101<EOR>\n"
        "<NAME:3>Jan<QSO_DATE:8>20240101<EOR>\n"
        "<CALL:3>K2B<QSO_DATE:8>20241301<EOR>\n"
        "<CALL:3>K3C<QSO_DATE:8>20240101<NAME:25>Bartłomiej-Maksymilian-Jan<EOR>\n";
    // Records are counted from 1, and offsets point at each record's first tag. Records 2 and 3
    // lack a call and a real month. Record 4 is only cut, so K1A and K3C are added.
    const ImportSummary s = import(file);
    EXPECT_EQ(s.added, 2);
    EXPECT_EQ(s.refused, 2);
    ASSERT_EQ(s.refusals.size(), 2u);
    EXPECT_EQ(s.refusals[0].at.record, 2);
    EXPECT_EQ(s.refusals[0].at.offset, file.indexOf("<NAME"));
    EXPECT_EQ(s.refusals[1].at.record, 3);
    EXPECT_EQ(s.refusals[1].at.offset, file.indexOf("<CALL:3>K2B"));
    ASSERT_EQ(s.cuts, 1);
    EXPECT_EQ(s.cutList[0].at.record, 4);
    const QString text = describe(s, 20);
    EXPECT_TRUE(text.contains(QStringLiteral("rekord 2, bajt %1: brak znaku stacji").arg(file.indexOf("<NAME"))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("rekord 4, bajt %1: Imie_operatora").arg(file.indexOf("<CALL:3>K3C"))));
}

TEST_F(Exchange, ADamagedFileACancelOrARefusedPreStepLeaveTheLogAsItWas) {
    addQso(t, {{"Znak_stacji", "SP9AB"}, {"Data", QDate(2024, 1, 1)}});
    const auto before = logContents(t);
    QByteArray many;
    // The 2000 readable records come first, so the log must still be unchanged after a failure
    // that follows them.
    for (int i = 0; i < 2000; ++i) many += "<CALL:5>K" + QByteArray::number(1000 + i) + "<QSO_DATE:8>20240101<EOR>\n";

    // The appended K1A record is 16 bytes: <CALL:3> 8, K1A 3 and <EOR> 5. So the damaged record
    // 2002 starts at many.size() + 16, where NAME claims 40 bytes and only 3 follow.
    const QString damaged = failureOf([&] { import(many + "<CALL:3>K1A<EOR><NAME:40>Jan"); });
    EXPECT_TRUE(damaged.contains(QStringLiteral("rekord 2002, bajt %1").arg(many.size() + 16)))
        << damaged.toStdString();
    EXPECT_EQ(logContents(t), before);

    ImportOptions cancel;
    int calls = 0;
    // The progress callback returns false on its second call, which cancels the import; done never
    // exceeds total.
    cancel.progress = [&](qint64 done, qint64 total) {
        EXPECT_LE(done, total);
        return ++calls < 2;
    };
    EXPECT_TRUE(import(many, cancel).cancelled);
    EXPECT_EQ(logContents(t), before);

    ImportOptions refuse;
    // A refused pre-step fails the import with the message it gave, word for word.
    refuse.beforeImport = [](QString *error) {
        *error = QStringLiteral("Nie udało się zrobić kopii dziennika.");
        return false;
    };
    EXPECT_EQ(failureOf([&] { import(many, refuse); }), QStringLiteral("Nie udało się zrobić kopii dziennika."));
    EXPECT_EQ(logContents(t), before);

    ImportOptions allow;
    bool ran = false;
    // Returning true lets the import go ahead; ran proves that the pre-step was called.
    allow.beforeImport = [&](QString *) { return ran = true; };
    EXPECT_EQ(import(many, allow).added, 2000);
    EXPECT_TRUE(ran);
}

TEST(AdifRoundTrip, TheDemoLogComesBackFieldByFieldThroughAdiAndAdx) {
    TempTables demo(true);
    // Values the demo lacks: several note lines, texts that ADIF cannot carry as they are, markup.
    addQso(demo, {{"Znak_stacji", "SP9ŻÓŁ"},
                  {"Data", QDate(2024, 2, 29)},
                  {"Czas GMT", QTime(23, 59, 59)},
                  {"QRG MHz", "14.074"},
                  {"Typ emisji", "USB"},
                  {"QTH", "<A> & \"B\""},
                  {"CQ", "TAK"},
                  {"Notatki", "ul. Długa 5\n00-950 Warszawa\n\nPSE QSL"},
                  {"QSL wyslane", false}});
    addQso(demo, {{"Znak_stacji", "K1A"}, {"Data", QDate(1999, 12, 31)}, {"QRG MHz", "abc"}, {"Uwagi", "QRN"}});
    const auto original = logContents(demo);
    // More than 50 rows proves the demo log is there. Each format is imported into fresh empty
    // tables and must match field by field, with nothing cut, refused or skipped.
    ASSERT_GT(original.size(), 50);
    for (const char *name : {"log.adi", "log.adx"}) {
        TempTables empty(false);
        const QString file = demo.path(QString::fromLatin1(name));
        EXPECT_EQ(exportFile(demo.dir.path(), file).written, original.size());
        const ImportSummary s = importFile(empty.dir.path(), file);
        EXPECT_EQ(s.added, original.size()) << name;
        EXPECT_EQ(s.cuts + s.refused + s.duplicates, 0) << name;
        EXPECT_EQ(logContents(empty), original) << name;
    }
}

TEST(AdifExport, TheSearchedCallSignExportsOnlyItsQsosAndUtf8LengthsCountBytes) {
    TempTables t(false);
    addQso(t, {{"Znak_stacji", "SP9AB"}, {"Data", QDate(2024, 1, 1)}, {"Imie_operatora", "Łucja"}});
    addQso(t, {{"Znak_stacji", "SP9ABC"}, {"Data", QDate(2024, 1, 2)}});
    addQso(t, {{"Znak_stacji", "SP9AB"}, {"Data", QDate(2024, 1, 3)}});
    ExportOptions only;
    // Only the exact call counts, so SP9ABC is left out. The NAME length is 6 because Ł takes two
    // bytes in UTF-8.
    only.onlyCall = QStringLiteral("SP9AB");
    EXPECT_EQ(exportFile(t.dir.path(), t.path(QStringLiteral("a.adi")), only).written, 2);
    const QByteArray adi = readFile(t.path(QStringLiteral("a.adi")));
    EXPECT_EQ(adi.count("<EOR>"), 2);
    EXPECT_TRUE(adi.contains("<NAME:6>Łucja"));
    only.onlyCall = QString();
    // An empty call to search for exports nothing.
    EXPECT_EQ(exportFile(t.dir.path(), t.path(QStringLiteral("b.adi")), only).written, 0);

    // A cancelled export leaves the file that was there.
    writeFile(t.path(QStringLiteral("keep.adi")), "old");
    QByteArray many;
    for (int i = 0; i < 600; ++i) many += "<CALL:5>K" + QByteArray::number(1000 + i) + "<QSO_DATE:8>20240101<EOR>";
    writeFile(t.path(QStringLiteral("many.adi")), many);
    // The 600 QSOs give the export something to cancel. progress answers false at once, and
    // keep.adi must still hold old.
    ASSERT_EQ(importFile(t.dir.path(), t.path(QStringLiteral("many.adi"))).added, 600);
    ExportOptions cancel;
    cancel.progress = [](qint64, qint64) { return false; };
    EXPECT_TRUE(exportFile(t.dir.path(), t.path(QStringLiteral("keep.adi")), cancel).cancelled);
    EXPECT_EQ(readFile(t.path(QStringLiteral("keep.adi"))), "old");
}

TEST(AdifTool, ImportsAndExportsWithoutADisplayAndFailsWithExitCodeOne) {
    TempTables demo(true), empty(false);
    // The display variables are removed, so the tool must run without a window system.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(v));
    const auto run = [&](const QStringList &args, QString *out = nullptr) {
        QProcess p;
        p.setProcessEnvironment(env);
        // DZ_ADIF holds the tool's path. run returns -1 when the tool did not exit normally.
        p.start(QStringLiteral(DZ_ADIF), args);
        p.waitForFinished(-1);
        if (out) *out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    const QString file = demo.path(QStringLiteral("log.adx"));
    QString out;
    EXPECT_EQ(run({QStringLiteral("export"), demo.dir.path(), file}, &out), 0) << out.toStdString();
    EXPECT_EQ(run({QStringLiteral("import"), empty.dir.path(), file}, &out), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Dodano QSO: %1").arg(logContents(demo).size()))) << out.toStdString();
    EXPECT_EQ(logContents(empty), logContents(demo));
    // The log as it was before the import is kept as a copy.
    const auto copies = dz::backup::list(empty.dir.path());
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(dz::backup::countQsos(copies.front().log), 0);
    EXPECT_TRUE(out.contains(QStringLiteral("Kopia zapasowa: "))) << out.toStdString();

    // K1A with <EOR> is 16 bytes, so the damaged second record starts at byte 16. The exit code is
    // 0 on success and 1 on a failure such as this one or a missing tables directory. It is 2 when
    // the file argument is missing.
    writeFile(demo.path(QStringLiteral("bad.adi")), "<CALL:3>K1A<EOR><CALL:30>K2");
    EXPECT_EQ(run({QStringLiteral("import"), empty.dir.path(), demo.path(QStringLiteral("bad.adi"))}, &out), 1);
    EXPECT_TRUE(out.contains(QStringLiteral("rekord 2, bajt 16"))) << out.toStdString();
    EXPECT_EQ(run({QStringLiteral("import"), demo.path(QStringLiteral("nowhere")), file}), 1);
    EXPECT_EQ(run({QStringLiteral("import"), empty.dir.path()}), 2);
}
