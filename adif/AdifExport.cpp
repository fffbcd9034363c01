#include "adif/AdifExport.h"

#include "adif/AdifWriter.h"
#include "adif/LogFile.h"
#include "platform/Timing.h"

#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace dz::adif {

ExportSummary exportFile(const QString &dataDir, const QString &fileName, const ExportOptions &options) {
    timing::Stopwatch watch;
    LogFile log(dataDir, false);
    const QByteArray filter = options.onlyCall ? QByteArray(" WHERE \"Znak_stacji\" = ?1") : QByteArray();
    // A read transaction gives one consistent picture of the log from the count to the last row.
    log.check(sqlite3_exec(log.db(), "BEGIN", nullptr, nullptr, nullptr), "begin");
    struct End {
        sqlite3 *db;
        ~End() { sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr); }
    } end{log.db()};

    const QByteArray call = options.onlyCall ? options.onlyCall->toUtf8() : QByteArray();
    Statement count(log, "SELECT count(*) FROM " + log.table() + filter);
    Statement rows(log, "SELECT " + LogFile::columns() + " FROM " + log.table() + filter + " ORDER BY rowid");
    if (options.onlyCall) {
        sqlite3_bind_text(count.s, 1, call.constData(), int(call.size()), SQLITE_STATIC);
        sqlite3_bind_text(rows.s, 1, call.constData(), int(call.size()), SQLITE_STATIC);
    }
    log.check(sqlite3_step(count.s), "count");
    const qint64 total = sqlite3_column_int64(count.s, 0);

    QSaveFile file(fileName);
    // The writer buffers already; a second buffer would only copy.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw Failure(QStringLiteral("Nie można utworzyć pliku %1: %2").arg(fileName, file.errorString()));
    const auto writer = makeWriter(file, isAdx(fileName));
    writer->header(QDateTime::currentDateTimeUtc());

    ExportSummary sum;
    LogValues values;
    std::vector<Field> fields;
    int rc = SQLITE_DONE;
    // The search never shows a QSO without a call sign, so an empty one exports nothing.
    while ((!options.onlyCall || !call.isEmpty()) && (rc = sqlite3_step(rows.s)) == SQLITE_ROW) {
        for (int c = 0; c < kColumns; ++c) {
            const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(rows.s, c));
            // Borrowed, not copied: the row stays SQLite's until the next step, by which time the
            // record is written.
            values[c] = t ? QByteArray::fromRawData(t, sqlite3_column_bytes(rows.s, c)) : QByteArray();
        }
        fromLog(values, log.station(), fields);
        writer->write(fields);
        if (++sum.written % 512 == 0 && options.progress && !options.progress(sum.written, total)) {
            file.cancelWriting();
            return {0, true};
        }
    }
    log.check(rc, "read");
    writer->finish();
    if (!file.commit())
        throw Failure(QStringLiteral("Nie można zapisać pliku %1: %2").arg(fileName, file.errorString()));
    if (options.progress) options.progress(sum.written, total);
    if (watch.running()) {
        const double seconds = std::max(double(watch.nsecs()) / 1e9, 1e-9);
        watch.report("export", QStringLiteral("file=%1 written=%2 qsos_per_s=%3")
                                   .arg(QFileInfo(fileName).fileName())
                                   .arg(sum.written)
                                   .arg(qRound64(double(sum.written) / seconds)));
    }
    return sum;
}

}  // namespace dz::adif
