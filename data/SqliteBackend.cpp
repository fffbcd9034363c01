#include "data/SqliteBackend.h"

#include "data/EngineError.h"
#include "data/TableDefs.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTime>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>

namespace dz {

namespace {

QString lockedWhy() { return QStringLiteral("the file is locked by another program"); }

bool isBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

QByteArray quoted(const QString &identifier) {
    QByteArray q = identifier.toUtf8();
    q.replace('"', "\"\"");
    return '"' + q + '"';
}

// Owns one prepared statement for the life of the backend.
class Stmt {
public:
    Stmt() = default;
    Stmt(const Stmt &) = delete;
    Stmt &operator=(const Stmt &) = delete;
    ~Stmt() { sqlite3_finalize(s_); }
    int prepare(sqlite3 *db, const QByteArray &sql) {
        return sqlite3_prepare_v3(db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &s_, nullptr);
    }
    sqlite3_stmt *get() const { return s_; }

private:
    sqlite3_stmt *s_ = nullptr;
};

// A statement left stepping would keep the file's read lock, so every use ends with a reset.
struct Resetter {
    sqlite3_stmt *s;
    ~Resetter() {
        if (!s) return;
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};

bool digitsAt(const char *p, int n, int &out) {
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9') return false;
        v = v * 10 + (p[i] - '0');
    }
    out = v;
    return true;
}

// 'YYYY-MM-DD'
QDate parseDate(const char *p, int n) {
    int y, m, d;
    if (n < 10 || p[4] != '-' || p[7] != '-' || !digitsAt(p, 4, y) || !digitsAt(p + 5, 2, m) || !digitsAt(p + 8, 2, d))
        return {};
    return QDate(y, m, d);
}

// 'HH:MM', 'HH:MM:SS' or 'HH:MM:SS.fff' (the fraction is dropped, as the program keeps seconds).
QTime parseTime(const char *p, int n) {
    int h, m, s = 0;
    if (n < 5 || p[2] != ':' || !digitsAt(p, 2, h) || !digitsAt(p + 3, 2, m)) return {};
    if (n > 5) {
        if (n < 8 || p[5] != ':' || !digitsAt(p + 6, 2, s)) return {};
        if (n > 8 && p[8] != '.') return {};
    }
    return QTime(h, m, s);
}

// 'YYYY-MM-DDTHH:MM:SS'; a blank instead of the T, as SQLite's own datetime() writes, is read too.
QDateTime parseDateTime(const char *p, int n) {
    const QDate d = parseDate(p, n);
    if (!d.isValid() || n < 16 || (p[10] != 'T' && p[10] != ' ')) return {};
    const QTime t = parseTime(p + 11, n - 11);
    if (!t.isValid()) return {};
    return QDateTime(d, t);
}

QByteArray dateText(const QDate &d) {
    if (d.year() < 1 || d.year() > 9999) throw EngineError(msg::invalidDate(d.toString(Qt::ISODate)));
    char buf[16];
    const int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year(), d.month(), d.day());
    return QByteArray(buf, n);
}

QByteArray timeText(const QTime &t) {
    char buf[16];
    const int n = std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour(), t.minute(), t.second());
    return QByteArray(buf, n);
}

