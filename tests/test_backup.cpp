// Copies of the log: what a copy holds, how many are kept, failures, and bringing one back.
#include <sqlite3.h>
#include <sys/resource.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <atomic>
#include <csignal>
#include <thread>

#include "RawDb.h"
#include "ScriptedMessages.h"
#include "TempTables.h"
#include "backup/Backup.h"
#include "backup/BackupRunner.h"

using namespace dz;
using namespace dz::test;

namespace {

// A fixed moment for the copies; file names carry it as 20240302-101500.
const QDateTime kAt(QDate(2024, 3, 2), QTime(10, 15, 0));

// Every row of a table as text, in rowid order.
QStringList dump(const QString &path, const char *table) {
    // Each column is read as bytes and hex-encoded, so numbers, text and NULL compare alike. A
    // file that cannot be opened gives an empty list. A table that cannot be read gives a single
    // row with SQLite's message.
    sqlite3 *db = nullptr;
    QStringList rows;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *s = nullptr;
        const QByteArray sql = QByteArray("SELECT * FROM ") + table + " ORDER BY rowid";
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) == SQLITE_OK) {
            while (sqlite3_step(s) == SQLITE_ROW) {
                QStringList values;
                for (int c = 0; c < sqlite3_column_count(s); ++c)
                    values << QString::fromUtf8(
                        QByteArray(static_cast<const char *>(sqlite3_column_blob(s, c)), sqlite3_column_bytes(s, c))
                            .toHex());
                rows << values.join(u'|');
            }
        } else {
            rows << QStringLiteral("unreadable: %1").arg(QString::fromUtf8(sqlite3_errmsg(db)));
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return rows;
}

QString integrity(const QString &path) {
    sqlite3 *db = nullptr;
    QString result;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *s = nullptr;
    // The first row of integrity_check, which is "ok" for a sound file. It stays empty when the
    // statement cannot be prepared.
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        result = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    sqlite3_close(db);
    return result;
}

// A hash of every byte, so a test can show that a file was not touched at all.
QByteArray hashOf(const QString &path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

void exec(const QString &path, const char *sql) { RawDb(path).exec(QString::fromUtf8(sql)); }

// Each test gets its own temporary work folder, with the log and station tables under dane/ and
// the copies in dane/kopie.
struct Backups : ::testing::Test {
    TempTables tables{true};
    QString work = tables.dir.path();
    QString log = tables.path(QStringLiteral("dane/dazudadu.db"));
    QString station = tables.path(QStringLiteral("dane/radiostacja.DB"));
    QString kopie = tables.path(QStringLiteral("dane/kopie"));
};

TEST_F(Backups, CopyHoldsTheSameRowsOfLogAndStation) {
    QString error;
    // Returns the path of the log's copy. The station's copy lies beside it with the same stamp.
    const QString copy = backup::makeBackup(work, &error, kAt);
    ASSERT_EQ(error, QString());
    EXPECT_EQ(copy, QDir(kopie).filePath(QStringLiteral("dazudadu-20240302-101500.db")));
    const QString stationCopy = QDir(kopie).filePath(QStringLiteral("radiostacja-20240302-101500.DB"));
    EXPECT_EQ(integrity(copy), QStringLiteral("ok"));
    EXPECT_GT(dump(log, "dazudadu").size(), 10);
    EXPECT_EQ(dump(copy, "dazudadu"), dump(log, "dazudadu"));
    EXPECT_EQ(dump(stationCopy, "radiostacja"), dump(station, "radiostacja"));
    EXPECT_EQ(backup::countQsos(copy), dump(log, "dazudadu").size());
    EXPECT_EQ(QDir(kopie).entryList(QDir::Files).size(), 2);  // nothing half-written left beside them

    const auto listed = backup::list(work);
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0].when, kAt);
    EXPECT_EQ(listed[0].station, stationCopy);
}

// The copy is a snapshot between two posts: whole, and the log's first rows as they were then.
TEST_F(Backups, CopyIsWholeWhileTheLogIsBeingPosted) {
    auto cursor = tables.open(tables::log());
    const qint64 before = cursor->recordCount();
    std::atomic<bool> done = false;
    QStringList copies, errors;
    // The worker makes six copies, one second apart, while this thread posts rows. The loop runs
    // until the worker is done and at least five posts were made, so copies overlap posts. copies
    // and errors are read only after join.
    std::thread worker([&] {
        for (int i = 0; i < 6; ++i) {
            QString error;
            copies << backup::makeBackup(work, &error, kAt.addSecs(i));
            if (!error.isEmpty()) errors << error;
        }
        done = true;
    });
    int posted = 0;
    while (!done || posted < 5) {
        cursor->insert();
        cursor->setValue(QStringLiteral("Znak_stacji"), QStringLiteral("SP%1POST").arg(posted % 10));
        cursor->setValue(QStringLiteral("Notatki"), QString(2000, QLatin1Char('x')));  // a few pages per post
        cursor->post();
        ++posted;
    }
    worker.join();
    ASSERT_EQ(errors, QStringList());
    const QStringList after = dump(log, "dazudadu");
    for (const QString &copy : copies) {
        EXPECT_EQ(integrity(copy), QStringLiteral("ok")) << copy.toStdString();
        const QStringList rows = dump(copy, "dazudadu");
        EXPECT_GE(rows.size(), before);
        // Rows are only appended, so a copy taken between two posts equals the first rows of the
        // log as it ends.
        EXPECT_EQ(rows, after.mid(0, rows.size()));
    }
}

