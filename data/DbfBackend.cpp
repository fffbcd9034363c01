#include "data/DbfBackend.h"

#include "data/Codepage.h"
#include "data/DbfFile.h"
#include "data/EngineError.h"
#include "data/TableDefs.h"
#include "data/TablePath.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <shapefil.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <string_view>

namespace dz {

namespace {

// shapelib's hooks carry no user data, so the call in progress leaves here which files to open
// and what went wrong: a failed write must reach the operator, not stderr.
struct HookState {
    QByteArray dbfPath;
    QByteArray cpgPath;
    bool dbfTried = false;
    int openErrno = 0;
    bool ioFailed = false;
    QString lastError;
};
thread_local HookState hookState;

// shapelib builds the names itself from "<base>.dbf"/".DBF" and ".cpg"/".CPG"; the files found
// by resolveTablePath may be spelt in any case, so the real paths are handed over here.
SAFile hookOpen(const char *name, const char *access) {
    const QByteArray ext = QByteArray(name).right(4).toLower();
    if (ext == ".dbf") {
        if (hookState.dbfTried) return nullptr;
        hookState.dbfTried = true;
        FILE *f = std::fopen(hookState.dbfPath.constData(), access);
        if (!f) hookState.openErrno = errno;
        return reinterpret_cast<SAFile>(f);
    }
    if (ext == ".cpg" && !hookState.cpgPath.isEmpty()) {
        FILE *f = std::fopen(hookState.cpgPath.constData(), "rb");
        hookState.cpgPath.clear();
        return reinterpret_cast<SAFile>(f);
    }
    return nullptr;
}

SAOffset hookWrite(void *p, SAOffset size, SAOffset n, SAFile file) {
    const SAOffset done = std::fwrite(p, size, n, reinterpret_cast<FILE *>(file));
    hookState.ioFailed |= done != n;
    return done;
}

int hookFlush(SAFile file) {
    const int rc = std::fflush(reinterpret_cast<FILE *>(file));
    hookState.ioFailed |= rc != 0;
    return rc;
}

void hookError(const char *message) { hookState.lastError = QString::fromLocal8Bit(message); }

SAHooks hooks() {
    SAHooks h;
    SASetupDefaultHooks(&h);
    h.FOpen = hookOpen;
    h.FWrite = hookWrite;
    h.FFlush = hookFlush;
    h.Error = hookError;
    return h;
}

// What tells a change by another program: size, modification time and the file itself.
struct Stamp {
    bool exists = false;
    qint64 size = 0;
    qint64 mtimeNs = 0;
    quint64 inode = 0;
    bool operator==(const Stamp &) const = default;
};

Stamp stampOf(const QString &path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
    return {true, qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, quint64(st.st_ino)};
}

// A live record in the natural order: by the index field's text, then by record number.
struct Entry { QString value; int rec = 0; };

// The order of QString's operator<, by UTF-16 code units, compared inline: sorting a callbook of
// 100,000 call signs through Qt's general string comparison took most of the opening.
bool operator<(const Entry &a, const Entry &b) {
    const std::u16string_view x(reinterpret_cast<const char16_t *>(a.value.constData()), size_t(a.value.size()));
    const std::u16string_view y(reinterpret_cast<const char16_t *>(b.value.constData()), size_t(b.value.size()));
    const int c = x.compare(y);
    return c != 0 ? c < 0 : a.rec < b.rec;
}

void sortOrder(std::vector<Entry> &order);

// One opening of the file: shapelib's handle, the structure, and the order kept in memory.
struct Table {
    DBFHandle h = nullptr;
    QString display;
    FieldList fields;
    std::vector<dbf::Column> columns;
    std::unique_ptr<Codepage> cp;
    int keyField = -1;
    std::vector<Entry> order;   // live records in natural order
    std::vector<QString> keys;  // per record number: the index field's text ("" without an index)
    std::vector<char> live;     // per record number

    Table() = default;
    Q_DISABLE_COPY(Table)
    // Every write is flushed when made; on closing, shapelib would write its header again, with a
    // record count that may be stale by then, dropping records another program appended.
    ~Table() {
        if (!h) return;
        h->bUpdated = 0;
        h->bCurrentRecordModified = 0;
        DBFClose(h);
    }

