/*
 * Builds one fixed, fictional data set and hands out copies of it as table rows, along with two
 * painted pictures. A single Rng with a fixed seed drives every random choice, so the same data
 * comes out only while build() draws in exactly the same order each run. demoSet() builds the set
 * once and caches it. build() makes 30 log stations (five regulars, 21 generated Polish ones and
 * four foreign ones), grows the callbook from them to 300 and shuffles it, then makeLog draws the
 * QSOs among the log stations. Log and station rows pass through inFieldOrder, which puts values
 * in table-field order and rejects unknown field names.
 */
#include "tools/DemoData.h"

#include "data/PictureField.h"
#include "data/TableDefs.h"

#include <QDate>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QSet>
#include <QTime>

#include <random>
#include <stdexcept>

namespace dz::demo {

namespace {

// mt19937's output is fixed by the standard; the library's distributions are not, hence below().
class Rng {
public:
    // Reduces the raw 32-bit output modulo n, giving 0..n-1, so n must be positive; zero would
    // divide by zero.
    int below(int n) { return int(gen_() % quint32(n)); }
    // True for 0..percent-1 out of 0..99; chance(30) succeeds on 30 of the 100 outcomes.
    bool chance(int percent) { return below(100) < percent; }
    // The list must not be empty, since below(0) divides by zero.
    template <typename T> const T &pick(const QVector<T> &list) { return list[below(int(list.size()))]; }

private:
    // Fixed seed: adding, removing or reordering any draw anywhere shifts every later value in the
    // whole set.
    std::mt19937 gen_{20240302u};
};

// digit links a city to the call area used by cityIn; square gives the first four characters of a
// locator.
struct City {
    int digit;           // call area the city lies in
    const char *postal;  // first two digits of its postal codes
    const char *name;
    const char *province;
    const char *square;  // Maidenhead square
};

// Each call-area digit 1..9 has at least one city here, which cityIn relies on.
const QVector<City> &cities() {
    static const QVector<City> list{
        {1, "70", "Szczecin", "ZPO", "JO73"},     {1, "75", "Koszalin", "ZPO", "JO84"},
        {2, "80", "Gdańsk", "POM", "JO94"},       {2, "85", "Bydgoszcz", "KPM", "JO93"},
        {2, "87", "Toruń", "KPM", "JO93"},        {3, "60", "Poznań", "WLK", "JO82"},
        {3, "62", "Gniezno", "WLK", "JO82"},      {3, "65", "Zielona Góra", "LBU", "JO71"},
        {4, "15", "Białystok", "PDL", "KO13"},    {4, "18", "Łomża", "PDL", "KO13"},
        {4, "10", "Olsztyn", "WAM", "KO03"},      {5, "00", "Warszawa", "MAZ", "KO02"},
        {5, "09", "Płock", "MAZ", "JO92"},        {5, "26", "Radom", "MAZ", "KO01"},
        {6, "50", "Wrocław", "DOL", "JO81"},      {6, "58", "Świdnica", "DOL", "JO80"},
        {6, "45", "Opole", "OPO", "JO80"},        {7, "90", "Łódź", "LOD", "JO91"},
        {7, "98", "Sieradz", "LOD", "JO91"},      {7, "25", "Kielce", "SWI", "KO00"},
        {8, "20", "Lublin", "LUB", "KO11"},       {8, "22", "Zamość", "LUB", "KO20"},
        {8, "35", "Rzeszów", "PKR", "KN20"},      {8, "37", "Przemyśl", "PKR", "KN29"},
        {9, "31", "Kraków", "MAL", "KN09"},       {9, "33", "Nowy Sącz", "MAL", "KN09"},
        {9, "34", "Zakopane", "MAL", "KN09"},     {9, "40", "Katowice", "SLA", "JO90"},
        {9, "34", "Żywiec", "SLA", "JN99"},       {9, "42", "Częstochowa", "SLA", "JO90"},
    };
    return list;
}

const QVector<QString> firstNames{
    "Łukasz", "Józef", "Paweł", "Michał", "Stanisław", "Wojciech", "Zbigniew", "Bożena",
    "Małgorzata", "Grażyna", "Jarosław", "Mirosław", "Przemysław", "Bolesław", "Zdzisław", "Kazimierz",
    "Władysław", "Jerzy", "Ryszard", "Krzysztof", "Tomasz", "Andrzej", "Piotr", "Marek",
    "Tadeusz", "Elżbieta", "Jadwiga", "Żaneta", "Łucja", "Agnieszka", "Krystyna", "Wiesław",
    "Bogusław", "Radosław", "Sławomir", "Jacek", "Dariusz", "Grzegorz", "Hieronim", "Ignacy",
};

const QVector<QString> streets{
    "Źródlana", "Łąkowa", "Żeromskiego", "Ściegiennego", "Kościuszki", "Słoneczna", "Różana",
    "Świętokrzyska", "Wąska", "Długa", "Ogrodowa", "Lipowa", "Brzozowa", "Żwirki i Wigury",
    "Piłsudskiego", "Mickiewicza", "Chopina", "Sienkiewicza", "Grunwaldzka", "Jaśminowa",
    "Kręta", "Cicha", "Polna", "Zielona", "Łęczycka", "Gołębia", "Pszczela", "Wrzosowa",
};

struct Ham {
    QString call, name, qth, address, locator, province;
};

// Picks one character of the non-empty Latin-1 string from.
QString letter(Rng &rng, const char *from) { return QString(QLatin1Char(from[rng.below(int(qstrlen(from)))])); }

// Draws happen in argument order: the postal suffix 100..999, then the street, the house number
// 1..140, an optional flat number, the first name, and two locator letters A..X. For example,
// postal "31", draw 427, street Długa and house 12 give "31-527 Kraków, ul. Długa 12". Square
// "KN09" plus the letters F and B gives "KN09FB".
Ham makeHam(Rng &rng, const QString &call, const City &city) {
    QString address = QStringLiteral("%1-%2 %3, ul. %4 %5")
                          .arg(QString::fromLatin1(city.postal)).arg(100 + rng.below(900))
                          .arg(QString::fromUtf8(city.name), rng.pick(streets)).arg(1 + rng.below(140));
    // About three addresses in ten get a flat number 1..60, such as " m. 7".
    if (rng.chance(30)) address += QStringLiteral(" m. %1").arg(1 + rng.below(60));
    return {call, rng.pick(firstNames), QString::fromUtf8(city.name), address,
            QString::fromLatin1(city.square) + letter(rng, "ABCDEFGHIJKLMNOPQRSTUVWX")
                + letter(rng, "ABCDEFGHIJKLMNOPQRSTUVWX"),
            QString::fromLatin1(city.province)};
}

// Collects the cities of the area and picks one at random; a digit with no city would make
// below(0) divide by zero.
const City &cityIn(Rng &rng, int digit) {
    QVector<const City *> inArea;
    for (const City &c : cities())
        if (c.digit == digit) inArea << &c;
    return *inArea[rng.below(int(inArea.size()))];
}

// Suffixes starting with Z or Q keep the calls clear of most real ones.
QString newCall(Rng &rng, QSet<QString> &used, int digit) {
    // Four prefixes times 2×3×26 suffixes give 624 distinct calls per digit, so a free one is
    // found while fewer are in use.
    static const QVector<QString> prefixes{"SP", "SQ", "SO", "SN"};
    for (;;) {
        const QString call = rng.pick(prefixes) + QString::number(digit) + letter(rng, "ZQ") + letter(rng, "ZQX")
                             + letter(rng, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        // Reserving the call here keeps every later log or callbook station distinct from it.
        if (!used.contains(call)) {
            used.insert(call);
            return call;
        }
    }
}

// Reserved in build() before anything is generated, so no made-up station gets the station's own
// call.
constexpr const char *ownCall = "SP9ZZZ";

// logHams holds the five regulars, then 21 generated Polish stations, then four foreign ones;
// callbook starts as a copy of it.
struct DemoSet {
    QVector<Ham> logHams;   // first five are the regulars
    QVector<Ham> callbook;
    QVector<QVariantList> log;
};

// A field with no value becomes an invalid QVariant, stored as NULL. Any key that names no field
// throws, so a misspelt field name fails the first build instead of quietly losing its value.
QVariantList inFieldOrder(const tables::TableDef &def, const QHash<QString, QVariant> &values) {
    QVariantList row;
    for (const FieldDef &f : def.fields) row << values.value(f.name);
    for (auto it = values.begin(); it != values.end(); ++it)
        if (findField(def.fields, it.key()) < 0) throw std::logic_error("demo value for an unknown field");
    return row;
}

// Gives "5" followed by 5..9, so a draw of 3 yields "58"; in CW and RTTY a tone digit is added,
// giving "589".
QString report(Rng &rng, bool threeDigits) {
    const QString r = QStringLiteral("5%1").arg(5 + rng.below(5));
    return threeDigits ? r + QLatin1Char('9') : r;
}

// On 145, 432 and 1200 the split is FM 70%, SSB 20%, SSTV 10%. On 50 it is SSB 60%, CW 40%.
// Elsewhere it is CW 40%, SSB 45%, and RTTY, SSTV and AM 5% each.
QString modeFor(Rng &rng, const QString &band) {
    const int r = rng.below(100);
    if (band == "145" || band == "432" || band == "1200") return r < 70 ? "FM" : r < 90 ? "SSB" : "SSTV";
    if (band == "50") return r < 60 ? "SSB" : "CW";
    return r < 40 ? "CW" : r < 85 ? "SSB" : r < 90 ? "RTTY" : r < 95 ? "SSTV" : "AM";
}

// Eight days with 9+7+6+8+10+5+8+7 = 60 QSOs. Each QSO starts after the previous one ends, so
// times rise through a day.
QVector<QVariantList> makeLog(Rng &rng, const QVector<Ham> &hams) {
    struct Day { QDate date; int qsos; };
    const QVector<Day> days{{{2024, 3, 2}, 9},  {{2024, 3, 3}, 7},  {{2024, 3, 9}, 6},  {{2024, 3, 16}, 8},
                            {{2024, 3, 17}, 10}, {{2024, 3, 23}, 5}, {{2024, 4, 6}, 8},  {{2024, 4, 13}, 7}};
    // Weighted by how busy each band is.
    const QVector<QString> bands{"1,8", "3,5", "3,5", "3,5", "7,0", "7,0", "7,0", "7,0", "10", "14", "14", "14",
                                 "14", "18", "21", "21", "28", "28", "50", "145", "145", "145", "432", "432", "1200"};
    const QVector<QString> remarks{"QRM", "QRN", "QSB"};
    const QVector<QString> notes{
        "Pierwsze QSO z tą stacją", "Prosi o QSL przez biuro", "Zawody SP DX, wymiana nr 012",
        "Bardzo silny sygnał, dobra propagacja", "QSL direct, adres w callbooku", "Kolega z klubu, umówione QSO",
    };
    QVector<QVariantList> rows;
    // Indexes into hams of the stations already logged, so every non-regular gets its first QSO
    // before stations repeat freely.
    QSet<int> worked;
    // Counts the notes used so far, so notes come out in turn and wrap round after the sixth.
    int noteNo = 0;
    for (int d = 0; d < days.size(); ++d) {
        // Each day opens on a random band at a random time between 06:00 and 16:59.
        QString band = rng.pick(bands);
        QTime t(6 + rng.below(11), rng.below(60), 0);
        for (int q = 0; q < days[d].qsos; ++q) {
            // After a day's first QSO, each contact has a 20% chance of moving to another band.
            if (q > 0 && rng.chance(20)) band = rng.pick(bands);
            // On the local bands only calls starting with 'S' are reachable, which leaves out the
            // four foreign stations.
            const bool local = band == "145" || band == "432" || band == "1200";
            const auto reachable = [local](const Ham &h) { return !local || h.call.startsWith('S'); };
            // The regulars come back often; everybody else is worked at least once.
            const Ham *ham = nullptr;
            // Seven times in ten the first unworked, reachable non-regular in list order is taken.
            // Otherwise, or when none is left, the loop tries a regular half the time and any log
            // station the rest, until it finds a reachable one. Every regular's call starts with
            // 'S', so the loop always ends.
            if (!rng.chance(30))
                for (int i = 5; i < hams.size() && !ham; ++i)
                    if (!worked.contains(i) && reachable(hams[i])) ham = &hams[i];
            while (!ham || !reachable(*ham)) ham = rng.chance(50) ? &hams[rng.below(5)] : &rng.pick(hams);
            // Pointer difference gives the station's index in hams.
            worked.insert(int(ham - hams.data()));
            const QString mode = modeFor(rng, band);
            const bool threeDigits = mode == "CW" || mode == "RTTY";
            // The QSO starts 3..14 minutes plus 0..59 seconds after the previous end. It lasts
            // 2..13 minutes in CW and RTTY, 2..9 minutes otherwise.
            t = t.addSecs(60 * (3 + rng.below(12)) + rng.below(60));
            const QTime end = t.addSecs(60 * (2 + rng.below(threeDigits ? 12 : 8)) + rng.below(60));
            // The last two days count as recent, where most QSL cards have not come back yet.
            const bool recent = d >= days.size() - 2;
            // Both are drawn on every QSO, whether used or not, so the draw sequence does not
            // depend on the branches below.
            const int rcvd = rng.below(10), sent = rng.below(10);
            QHash<QString, QVariant> v{
                {"Data", days[d].date},
                {"Czas GMT", t},
                {"QRG MHz", band},
                {"Znak_stacji", ham->call},
                {"CQ", rng.chance(35) ? "TAK" : "NIE"},
                {"Typ emisji", mode},
                {"Raport nad", report(rng, threeDigits)},
                {"Uwagi", rng.chance(30) ? QVariant(rng.pick(remarks)) : QVariant()},
                {"Raport odb", report(rng, threeDigits)},
                {"Koniec QSO", end},
                {"Imie_operatora", ham->name},
                {"QTH", ham->qth},
            };
            // On older days rcvd 0..4 marks a card received, 5..7 not received, and 8..9 leaves it
            // NULL. On recent days only 0..1 marks it received and everything else stays NULL.
            if (!recent || rcvd < 2) {
                if (rcvd < 5) v["QSL otrzymane"] = true;
                else if (rcvd < 8) v["QSL otrzymane"] = false;
            }
            // sent 0..6 gives true, 7..8 false, and 9 leaves it NULL.
            if (sent < 7) v["QSL wyslane"] = true;
            else if (sent < 9) v["QSL wyslane"] = false;
            if (rng.chance(12)) v["Notatki"] = notes[noteNo++ % notes.size()];
            // The values must name fields of tables::log(); any other name throws in inFieldOrder.
            rows << inFieldOrder(tables::log(), v);
            // The next QSO's start time counts from this end time.
            t = end;
        }
    }
    return rows;
}

// Every call draws from the same fresh Rng, so the result only depends on the order of the steps
// below.
DemoSet build() {
    Rng rng;
    DemoSet set;
    QSet<QString> used{QString::fromLatin1(ownCall)};
    // Throws for any regular whose city name is not in cities().
    const auto cityNamed = [](const char *name) -> const City & {
        for (const City &c : cities())
            if (qstrcmp(c.name, name) == 0) return c;
        throw std::logic_error("unknown demo city");
    };
    // The regulars, who turn up in the log again and again.
    const QVector<QPair<const char *, const char *>> regulars{
        {"SQ9ZQA", "Kraków"}, {"SP3ZXQ", "Poznań"}, {"SO5ZQK", "Warszawa"}, {"SN7QZB", "Łódź"}, {"SP2QXZ", "Gdańsk"}};
    // The regulars' calls are reserved before any generated call is made.
    for (const auto &[call, city] : regulars) {
        used.insert(QString::fromLatin1(call));
        set.logHams << makeHam(rng, QString::fromLatin1(call), cityNamed(city));
    }
    while (set.logHams.size() < 26) {
        const int digit = 1 + rng.below(9);
        const QString call = newCall(rng, used, digit);
        set.logHams << makeHam(rng, call, cityIn(rng, digit));
    }
    // The foreign stations have no province and are never chosen by newCall, whose prefixes are
    // all Polish.
    set.logHams << Ham{"DL0ZZQ", "Jürgen", "Görlitz", "02826 Görlitz, Berliner Str. 12", "JO71RD", ""}
                << Ham{"OK1ZQZ", "Jiří", "Plzeň", "301 00 Plzeň, Klatovská 45", "JO69QR", ""}
                << Ham{"OM3ZQX", "Ľubomír", "Bratislava", "811 01 Bratislava, Šancová 8", "JN88NE", ""}
                << Ham{"HA5ZQX", "László", "Budapest", "1052 Budapest, Váci utca 14", "JN97LM", ""};
    for (const Ham &h : set.logHams) used.insert(h.call);

    // The callbook holds every log station, so each QSO partner can be found there; the other 270
    // are padding.
    set.callbook = set.logHams;
    while (set.callbook.size() < 300) {
        const int digit = 1 + rng.below(9);
        const QString call = newCall(rng, used, digit);
        set.callbook << makeHam(rng, call, cityIn(rng, digit));
    }
    // A callbook grows in no particular order; the program keeps it sorted by itself.
    for (int i = int(set.callbook.size()) - 1; i > 0; --i) set.callbook.swapItemsAt(i, rng.below(i + 1));

    // Drawn after the callbook, so growing or shrinking the callbook changes the log too.
    set.log = makeLog(rng, set.logHams);
    return set;
}

const DemoSet &demoSet() {
    // Built on the first call only; later calls return the cached set.
    static const DemoSet set = build();
    return set;
}

}  // namespace

// Returns a copy, so callers cannot change the cached set.
QVector<QVariantList> logRows() { return demoSet().log; }

// Column order is call, address, name, locator, province; buildDbf writes the columns by position
// into tables::callbook()'s fields.
QVector<QStringList> callbookRows() {
    QVector<QStringList> rows;
    for (const Ham &h : demoSet().callbook) rows << QStringList{h.call, h.address, h.name, h.locator, h.province};
    return rows;
}

// Both pictures are turned into their stored form here; any value name not in tables::station()
// throws.
QVariantList stationRow() {
    return inFieldOrder(tables::station(),
                        {
                            {"Amatorskiej radiostacji", "KLUBOWEJ"},
                            {"Znak", QString::fromLatin1(ownCall)},
                            {"QTH", "Kraków"},
                            {"Imie", "Stanisław"},
                            {"Nazwisko", "Stanisław Żurawski"},
                            {"Nr zezwolenia", "KR-1234/19"},
                            {"Z dnia", QDate(2019, 5, 14)},
                            {"Dazudadu rozpoczeto", QDate(2024, 3, 1)},
                            {"Miasto", "31-123 Kraków"},
                            {"Ulica", "ul. Źródlana 7"},
                            {"Email", "sp9zzz@example.pl"},
                            {"Tel", "+48 12 555 01 23"},
                            {"QTH_lok", "KN09FB"},
                            {"Strefa", "15"},
                            {"Antena", "W3DZZ, GP 2 m"},
                            {"TRX", "Yaesu FT-991A"},
                            {"Lamany", "M___Małopolskie"},
                            {"Foto", picture::fromImage(stationPhoto())},
                            {"Foto3", picture::fromImage(cardBackground())},
                        });
}

// A 120×90 picture: sky and grass, a mast with its antennas, and the shack with the operator
// inside.
QImage stationPhoto() {
    QImage img(120, 90, QImage::Format_RGB32);
    // Fixed, or the stored bitmap would take the resolution of whatever screen is about.
    img.setDotsPerMeterX(3780);
    img.setDotsPerMeterY(3780);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 70);
    sky.setColorAt(0, QColor(90, 150, 220));
    sky.setColorAt(1, QColor(215, 235, 250));
    p.fillRect(0, 0, 120, 70, sky);
    // Grass fills the bottom 20 rows below the sky gradient.
    p.fillRect(0, 70, 120, 20, QColor(90, 150, 70));

