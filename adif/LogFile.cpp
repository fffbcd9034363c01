/*
 * Opens the data directory's log for the ADIF exchange. The table engine first checks the file and
 * gives each exchanged column's width, then the station table's first row gives the call sign and
 * locator, and finally a separate SQLite connection is opened for the statements to run on.
 * Statement prepares SQL on that connection and finalizes it when its scope ends.
 */
#include "adif/LogFile.h"

#include "data/EngineError.h"
#include "data/SqliteBackend.h"
#include "data/TableDefs.h"
#include "data/TablePath.h"

#include <QFile>
#include <QFileInfo>

namespace dz::adif {

namespace {
QByteArray quoted(const char *name) {
    // Doubles any quote inside, as SQL needs for an identifier: ab"c becomes "ab""c".
    return '"' + QByteArray(name).replace('"', "\"\"") + '"';
}

QByteArray stationText(const Row &row, const FieldList &fields, const char *name) {
    const int i = findField(fields, QString::fromLatin1(name));
    // A field the table lacks gives an empty text rather than an error.
    return i < 0 ? QByteArray() : row.values[i].toString().trimmed().toUtf8();
}
}  // namespace

LogFile::LogFile(const QString &dataDir, bool writable) {
    const tables::TableDef &def = tables::log();
    display_ = def.fileName;
    const QString path = resolveTablePath(def.fileName, dataDir);
    try {
        // The engine's own check: the file is a log with every field of ours, or it says why not.
        const auto backend = openSqliteBackend(path, def.fileName, &def);
        for (int c = 0; c < kColumns; ++c) {
            const int i = findField(backend->fields(), QString::fromLatin1(columnName(c)));
            const FieldDef &f = backend->fields()[i];
            // Only text columns carry a width; every other column gets 0.
            widths_[c] = f.kind == FieldKind::String ? f.size : 0;
        }
    } catch (const EngineError &e) {
        throw Failure(e.message());
    }
    // The station record gives the call sign and locator of every QSO; a log without it still
    // exchanges its QSOs.
    try {
        const tables::TableDef &sdef = tables::station();
        const auto station = openSqliteBackend(resolveTablePath(sdef.fileName, dataDir), sdef.fileName, &sdef);
        const auto rows = station->readRange(0, 1);
        if (!rows.empty()) {
            station_.call = stationText(rows.front(), station->fields(), "Znak").toUpper();
            station_.grid = stationText(rows.front(), station->fields(), "QTH_lok").toUpper();
        }
    } catch (const EngineError &) {
    }

    const int flags = (writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_NOMUTEX;
    const int rc =
        sqlite3_open_v2(QFile::encodeName(QFileInfo(path).absoluteFilePath()).constData(), &db_, flags, nullptr);
    check(rc, "open");
    // Waits up to five seconds for a lock held by another connection, such as the main window's,
    // before a statement fails as busy.
    sqlite3_busy_timeout(db_, 5000);
    table_ = quoted(def.tableName.toUtf8().constData());
}

LogFile::~LogFile() {
    sqlite3_close_v2(db_);
}

QByteArray LogFile::columns() {
    QByteArray list;
    // With columns a and b this gives "a", "b".
    for (int c = 0; c < kColumns; ++c) list += (c ? ", " : "") + quoted(columnName(c));
    return list;
}

void LogFile::check(int rc, const char *what) const {
    // DONE and ROW count as success, so the same check also serves sqlite3_step.
    if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW) return;
    // Without a connection handle, only the code's generic text is available.
    const QString why = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc));
    throw Failure(QStringLiteral("Tabela '%1': %2 (%3)").arg(display_, why, QString::fromLatin1(what)));
}

Statement::Statement(const LogFile &log, const QByteArray &sql) {
    log.check(sqlite3_prepare_v2(log.db(), sql.constData(), int(sql.size()), &s, nullptr), "prepare");
}

}  // namespace dz::adif
