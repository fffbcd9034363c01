/*
 * Reads an ADIF or ADX file into the SQLite log inside one write transaction, and describes the
 * result for the operator. importFile opens the file, runs the beforeImport hook and begins the
 * transaction. It then loads a hash of every logged call, date and start time into Worked. For
 * each record it checks progress, maps the record with toLog, skips refused records and
 * duplicates, tallies unused and cut fields, inserts the row and adds its hash. Duplicates are
 * found first by the hash and then confirmed by an SQL query. A FormatError becomes a Failure, and
 * the Transaction destructor rolls back on any exit without a commit.
 */
#include "adif/AdifImport.h"

#include "adif/AdifMapping.h"
#include "adif/LogFile.h"
#include "platform/Timing.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <vector>

namespace dz::adif {

namespace {

// Which call sign, date and start time the log holds, as 64-bit hashes in an open-addressed
// table: 32 bytes a QSO, so a log of millions stays small while the file streams through. A hit
// is only a hint; the log itself then says whether the QSO is really there.
class Worked {
public:
    // Each field is chained into the hash seeded by the ones before it. A result of 0 becomes 1,
    // so a real key can never look like an empty slot.
    static quint64 hash(const QByteArray &call, const QByteArray &date, const QByteArray &time) {
        size_t h = qHash(call, 0);
        h = qHash(date, h) ^ (h * 0x9E3779B97F4A7C15ull);
        h = qHash(time, h) ^ (h * 0x9E3779B97F4A7C15ull);
        return h ? quint64(h) : 1;  // 0 marks an empty slot
    }
    // Linear probing. The search always ends, because add keeps the table at most half full, so an
    // empty slot always exists. An empty table returns false before mask_ (still 0) is used.
    bool mayContain(quint64 h) const {
        if (slots_.empty()) return false;
        for (size_t i = h & mask_;; i = (i + 1) & mask_) {
            if (slots_[i] == h) return true;
            if (slots_[i] == 0) return false;
        }
    }
    void add(quint64 h) {
        // Grows before the load would pass one half. With 1024 slots and 512 used, (513)*2 = 1026
        // > 1024, so the table doubles to 2048. The very first add grows it from 0 to 1024.
        if ((used_ + 1) * 2 > slots_.size()) grow();
        size_t i = h & mask_;
        while (slots_[i] != 0 && slots_[i] != h) i = (i + 1) & mask_;
        if (slots_[i] == 0) ++used_;
        slots_[i] = h;
    }

private:
    void grow() {
        std::vector<quint64> old = std::move(slots_);
        // Sizes start at 1024 and only double, so they stay powers of two, and `& mask_` works as
        // the modulo.
        slots_.assign(std::max<size_t>(1024, old.size() * 2), 0);
        mask_ = slots_.size() - 1;
        used_ = 0;
        // The rehash cannot grow again: the old keys fill at most a quarter of the doubled table.
        for (quint64 h : old)
            if (h) add(h);
    }
    std::vector<quint64> slots_;
    size_t mask_ = 0, used_ = 0;
};

// Copies the text, because SQLite's buffer is valid only until the next step. SQL NULL gives a
// null QByteArray.
QByteArray columnText(sqlite3_stmt *s, int c) {
    const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(s, c));
    return t ? QByteArray(t, sqlite3_column_bytes(s, c)) : QByteArray();
}

void load(const LogFile &log, Worked &worked) {
    Statement read(log, "SELECT \"Znak_stacji\", \"Data\", \"Czas GMT\" FROM " + log.table());
    int rc;
    while ((rc = sqlite3_step(read.s)) == SQLITE_ROW)
        worked.add(Worked::hash(columnText(read.s, 0).toUpper(), columnText(read.s, 1), columnText(read.s, 2)));
    log.check(rc, "read");
}

// The same call sign (letter case aside), date and start time, and the same band where both
// have one. Bands are compared as the log's frequencies read.
class Duplicates {
public:
    // Prepared once and reused for every record. COLLATE NOCASE ignores letter case in the call,
    // and IS, unlike =, lets NULL match NULL.
    explicit Duplicates(const LogFile &log)
        : log_(log),
          find_(log, "SELECT \"QRG MHz\" FROM " + log.table() +
                         " WHERE \"Znak_stacji\" = ?1 COLLATE NOCASE AND \"Data\" IS ?2 AND \"Czas GMT\" IS ?3") {}

