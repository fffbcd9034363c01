#pragma once

#include "data/FieldDef.h"

#include <QDate>
#include <QLocale>
#include <QTime>
#include <QVariant>

#include <optional>

namespace dz::convert {

// The locale's short date format, as the log shows and reads dates.
QString shortDateFormat(const QLocale &locale = QLocale());
// The locale's long time format (hours, minutes, seconds) without the time zone that Qt's long
// format appends: the log's clock and times carry no zone.
QString longTimeFormat(const QLocale &locale = QLocale());

QString dateText(const QDate &d, const QLocale &locale = QLocale());
QString timeText(const QTime &t, const QLocale &locale = QLocale());

// Read a date typed in the locale's short format, leniently as a typist expects: any separator,
// the year may be left out (this year) or given with two digits (the nearest century), and an
// ISO date (2026-12-12) is understood too. Nothing else is guessed.
std::optional<QDate> parseDate(const QString &text, const QLocale &locale = QLocale());
// Read a time as hours and minutes with optional seconds and AM/PM marker.
std::optional<QTime> parseTime(const QString &text, const QLocale &locale = QLocale());

// Turn a value given to a field into the field's kind; throws EngineError naming the text it
// could not convert. Empty text and null become null; String text is cut to the field's width.
QVariant toField(const FieldDef &field, const QVariant &value);
// How a stored value reads as text in boxes and the grid.
QString toText(const FieldDef &field, const QVariant &value);

}  // namespace dz::convert