// Kind and width from a declared column type. Exact names first, then SQLite's own affinity
// rules, so a type written by another tool still lands on the closest kind.
FieldDef fieldFromDecl(const QString &name, const QString &declared, bool rowidAlias, bool notNull) {
    FieldDef f{name, FieldKind::Blob, 0, notNull};
    const QByteArray decl = declared.trimmed().toUpper().toUtf8();
    const int paren = decl.indexOf('(');
    const QByteArray base = (paren < 0 ? decl : decl.left(paren)).trimmed();
    int width = -1;
    if (paren >= 0) {
        bool ok = false;
        const int w = decl.mid(paren + 1).split(')').front().split(',').front().trimmed().toInt(&ok);
        if (ok && w > 0) width = w;
    }
    auto set = [&](FieldKind k, int size = 0) {
        f.kind = k;
        f.size = size;
        return true;
    };
    auto exact = [&](const QByteArray &w) {
        if (w == "VARCHAR" || w == "CHAR" || w == "NVARCHAR" || w == "CHARACTER")
            return set(FieldKind::String, width > 0 ? width : 255);
        if (w == "TEXT") return set(FieldKind::String, 255);
        if (w == "INTEGER") return set(rowidAlias ? FieldKind::AutoInc : FieldKind::Integer);
        if (w == "INT" || w == "BIGINT" || w == "SMALLINT") return set(FieldKind::Integer);
        if (w == "REAL" || w == "FLOAT" || w == "DOUBLE" || w == "NUMERIC" || w == "DECIMAL") return set(FieldKind::Float);
        if (w == "DATE") return set(FieldKind::Date);
        if (w == "TIME") return set(FieldKind::Time);
        if (w == "DATETIME" || w == "TIMESTAMP") return set(FieldKind::DateTime);
        if (w == "BOOLEAN" || w == "BOOL" || w == "LOGICAL") return set(FieldKind::Boolean);
        if (w == "MEMO") return set(FieldKind::Memo);
        if (w == "GRAPHIC") return set(FieldKind::Graphic);
        if (w == "BLOB" || w.isEmpty()) return set(FieldKind::Blob);
        return false;
    };
    // "MEMO TEXT" names the kind by its first word and gives the column text affinity.
    if (exact(base) || exact(base.split(' ').front())) return f;
    if (base.contains("INT")) set(FieldKind::Integer);
    else if (base.contains("CHAR") || base.contains("CLOB") || base.contains("TEXT")) set(FieldKind::String, width > 0 ? width : 255);
    else if (base.contains("BLOB")) set(FieldKind::Blob);
    else set(FieldKind::Float);
    return f;
}

// Closed last, after every statement member has been finalized.
struct Connection {
    sqlite3 *db = nullptr;
    ~Connection() { sqlite3_close_v2(db); }
};

class SqliteBackend final : public TableBackend {
public:
    SqliteBackend(const QString &path, const QString &displayName, const tables::TableDef *def);
    ~SqliteBackend() override;

    QString fileName() const override { return display_; }
    const FieldList &fields() const override { return fields_; }

    qint64 count() override;
    std::vector<Row> readRange(qint64 offset, int n) override;
    std::vector<Row> readAfter(std::optional<RecordKey> key, int n) override;
    std::vector<Row> readBefore(std::optional<RecordKey> key, int n) override;
    std::optional<Row> read(RecordKey key) override;
    qint64 positionOf(RecordKey key) override;
    void scan(const std::optional<FilterHint> &hint, const std::function<bool(const Row &)> &visit) override;
    std::optional<RecordKey> locate(int field, const QVariant &value, bool ignoreCase) override;
    RecordKey insert(const QVector<QVariant> &values) override;
    void update(RecordKey key, const QVector<QVariant> &values) override;
    void remove(RecordKey key) override;
    bool changedElsewhere() override;
    void reload() override;

private:
    [[noreturn]] void openFailed(const QString &why);
    [[noreturn]] void fail(int rc, bool writing = false);
    void prepare(Stmt &s, const QByteArray &sql);
    sqlite3_stmt *cached(int slot, const QByteArray &sql, std::unique_ptr<Stmt> &temp);
    int step(sqlite3_stmt *s, bool writing = false);
    qint64 single(sqlite3_stmt *s);
    void decodeRow(sqlite3_stmt *s, Row &row) const;
    QVariant decode(sqlite3_stmt *s, int col, FieldKind kind) const;
    void bind(sqlite3_stmt *s, int index, int field, const QVariant &v);
    std::vector<Row> collect(sqlite3_stmt *s, bool reversed = false);
    qint64 dataVersion();
    template <typename F> auto inTransaction(F &&work);

    QString display_;
    Connection conn_;
    sqlite3 *db_ = nullptr;
    FieldList fields_;
    QByteArray select_;  // SELECT <rowid>, <every column> FROM <table>
    QByteArray table_;   // quoted table name
    QByteArray rowid_;   // a name for the rowid that no column shadows
    QVector<int> written_;  // fields that insert and update set (all but AutoInc)
    Stmt count_, after_, before_, range_, one_, exists_, before_count_, insert_, update_, delete_;
    Stmt begin_, commit_, rollback_, version_, scanAll_;
    std::map<int, std::unique_ptr<Stmt>> byField_;  // per-field locate and hint statements
    qint64 seenVersion_ = 0;
};