    [[noreturn]] void fail(const QString &why) const { throw EngineError(msg::cannotOpen(display, why)); }

    bool isLive(RecordKey key) const { return key >= 0 && key < qint64(live.size()) && live[size_t(key)]; }
    Entry entryOf(RecordKey key) const { return {keys[size_t(key)], int(key)}; }

    QByteArray rawText(int rec, int field) const {
        const char *s = DBFReadStringAttribute(h, rec, field);
        if (!s) fail(QStringLiteral("record %1 cannot be read").arg(rec + 1));
        return QByteArray(s);
    }

    QVariant value(int rec, int field) const {
        if (!dbf::readable(columns[size_t(field)].type)) return {};
        return dbf::parseValue(fields[field].kind, rawText(rec, field), *cp);
    }

    Row row(int rec) const {
        Row r;
        r.key = rec;
        r.values.reserve(fields.size());
        for (int i = 0; i < fields.size(); ++i) r.values.push_back(value(rec, i));
        return r;
    }

    std::vector<Row> rows(qint64 from, qint64 to) const {
        from = std::max<qint64>(from, 0);
        to = std::min<qint64>(to, qint64(order.size()));
        std::vector<Row> out;
        for (qint64 i = from; i < to; ++i) out.push_back(row(order[size_t(i)].rec));
        return out;
    }

    // Where `key` stands in the order, or just after it (a deleted record keeps its place);
    // unknown keys stand last.
    qint64 place(RecordKey key, bool after) const {
        if (key < 0) return 0;
        if (key >= qint64(keys.size())) return qint64(order.size());
        const Entry e = entryOf(key);
        const auto it = after ? std::upper_bound(order.begin(), order.end(), e)
                              : std::lower_bound(order.begin(), order.end(), e);
        return it - order.begin();
    }

    // Records whose index text equals `text`, first in the natural order first.
    std::vector<Entry>::const_iterator firstWithKey(const QString &text) const {
        return std::lower_bound(order.begin(), order.end(), Entry{text, INT_MIN});
    }

    bool keyTaken(const QString &text, int except) const {
        for (auto it = firstWithKey(text); it != order.end() && it->value == text; ++it)
            if (it->rec != except) return true;
        return false;
    }

    // What each field would hold after a write; nullopt leaves the stored bytes as they are.
    std::vector<std::optional<QByteArray>> image(const QVector<QVariant> &values, bool inserting) const {
        if (values.size() != fields.size())
            throw EngineError(QStringLiteral("Cannot write to table '%1': %2 values for %3 fields")
                                  .arg(display).arg(values.size()).arg(fields.size()));
        std::vector<std::optional<QByteArray>> out(size_t(fields.size()));
        for (int i = 0; i < fields.size(); ++i) {
            const dbf::Column &c = columns[size_t(i)];
            // Memo contents are out of reach, so a null leaves the stored block reference alone.
            if (!dbf::readable(c.type) && values[i].isNull()) {
                if (inserting) out[size_t(i)] = QByteArray(c.width, ' ');
                continue;
            }
            out[size_t(i)] = dbf::fieldBytes(fields[i], c, values[i], *cp);
        }
        return out;
    }

    QString keyOf(const std::vector<std::optional<QByteArray>> &img, int rec) const {
        if (keyField < 0) return {};
        const auto &bytes = img[size_t(keyField)];
        if (bytes) return cp->decode(dbf::trimBlanks(*bytes));
        return rec >= 0 ? keys[size_t(rec)] : QString();
    }

    void add(int rec, const QString &key) {
        if (size_t(rec) >= keys.size()) {
            keys.resize(size_t(rec) + 1);
            live.resize(size_t(rec) + 1, 0);
        }
        keys[size_t(rec)] = key;
        live[size_t(rec)] = 1;
        const Entry e{key, rec};
        order.insert(std::upper_bound(order.begin(), order.end(), e), e);
    }

    void drop(int rec) {
        const auto it = std::lower_bound(order.begin(), order.end(), entryOf(rec));
        if (it != order.end() && it->rec == rec) order.erase(it);
        live[size_t(rec)] = 0;
    }

