/*
 * Tests the SQLite table backend against real database files made in a fresh temporary directory.
 * Each test writes its file through RawDb, a second plain SQLite connection. It then opens the
 * file with openSqliteBackend and checks what the backend reports: field kinds and widths taken
 * from declared column types, why an open fails, how values round-trip and how foreign values are
 * read, rowid order under keyset and positional reads, search and scan with and without indexes,
 * and writes refused by constraints or locks. A RawDb kept open next to the backend also plays
 * another program that writes to or locks the same file.
 */
#include "RawDb.h"
#include "data/EngineError.h"
#include "data/SqliteBackend.h"
#include "data/TableDefs.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <limits>

using namespace dz;
using namespace dz::test;

namespace {


// Builds a CREATE TABLE statement from a field list, taking each column type from tables::sqlType.
// Table and column names are double-quoted so that names with spaces, such as "Czas GMT", work.
// Columns keep the list's order, and the tests rely on this when they compare fields by index.
QString createSql(const QString &table, const FieldList &fields) {
    QStringList cols;
    for (const FieldDef &f : fields) cols << QStringLiteral("\"%1\" %2").arg(f.name, tables::sqlType(f));
    return QStringLiteral("CREATE TABLE \"%1\" (%2)").arg(table, cols.join(QStringLiteral(", ")));
}

// Reduces rows to their keys in the order the backend returned them, so that order checks compare
// plain vectors.
std::vector<qint64> keys(const std::vector<Row> &rows) {
    std::vector<qint64> out;
    for (const Row &r : rows) out.push_back(r.key);
    return out;
}

// Each test gets its own QTemporaryDir, so file names such as t.db can repeat across tests without
// clashing.
class SqliteTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }
    // Runs the SQL on a temporary RawDb that is destroyed at the end of the statement. Its
    // connection is therefore gone before the backend opens the file. Returns the full path for
    // tests that edit the file's bytes.
    QString make(const QString &name, const QString &sql) {
        RawDb(path(name)).exec(sql);
        return path(name);
    }
    // The bare file name is passed as the second argument too. The expected messages below show
    // the table being looked up by the file's base name: other.db looks for a table 'other'.
    std::unique_ptr<TableBackend> open(const QString &name, const tables::TableDef *def = nullptr) {
        return openSqliteBackend(path(name), name, def);
    }
    // Turns an open into a string so that failure messages can be compared with EXPECT_EQ. An
    // unexpected success yields "(opened)" and shows up as a mismatch. A backend that does open is
    // dropped at once.
    QString openError(const QString &name, const tables::TableDef *def = nullptr) {
        try {
            open(name, def);
        } catch (const EngineError &e) {
            return e.message();
        }
        return QStringLiteral("(opened)");
    }
};

using SqliteSchema = SqliteTest;

// Gives each declared type its own column, named "c" plus the case's index, in one table.
// SCOPED_TRACE ties a mismatch to its declaration. The cases cover letter case, blanks inside the
// parentheses, widths taken from the parenthesised number for string types, TEXT defaulting to
// width 255, DECIMAL(10,2) with no width, and an empty declaration falling back to Blob.
TEST_F(SqliteSchema, KindsAndWidthsFromDeclaredTypes) {
    struct Case {
        const char *decl;
        FieldKind kind;
        int size;
    };
    const Case cases[] = {
        {"INTEGER PRIMARY KEY AUTOINCREMENT", FieldKind::AutoInc, 0},
        {"VARCHAR(15)", FieldKind::String, 15},
        {"varchar(3)", FieldKind::String, 3},
        {"CHAR(8)", FieldKind::String, 8},
        {"NVARCHAR ( 40 )", FieldKind::String, 40},
        {"TEXT", FieldKind::String, 255},
        {"INTEGER", FieldKind::Integer, 0},
        {"int", FieldKind::Integer, 0},
        {"REAL", FieldKind::Float, 0},
        {"FLOAT", FieldKind::Float, 0},
        {"DOUBLE", FieldKind::Float, 0},
        {"NUMERIC", FieldKind::Float, 0},
        {"DECIMAL(10,2)", FieldKind::Float, 0},
        {"DATE", FieldKind::Date, 0},
        {"Time", FieldKind::Time, 0},
        {"DATETIME", FieldKind::DateTime, 0},
        {"TIMESTAMP", FieldKind::DateTime, 0},
        {"BOOLEAN", FieldKind::Boolean, 0},
        {"bool", FieldKind::Boolean, 0},
        {"LOGICAL", FieldKind::Boolean, 0},
        {"MEMO", FieldKind::Memo, 0},
        {"MEMO TEXT", FieldKind::Memo, 0},
        {"GRAPHIC", FieldKind::Graphic, 0},
        {"BLOB", FieldKind::Blob, 0},
        {"", FieldKind::Blob, 0},
    };
    QStringList cols;
    for (size_t i = 0; i < std::size(cases); ++i)
        cols << QStringLiteral("\"c %1\" %2").arg(i).arg(QLatin1String(cases[i].decl));
    make(QStringLiteral("kinds.db"), QStringLiteral("CREATE TABLE kinds (%1)").arg(cols.join(u',')));
    const auto b = open(QStringLiteral("kinds.db"));
    // This is an ASSERT so that the indexed loop below never reads past the reported fields.
    ASSERT_EQ(b->fields().size(), qsizetype(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].decl);
        EXPECT_EQ(b->fields()[i].name, QStringLiteral("c %1").arg(i));
        EXPECT_EQ(b->fields()[i].kind, cases[i].kind);
        EXPECT_EQ(b->fields()[i].size, cases[i].size);
    }

    // Only a column declared exactly INTEGER PRIMARY KEY is the rowid.
    make(QStringLiteral("pk.db"), QStringLiteral("CREATE TABLE pk (k INT PRIMARY KEY, v TEXT)"));
    // INT PRIMARY KEY does not count, so the column reads as a plain Integer. Only the
    // AUTOINCREMENT spelling in the first case gives AutoInc.
    EXPECT_EQ(open(QStringLiteral("pk.db"))->fields()[0].kind, FieldKind::Integer);
}

