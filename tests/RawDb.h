#pragma once

#include <QFile>
#include <QString>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace dz::test {

// Another program's connection to a table file, made with plain sqlite3.
struct RawDb {
    sqlite3 *db = nullptr;
    explicit RawDb(const QString &file) { sqlite3_open(QFile::encodeName(file).constData(), &db); }
    ~RawDb() { sqlite3_close(db); }
    void exec(const QString &sql) {
        char *err = nullptr;
        if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
            ADD_FAILURE() << err << " in " << sql.toStdString();
            sqlite3_free(err);
        }
    }
    // The first column of the first row as text ("NULL" for null).
    QString text(const QString &sql) {
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr);
        QString out;
        if (sqlite3_step(s) == SQLITE_ROW)
            out = sqlite3_column_type(s, 0) == SQLITE_NULL
                      ? QStringLiteral("NULL")
                      : QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        return out;
    }
};

}  // namespace dz::test
