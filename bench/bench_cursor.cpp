// Times the cursor on SQLite logs of 1,000 and 1,000,000 records against plain SQLite doing the
// same work on the same file, and prints each figure with its ratio and target.
//   dazudadu_bench [--quick]    (--quick: the 1,000-record log only; --callbook: the callbook only)
//   dazudadu_bench --memo       (the notes box showing long notes, bench_memo.cpp)
//   dazudadu_bench --printout [--quick]    the log printout (bench_printout.cpp)

#include "BenchCommon.h"
#include "data/Cursor.h"
#include "data/SqliteBackend.h"
#include "data/TableDefs.h"
#include "data/TableBackend.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

using namespace dz;

void benchBackup(const QString &log, int records);  // bench_backup.cpp
int backupMemoryChild(const QString &mode, const QString &workDir);
namespace dz::bench {
int adifChild(const QStringList &args);  // bench_adif.cpp
void benchAdif(bool quick);
}  // namespace dz::bench

namespace {

using dz::measure::median;
using dz::measure::millis;
using dz::measure::peakKb;

void print(const char *figure, int records, double ours, double raw, double target) {
    dz::measure::ratioLine(figure, records, ours, raw, target);
}

constexpr const char *kMiddleCall = "SO9MID";  // no made-up call sign starts with SO

[[noreturn]] void die(const char *what, sqlite3 *db) {
    std::fprintf(stderr, "%s: %s\n", what, db ? sqlite3_errmsg(db) : "");
    std::exit(1);
}

void exec(sqlite3 *db, const QByteArray &sql) {
    char *err = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &err) != SQLITE_OK) die(err, nullptr);
}

QByteArray quoted(const QString &name) {
    return '"' + name.toUtf8().replace('"', "\"\"") + '"';
}

// A log as the set-up tool makes it, filled with made-up contacts: call signs repeat about
// every 50,000 records, and the record in the middle holds a call sign of its own.
void generate(const QString &file, int records) {
    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(file).constData(), &db) != SQLITE_OK) die("open", db);
    const tables::TableDef &def = tables::log();
    QByteArray columns, names, marks;
    for (const FieldDef &f : def.fields) {
        columns += (columns.isEmpty() ? "" : ", ") + quoted(f.name) + ' ' + tables::sqlType(f).toUtf8();
        if (f.kind == FieldKind::AutoInc) continue;
        names += (names.isEmpty() ? "" : ", ") + quoted(f.name);
        marks += marks.isEmpty() ? "?" : ", ?";
    }
    exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; CREATE TABLE dazudadu (" + columns + ")");
    sqlite3_stmt *ins = nullptr;
    const QByteArray sql = "INSERT INTO dazudadu (" + names + ") VALUES (" + marks + ")";
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &ins, nullptr) != SQLITE_OK) die("prepare", db);
    static const char *modes[] = {"SSB", "CW", "FT8", "RTTY", "FM"};
    static const char *qrgs[] = {"3.650", "7.074", "14.074", "14.205", "21.300", "28.450"};
    static const char *names_[] = {"Jan", "Zbigniew", "Łukasz", "Anna", "Grzegorz", "Małgorzata"};
    static const char *qths[] = {"Kraków", "Łódź", "Gdańsk", "Zielona Góra", "Poznań", "Wrocław"};
    auto text = [&](int col, const QByteArray &t) {
        sqlite3_bind_text(ins, col, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    };
    exec(db, "BEGIN");
    char buf[64];
    for (int i = 0; i < records; ++i) {
        const int c = i % 50000;
        std::snprintf(buf, sizeof buf, "SP%d%c%c%c", c % 10, 'A' + c / 10 % 26, 'A' + c / 260 % 26,
                      'A' + c / 6760 % 26);
        const QByteArray call = i == records / 2 ? QByteArray(kMiddleCall) : QByteArray(buf);
        const int day = i / 40;
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", 1990 + day / 336 % 35, 1 + day / 28 % 12, 1 + day % 28);
        text(1, buf);
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", i / 60 % 24, i % 60, i * 7 % 60);
        text(2, buf);
        text(3, qrgs[i % 6]);
        text(4, call);
        text(5, i % 3 ? "" : "CQ");
        text(6, modes[i % 5]);
        text(7, i % 5 == 1 ? "599" : "59");
        text(8, i % 4 ? QByteArray() : QByteArray("QSO przez przemiennik"));
        text(9, i % 5 == 1 ? "579" : "57");
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", i / 60 % 24, (i + 3) % 60, i * 7 % 60);
        text(10, buf);
        text(11, names_[i % 6]);
        text(12, qths[i % 6]);
        sqlite3_bind_int(ins, 13, i % 2);
        sqlite3_bind_int(ins, 14, i % 3 == 0);
        if (i % 10 == 0)
            text(15, "Notatka do łączności");
        else
            sqlite3_bind_null(ins, 15);
        if (sqlite3_step(ins) != SQLITE_DONE) die("insert", db);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    exec(db,
         "COMMIT; CREATE INDEX dazudadu_znak ON dazudadu(\"Znak_stacji\");"
         "CREATE INDEX dazudadu_znak_nocase ON dazudadu(\"Znak_stacji\" COLLATE NOCASE)");
    sqlite3_close(db);
}

// What a program reading the file itself would build for each column.
QVariant rawValue(sqlite3_stmt *s, int col) {
    switch (sqlite3_column_type(s, col)) {
        case SQLITE_INTEGER:
            return qlonglong(sqlite3_column_int64(s, col));
        case SQLITE_FLOAT:
            return sqlite3_column_double(s, col);
        case SQLITE_TEXT:
            return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, col)),
                                     sqlite3_column_bytes(s, col));
        case SQLITE_BLOB:
            return QByteArray(static_cast<const char *>(sqlite3_column_blob(s, col)), sqlite3_column_bytes(s, col));
    }
    return {};
}