    static std::unique_ptr<Table> load(const QString &path, const QString &display, const QStringList &required,
                                       const QString &indexField);
    void readOrder(const QString &path, int recordCount);
    QString keyText(const char *field, int width) const;
};

std::unique_ptr<Table> Table::load(const QString &path, const QString &display, const QStringList &required,
                                   const QString &indexField) {
    auto t = std::make_unique<Table>();
    t->display = display;
    const QFileInfo info(path);
    if (!info.exists()) t->fail(QStringLiteral("file does not exist"));
    if (!info.isFile()) t->fail(dbf::notDbf());
    int fieldCount = 0;
    qint64 recordCount = 0;
    if (const QString why = dbf::checkHeader(path, fieldCount, recordCount); !why.isEmpty()) t->fail(why);

    const QString cpg = resolveTablePath(info.completeBaseName() + QStringLiteral(".cpg"), info.absolutePath());
    hookState = HookState{};
    hookState.dbfPath = QFile::encodeName(path);
    if (QFileInfo(cpg).isFile()) hookState.cpgPath = QFile::encodeName(cpg);
    SAHooks h = hooks();
    t->h = DBFOpenLL(hookState.dbfPath.constData(), "rb+", &h);
    if (!t->h) t->fail(hookState.openErrno ? QStringLiteral("the file is locked or read-only") : dbf::notDbf());
    if (DBFGetFieldCount(t->h) != fieldCount || DBFGetRecordCount(t->h) != recordCount) t->fail(dbf::notDbf());

    const char *declared = DBFGetCodePage(t->h);
    t->cp = std::make_unique<Codepage>(Codepage::fromDbf(declared ? QString::fromLatin1(declared) : QString()));
    for (int i = 0; i < fieldCount; ++i) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        dbf::Column c;
        DBFGetFieldInfo(t->h, i, name, &c.width, &c.decimals);
        c.type = DBFGetNativeFieldType(t->h, i);
        t->columns.push_back(c);
        const FieldKind kind = dbf::kindOf(c);
        t->fields.push_back({t->cp->decode(name).trimmed(), kind, kind == FieldKind::String ? c.width : 0});
    }

    QStringList missing;
    for (const QString &f : required)
        if (findField(t->fields, f) < 0 && !missing.contains(f)) missing << f;
    if (!missing.isEmpty()) t->fail(QStringLiteral("missing fields: %1").arg(missing.join(QStringLiteral(", "))));
    if (!indexField.isEmpty()) {
        const QString mdx = info.completeBaseName().toUpper() + QStringLiteral(".MDX");
        if (!QFileInfo(resolveTablePath(mdx, info.absolutePath())).isFile())
            t->fail(QStringLiteral("index file %1 does not exist").arg(mdx));
        t->keyField = findField(t->fields, indexField);
    }

    t->readOrder(path, int(recordCount));
    return t;
}

// One pass over the record area in large reads: shapelib seeks and reads once per record, which
// at 100,000 records costs several times more than all the rest of opening the table.
void Table::readOrder(const QString &path, int recordCount) {
    keys.resize(size_t(recordCount));
    live.resize(size_t(recordCount), 0);
    order.reserve(size_t(recordCount));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(h->nHeaderLength)) fail(QStringLiteral("the file cannot be read"));
    const int length = h->nRecordLength;
    const int offset = keyField >= 0 ? h->panFieldOffset[keyField] : 0;
    const int width = keyField >= 0 ? h->panFieldSize[keyField] : 0;
    constexpr int kChunk = 4096;
    for (int first = 0; first < recordCount; first += kChunk) {
        const int n = std::min(kChunk, recordCount - first);
        const QByteArray block = f.read(qint64(n) * length);
        if (block.size() != qint64(n) * length) fail(dbf::notDbf());
        for (int i = 0; i < n; ++i) {
            const char *record = block.constData() + qint64(i) * length;
            if (record[0] == '*') continue;  // flagged deleted, as shapelib tells it
            const int rec = first + i;
            live[size_t(rec)] = 1;
            if (keyField >= 0) keys[size_t(rec)] = keyText(record + offset, width);
            order.push_back({keys[size_t(rec)], rec});
        }
    }
    sortOrder(order);
}

