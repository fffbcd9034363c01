// How typed text becomes a field's value, and how values read.
#include "data/EngineError.h"
#include "data/FieldConvert.h"

#include <gtest/gtest.h>

using namespace dz;

namespace {

// Polish short dates order day before month and US ones month before day, and the date cases below
// expect exactly that: "1.2.2026" is 1 February under pl, and "2/1/2026" is 1 February under us.
const QLocale pl(QLocale::Polish, QLocale::Poland);
const QLocale us(QLocale::English, QLocale::UnitedStates);

// Each of three locales must give a long time format that has seconds, has no 't' zone letter and
// has no spaces at either end; timeText and parseTime must also round-trip, so a time written
// under us reads back unchanged.
TEST(FieldConvert, LongTimeFormatHasSecondsAndNoZone) {
    for (const QLocale &l : {pl, us, QLocale(QLocale::German, QLocale::Germany)}) {
        const QString f = convert::longTimeFormat(l);
        EXPECT_TRUE(f.contains(QLatin1String("ss"))) << f.toStdString();
        EXPECT_FALSE(f.contains(QLatin1Char('t'))) << f.toStdString();
        EXPECT_EQ(f, f.trimmed());
    }
    EXPECT_EQ(convert::timeText(QTime(13, 5, 7), pl), QStringLiteral("13:05:07"));
    EXPECT_EQ(convert::parseTime(convert::timeText(QTime(13, 5, 7), us), us), QTime(13, 5, 7));
}

TEST(FieldConvert, DatesAreReadAsTheShortFormatOrdersThem) {
    // The year is read at run time because a Polish date typed without a year ("1.2") is expected
    // to fall in the current year.
    const int year = QDate::currentDate().year();
    struct Case {
        QLocale locale;
        const char *text;
        QDate expected;  // invalid: refused
    } cases[] = {
        {pl, "12.12.2026", QDate(2026, 12, 12)},
        {pl, "1.2.2026", QDate(2026, 2, 1)},
        {pl, "01-02-2026", QDate(2026, 2, 1)},
        {pl, "1.2", QDate(year, 2, 1)},
        {pl, "2026-12-31", QDate(2026, 12, 31)},
        {pl, "31.02.2026", QDate()},
        {pl, "12/13/2026", QDate()},
        {pl, "jutro", QDate()},
        {pl, "", QDate()},
        {us, "12/31/26", QDate(2026, 12, 31)},
        {us, "2/1/2026", QDate(2026, 2, 1)},
        {us, "31/12/2026", QDate()},
    };
    // parseDate returns an optional; value_or(QDate()) turns a refusal into an invalid date, so a
    // single comparison covers both accepted and refused text, e.g. "31.02.2026" has no such day
    // and compares equal to QDate().
    for (const Case &c : cases) {
        const auto d = convert::parseDate(QString::fromUtf8(c.text), c.locale);
        EXPECT_EQ(d.value_or(QDate()), c.expected) << c.text;
    }
}

// These cases run under pl yet still take AM/PM markers: "1:05 PM" gives 13:05 and "12:00 am"
// gives midnight. "13:05 PM" is refused, as are "24:00", "13:60" and the colon-less "13 05".
TEST(FieldConvert, TimesAcceptHoursMinutesOptionalSecondsAndMarkers) {
    struct Case {
        const char *text;
        QTime expected;
    } cases[] = {
        {"13:05:07", QTime(13, 5, 7)}, {"7:05", QTime(7, 5)},   {"1:05 PM", QTime(13, 5)},
        {"12:00 am", QTime(0, 0)},     {"24:00", QTime()},      {"13:60", QTime()},
        {"13 05", QTime()},            {"13:05 PM", QTime()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(convert::parseTime(QString::fromLatin1(c.text), pl).value_or(QTime()), c.expected) << c.text;
}

TEST(FieldConvert, ValuesBecomeTheFieldsKindOrRaiseTheEnginesMessage) {
    // toField takes no locale, so the Polish default is set here; it then lets "3,5" parse with a
    // decimal comma, while "3.5" is accepted too. The default stays set for the rest of the
    // process.
    QLocale::setDefault(pl);
    // A String field of size 5 cuts "SP9ABCD" to "SP9AB", and an empty string becomes a null
    // QVariant rather than an empty text.
    const FieldDef text{QStringLiteral("T"), FieldKind::String, 5};
    const FieldDef date{QStringLiteral("D"), FieldKind::Date};
    const FieldDef time{QStringLiteral("G"), FieldKind::Time};
    const FieldDef number{QStringLiteral("N"), FieldKind::Integer};
    const FieldDef real{QStringLiteral("F"), FieldKind::Float};
    const FieldDef logical{QStringLiteral("L"), FieldKind::Boolean};
    struct Case {
        const FieldDef &field;
        QVariant in;
        QVariant out;
        QString error;
    } cases[] = {
        {text, QStringLiteral("SP9ABCD"), QStringLiteral("SP9AB"), {}},
        {text, QStringLiteral(""), QVariant(), {}},
        {date, QStringLiteral("12.12.2026"), QDate(2026, 12, 12), {}},
        {date, QDate(2026, 1, 2), QDate(2026, 1, 2), {}},
        {date, QDateTime(QDate(2026, 1, 2), QTime(5, 0)), QDate(2026, 1, 2), {}},
        {date, QStringLiteral("xx"), {}, msg::invalidDate(QStringLiteral("xx"))},
        {time, QStringLiteral("13:05:07"), QTime(13, 5, 7), {}},
        {time, QStringLiteral("25:00"), {}, msg::invalidTime(QStringLiteral("25:00"))},
        {number, QStringLiteral("42"), qlonglong(42), {}},
        {number, QStringLiteral("4a"), {}, msg::invalidInteger(QStringLiteral("4a"))},
        {real, QStringLiteral("3,5"), 3.5, {}},
        {real, QStringLiteral("3.5"), 3.5, {}},
        {real, QStringLiteral("abc"), {}, msg::invalidFloat(QStringLiteral("abc"))},
        {logical, QStringLiteral("True"), true, {}},
        {logical, QStringLiteral("może"), {}, msg::invalidBoolean(QStringLiteral("może"))},
        {logical, QVariant(), QVariant(), {}},
    };
    // A case either returns a value or throws EngineError: a throw where no error was expected
    // compares the message with an empty one and fails, and a return where an error was expected
    // fails the isEmpty check.
    for (const Case &c : cases) {
        try {
            const QVariant v = convert::toField(c.field, c.in);
            EXPECT_TRUE(c.error.isEmpty()) << c.in.toString().toStdString();
            EXPECT_EQ(v, c.out) << c.in.toString().toStdString();
        } catch (const EngineError &e) {
            EXPECT_EQ(e.message(), c.error) << c.in.toString().toStdString();
        }
    }
}

}  // namespace
