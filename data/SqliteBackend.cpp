#include "data/SqliteBackend.h"

#include "data/EngineError.h"
#include "data/RowRanks.h"
#include "data/SqliteErrors.h"
#include "data/SqliteStatement.h"
#include "data/SqliteValues.h"
#include "data/TableDefs.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <map>

namespace dz {

namespace {

using sqlite::Connection;
using sqlite::Resetter;
using sqlite::Stmt;

constexpr qint64 kMinKey = std::numeric_limits<qint64>::min();
constexpr qint64 kMaxKey = std::numeric_limits<qint64>::max();

QString lockedWhy() { return QStringLiteral("the file is locked by another program"); }

bool isBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

QByteArray quoted(const QString &identifier) { return '"' + identifier.toUtf8().replace('"', "\"\"") + '"'; }

bool isAscii(const QString &s) {
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 128; });
}


class SqliteBackend final : public TableBackend, private RowRanks::Source {
public:
    SqliteBackend(const QString &path, const QString &displayName, const tables::TableDef *def);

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
    std::optional<Row> locateRow(int field, const QVariant &value, bool ignoreCase) override;
    RecordKey insert(const QVector<QVariant> &values) override;
    void update(RecordKey key, const QVector<QVariant> &values) override;
    void updateChanged(const Row &before, const QVector<QVariant> &values) override;
    void remove(RecordKey key) override;
    bool changedElsewhere() override;
    void reload() override;

private:
    [[noreturn]] void openFailed(const QString &why) { throw EngineError(msg::cannotOpen(display_, why)); }
    [[noreturn]] void fail(int rc, bool writing = false);
    sqlite3_stmt *use(Stmt &s);
    Stmt &perField(int field, int purpose, const std::function<QByteArray()> &sql);
    int step(sqlite3_stmt *s, bool writing = false);
    qint64 single(sqlite3_stmt *s);
    void decodeRow(sqlite3_stmt *s, Row &row) const;
    std::vector<Row> collect(sqlite3_stmt *s, bool reversed = false);
    void bind(sqlite3_stmt *s, int index, int field, const QVariant &v) {
        sqlite::bind(s, index, fields_[field].kind, v);
    }
    qint64 dataVersion() { return single(use(version_)); }
    void checkOrder();
    RowRanks &ranks();
    qint64 countBetween(RecordKey from, std::optional<RecordKey> to) override;
    std::optional<RecordKey> stepForward(RecordKey from, qint64 skip) override;
    std::optional<RecordKey> stepBack(RecordKey before, qint64 skip) override;
    std::optional<RecordKey> keyOf(Stmt &stmt, RecordKey bound, qint64 skip);
    enum class Effect { Insert, Update, Remove };
    template <typename F> void write(Effect effect, F &&work);

    QString display_;
    QString path_;
    Connection conn_;
    sqlite3 *db_ = nullptr;
    FieldList fields_;
    QVector<int> written_;  // the fields insert and update set: all but AutoInc
    QByteArray table_;      // quoted table name
    QByteArray rowid_;      // a name of the rowid that no column shadows
    QByteArray select_;     // SELECT <rowid>, <every column> FROM <table>
    Stmt count_, after_, before_, one_, exists_, ends_, between_, forward_, back_, scanAll_;
    Stmt insert_, update_, delete_, begin_, commit_, rollback_, version_;
    std::map<std::pair<int, int>, Stmt> byField_;  // locate and hint statements
    std::map<QByteArray, Stmt> updates_;            // an UPDATE for each set of changed columns
    qint64 seenVersion_ = 0;

    // What is known of the natural order while no other connection has written (data_version).
    struct Order {
        qint64 version = -1;
        std::optional<qint64> count;
        RowRanks ranks;
    } order_;
};

