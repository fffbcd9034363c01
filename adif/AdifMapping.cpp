/*
 * Converts between ADIF fields and the log's columns, in both directions. toLog reads one record:
 * it finds the known fields in a single pass, refuses the record when the call, date or a time is
 * missing or malformed, builds the frequency and emission texts, and fits each text to its column
 * width while noting cuts and unused fields. fromLog goes the other way for export. It splits the
 * frequency into FREQ and BAND and the emission into MODE and SUBMODE, and adds an APP_DAZUDADU_
 * field whenever reading those back would not give the same text. The band table and bandOf serve
 * both directions and the import's duplicate check.
 */
#include "adif/AdifMapping.h"

#include "data/Codepage.h"
#include "data/TextCut.h"

#include <QDate>
#include <QHash>
#include <QStringDecoder>

#include <cstdlib>
#include <cstring>

namespace dz::adif {

namespace {

// low and high are inclusive in every range test below.
struct Band {
    const char *name;
    double low, high;      // MHz, as ADIF defines the band
    // bandOf matches this text exactly before trying to parse a number, and qrgFromAdif gives it
    // back for a band with no FREQ.
    const char *logValue;  // the value of the log's frequency list on this band, if it has one
};

// ADIF's band table, from the lowest up.
constexpr Band kBands[] = {
    {"2190m", 0.1357, 0.1378, nullptr},
    {"630m", 0.472, 0.479, nullptr},
    {"560m", 0.501, 0.504, nullptr},
    {"160m", 1.8, 2.0, "1,8"},
    {"80m", 3.5, 4.0, "3,5"},
    {"60m", 5.06, 5.45, nullptr},
    {"40m", 7.0, 7.3, "7,0"},
    {"30m", 10.1, 10.15, "10"},
    {"20m", 14.0, 14.35, "14"},
    {"17m", 18.068, 18.168, "18"},
    {"15m", 21.0, 21.45, "21"},
    {"12m", 24.89, 24.99, nullptr},
    {"10m", 28.0, 29.7, "28"},
    {"8m", 40.0, 45.0, nullptr},
    {"6m", 50.0, 54.0, "50"},
    {"5m", 54.000001, 69.9, nullptr},
    {"4m", 70.0, 71.0, nullptr},
    {"2m", 144.0, 148.0, "145"},
    {"1.25m", 222.0, 225.0, nullptr},
    {"70cm", 420.0, 450.0, "432"},
    {"33cm", 902.0, 928.0, nullptr},
    {"23cm", 1240.0, 1300.0, "1200"},
    {"13cm", 2300.0, 2450.0, nullptr},
    {"9cm", 3300.0, 3500.0, nullptr},
    {"6cm", 5650.0, 5925.0, nullptr},
    {"3cm", 10000.0, 10500.0, nullptr},
    {"1.25cm", 24000.0, 24250.0, nullptr},
    {"6mm", 47000.0, 47200.0, nullptr},
    {"4mm", 75500.0, 81000.0, nullptr},
    {"2.5mm", 119980.0, 123000.0, nullptr},
    {"2mm", 134000.0, 149000.0, nullptr},
    {"1mm", 241000.0, 250000.0, nullptr},
    {"submm", 300000.0, 7500000.0, nullptr},
};
// The element count, derived so that adding a band needs no other change.
constexpr int kBandCount = int(sizeof kBands / sizeof kBands[0]);

// ADIF's modes; an emission type of the log that is one of them is written as MODE.
constexpr const char *kModes[] = {
    "AM",      "ARDOP", "ATV",   "CHIP",   "CLO",   "CONTESTI", "CW",    "DIGITALVOICE", "DOMINO",
    "DYNAMIC", "FAX",   "FM",    "FSK441", "FT8",   "HELL",     "ISCAT", "JT4",          "JT9",
    "JT44",    "JT65",  "MFSK",  "MSK144", "MT63",  "OLIVIA",   "OPERA", "PAC",          "PAX",
    "PKT",     "PSK",   "PSK2K", "Q15",    "QRA64", "ROS",      "RTTY",  "RTTYM",        "SSB",
    "SSTV",    "T10",   "THOR",  "THRB",   "TOR",   "V4",       "VOI",   "WINMOR",       "WSPR",
};
// Submodes often met, with their mode: written as MODE and SUBMODE.
struct Submode {
    const char *name, *mode;
};
// Searched only when the emission is not already one of kModes.
constexpr Submode kSubmodes[] = {
    {"USB", "SSB"},    {"LSB", "SSB"},   {"FT4", "MFSK"},    {"JS8", "MFSK"},   {"Q65", "MFSK"},
    {"FST4", "MFSK"},  {"PSK31", "PSK"}, {"PSK63", "PSK"},   {"PSK125", "PSK"}, {"BPSK31", "PSK"},
    {"QPSK31", "PSK"}, {"PCW", "CW"},    {"FMHELL", "HELL"}, {"JT65A", "JT65"}, {"JT9-1", "JT9"},
};

// Indexed by column number. These names are what cut reports and columnName show.
constexpr const char *kColumnNames[kColumns] = {
    "Data",           "Czas GMT",   "QRG MHz",       "Znak_stacji", "CQ",
    "Typ emisji",     "Raport nad", "Uwagi",         "Raport odb",  "Koniec QSO",
    "Imie_operatora", "QTH",        "QSL otrzymane", "QSL wyslane", "Notatki",
};

// Fields read by the mapping; any other field of a record is reported as unused.
enum Known {
    kCall,
    kQsoDate,
    kTimeOn,
    kTimeOff,
    kFreq,
    kBand,
    kMode,
    kSubmode,
    kRstSent,
    kRstRcvd,
    kName,
    kQth,
    kComment,
    kQslSent,
    kQslRcvd,
    kNotes,
    kAppCq,
    kAppQrg,
    kAppMode,
    kStationCallsign,
    kOperator,
    kMyGridsquare,
    kKnownCount
};
constexpr const char *kKnownNames[kKnownCount] = {
    "CALL",
    "QSO_DATE",
    "TIME_ON",
    "TIME_OFF",
    "FREQ",
    "BAND",
    "MODE",
    "SUBMODE",
    "RST_SENT",
    "RST_RCVD",
    "NAME",
    "QTH",
    "COMMENT",
    "QSL_SENT",
    "QSL_RCVD",
    "NOTES",
    "APP_DAZUDADU_CQ",
    "APP_DAZUDADU_QRG",
    "APP_DAZUDADU_MODE",
    "STATION_CALLSIGN",
    "OPERATOR",
    "MY_GRIDSQUARE",
};

int knownId(const QByteArray &name) {
    // Built once, on the first call. C++ makes the initialisation of a static local thread-safe.
    static const QHash<QByteArray, int> ids = [] {
        QHash<QByteArray, int> h;
        for (int i = 0; i < kKnownCount; ++i) h.insert(kKnownNames[i], i);
        return h;
    }();
    // The lookup is exact, letter case included, and gives -1 for a name it does not know.
    return ids.value(name, -1);
}

// Empty text passes, so callers check the length first.
bool isDigits(const QByteArray &v) {
    for (char c : v)
        if (c < '0' || c > '9') return false;
    return true;
}

bool isAscii(const QByteArray &v) {
    for (char c : v)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

QByteArray upper(const QByteArray &v) {
    // QByteArray::toUpper changes only ASCII letters, so non-ASCII text is decoded first; "ł"
    // becomes "Ł".
    return isAscii(v) ? v.toUpper() : QString::fromUtf8(v).toUpper().toUtf8();
}

QByteArray trimmed(const QByteArray &v) {
    qsizetype b = 0, e = v.size();
    while (b < e && (v[b] == ' ' || v[b] == '\t' || v[b] == '\r' || v[b] == '\n')) ++b;
    while (e > b && (v[e - 1] == ' ' || v[e - 1] == '\t' || v[e - 1] == '\r' || v[e - 1] == '\n')) --e;
    // Returns the value itself when there is nothing to strip, saving a copy.
    return (b == 0 && e == v.size()) ? v : v.mid(b, e - b);
}

// A frequency as a number, from text with a decimal comma or point; nothing else in it.
bool parseMHz(const QByteArray &text, double &mhz) {
    // The 32-character cap keeps buf[40] within bounds, with room for the terminator.
    if (text.isEmpty() || text.size() > 32) return false;
    char buf[40];
    int n = 0, seps = 0, digits = 0;
    for (char c : text) {
        if (c == ',' || c == '.') {
            if (++seps > 1) return false;
            // Either separator becomes a point, as strtod reads it in the C locale: "3,5" gives
            // 3.5.
            buf[n++] = '.';
        } else if (c >= '0' && c <= '9') {
            buf[n++] = c;
            ++digits;
        } else {
            return false;
        }
    }
    // "," alone is refused, while "3," still parses as 3.
    if (digits == 0) return false;
    buf[n] = 0;
    mhz = std::strtod(buf, nullptr);
    return true;
}

int bandByName(const QByteArray &name) {
    for (int i = 0; i < kBandCount; ++i)
        if (qstricmp(name.constData(), kBands[i].name) == 0) return i;
    return -1;
}

// Does no checking: callers pass only text that isDigits has passed.
int twoDigits(const char *p) {
    return (p[0] - '0') * 10 + (p[1] - '0');
}

// Dates and times are read digit by digit: a long log has three of them in every QSO.
QByteArray dateFromAdif(const QByteArray &v, bool &ok) {
    ok = v.size() == 8 && isDigits(v);
    if (!ok) return {};
    const char *p = v.constData();
    // QDate rejects impossible dates, such as day 31 of a 30-day month, which the digit check
    // alone would pass.
    ok = QDate(twoDigits(p) * 100 + twoDigits(p + 2), twoDigits(p + 4), twoDigits(p + 6)).isValid();
    if (!ok) return {};
    // A dash goes in after the fourth and the sixth digit.
    const char out[10] = {p[0], p[1], p[2], p[3], '-', p[4], p[5], '-', p[6], p[7]};
    return QByteArray(out, 10);
}

QByteArray timeFromAdif(const QByteArray &v, bool &ok) {
    ok = (v.size() == 4 || v.size() == 6) && isDigits(v);
    if (!ok) return {};
    const char *p = v.constData();
    const bool seconds = v.size() == 6;
    ok = twoDigits(p) < 24 && twoDigits(p + 2) < 60 && (!seconds || twoDigits(p + 4) < 60);
    if (!ok) return {};
    // Four digits get zero seconds: "1405" becomes "14:05:00".
    const char out[8] = {p[0], p[1], ':', p[2], p[3], ':', seconds ? p[4] : '0', seconds ? p[5] : '0'};
    return QByteArray(out, 8);
}

QByteArray modeFromAdif(const QByteArray *mode, const QByteArray *submode) {
    const QByteArray m = mode ? upper(trimmed(*mode)) : QByteArray();
    const QByteArray s = submode ? upper(trimmed(*submode)) : QByteArray();
    // A submode wins over the mode, except USB and LSB, which fold into SSB. MFSK with FT4 gives
    // "FT4", SSB with USB gives "SSB", and USB alone as MODE also gives "SSB".
    if (!s.isEmpty() && s != "USB" && s != "LSB") return s;
    if (m == "USB" || m == "LSB" || (m.isEmpty() && !s.isEmpty())) return "SSB";
    return m;
}

QByteArray qrgFromAdif(const QByteArray *freq, const QByteArray *band) {
    // FREQ wins and is kept as written, with a decimal comma: "14.074" becomes "14,074". BAND is
    // read only without it.
    if (freq && !trimmed(*freq).isEmpty()) return QByteArray(trimmed(*freq)).replace('.', ',');
    if (!band) return {};
    const int b = bandByName(trimmed(*band));
    if (b < 0) return {};
    if (kBands[b].logValue) return kBands[b].logValue;
    // A band with no log value gives its lower edge: "60m" becomes "5,06".
    return QByteArray::number(kBands[b].low, 'g', 10).replace('.', ',');
}

QByteArray flagFromAdif(const QByteArray *v) {
    // Only the first character decides. An empty or unknown flag gives a null value, which the
    // import stores as NULL.
    if (!v || v->isEmpty()) return {};
    switch ((*v)[0]) {
        case 'Y':
        case 'y':
        case 'V':
        case 'v':
            return "1";  // sent / confirmed
        case 'N':
        case 'n':
        case 'R':
        case 'r':
        case 'Q':
        case 'q':
            return "0";  // not (yet) sent or received
        default:
            return {};
    }
}

void setText(Mapped &out, int column, const QByteArray &value, int width) {
    // Empty text is stored as null, so the column becomes NULL rather than ''.
    if (value.isEmpty()) {
        out.values[column] = QByteArray();
        return;
    }
    // Widths count characters as the log's boxes do.
    // A UTF-8 text never has more characters than bytes, so a short one needs no decoding.
    if (width > 0 && value.size() > width) {
        const QString text = QString::fromUtf8(value);
        if (text.size() > width) {
            out.values[column] = cutToWidth(text, width).toUtf8();
            out.cut.push_back(kColumnNames[column]);
            return;
        }
    }
    out.values[column] = value;
}

template <size_t N>
void add(std::vector<Field> &out, const char (&name)[N], const QByteArray &value) {
    // N - 1 drops the literal's terminating zero. The name borrows the literal, which lives for
    // the whole program. Empty values add no field.
    if (!value.isEmpty()) out.push_back({QByteArray::fromRawData(name, N - 1), value});
}

// The digits of a stored date or time, in `buf`; the result borrows it.
QByteArray digits(const QByteArray &v, char (&buf)[16]) {
    int n = 0;
    for (char c : v)
        if (c >= '0' && c <= '9' && n < 16) buf[n++] = c;
    return QByteArray::fromRawData(buf, n);
}

QByteArray joinLines(QByteArray v) {
    // Stored notes use LF alone; this folds CR LF into it.
    return v.replace("\r\n", "\n");
}

// The log's frequency is free text; FREQ and BAND carry what ADIF can, and our own field the
// text itself whenever reading FREQ and BAND back would not give it again.
std::vector<Field> qrgToAdif(const QByteArray &qrg) {
    std::vector<Field> out;
    const int band = bandOf(qrg);
    double mhz = 0;
    QByteArray freq;
    // FREQ is written only when the text is a number inside its band, or when no band is known.
    // "10" finds 30m by the log list, but 10 lies below 10.1, so only BAND goes out.
    if (parseMHz(qrg, mhz) && (band < 0 || (mhz >= kBands[band].low && mhz <= kBands[band].high)))
        freq = QByteArray(qrg).replace(',', '.');
    add(out, "FREQ", freq);
    const QByteArray bandText = band >= 0 ? QByteArray(kBands[band].name) : QByteArray();
    add(out, "BAND", bandText);
    // Round-trip check. "10" is read back from BAND 30m as "10", so no extra field is needed; a
    // text such as "14,2 USB" would not parse, so it travels in APP_DAZUDADU_QRG.
    if (qrgFromAdif(freq.isEmpty() ? nullptr : &freq, bandText.isEmpty() ? nullptr : &bandText) != qrg)
        add(out, "APP_DAZUDADU_QRG", qrg);
    return out;
}

std::vector<Field> modeToAdif(const QByteArray &emission) {
    std::vector<Field> out;
    const QByteArray e = upper(emission);
    QByteArray mode, submode;
    // The comparison is case-insensitive, but the round trip below compares the original text. So
    // "cw" is written as MODE CW and also as APP_DAZUDADU_MODE "cw".
    for (const char *m : kModes)
        if (e == m) mode = e;
    for (const Submode &s : kSubmodes)
        if (mode.isEmpty() && e == s.name) {
            mode = s.mode;
            submode = e;
        }
    add(out, "MODE", mode);
    add(out, "SUBMODE", submode);
    // "USB" becomes MODE SSB with SUBMODE USB. Reading that back gives "SSB", not "USB", so the
    // original text goes into APP_DAZUDADU_MODE as well.
    if (modeFromAdif(mode.isEmpty() ? nullptr : &mode, submode.isEmpty() ? nullptr : &submode) != emission)
        add(out, "APP_DAZUDADU_MODE", emission);
    return out;
}

}  // namespace

const char *columnName(int column) {
    return kColumnNames[column];
}

// ASCII text and valid UTF-8 come back unchanged. Anything else is read as CP1250 and converted to
// UTF-8.
QByteArray asUtf8(const QByteArray &value) {
    if (isAscii(value)) return value;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(value);
    if (!utf8.hasError()) return value;
    static const Codepage cp1250(QStringLiteral("CP1250"));
    return cp1250.decode(value).toUtf8();
}

// An exact log-list text wins; otherwise the parsed number is looked up by range. "145" gives 2m
// through the list, and "14,2" gives 14.2, which is 20m.
int bandOf(const QByteArray &qrg) {
    if (qrg.isEmpty()) return -1;
    for (int i = 0; i < kBandCount; ++i)
        if (kBands[i].logValue && qrg == kBands[i].logValue) return i;
    double mhz = 0;
    if (!parseMHz(qrg, mhz)) return -1;
    for (int i = 0; i < kBandCount; ++i)
        if (mhz >= kBands[i].low && mhz <= kBands[i].high) return i;
    return -1;
}

void toLog(const Record &in, const Station &station, const std::array<int, kColumns> &widths, Mapped &out) {
    // `out` is reused from record to record, so every part is reset, including band.
    out.values.fill(QByteArray());
    out.refusal.clear();
    out.cut.clear();
    out.unused.clear();
    out.band = -1;
    // One pass over the record finds every field the mapping reads; a repeated field: the last.
    const QByteArray *at[kKnownCount] = {};
    for (const Field &field : in.fields) {
        const int id = knownId(field.name);
        bool used = id >= 0;
        // The station's own call sign and locator belong to the station record, not to the QSO.
        if (id == kStationCallsign || id == kOperator)
            used = !station.call.isEmpty() && upper(trimmed(field.value)) == upper(station.call);
        else if (id == kMyGridsquare)
            used = !station.grid.isEmpty() && upper(trimmed(field.value)) == upper(station.grid);
        if (used)
            at[id] = &field.value;
        else
            out.unused.push_back(field.name);
    }
    // Every read goes through asUtf8, so CP1250 text reaches the log as UTF-8.
    const auto get = [&](Known id) { return at[id] ? asUtf8(*at[id]) : QByteArray(); };

    const QByteArray call = upper(trimmed(get(kCall)));
    if (call.isEmpty()) {
        out.refusal = QStringLiteral("brak znaku stacji");
        return;
    }
    bool ok = true;
    const QByteArray date = trimmed(get(kQsoDate));
    if (date.isEmpty()) {
        out.refusal = QStringLiteral("brak daty QSO");
        return;
    }
    out.values[Data] = dateFromAdif(date, ok);
    if (!ok) {
        // The quoted value is limited to 40 bytes, which keeps a long bad field out of the
        // message.
        out.refusal = QStringLiteral("data QSO „%1” nie jest datą").arg(QString::fromUtf8(date.left(40)));
        return;
    }
    // Both times are optional; a missing one leaves its column null. A malformed one refuses the
    // whole record.
    for (auto [id, column] : {std::pair(kTimeOn, CzasGMT), std::pair(kTimeOff, KoniecQSO)}) {
        const QByteArray t = trimmed(get(id));
        if (t.isEmpty()) continue;
        out.values[column] = timeFromAdif(t, ok);
        if (!ok) {
            out.refusal = QStringLiteral("czas %1 „%2” nie jest godziną")
                              .arg(QString::fromLatin1(kKnownNames[id]), QString::fromUtf8(t.left(40)));
            return;
        }
    }
    setText(out, ZnakStacji, call, widths[ZnakStacji]);

    const QByteArray freq = get(kFreq), band = get(kBand);
    // APP_DAZUDADU_QRG, when present, wins over FREQ and BAND and restores the exported text
    // exactly.
    const QByteArray qrg =
        at[kAppQrg] ? get(kAppQrg) : qrgFromAdif(at[kFreq] ? &freq : nullptr, at[kBand] ? &band : nullptr);
    if (!at[kAppQrg] && trimmed(freq).isEmpty() && !trimmed(band).isEmpty() && qrg.isEmpty())
        out.unused.push_back("BAND");  // a band the table does not know
    QByteArray shown = qrg;
    // Programs write FREQ to the hertz ("14.074000"): zeros that say nothing give way before a cut.
    if (!at[kAppQrg] && widths[QrgMHz] > 0 && shown.contains(','))
        while (shown.size() > widths[QrgMHz] && (shown.endsWith('0') || shown.endsWith(','))) shown.chop(1);
    setText(out, QrgMHz, shown, widths[QrgMHz]);
    // The band comes from the stored, possibly cut, value, which is what Duplicates compares
    // against the log.
    out.band = bandOf(out.values[QrgMHz]);

    const QByteArray mode = get(kMode), submode = get(kSubmode);
    setText(out, TypEmisji,
            at[kAppMode] ? get(kAppMode) : modeFromAdif(at[kMode] ? &mode : nullptr, at[kSubmode] ? &submode : nullptr),
            widths[TypEmisji]);

    // The CQ column is filled only from the program's own field.
    setText(out, CQ, get(kAppCq), widths[CQ]);
    setText(out, RaportNad, get(kRstSent), widths[RaportNad]);
    setText(out, RaportOdb, get(kRstRcvd), widths[RaportOdb]);
    setText(out, Uwagi, get(kComment), widths[Uwagi]);
    setText(out, ImieOperatora, get(kName), widths[ImieOperatora]);
    setText(out, QTH, get(kQth), widths[QTH]);
    setText(out, Notatki, joinLines(get(kNotes)), widths[Notatki]);
    // The flags are taken as they are, with no width check.
    out.values[QslOtrzymane] = flagFromAdif(at[kQslRcvd]);
    out.values[QslWyslane] = flagFromAdif(at[kQslSent]);
}

void fromLog(const LogValues &in, const Station &station, std::vector<Field> &out) {
    out.clear();
    add(out, "CALL", in[ZnakStacji]);
    // Dates and times lose their separators in buffers of this call, which a whole log would
    // otherwise allocate three times a QSO.
    thread_local char date[16], timeOn[16], timeOff[16];
    add(out, "QSO_DATE", digits(in[Data], date));
    add(out, "TIME_ON", digits(in[CzasGMT], timeOn));
    add(out, "TIME_OFF", digits(in[KoniecQSO], timeOff));

    // A log holds few distinct frequency and emission texts: their fields are worked out once.
    thread_local QHash<QByteArray, std::vector<Field>> qrgFields, modeFields;
    for (auto *cache : {&qrgFields, &modeFields})
        if (cache->size() > 4096) cache->clear();
    if (!in[QrgMHz].isEmpty()) {
        auto it = qrgFields.constFind(in[QrgMHz]);
        if (it == qrgFields.cend()) {
            // The key is copied deeply because `in` may borrow SQLite's row, which the next step
            // overwrites.
            const QByteArray own(in[QrgMHz].constData(), in[QrgMHz].size());  // `in` may be borrowed
            it = qrgFields.insert(own, qrgToAdif(own));
        }
        out.insert(out.end(), it->begin(), it->end());
    }
    if (!in[TypEmisji].isEmpty()) {
        auto it = modeFields.constFind(in[TypEmisji]);
        if (it == modeFields.cend()) {
            const QByteArray own(in[TypEmisji].constData(), in[TypEmisji].size());
            it = modeFields.insert(own, modeToAdif(own));
        }
        out.insert(out.end(), it->begin(), it->end());
    }

    add(out, "RST_SENT", in[RaportNad]);
    add(out, "RST_RCVD", in[RaportOdb]);
    add(out, "NAME", in[ImieOperatora]);
    add(out, "QTH", in[QTH]);
    add(out, "COMMENT", in[Uwagi]);
    static const QByteArray yes("Y"), no("N");
    // "0" gives N and any other non-empty value gives Y.
    if (!in[QslWyslane].isEmpty()) add(out, "QSL_SENT", in[QslWyslane] == "0" ? no : yes);
    if (!in[QslOtrzymane].isEmpty()) add(out, "QSL_RCVD", in[QslOtrzymane] == "0" ? no : yes);
    // ADIF's line break in multi-line fields is CR LF.
    if (!in[Notatki].isEmpty()) add(out, "NOTES", joinLines(in[Notatki]).replace("\n", "\r\n"));
    add(out, "APP_DAZUDADU_CQ", in[CQ]);
    // Every QSO carries the station's call and locator. On import, toLog takes them back only when
    // they match the station.
    add(out, "STATION_CALLSIGN", station.call);
    add(out, "MY_GRIDSQUARE", station.grid);
}

}  // namespace dz::adif
