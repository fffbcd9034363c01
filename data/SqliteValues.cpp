/*
 * Converts values between SQLite columns and the program's field kinds, in both directions.
 * fieldFromDecl turns a declared column type into a FieldDef, decode reads one column of the
 * current row as a QVariant of a field's kind, and bind writes a QVariant into a statement
 * parameter in the stored form. Dates, times and date-times are stored as fixed-position ISO text:
 * dateText and timeText write it, and parseDate, parseTime and parseDateTime read it back. Text
 * that does not parse as its kind decodes as null, while bind throws EngineError for a value it
 * cannot convert.
 */
#include "data/SqliteValues.h"

#include "data/EngineError.h"

#include <QDateTime>

#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

namespace dz::sqlite {

namespace {

// Reads exactly n ASCII digits as a decimal number, e.g. "2024" gives 2024. Any other character
// fails and leaves out untouched. Callers pass n of 2 or 4, so the sum cannot overflow.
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
    // The length test comes first, so positions 4 to 9 are read only when ten bytes exist. QDate
    // turns impossible values such as "2023-02-30" into an invalid date. Bytes after the tenth are
    // not looked at here.
    int y, m, d;
    if (n < 10 || p[4] != '-' || p[7] != '-' || !digitsAt(p, 4, y) || !digitsAt(p + 5, 2, m) || !digitsAt(p + 8, 2, d))
        return {};
    return QDate(y, m, d);
}

// 'HH:MM', 'HH:MM:SS' or 'HH:MM:SS.fff' (the fraction is dropped, as the program keeps seconds).
QTime parseTime(const char *p, int n) {
    // s stays 0 for the five-character form. Past five bytes there must be at least eight with ':'
    // at 5, and a ninth byte must be '.': "12:34:56.789" gives 12:34:56, while "12:34:5" fails.
    // QTime rejects an hour of 24 or a minute of 60.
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
    // parseDate checks n >= 10 itself, so it may run before the n >= 16 test. Sixteen is ten date
    // bytes, the separator and "HH:MM": "2024-05-01 13:07" gives 13:07:00.
    const QDate d = parseDate(p, n);
    if (!d.isValid() || n < 16 || (p[10] != 'T' && p[10] != ' ')) return {};
    const QTime t = parseTime(p + 11, n - 11);
    if (!t.isValid()) return {};
    return QDateTime(d, t);
}

// Years outside 1..9999 do not fit four digits, and parseDate reads fixed positions, so they throw
// instead of writing text that would not read back. Sixteen bytes hold the ten characters and the
// terminator.
QByteArray dateText(const QDate &d) {
    if (d.year() < 1 || d.year() > 9999) throw EngineError(msg::invalidDate(d.toString(Qt::ISODate)));
    char buf[16];
    const int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year(), d.month(), d.day());
    return QByteArray(buf, n);
}

// Only whole seconds are written; milliseconds are dropped.
QByteArray timeText(const QTime &t) {
    char buf[16];
    const int n = std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour(), t.minute(), t.second());
    return QByteArray(buf, n);
}

}  // namespace

