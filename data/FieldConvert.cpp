/*
 * Converts values given to fields into each field's kind and formats stored values as text, using
 * the locale's short date and zone-free long time formats. parseDate and parseTime try the
 * locale's exact format first and then fall back to lenient patterns. toField calls them for text
 * given to date, time and datetime fields and throws EngineError when conversion fails; toText is
 * the reverse, for display. Two-digit years are placed in the century nearest the current year.
 */
#include "data/FieldConvert.h"

#include "data/EngineError.h"
#include "data/TextCut.h"

#include <QDateTime>
#include <QRegularExpression>

namespace dz::convert {

namespace {

// Removes the time-zone letters ('t' runs outside quotes) and the blanks they leave.
QString withoutZone(const QString &format) {
    // "HH:mm:ss t" becomes "HH:mm:ss"; a 't' inside quotes is kept, as are the quotes, and
    // simplified() folds the blanks left behind.
    QString out;
    bool quoted = false;
    for (QChar c : format) {
        if (c == QLatin1Char('\'')) quoted = !quoted;
        if (!quoted && c == QLatin1Char('t')) continue;
        out += c;
    }
    return out.simplified();
}

// Any run of more than four digits makes the whole list empty, which parseDate then refuses.
QList<int> numbersIn(const QString &text) {
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    QList<int> numbers;
    for (auto it = digits.globalMatch(text); it.hasNext();) {
        const QString n = it.next().captured();
        if (n.size() > 4) return {};
        numbers << n.toInt();
    }
    return numbers;
}

// With the current year ending in 30, an input of 75 lands 45 years ahead and stays; 85 lands 55
// ahead, past the 49 allowed, and moves back a century.
int windowedYear(int twoDigits) {
    // The century that puts the year nearest to today, as typists of "12.12.26" mean.
    const int now = QDate::currentDate().year();
    int year = now - now % 100 + twoDigits;
    if (year > now + 49) year -= 100;
    else if (year < now - 50) year += 100;
    return year;
}

}  // namespace

QString shortDateFormat(const QLocale &locale) { return locale.dateFormat(QLocale::ShortFormat); }

QString longTimeFormat(const QLocale &locale) { return withoutZone(locale.timeFormat(QLocale::LongFormat)); }

QString dateText(const QDate &d, const QLocale &locale) { return locale.toString(d, shortDateFormat(locale)); }

QString timeText(const QTime &t, const QLocale &locale) { return locale.toString(t, longTimeFormat(locale)); }

std::optional<QDate> parseDate(const QString &text, const QLocale &locale) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    const QString format = shortDateFormat(locale);
    // Qt's exact parse is tried first; the lenient readings below apply only when it fails.
    const QDate exact = locale.toDate(trimmed, format);
    if (exact.isValid()) {
        // Qt reads a two-digit year as 19xx; a typist means the nearest century.
        if (format.contains(QLatin1String("yyyy"))) return exact;
        // Only a format without yyyy can yield a two-digit year; Qt's year is cut back to its last
        // two digits and windowed.
        return QDate(windowedYear(exact.year() % 100), exact.month(), exact.day());
    }

    // ISO form with a four-digit year; an impossible date such as month 13 gives nullopt without
    // trying the other readings.
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    if (const auto m = iso.match(trimmed); m.hasMatch()) {
        const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        return d.isValid() ? std::optional(d) : std::nullopt;
    }
    // Only digits, blanks, dots, slashes and hyphens may appear, so month names are refused here.
    static const QRegularExpression allowed(QStringLiteral("^[\\d\\s./\\-]+$"));
    if (!allowed.match(trimmed).hasMatch()) return std::nullopt;

    // The order of day, month and year as the short format writes them.
    QList<QChar> order;
    // Both 'm' and 'M' count as month. "dd.MM.yyyy" gives the order d, M, y; other letters are
    // ignored.
    for (QChar c : format) {
        const QChar k = c.toLower() == QLatin1Char('m') ? QLatin1Char('M') : c.toLower();
        if ((k == QLatin1Char('d') || k == QLatin1Char('M') || k == QLatin1Char('y')) && !order.contains(k))
            order << k;
    }
    // A format missing day, month or year cannot guide the reading.
    if (order.size() != 3) return std::nullopt;
    const QList<int> n = numbersIn(trimmed);
    // Two numbers mean the year was left out and the current year is used.
    if (n.size() != 3 && n.size() != 2) return std::nullopt;
    int day = 0, month = 0, year = QDate::currentDate().year();
    int i = 0;
    for (QChar part : order) {
        // With two numbers, day and month take them in format order: "5/3" under dd.MM.yyyy gives
        // day 5, month 3.
        if (part == QLatin1Char('y') && n.size() == 2) continue;
        const int v = n[i++];
        if (part == QLatin1Char('d')) day = v;
        else if (part == QLatin1Char('M')) month = v;
        else year = v < 100 ? windowedYear(v) : v;
    }
    // QDate rejects impossible combinations such as day 31 of month 2.
    const QDate d(year, month, day);
    return d.isValid() ? std::optional(d) : std::nullopt;
}

