/*
 * Creates the program's tables in a working folder, either empty or filled with the demo set,
 * without ever replacing anything already there. createTables makes any missing folders and, for
 * each table, finds a name that is free in any letter case. It writes the table into a hidden
 * TempFile beside its final place, then publishes it with a no-replace rename, a hard link or an
 * exclusive-create copy. The log and station tables are SQLite databases; the callbook is a
 * windows-1250 dBase file written through shapelib and read back to check it. Undo removes
 * everything the run made, in reverse order, unless the run reaches commit().
 */
#include "tools/Setup.h"

#include "data/Codepage.h"
#include "data/TableDefs.h"
#include "data/TablePath.h"
#include "tools/DemoData.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTime>

#include <shapefil.h>
#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace dz::setup {

namespace {

// Converts to the local 8-bit file name encoding that the POSIX calls take.
QByteArray native(const QString &path) { return QFile::encodeName(path); }
QString shown(const QString &path) { return QDir::toNativeSeparators(path); }
QString systemError(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// Anything at all under that name, a dangling link included, keeps the name taken.
bool occupied(const QString &path) {
    struct stat st;
    // lstat does not follow links, so a link to nothing still counts as taken.
    return ::lstat(native(path).constData(), &st) == 0;
}

// What this run made, in order; removed again unless the run completes.
class Undo {
public:
    Undo() = default;
    Undo(const Undo &) = delete;
    Undo &operator=(const Undo &) = delete;
    // Files go first and newest first, so each folder is empty when its rmdir runs. rmdir leaves
    // any folder that has gained other files, and all errors are ignored.
    ~Undo() {
        for (auto it = files_.crbegin(); it != files_.crend(); ++it) ::unlink(native(*it).constData());
        for (auto it = folders_.crbegin(); it != folders_.crend(); ++it) ::rmdir(native(*it).constData());
    }
    void addFile(const QString &path) { files_ << path; }
    void addFolder(const QString &path) { folders_ << path; }
    // Once committed, the destructor removes nothing.
    void commit() { files_.clear(); folders_.clear(); }

private:
    QStringList files_, folders_;
};

void makeFolder(const QString &path, Undo &undo) {
    // 0777 is cut down by the umask.
    if (::mkdir(native(path).constData(), 0777) == 0) {
        undo.addFolder(path);
        return;
    }
    const int err = errno;
    // A folder that appeared meanwhile is used, but it is not recorded, so Undo never removes what
    // this run did not make.
    if (err == EEXIST && QFileInfo(path).isDir()) return;
    throw SetupError(QStringLiteral("Cannot create the folder '%1': %2").arg(shown(path), systemError(err)));
}

// Walks up from dir until a path exists, then creates the missing ones from the top down. If /a
// exists, dir /a/b/c gives missing = [/a/b, /a/b/c]. At the root, path() returns the same string,
// which ends the walk.
void makeWorkingFolder(const QString &dir, Undo &undo) {
    QStringList missing;
    for (QString p = dir; !occupied(p);) {
        missing.prepend(p);
        const QString up = QFileInfo(p).path();
        if (up == p) break;
        p = up;
    }
    for (const QString &p : missing) makeFolder(p, undo);
    // Also catches dir already existing as a file, which the walk leaves untouched.
    if (!QFileInfo(dir).isDir()) throw SetupError(QStringLiteral("'%1' is not a folder").arg(shown(dir)));
}

// A folder spelt in other letter case ("DANE") is the one the program reads, so it is used.
QString subfolder(const QString &base, const QString &name, Undo &undo) {
    // resolveTablePath finds an existing entry under any letter case, so the program's own lookup
    // and this creation agree on one name.
    const QString path = resolveTablePath(name, base);
    if (!occupied(path)) makeFolder(path, undo);
    else if (!QFileInfo(path).isDir()) throw SetupError(QStringLiteral("'%1' is not a folder").arg(shown(path)));
    return path;
}

mode_t creationMode() {
    // umask can only be read by setting it, so it is set to 0 and put straight back. A mask of 022
    // gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A table is built under a hidden unique name and only then moved to its own, so a run that
// dies half-way never leaves a partial table where the program would take it for a real one.
class TempFile {
public:
    // For the final name "t.dbf" the pattern is ".t-XXXXXX.dbf" in the same folder. mkstemps
    // replaces the six X's and leaves the suffix's characters untouched.
    TempFile(const QString &folder, const QString &finalName) {
        const QFileInfo info(finalName);
        // shapelib insists on the ".dbf" ending, so the extension stays last.
        const QByteArray suffix = native(QLatin1Char('.') + info.suffix());
        QByteArray pattern = native(folder + QStringLiteral("/.") + info.completeBaseName() + QStringLiteral("-XXXXXX"))
                             + suffix;
        // mkstemps creates the file exclusively, so two runs never share a temporary name.
        const int fd = ::mkstemps(pattern.data(), int(suffix.size()));
        if (fd < 0) {
            const int err = errno;
            throw SetupError(QStringLiteral("Cannot create a file in '%1': %2").arg(shown(folder), systemError(err)));
        }
        ::fchmod(fd, creationMode());  // mkstemp's 0600 would hide the tables from other users
        ::close(fd);
        path_ = QFile::decodeName(pattern);
    }
    TempFile(const TempFile &) = delete;
    TempFile &operator=(const TempFile &) = delete;
    // Also removes the "-journal" file that SQLite may leave beside a database whose transaction
    // did not finish.
    ~TempFile() {
        if (path_.isEmpty()) return;
        ::unlink(native(path_).constData());
        ::unlink(native(path_ + QStringLiteral("-journal")).constData());
    }
    const QString &path() const { return path_; }
    // Called once the file has been published under its final name, so the destructor must not
    // delete it.
    void release() { path_.clear(); }

private:
    QString path_;
};

void syncFile(const QString &path) {
    const int fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC);
    // fsync makes the data durable before the file takes its final name.
    const bool ok = fd >= 0 && ::fsync(fd) == 0;
    // errno is saved before close can overwrite it; it is only used when ok is false.
    const int err = errno;
    if (fd >= 0) ::close(fd);
    if (!ok) throw SetupError(QStringLiteral("Cannot write '%1': %2").arg(shown(path), systemError(err)));
}

// For file systems that can neither rename without replacing nor link: claim the name
// exclusively, then copy.
bool copyToFreeName(const QString &from, const QString &to) {
    // O_EXCL claims the name; EEXIST means someone else holds it and is reported as false, not as
    // an error.
    const int out = ::open(native(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (out < 0) {
        const int err = errno;
        if (err == EEXIST) return false;
        throw SetupError(QStringLiteral("Cannot create '%1': %2").arg(shown(to), systemError(err)));
    }
    QFile in(from);
    QByteArray data;
    bool ok = in.open(QIODevice::ReadOnly);
    if (ok) data = in.readAll();
    ok = ok && in.error() == QFileDevice::NoError;
    // Partial writes continue from where they stopped and EINTR is retried; a write of 0 bytes
    // counts as failure.
    for (qsizetype done = 0; ok && done < data.size();) {
        const ssize_t n = ::write(out, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += n;
    }
    ok = ok && ::fsync(out) == 0;
    const int err = errno;
    ::close(out);
    if (!ok) {
        ::unlink(native(to).constData());
        throw SetupError(QStringLiteral("Cannot write '%1': %2").arg(shown(to), systemError(err)));
    }
    ::unlink(native(from).constData());
    return true;
}

// Gives the finished file its name unless something has taken that name meanwhile.
bool publish(const QString &from, const QString &to) {
    const QByteArray src = native(from), dst = native(to);
    // RENAME_NOREPLACE fails with EEXIST when the target exists. Any other failure, such as a file
    // system without this flag, falls through to link, which never replaces either.
    if (::renameat2(AT_FDCWD, src.constData(), AT_FDCWD, dst.constData(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EEXIST) return false;
    if (::link(src.constData(), dst.constData()) == 0) {
        ::unlink(src.constData());
        return true;
    }
    if (errno == EEXIST) return false;
    return copyToFreeName(from, to);
}

// Returns false when the name is already taken; creates a zero-length file otherwise.
bool createEmpty(const QString &path) {
    const int fd = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    const int err = errno;
    if (err == EEXIST) return false;
    throw SetupError(QStringLiteral("Cannot create '%1': %2").arg(shown(path), systemError(err)));
}

// Doubles each embedded quote, so a"b becomes "a""b".
QString quoted(const QString &identifier) {
    QString q = identifier;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// Owns one SQLite connection and turns every failure into a SetupError naming the file and
// SQLite's message.
class Sqlite {
public:
    explicit Sqlite(const QString &path) : path_(path) {
        const int rc = sqlite3_open_v2(native(path).constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) fail(QStringLiteral("Cannot create"));
    }
    Sqlite(const Sqlite &) = delete;
    Sqlite &operator=(const Sqlite &) = delete;
    // sqlite3_close_v2 on a null handle does nothing, so this is harmless after close().
    ~Sqlite() { sqlite3_close_v2(db_); }

    void exec(const QString &sql) {
        if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(QStringLiteral("Cannot write"));
    }
    sqlite3_stmt *prepare(const QString &sql) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            fail(QStringLiteral("Cannot write"));
        return st;
    }
    // sqlite3_close fails while statements are still open, so the insert statement must be
    // finalized before this call.
    void close() {
        if (sqlite3_close(db_) != SQLITE_OK) fail(QStringLiteral("Cannot close"));
        db_ = nullptr;
    }
    // Without a handle there is no message to fetch, which happens only when opening could not
    // allocate one.
    [[noreturn]] void fail(const QString &what) const {
        throw SetupError(QStringLiteral("%1 '%2': %3")
                             .arg(what, shown(path_), QString::fromUtf8(db_ ? sqlite3_errmsg(db_) : "out of memory")));
    }

private:
    QString path_;
    sqlite3 *db_ = nullptr;
};

// Binds one value in its stored form, refusing what the field could not hold.
void bindValue(sqlite3_stmt *st, int column, const QVariant &value, const FieldDef &f) {
    const auto wrongType = [&] {
        return SetupError(QStringLiteral("The value for field '%1' has the wrong type").arg(f.name));
    };
    if (!value.isValid()) {
        sqlite3_bind_null(st, column);
        return;
    }
    switch (f.kind) {
    case FieldKind::String:
    case FieldKind::Memo: {
        if (value.typeId() != QMetaType::QString) throw wrongType();
        const QString text = value.toString();
        // Length is counted in QString characters against f.size.
        if (f.kind == FieldKind::String && text.size() > f.size)
            throw SetupError(QStringLiteral("'%1' is too long for field '%2'").arg(text, f.name));
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(st, column, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return;
    }
    case FieldKind::Date:
    case FieldKind::Time: {
        const bool date = f.kind == FieldKind::Date;
        if (value.typeId() != (date ? QMetaType::QDate : QMetaType::QTime)) throw wrongType();
        // Dates are stored as "2024-03-02" and times as "06:14:00".
        const QByteArray text = (date ? value.toDate().toString(Qt::ISODate)
                                      : value.toTime().toString(QStringLiteral("HH:mm:ss"))).toLatin1();
        sqlite3_bind_text(st, column, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        return;
    }
    case FieldKind::Boolean:
        if (value.typeId() != QMetaType::Bool) throw wrongType();
        sqlite3_bind_int(st, column, value.toBool() ? 1 : 0);
        return;
    case FieldKind::Integer:
    case FieldKind::AutoInc:
        if (value.typeId() != QMetaType::Int && value.typeId() != QMetaType::LongLong) throw wrongType();
        sqlite3_bind_int64(st, column, value.toLongLong());
        return;
    case FieldKind::Graphic:
    case FieldKind::Blob: {
        if (value.typeId() != QMetaType::QByteArray) throw wrongType();
        const QByteArray bytes = value.toByteArray();
        sqlite3_bind_blob(st, column, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        return;
    }
    case FieldKind::Float:
    case FieldKind::DateTime:
        break;
    }
    throw wrongType();
}

// Runs in one transaction: table, then indexes, then rows. Parameters are bound by position i+1,
// so each row must follow def's field order.
void buildSqlite(const QString &path, const tables::TableDef &def, const QStringList &indexes,
                 const QVector<QVariantList> &rows) {
    Sqlite db(path);
    db.exec(QStringLiteral("BEGIN"));
    QStringList columns, names, marks;
    for (const FieldDef &f : def.fields) {
        columns << quoted(f.name) + QLatin1Char(' ') + tables::sqlType(f);
        names << quoted(f.name);
        marks << QStringLiteral("?");
    }
    db.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(def.tableName), columns.join(QStringLiteral(", "))));
    for (const QString &sql : indexes) db.exec(sql);
    if (!rows.isEmpty()) {
        // Declared after db, so it is finalized before the connection closes, even when an
        // exception unwinds both.
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> insert(
            db.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(quoted(def.tableName), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")))),
            &sqlite3_finalize);
        for (const QVariantList &row : rows) {
            // row.value(i) gives an invalid QVariant past the row's end, so short rows are padded
            // with NULL.
            for (int i = 0; i < def.fields.size(); ++i) bindValue(insert.get(), i + 1, row.value(i), def.fields[i]);
            if (sqlite3_step(insert.get()) != SQLITE_DONE) db.fail(QStringLiteral("Cannot write"));
            // Reset lets the same statement be stepped again for the next row.
            sqlite3_reset(insert.get());
        }
    }
    db.exec(QStringLiteral("COMMIT"));
    // A failed close throws, and the caller's TempFile then removes the file.
    db.close();
}

// dBase III with the language driver byte for windows-1250 (LDID 200). The production-index
// flag stays clear: the index file beside the table is only a placeholder.
void buildDbf(const QString &path, const tables::TableDef &def, const QVector<QStringList> &rows) {
    const char *ldid = "LDID/200";
    const Codepage codepage(Codepage::fromDbf(QString::fromLatin1(ldid)));
    // Without windows-1250 no text could be checked or encoded, so nothing is written.
    if (!codepage.isValid()) throw SetupError(QStringLiteral("The windows-1250 code page is not available"));
    const auto failed = [&](const QString &why) {
        return SetupError(QStringLiteral("Cannot write '%1': %2").arg(shown(path), why));
    };
    {
        // The inner scope closes the file before it is read back.
        std::unique_ptr<DBFInfo, void (*)(DBFHandle)> dbf(DBFCreateEx(native(path).constData(), ldid), &DBFClose);
        if (!dbf) throw failed(systemError(errno));
        for (const FieldDef &f : def.fields)
            if (DBFAddField(dbf.get(), f.name.toLatin1().constData(), FTString, f.size, 0) < 0)
                throw failed(QStringLiteral("field '%1' refused").arg(f.name));
        const QDate today = QDate::currentDate();
        // dBase keeps the year as years since 1900.
        DBFSetLastModifiedDate(dbf.get(), today.year() - 1900, today.month(), today.day());
        for (int r = 0; r < rows.size(); ++r) {
            for (int i = 0; i < def.fields.size(); ++i) {
                const QString text = rows[r].value(i);
                const QByteArray bytes = codepage.encode(text);
                // Encoding and decoding again catches characters windows-1250 cannot hold. The
                // byte length must also fit the field, so "Łódź" is 4 bytes and is refused by a
                // field 3 wide.
                if (codepage.decode(bytes) != text || bytes.size() > def.fields[i].size)
                    throw failed(QStringLiteral("'%1' does not fit field '%2'").arg(text, def.fields[i].name));
                if (!DBFWriteStringAttribute(dbf.get(), r, i, bytes.constData()))
                    throw failed(QStringLiteral("record %1 refused").arg(r + 1));
            }
        }
    }
    // shapelib reports no error while closing, so the result is read back.
    std::unique_ptr<DBFInfo, void (*)(DBFHandle)> check(DBFOpen(native(path).constData(), "rb"), &DBFClose);
    // The file must hold the header plus one full record per row, and the record and field counts
    // must match what was written.
    if (!check || DBFGetRecordCount(check.get()) != rows.size() || DBFGetFieldCount(check.get()) != def.fields.size()
        || QFileInfo(path).size() < qint64(check->nHeaderLength) + qint64(check->nRecordLength) * rows.size())
        throw failed(QStringLiteral("the table is incomplete"));
    check.reset();
    // Syncs only after the check handle is closed.
    syncFile(path);
}

// Both hard-code the table name dazudadu, so they work only while tables::log() creates a table of
// that name.
const QStringList &logIndexes() {
    // The engine's call-sign filter uses the first, its case-blind locate the second.
    static const QStringList sql{
        QStringLiteral("CREATE INDEX dazudadu_znak ON dazudadu(\"Znak_stacji\")"),
        QStringLiteral("CREATE INDEX dazudadu_znak_nocase ON dazudadu(\"Znak_stacji\" COLLATE NOCASE)"),
    };
    return sql;
}

}  // namespace

Report createTables(const QString &dir, bool demo) {
    // An empty path would resolve to the current folder, so it is refused.
    if (dir.isEmpty()) throw SetupError(QStringLiteral("No working folder given"));
    // A relative dir is taken from the current folder and cleaned, so relative report paths are
    // measured from one base.
    const QString base = QDir::cleanPath(QDir(dir).absolutePath());
    const QDir baseDir(base);
    Undo undo;
    Report report;
    makeWorkingFolder(base, undo);

    // Where a file goes when its name, in any letter case, is still free.
    const auto freePlace = [&](const QString &name, QString &target) {
        const QString found = resolveTablePath(name, base);
        if (occupied(found)) {
            report.refused << baseDir.relativeFilePath(found);
            return false;
        }
        target = QDir(subfolder(base, name.section(QLatin1Char('/'), 0, 0), undo))
                     .filePath(name.section(QLatin1Char('/'), 1));
        return true;
    };
    // The temporary file sits in the target's own folder, so publishing stays within one file
    // system.
    const auto build = [&](const QString &name, const auto &write) {
        QString target;
        if (!freePlace(name, target)) return;
        TempFile temp(QFileInfo(target).path(), QFileInfo(target).fileName());
        write(temp.path());
        // false means the name was taken meanwhile; temp's destructor then removes the finished
        // file.
        if (publish(temp.path(), target)) {
            temp.release();
            undo.addFile(target);
            report.created << baseDir.relativeFilePath(target);
        } else {
            report.refused << baseDir.relativeFilePath(target);
        }
    };

    build(tables::log().fileName, [&](const QString &path) {
        buildSqlite(path, tables::log(), logIndexes(), demo ? demo::logRows() : QVector<QVariantList>());
    });
    build(tables::station().fileName, [&](const QString &path) {
        buildSqlite(path, tables::station(), {}, demo ? QVector<QVariantList>{demo::stationRow()} : QVector<QVariantList>());
    });
    build(tables::callbook().fileName, [&](const QString &path) {
        buildDbf(path, tables::callbook(), demo ? demo::callbookRows() : QVector<QStringList>());
    });
    QString index;
    // The index is only an empty placeholder, so it is created directly under its name with no
    // temporary file.
    if (freePlace(tables::callbookIndexFile(), index)) {
        if (createEmpty(index)) {
            undo.addFile(index);
            report.created << baseDir.relativeFilePath(index);
        } else {
            report.refused << baseDir.relativeFilePath(index);
        }
    }
    // Reached only when nothing threw, so from here on the folders and files made by this run are
    // kept.
    undo.commit();
    return report;
}

}  // namespace dz::setup
