#pragma once

#include <QByteArray>

#include <sqlite3.h>

#include <utility>

namespace dz::sqlite {

// One statement, prepared on first use and kept for the life of the backend.
struct Stmt {
    explicit Stmt(QByteArray text = {}) : sql(std::move(text)) {}
    Stmt(const Stmt &) = delete;
    Stmt &operator=(const Stmt &) = delete;
    ~Stmt() { sqlite3_finalize(s); }
    QByteArray sql;
    sqlite3_stmt *s = nullptr;
};

// A statement left stepping would keep the file's read lock, so every use ends with a reset;
// clearing lets go of copies of bound values (a photo can be large).
struct Resetter {
    sqlite3_stmt *s;
    ~Resetter() {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};

// An owner declares it before its statements, so that it is closed after they are finalized.
struct Connection {
    sqlite3 *db = nullptr;
    ~Connection() { sqlite3_close_v2(db); }
};

}  // namespace dz::sqlite