std::optional<QTime> parseTime(const QString &text, const QLocale &locale) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    // The locale's long format without its zone letters.
    const QTime exact = locale.toTime(trimmed, longTimeFormat(locale));
    if (exact.isValid()) return exact;

    // Hours and minutes separated by ':' or '.', optional seconds and an optional am/pm marker in
    // either case.
    static const QRegularExpression re(
        QStringLiteral("^(\\d{1,2})[:.](\\d{1,2})(?:[:.](\\d{1,2}))?\\s*(am|pm|AM|PM|a\\.m\\.|p\\.m\\.)?$"));
    const auto m = re.match(trimmed);
    if (!m.hasMatch()) return std::nullopt;
    int h = m.captured(1).toInt();
    const QString marker = m.captured(4).toLower();
    if (!marker.isEmpty()) {
        // With a marker the hour must be 1 to 12; h % 12 turns 12 am into 0 and 12 pm into 12, and
        // 3 pm gives 15.
        if (h < 1 || h > 12) return std::nullopt;
        h = h % 12 + (marker.startsWith(QLatin1Char('p')) ? 12 : 0);
    }
    // QTime refuses values such as minute 60 or hour 24.
    const QTime t(h, m.captured(2).toInt(), m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
    return t.isValid() ? std::optional(t) : std::nullopt;
}

// Invalid, null and empty-text values become null before any kind is considered.
QVariant toField(const FieldDef &field, const QVariant &value) {
    if (!value.isValid() || value.isNull()) return {};
    const bool isText = value.typeId() == QMetaType::QString;
    const QString text = isText ? value.toString() : QString();
    if (isText && text.isEmpty()) return {};

    switch (field.kind) {
    case FieldKind::String: {
        // Never half an emoji or a letter without its accent.
        return cutToWidth(value.toString(), field.size);
    }
    case FieldKind::Memo:
        return value.toString();
    case FieldKind::Integer:
    case FieldKind::AutoInc: {
        bool ok = false;
        // Text is read in the current locale first and then in the C locale, so "1.5" still parses
        // under a comma-decimal locale; non-text values use QVariant's own conversion.
        qlonglong n = isText ? QLocale().toLongLong(text.trimmed(), &ok) : value.toLongLong(&ok);
        if (!ok && isText) n = QLocale::c().toLongLong(text.trimmed(), &ok);
        if (!ok) throw EngineError(msg::invalidInteger(value.toString()));
        return n;
    }
    case FieldKind::Float: {
        bool ok = false;
        double d = isText ? QLocale().toDouble(text.trimmed(), &ok) : value.toDouble(&ok);
        if (!ok && isText) d = QLocale::c().toDouble(text.trimmed(), &ok);
        if (!ok) throw EngineError(msg::invalidFloat(value.toString()));
        return d;
    }
    case FieldKind::Date: {
        // An invalid QDate becomes null rather than an error.
        if (value.typeId() == QMetaType::QDate) return value.toDate().isValid() ? value : QVariant();
        // The time part is dropped.
        if (value.typeId() == QMetaType::QDateTime) return value.toDateTime().date();
        const auto d = parseDate(value.toString());
        if (!d) throw EngineError(msg::invalidDate(value.toString()));
        return *d;
    }
    case FieldKind::Time: {
        if (value.typeId() == QMetaType::QTime) return value.toTime().isValid() ? value : QVariant();
        if (value.typeId() == QMetaType::QDateTime) return value.toDateTime().time();
        const auto t = parseTime(value.toString());
        if (!t) throw EngineError(msg::invalidTime(value.toString()));
        return *t;
    }
    case FieldKind::DateTime: {
        if (value.typeId() == QMetaType::QDateTime) return value;
        // A bare date becomes midnight of that day.
        if (value.typeId() == QMetaType::QDate) return value.toDate().startOfDay();
        const QString s = value.toString().trimmed();
        // Text splits at its first blank into date and time; with no blank, the time is midnight.
        const int gap = s.indexOf(QLatin1Char(' '));
        const auto d = parseDate(gap < 0 ? s : s.left(gap));
        const auto t = gap < 0 ? std::optional(QTime(0, 0)) : parseTime(s.mid(gap + 1));
        if (!d || !t) throw EngineError(msg::invalidDateTime(value.toString()));
        return QDateTime(*d, *t);
    }
    case FieldKind::Boolean: {
        if (value.typeId() == QMetaType::Bool) return value;
        // A non-text, non-bool value is true when its number is non-zero.
        if (!isText) return value.toLongLong() != 0;
        const QString s = text.trimmed().toLower();
        // Compared after trimming and lowercasing; any word in neither list throws.
        for (const char *yes : {"true", "t", "1", "tak", "yes", "y"})
            if (s == QLatin1String(yes)) return true;
        for (const char *no : {"false", "f", "0", "nie", "no", "n"})
            if (s == QLatin1String(no)) return false;
        throw EngineError(msg::invalidBoolean(text));
    }
    case FieldKind::Graphic:
    case FieldKind::Blob:
        // Graphic and blob values are kept as raw bytes.
        return value.toByteArray();
    }
    return value;
}

QString toText(const FieldDef &field, const QVariant &value) {
    // Null or invalid shows as empty text.
    if (!value.isValid() || value.isNull()) return {};
    switch (field.kind) {
    case FieldKind::Date: return dateText(value.toDate());
    case FieldKind::Time: return timeText(value.toTime());
    // Date and time joined by one blank, the form toField splits again.
    case FieldKind::DateTime: {
        const QDateTime dt = value.toDateTime();
        return dateText(dt.date()) + QLatin1Char(' ') + timeText(dt.time());
    }
    case FieldKind::Boolean: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    // Up to 15 significant digits with the locale's decimal mark, so 0.1 + 0.2 shows as 0.3.
    case FieldKind::Float: return QLocale().toString(value.toDouble(), 'g', 15);
    case FieldKind::Graphic: return QStringLiteral("(GRAPHIC)");
    case FieldKind::Blob: return QStringLiteral("(BLOB)");
    case FieldKind::Memo:
    case FieldKind::String:
    case FieldKind::Integer:
    case FieldKind::AutoInc: return value.toString();
    }
    return value.toString();
}

}  // namespace dz::convert
