// Times the ADIF exchange on a log of 100,000 QSOs against plain SQLite inserting (or reading)
// the same rows in one transaction on the same kind of file, and the import's peak memory on
// files of two sizes.

#include "BenchCommon.h"
#include "adif/AdifExport.h"
#include "adif/AdifImport.h"
#include "adif/AdifMapping.h"
#include "adif/AdifWriter.h"
#include "data/TableDefs.h"
#include "data/TablePath.h"
#include "tools/Setup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

#include <time.h>

namespace dz::bench {

namespace {

using dz::measure::median;
using dz::measure::peakKb;

using adif::LogValues;

// Builds n QSOs from a generator with a fixed seed, so every run and both sides of each comparison
// get the same rows. Some optional fields are set in only part of the rows, so the unset columns
// are exercised too.
std::vector<LogValues> makeQsos(int n) {
    std::mt19937 rng(7);
    // below(k) gives 0 to k-1, the generator's output taken modulo k.
    const auto below = [&](int k) { return int(rng() % unsigned(k)); };
    const char *qrgs[] = {"3,5", "7,0", "14", "14,074", "21", "28", "145", "432", "7,0125", "10"};
    const char *modes[] = {"CW", "SSB", "FM", "RTTY", "FT8", "USB"};
    const char *names[] = {"Jan", "Małgorzata", "Krzysztof", "Anna", "Peter", "Łukasz"};
    const char *qths[] = {"Kraków", "Gdańsk", "Berlin", "Wrocław", "Praha", "Zielona Góra"};
    std::vector<LogValues> qsos(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        LogValues &v = qsos[size_t(i)];
        // SP, one digit and three letters: 10 × 26³ = 175,760 possible calls.
        v[adif::ZnakStacji] = QByteArray("SP") + char('0' + below(10)) + char('A' + below(26)) + char('A' + below(26)) +
                              char('A' + below(26));
        // Forty QSOs a day: QSO 85 is two days after the first day, since 85 / 40 = 2.
        v[adif::Data] = QDate(2000, 1, 1).addDays(i / 40).toString(Qt::ISODate).toLatin1();
        // QSO i % 40 starts (i % 40) × 2000 s after midnight, plus up to 59 s. The last one, 39,
        // falls between 78,000 and 78,059 s, so every time stays inside its day and rises with i.
        v[adif::CzasGMT] = QTime(0, 0).addSecs((i % 40) * 2000 + below(60)).toString(Qt::ISODate).toLatin1();
        v[adif::KoniecQSO] = v[adif::CzasGMT];
        v[adif::QrgMHz] = qrgs[below(10)];
        v[adif::TypEmisji] = modes[below(6)];
        v[adif::RaportNad] = "599";
        v[adif::RaportOdb] = "579";
        v[adif::ImieOperatora] = names[below(6)];
        v[adif::QTH] = qths[below(6)];
        v[adif::CQ] = below(2) ? "TAK" : "NIE";
        v[adif::QslWyslane] = below(2) ? "1" : "0";
        if (below(3)) v[adif::QslOtrzymane] = below(2) ? "1" : "0";
        if (below(10) == 0) v[adif::Notatki] = "ul. Długa 5\n00-950 Warszawa";
        if (below(5) == 0) v[adif::Uwagi] = "QRM";
    }
    return qsos;
}

// Writes the QSOs as an ADI file through the program's own writer and log-to-ADIF mapping. The
// file is the input that the import is timed on.
void writeAdi(const QString &path, const std::vector<LogValues> &qsos) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    const auto w = adif::makeWriter(f, false);
    w->header(QDateTime::currentDateTimeUtc());
    std::vector<adif::Field> fields;
    for (const LogValues &v : qsos) {
        adif::fromLog(v, {}, fields);
        w->write(fields);
    }
    w->finish();
}

// Gives a measured log an empty directory with freshly created tables, first removing whatever an
// earlier round left there.
QString freshLog(const QString &root, const QString &name) {
    const QString dir = QDir(root).filePath(name);
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    setup::createTables(dir, false);
    return dir;
}

// Finds the log table's file under dir by the same path lookup the program uses. Without
// SQLITE_OPEN_CREATE it opens only a file that createTables already made.
sqlite3 *openLog(const QString &dir) {
    sqlite3 *db = nullptr;
    const QString path = resolveTablePath(tables::log().fileName, dir);
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    return db;
}

// The quoted column names in table order, for example "X", "Y" for two columns. The insert and the
// select share this list, so both touch the same columns.
QByteArray columnList() {
    QByteArray list;
    for (int c = 0; c < adif::kColumns; ++c) list += QByteArray(c ? ", \"" : "\"") + adif::columnName(c) + '"';
    return list;
}

// Baseline for the import: one prepared INSERT with one placeholder per column, and every row
// inside one immediate transaction. SQLITE_STATIC works here because each value in qsos outlives
// the step that reads it, and every column is bound again before the next step.
void rawInsert(const QString &dir, const std::vector<LogValues> &qsos) {
    sqlite3 *db = openLog(dir);
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt *s = nullptr;
    const QByteArray sql =
        "INSERT INTO dazudadu (" + columnList() + ") VALUES (?" + QByteArray(", ?").repeated(adif::kColumns - 1) + ")";
    sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr);
    for (const LogValues &v : qsos) {
        for (int c = 0; c < adif::kColumns; ++c) {
            // A null value is stored as SQL NULL, not as an empty string.
            if (v[c].isNull())
                sqlite3_bind_null(s, c + 1);
            else
                sqlite3_bind_text(s, c + 1, v[c].constData(), int(v[c].size()), SQLITE_STATIC);
        }
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Baseline for the export: reads every column of every row in rowid order and sums the text bytes.
qint64 rawRead(const QString &dir) {
    sqlite3 *db = openLog(dir);
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, "SELECT " + columnList() + " FROM dazudadu ORDER BY rowid", -1, &s, nullptr);
    qint64 bytes = 0;
    while (sqlite3_step(s) == SQLITE_ROW)
        for (int c = 0; c < adif::kColumns; ++c) {
            // Calling sqlite3_column_text before sqlite3_column_bytes makes the byte count the
            // length of the text form.
            sqlite3_column_text(s, c);
            bytes += sqlite3_column_bytes(s, c);
        }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return bytes;
}

// Processor time used so far by all of this process's threads, in ms; for example 2 s and
// 500,000,000 ns give 2500 ms.
double cpuMillis() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// Wall time and the process's processor time: on a busy machine the second says more.
struct Timing {
    double wall, cpu;
};

// Unlike dz::measure::millis, this also returns the processor time that work used.
Timing millis(const std::function<void()> &work) {
    const double c0 = cpuMillis();
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count(), cpuMillis() - c0};
}

