/*
 * Answers, for a call sign, how often and when it appears in the log and what the callbook holds
 * for it. WorkedBefore opens its own read-only SQLite connection and a persistent statement on the
 * first look-up, then reuses them. Each look-up steps through every row for the call, counts all
 * but the excluded record, keeps the latest by date-and-time text and flags a same-day, same-band
 * row. band() turns typed frequencies into the band names of kBands, so rows and the entered
 * record compare alike. CallbookHint opens its cursor at first use and stops trying after its
 * first engine error.
 */
#include "log/WorkedBefore.h"

#include <QFile>

#include "data/Cursor.h"
#include "data/TableDefs.h"

namespace dz {

namespace {

// The text is read with its byte length; a NULL column gives zero bytes and so an empty string.
QString columnText(sqlite3_stmt *s, int c) {
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, c)), sqlite3_column_bytes(s, c));
}

// An inclusive range in MHz, with the name band() returns for it.
struct Band {
    double from, to;
    const char *name;
};

// Amateur bands, with the names of the log's frequency list where it has one.
constexpr Band kBands[] = {
    {1.8, 2.0, "1,8"},   {3.5, 4.0, "3,5"},  {5.25, 5.45, "5"},     {7.0, 7.3, "7,0"},     {10.0, 10.2, "10"},
    {14.0, 14.35, "14"}, {18.0, 18.2, "18"}, {21.0, 21.45, "21"},   {24.89, 24.99, "24"},  {28.0, 29.7, "28"},
    {50.0, 54.0, "50"},  {70.0, 71.0, "70"}, {144.0, 148.0, "145"}, {420.0, 450.0, "432"}, {1200.0, 1300.0, "1200"},
};

}  // namespace

WorkedBefore::WorkedBefore(const QString &logPath) : path_(logPath) {}

bool WorkedBefore::prepare() {
    if (byCall_.s) return true;
    if (!conn_.db) {
        // Read-only: whatever goes wrong here, the log itself cannot be touched.
        if (sqlite3_open_v2(QFile::encodeName(path_).constData(), &conn_.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            // sqlite3_open_v2 can hand back a handle even when it fails, so the handle is closed
            // and cleared; the next call tries to open again.
            sqlite3_close_v2(conn_.db);
            conn_.db = nullptr;
            return false;
        }
    }
    // If the prepare fails, the connection stays open, and only the prepare is tried again on the
    // next call.
    return sqlite3_prepare_v3(conn_.db, byCall_.sql.constData(), -1, SQLITE_PREPARE_PERSISTENT, &byCall_.s, nullptr) ==
           SQLITE_OK;
}

std::optional<WorkedAnswer> WorkedBefore::lookUp(const QString &call, std::optional<qint64> except, const QDate &date,
                                                 const QString &qrg) {
    WorkedAnswer a;
    a.call = call.trimmed();
    // A blank call gives a count of 0 without reading the log.
    if (a.call.isEmpty()) return a;
    if (!prepare()) return std::nullopt;
    // Resets the statement on every return path, so the next look-up can bind to it again.
    const sqlite::Resetter reset{byCall_.s};
    const QByteArray key = a.call.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy of the key's bytes.
    sqlite3_bind_text(byCall_.s, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
    const QString isoDate = date.isValid() ? date.toString(Qt::ISODate) : QString();
    const QString wantedBand = band(qrg);
    QString lastKey;  // date and time of the latest QSO so far, as stored (ISO text sorts by time)
    int rc;
    while ((rc = sqlite3_step(byCall_.s)) == SQLITE_ROW) {
        // Only the row of the edited record is skipped; a row with a NULL Nr can never match and
        // is counted.
        if (except && sqlite3_column_type(byCall_.s, 0) != SQLITE_NULL && sqlite3_column_int64(byCall_.s, 0) == *except)
            continue;
        ++a.count;
        const QString day = columnText(byCall_.s, 1);
        const QString thisKey = day + QLatin1Char(' ') + columnText(byCall_.s, 2);
        const QString thisBand = band(columnText(byCall_.s, 3));
        // The first counted row always becomes the latest. After that, only a strictly greater
        // "date time" text replaces it, so of two equal keys the one read first stays.
        if (a.count == 1 || thisKey > lastKey) {
            lastKey = thisKey;
            a.lastDate = QDate::fromString(day, Qt::ISODate);
            a.lastBand = thisBand;
            a.lastMode = columnText(byCall_.s, 4).trimmed();
        }
        // Both the record's date and its band must be known. The row must then fall on the same
        // ISO day and on the same band name after band().
        if (!isoDate.isEmpty() && !wantedBand.isEmpty() && day == isoDate && thisBand == wantedBand) a.duplicate = true;
    }
    // A step that ends in an error, such as a busy or locked database, throws away the partial
    // count.
    if (rc != SQLITE_DONE) return std::nullopt;
    return a;
}

QString WorkedBefore::band(const QString &qrg) {
    QString t = qrg.trimmed();
    if (t.isEmpty()) return {};
    QString number = t;
    // The decimal comma becomes a point and only the leading digits and points are parsed. "14,074
    // CW" reads as 14.074, falls in 14.0–14.35 and gives "14". Text with no number, or one outside
    // every band, comes back trimmed.
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    qsizetype end = 0;
    while (end < number.size() && (number[end].isDigit() || number[end] == QLatin1Char('.'))) ++end;
    bool ok = false;
    const double mhz = number.left(end).toDouble(&ok);
    if (ok)
        for (const Band &b : kBands)
            if (mhz >= b.from && mhz <= b.to) return QString::fromLatin1(b.name);
    return t;
}

QString WorkedBefore::describe(const WorkedAnswer &a) {
    if (a.count == 0) return QStringLiteral("Nowy znak");
    // With a count of 3, band "14" and mode "CW", this gives "3 QSO, ostatnie <date>, 14 MHz, CW".
    // A duplicate puts the warning in front of it.
    QStringList parts{QStringLiteral("%1 QSO").arg(a.count)};
    QStringList last;
    if (a.lastDate.isValid()) last << a.lastDate.toString(Qt::ISODate);
    if (!a.lastBand.isEmpty()) last << a.lastBand + QStringLiteral(" MHz");
    if (!a.lastMode.isEmpty()) last << a.lastMode;
    if (!last.isEmpty()) parts << QStringLiteral("ostatnie ") + last.join(QStringLiteral(", "));
    const QString text = parts.join(QStringLiteral(", "));
    return a.duplicate ? QStringLiteral("Możliwy duplikat! %1").arg(text) : text;
}

CallbookHint::CallbookHint(const QString &callbookPath) : path_(callbookPath) {}
CallbookHint::~CallbookHint() = default;

std::optional<CallbookHint::Entry> CallbookHint::find(const QString &call) {
    const QString key = call.trimmed();
    // The callbook's call sign field holds 11 characters; a longer one cannot be in it.
    if (key.isEmpty() || key.size() > 11 || failed_) return std::nullopt;
    try {
        // The cursor is opened at the first look-up and kept for later ones.
        if (!cursor_) cursor_ = Cursor::open(path_, &tables::callbook());
        if (!cursor_->locate(QStringLiteral("ZNAK"), key, true)) return std::nullopt;
        return Entry{cursor_->text(QStringLiteral("ZNAK")).trimmed(), cursor_->text(QStringLiteral("IMIE")).trimmed(),
                     cursor_->text(QStringLiteral("LOK")).trimmed()};
    } catch (const EngineError &) {
        // Without a readable callbook the line only lacks the hint; the callbook window reports it.
        failed_ = true;
        cursor_.reset();
        return std::nullopt;
    }
}

}  // namespace dz