// Every value is looked at, so neither side can skip work.
qint64 weigh(const QVariant &v) {
    return v.typeId() == QMetaType::QString ? v.toString().size() : v.isValid();
}

class Raw {
public:
    explicit Raw(const QString &file) {
        if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            die("raw open", db_);
    }
    ~Raw() {
        for (sqlite3_stmt *s : stmts_) sqlite3_finalize(s);
        sqlite3_close(db_);
    }
    sqlite3 *db() const { return db_; }
    qint64 count() {
        sqlite3_stmt *s = prepare("SELECT count(*) FROM dazudadu");
        const qint64 n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
        sqlite3_reset(s);
        return n;
    }
    sqlite3_stmt *prepare(const QByteArray &sql) {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(db_, sql.constData(), -1, &s, nullptr) != SQLITE_OK) die(sql.constData(), db_);
        stmts_.push_back(s);
        return s;
    }
    void bindText(sqlite3_stmt *s, int i, const char *t) { sqlite3_bind_text(s, i, t, -1, SQLITE_STATIC); }
    // Steps to the end, reading every column of every row; returns the weight of what was read.
    qint64 drain(sqlite3_stmt *s) {
        qint64 w = 0;
        while (sqlite3_step(s) == SQLITE_ROW)
            for (int c = 0, n = sqlite3_column_count(s); c < n; ++c) w += weigh(rawValue(s, c));
        sqlite3_reset(s);
        return w;
    }

private:
    sqlite3 *db_ = nullptr;
    std::vector<sqlite3_stmt *> stmts_;
};

// Runs both sides in turns so that a noisy neighbour hurts them alike.
std::pair<double, double> compare(int rounds, const std::function<void()> &ours, const std::function<void()> &raw,
                                  const std::function<void()> &untimed = {}) {
    std::vector<double> a, b;
    for (int i = 0; i < rounds; ++i) {
        if (untimed) untimed();
        a.push_back(millis(ours));
        b.push_back(millis(raw));
    }
    return {median(a), median(b)};
}

qint64 readCurrent(Cursor &c) {
    qint64 w = 0;
    for (int f = 0; f < c.fields().size(); ++f) w += weigh(c.value(f));
    return w;
}

qint64 sink = 0;  // keeps the compiler from dropping the reads

