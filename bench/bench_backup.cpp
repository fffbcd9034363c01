// Times a backup of the log against a plain copy of the same file, with the peak memory of each,
// and the worked-before look-up against the raw indexed query it stands on.

#include "BenchCommon.h"
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

#include "backup/Backup.h"
#include "data/Cursor.h"
#include "data/TableDefs.h"
#include "log/WorkedBefore.h"

namespace {

using dz::measure::median;
using dz::measure::millis;
using dz::measure::peakKb;

void line(const char *figure, int records, double ours, double raw, double target, const char *unit = "ms") {
    dz::measure::ratioLine(figure, records, ours, raw, target, unit);
}

qint64 kept = 0;  // keeps the compiler from dropping the reads

// What a plain copy costs: read and write every byte, then make it durable as the backup does.
void plainCopy(const QString &from, const QString &to) {
    QFile::remove(to);
    QFile::copy(from, to);
    const int fd = ::open(QFile::encodeName(to).constData(), O_RDONLY);
    ::fsync(fd);
    ::close(fd);
}

double childPeakMb(const QString &mode, const QString &workDir) {
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--backup-memory"), mode, workDir});
    p.waitForFinished(-1);
    return p.readAllStandardOutput().trimmed().toLongLong() / 1024.0;
}

}  // namespace

// Run in a child process: one backup (or plain copy, or nothing), then the peak memory.
int backupMemoryChild(const QString &mode, const QString &workDir) {
    const QString log = QDir(workDir).filePath(QStringLiteral("dane/dazudadu.db"));
    if (mode == u"backup") kept += dz::backup::makeBackup(workDir, nullptr).size();
    if (mode == u"copy") plainCopy(log, log + QStringLiteral(".plain"));
    std::printf("%lld\n", peakKb());
    return kept == 42;
}

void benchBackup(const QString &log, int records) {
    const bool big = records > 100000;
    const QString workDir = QFileInfo(log).dir().absoluteFilePath(QStringLiteral(".."));
    const QString plain = log + QStringLiteral(".plain");
    const auto clear = [&] {
        QDir(dz::backup::folder(workDir)).removeRecursively();
        QFile::remove(plain);
    };
    std::vector<double> ours, theirs;
    for (int i = 0; i < (big ? 3 : 20); ++i) {
        clear();
        ours.push_back(millis([&] {
            QString error;
            if (dz::backup::makeBackup(workDir, &error).isEmpty())
                std::fprintf(stderr, "backup: %s\n", qPrintable(error));
        }));
        theirs.push_back(millis([&] { plainCopy(log, plain); }));
    }
    line("backup of the log", records, median(ours), median(theirs), big ? 5 : 0);
    clear();
    if (big) {
        const double backup = childPeakMb(QStringLiteral("backup"), workDir);
        const double copy = childPeakMb(QStringLiteral("copy"), workDir);
        const double none = childPeakMb(QStringLiteral("none"), workDir);
        line("  peak memory (VmHWM), backup", records, backup, copy, 0, "MB");
        std::printf("  (raw column: a plain file copy; the same process doing nothing: %.1f MB)\n", none);
        clear();
    }

    // Typing goes on while a copy is made: a post waits at most for one step of the backup.
    if (big) {
        auto cursor = dz::Cursor::open(log, &dz::tables::log());
        const auto post = [&] {
            cursor->insert();
            cursor->setValue(QStringLiteral("Znak_stacji"), QStringLiteral("SP1NEW"));
            cursor->post();
        };
        std::vector<double> alone, during;
        for (int i = 0; i < 20; ++i) alone.push_back(millis(post));
        std::atomic<bool> done = false;
        std::thread worker([&] {
            dz::backup::makeBackup(workDir, nullptr);
            done = true;
        });
        while (!done) during.push_back(millis(post));
        worker.join();
        clear();
        line("  post while a backup runs (median)", records, median(during), median(alone), 0);
        line("  post while a backup runs (worst)", records, *std::max_element(during.begin(), during.end()),
             *std::max_element(alone.begin(), alone.end()), 0);
        std::printf("  (%zu posts during the backup)\n", during.size());
    }

    // Worked before: the line's look-up against the same indexed query on a raw connection.
    dz::WorkedBefore worked(log);
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(log).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *raw = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT \"Nr\", \"Data\", \"Czas GMT\", \"QRG MHz\", \"Typ emisji\" FROM dazudadu "
                       "WHERE \"Znak_stacji\" = ? COLLATE NOCASE",
                       -1, &raw, nullptr);
    for (const char *call : {"SO9MID", "sp0aaa"}) {
        ours.clear(), theirs.clear();
        for (int i = 0; i < 500; ++i) {
            ours.push_back(millis([&] {
                const auto a = worked.lookUp(QString::fromLatin1(call), 7, QDate(2024, 3, 2), QStringLiteral("14,074"));
                kept += a ? a->count : 0;
            }));
            theirs.push_back(millis([&] {
                sqlite3_bind_text(raw, 1, call, -1, SQLITE_STATIC);
                while (sqlite3_step(raw) == SQLITE_ROW)
                    for (int c = 0; c < 5; ++c) kept += sqlite3_column_bytes(raw, c);
                sqlite3_reset(raw);
            }));
        }
        const auto answer = worked.lookUp(QString::fromLatin1(call), std::nullopt, {}, {});
        char figure[64];
        std::snprintf(figure, sizeof figure, "worked before, %lld QSO", answer ? answer->count : -1LL);
        line(figure, records, median(ours), median(theirs), 5);
    }
    sqlite3_finalize(raw);
    sqlite3_close(db);
}