// Prints two lines per figure, one for wall time and one for processor time, each comparing the
// median of ours against the median of raw. A line passes only when ours is at most twice the
// baseline and also reaches 100,000 QSOs a second.
void report(const char *figure, int n, const std::vector<Timing> &ours, const std::vector<Timing> &raw) {
    for (const bool cpu : {false, true}) {
        std::vector<double> a, b;
        for (const Timing &t : ours) a.push_back(cpu ? t.cpu : t.wall);
        for (const Timing &t : raw) b.push_back(cpu ? t.cpu : t.wall);
        // For example, n = 100,000 and o = 800 ms give 125,000 QSOs/s. With r = 500 ms the ratio
        // is 1.6, so the line is ok.
        const double o = median(a), r = median(b), ratio = o / r, rate = n / (o / 1000.0);
        const bool ok = ratio <= 2.0 && rate >= 100000;
        char name[64];
        std::snprintf(name, sizeof name, "%s, %s", figure, cpu ? "processor time" : "wall time");
        std::printf("%-34s %9d %11.1f ms %11.1f ms %8.2fx  %-8s %s  (%.0f QSOs/s)\n", name, n, o, r, ratio, "<= 2x",
                    ok ? "ok" : "MISSED", rate);
    }
    std::fflush(stdout);
}