// Each lookup name is tried against the whole base before its first word, and the first match
// wins. "MEMO TEXT" matches no name whole, then MEMO by its first word. An empty declaration
// matches the "" entry and gives Blob.
FieldDef fieldFromDecl(const QString &name, const QString &declared, bool rowidAlias, bool notNull) {
    using K = FieldKind;
    static const std::pair<const char *, FieldKind> names[] = {
        {"VARCHAR", K::String},     {"CHAR", K::String},   {"NVARCHAR", K::String},  {"CHARACTER", K::String},
        {"TEXT", K::String},        {"INTEGER", K::Integer}, {"INT", K::Integer},    {"BIGINT", K::Integer},
        {"SMALLINT", K::Integer},   {"REAL", K::Float},    {"FLOAT", K::Float},      {"DOUBLE", K::Float},
        {"NUMERIC", K::Float},      {"DECIMAL", K::Float}, {"DATE", K::Date},        {"TIME", K::Time},
        {"DATETIME", K::DateTime},  {"TIMESTAMP", K::DateTime}, {"BOOLEAN", K::Boolean}, {"BOOL", K::Boolean},
        {"LOGICAL", K::Boolean},    {"MEMO", K::Memo},     {"GRAPHIC", K::Graphic},  {"BLOB", K::Blob},
        {"", K::Blob}};
    const QByteArray decl = declared.trimmed().toUpper().toUtf8();
    const int paren = decl.indexOf('(');
    const QByteArray base = (paren < 0 ? decl : decl.left(paren)).trimmed();
    bool ok = false;
    // The first comma-separated number inside the parentheses: "VARCHAR(15)" gives 15,
    // "DECIMAL(10,2)" gives 10. ok stays false when there is no such number.
    const int width = paren < 0 ? 0 : decl.mid(paren + 1).split(')').front().split(',').front().trimmed().toInt(&ok);
    std::optional<FieldKind> kind;
    for (const QByteArray &word : {base, base.split(' ').front()})
        for (const auto &[n, k] : names)
            if (!kind && word == n) kind = k;
    // No name matched: SQLite's substring rules in its order. "UNSIGNED BIG INT" gives Integer,
    // "CLOB" gives String, and anything without these words gives Float.
    if (!kind)
        kind = base.contains("INT") ? K::Integer
               : base.contains("CHAR") || base.contains("CLOB") || base.contains("TEXT") ? K::String
               : base.contains("BLOB") ? K::Blob : K::Float;
    // An INTEGER column that aliases the rowid takes its value from SQLite, so it reads as
    // AutoInc.
    if (*kind == K::Integer && rowidAlias) kind = K::AutoInc;
    // Only strings have a width. "VARCHAR(15)" gives 15, while "TEXT(20)", "CHAR" and "VARCHAR(0)"
    // all give 255.
    const int size = *kind != K::String ? 0 : base != "TEXT" && ok && width > 0 ? width : 255;
    return {name, *kind, size, notNull};
}

QVariant decode(sqlite3_stmt *s, int col, FieldKind kind) {
    const int type = sqlite3_column_type(s, col);
    if (type == SQLITE_NULL) return {};
    const bool binary = kind == FieldKind::Graphic || kind == FieldKind::Blob;
    // A stored number in any kind that is not text. Integer kinds take an INTEGER unchanged; every
    // other case goes through the double.
    if ((type == SQLITE_INTEGER || type == SQLITE_FLOAT) && kind != FieldKind::String && kind != FieldKind::Memo) {
        const bool integer = kind == FieldKind::Integer || kind == FieldKind::AutoInc;
        if (integer && type == SQLITE_INTEGER) return qlonglong(sqlite3_column_int64(s, col));
        const double d = sqlite3_column_double(s, col);
        if (kind == FieldKind::Float) return d;
        if (kind == FieldKind::Boolean) return d != 0;
        // A whole REAL in an integer field converts (42.0 gives 42, 42.5 gives null). The bound
        // stays below 2^63, so qlonglong(d) cannot overflow.
        if (integer && d == std::floor(d) && std::abs(d) < 9.2e18) return qlonglong(d);
        // Numbers in Date, Time, DateTime, Graphic and Blob fields read as null.
        return {};
    }
    // Text as stored (a number in a text field as SQLite writes it); bytes for pictures and blobs.
    const char *t = binary ? static_cast<const char *>(sqlite3_column_blob(s, col))
                           : reinterpret_cast<const char *>(sqlite3_column_text(s, col));
    const int n = sqlite3_column_bytes(s, col);
    bool ok = false;
    switch (kind) {
    case FieldKind::String:
    case FieldKind::Memo: return QString::fromUtf8(t, n);
    case FieldKind::Graphic:
    case FieldKind::Blob: return QByteArray(t, n);
    case FieldKind::Integer:
    case FieldKind::AutoInc: {
        // Surrounding blanks are allowed: " 17 " gives 17, while "17a" gives null.
        const qlonglong v = QByteArray(t, n).trimmed().toLongLong(&ok);
        return ok ? QVariant(v) : QVariant();
    }
    case FieldKind::Float: {
        const double v = QByteArray(t, n).trimmed().toDouble(&ok);
        return ok ? QVariant(v) : QVariant();
    }
    case FieldKind::Boolean: {
        const QByteArray b = QByteArray(t, n).trimmed().toLower();
        // Letter case is ignored: "TRUE" gives true, while "yes" gives null.
        return b == "1" || b == "true" ? QVariant(true) : b == "0" || b == "false" ? QVariant(false) : QVariant();
    }
    case FieldKind::Date: {
        const QDate d = parseDate(t, n);
        // A date-time text also reads as its date when the eleventh byte is 'T' or a blank.
        // "2024-05-01x" reads as null.
        return d.isValid() && (n == 10 || t[10] == 'T' || t[10] == ' ') ? QVariant(d) : QVariant();
    }
    case FieldKind::Time: {
        const QTime v = parseTime(t, n);
        return v.isValid() ? QVariant(v) : QVariant();
    }
    case FieldKind::DateTime: {
        const QDateTime v = parseDateTime(t, n);
        return v.isValid() ? QVariant(v) : QVariant();
    }
    }
    // Reached only for a kind value outside the cases above.
    return {};
}

