#include "adif/AdifImport.h"

#include <QFile>
#include <string>
#include <unordered_map>

#include "adif/AdifMapping.h"
#include "adif/LogFile.h"

namespace dz::adif {

namespace {

// The log's QSOs by call sign, date and start time, with the bands each key was worked on: a bit
// per band, and the top bit for a QSO without one, which matches any band.
class Worked {
public:
    static constexpr quint64 kNoBand = quint64(1) << 63;

    bool contains(const std::string &key, int band) const {
        const auto it = keys_.find(key);
        if (it == keys_.end()) return false;
        return band < 0 || (it->second & (kNoBand | bit(band)));
    }
    void add(std::string key, int band) { keys_[std::move(key)] |= band < 0 ? kNoBand : bit(band); }

    static void key(std::string &out, const QByteArray &call, const QByteArray &date, const QByteArray &time) {
        out.assign(call.constData(), size_t(call.size()));
        out += '\x1f';
        out.append(date.constData(), size_t(date.size()));
        out += '\x1f';
        out.append(time.constData(), size_t(time.size()));
    }

private:
    static quint64 bit(int band) { return quint64(1) << band; }  // fewer than 63 bands
    std::unordered_map<std::string, quint64> keys_;
};

QByteArray columnText(sqlite3_stmt *s, int c) {
    const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(s, c));
    return t ? QByteArray(t, sqlite3_column_bytes(s, c)) : QByteArray();
}

void load(const LogFile &log, Worked &worked) {
    Statement read(log, "SELECT \"Znak_stacji\", \"Data\", \"Czas GMT\", \"QRG MHz\" FROM " + log.table());
    std::string key;
    int rc;
    while ((rc = sqlite3_step(read.s)) == SQLITE_ROW) {
        Worked::key(key, columnText(read.s, 0).toUpper(), columnText(read.s, 1), columnText(read.s, 2));
        worked.add(key, bandOf(columnText(read.s, 3)));
    }
    log.check(rc, "read");
}

// Rolls back unless committed, so every way out of an import leaves the log as it was.
class Transaction {
public:
    explicit Transaction(const LogFile &log) : log_(log) {
        log.check(sqlite3_exec(log.db(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), "begin");
    }
    ~Transaction() {
        if (open_) sqlite3_exec(log_.db(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void commit() {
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
    if (options.beforeImport) {
        QString error;
        if (!options.beforeImport(&error))
            throw Failure(error.isEmpty() ? QStringLiteral("Import został wstrzymany przed zapisem do dziennika.")
                                          : error);
    }

    ImportSummary sum;
    Transaction transaction(log);
    Worked worked;
    load(log, worked);
    Statement insert(log, "INSERT INTO " + log.table() + " (" + LogFile::columns() + ") VALUES (?" +
                              QByteArray(", ?").repeated(kColumns - 1) + ")");
    const auto reader = makeReader(file, isAdx(fileName));
    const qint64 total = file.size();
    Record record;
    Mapped m;
    std::string key;
    try {
        while (reader->next(record)) {
            ++sum.records;
            if (options.progress && sum.records % 512 == 0 && !options.progress(reader->bytesRead(), total)) {
                sum.cancelled = true;
                break;
            }
            toLog(record, log.station(), log.widths(), m);
            if (!m.refusal.isEmpty()) {
                if (sum.refusals.size() < ImportSummary::kListed) sum.refusals.push_back({record.at, m.refusal});
                ++sum.refused;
                continue;
            }
            Worked::key(key, m.values[ZnakStacji], m.values[Data], m.values[CzasGMT]);
            if (worked.contains(key, m.band)) {
                ++sum.duplicates;
                continue;
            }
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
            sqlite3_reset(insert.s);
            log.check(rc, "insert");
            worked.add(std::move(key), m.band);
            ++sum.added;
        }
    } catch (const FormatError &e) {
        throw Failure(QStringLiteral("Plik ADIF jest uszkodzony (%1): %2. Nic nie zaimportowano.")
                          .arg(where(e.position()), e.why()));
    }
    if (sum.cancelled) {
        sum.added = 0;
        return sum;  // the transaction rolls back
    }
    if (options.progress) options.progress(total, total);
    transaction.commit();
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
    if (!s.unused.empty()) {
        lines << QStringLiteral("Pola bez miejsca w dzienniku (pominięte):");
        for (const auto &[name, count] : s.unused)
            lines << QStringLiteral("  %1: %2").arg(QString::fromUtf8(name)).arg(count);
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace dz::adif
