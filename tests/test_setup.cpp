/*
 * Checks the setup step that creates the program's working tables: a SQLite log and station
 * database plus a dBase callbook with an index file, optionally filled with demo data. Each test
 * runs setup into a temporary folder and reads the results back directly through sqlite3 and
 * shapelib, comparing schemas with the table definitions. Other tests check that existing files,
 * whatever their letter case, are refused and left untouched, and that a failed run removes only
 * what it made. The demo data is checked for plausibility, and the command-line tool is checked
 * for its exit codes and for output identical to a run made in the same process.
 */
#include "data/Codepage.h"
#include "data/PictureField.h"
#include "data/TableDefs.h"
#include "tools/Setup.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <shapefil.h>
#include <sqlite3.h>

#include <memory>

namespace {

using Rows = QVector<QVariantList>;

// Opens the file read-only and returns every row as a list: NULL as an invalid QVariant, integers
// as qint64, blobs as bytes, and any other type as UTF-8 text. A statement that fails to prepare
// records a non-fatal failure and yields no rows.
Rows query(const QString &path, const QString &sql) {
    sqlite3 *raw = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // The deleter closes the connection on every return, including the early one after a failed
    // prepare.
    std::unique_ptr<sqlite3, int (*)(sqlite3 *)> db(raw, &sqlite3_close);
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db.get(), sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sql.toStdString() << ": " << sqlite3_errmsg(db.get());
        return {};
    }
    Rows rows;
    while (sqlite3_step(st) == SQLITE_ROW) {
        QVariantList row;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_NULL: row << QVariant(); break;
            case SQLITE_INTEGER: row << sqlite3_column_int64(st, i); break;
            case SQLITE_BLOB:
                row << QByteArray(static_cast<const char *>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i));
                break;
            default: row << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)));
            }
        }
        rows << row;
    }
    sqlite3_finalize(st);
    return rows;
}

QByteArray readFile(const QString &path) {
    QFile f(path);
    // A missing file reads as a marker text, so comparing it with expected content fails instead
    // of matching an empty result.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &bytes) {
    // Parent folders are made first, so a file can be placed at any depth.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QStringList entries(const QString &dir) {
    // Hidden and system entries are included so that leftover journal or temporary files show up;
    // the list is sorted by name.
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The callbook as decoded through the code page its own header declares.
QVector<QStringList> callbook(const QString &path) {
    // DBFClose runs on every return; a file that cannot be opened yields no rows.
    std::unique_ptr<DBFInfo, void (*)(DBFHandle)> dbf(DBFOpen(QFile::encodeName(path).constData(), "rb"), &DBFClose);
    if (!dbf) return {};
    // The code page named in the file's own header selects the decoder for every field.
    const dz::Codepage cp(dz::Codepage::fromDbf(QString::fromLatin1(DBFGetCodePage(dbf.get()))));
    QVector<QStringList> rows;
    for (int r = 0; r < DBFGetRecordCount(dbf.get()); ++r) {
        QStringList row;
        for (int f = 0; f < DBFGetFieldCount(dbf.get()); ++f) row << cp.decode(DBFReadStringAttribute(dbf.get(), r, f));
        rows << row;
    }
    return rows;
}

// Listed in the order the report is expected to give them.
const QStringList allFiles{"dane/dazudadu.db", "dane/radiostacja.DB", "stacje/sp.dbf", "stacje/SP.MDX"};

void expectSqliteSchema(const QString &path, const dz::tables::TableDef &def) {
    const Rows info = query(path, QStringLiteral("PRAGMA table_info(\"%1\")").arg(def.tableName));
    ASSERT_EQ(info.size(), def.fields.size()) << path.toStdString();
    for (int i = 0; i < info.size(); ++i) {
        const dz::FieldDef &f = def.fields[i];
        EXPECT_EQ(info[i][1].toString(), f.name);
        // Only the type name is the declared type; the key and autoincrement are constraints.
        if (f.kind == dz::FieldKind::AutoInc) {
            EXPECT_EQ(info[i][2].toString(), "INTEGER");
            EXPECT_EQ(info[i][5].toInt(), 1);
        } else {
            EXPECT_EQ(info[i][2].toString(), dz::tables::sqlType(f)) << f.name.toStdString();
        }
    }
}

}  // namespace