    bool inLog(const Mapped &m) {
        // A null value binds SQL NULL, so a record without a start time matches logged QSOs that
        // also have none.
        const auto bind = [&](int i, const QByteArray &v) {
            if (v.isNull())
                sqlite3_bind_null(find_.s, i);
            else
                sqlite3_bind_text(find_.s, i, v.constData(), int(v.size()), SQLITE_STATIC);
        };
        bind(1, m.values[ZnakStacji]);
        bind(2, m.values[Data]);
        bind(3, m.values[CzasGMT]);
        bool found = false;
        int rc;
        // Any row whose band agrees counts. An unknown band on either side also counts as
        // agreement: a record without a frequency matches a row on 20m, but a 40m record does not.
        while (!found && (rc = sqlite3_step(find_.s)) == SQLITE_ROW) {
            const int band = bandOf(columnText(find_.s, 0));
            found = band < 0 || m.band < 0 || band == m.band;
        }
        // rc is checked only when the rows ran out. A find stops with SQLITE_ROW, which is not an
        // error here.
        if (!found) log_.check(rc, "read");
        // Resetting lets the next record rebind. The SQLITE_STATIC bindings point into `m`, which
        // outlives this step.
        sqlite3_reset(find_.s);
        return found;
    }

private:
    const LogFile &log_;
    Statement find_;
};

// Rolls back unless committed, so every way out of an import leaves the log as it was.
class Transaction {
public:
    explicit Transaction(const LogFile &log) : log_(log) {
        // IMMEDIATE takes SQLite's write lock at once, so no other writer can change the log
        // between the duplicate checks and the inserts.
        log.check(sqlite3_exec(log.db(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), "begin");
    }
    ~Transaction() {
        if (open_) sqlite3_exec(log_.db(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void commit() {
        // open_ is cleared only after the COMMIT succeeds. If check throws, the destructor still
        // rolls back.
        log_.check(sqlite3_exec(log_.db(), "COMMIT", nullptr, nullptr, nullptr), "commit");
        open_ = false;
    }

private:
    const LogFile &log_;
    bool open_ = true;
};

QString where(Position at) {
    return QStringLiteral("rekord %1, bajt %2").arg(at.record).arg(at.offset);
}

}  // namespace

ImportSummary importFile(const QString &dataDir, const QString &fileName, const ImportOptions &options) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure(QStringLiteral("Nie można otworzyć pliku %1: %2").arg(fileName, file.errorString()));
    LogFile log(dataDir, true);
    // The hook runs after the file and the log are open but before the transaction, so refusing
    // here holds no lock. An empty error message gets the default text.
    if (options.beforeImport) {
        QString error;
        if (!options.beforeImport(&error))
            throw Failure(error.isEmpty() ? QStringLiteral("Import został wstrzymany przed zapisem do dziennika.")
                                          : error);
    }

    timing::Stopwatch watch;  // the import itself, after the step before it
    ImportSummary sum;
    // The hashes are loaded inside the transaction, so they describe the same log the inserts go
    // into.
    Transaction transaction(log);
    Worked worked;
    load(log, worked);
    Duplicates duplicates(log);
    // One placeholder and then kColumns - 1 more; with three columns this gives "(?, ?, ?)".
    Statement insert(log, "INSERT INTO " + log.table() + " (" + LogFile::columns() + ") VALUES (?" +
                              QByteArray(", ?").repeated(kColumns - 1) + ")");
    const auto reader = makeReader(file, isAdx(fileName));
    // Progress is measured in bytes of the file, not in records.
    const qint64 total = file.size();
    Record record;
    Mapped m;
    try {
        while (reader->next(record)) {
            ++sum.records;
            // Progress is checked every 512 records, before the record is mapped. A cancel stops
            // at once.
            if (options.progress && sum.records % 512 == 0 && !options.progress(reader->bytesRead(), total)) {
                sum.cancelled = true;
                break;
            }
            toLog(record, log.station(), log.widths(), m);
            if (!m.refusal.isEmpty()) {
                // The list keeps only the first kListed refusals, while the count goes on
                // counting.
                if (sum.refusals.size() < ImportSummary::kListed) sum.refusals.push_back({record.at, m.refusal});
                ++sum.refused;
                continue;
            }
            const quint64 key = Worked::hash(m.values[ZnakStacji], m.values[Data], m.values[CzasGMT]);
            // A hash miss is final, because every logged row and every insert is added to Worked.
            // Only a hit pays for the SQL query.
            if (worked.mayContain(key) && duplicates.inLog(m)) {
                ++sum.duplicates;
                continue;
            }
            // Unused and cut fields are tallied only for records that are actually added.
            for (const QByteArray &name : m.unused) ++sum.unused[name];
            for (const QByteArray &name : m.cut) {
                if (sum.cutList.size() < ImportSummary::kListed)
                    sum.cutList.push_back({record.at, QString::fromUtf8(name)});
                ++sum.cuts;
            }
            for (int c = 0; c < kColumns; ++c) {
                const QByteArray &v = m.values[c];
                if (v.isNull())
                    sqlite3_bind_null(insert.s, c + 1);
                else if (c == QslOtrzymane || c == QslWyslane)
                    sqlite3_bind_int(insert.s, c + 1, v == "1");
                else
                    sqlite3_bind_text(insert.s, c + 1, v.constData(), int(v.size()), SQLITE_STATIC);
            }
            const int rc = sqlite3_step(insert.s);
            // Resetting before the check leaves the statement reusable even when the check throws.
            sqlite3_reset(insert.s);
            log.check(rc, "insert");
            // The new row is visible to Duplicates inside this transaction, so a QSO repeated
            // later in the same file is skipped as well.
            worked.add(key);
            ++sum.added;
        }
    } catch (const FormatError &e) {
        throw Failure(QStringLiteral("Plik ADIF jest uszkodzony (%1): %2. Nic nie zaimportowano.")
                          .arg(where(e.position()), e.why()));
    }
    if (sum.cancelled) {
        // The rollback will undo every insert, so the summary reports none.
        sum.added = 0;
        return sum;  // the transaction rolls back
    }
    // A final call reports completion, since the periodic calls fire only every 512 records.
    if (options.progress) options.progress(total, total);
    transaction.commit();
    if (watch.running()) {
        const double seconds = std::max(double(watch.nsecs()) / 1e9, 1e-9);
        watch.report("import", QStringLiteral("file=%1 records=%2 added=%3 skipped=%4 refused=%5 qsos_per_s=%6")
                                   .arg(QFileInfo(fileName).fileName())
                                   .arg(sum.records)
                                   .arg(sum.added)
                                   .arg(sum.duplicates)
                                   .arg(sum.refused)
                                   .arg(qRound64(double(sum.records) / seconds)));
    }
    return sum;
}

QString describe(const ImportSummary &s, int maxLines) {
    QStringList lines;
    if (s.cancelled) return QStringLiteral("Import przerwany: dziennik pozostał bez zmian.");
    lines << QStringLiteral("Rekordów w pliku: %1").arg(s.records);
    lines << QStringLiteral("Dodano QSO: %1").arg(s.added);
    lines << QStringLiteral("Pominięto (już w dzienniku): %1").arg(s.duplicates);
    lines << QStringLiteral("Odrzucono rekordów: %1").arg(s.refused);
    int shown = 0;
    for (const Problem &p : s.refusals) {
        // At most maxLines entries are listed. The "more" line counts the rest of the refusals,
        // including any beyond the kListed that were kept.
        if (shown++ == maxLines) break;
        lines << QStringLiteral("  %1: %2").arg(where(p.at), p.text);
    }
    if (s.refused > shown) lines << QStringLiteral("  … i %1 więcej").arg(s.refused - shown);
    if (s.cuts) {
        lines << QStringLiteral("Obcięto wartości do szerokości pola: %1").arg(s.cuts);
        shown = 0;
        for (const Problem &p : s.cutList) {
            if (shown++ == maxLines) break;
            lines << QStringLiteral("  %1: %2").arg(where(p.at), p.text);
        }
        if (s.cuts > shown) lines << QStringLiteral("  … i %1 więcej").arg(s.cuts - shown);
    }
    // The unused fields are listed in full, in the std::map's order by name.
    if (!s.unused.empty()) {
        lines << QStringLiteral("Pola bez miejsca w dzienniku (pominięte):");
        for (const auto &[name, count] : s.unused)
            lines << QStringLiteral("  %1: %2").arg(QString::fromUtf8(name)).arg(count);
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace dz::adif