SqliteBackend::SqliteBackend(const QString &path, const QString &displayName, const tables::TableDef *def)
    : display_(displayName) {
    const QFileInfo info(path);
    if (!info.exists()) openFailed(QStringLiteral("file does not exist"));
    if (!info.isFile()) openFailed(QStringLiteral("not an SQLite database"));
    if (!info.isReadable()) openFailed(QStringLiteral("the file cannot be read (permission denied)"));

    // An absolute path never reads as a "file:" URI; without the CREATE flag nothing is made.
    int rc = sqlite3_open_v2(QFile::encodeName(info.absoluteFilePath()).constData(), &conn_.db, SQLITE_OPEN_READWRITE, nullptr);
    db_ = conn_.db;
    if (rc != SQLITE_OK) {
        if (rc == SQLITE_PERM || rc == SQLITE_CANTOPEN) openFailed(QStringLiteral("the file cannot be read (permission denied)"));
        openFailed(QString::fromUtf8(sqlite3_errstr(rc)));
    }
    sqlite3_busy_timeout(db_, 2000);

    // Reading the schema is what tells a table file from garbage (or a locked one) at once.
    const QString wanted = info.completeBaseName();
    QString tableName;
    {
        Stmt master;
        rc = master.prepare(db_, "SELECT name FROM sqlite_master WHERE type = 'table'");
        while (rc == SQLITE_OK || rc == SQLITE_ROW) {
            if ((rc = sqlite3_step(master.get())) != SQLITE_ROW) break;
            const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(master.get(), 0));
            const QString name = QString::fromUtf8(t, sqlite3_column_bytes(master.get(), 0));
            if (name.compare(wanted, Qt::CaseInsensitive) == 0) tableName = name;
        }
        if (isBusy(rc)) openFailed(lockedWhy());
        if (rc != SQLITE_DONE) openFailed(QStringLiteral("not an SQLite database"));
    }
    if (tableName.isEmpty()) openFailed(QStringLiteral("no table '%1' in the file").arg(wanted));
    table_ = quoted(tableName);

    struct Column { QString name, type; bool notNull; int pk; };
    QVector<Column> columns;
    int pkColumns = 0;
    {
        Stmt info;
        prepare(info, "PRAGMA table_info(" + table_ + ")");
        while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
            auto text = [&](int c) {
                return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(info.get(), c)),
                                         sqlite3_column_bytes(info.get(), c));
            };
            columns.push_back({text(1), text(2), sqlite3_column_int(info.get(), 3) != 0, sqlite3_column_int(info.get(), 5)});
            if (columns.back().pk > 0) ++pkColumns;
        }
        if (rc != SQLITE_DONE) openFailed(isBusy(rc) ? lockedWhy() : QString::fromUtf8(sqlite3_errmsg(db_)));
    }
    QByteArray columnList;
    for (const Column &c : columns) {
        // Only a lone column declared exactly INTEGER PRIMARY KEY is the rowid itself.
        const bool alias = pkColumns == 1 && c.pk == 1 && c.type.trimmed().compare(u"INTEGER", Qt::CaseInsensitive) == 0;
        fields_.push_back(fieldFromDecl(c.name, c.type, alias, c.notNull));
        if (fields_.back().kind != FieldKind::AutoInc) written_.push_back(int(fields_.size()) - 1);
        columnList += ", " + quoted(c.name);
    }
    if (def) {
        QStringList missing;
        for (const FieldDef &f : def->fields)
            if (findField(fields_, f.name) < 0) missing << f.name;
        if (!missing.isEmpty()) openFailed(QStringLiteral("missing fields: %1").arg(missing.join(QStringLiteral(", "))));
    }
    for (const char *name : {"rowid", "_rowid_", "oid"})
        if (rowid_.isEmpty() && findField(fields_, QString::fromLatin1(name)) < 0) rowid_ = name;
    if (rowid_.isEmpty()) openFailed(QStringLiteral("the table has no usable row id"));

    select_ = "SELECT " + rowid_ + columnList + " FROM " + table_;
    if (scanAll_.prepare(db_, select_ + " ORDER BY " + rowid_) != SQLITE_OK)
        openFailed(QStringLiteral("the table has no row ids (WITHOUT ROWID tables are not supported)"));
    prepare(count_, "SELECT count(*) FROM " + table_);
    prepare(after_, select_ + " WHERE " + rowid_ + " >= ? ORDER BY " + rowid_ + " LIMIT ?");
    prepare(before_, select_ + " WHERE " + rowid_ + " <= ? ORDER BY " + rowid_ + " DESC LIMIT ?");
    prepare(range_, select_ + " ORDER BY " + rowid_ + " LIMIT ? OFFSET ?");
    prepare(one_, select_ + " WHERE " + rowid_ + " = ?");
    prepare(exists_, "SELECT 1 FROM " + table_ + " WHERE " + rowid_ + " = ?");
    prepare(before_count_, "SELECT count(*) FROM " + table_ + " WHERE " + rowid_ + " < ?");
    QByteArray names, marks, sets;
    for (int f : written_) {
        const QByteArray sep = names.isEmpty() ? "" : ", ";
        names += sep + quoted(fields_[f].name);
        marks += sep + "?";
        sets += sep + quoted(fields_[f].name) + " = ?";
    }
    prepare(insert_, names.isEmpty() ? "INSERT INTO " + table_ + " DEFAULT VALUES"
                                     : "INSERT INTO " + table_ + " (" + names + ") VALUES (" + marks + ")");
    prepare(update_, sets.isEmpty() ? "SELECT 1 FROM " + table_ + " WHERE " + rowid_ + " = ?"
                                    : "UPDATE " + table_ + " SET " + sets + " WHERE " + rowid_ + " = ?");
    prepare(delete_, "DELETE FROM " + table_ + " WHERE " + rowid_ + " = ?");
    prepare(begin_, "BEGIN IMMEDIATE");
    prepare(commit_, "COMMIT");
    prepare(rollback_, "ROLLBACK");
    prepare(version_, "PRAGMA data_version");
    seenVersion_ = dataVersion();
}