TEST(Setup, CreatesTheTablesWithTheirSchema) {
    QTemporaryDir tmp;
    // The parent folders do not exist yet, and false requests no demo data.
    const dz::setup::Report report = dz::setup::createTables(tmp.path() + "/new/work", false);
    const QString dir = tmp.path() + "/new/work";
    EXPECT_EQ(report.created, allFiles);
    EXPECT_TRUE(report.refused.isEmpty());
    // Nothing else is left behind: no half-made or journal files.
    EXPECT_EQ(entries(dir + "/dane"), QStringList({"dazudadu.db", "radiostacja.DB"}));
    EXPECT_EQ(entries(dir + "/stacje"), QStringList({"SP.MDX", "sp.dbf"}));

    const QString log = dir + "/dane/dazudadu.db";
    expectSqliteSchema(log, dz::tables::log());
    expectSqliteSchema(dir + "/dane/radiostacja.DB", dz::tables::station());
    const Rows indexes = query(log, "SELECT sql FROM sqlite_master WHERE type = 'index' ORDER BY name");
    ASSERT_EQ(indexes.size(), 2);
    // Call signs are indexed twice, once with the NOCASE collation.
    EXPECT_EQ(indexes[0][0].toString(), R"(CREATE INDEX dazudadu_znak ON dazudadu("Znak_stacji"))");
    EXPECT_EQ(indexes[1][0].toString(), R"(CREATE INDEX dazudadu_znak_nocase ON dazudadu("Znak_stacji" COLLATE NOCASE))");
    EXPECT_TRUE(query(log, "SELECT sql FROM sqlite_master WHERE name = 'dazudadu'")[0][0].toString().contains("AUTOINCREMENT"));
    EXPECT_EQ(query(log, "SELECT count(*) FROM dazudadu")[0][0].toInt(), 0);

    const QByteArray dbf = readFile(dir + "/stacje/sp.dbf");
    ASSERT_GT(dbf.size(), 32);
    EXPECT_EQ(quint8(dbf[0]), 0x03);  // dBase III, no memo
    EXPECT_EQ(quint8(dbf[28]), 0);    // no production index to be read
    EXPECT_EQ(quint8(dbf[29]), 0xC8); // windows-1250
    std::unique_ptr<DBFInfo, void (*)(DBFHandle)> h(DBFOpen(QFile::encodeName(dir + "/stacje/sp.dbf").constData(), "rb"), &DBFClose);
    ASSERT_TRUE(h);
    const dz::FieldList &fields = dz::tables::callbook().fields;
    // Every callbook field must be a character field whose name and width match the definition.
    ASSERT_EQ(DBFGetFieldCount(h.get()), fields.size());
    for (int i = 0; i < fields.size(); ++i) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        int width = 0, decimals = 0;
        EXPECT_EQ(DBFGetFieldInfo(h.get(), i, name, &width, &decimals), FTString);
        EXPECT_EQ(QString::fromLatin1(name), fields[i].name);
        EXPECT_EQ(width, fields[i].size);
    }
    EXPECT_EQ(DBFGetRecordCount(h.get()), 0);
    // The index file is created empty.
    EXPECT_EQ(QFileInfo(dir + "/stacje/SP.MDX").size(), 0);
}