    // Mast with a three-element yagi and a wire dipole.
    p.setPen(QPen(QColor(90, 90, 100), 2));
    // The mast runs from the ground at y 72 up to the yagi boom at y 18.
    p.drawLine(92, 72, 92, 14);
    p.drawLine(78, 18, 106, 18);
    // The three yagi elements cross the boom at its ends and at the mast.
    for (int x : {81, 92, 103}) p.drawLine(x, 12, x, 24);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    // The two dipole legs slope down from the mast to either side.
    p.drawLine(92, 30, 70, 52);
    p.drawLine(92, 30, 116, 50);

    // The shack, with the operator at the radio seen through the window.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(170, 110, 70));
    p.drawRect(8, 44, 52, 34);
    p.setBrush(QColor(140, 40, 40));
    // The roof triangle overhangs the shack by 4 pixels on each side.
    p.drawPolygon(QPolygon({QPoint(4, 46), QPoint(34, 26), QPoint(64, 46)}));
    p.setBrush(QColor(250, 240, 190));
    // The lit window holds the operator (head and body) and the radio with its display and knob.
    p.drawRect(14, 50, 38, 22);
    p.setBrush(QColor(230, 190, 150));
    p.drawEllipse(QPoint(24, 57), 4, 4);
    p.setBrush(QColor(40, 80, 160));
    p.drawRoundedRect(18, 62, 12, 10, 3, 3);
    p.setBrush(QColor(50, 50, 55));
    p.drawRect(34, 60, 15, 9);
    p.setBrush(QColor(120, 230, 120));
    p.drawRect(36, 62, 6, 3);
    p.setBrush(QColor(200, 200, 200));
    p.drawEllipse(QPoint(45, 65), 2, 2);

    // Feed line from the shack to the mast.
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    // The line runs from the shack's right wall at x 60 to the mast at x 92.
    p.drawLine(60, 56, 92, 56);
    p.end();
    return img;
}

}  // namespace dz::demo