SqliteBackend::SqliteBackend(const QString &path, const QString &displayName, const tables::TableDef *def)
    : display_(displayName), path_(path) {
    const QFileInfo info(path);
    if (!info.exists()) openFailed(QStringLiteral("file does not exist"));
    if (!info.isFile()) openFailed(QStringLiteral("not an SQLite database"));
    if (!info.isReadable()) openFailed(QStringLiteral("the file cannot be read (permission denied)"));

    // An absolute path never reads as a "file:" URI; without the CREATE flag nothing is made.
    // The connection serves one cursor in one thread, so SQLite's own locking is not needed.
    int rc = sqlite3_open_v2(QFile::encodeName(info.absoluteFilePath()).constData(), &conn_.db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    db_ = conn_.db;
    if (rc == SQLITE_PERM || rc == SQLITE_CANTOPEN)
        openFailed(QStringLiteral("the file cannot be read (permission denied)"));
    if (rc != SQLITE_OK) openFailed(QString::fromUtf8(sqlite3_errstr(rc)));
    sqlite3_busy_timeout(db_, sqlite::kBusyWaitMs);
    sqlite3_extended_result_codes(db_, 1);

    if (const QString why = sqlite::damage(db_, path_); !why.isEmpty()) openFailed(why);
    // Reading the schema is what tells a table file from garbage (or a locked one) at once.
    const QString wanted = info.completeBaseName();
    QString tableName;
    auto text = [](sqlite3_stmt *s, int c) {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, c)), sqlite3_column_bytes(s, c));
    };
    {
        Stmt master;
        rc = sqlite3_prepare_v2(db_, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &master.s, nullptr);
        while (rc == SQLITE_OK && (rc = sqlite3_step(master.s)) == SQLITE_ROW) {
            if (text(master.s, 0).compare(wanted, Qt::CaseInsensitive) == 0) tableName = text(master.s, 0);
            rc = SQLITE_OK;
        }
        if (isBusy(rc)) openFailed(lockedWhy());
        if ((rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT)
            openFailed(QStringLiteral("not an SQLite database"));
        if (rc != SQLITE_DONE) openFailed(QString::fromUtf8(sqlite3_errmsg(db_)));
    }
    if (tableName.isEmpty()) openFailed(QStringLiteral("no table '%1' in the file").arg(wanted));
    table_ = quoted(tableName);

    struct Column { QString name, type; bool notNull; int pk; };
    QVector<Column> columns;
    int pkColumns = 0;
    {
        Stmt info;
        rc = sqlite3_prepare_v2(db_, "PRAGMA table_info(" + table_ + ")", -1, &info.s, nullptr);
        while (rc == SQLITE_OK && (rc = sqlite3_step(info.s)) == SQLITE_ROW) {
            columns.push_back(
                {text(info.s, 1), text(info.s, 2), sqlite3_column_int(info.s, 3) != 0, sqlite3_column_int(info.s, 5)});
            pkColumns += columns.back().pk > 0;
            rc = SQLITE_OK;
        }
        if (rc != SQLITE_DONE) openFailed(isBusy(rc) ? lockedWhy() : QString::fromUtf8(sqlite3_errmsg(db_)));
    }
    QByteArray columnList, names, marks, sets;
    for (const Column &c : columns) {
        // Only a lone column declared exactly INTEGER PRIMARY KEY is the rowid itself.
        const bool alias =
            pkColumns == 1 && c.pk == 1 && c.type.trimmed().compare(u"INTEGER", Qt::CaseInsensitive) == 0;
        fields_.push_back(sqlite::fieldFromDecl(c.name, c.type, alias, c.notNull));
        columnList += ", " + quoted(c.name);
        if (fields_.back().kind == FieldKind::AutoInc) continue;
        written_.push_back(int(fields_.size()) - 1);
        const QByteArray sep = names.isEmpty() ? "" : ", ";
        names += sep + quoted(c.name);
        marks += sep + "?";
        sets += sep + quoted(c.name) + " = ?";
    }
    if (def) {
        QStringList missing;
        for (const FieldDef &f : def->fields)
            if (findField(fields_, f.name) < 0) missing << f.name;
        if (!missing.isEmpty())
            openFailed(QStringLiteral("missing fields: %1").arg(missing.join(QStringLiteral(", "))));
    }
    for (const char *name : {"rowid", "_rowid_", "oid"})
        if (rowid_.isEmpty() && findField(fields_, QString::fromLatin1(name)) < 0) rowid_ = name;
    if (rowid_.isEmpty()) openFailed(QStringLiteral("the table has no usable row id"));

    const QByteArray where = " WHERE " + rowid_, order = " ORDER BY " + rowid_;
    select_ = "SELECT " + rowid_ + columnList + " FROM " + table_;
    // Bounds are inclusive so that the first and last possible rowids need no statement of their own.
    after_.sql = select_ + where + " >= ?" + order + " LIMIT ?";
    if (sqlite3_prepare_v3(db_, after_.sql.constData(), -1, SQLITE_PREPARE_PERSISTENT, &after_.s, nullptr) != SQLITE_OK)
        openFailed(QStringLiteral("the table has no row ids (WITHOUT ROWID tables are not supported)"));
    before_.sql = select_ + where + " <= ?" + order + " DESC LIMIT ?";
    one_.sql = select_ + where + " = ?";
    scanAll_.sql = select_ + order;
    count_.sql = "SELECT count(*) FROM " + table_;
    exists_.sql = "SELECT EXISTS (SELECT 1 FROM " + table_ + where + " = ?)";
    ends_.sql = "SELECT (SELECT min(" + rowid_ + ") FROM " + table_ + "), (SELECT max(" + rowid_ + ") FROM " +
                table_ + ")";
    between_.sql = "SELECT count(*) FROM " + table_ + where + " >= ? AND " + rowid_ + " <= ?";
    forward_.sql = "SELECT " + rowid_ + " FROM " + table_ + where + " >= ?" + order + " LIMIT 1 OFFSET ?";
    back_.sql = "SELECT " + rowid_ + " FROM " + table_ + where + " < ?" + order + " DESC LIMIT 1 OFFSET ?";
    insert_.sql = names.isEmpty() ? "INSERT INTO " + table_ + " DEFAULT VALUES"
                                  : "INSERT INTO " + table_ + " (" + names + ") VALUES (" + marks + ")";
    update_.sql = sets.isEmpty() ? "SELECT 1 FROM " + table_ + where + " = ?"
                                 : "UPDATE " + table_ + " SET " + sets + where + " = ?";
    delete_.sql = "DELETE FROM " + table_ + where + " = ?";
    begin_.sql = "BEGIN IMMEDIATE";
    commit_.sql = "COMMIT";
    rollback_.sql = "ROLLBACK";
    version_.sql = "PRAGMA data_version";
    seenVersion_ = dataVersion();
}