SqliteBackend::~SqliteBackend() = default;

void SqliteBackend::openFailed(const QString &why) {
    throw EngineError(msg::cannotOpen(display_, why));
}

void SqliteBackend::fail(int rc, bool writing) {
    if (isBusy(rc))
        throw EngineError(QStringLiteral("Cannot %1 table '%2': %3").arg(writing ? u"write to" : u"read", display_, lockedWhy()));
    const int ext = sqlite3_extended_errcode(db_);
    if (ext == SQLITE_CONSTRAINT_UNIQUE || ext == SQLITE_CONSTRAINT_PRIMARYKEY || ext == SQLITE_CONSTRAINT_ROWID)
        throw EngineError(msg::keyViolation());
    const char *m = db_ && sqlite3_errcode(db_) != SQLITE_OK ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    throw EngineError(QString::fromUtf8(m));
}

void SqliteBackend::prepare(Stmt &s, const QByteArray &sql) {
    if (s.prepare(db_, sql) != SQLITE_OK) {
        const QString why = QString::fromUtf8(sqlite3_errmsg(db_));
        openFailed(why);
    }
}

// A per-field statement, prepared on first use; a fresh one when the cached one is still stepping
// (a scan visitor may start another scan).
sqlite3_stmt *SqliteBackend::cached(int slot, const QByteArray &sql, std::unique_ptr<Stmt> &temp) {
    auto &s = byField_[slot];
    if (s && !sqlite3_stmt_busy(s->get())) return s->get();
    auto fresh = std::make_unique<Stmt>();
    if (fresh->prepare(db_, sql) != SQLITE_OK) fail(sqlite3_errcode(db_));
    if (s) {
        temp = std::move(fresh);
        return temp->get();
    }
    s = std::move(fresh);
    return s->get();
}