// What a cursor pays the first time it places a record after opening the file: a Locate (the
// search, plus the record's position, which SQLite can only count), and a page read by
// position as the printout reads its page N.
void firstPlacings(const QString &file, int records, const char *suffix) {
    const tables::TableDef &def = tables::log();
    const bool big = records > 100000;
    const QString callLower = QString::fromLatin1(QByteArray(kMiddleCall).toLower());
    Raw raw(file);
    sqlite3_stmt *find =
        raw.prepare("SELECT rowid FROM dazudadu WHERE \"Znak_stacji\" = ? COLLATE NOCASE ORDER BY rowid LIMIT 1");
    sqlite3_stmt *before = raw.prepare("SELECT count(*) FROM dazudadu WHERE rowid < ?");
    std::unique_ptr<Cursor> cursor;
    auto [o1, r1] = compare(
        big ? 9 : 50,
        [&] {
            if (!cursor->locate(QStringLiteral("Znak_stacji"), callLower, true)) die("locate failed", nullptr);
            sink += readCurrent(*cursor) + cursor->recNo();
        },
        [&] {
            raw.bindText(find, 1, QByteArray(kMiddleCall).toLower().constData());
            if (sqlite3_step(find) != SQLITE_ROW) die("raw locate failed", raw.db());
            sqlite3_bind_int64(before, 1, sqlite3_column_int64(find, 0));
            sqlite3_reset(find);
            sqlite3_step(before);
            sink += sqlite3_column_int64(before, 0);
            sqlite3_reset(before);
        },
        [&] { cursor = Cursor::open(file, &def); });
    print(qPrintable(QStringLiteral("locate, first after open%1").arg(QLatin1String(suffix))), records, o1, r1, 2);
    std::printf("  (raw: the indexed lookup and a count of the records before the one found)\n");

    // Page N as the printout reads it: 40 records from position N, from a backend just opened
    // (raw: SQLite's own way to read by position, an OFFSET).
    std::unique_ptr<TableBackend> backend;
    sqlite3_stmt *offset = raw.prepare("SELECT rowid, * FROM dazudadu ORDER BY rowid LIMIT 40 OFFSET ?");
    double firstPage = 0;
    for (const int at : {0, records / 2, records - 40}) {
        auto [o2, r2] = compare(
            big ? 9 : 50,
            [&] {
                for (const Row &row : backend->readRange(at, 40))
                    for (const QVariant &v : row.values) sink += weigh(v);
            },
            [&] {
                sqlite3_bind_int(offset, 1, at);
                sink += raw.drain(offset);
            },
            [&] {
                // As the printout does: the page count (from the record count) comes first.
                backend = openSqliteBackend(file, file, &def);
                sink += backend->count();
            });
        if (at == 0) firstPage = o2;
        const QString figure = QStringLiteral("page at %1, first after open%2").arg(at).arg(QLatin1String(suffix));
        print(qPrintable(figure), records, o2, r2, 0);
        if (at != 0) print("  the same against our first page", records, o2, firstPage, 2);
    }
}

