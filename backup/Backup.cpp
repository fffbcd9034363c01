#include "backup/Backup.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <mutex>

#include "data/SqliteStatement.h"
#include "data/TablePath.h"
#include "platform/Timing.h"

namespace dz::backup {

namespace {

const QString kLogFile = QStringLiteral("dane/dazudadu.db");
const QString kStationFile = QStringLiteral("dane/radiostacja.DB");

// One backup or restore at a time: the worker, the import's backup and a restore share the folder.
std::mutex &folderLock() {
    static std::mutex m;
    return m;
}

// The log files of the held copies; under the folder lock.
QStringList &held() {
    static QStringList files;
    return files;
}

QByteArray native(const QString &path) {
    return QFile::encodeName(path);
}

QString sqliteWhy(sqlite3 *db, int rc) {
    return db && sqlite3_errcode(db) != SQLITE_OK ? QString::fromUtf8(sqlite3_errmsg(db))
                                                  : QString::fromUtf8(sqlite3_errstr(rc));
}

void setError(QString *error, const QString &text) {
    if (error) *error = text;
}

// A database opened for the copy; read-only for a source, so no open can ever change it.
struct Db {
    sqlite::Connection conn;
    int rc = SQLITE_OK;
    Db(const QString &path, int flags) {
        rc = sqlite3_open_v2(native(path).constData(), &conn.db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
        if (conn.db) sqlite3_busy_timeout(conn.db, 100);
    }
    bool ok() const { return rc == SQLITE_OK; }
    QString why() const { return sqliteWhy(conn.db, rc); }
};

// Runs the backup from `src` into `dst` in steps. Between steps the source is unlocked, and a
// writer that is waiting to commit goes first (its pending lock turns our next step away). A
// write makes SQLite start the copy again; should writes keep coming, the rest is copied in one
// step, which holds writers off for that one moment.
int runBackup(sqlite3 *dst, sqlite3 *src, int pagesPerStep) {
    sqlite3_backup *b = sqlite3_backup_init(dst, "main", src, "main");
    if (!b) return sqlite3_errcode(dst);
    int rc;
    int busyWaits = 0, restarts = 0, copied = 0;
    while ((rc = sqlite3_backup_step(b, pagesPerStep)) == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        if (rc == SQLITE_OK) {
            busyWaits = 0;
            // After a restart the copy has got no further than before.
            const int now = sqlite3_backup_pagecount(b) - sqlite3_backup_remaining(b);
            if (now <= copied && ++restarts >= 3) pagesPerStep = -1;
            copied = now;
            continue;
        }
        if (++busyWaits > 6000) break;  // about half a minute of a lock that never lets go
        sqlite3_sleep(5);
    }
    const int done = sqlite3_backup_finish(b);
    return rc == SQLITE_DONE ? done : rc;
}

void syncFile(const QString &path) {
    const int fd = ::open(native(path).constData(), O_RDONLY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The table inside a database file, looked up without regard to case, as the engine opens it.
bool hasTable(const QString &path, const QString &table, QString *why) {
    Db db(path, SQLITE_OPEN_READONLY);
    if (!db.ok()) return setError(why, db.why()), false;
    sqlite::Stmt st("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
    int rc = sqlite3_prepare_v2(db.conn.db, st.sql.constData(), -1, &st.s, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray name = table.toUtf8();
        sqlite3_bind_text(st.s, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(st.s);
    }
    if (rc == SQLITE_ROW) return true;
    setError(why,
             rc == SQLITE_DONE ? QStringLiteral("w pliku nie ma tabeli %1").arg(table) : sqliteWhy(db.conn.db, rc));
    return false;
}

const QRegularExpression &copyName() {
    static const QRegularExpression re(QStringLiteral("^dazudadu-(\\d{8}-\\d{6})(?:-(\\d+))?\\.db$"));
    return re;
}

QString stationCopyName(const QString &stamp) {
    return QStringLiteral("radiostacja-%1.DB").arg(stamp);
}
QString logCopyName(const QString &stamp) {
    return QStringLiteral("dazudadu-%1.db").arg(stamp);
}

QList<Copy> listLocked(const QString &workDir) {
    const QDir dir(folder(workDir));
    QList<std::pair<std::pair<QString, int>, Copy>> found;
    for (const QString &name : dir.entryList({QStringLiteral("dazudadu-*.db")}, QDir::Files)) {
        const auto m = copyName().match(name);
        if (!m.hasMatch()) continue;
        Copy c;
        c.stamp = name.mid(9, name.size() - 12);
        c.log = dir.filePath(name);
        c.when = QDateTime::fromString(m.captured(1), QStringLiteral("yyyyMMdd-HHmmss"));
        const QString station = dir.filePath(stationCopyName(c.stamp));
        if (QFileInfo::exists(station)) c.station = station;
        found.push_back({{m.captured(1), m.captured(2).toInt()}, c});
    }
    std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QList<Copy> copies;
    for (const auto &f : found) copies << f.second;
    return copies;
}

void rotateLocked(const QString &workDir, int keep) {
    const QList<Copy> copies = listLocked(workDir);
    for (qsizetype i = keep; i < copies.size(); ++i) {
        if (held().contains(copies[i].log)) continue;
        QFile::remove(copies[i].log);
        if (!copies[i].station.isEmpty()) QFile::remove(copies[i].station);
    }
}

}  // namespace

QString folder(const QString &workDir) {
    const QString log = resolveTablePath(kLogFile, workDir);
    return QDir(QFileInfo(log).absolutePath()).filePath(QStringLiteral("kopie"));
}

bool copyDatabase(const QString &from, const QString &to, QString *error, int pagesPerStep) {
    bool ok = false;
    {
        if (!QFileInfo(from).isFile()) return setError(error, QStringLiteral("brak pliku %1").arg(from)), false;
        Db src(from, SQLITE_OPEN_READONLY);
        if (!src.ok()) return setError(error, src.why()), false;
        Db dst(to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (!dst.ok()) {
            setError(error, dst.why());
        } else {
            // The copy is a new file that is thrown away on failure, so it needs no journal of its own.
            sqlite3_exec(dst.conn.db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
            const int rc = runBackup(dst.conn.db, src.conn.db, pagesPerStep);
            ok = rc == SQLITE_OK;
            if (!ok) setError(error, sqliteWhy(dst.conn.db, rc));
        }
    }
    if (ok) {
        syncFile(to);
    } else {
        QFile::remove(to);
        QFile::remove(to + QStringLiteral("-journal"));
    }
    return ok;
}

QString makeBackup(const QString &workDir, QString *error, const QDateTime &when) {
    timing::Stopwatch watch;
    const std::lock_guard guard(folderLock());
    const QString log = resolveTablePath(kLogFile, workDir);
    const QString station = resolveTablePath(kStationFile, workDir);
    const QString target = folder(workDir);
    if (!QDir().mkpath(target)) {
        setError(error, QStringLiteral("nie można utworzyć folderu %1").arg(target));
        return {};
    }
    const QDir dir(target);
    // Left by a run that was cut short; no other backup is running now.
    for (const QString &stale : dir.entryList({QStringLiteral("*.part")}, QDir::Files))
        QFile::remove(dir.filePath(stale));

    const QString base = when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString stamp = base;
    for (int n = 2; dir.exists(logCopyName(stamp)) || dir.exists(stationCopyName(stamp)); ++n)
        stamp = QStringLiteral("%1-%2").arg(base).arg(n);
    const QString logCopy = dir.filePath(logCopyName(stamp));
    const QString stationCopy = dir.filePath(stationCopyName(stamp));

    // Both are written under temporary names first, so a listed copy is always whole.
    QString why;
    const QString logPart = logCopy + QStringLiteral(".part"), stationPart = stationCopy + QStringLiteral(".part");
    bool ok = copyDatabase(log, logPart, &why);
    const bool withStation = QFileInfo(station).isFile();
    if (ok && withStation) ok = copyDatabase(station, stationPart, &why);
    const auto publish = [&](const QString &part, const QString &final) {
        if (QFile::rename(part, final)) return true;
        why = QStringLiteral("nie można zapisać %1").arg(final);
        return false;
    };
    if (ok) ok = publish(logPart, logCopy);
    if (ok && withStation) ok = publish(stationPart, stationCopy);
    if (!ok) {
        for (const QString &f : {logPart, stationPart, logCopy, stationCopy}) QFile::remove(f);
        setError(error, why);
        return {};
    }
    rotateLocked(workDir, kKept);
    if (watch.running())
        watch.report("backup", QStringLiteral("file=%1 bytes=%2").arg(QFileInfo(logCopy).fileName()).arg(QFileInfo(logCopy).size()));
    return logCopy;
}

QList<Copy> list(const QString &workDir) {
    const std::lock_guard guard(folderLock());
    return listLocked(workDir);
}

Hold::Hold(const Copy &copy) : log_(copy.log) {
    const std::lock_guard guard(folderLock());
    held() << log_;
}

Hold::~Hold() {
    const std::lock_guard guard(folderLock());
    held().removeOne(log_);
}

void rotate(const QString &workDir, int keep) {
    const std::lock_guard guard(folderLock());
    rotateLocked(workDir, keep);
}

qint64 countQsos(const QString &logCopy) {
    Db db(logCopy, SQLITE_OPEN_READONLY);
    if (!db.ok()) return -1;
    sqlite::Stmt st("SELECT count(*) FROM dazudadu");
    if (sqlite3_prepare_v2(db.conn.db, st.sql.constData(), -1, &st.s, nullptr) != SQLITE_OK) return -1;
    return sqlite3_step(st.s) == SQLITE_ROW ? sqlite3_column_int64(st.s, 0) : -1;
}

bool restore(const QString &workDir, const Copy &copy, QString *error) {
    const std::lock_guard guard(folderLock());
    const QString log = resolveTablePath(kLogFile, workDir);
    const QString station = resolveTablePath(kStationFile, workDir);
    // A damaged copy is found out before anything in use is touched.
    QString why;
    if (!hasTable(copy.log, QStringLiteral("dazudadu"), &why))
        return setError(error, QStringLiteral("%1: %2").arg(QFileInfo(copy.log).fileName(), why)), false;
    const bool withStation = !copy.station.isEmpty() && QFileInfo(station).isFile();
    if (withStation && !hasTable(copy.station, QStringLiteral("radiostacja"), &why))
        return setError(error, QStringLiteral("%1: %2").arg(QFileInfo(copy.station).fileName(), why)), false;

    const auto into = [&](const QString &from, const QString &to) {
        Db src(from, SQLITE_OPEN_READONLY);
        if (!src.ok()) return setError(error, src.why()), false;
        // No CREATE: the tables in use must exist, the program never makes one.
        Db dst(to, SQLITE_OPEN_READWRITE);
        if (!dst.ok()) return setError(error, QStringLiteral("%1: %2").arg(to, dst.why())), false;
        // All pages in one step: the table in use changes in one transaction or not at all.
        const int rc = runBackup(dst.conn.db, src.conn.db, -1);
        if (rc != SQLITE_OK)
            return setError(error, QStringLiteral("%1: %2").arg(to, sqliteWhy(dst.conn.db, rc))), false;
        return true;
    };
    if (!into(copy.log, log)) return false;
    if (withStation && !into(copy.station, station)) return false;
    return true;
}

}  // namespace dz::backup