// The order of operator<, reached faster: the strings lie all over the heap, so each text's first
// eight characters are packed into one number that decides most comparisons without reading it.
// A character from 0xFF up ends the packing (the rest reads 0xFF), which keeps the numbers in
// the texts' order; equal numbers fall back to the full comparison.
void sortOrder(std::vector<Entry> &order) {
    struct Keyed {
        quint64 head;
        Entry *entry;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(order.size());
    for (Entry &e : order) {
        quint64 head = 0;
        bool saturated = false;
        for (qsizetype i = 0; i < 8; ++i) {
            const char16_t unit = i < e.value.size() ? e.value.at(i).unicode() : 0;
            saturated = saturated || unit >= 0xFF;
            head = head << 8 | (saturated ? 0xFF : unit);
        }
        keyed.push_back({head, &e});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        return a.head != b.head ? a.head < b.head : *a.entry < *b.entry;
    });
    std::vector<Entry> sorted;
    sorted.reserve(order.size());
    for (const Keyed &k : keyed) sorted.push_back(std::move(*k.entry));
    order = std::move(sorted);
}

// The field's text as shapelib's reading gives it: up to a NUL, without blanks on either end.
QString Table::keyText(const char *field, int width) const {
    const QByteArray raw = dbf::trimBlanks(QByteArray(field, qstrnlen(field, uint(width))));
    for (char ch : raw)
        if (uchar(ch) >= 0x80) return cp->decode(raw);
    return QString::fromLatin1(raw);  // every code page a dBase file names agrees on ASCII
}

class DbfBackend final : public TableBackend {
public:
    DbfBackend(const QString &path, const QString &displayName, const tables::TableDef *def);

    QString fileName() const override { return display_; }
    const FieldList &fields() const override { return fields_; }

    qint64 count() override { return qint64(t_->order.size()); }
    std::vector<Row> readRange(qint64 offset, int n) override { return t_->rows(offset, offset + std::max(n, 0)); }
    std::vector<Row> readAfter(std::optional<RecordKey> key, int n) override {
        const qint64 from = key ? t_->place(*key, true) : 0;
        return t_->rows(from, from + std::max(n, 0));
    }
    std::vector<Row> readBefore(std::optional<RecordKey> key, int n) override {
        const qint64 to = key ? t_->place(*key, false) : qint64(t_->order.size());
        return t_->rows(to - std::max(n, 0), to);
    }
    std::optional<Row> read(RecordKey key) override {
        if (!t_->isLive(key)) return std::nullopt;
        return t_->row(int(key));
    }
    qint64 positionOf(RecordKey key) override { return t_->isLive(key) ? t_->place(key, false) : -1; }

    void scan(const std::optional<FilterHint> &hint, const std::function<bool(const Row &)> &visit) override;
    std::optional<RecordKey> locate(int field, const QVariant &value, bool ignoreCase) override;

    RecordKey insert(const QVector<QVariant> &values) override;
    void update(RecordKey key, const QVector<QVariant> &values) override;
    void updateChanged(const Row &before, const QVector<QVariant> &values) override;
    void remove(RecordKey key) override;

    bool changedElsewhere() override;
    void reload() override;

private:
    void reopen();
    void syncBeforeWrite();
    void checkLive(RecordKey key) const {
        if (!t_->isLive(key)) throw EngineError(msg::recordDeleted());
    }
    bool store(int rec, const std::vector<std::optional<QByteArray>> &img);
    void finishWrite(bool ok);

    QString path_;
    QString display_;
    QStringList required_;
    QString indexField_;
    FieldList fields_;
    std::unique_ptr<Table> t_;
    Stamp seen_;
    bool pending_ = false;  // a change made elsewhere, taken in before a write, not yet reported
};