void benchLog(const QString &file, int records) {
    const tables::TableDef &def = tables::log();
    const bool big = records > 100000;
    const QByteArray call = kMiddleCall;
    const QByteArray callLower = call.toLower();

    // Open and show the first 50 records.
    auto [o1, r1] = compare(
        big ? 15 : 200,
        [&] {
            auto c = Cursor::open(file, &def);
            for (int i = 0; i < 50 && !c->eof(); ++i, c->next()) sink += readCurrent(*c);
            sink += c->recordCount();
        },
        [&] {
            Raw raw(file);
            sqlite3_stmt *n = raw.prepare("SELECT count(*) FROM dazudadu");
            sqlite3_step(n);
            sink += sqlite3_column_int64(n, 0);
            sink += raw.drain(raw.prepare("SELECT rowid, * FROM dazudadu ORDER BY rowid LIMIT 50"));
        });
    print("open + first 50 records", records, o1, r1, 3);

    auto cursor = Cursor::open(file, &def);
    Raw raw(file);

    // Locate by call sign, ignoring case.
    sqlite3_stmt *find =
        raw.prepare("SELECT rowid FROM dazudadu WHERE \"Znak_stacji\" = ? COLLATE NOCASE ORDER BY rowid LIMIT 1");
    auto rawLocate = [&] {
        raw.bindText(find, 1, callLower.constData());
        if (sqlite3_step(find) == SQLITE_ROW) sink += sqlite3_column_int64(find, 0);
        sqlite3_reset(find);
    };
    auto ourLocate = [&] {
        if (!cursor->locate(QStringLiteral("Znak_stacji"), QString::fromLatin1(callLower), true))
            die("locate failed", nullptr);
        sink += readCurrent(*cursor);
    };
    firstPlacings(file, records, "");
    cursor->first();
    // Each round from a fresh view (no rows kept from the round before); what the backend has
    // learnt of the table stays, as it does between an operator's searches.
    auto [o2, r2] = compare(big ? 30 : 300, ourLocate, rawLocate, [&] { cursor->setFiltered(false); });
    print("locate (ignore case)", records, o2, r2, 5);
    // The backend's part alone: find, place and read the one record, without the cursor's page.
    auto backend = openSqliteBackend(file, file, &def);
    const int znak = findField(backend->fields(), QStringLiteral("Znak_stacji"));
    auto [o2b, r2b] = compare(
        big ? 30 : 300,
        [&] {
            const auto key = backend->locate(znak, QString::fromLatin1(callLower), true);
            sink += backend->positionOf(*key) + backend->read(*key)->values.size();
        },
        rawLocate);
    print("  backend: locate, position, read", records, o2b, r2b, 0);

    // Switch an equality filter on.
    sqlite3_stmt *sel = raw.prepare("SELECT rowid, * FROM dazudadu WHERE \"Znak_stacji\" = ? ORDER BY rowid");
    const QString wanted = QString::fromLatin1(call);
    std::vector<double> ours, theirs;
    for (int i = 0; i < (big ? 30 : 300); ++i) {
        ours.push_back(millis([&] {
            cursor->setOnFilterRecord([&](const RecordRef &r) {
                return r.value(QStringLiteral("Znak_stacji")).toString().compare(wanted, Qt::CaseInsensitive) == 0;
            });
            cursor->setFilterHint(std::pair(QStringLiteral("Znak_stacji"), QVariant(wanted)));
            cursor->setFiltered(true);
            sink += readCurrent(*cursor) + cursor->recordCount();
        }));
        cursor->setFiltered(false);
        theirs.push_back(millis([&] {
            raw.bindText(sel, 1, call.constData());
            sink += raw.drain(sel);
        }));
    }
    print("filter on (call sign, hinted)", records, median(ours), median(theirs), 5);

    // A full scan reading every value.
    sqlite3_stmt *all = raw.prepare("SELECT rowid, * FROM dazudadu ORDER BY rowid");
    qint64 seen = 0;
    auto [o5, r5] = compare(
        big ? 3 : 100,
        [&] {
            seen = 0;
            for (cursor->first(); !cursor->eof(); cursor->next()) sink += readCurrent(*cursor), ++seen;
        },
        [&] { sink += raw.drain(all); }, [&] { cursor->refresh(); });  // no rows kept from the last round
    if (seen != cursor->recordCount()) std::fprintf(stderr, "scan saw %lld of %lld\n", seen, cursor->recordCount());
    print("full scan, every value", records, o5, r5, 2);

    // Post one new record (each side commits to disk).
    sqlite3_stmt *begin = raw.prepare("BEGIN IMMEDIATE"), *commit = raw.prepare("COMMIT");
    sqlite3_stmt *ins = raw.prepare(
        "INSERT INTO dazudadu (\"Data\", \"Czas GMT\", \"QRG MHz\", \"Znak_stacji\", \"Typ emisji\","
        "\"Raport nad\", \"Raport odb\", \"QSL otrzymane\") VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    auto ourPost = [&] {
        cursor->insert();
        cursor->setValue(QStringLiteral("Data"), QDate(2024, 6, 1));
        cursor->setValue(QStringLiteral("Czas GMT"), QTime(12, 30, 0));
        cursor->setValue(QStringLiteral("QRG MHz"), QStringLiteral("14.074"));
        cursor->setValue(QStringLiteral("Znak_stacji"), QStringLiteral("SP1NEW"));
        cursor->setValue(QStringLiteral("Typ emisji"), QStringLiteral("FT8"));
        cursor->setValue(QStringLiteral("Raport nad"), QStringLiteral("-10"));
        cursor->setValue(QStringLiteral("Raport odb"), QStringLiteral("-12"));
        cursor->setValue(QStringLiteral("QSL otrzymane"), false);
        cursor->post();
    };
    auto rawPost = [&] {
        sqlite3_step(begin), sqlite3_reset(begin);
        const char *values[] = {"2024-06-01", "12:30:00", "14.074", "SP1NEW", "FT8", "-10", "-12"};
        for (int i = 0; i < 7; ++i) raw.bindText(ins, i + 1, values[i]);
        sqlite3_bind_int(ins, 8, 0);
        if (sqlite3_step(ins) != SQLITE_DONE) die("raw insert", raw.db());
        sqlite3_reset(ins);
        sqlite3_step(commit), sqlite3_reset(commit);
    };
    // First each side on its own, as an operator logs contacts; then in turns, when every post
    // of ours follows another program's write to the file.
    ours.clear(), theirs.clear();
    for (int i = 0; i < (big ? 10 : 30); ++i) ours.push_back(millis(ourPost));
    for (int i = 0; i < (big ? 10 : 30); ++i) theirs.push_back(millis(rawPost));
    print("post one record", records, median(ours), median(theirs), 0);
    auto [o4, r4] = compare(big ? 5 : 30, ourPost, rawPost);
    print("post, after another program wrote", records, o4, r4, 0);

    // Operators delete contacts: with a record missing every few dozen, positions can no longer
    // be worked out from the rowids alone and must be counted.
    cursor.reset();
    exec(raw.db(), QByteArray("DELETE FROM dazudadu WHERE rowid % 97 = 0 AND \"Znak_stacji\" <> '") + kMiddleCall + "'");
    firstPlacings(file, int(raw.count()), " (gaps)");
}