// Runs this same executable as a child with --adif-import, so the peak covers one import alone and
// none of this process's earlier work. The child prints VmHWM in kB, which is turned into MB here.
double importPeakMb(const QString &dir, const QString &file) {
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--adif-import"), dir, file});
    p.waitForFinished(-1);
    return p.readAllStandardOutput().trimmed().toLongLong() / 1024.0;
}

}  // namespace

void benchAdif(bool quick);

// --adif runs only these figures; --adif-import DIR FILE is the child that imports a file and
// tells its peak memory. -1 when the arguments are not for this file.
int adifChild(const QStringList &args) {
    if (args.size() == 2 && args[1] == u"--adif") return benchAdif(false), 0;
    if (args.size() != 4 || args[1] != u"--adif-import") return -1;
    const auto s = adif::importFile(args[2], args[3]);
    std::printf("%lld\n", peakKb());
    // The child's exit code is 0 only when at least one QSO was added.
    return s.added > 0 ? 0 : 1;
}

void benchAdif(bool quick) {
    // With quick, 10,000 QSOs are timed, and the memory check compares 10,000 against 30,000.
    const int n = quick ? 10000 : 100000;
    QTemporaryDir tmp;
    const std::vector<LogValues> qsos = makeQsos(n);
    const QString file = tmp.filePath(QStringLiteral("log.adi"));
    writeAdi(file, qsos);
    std::printf("(an ADI file of %d QSOs, %.1f MB)\n", n, QFileInfo(file).size() / 1048576.0);

    std::vector<Timing> ours, raw, oursOut, rawOut;
    // Three rounds, so median() takes the middle time, index 1 after sorting.
    for (int round = 0; round < 3; ++round) {
        // Both logs are made again each round, so every import starts on an empty table and is
        // expected to add all n.
        const QString a = freshLog(tmp.path(), QStringLiteral("ours")), b = freshLog(tmp.path(), QStringLiteral("raw"));
        ours.push_back(millis([&] {
            if (adif::importFile(a, file).added != n) std::fprintf(stderr, "import lost QSOs\n");
        }));
        raw.push_back(millis([&] { rawInsert(b, qsos); }));
        const QString out = tmp.filePath(QStringLiteral("out.adi"));
        oursOut.push_back(millis([&] { adif::exportFile(a, out); }));
        // The raw read uses log a, the one the import filled, so it goes over the same rows the
        // export just wrote out.
        rawOut.push_back(millis([&] { rawRead(a); }));
    }
    report("ADIF import", n, ours, raw);
    report("ADIF export", n, oursOut, rawOut);

    // Memory follows the number of QSOs (the duplicate check keeps 16 to 32 bytes a QSO), never
    // the file's bytes: a file three times larger must not raise the peak by half its growth.
    const QString big = tmp.filePath(QStringLiteral("big.adi"));
    writeAdi(big, makeQsos(3 * n));
    // Each import runs in its own child process on its own fresh log: one reads the n-QSO file,
    // the other the 3n file.
    const double small = importPeakMb(freshLog(tmp.path(), QStringLiteral("m1")), file);
    const double large = importPeakMb(freshLog(tmp.path(), QStringLiteral("m3")), big);
    // The check passes when the peak grew by less than half of the file's growth. For example,
    // files of 30 and 90 MB allow a peak under 30 MB higher.
    const double grew = QFileInfo(big).size() / 1048576.0 - QFileInfo(file).size() / 1048576.0;
    std::printf("%-34s %9d %11.1f MB %11.1f MB  file +%.1f MB, peak +%.1f MB  %s\n", "ADIF import peak memory", 3 * n,
                large, small, grew, large - small, large - small < grew / 2 ? "ok" : "MISSED");
}

}  // namespace dz::bench