DbfBackend::DbfBackend(const QString &path, const QString &displayName, const tables::TableDef *def)
    : path_(path), display_(displayName) {
    if (def) {
        for (const FieldDef &f : def->fields) required_ << f.name;
        indexField_ = def->indexField;
        if (!indexField_.isEmpty()) required_ << indexField_;
    }
    seen_ = stampOf(path_);
    t_ = Table::load(path_, display_, required_, indexField_);
    fields_ = t_->fields;
}

// The handle and the order are replaced only once the file has been read afresh; the structure
// must not have changed under the fields the cursor already holds.
void DbfBackend::reopen() {
    const Stamp before = stampOf(path_);
    auto fresh = Table::load(path_, display_, required_, indexField_);
    bool same = fresh->columns == t_->columns;
    for (int i = 0; same && i < fields_.size(); ++i) same = fresh->fields[i].name == fields_[i].name;
    if (!same) throw EngineError(msg::cannotOpen(display_, QStringLiteral("the table's structure has changed")));
    t_ = std::move(fresh);
    seen_ = before;
}

// shapelib keeps the record count from the header it read: appending on a stale count would
// overwrite a record another program added, so the file is read afresh first.
void DbfBackend::syncBeforeWrite() {
    if (stampOf(path_) == seen_) return;
    reopen();
    pending_ = true;
}

bool DbfBackend::changedElsewhere() {
    bool changed = pending_;
    if (stampOf(path_) != seen_) {
        reopen();
        changed = true;
    }
    pending_ = false;
    return changed;
}

void DbfBackend::reload() { reopen(); }

void DbfBackend::scan(const std::optional<FilterHint> &hint, const std::function<bool(const Row &)> &visit) {
    std::vector<int> recs;
    recs.reserve(t_->order.size());
    if (hint && hint->field >= 0 && hint->field == t_->keyField) {
        // Compared ignoring case, so the candidates cover a filter that does too.
        const dbf::Column &c = t_->columns[size_t(t_->keyField)];
        const QString want =
            hint->value.isNull()
                ? QString()
                : t_->cp->decode(dbf::trimBlanks(dbf::fitText(hint->value.toString(), c.width, *t_->cp)));
        for (const Entry &e : t_->order)
            if (e.value.compare(want, Qt::CaseInsensitive) == 0) recs.push_back(e.rec);
    } else {
        for (const Entry &e : t_->order) recs.push_back(e.rec);
    }
    for (int rec : recs) {
        if (!t_->isLive(rec)) continue;  // the visitor may have removed it
        if (!visit(t_->row(rec))) break;
    }
}

std::optional<RecordKey> DbfBackend::locate(int field, const QVariant &value, bool ignoreCase) {
    if (field < 0 || field >= fields_.size()) return std::nullopt;
    const FieldKind kind = fields_[field].kind;
    if (kind == FieldKind::String) {
        const QString want = value.isNull() ? QString() : dbf::trimBlanks(value.toString());
        const Qt::CaseSensitivity cs = ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
        if (field == t_->keyField && !ignoreCase) {
            const auto it = t_->firstWithKey(want);
            if (it != t_->order.end() && it->value == want) return it->rec;
            return std::nullopt;
        }
        if (field == t_->keyField) {
            // Letter case never changes a call sign's length: most records are passed over unread.
            for (const Entry &e : t_->order)
                if (e.value.size() == want.size() && e.value.compare(want, cs) == 0) return e.rec;
            return std::nullopt;
        }
        for (const Entry &e : t_->order)
            if (t_->value(e.rec, field).toString().compare(want, cs) == 0) return e.rec;
        return std::nullopt;
    }
    QVariant want;
    if (!value.isNull()) {
        bool ok = true;
        switch (kind) {
        case FieldKind::Integer: want = value.toLongLong(&ok); break;
        case FieldKind::Float: want = value.toDouble(&ok); break;
        case FieldKind::Date: want = value.toDate(); ok = want.toDate().isValid(); break;
        case FieldKind::Boolean: want = value.toBool(); break;
        default: return std::nullopt;  // memo and binary contents are not read
        }
        if (!ok) return std::nullopt;
    }
    for (const Entry &e : t_->order)
        if (t_->value(e.rec, field) == want) return e.rec;
    return std::nullopt;
}