// Every refusal names the table and says why in words; only a key violation keeps the
// engine's own short message.
void SqliteBackend::fail(int rc, bool writing) {
    const int ext = sqlite3_extended_errcode(db_) != SQLITE_OK ? sqlite3_extended_errcode(db_) : rc;
    if (ext == SQLITE_CONSTRAINT_UNIQUE || ext == SQLITE_CONSTRAINT_PRIMARYKEY || ext == SQLITE_CONSTRAINT_ROWID)
        throw EngineError(msg::keyViolation());
    QString why = isBusy(rc) ? lockedWhy() : sqlite::refusalReason(ext, path_);
    if (why.isEmpty())
        why = QString::fromUtf8(sqlite3_errcode(db_) != SQLITE_OK ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    throw EngineError(writing ? msg::cannotWrite(display_, why) : msg::cannotRead(display_, why));
}

sqlite3_stmt *SqliteBackend::use(Stmt &s) {
    const unsigned keep = SQLITE_PREPARE_PERSISTENT;
    if (!s.s && sqlite3_prepare_v3(db_, s.sql.constData(), int(s.sql.size()), keep, &s.s, nullptr) != SQLITE_OK)
        fail(sqlite3_errcode(db_));
    return s.s;
}

Stmt &SqliteBackend::perField(int field, int purpose, const std::function<QByteArray()> &sql) {
    auto it = byField_.find({field, purpose});
    if (it == byField_.end()) it = byField_.try_emplace({field, purpose}, sql()).first;
    return it->second;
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

void SqliteBackend::decodeRow(sqlite3_stmt *s, Row &row) const {
    row.key = sqlite3_column_int64(s, 0);
    if (!row.values.isDetached()) row.values = {};  // a visitor kept the last row: no copy just to overwrite
    row.values.resize(fields_.size());
    QVariant *out = row.values.data();
    for (int i = 0; i < fields_.size(); ++i) out[i] = sqlite::decode(s, i + 1, fields_[i].kind);
}

std::vector<Row> SqliteBackend::collect(sqlite3_stmt *s, bool reversed) {
    Resetter r{s};
    std::vector<Row> rows;
    while (step(s) == SQLITE_ROW) decodeRow(s, rows.emplace_back());
    if (reversed) std::reverse(rows.begin(), rows.end());
    return rows;
}


// Another connection's commit moves data_version and makes what was learnt of the order stale.
void SqliteBackend::checkOrder() {
    const qint64 v = dataVersion();
    if (v == order_.version) return;
    order_.version = v;
    order_.count.reset();
    order_.ranks.clear();
}

// Positions start from what costs no counting: the number of rows and the first and last rowid.
RowRanks &SqliteBackend::ranks() {
    checkOrder();
    RowRanks &r = order_.ranks;
    if (r.ready()) return r;
    const qint64 n = count();
    sqlite3_stmt *s = use(ends_);
    Resetter reset{s};
    std::optional<std::pair<RecordKey, RecordKey>> ends;
    if (step(s) == SQLITE_ROW && sqlite3_column_type(s, 0) != SQLITE_NULL)
        ends = std::pair(sqlite3_column_int64(s, 0), sqlite3_column_int64(s, 1));
    r.reset(n, ends);
    return r;
}

qint64 SqliteBackend::countBetween(RecordKey from, std::optional<RecordKey> to) {
    sqlite3_stmt *s = use(between_);
    sqlite3_bind_int64(s, 1, from);
    sqlite3_bind_int64(s, 2, to ? *to - 1 : kMaxKey);
    return single(s);
}

std::optional<RecordKey> SqliteBackend::keyOf(Stmt &stmt, RecordKey bound, qint64 skip) {
    sqlite3_stmt *s = use(stmt);
    Resetter r{s};
    sqlite3_bind_int64(s, 1, bound);
    sqlite3_bind_int64(s, 2, skip);
    if (step(s) != SQLITE_ROW) return std::nullopt;
    return sqlite3_column_int64(s, 0);
}

std::optional<RecordKey> SqliteBackend::stepForward(RecordKey from, qint64 skip) { return keyOf(forward_, from, skip); }
std::optional<RecordKey> SqliteBackend::stepBack(RecordKey before, qint64 skip) { return keyOf(back_, before, skip); }

qint64 SqliteBackend::count() {
    checkOrder();
    if (!order_.count) order_.count = order_.ranks.ready() ? order_.ranks.count() : single(use(count_));
    return *order_.count;
}

std::vector<Row> SqliteBackend::readRange(qint64 offset, int n) {
    if (n <= 0 || offset < 0) return {};
    RecordKey from = kMinKey;
    if (offset > 0) {
        RowRanks &r = ranks();
        if (offset >= r.count()) return {};
        const auto key = r.keyAt(offset, *this);
        if (!key) return {};
        from = *key;
    }
    sqlite3_stmt *s = use(after_);
    sqlite3_bind_int64(s, 1, from);
    sqlite3_bind_int(s, 2, n);
    return collect(s);
}

std::vector<Row> SqliteBackend::readAfter(std::optional<RecordKey> key, int n) {
    if (n <= 0 || (key && *key == kMaxKey)) return {};
    sqlite3_stmt *s = use(after_);
    sqlite3_bind_int64(s, 1, key ? *key + 1 : kMinKey);
    sqlite3_bind_int(s, 2, n);
    return collect(s);
}

std::vector<Row> SqliteBackend::readBefore(std::optional<RecordKey> key, int n) {
    if (n <= 0 || (key && *key == kMinKey)) return {};
    sqlite3_stmt *s = use(before_);
    sqlite3_bind_int64(s, 1, key ? *key - 1 : kMaxKey);
    sqlite3_bind_int(s, 2, n);
    return collect(s, true);
}

std::optional<Row> SqliteBackend::read(RecordKey key) {
    sqlite3_stmt *s = use(one_);
    sqlite3_bind_int64(s, 1, key);
    std::vector<Row> rows = collect(s);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

qint64 SqliteBackend::positionOf(RecordKey key) {
    RowRanks &r = ranks();
    if (!r.surelyExists(key)) {
        sqlite3_stmt *s = use(exists_);
        sqlite3_bind_int64(s, 1, key);
        if (single(s) == 0) return -1;
    }
    return r.rankOf(key, *this);
}

// Text hints select ignoring ASCII case, so a filter that ignores case still sees all its
// records; a text with other letters gets no pre-selection at all (NOCASE would miss them).
void SqliteBackend::scan(const std::optional<FilterHint> &hint, const std::function<bool(const Row &)> &visit) {
    Stmt *stmt = &scanAll_;
    const bool hinted = hint && hint->field >= 0 && hint->field < fields_.size();
    const bool isNull = hinted && (!hint->value.isValid() || hint->value.isNull());
    const FieldKind kind = hinted ? fields_[hint->field].kind : FieldKind::Blob;
    const bool isText = kind == FieldKind::String || kind == FieldKind::Memo;
    if (hinted && (isNull || !isText || isAscii(hint->value.toString()))) {
        const QByteArray test = isNull ? " IS NULL" : isText ? " = ? COLLATE NOCASE" : " = ?";
        stmt = &perField(hint->field, isNull ? 0 : 1, [&] {
            return select_ + " WHERE " + quoted(fields_[hint->field].name) + test + " ORDER BY " + rowid_;
        });
    }
    // A visitor may scan again (another cursor's filter); the running statement is not disturbed.
    std::unique_ptr<Stmt> spare;
    sqlite3_stmt *s = use(*stmt);
    if (sqlite3_stmt_busy(s)) s = use(*(spare = std::make_unique<Stmt>(stmt->sql)));
    Resetter r{s};
    if (stmt != &scanAll_ && !isNull) bind(s, 1, hint->field, hint->value);
    Row row;
    while (step(s) == SQLITE_ROW) {
        decodeRow(s, row);
        if (!visit(row)) break;
    }
}

std::optional<RecordKey> SqliteBackend::locate(int field, const QVariant &value, bool ignoreCase) {
    const auto row = locateRow(field, value, ignoreCase);
    return row ? std::optional(row->key) : std::nullopt;
}

// The whole record is read in the search itself: the cursor shows it next.
std::optional<Row> SqliteBackend::locateRow(int field, const QVariant &value, bool ignoreCase) {
    if (field < 0 || field >= fields_.size()) return std::nullopt;
    const bool isNull = !value.isValid() || value.isNull();
    const FieldKind kind = fields_[field].kind;
    const bool isText = kind == FieldKind::String || kind == FieldKind::Memo;
    const QString wanted = value.toString();
    // NOCASE folds ASCII letters only; for others LIKE with '_' in their place pre-selects the
    // candidates, and Qt's comparison decides in both cases.
    enum How { Null, Exact, NoCase, Like };
    const How how = isNull ? Null : !ignoreCase || !isText ? Exact : isAscii(wanted) ? NoCase : Like;
    static const char *const tests[] = {" IS NULL", " = ?", " = ? COLLATE NOCASE", " LIKE ? ESCAPE '\\'"};
    sqlite3_stmt *s = use(perField(field, 2 + how, [&] {
        const QByteArray column = quoted(fields_[field].name);
        return select_ + " WHERE " + column + tests[how] + " ORDER BY " + rowid_;
    }));
    Resetter r{s};
    if (how == Exact || how == NoCase) bind(s, 1, field, value);
    if (how == Like) {
        QString pattern;
        for (int i = 0; i < wanted.size(); ++i) {
            const QChar c = wanted[i];
            if (c == u'%' || c == u'_' || c == u'\\') pattern += u'\\';
            if (c.isHighSurrogate() && i + 1 < wanted.size()) ++i;  // '_' stands for a whole character
            pattern += c.unicode() < 128 ? c : QChar(u'_');
        }
        const QByteArray p = pattern.toUtf8();
        sqlite3_bind_text(s, 1, p.constData(), int(p.size()), SQLITE_TRANSIENT);
    }
    // Text is compared by Qt too: a column may be declared with a collation of its own.
    Row row;
    while (step(s) == SQLITE_ROW) {
        decodeRow(s, row);
        if (how == Null || !isText ||
            row.values[field].toString().compare(wanted, ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0)
            return row;
    }
    return std::nullopt;
}

// One write in one transaction: on any failure it is rolled back and nothing has changed.
// What is known of the order is kept when the write is plainly accounted for.
template <typename F> void SqliteBackend::write(Effect effect, F &&work) {
    checkOrder();
    const qint64 before = sqlite3_total_changes64(db_);
    {
        sqlite3_stmt *s = use(begin_);
        Resetter r{s};
        step(s, true);
    }
    try {
        const RecordKey key = work();
        sqlite3_stmt *s = use(commit_);
        Resetter r{s};
        step(s, true);
        Order &o = order_;
        const qint64 changes = sqlite3_total_changes64(db_) - before;
        if (effect == Effect::Update && changes <= 1) return;
        if (changes != 1) {
            o = Order{};
        } else {
            if (o.count) *o.count += effect == Effect::Insert ? 1 : -1;
            if (effect == Effect::Insert) o.ranks.inserted(key);
            else o.ranks.removed(key);
        }
    } catch (...) {
        // Some errors end the transaction by themselves; roll back only what is still open.
        if (!sqlite3_get_autocommit(db_)) {
            sqlite3_stmt *s = use(rollback_);
            sqlite3_step(s);
            sqlite3_reset(s);
        }
        throw;
    }
}

RecordKey SqliteBackend::insert(const QVector<QVariant> &values) {
    RecordKey key = 0;
    write(Effect::Insert, [&] {
        sqlite3_stmt *s = use(insert_);
        Resetter r{s};
        for (int i = 0; i < written_.size(); ++i) bind(s, i + 1, written_[i], values.value(written_[i]));
        step(s, true);
        return key = sqlite3_last_insert_rowid(db_);
    });
    return key;
}

void SqliteBackend::update(RecordKey key, const QVector<QVariant> &values) {
    write(Effect::Update, [&] {
        sqlite3_stmt *s = use(update_);
        Resetter r{s};
        for (int i = 0; i < written_.size(); ++i) bind(s, i + 1, written_[i], values.value(written_[i]));
        sqlite3_bind_int64(s, int(written_.size()) + 1, key);
        const bool found = written_.isEmpty() ? step(s, true) == SQLITE_ROW : (step(s, true), sqlite3_changes(db_) > 0);
        if (!found) throw EngineError(msg::recordDeleted());
        return key;
    });
}

// Only the columns this cursor changed are written, and only when another writer has not
// changed one of them since the cursor read the record (checked under the write lock): bytes
// nobody edited stay as they were, and no save undoes another copy's.
void SqliteBackend::updateChanged(const Row &before, const QVector<QVariant> &values) {
    QVector<int> changed;
    for (int f : written_)
        if (!sameStored(before.values.value(f), values.value(f))) changed.push_back(f);
    write(Effect::Update, [&] {
        sqlite3_stmt *s = use(one_);
        sqlite3_bind_int64(s, 1, before.key);
        const std::vector<Row> stored = collect(s);
        if (stored.empty()) throw EngineError(msg::recordDeleted());
        for (int f : changed) {
            const QVariant &now = stored.front().values[f];
            if (!sameStored(now, before.values.value(f)) && !sameStored(now, values.value(f)))
                throw EngineError(msg::changedByOther());
        }
        if (changed.isEmpty()) return before.key;
        QByteArray sql = "UPDATE " + table_ + " SET ";
        for (int i = 0; i < changed.size(); ++i) sql += (i ? ", " : "") + quoted(fields_[changed[i]].name) + " = ?";
        sql += " WHERE " + rowid_ + " = ?";
        auto it = updates_.find(sql);
        if (it == updates_.end()) {
            if (updates_.size() >= 64) updates_.clear();  // no statement of the map is running now
            it = updates_.try_emplace(sql, sql).first;
        }
        sqlite3_stmt *u = use(it->second);
        Resetter r{u};
        for (int i = 0; i < changed.size(); ++i) bind(u, i + 1, changed[i], values.value(changed[i]));
        sqlite3_bind_int64(u, int(changed.size()) + 1, before.key);
        step(u, true);
        return before.key;
    });
}

void SqliteBackend::remove(RecordKey key) {
    write(Effect::Remove, [&] {
        sqlite3_stmt *s = use(delete_);
        Resetter r{s};
        sqlite3_bind_int64(s, 1, key);
        step(s, true);
        if (sqlite3_changes(db_) == 0) throw EngineError(msg::recordDeleted());
        return key;
    });
}

// data_version moves only for commits made through other connections.
bool SqliteBackend::changedElsewhere() {
    const qint64 now = dataVersion();
    const bool changed = now != seenVersion_;
    seenVersion_ = now;
    return changed;
}

// What is known of the order is all that is remembered. Statements are reset after every use,
// so none holds the file; one stepping now belongs to a running scan and must be left alone.
void SqliteBackend::reload() { order_ = Order{}; }

}  // namespace

std::unique_ptr<TableBackend> openSqliteBackend(const QString &path, const QString &displayName,
                                                const tables::TableDef *def) {
    return std::make_unique<SqliteBackend>(path, displayName, def);
}

}  // namespace dz