int SqliteBackend::step(sqlite3_stmt *s, bool writing) {
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) fail(rc, writing);
    return rc;
}

qint64 SqliteBackend::single(sqlite3_stmt *s) {
    Resetter r{s};
    return step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
}

QVariant SqliteBackend::decode(sqlite3_stmt *s, int col, FieldKind kind) const {
    const int type = sqlite3_column_type(s, col);
    if (type == SQLITE_NULL) return {};
    auto text = [&] { return reinterpret_cast<const char *>(sqlite3_column_text(s, col)); };
    switch (kind) {
    case FieldKind::String:
    case FieldKind::Memo: {
        const char *t = text();
        return QString::fromUtf8(t, sqlite3_column_bytes(s, col));
    }
    case FieldKind::Integer:
    case FieldKind::AutoInc:
        if (type == SQLITE_INTEGER) return qlonglong(sqlite3_column_int64(s, col));
        if (type == SQLITE_FLOAT) {
            const double d = sqlite3_column_double(s, col);
            if (d == std::floor(d) && std::abs(d) < 9.2e18) return qlonglong(d);
            return {};
        }
        if (type == SQLITE_TEXT) {
            bool ok = false;
            const qlonglong v = QByteArray(text(), sqlite3_column_bytes(s, col)).trimmed().toLongLong(&ok);
            if (ok) return v;
        }
        return {};
    case FieldKind::Float:
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) return sqlite3_column_double(s, col);
        if (type == SQLITE_TEXT) {
            bool ok = false;
            const double v = QByteArray(text(), sqlite3_column_bytes(s, col)).trimmed().toDouble(&ok);
            if (ok) return v;
        }
        return {};
    case FieldKind::Boolean:
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) return sqlite3_column_double(s, col) != 0;
        if (type == SQLITE_TEXT) {
            const QByteArray t = QByteArray(text(), sqlite3_column_bytes(s, col)).trimmed().toLower();
            if (t == "1" || t == "true" || t == "t" || t == "y") return true;
            if (t == "0" || t == "false" || t == "f" || t == "n") return false;
        }
        return {};
    case FieldKind::Date:
    case FieldKind::Time:
    case FieldKind::DateTime: {
        if (type != SQLITE_TEXT) return {};
        const char *t = text();
        const int n = sqlite3_column_bytes(s, col);
        if (kind == FieldKind::Date) {
            const QDate d = parseDate(t, n);
            return d.isValid() && (n == 10 || t[10] == 'T' || t[10] == ' ') ? QVariant(d) : QVariant();
        }
        if (kind == FieldKind::Time) {
            const QTime tm = parseTime(t, n);
            return tm.isValid() ? QVariant(tm) : QVariant();
        }
        const QDateTime dt = parseDateTime(t, n);
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case FieldKind::Graphic:
    case FieldKind::Blob: {
        const auto *b = static_cast<const char *>(sqlite3_column_blob(s, col));
        return QByteArray(b, sqlite3_column_bytes(s, col));
    }
    }
    return {};
}

void SqliteBackend::decodeRow(sqlite3_stmt *s, Row &row) const {
    row.key = sqlite3_column_int64(s, 0);
    row.values.resize(fields_.size());
    QVariant *out = row.values.data();
    for (int i = 0; i < fields_.size(); ++i) out[i] = decode(s, i + 1, fields_[i].kind);
}

std::vector<Row> SqliteBackend::collect(sqlite3_stmt *s, bool reversed) {
    Resetter r{s};
    std::vector<Row> rows;
    while (step(s) == SQLITE_ROW) {
        rows.emplace_back();
        decodeRow(s, rows.back());
    }
    if (reversed) std::reverse(rows.begin(), rows.end());
    return rows;
}