// Run in a child process, so that only the cursor's own use counts.
int memoryChild(const QString &file) {
    auto c = Cursor::open(file, &tables::log());
    for (int i = 0; i < 50 && !c->eof(); ++i, c->next()) sink += readCurrent(*c);
    for (c->first(); !c->eof(); c->next()) sink += readCurrent(*c);
    std::printf("%lld\n", peakKb());
    return sink == 42;
}

double childPeakMb(const QString &arg, const QString &file) {
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {arg, file});
    p.waitForFinished(-1);
    return p.readAllStandardOutput().trimmed().toLongLong() / 1024.0;
}

}  // namespace

void benchCallbook(const QString &dir, bool quick);
int benchMemo(int argc, char **argv);  // bench_memo.cpp
int printoutBench(int argc, char **argv);  // bench_printout.cpp: needs a QApplication of its own

int main(int argc, char **argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--memo") return benchMemo(argc, argv);
    if (argc > 1 && QByteArray(argv[1]).startsWith("--printout")) return printoutBench(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == u"--memory") return memoryChild(args[2]);
    if (args.size() == 3 && args[1] == u"--baseline") return std::printf("%lld\n", peakKb()), 0;
    if (args.size() == 4 && args[1] == u"--backup-memory") return backupMemoryChild(args[2], args[3]);
    if (const int rc = dz::bench::adifChild(args); rc >= 0) return rc;

    // --make PATH N: only write a log of N records; --file PATH: time an existing log (for profiling).
    if (args.size() == 4 && args[1] == u"--make") return generate(args[2], args[3].toInt()), 0;
    if (args.size() == 3 && args[1] == u"--file") return benchLog(args[2], int(Raw(args[2]).count())), 0;

    QTemporaryDir dir;
    if (args.contains(QStringLiteral("--callbook"))) return benchCallbook(dir.path(), false), 0;
    std::vector<int> sizes{1000};
    if (!args.contains(QStringLiteral("--quick"))) sizes.push_back(1000000);
    std::printf("%-34s %9s %14s %14s %9s  %-8s\n", "figure", "records", "ours", "raw SQLite", "ratio", "target");
    for (int n : sizes) {
        const QString file = QDir(dir.path()).filePath(QStringLiteral("%1/dane/dazudadu.db").arg(n));
        QDir().mkpath(QFileInfo(file).path());
        const double made = millis([&] { generate(file, n); });
        std::printf("(a log of %d records written in %.0f ms, %.1f MB)\n", n, made, QFileInfo(file).size() / 1048576.0);
        benchLog(file, n);
        benchBackup(file, n);
        if (n == sizes.back()) {
            const double peak = childPeakMb(QStringLiteral("--memory"), file);
            const double base = childPeakMb(QStringLiteral("--baseline"), file);
            std::printf("%-34s %9d %11.1f MB %11.1f MB %9s  %-8s %s\n", "peak memory (VmHWM), log open", n, peak, base,
                        "-", "< 100 MB", peak < 100 ? "ok" : "MISSED");
            std::printf("  (raw column: the same process with nothing opened)\n");
        }
    }
    benchCallbook(dir.path(), args.contains(QStringLiteral("--quick")));
    dz::bench::benchAdif(args.contains(QStringLiteral("--quick")));
    return sink == 42;
}