// Between small steps other connections write; each write makes SQLite start the copy over, and
// what ends is still one whole moment of the log.
TEST_F(Backups, ACopyInSmallStepsIsWholeUnderAStreamOfWrites) {
    exec(log, "UPDATE dazudadu SET \"Notatki\" = printf('%.3000c', 'n')");  // some hundred pages
    const QString copy = tables.path(QStringLiteral("copy.db"));
    std::atomic<bool> done = false;
    std::atomic<int> writes = 0;
    std::thread writer([&] {
        // The writer uses its own connection. busy_timeout lets an insert wait up to 5000 ms for
        // the lock instead of failing at once, synchronous OFF speeds the writes, and only inserts
        // that succeed are counted.
        sqlite3 *db = nullptr;
        sqlite3_open(QFile::encodeName(log).constData(), &db);
        sqlite3_busy_timeout(db, 5000);
        sqlite3_exec(db, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
        while (!done)
            if (sqlite3_exec(db, "INSERT INTO dazudadu (\"Znak_stacji\") VALUES ('SP0W')", nullptr, nullptr, nullptr) ==
                SQLITE_OK)
                ++writes;
        sqlite3_close(db);
    });
    while (writes == 0) std::this_thread::yield();  // the stream of writes is under way
    QString error;
    // With 1 as the last argument the copy goes in the smallest steps, so the writes land between
    // them.
    const bool ok = backup::copyDatabase(log, copy, &error, 1);
    // The writer is stopped only after the copy ends, so writes run through the whole copy.
    done = true;
    writer.join();
    ASSERT_TRUE(ok) << error.toStdString();
    EXPECT_GT(writes, 0);
    EXPECT_EQ(integrity(copy), QStringLiteral("ok"));
    const QStringList rows = dump(copy, "dazudadu");
    EXPECT_EQ(rows, dump(log, "dazudadu").mid(0, rows.size()));
}

TEST_F(Backups, TheTwentyFirstCopyRemovesTheOldest) {
    // 21 copies a minute apart, from 10:15:00 to 10:35:00. Only 20 are kept.
    for (int i = 0; i < 21; ++i) ASSERT_FALSE(backup::makeBackup(work, nullptr, kAt.addSecs(60 * i)).isEmpty());
    const auto listed = backup::list(work);
    ASSERT_EQ(listed.size(), 20);
    // The list is newest first: its front is 10:35 and its back 10:16. Both files of the 10:15
    // copy are gone, and 40 files remain, 20 pairs.
    EXPECT_EQ(listed.front().when, kAt.addSecs(60 * 20));
    EXPECT_EQ(listed.back().when, kAt.addSecs(60));
    EXPECT_FALSE(QFile::exists(QDir(kopie).filePath(QStringLiteral("dazudadu-20240302-101500.db"))));
    EXPECT_FALSE(QFile::exists(QDir(kopie).filePath(QStringLiteral("radiostacja-20240302-101500.DB"))));
    EXPECT_EQ(QDir(kopie).entryList(QDir::Files).size(), 40);

    // Two copies within one second are both kept, the later one listed first.
    const QString again = backup::makeBackup(work, nullptr, kAt.addSecs(60 * 20));
    EXPECT_TRUE(again.endsWith(QStringLiteral("dazudadu-20240302-103500-2.db")));
    EXPECT_EQ(backup::list(work).front().log, again);
}

TEST_F(Backups, AFailedCopyIsReportedRemovedAndLeavesTheLogAlone) {
    struct Case {
        const char *what;
        std::function<void()> spoil;
        const char *says;
    };
    rlimit unlimited{};
    getrlimit(RLIMIT_FSIZE, &unlimited);
    // Turning it on sets the soft RLIMIT_FSIZE to 8192 bytes and ignores SIGXFSZ. Turning it off
    // restores the original limit and the default signal action.
    const auto diskFull = [&](bool on) {
        // Writes beyond a few pages fail as on a full disk (EFBIG instead of the signal).
        std::signal(SIGXFSZ, on ? SIG_IGN : SIG_DFL);
        rlimit small = unlimited;
        small.rlim_cur = on ? 8192 : unlimited.rlim_cur;
        setrlimit(RLIMIT_FSIZE, &small);
    };
    // says is a piece of the expected error text. The empty piece for a full disk accepts any
    // non-empty error.
    const Case cases[] = {
        {"disk full", [&] { diskFull(true); }, ""},
        {"folder cannot be made",
         [&] {
             // A plain file stands where the copy folder would go, so the folder cannot be made.
             QFile f(kopie);
             f.open(QIODevice::WriteOnly);
         },
         "nie można utworzyć folderu"},
        {"station table unreadable after the log was copied",
         [&] {
             // The station table is overwritten with 4096 'x' bytes. This fails only after the
             // log's copy was written, and that copy must be removed too.
             QFile f(station);
             f.open(QIODevice::WriteOnly | QIODevice::Truncate);
             f.write(QByteArray(4096, 'x'));
         },
         "file is not a database"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempTables fresh(true);
        // kopie and station are pointed at the fresh tables, since the spoil lambdas read these
        // members, so each case spoils its own folder.
        kopie = fresh.path(QStringLiteral("dane/kopie"));
        station = fresh.path(QStringLiteral("dane/radiostacja.DB"));
        c.spoil();
        const QString freshLog = fresh.path(QStringLiteral("dane/dazudadu.db"));
        const QByteArray before = hashOf(freshLog);
        QString error;
        EXPECT_EQ(backup::makeBackup(fresh.dir.path(), &error, kAt), QString());
        // The size limit is lifted right after the copy so later file reads in this case are not
        // hit. In the other cases this only restores what was already set.
        diskFull(false);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << error.toStdString();
        // The log is unchanged to the byte, and no copy is listed. If the folder exists, no file
        // is left in it.
        EXPECT_EQ(hashOf(freshLog), before);
        EXPECT_TRUE(backup::list(fresh.dir.path()).isEmpty());
        if (QFileInfo(kopie).isDir()) {
            EXPECT_EQ(QDir(kopie).entryList(QDir::Files), QStringList());
        }
    }
}

TEST_F(Backups, RestoreBringsTheCopyBackAndRefusesADamagedOne) {
    const QString copy = backup::makeBackup(work, nullptr, kAt);
    const QStringList saved = dump(log, "dazudadu"), savedStation = dump(station, "radiostacja");
    // Deletes every row with an even rowid and changes the station's Znak, so the restore has
    // something to undo.
    exec(log, "DELETE FROM dazudadu WHERE rowid % 2 = 0");
    exec(station, "UPDATE radiostacja SET \"Znak\" = 'SP0NEW'");
    ASSERT_NE(dump(log, "dazudadu"), saved);

    const auto copies = backup::list(work);
    QString error;
    // Restoring the listed copy must bring back both tables exactly as dumped right after the copy
    // was made.
    ASSERT_TRUE(backup::restore(work, copies[0], &error)) << error.toStdString();
    EXPECT_EQ(dump(log, "dazudadu"), saved);
    EXPECT_EQ(dump(station, "radiostacja"), savedStation);

    // A copy that is no database is turned away before the log is touched.
    QFile f(copy);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write("not a database");
    f.close();
    const QByteArray before = hashOf(log);
    EXPECT_FALSE(backup::restore(work, copies[0], &error));
    // The error begins with the copy's file name, and the log's hash shows it was not written.
    EXPECT_TRUE(error.startsWith(QStringLiteral("dazudadu-20240302-101500.db: "))) << error.toStdString();
    EXPECT_EQ(hashOf(log), before);
}

TEST_F(Backups, TheEndOfTheProgramBacksUpAndReportsAFailure) {
    // backupAtEnd takes no folder, so it runs inside a WorkingDir on work, with ScriptedMessages
    // collecting the boxes.
    WorkingDir wd(work);
    ScriptedMessages boxes;
    backup::backupAtEnd();
    EXPECT_EQ(backup::list(work).size(), 1);
    EXPECT_EQ(boxes.errors, QStringList());

    // A plain file replaces the copy folder, so the next backup cannot make it. One error box must
    // follow, whose text starts with this prefix and the folder error.
    QDir(kopie).removeRecursively();
    QFile(kopie).open(QIODevice::WriteOnly);
    backup::backupAtEnd();
    ASSERT_EQ(boxes.errors.size(), 1);
    EXPECT_TRUE(
        boxes.errors[0].startsWith(QStringLiteral("Nie udało się zapisać kopii zapasowej dziennika: nie można "
                                                  "utworzyć folderu")))
        << boxes.errors[0].toStdString();
}

}  // namespace