// Values go in their stored forms; a value of another kind is converted or refused, never pasted.
void SqliteBackend::bind(sqlite3_stmt *s, int index, int field, const QVariant &v) {
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(s, index);
        return;
    }
    const FieldKind kind = fields_[field].kind;
    const int type = v.typeId();
    auto bindText = [&](const QByteArray &t) { sqlite3_bind_text(s, index, t.isNull() ? "" : t.constData(), int(t.size()), SQLITE_TRANSIENT); };
    auto asText = [&] { return v.toString(); };
    bool ok = true;
    switch (kind) {
    case FieldKind::String:
    case FieldKind::Memo:
        bindText(v.toString().toUtf8());
        return;
    case FieldKind::Integer:
    case FieldKind::AutoInc: {
        const qlonglong i = v.toLongLong(&ok);
        if (!ok) throw EngineError(msg::invalidInteger(asText()));
        sqlite3_bind_int64(s, index, i);
        return;
    }
    case FieldKind::Float: {
        const double d = v.toDouble(&ok);
        if (!ok) throw EngineError(msg::invalidFloat(asText()));
        sqlite3_bind_double(s, index, d);
        return;
    }
    case FieldKind::Boolean:
        if (type == QMetaType::QString) {
            const QString t = asText().trimmed().toLower();
            if (t != u"true" && t != u"false" && t != u"1" && t != u"0") throw EngineError(msg::invalidBoolean(asText()));
        }
        sqlite3_bind_int(s, index, v.toBool() ? 1 : 0);
        return;
    case FieldKind::Date: {
        const QDate d = type == QMetaType::QDate ? v.toDate()
                        : type == QMetaType::QDateTime ? v.toDateTime().date()
                                                       : QDate::fromString(asText().trimmed(), Qt::ISODate);
        if (!d.isValid()) {
            if (type == QMetaType::QDate) return void(sqlite3_bind_null(s, index));
            throw EngineError(msg::invalidDate(asText()));
        }
        bindText(dateText(d));
        return;
    }
    case FieldKind::Time: {
        const QTime t = type == QMetaType::QTime ? v.toTime()
                        : type == QMetaType::QDateTime ? v.toDateTime().time()
                                                       : QTime::fromString(asText().trimmed(), Qt::ISODate);
        if (!t.isValid()) {
            if (type == QMetaType::QTime) return void(sqlite3_bind_null(s, index));
            throw EngineError(msg::invalidTime(asText()));
        }
        bindText(timeText(t));
        return;
    }
    case FieldKind::DateTime: {
        const QDateTime dt = type == QMetaType::QDateTime ? v.toDateTime()
                             : type == QMetaType::QDate   ? v.toDate().startOfDay()
                                                          : QDateTime::fromString(asText().trimmed(), Qt::ISODate);
        if (!dt.isValid()) {
            if (type == QMetaType::QDateTime || type == QMetaType::QDate) return void(sqlite3_bind_null(s, index));
            throw EngineError(msg::invalidDateTime(asText()));
        }
        bindText(dateText(dt.date()) + 'T' + timeText(dt.time()));
        return;
    }
    case FieldKind::Graphic:
    case FieldKind::Blob: {
        const QByteArray b = v.toByteArray();
        if (b.isEmpty()) sqlite3_bind_zeroblob(s, index, 0);
        else sqlite3_bind_blob(s, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

qint64 SqliteBackend::count() { return single(count_.get()); }

std::vector<Row> SqliteBackend::readRange(qint64 offset, int n) {
    if (n <= 0 || offset < 0) return {};
    sqlite3_bind_int(range_.get(), 1, n);
    sqlite3_bind_int64(range_.get(), 2, offset);
    return collect(range_.get());
}

// Bounds are inclusive so that the first and last possible rowids need no statement of their own.
std::vector<Row> SqliteBackend::readAfter(std::optional<RecordKey> key, int n) {
    if (n <= 0 || (key && *key == std::numeric_limits<qint64>::max())) return {};
    sqlite3_bind_int64(after_.get(), 1, key ? *key + 1 : std::numeric_limits<qint64>::min());
    sqlite3_bind_int(after_.get(), 2, n);
    return collect(after_.get());
}

std::vector<Row> SqliteBackend::readBefore(std::optional<RecordKey> key, int n) {
    if (n <= 0 || (key && *key == std::numeric_limits<qint64>::min())) return {};
    sqlite3_bind_int64(before_.get(), 1, key ? *key - 1 : std::numeric_limits<qint64>::max());
    sqlite3_bind_int(before_.get(), 2, n);
    return collect(before_.get(), true);
}

std::optional<Row> SqliteBackend::read(RecordKey key) {
    sqlite3_bind_int64(one_.get(), 1, key);
    std::vector<Row> rows = collect(one_.get());
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

qint64 SqliteBackend::positionOf(RecordKey key) {
    sqlite3_bind_int64(exists_.get(), 1, key);
    {
        Resetter r{exists_.get()};
        if (step(exists_.get()) != SQLITE_ROW) return -1;
    }
    sqlite3_bind_int64(before_count_.get(), 1, key);
    return single(before_count_.get());
}

// Text hints select ignoring ASCII case, so a filter that ignores case still sees all its
// records; a text with other letters gets no pre-selection at all (NOCASE would miss them).
void SqliteBackend::scan(const std::optional<FilterHint> &hint, const std::function<bool(const Row &)> &visit) {
    std::unique_ptr<Stmt> temp;
    sqlite3_stmt *s = nullptr;
    const bool useHint = hint && hint->field >= 0 && hint->field < fields_.size();
    const FieldKind kind = useHint ? fields_[hint->field].kind : FieldKind::Blob;
    const bool isText = kind == FieldKind::String || kind == FieldKind::Memo;
    const bool isNull = useHint && (!hint->value.isValid() || hint->value.isNull());
    const QString text = isText && !isNull ? hint->value.toString() : QString();
    bool ascii = true;
    for (QChar c : text) ascii = ascii && c.unicode() < 128;
    if (useHint && (!isText || ascii)) {
        const QByteArray column = quoted(fields_[hint->field].name);
        if (isNull) {
            s = cached(hint->field * 8 + 0, select_ + " WHERE " + column + " IS NULL ORDER BY " + rowid_, temp);
        } else {
            const QByteArray cond = isText ? " = ? COLLATE NOCASE" : " = ?";
            s = cached(hint->field * 8 + 1, select_ + " WHERE " + column + cond + " ORDER BY " + rowid_, temp);
            Resetter r{s};
            bind(s, 1, hint->field, hint->value);
            r.s = nullptr;
        }
    } else {
        s = scanAll_.get();
        if (sqlite3_stmt_busy(s)) {
            temp = std::make_unique<Stmt>();
            if (temp->prepare(db_, select_ + " ORDER BY " + rowid_) != SQLITE_OK) fail(sqlite3_errcode(db_));
            s = temp->get();
        }
    }
    Resetter r{s};
    Row row;
    while (step(s) == SQLITE_ROW) {
        decodeRow(s, row);
        if (!visit(row)) break;
    }
}

std::optional<RecordKey> SqliteBackend::locate(int field, const QVariant &value, bool ignoreCase) {
    if (field < 0 || field >= fields_.size()) return std::nullopt;
    const QByteArray column = quoted(fields_[field].name);
    const QByteArray head = "SELECT " + rowid_ + ", " + column + " FROM " + table_ + " WHERE " + column;
    const QByteArray order = " ORDER BY " + rowid_;
    std::unique_ptr<Stmt> temp;
    if (!value.isValid() || value.isNull()) {
        sqlite3_stmt *s = cached(field * 8 + 2, head + " IS NULL" + order + " LIMIT 1", temp);
        Resetter r{s};
        if (step(s) == SQLITE_ROW) return sqlite3_column_int64(s, 0);
        return std::nullopt;
    }
    const FieldKind kind = fields_[field].kind;
    if (!ignoreCase || (kind != FieldKind::String && kind != FieldKind::Memo)) {
        sqlite3_stmt *s = cached(field * 8 + 3, head + " = ?" + order + " LIMIT 1", temp);
        Resetter r{s};
        bind(s, 1, field, value);
        if (step(s) == SQLITE_ROW) return sqlite3_column_int64(s, 0);
        return std::nullopt;
    }
    // NOCASE folds ASCII only; for other letters LIKE with '_' in their place pre-selects the
    // candidates (a superset), and Qt's comparison decides in both cases.
    const QString wanted = value.toString();
    bool ascii = true;
    for (QChar c : wanted) ascii = ascii && c.unicode() < 128;
    sqlite3_stmt *s = nullptr;
    if (ascii) {
        s = cached(field * 8 + 4, head + " = ? COLLATE NOCASE" + order, temp);
        bind(s, 1, field, wanted);
    } else {
        s = cached(field * 8 + 5, head + " LIKE ? ESCAPE '\\'" + order, temp);
        QString pattern;
        for (int i = 0; i < wanted.size(); ++i) {
            const QChar c = wanted[i];
            if (c == u'%' || c == u'_' || c == u'\\') pattern += u'\\';
            if (c.isHighSurrogate() && i + 1 < wanted.size()) ++i;
            pattern += c.unicode() < 128 ? c : QChar(u'_');
        }
        const QByteArray p = pattern.toUtf8();
        sqlite3_bind_text(s, 1, p.constData(), int(p.size()), SQLITE_TRANSIENT);
    }
    Resetter r{s};
    while (step(s) == SQLITE_ROW) {
        const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(s, 1));
        const QString found = QString::fromUtf8(t, sqlite3_column_bytes(s, 1));
        if (found.compare(wanted, Qt::CaseInsensitive) == 0) return sqlite3_column_int64(s, 0);
    }
    return std::nullopt;
}

template <typename F> auto SqliteBackend::inTransaction(F &&work) {
    {
        Resetter r{begin_.get()};
        step(begin_.get(), true);
    }
    try {
        auto result = work();
        Resetter r{commit_.get()};
        step(commit_.get(), true);
        return result;
    } catch (...) {
        // Some errors end the transaction by themselves; roll back only what is still open.
        if (!sqlite3_get_autocommit(db_)) {
            sqlite3_step(rollback_.get());
            sqlite3_reset(rollback_.get());
        }
        throw;
    }
}

RecordKey SqliteBackend::insert(const QVector<QVariant> &values) {
    sqlite3_stmt *s = insert_.get();
    return inTransaction([&] {
        Resetter r{s};
        for (int i = 0; i < written_.size(); ++i) bind(s, i + 1, written_[i], values.value(written_[i]));
        step(s, true);
        return RecordKey(sqlite3_last_insert_rowid(db_));
    });
}

void SqliteBackend::update(RecordKey key, const QVector<QVariant> &values) {
    sqlite3_stmt *s = update_.get();
    inTransaction([&] {
        Resetter r{s};
        for (int i = 0; i < written_.size(); ++i) bind(s, i + 1, written_[i], values.value(written_[i]));
        sqlite3_bind_int64(s, int(written_.size()) + 1, key);
        const int rc = step(s, true);
        const bool gone = written_.isEmpty() ? rc != SQLITE_ROW : sqlite3_changes(db_) == 0;
        if (gone) throw EngineError(msg::recordDeleted());
        return 0;
    });
}

void SqliteBackend::remove(RecordKey key) {
    sqlite3_stmt *s = delete_.get();
    inTransaction([&] {
        Resetter r{s};
        sqlite3_bind_int64(s, 1, key);
        step(s, true);
        if (sqlite3_changes(db_) == 0) throw EngineError(msg::recordDeleted());
        return 0;
    });
}

qint64 SqliteBackend::dataVersion() { return single(version_.get()); }

// data_version moves only for commits made through other connections.
bool SqliteBackend::changedElsewhere() {
    const qint64 now = dataVersion();
    const bool changed = now != seenVersion_;
    seenVersion_ = now;
    return changed;
}

// Nothing is cached but the statements; leave none holding a lock and take the file as it is now.
void SqliteBackend::reload() {
    for (Stmt *s : {&count_, &after_, &before_, &range_, &one_, &exists_, &before_count_, &scanAll_})
        sqlite3_reset(s->get());
    for (auto &[slot, s] : byField_)
        if (s) sqlite3_reset(s->get());
    seenVersion_ = dataVersion();
}

}  // namespace

std::unique_ptr<TableBackend> openSqliteBackend(const QString &path, const QString &displayName,
                                                const tables::TableDef *def) {
    return std::make_unique<SqliteBackend>(path, displayName, def);
}

}  // namespace dz
