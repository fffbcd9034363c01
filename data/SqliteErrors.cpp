#include "data/SqliteErrors.h"

#include <QFile>
#include <QFileInfo>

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

// Checked as the process's effective (file system) user, the one that opens the file.
bool writable(const QByteArray &path) { return faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) == 0; }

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
    if (immutable(file)) return QStringLiteral("the file is marked immutable");
    if (immutable(folder)) return QStringLiteral("the folder is marked immutable");
    if (readOnlyDisk(folder)) return QStringLiteral("the disk is read-only");
    if (!writable(file)) return QStringLiteral("the file is read-only");
    if (!writable(folder)) return QStringLiteral("the folder is read-only");
    switch (primary) {
    case SQLITE_READONLY: return QStringLiteral("the file is read-only");
    case SQLITE_IOERR: return QStringLiteral("the disk reported an input/output error");
    case SQLITE_CANTOPEN: return QStringLiteral("its journal file cannot be made in its folder");
    default: return {};
    }
}

}  // namespace dz::sqlite