// Existing files, also in other letter case, stay byte for byte; the rest is still made (with
// demo data) in the folders the program will read.
TEST(Setup, ExistingTablesAreRefusedOthersCreated) {
    QTemporaryDir tmp;
    const QString dir = tmp.path();
    const QByteArray oldLog("not touched, whatever it is");
    const QByteArray oldCallbook("old callbook");
    writeFile(dir + "/dane/dazudadu.db", oldLog);
    // The callbook already exists in upper case, both folder and name, so setup must recognise it
    // and put the index file beside it.
    writeFile(dir + "/STACJE/SP.DBF", oldCallbook);

    const dz::setup::Report report = dz::setup::createTables(dir, true);
    // Refused files are reported under the names found on disk.
    EXPECT_EQ(report.refused, QStringList({"dane/dazudadu.db", "STACJE/SP.DBF"}));
    EXPECT_EQ(report.created, QStringList({"dane/radiostacja.DB", "STACJE/SP.MDX"}));
    EXPECT_EQ(readFile(dir + "/dane/dazudadu.db"), oldLog);
    EXPECT_EQ(readFile(dir + "/STACJE/SP.DBF"), oldCallbook);
    // No lower-case stacje folder appears next to the existing STACJE.
    EXPECT_EQ(entries(dir), QStringList({"STACJE", "dane"}));
    // With demo data the station table holds one record.
    EXPECT_EQ(query(dir + "/dane/radiostacja.DB", "SELECT count(*) FROM radiostacja")[0][0].toInt(), 1);

    // A second run finds everything and changes nothing.
    const QByteArray station = readFile(dir + "/dane/radiostacja.DB");
    const dz::setup::Report again = dz::setup::createTables(dir, true);
    EXPECT_TRUE(again.created.isEmpty());
    // All four files now exist, so all four are refused.
    EXPECT_EQ(again.refused.size(), 4);
    EXPECT_EQ(readFile(dir + "/dane/radiostacja.DB"), station);
}

TEST(Setup, FailureRemovesOnlyWhatTheRunMade) {
    QTemporaryDir tmp;
    const QString dir = tmp.path();
    writeFile(dir + "/notes.txt", "mine");
    // A plain file named stacje blocks that folder, so setup must throw; what it had already made
    // is removed, while the earlier notes.txt and the blocking file are kept.
    writeFile(dir + "/stacje", "a file where the folder should be");
    EXPECT_THROW(dz::setup::createTables(dir, true), dz::setup::SetupError);
    EXPECT_EQ(entries(dir), QStringList({"notes.txt", "stacje"}));
    EXPECT_EQ(readFile(dir + "/stacje"), "a file where the folder should be");
}