// Creates each program table from its own definition under an upper-cased table name, then opens
// it with that definition. Every field must come back with the same name, kind and size. So for
// every kind these definitions use, the declared type from tables::sqlType is read back as the
// kind it came from.
TEST_F(SqliteSchema, ProgramTablesReadBackAsDefined) {
    for (const tables::TableDef *def : {&tables::log(), &tables::station()}) {
        // The table is found by the file's base name whatever its letter case.
        const QString file = QFileInfo(def->fileName).fileName();
        make(file, createSql(def->tableName.toUpper(), def->fields));
        const auto b = open(file, def);
        // fileName reports the base name only, not the temporary directory's path.
        EXPECT_EQ(b->fileName(), file);
        ASSERT_EQ(b->fields().size(), def->fields.size());
        for (int i = 0; i < def->fields.size(); ++i) {
            SCOPED_TRACE(def->fields[i].name.toStdString());
            EXPECT_EQ(b->fields()[i].name, def->fields[i].name);
            EXPECT_EQ(b->fields()[i].kind, def->fields[i].kind);
            EXPECT_EQ(b->fields()[i].size, def->fields[i].size);
        }
    }
}

using SqliteOpen = SqliteTest;

// Prepares one file for each way an open can fail. One is absent, one is plain text, one carries
// the SQLite header string over filler pages, one is a valid database without the expected table,
// and one is a log table lacking two fields. Every failure must be the cannotOpen message with a
// specific reason.
TEST_F(SqliteOpen, FailuresSayWhatIsWrong) {
    FieldList partial = tables::log().fields;
    partial.removeAt(findField(partial, QStringLiteral("QTH")));
    partial.removeAt(findField(partial, QStringLiteral("Znak_stacji")));
    QFile text(path(QStringLiteral("text.db")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // 300 copies of a 20-byte line give 6000 bytes of text.
    text.write(QByteArray("Not a table at all.\n").repeated(300));
    text.close();
    QFile header(path(QStringLiteral("header.db")));
    ASSERT_TRUE(header.open(QIODevice::WriteOnly));
    // The 16 bytes are the 15-character header string plus its terminating NUL, followed by 8192
    // filler bytes. The start of the file therefore looks right, and the open still has to be
    // refused as not a database.
    header.write(QByteArray("SQLite format 3", 16) + QByteArray(8192, '\x5a'));
    header.close();
    make(QStringLiteral("other.db"), QStringLiteral("CREATE TABLE something (a TEXT)"));
    // The expected reason lists the missing fields as Znak_stacji, QTH, which is not the order in
    // which they were removed above.
    make(QStringLiteral("dazudadu.db"), createSql(QStringLiteral("dazudadu"), partial));

    struct Case {
        const char *file;
        const tables::TableDef *def;
        const char *why;
    };
    const Case cases[] = {
        {"missing.db", nullptr, "file does not exist"},
        {"text.db", nullptr, "not an SQLite database"},
        {"header.db", nullptr, "not an SQLite database"},
        {"other.db", nullptr, "no table 'other' in the file"},
        {"dazudadu.db", &tables::log(), "missing fields: Znak_stacji, QTH"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QString name = QString::fromLatin1(c.file);
        EXPECT_EQ(openError(name, c.def), msg::cannotOpen(name, QString::fromLatin1(c.why)));
    }
    // A failed open of a missing file must not leave an empty database behind.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("missing.db"))));
    // Without a definition the same file opens with what it has.
    EXPECT_EQ(open(QStringLiteral("dazudadu.db"))->fields().size(), partial.size());
}

// Fills a table with 3000 rows so that it spans many pages. Then it overwrites 300 bytes at every
// 8192-byte offset past the first 8192 bytes, leaving the start of the file, with the schema,
// intact. Each of four read paths must then throw an EngineError mentioning "malformed", rather
// than return normally.
TEST_F(SqliteOpen, DamagedPagesThrowInsteadOfCrashing) {
    const QString file =
        make(QStringLiteral("damaged.db"),
             QStringLiteral("CREATE TABLE damaged (a VARCHAR(40), b INTEGER);"
                            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                            "INSERT INTO damaged SELECT printf('row %d', i), i FROM n;"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray junk(300, '\0');
    // Each byte is i * 37 cut to a char, giving the pattern 0, 37, 74, 111 and so on.
    for (int i = 0; i < junk.size(); ++i) junk[i] = char(i * 37);
    // The comma operator seeks and then writes at each step. Writes happen only at offsets inside
    // the file, so the file is not lengthened.
    for (qint64 at = 4096 * 2; at < f.size(); at += 4096 * 2) f.seek(at), f.write(junk);
    f.close();
    const auto b = open(QStringLiteral("damaged.db"));  // the schema's page is whole
    // Counting, a full scan, a positional read mid-table and a position lookup: each reaches the
    // data through a different call.
    const std::function<void()> reads[] = {
        [&] { b->count(); },
        [&] { b->scan(std::nullopt, [](const Row &) { return true; }); },
        [&] { b->readRange(1500, 20); },
        [&] { b->positionOf(2000); },
    };
    for (const auto &read : reads) {
        try {
            read();
            // Reaching this line means the read returned normally, so the test is failed
            // explicitly.
            ADD_FAILURE() << "a damaged page was read without complaint";
        } catch (const EngineError &e) {
            EXPECT_TRUE(e.message().contains(u"malformed")) << e.what();
        }
    }
}

TEST_F(SqliteOpen, UnreadableFile) {
    // The permission check is skipped for root because file modes do not stop root from reading.
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    make(QStringLiteral("t.db"), QStringLiteral("CREATE TABLE t (a TEXT)"));
    // An empty permission set removes every read and write bit, so SQLite's open fails with
    // permission denied.
    QFile::setPermissions(path(QStringLiteral("t.db")), {});
    EXPECT_EQ(openError(QStringLiteral("t.db")),
              msg::cannotOpen(QStringLiteral("t.db"), QStringLiteral("the file cannot be read (permission denied)")));
}

// First, the other connection holds a write transaction with an uncommitted insert, and the
// backend's insert must fail with a message naming the file and the lock. Next, the other
// connection takes an exclusive lock, and a fresh open must fail with the locked reason. The
// backend opened before the lock must still work once the other connection is gone.
TEST_F(SqliteOpen, LockedFileRefusesOpenAndWrites) {
    make(QStringLiteral("t.db"), QStringLiteral("CREATE TABLE t (a TEXT); INSERT INTO t VALUES ('x')"));
    const auto b = open(QStringLiteral("t.db"));
    {
        RawDb other(path(QStringLiteral("t.db")));
        other.exec(QStringLiteral("BEGIN IMMEDIATE; INSERT INTO t VALUES ('other')"));
        try {
            b->insert({QStringLiteral("mine")});
            ADD_FAILURE() << "insert went through a lock";
        } catch (const EngineError &e) {
            EXPECT_TRUE(e.message().contains(u"'t.db'")) << e.what();
            EXPECT_TRUE(e.message().contains(u"locked by another program")) << e.what();
        }
        // ROLLBACK discards the 'other' row. Exclusive locking mode plus BEGIN EXCLUSIVE then
        // keeps every other connection out, readers included.
        other.exec(QStringLiteral("ROLLBACK; PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE"));
        EXPECT_EQ(openError(QStringLiteral("t.db")),
                  msg::cannotOpen(QStringLiteral("t.db"), QStringLiteral("the file is locked by another program")));
    }
    // The block has ended, so the other connection is closed. A count of 1 shows that neither the
    // rolled-back insert nor the refused one left a row.
    EXPECT_EQ(b->count(), 1);
    b->insert({QStringLiteral("mine")});
    EXPECT_EQ(b->count(), 2);
}

using SqliteValues = SqliteTest;

// Holds one field of each kind. Nr, the AutoInc field, comes first, so values[0] is always the
// record key. Only Tekst has a width.
const FieldList kindFields{
    {QStringLiteral("Nr"), FieldKind::AutoInc},      {QStringLiteral("Tekst"), FieldKind::String, 40},
    {QStringLiteral("Liczba"), FieldKind::Integer},  {QStringLiteral("QRG"), FieldKind::Float},
    {QStringLiteral("Data"), FieldKind::Date},       {QStringLiteral("Czas GMT"), FieldKind::Time},
    {QStringLiteral("Chwila"), FieldKind::DateTime}, {QStringLiteral("QSL"), FieldKind::Boolean},
    {QStringLiteral("Notatki"), FieldKind::Memo},    {QStringLiteral("Foto"), FieldKind::Graphic},
    {QStringLiteral("Dane"), FieldKind::Blob},
};

// Inserts three rows and reads each back, comparing both value and QVariant type. The first row
// holds non-ASCII text with quotes, an integer beyond 32 bits, a leap day, and bytes with NULs.
// The second holds empty, zero and earliest values. The third is entirely null. The null given for
// Nr must come back as the key the insert returned.
TEST_F(SqliteValues, EveryKindRoundTripsInItsStoredForm) {
    make(QStringLiteral("vals.db"), createSql(QStringLiteral("vals"), kindFields));
    const auto b = open(QStringLiteral("vals.db"));
    const QVector<QVector<QVariant>> rows{
        {QVariant(), QStringLiteral("Zażółć gęślą jaźń \"SP9\""), qlonglong(-9000000000LL), 14.0745, QDate(2024, 2, 29),
         QTime(23, 59, 58), QDateTime(QDate(1999, 12, 31), QTime(7, 5, 9)), true,
         QStringLiteral("linia 1\nlinia 2 – ąę"), QByteArray("\x89PNG\0\x01", 6), QByteArray(3, '\0')},
        {QVariant(), QStringLiteral(""), qlonglong(0), 0.0, QDate(1, 1, 1), QTime(0, 0),
         QDateTime(QDate(2000, 1, 1), QTime(0, 0)), false, QStringLiteral(""), QByteArray(""), QByteArray("")},
        QVector<QVariant>(kindFields.size()),
    };
    for (const auto &values : rows) {
        const RecordKey key = b->insert(values);
        const auto back = b->read(key);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->values[0], QVariant(qlonglong(key)));
        for (int i = 1; i < kindFields.size(); ++i) {
            SCOPED_TRACE(kindFields[i].name.toStdString());
            EXPECT_EQ(back->values[i], values[i]);
            EXPECT_EQ(back->values[i].typeId(), values[i].typeId());
        }
    }
    // Other tools read the file: the stored forms are fixed.
    RawDb raw(path(QStringLiteral("vals.db")));
    // Concatenates the storage classes and text forms of row 1. Dates are stored as yyyy-MM-dd,
    // times as HH:mm:ss, and date-times with a T separator. The boolean true is stored as the
    // integer 1; Memo is stored as text; Graphic and Blob are stored as blobs.
    const QString row1 = raw.text(QStringLiteral(
        "SELECT typeof(\"Tekst\")||typeof(\"Liczba\")||typeof(\"QRG\")||'|'||\"Data\"||'|'||\"Czas "
        "GMT\"||'|'||\"Chwila\"||'|'"
        "||quote(\"QSL\")||typeof(\"Notatki\")||typeof(\"Foto\")||typeof(\"Dane\") FROM vals WHERE rowid = 1"));
    EXPECT_EQ(row1, QStringLiteral("textintegerreal|2024-02-29|23:59:58|1999-12-31T07:05:09|1textblobblob"));
    // Row 2 yields "0001-01-01", then 0 for false, then '' for the empty Tekst. The year keeps
    // four digits, and an empty string stays distinct from NULL.
    EXPECT_EQ(raw.text(QStringLiteral("SELECT \"Data\"||quote(\"QSL\")||quote(\"Tekst\") FROM vals WHERE rowid = 2")),
              QStringLiteral("0001-01-010''"));
    // coalesce over every non-key column is NULL only if all of them are NULL. This proves that a
    // default-constructed value list stores NULLs, not empty strings or zeros.
    EXPECT_EQ(raw.text(QStringLiteral(
                  "SELECT count(*) FROM vals WHERE rowid = 3 AND coalesce(\"Tekst\", \"Liczba\", \"QRG\","
                  "\"Data\", \"Czas GMT\", \"Chwila\", \"QSL\", \"Notatki\", \"Foto\", \"Dane\") IS NULL")),
              QStringLiteral("1"));
}

// Each typed note would change if stored or read as a number: leading zeros, an exponent,
// surrounding blanks, a decimal comma. Each must come back from Notatki exactly as typed.
TEST_F(SqliteValues, NotesThatLookLikeNumbersStayAsTyped) {
    make(QStringLiteral("vals.db"), createSql(QStringLiteral("vals"), kindFields));
    const auto b = open(QStringLiteral("vals.db"));
    const int notes = findField(b->fields(), QStringLiteral("Notatki"));
    for (const char *typed : {"007", "1e3", " 12 ", "3,5"}) {
        QVector<QVariant> values(kindFields.size());
        values[notes] = QString::fromLatin1(typed);
        const RecordKey key = b->insert(values);
        EXPECT_EQ(b->read(key)->values[notes], QVariant(QString::fromLatin1(typed))) << typed;
    }
}

// Writes values with plain SQL, bypassing the backend's own encoding, and checks how they are
// read. Text that does not parse as the field's kind becomes null instead of throwing, and so do
// impossible dates such as 30 February or month 13. Some loose forms are accepted: a date followed
// by a time, a time without seconds, fractional seconds dropped, a blank as the date-time
// separator, 'true' as a boolean, an integer padded with blanks, a real from text or from an
// integer, and text from an integer.
TEST_F(SqliteValues, ForeignValuesReadTolerantly) {
    make(QStringLiteral("vals.db"), createSql(QStringLiteral("vals"), kindFields));
    struct Case {
        const char *column;
        const char *stored;
        QVariant expected;
    };
    const Case cases[] = {
        {"Data", "'yesterday'", QVariant()},
        {"Data", "'2024-02-30'", QVariant()},
        {"Data", "20240101", QVariant()},
        {"Data", "'2024-05-01 10:00:00'", QDate(2024, 5, 1)},
        {"Czas GMT", "'25:99'", QVariant()},
        {"Czas GMT", "'10:20'", QTime(10, 20)},
        {"Czas GMT", "'10:20:30.250'", QTime(10, 20, 30)},
        {"Czas GMT", "'10:20:3x'", QVariant()},
        {"Chwila", "'2024-05-01 10:20:30'", QDateTime(QDate(2024, 5, 1), QTime(10, 20, 30))},
        {"Chwila", "'2024-13-01T00:00:00'", QVariant()},
        {"Chwila", "'2024-05-01'", QVariant()},
        {"QSL", "'maybe'", QVariant()},
        {"QSL", "'true'", true},
        {"QSL", "x'00'", QVariant()},
        {"Liczba", "'12abc'", QVariant()},
        {"Liczba", "' 42 '", qlonglong(42)},
        {"Liczba", "2.5", QVariant()},
        {"QRG", "'x'", QVariant()},
        {"QRG", "'7.05'", 7.05},
        {"QRG", "3", 3.0},
        {"Tekst", "123", QStringLiteral("123")},
    };
    RawDb raw(path(QStringLiteral("vals.db")));
    raw.exec(QStringLiteral("BEGIN"));
    // The stored column is a SQL literal inserted as is, so quoted text, bare numbers and the
    // x'00' blob keep their storage classes. Rows get rowids in case order, so row i of the scan
    // matches case i.
    for (const Case &c : cases)
        raw.exec(QStringLiteral("INSERT INTO vals (\"%1\") VALUES (%2)")
                     .arg(QLatin1String(c.column), QLatin1String(c.stored)));
    raw.exec(QStringLiteral("COMMIT"));
    const auto b = open(QStringLiteral("vals.db"));
    std::vector<Row> rows;
    // No hint means every row is visited. The comma expression stores the row and then returns
    // true, which continues the scan.
    b->scan(std::nullopt, [&](const Row &r) { return rows.push_back(r), true; });
    ASSERT_EQ(rows.size(), std::size(cases));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(std::string(cases[i].column) + " = " + cases[i].stored);
        EXPECT_EQ(rows[i].values[findField(kindFields, QLatin1String(cases[i].column))], cases[i].expected);
    }
}

using SqliteOrder = SqliteTest;

// Rowids are inserted out of order and include -5 and the largest qint64, so the natural order is
// -5, 10, 20, 30, max. readAfter(k, n) returns up to n keys greater than k in ascending order, and
// readBefore returns the n keys just below k, also ascending; a null key means the start or the
// end. readRange takes 0-based positions. For example, readAfter(15, 1) gives 20 even though 15 is
// not a key.
TEST_F(SqliteOrder, NaturalOrderAndKeysetReadsAtTheEdges) {
    constexpr qint64 top = std::numeric_limits<qint64>::max();
    make(QStringLiteral("radiostacja.DB"),
         QStringLiteral(
             "CREATE TABLE radiostacja (\"Znak\" VARCHAR(15));"
             "INSERT INTO radiostacja (rowid, \"Znak\") VALUES (30, 'd'), (10, 'b'), (20, 'c'), (%1, 'e'), (-5, 'a')")
             .arg(top));
    const auto b = open(QStringLiteral("radiostacja.DB"));
    using K = std::vector<qint64>;
    EXPECT_EQ(b->count(), 5);
    EXPECT_EQ(keys(b->readAfter(std::nullopt, 2)), (K{-5, 10}));
    // Ten keys are asked for, but only 30 and max follow 20.
    EXPECT_EQ(keys(b->readAfter(20, 10)), (K{30, top}));
    EXPECT_EQ(keys(b->readAfter(15, 1)), (K{20}));
    EXPECT_EQ(keys(b->readAfter(top, 3)), K{});
    EXPECT_EQ(keys(b->readBefore(std::nullopt, 2)), (K{30, top}));
    // Everything below 30 comes back in ascending order, not nearest first.
    EXPECT_EQ(keys(b->readBefore(30, 10)), (K{-5, 10, 20}));
    EXPECT_EQ(keys(b->readBefore(-5, 2)), K{});
    EXPECT_EQ(keys(b->readRange(0, 2)), (K{-5, 10}));
    EXPECT_EQ(keys(b->readRange(3, 10)), (K{30, top}));
    // Position 5 equals the row count, so the range is empty.
    EXPECT_EQ(keys(b->readRange(5, 1)), K{});
    const K all{-5, 10, 20, 30, top};
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(b->positionOf(all[i]), qint64(i));
    // A key that is absent gives -1 rather than the position where it would fall.
    EXPECT_EQ(b->positionOf(15), -1);
    EXPECT_EQ(b->read(20)->values, QVector<QVariant>{QStringLiteral("c")});
    EXPECT_FALSE(b->read(15).has_value());
}

// Positions are remembered between calls; every kind of write must leave them true.
TEST_F(SqliteOrder, PositionsStayTrueThroughWrites) {
    // Creates 1000 rows with rowids 3, 6, ..., 3000. The gaps let another connection insert
    // between existing keys, for example 1001 between 999 and 1002.
    make(QStringLiteral("t.db"),
         QStringLiteral("CREATE TABLE t (a TEXT);"
                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                        "INSERT INTO t (rowid, a) SELECT i * 3, 'x' FROM n"));
    const auto b = open(QStringLiteral("t.db"));
    // This connection is both the source of the expected order and the outside writer.
    RawDb other(path(QStringLiteral("t.db")));
    // Reads the expected rowid order straight from SQLite on each call. It then compares the
    // backend's count, positionOf and three-row readRange at positions 0, 1, 127 to 129, 500, 1000
    // and the last two. An empty read is expected at position n. Positions outside 0..n-1 are
    // skipped, so short tables are still handled.
    auto check = [&](const char *after) {
        SCOPED_TRACE(after);
        std::vector<qint64> expected;
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(other.db, "SELECT rowid FROM t ORDER BY rowid", -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW) expected.push_back(sqlite3_column_int64(s, 0));
        sqlite3_finalize(s);
        const qint64 n = qint64(expected.size());
        ASSERT_EQ(b->count(), n);
        for (qint64 p :
             {qint64(0), qint64(1), qint64(127), qint64(128), qint64(129), qint64(500), qint64(1000), n - 2, n - 1}) {
            if (p < 0 || p >= n) continue;
            EXPECT_EQ(b->positionOf(expected[size_t(p)]), p) << "position " << p;
            // Near the end, fewer than three keys are wanted: at n - 1, only one.
            const std::vector<qint64> want(expected.begin() + p, expected.begin() + std::min(n, p + 3));
            EXPECT_EQ(keys(b->readRange(p, 3)), want) << "position " << p;
        }
        EXPECT_TRUE(b->readRange(n, 3).empty());
    };
    check("open");
    for (int i = 0; i < 30; ++i) b->insert({QStringLiteral("new")});  // past position 1024, a stride boundary
    check("own inserts across a stride");
    // Removes rowid 600, which is at position 199 at this point. The following insert gets a key
    // above the current largest.
    b->remove(3 * 200);
    b->insert({QStringLiteral("after")});
    check("own delete, then insert");
    b->update(3 * 300, {QStringLiteral("changed")});
    // Changes made by the outside connection: 1001 lands between existing keys, and removing rowid
    // 30 shifts every later position down by one.
    other.exec(QStringLiteral("INSERT INTO t (rowid, a) VALUES (1001, 'other'); DELETE FROM t WHERE rowid = 30"));
    check("another program's writes");
    // The trigger deletes the smallest rowid whenever a row with a = 'roll' is inserted. The
    // backend's own insert therefore also removes a row it never named.
    other.exec(
        QStringLiteral("CREATE TRIGGER keep AFTER INSERT ON t WHEN new.a = 'roll' "
                       "BEGIN DELETE FROM t WHERE rowid = (SELECT min(rowid) FROM t); END"));
    check("a trigger made");
    b->insert({QStringLiteral("roll")});
    check("own insert that a trigger answered");
}

// Records shared by the locate and scan tests.
class SqliteSearch : public SqliteTest, public ::testing::WithParamInterface<bool> {
protected:
    std::unique_ptr<TableBackend> b;
    // Creates five rows with rowids 1 to 5: case variants of a call sign, spellings of a Polish
    // city differing in case and diacritics, and NULLs. With the parameter true, plain and NOCASE
    // indexes are added too. The same expectations must then hold whether or not SQLite can use an
    // index.
    void SetUp() override {
        QString sql = createSql(QStringLiteral("dazudadu"), tables::log().fields) +
                      QStringLiteral(
                          ";INSERT INTO dazudadu (\"Znak_stacji\", \"QTH\", \"Data\") VALUES"
                          "('SP9ABC', 'Kraków', '2024-01-01'), ('sp9abc', 'ŁÓDŹ', '2024-01-02'),"
                          "('SP9ABCD', 'łódź', NULL), ('SP_ABC', 'Łodź', '2024-01-02'), (NULL, 'Zielona Góra', NULL)");
        if (GetParam())
            sql += QStringLiteral(
                ";CREATE INDEX dazudadu_znak ON dazudadu(\"Znak_stacji\");"
                "CREATE INDEX dazudadu_znak_nocase ON dazudadu(\"Znak_stacji\" COLLATE NOCASE);"
                "CREATE INDEX dazudadu_qth ON dazudadu(\"QTH\")");
        make(QStringLiteral("dazudadu.db"), sql);
        // Opening with the log definition gives fields the program's order and kinds.
        b = open(QStringLiteral("dazudadu.db"), &tables::log());
    }
    // Turns a column name into its index in the backend's field list.
    int field(const char *name) const { return findField(b->fields(), QLatin1String(name)); }
};

// locate returns the key of the first row, in key order, whose whole value equals the value, or
// nullopt. Ignoring case extends to Polish letters: łódź finds row 2 before row 3. Diacritics
// still count: łodź finds only row 4. _ and % are matched literally, and a prefix or part of a
// value does not match. A null value finds the row whose field is NULL, and a QDate matches the
// stored date.
TEST_P(SqliteSearch, LocateFindsWholeValuesInOrder) {
    struct Case {
        const char *field;
        QVariant value;
        bool ignoreCase;
        std::optional<RecordKey> found;
    };
    const Case cases[] = {
        {"Znak_stacji", QStringLiteral("sp9abc"), false, 2},
        {"Znak_stacji", QStringLiteral("SP9ABC"), false, 1},
        {"Znak_stacji", QStringLiteral("Sp9AbC"), false, std::nullopt},
        {"Znak_stacji", QStringLiteral("sp9abc"), true, 1},
        {"Znak_stacji", QStringLiteral("sp9abcd"), true, 3},
        {"Znak_stacji", QStringLiteral("SP9AB"), true, std::nullopt},
        {"Znak_stacji", QStringLiteral("SP9AB_"), true, std::nullopt},
        {"Znak_stacji", QStringLiteral("SP%"), true, std::nullopt},
        {"QTH", QStringLiteral("łódź"), true, 2},
        {"QTH", QStringLiteral("łódź"), false, 3},
        {"QTH", QStringLiteral("łodź"), true, 4},
        {"QTH", QStringLiteral("ŁÓD_"), true, std::nullopt},
        {"QTH", QStringLiteral("zielona góra"), true, 5},
        {"QTH", QStringLiteral("góra"), true, std::nullopt},
        {"Data", QDate(2024, 1, 2), true, 2},
        {"Znak_stacji", QVariant(), false, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value.toString().toStdString() +
                     (c.ignoreCase ? " (any case)" : ""));
        EXPECT_EQ(b->locate(field(c.field), c.value, c.ignoreCase), c.found);
    }
}

TEST_P(SqliteSearch, ScanVisitsHintCandidatesInOrder) {
    // Collects visited keys, and returns false once stopAfter keys are held, which stops the scan.
    // So stopAfter 2 gives 1, 2.
    auto visited = [&](std::optional<FilterHint> hint, int stopAfter = 100) {
        std::vector<qint64> out;
        b->scan(hint, [&](const Row &r) {
            out.push_back(r.key);
            return int(out.size()) < stopAfter;
        });
        return out;
    };
    using K = std::vector<qint64>;
    EXPECT_EQ(visited(std::nullopt), (K{1, 2, 3, 4, 5}));
    EXPECT_EQ(visited(std::nullopt, 2), (K{1, 2}));
    // A filter that ignores letter case must still see every candidate.
    EXPECT_EQ(visited(FilterHint{field("Znak_stacji"), QStringLiteral("SP9ABC")}), (K{1, 2}));
    EXPECT_EQ(visited(FilterHint{field("Data"), QDate(2024, 1, 2)}), (K{2, 4}));
    // Only rows 2 and 3 and the ascending order are required here, so the backend may offer more
    // candidates than the exact matches.
    const K polish = visited(FilterHint{field("QTH"), QStringLiteral("łódź")});
    const K both{2, 3};
    EXPECT_TRUE(std::includes(polish.begin(), polish.end(), both.begin(), both.end()));
    EXPECT_TRUE(std::is_sorted(polish.begin(), polish.end()));

    // A visitor may scan again (the filter of another cursor on the same backend).
    int inner = 0;
    // The outer hint visits rows 1 and 2. For each of them, an inner scan with the same hint
    // yields two rows, so inner becomes 2 × 2 = 4. This shows a scan may be started from inside
    // another scan's visitor.
    b->scan(FilterHint{field("Znak_stacji"), QStringLiteral("sp9abc")}, [&](const Row &) {
        inner += int(visited(FilterHint{field("Znak_stacji"), QStringLiteral("sp9abc")}).size());
        return true;
    });
    EXPECT_EQ(inner, 4);
}

// Runs every SqliteSearch test once without the extra indexes and once with them.
INSTANTIATE_TEST_SUITE_P(SqliteIndexed, SqliteSearch, ::testing::Bool());

using SqliteWrite = SqliteTest;

// A unique index on Znak_stacji refuses duplicates. Four refused writes must give the program's
// own messages and leave the file byte for byte as before: a duplicate insert, an update into a
// duplicate, and an update and a removal of a deleted key. A valid update must then go through. A
// NOT NULL column must be reported as required, and its refusal carries SQLite's own wording.
TEST_F(SqliteWrite, RefusedWriteLeavesTheFileUnchanged) {
    const QString file =
        make(QStringLiteral("dazudadu.db"), createSql(QStringLiteral("dazudadu"), tables::log().fields) +
                                                QStringLiteral(";CREATE UNIQUE INDEX u ON dazudadu(\"Znak_stacji\")"));
    const auto b = open(QStringLiteral("dazudadu.db"), &tables::log());
    const int znak = findField(b->fields(), QStringLiteral("Znak_stacji"));
    QVector<QVariant> values(b->fields().size());
    values[znak] = QStringLiteral("SP1AAA");
    const RecordKey first = b->insert(values);
    values[znak] = QStringLiteral("SP2BBB");
    const RecordKey second = b->insert(values);
    // An empty value list inserts a row too. Removing it at once leaves gone as the key of a
    // record that no longer exists.
    const RecordKey gone = b->insert({});
    b->remove(gone);

    auto bytes = [&] {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    };
    // The snapshot is taken after every setup write, so any later change to the bytes comes from a
    // refused write.
    const QByteArray before = bytes();
    auto refusal = [&](const std::function<void()> &write) {
        try {
            write();
        } catch (const EngineError &e) {
            return e.message();
        }
        return QStringLiteral("(written)");
    };
    values[znak] = QStringLiteral("SP1AAA");
    EXPECT_EQ(refusal([&] { b->insert(values); }), msg::keyViolation());
    EXPECT_EQ(refusal([&] { b->update(second, values); }), msg::keyViolation());
    EXPECT_EQ(refusal([&] { b->update(gone, values); }), msg::recordDeleted());
    EXPECT_EQ(refusal([&] { b->remove(gone); }), msg::recordDeleted());
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(b->read(second)->values[znak], QStringLiteral("SP2BBB"));
    // Only first and second remain after the refused writes.
    EXPECT_EQ(b->count(), 2);
    values[znak] = QStringLiteral("SP1AAB");
    b->update(first, values);
    EXPECT_EQ(b->read(first)->values[znak], QStringLiteral("SP1AAB"));

    // Other constraints are refused with SQLite's own words.
    make(QStringLiteral("t.db"), QStringLiteral("CREATE TABLE t (a VARCHAR(5) NOT NULL)"));
    const auto t = open(QStringLiteral("t.db"));
    EXPECT_TRUE(t->fields()[0].required);
    EXPECT_TRUE(refusal([&] { t->insert({QVariant()}); }).contains(u"NOT NULL constraint failed"));
    EXPECT_EQ(t->count(), 0);
}

// Opened without a definition, so the first field's kind comes from its declared type. The value
// 100 given for it is ignored. Keys run 1, 2, 3, and after 3 is removed the next insert gets 4, so
// keys are not reused. Updating the key field to 2 leaves the key at 4.
TEST_F(SqliteWrite, AutoIncIsAssignedAndNeverReused) {
    make(QStringLiteral("dazudadu.db"), createSql(QStringLiteral("dazudadu"), tables::log().fields));
    const auto b = open(QStringLiteral("dazudadu.db"));
    QVector<QVariant> values(b->fields().size());
    values[0] = qlonglong(100);
    EXPECT_EQ(b->insert(values), 1);
    EXPECT_EQ(b->insert(values), 2);
    EXPECT_EQ(b->insert(values), 3);
    b->remove(3);
    EXPECT_EQ(b->insert(values), 4);
    EXPECT_EQ(b->read(4)->values[0], QVariant(qlonglong(4)));
    values[0] = qlonglong(2);
    b->update(4, values);
    EXPECT_EQ(b->read(4)->values[0], QVariant(qlonglong(4)));
}

// Two backends share one file. changedElsewhere reports true once after another connection's
// write, then false until the next one. A backend's own insert does not count for itself, but it
// does count for the other backend. A raw delete is seen by both, and reload brings the count up
// to date.
TEST_F(SqliteWrite, ChangesElsewhereAreSeenOnce) {
    make(QStringLiteral("t.db"), QStringLiteral("CREATE TABLE t (a TEXT)"));
    const auto a = open(QStringLiteral("t.db"));
    const auto b = open(QStringLiteral("t.db"));
    EXPECT_FALSE(a->changedElsewhere());
    b->insert({QStringLiteral("b")});
    EXPECT_TRUE(a->changedElsewhere());
    EXPECT_FALSE(a->changedElsewhere());
    // a's count includes the row that b inserted.
    EXPECT_EQ(a->count(), 1);
    a->insert({QStringLiteral("a")});
    EXPECT_FALSE(a->changedElsewhere());
    EXPECT_TRUE(b->changedElsewhere());
    RawDb(path(QStringLiteral("t.db"))).exec(QStringLiteral("DELETE FROM t"));
    EXPECT_TRUE(a->changedElsewhere());
    EXPECT_TRUE(b->changedElsewhere());
    a->reload();
    EXPECT_EQ(a->count(), 0);
}

}  // namespace