bool DbfBackend::store(int rec, const std::vector<std::optional<QByteArray>> &img) {
    hookState.ioFailed = false;
    hookState.lastError.clear();
    bool ok = true;
    for (size_t i = 0; i < img.size(); ++i)
        if (img[i]) ok = DBFWriteAttributeDirectly(t_->h, rec, int(i), const_cast<char *>(img[i]->constData())) && ok;
    return ok;
}

// Stamps the header with today's date and flushes. A failed write re-reads the file, so memory
// shows what the disk holds, and tells the operator.
void DbfBackend::finishWrite(bool ok) {
    const QDate today = QDate::currentDate();
    DBFSetLastModifiedDate(t_->h, today.year() - 1900, today.month(), today.day());
    DBFUpdateHeader(t_->h);
    if (!ok || hookState.ioFailed) {
        const QString why = hookState.lastError;
        try {
            reopen();
        } catch (const EngineError &) {
        }
        const QString detail = why.isEmpty() ? QString() : QStringLiteral(": ") + why;
        throw EngineError(QStringLiteral("Cannot write to table '%1'%2").arg(display_, detail));
    }
    seen_ = stampOf(path_);
}

// Every value is converted and checked before the first byte is written, so a refusal leaves
// the file as it was. Index values are unique; an empty one counts as a value like any other.
RecordKey DbfBackend::insert(const QVector<QVariant> &values) {
    syncBeforeWrite();
    const auto img = t_->image(values, true);
    const QString key = t_->keyOf(img, -1);
    if (t_->keyField >= 0 && t_->keyTaken(key, -1)) throw EngineError(msg::keyViolation());
    const int rec = DBFGetRecordCount(t_->h);
    if (rec == INT_MAX)
        throw EngineError(QStringLiteral("Cannot write to table '%1': the table is full").arg(display_));
    const bool ok = store(rec, img);
    finishWrite(ok);
    t_->add(rec, key);
    return rec;
}

void DbfBackend::update(RecordKey key, const QVector<QVariant> &values) {
    syncBeforeWrite();
    checkLive(key);
    const int rec = int(key);
    const auto img = t_->image(values, false);
    const QString newKey = t_->keyOf(img, rec);
    const QString oldKey = t_->keys[size_t(rec)];
    // A file written elsewhere may already repeat a value: its records stay editable.
    if (t_->keyField >= 0 && newKey != oldKey && t_->keyTaken(newKey, rec)) throw EngineError(msg::keyViolation());
    const bool ok = store(rec, img);
    finishWrite(ok);
    if (newKey != oldKey) {
        t_->drop(rec);
        t_->add(rec, newKey);
    }
}

// As the log does: only the fields this cursor changed are written, over the record as the file
// holds it now, and a field another program changed meanwhile refuses the post.
void DbfBackend::updateChanged(const Row &before, const QVector<QVariant> &values) {
    syncBeforeWrite();
    checkLive(before.key);
    const int rec = int(before.key);
    t_->h->nCurrentRecord = -1;  // shapelib keeps the last record it read: read it from the file
    if (DBFIsRecordDeleted(t_->h, rec)) throw EngineError(msg::recordDeleted());
    QVector<QVariant> merged = t_->row(rec).values;
    bool changed = false;
    for (int f = 0; f < merged.size(); ++f) {
        if (sameStored(before.values.value(f), values.value(f))) continue;
        if (!sameStored(merged[f], before.values.value(f)) && !sameStored(merged[f], values.value(f)))
            throw EngineError(msg::changedByOther());
        merged[f] = values.value(f);
        changed = true;
    }
    if (changed) update(before.key, merged);
}

void DbfBackend::remove(RecordKey key) {
    syncBeforeWrite();
    checkLive(key);
    hookState.ioFailed = false;
    hookState.lastError.clear();
    const bool ok = DBFMarkRecordDeleted(t_->h, int(key), 1);
    finishWrite(ok);
    t_->drop(int(key));
}

}  // namespace

std::unique_ptr<TableBackend> openDbfBackend(const QString &path, const QString &displayName,
                                             const tables::TableDef *def) {
    return std::make_unique<DbfBackend>(path, displayName, def);
}

}  // namespace dz
