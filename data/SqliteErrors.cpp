#include "data/SqliteErrors.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace dz::sqlite {

namespace {

// statx reports the immutable attribute without opening the file: opening and closing a file
// that SQLite holds would drop SQLite's POSIX locks on it.
bool immutable(const QByteArray &path) {
    struct statx sx {};
    if (statx(AT_FDCWD, path.constData(), 0, STATX_BASIC_STATS, &sx) != 0) return false;
    return (sx.stx_attributes_mask & STATX_ATTR_IMMUTABLE) && (sx.stx_attributes & STATX_ATTR_IMMUTABLE);
}

bool readOnlyDisk(const QByteArray &path) {
    struct statvfs fs {};
    return statvfs(path.constData(), &fs) == 0 && (fs.f_flag & ST_RDONLY);
}

// Checked as the process's effective (file system) user, the one that opens the file: 0, or
// the errno (EPERM for an immutable file where the file system keeps no attributes for statx).
int writeRefused(const QByteArray &path) {
    return faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

}  // namespace

QString refusalReason(int extendedCode, const QString &path) {
    const int primary = extendedCode & 0xff;
    if (primary == SQLITE_FULL) return QStringLiteral("the disk is full");
    if (extendedCode == SQLITE_READONLY_DBMOVED) return QStringLiteral("the file was moved or deleted while open");
    if (primary == SQLITE_NOMEM) return QStringLiteral("there is not enough memory");
    const bool fileSystem = primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR ||
                            primary == SQLITE_PERM || primary == SQLITE_AUTH;
    if (!fileSystem) return {};

    const QByteArray file = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fileRefused = writeRefused(file), folderRefused = writeRefused(folder);
    if (immutable(file) || fileRefused == EPERM) return QStringLiteral("the file is marked immutable");
    if (immutable(folder) || folderRefused == EPERM) return QStringLiteral("the folder is marked immutable");
    if (readOnlyDisk(folder)) return QStringLiteral("the disk is read-only");
    if (fileRefused) return QStringLiteral("the file is read-only");
    if (folderRefused) return QStringLiteral("the folder is read-only");
    switch (primary) {
    case SQLITE_READONLY: return QStringLiteral("the file is read-only");
    case SQLITE_IOERR: return QStringLiteral("the disk reported an input/output error");
    case SQLITE_CANTOPEN: return QStringLiteral("its journal file cannot be made in its folder");
    default: return {};
    }
}

QString damage(sqlite3 *db, const QString &path) {
    // Under a read lock no writer is halfway through the file; the first read also rolls back
    // what a crashed writer left in a journal. A file SQLite finds damaged is looked at unlocked,
    // for a clearer word than SQLite's; a locked one is left to the reads that follow, which
    // wait for the lock and say so.
    sqlite3_busy_timeout(db, 0);
    const int rc = sqlite3_exec(db, "BEGIN; SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    struct End {
        sqlite3 *db;
        ~End() {
            if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_busy_timeout(db, kBusyWaitMs);
        }
    } end{db};
    const int primary = sqlite3_extended_errcode(db) & 0xff;
    if (rc != SQLITE_OK && primary != SQLITE_CORRUPT && primary != SQLITE_NOTADB) return {};

    sqlite3_file *file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
        return {};
    sqlite3_int64 size = 0;
    unsigned char h[100];
    if (file->pMethods->xFileSize(file, &size) != SQLITE_OK || size < 100 ||
        file->pMethods->xRead(file, h, sizeof h, 0) != SQLITE_OK || memcmp(h, "SQLite format 3", 16) != 0)
        return {};
    auto be = [&h](int at, int n) {
        quint32 v = 0;
        for (int i = 0; i < n; ++i) v = v << 8 | h[at + i];
        return v;
    };
    const qint64 pageSize = be(16, 2) == 1 ? 65536 : be(16, 2);
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) return {};  // SQLite's own reads refuse it
    if (size % pageSize != 0)
        return QStringLiteral("the file is damaged: its size is not a whole number of pages (cut short?)");
    // The header's count holds only when stamped with the last write's counter; newer pages may
    // wait in a write-ahead log. Pages past the count SQLite ignores, and nothing is missing.
    const bool counted = be(24, 4) == be(92, 4) && be(28, 4) != 0;
    const bool wal = QFileInfo(path + QStringLiteral("-wal")).size() > 0;
    if (counted && !wal && qint64(be(28, 4)) > size / pageSize)
        return QStringLiteral("the file is damaged: it holds %1 pages, its header counts %2")
            .arg(size / pageSize)
            .arg(be(28, 4));
    return {};
}

}  // namespace dz::sqlite