TEST(Setup, DemoDataIsSane) {
    QTemporaryDir tmp;
    const QString dir = tmp.path();
    dz::setup::createTables(dir, true);
    const QString log = dir + "/dane/dazudadu.db";

    const int qsos = query(log, "SELECT count(*) FROM dazudadu")[0][0].toInt();
    EXPECT_GE(qsos, 40);
    EXPECT_LE(qsos, 100);
    // At least three call signs occur in more than two contacts each.
    EXPECT_GE(query(log, "SELECT count(*) FROM dazudadu GROUP BY Znak_stacji HAVING count(*) > 2").size(), 3);
    EXPECT_GE(query(log, "SELECT DISTINCT Data FROM dazudadu").size(), 3);
    EXPECT_GE(query(log, "SELECT DISTINCT \"QRG MHz\" FROM dazudadu").size(), 3);
    // Stored forms the program reads back.
    const Rows bad = query(log, R"(SELECT Nr FROM dazudadu WHERE Data NOT GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]'
        OR "Czas GMT" NOT GLOB '[0-2][0-9]:[0-5][0-9]:[0-5][0-9]' OR "Koniec QSO" NOT GLOB '[0-2][0-9]:[0-5][0-9]:[0-5][0-9]'
        OR "QSL otrzymane" NOT IN (0, 1) OR "QSL wyslane" NOT IN (0, 1) OR CQ NOT IN ('TAK', 'NIE')
        OR "QRG MHz" NOT IN ('1,8','3,5','7,0','10','14','18','21','28','50','145','432','1200')
        OR "Typ emisji" NOT IN ('AM','CW','SSB','FM','SSTV','RTTY') OR Uwagi NOT IN ('QRM','QRN','QSB'))");
    // The query lists every contact whose date, times, flags, band, mode or remark fall outside
    // the stored forms checked; the first offender's Nr is printed.
    EXPECT_TRUE(bad.isEmpty()) << "first bad QSO: " << (bad.isEmpty() ? 0 : bad[0][0].toInt());

    const Rows station = query(dir + "/dane/radiostacja.DB", "SELECT Foto, Foto2, Foto3, Tlo_QSL, QTH FROM radiostacja");
    ASSERT_EQ(station.size(), 1);
    EXPECT_EQ(dz::picture::toImage(station[0][0].toByteArray()).size(), QSize(120, 90));
    // The first card design has a background picture; the others are left for the operator.
    EXPECT_EQ(dz::picture::toImage(station[0][2].toByteArray()).size(), QSize(459, 290));
    // Foto2 and Tlo_QSL are NULL, which the query helper turns into invalid values.
    EXPECT_FALSE(station[0][1].isValid() || station[0][3].isValid());

    const QVector<QStringList> book = callbook(dir + "/stacje/sp.dbf");
    EXPECT_GE(book.size(), 200);
    QSet<QString> calls;
    bool polish = false;
    for (const QStringList &r : book) {
        // Call signs are upper case and unique across the callbook, and each record's fourth field
        // is six characters long.
        EXPECT_EQ(r[0], r[0].toUpper());
        EXPECT_FALSE(calls.contains(r[0])) << r[0].toStdString();
        calls.insert(r[0]);
        EXPECT_EQ(r[3].size(), 6);
        // Polish letters appear only if the decoding through the header's code page succeeds.
        polish = polish || r[1].contains(QRegularExpression("[ąćęłńóśźżŁŚŹŻ]"));
    }
    EXPECT_TRUE(polish);
    // Every call sign used in the log is also found in the callbook.
    for (const QVariantList &r : query(log, "SELECT DISTINCT Znak_stacji FROM dazudadu"))
        EXPECT_TRUE(calls.contains(r[0].toString())) << r[0].toString().toStdString();
}

// The tool itself: its exit codes, and that its demo data is the same in every process.
TEST(SetupTool, ExitCodesAndRepeatableDemo) {
    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/tool";
    // Waits without a time limit and reports −1 when the process does not exit normally, for
    // example when it crashes.
    const auto run = [](const QStringList &args, QString *out = nullptr) {
        QProcess p;
        p.start(QStringLiteral(DZ_SETUP), args);
        p.waitForFinished(-1);
        if (out) *out = QString::fromLocal8Bit(p.readAllStandardOutput());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    // Missing arguments and an unknown option both give exit code 2.
    EXPECT_EQ(run({}), 2);
    EXPECT_EQ(run({dir, "--demo", "--bogus"}), 2);
    QString out;
    EXPECT_EQ(run({dir, "--demo"}, &out), 0);
    EXPECT_EQ(out.count("created "), 4) << out.toStdString();
    // A second run without --demo finds all four files and exits with 1.
    EXPECT_EQ(run({dir}, &out), 1);
    EXPECT_EQ(out.count("already exists, left untouched"), 4) << out.toStdString();

    const QString here = tmp.path() + "/here";
    // An in-process run into another folder must give byte-identical databases and the same
    // decoded callbook, showing that the demo data does not vary between processes.
    dz::setup::createTables(here, true);
    for (const QString f : {"dane/dazudadu.db", "dane/radiostacja.DB"})
        EXPECT_EQ(readFile(dir + "/" + f), readFile(here + "/" + f)) << f.toStdString();
    EXPECT_EQ(callbook(dir + "/stacje/sp.dbf"), callbook(here + "/stacje/sp.dbf"));
}
