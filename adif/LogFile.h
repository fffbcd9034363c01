#pragma once

#include "adif/AdifMapping.h"

#include <QString>

#include <sqlite3.h>

namespace dz::adif {

// The log file of a data directory opened for the exchange: checked through the table engine
// (the same refusals as the program's own start), then held by a connection of its own.
//
// The exchange reads and writes the file through SQLite directly, with bound parameters, because
// it moves whole logs in one statement loop: going through a cursor would re-read its view
// after every posted record. The main window's cursor learns of the change from SQLite's
// data version and is refreshed by the window after an import.
class LogFile {
public:
    LogFile(const QString &dataDir, bool writable);
    ~LogFile();
    LogFile(const LogFile &) = delete;
    LogFile &operator=(const LogFile &) = delete;

    sqlite3 *db() const { return db_; }
    const QByteArray &table() const { return table_; }  // quoted, for statements
    const std::array<int, kColumns> &widths() const { return widths_; }
    const Station &station() const { return station_; }
    QString displayName() const { return display_; }

    // The column list of the exchanged fields, quoted, in Column order.
    static QByteArray columns();
    // Throws Failure with SQLite's message.
    void check(int rc, const char *what) const;

private:
    sqlite3 *db_ = nullptr;
    QByteArray table_;
    QString display_;
    std::array<int, kColumns> widths_{};
    Station station_;
};

// A statement that is finalized however the scope is left.
struct Statement {
    sqlite3_stmt *s = nullptr;
    Statement(const LogFile &log, const QByteArray &sql);
    ~Statement() { sqlite3_finalize(s); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
};

}  // namespace dz::adif