void bind(sqlite3_stmt *s, int index, FieldKind kind, const QVariant &v) {
    const int type = v.typeId();
    // An invalid QDate, QTime or QDateTime binds NULL like an empty value, instead of throwing at
    // the kind checks below.
    const bool invalidTyped = (type == QMetaType::QDate && !v.toDate().isValid()) ||
                              (type == QMetaType::QTime && !v.toTime().isValid()) ||
                              (type == QMetaType::QDateTime && !v.toDateTime().isValid());
    if (!v.isValid() || v.isNull() || invalidTyped) {
        sqlite3_bind_null(s, index);
        return;
    }
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because the arrays passed in
    // are temporaries destroyed after the call.
    auto text = [&](const QByteArray &t) {
        sqlite3_bind_text(s, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    };
    bool ok = true;
    switch (kind) {
    case FieldKind::String:
    case FieldKind::Memo:
        // Any variant that converts to text is stored as text: a number in a String field is
        // stored in its text form.
        return text(v.toString().toUtf8());
    case FieldKind::Integer:
    case FieldKind::AutoInc:
        // A conversion failure throws, e.g. for the text "abc". A non-integral double is converted
        // by QVariant, not refused.
        if (const qlonglong i = v.toLongLong(&ok); ok) return void(sqlite3_bind_int64(s, index, i));
        throw EngineError(msg::invalidInteger(v.toString()));
    case FieldKind::Float:
        if (const double d = v.toDouble(&ok); ok) return void(sqlite3_bind_double(s, index, d));
        throw EngineError(msg::invalidFloat(v.toString()));
    case FieldKind::Boolean:
        // Text must be one of four spellings, in any letter case and with blanks around; other
        // variant types go straight to toBool.
        if (type == QMetaType::QString &&
            !QByteArrayList{"true", "false", "1", "0"}.contains(v.toString().trimmed().toLower().toUtf8()))
            throw EngineError(msg::invalidBoolean(v.toString()));
        sqlite3_bind_int(s, index, v.toBool() ? 1 : 0);
        return;
    case FieldKind::Date: {
        const QDate d = v.toDate();
        if (!d.isValid()) throw EngineError(msg::invalidDate(v.toString()));
        return text(dateText(d));
    }
    case FieldKind::Time: {
        const QTime t = v.toTime();
        if (!t.isValid()) throw EngineError(msg::invalidTime(v.toString()));
        return text(timeText(t));
    }
    case FieldKind::DateTime: {
        const QDateTime dt = v.toDateTime();
        if (!dt.isValid()) throw EngineError(msg::invalidDateTime(v.toString()));
        // Date and time joined by 'T', e.g. "2024-05-01T13:07:00", which parseDateTime reads back.
        return text(dateText(dt.date()) + 'T' + timeText(dt.time()));
    }
    case FieldKind::Graphic:
    case FieldKind::Blob: {
        const QByteArray b = v.toByteArray();
        if (b.isEmpty()) sqlite3_bind_zeroblob(s, index, 0);  // a null pointer would bind NULL
        else sqlite3_bind_blob(s, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

}  // namespace dz::sqlite
