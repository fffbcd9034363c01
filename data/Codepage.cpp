/*
 * Converts text between a dBase file's code page and QString through two iconv converters, which
 * each Codepage opens once and reuses for every call. decode and encode both go through the
 * convert loop, which writes one replacement per unconvertible character and carries on. A
 * Codepage whose converters did not open falls back to Latin-1 in both directions. fromDbf turns
 * what the file declares (an LDID number or .cpg text) into an iconv name, and keeps that name
 * only if iconv can open it.
 */
#include "data/Codepage.h"

#include <QRegularExpression>

#include <cerrno>
#include <iconv.h>

namespace dz {

namespace {
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

iconv_t openConverter(const QString &to, const QString &from) {
    return iconv_open(to.toLatin1().constData(), from.toLatin1().constData());
}

bool iconvKnows(const QString &name) {
    const iconv_t cd = openConverter(QStringLiteral("UTF-8"), name);
    if (cd == kNoConverter) return false;
    iconv_close(cd);
    return true;
}

// Runs `input` through `cd`. At input it cannot convert, `skip` says how many bytes to drop and
// `replacement` is written instead, so one bad character never loses the rest of the text.
QByteArray convert(iconv_t cd, const QByteArray &input, const QByteArray &replacement,
                   int (*skip)(unsigned char lead)) {
    // The converter is kept between calls, so it is reset in case an earlier call left it partway
    // through a sequence.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // This is a first guess at the output size: 10 input bytes get 56 bytes of room, and grow()
    // doubles it whenever iconv runs out of space.
    QByteArray out(input.size() * 4 + 16, Qt::Uninitialized);
    char *in = const_cast<char *>(input.constData());
    size_t inLeft = size_t(input.size());
    char *o = out.data();
    size_t outLeft = size_t(out.size());
    // Resizing may move the buffer, so `o` is rebuilt from the count of bytes already written.
    auto grow = [&] {
        const qsizetype used = o - out.data();
        out.resize(out.size() * 2);
        o = out.data() + used;
        outLeft = size_t(out.size() - used);
    };
    while (inLeft > 0) {
        // Any result but -1 means iconv took all the input. E2BIG means the output ran out; what
        // fitted is already written and both pointers have moved past it.
        if (iconv(cd, &in, &inLeft, &o, &outLeft) != size_t(-1)) break;
        if (errno == E2BIG) {
            grow();
            continue;
        }
        while (outLeft < size_t(replacement.size())) grow();
        // iconv stopped with `in` on the first byte of bad or cut-off input, so skip() can read
        // the lead byte. The converter is reset afterwards so that a half-read sequence cannot
        // carry into the next character.
        memcpy(o, replacement.constData(), size_t(replacement.size()));
        o += replacement.size();
        outLeft -= size_t(replacement.size());
        // The skip is clamped so a sequence cut off at the end of the input never skips past it.
        const size_t n = std::min(inLeft, size_t(skip(static_cast<unsigned char>(*in))));
        in += n;
        inLeft -= n;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    while (iconv(cd, nullptr, nullptr, &o, &outLeft) == size_t(-1) && errno == E2BIG) grow();
    // The flush before this line writes whatever sequence returns a stateful encoding to its
    // start. The buffer is then cut to the bytes actually written.
    out.resize(o - out.data());
    return out;
}

int oneByte(unsigned char) { return 1; }

// Gives the length of the UTF-8 sequence that a lead byte starts, so encode writes one '?' per
// whole character. For example, "é" is C3 A9, and lead C3 gives 2. A stray continuation byte
// counts as 1.
int utf8Length(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Language driver ids as dBase, FoxPro and ESRI tools write them.
QString ldidCodepage(int id) {
    switch (id) {
    case 0x01: case 0x09: case 0x0B: case 0x0D: case 0x0F: case 0x11: case 0x15: case 0x18:
    case 0x19: case 0x1B: return QStringLiteral("CP437");
    case 0x02: case 0x0A: case 0x0E: case 0x10: case 0x12: case 0x14: case 0x16: case 0x1A:
    case 0x1D: case 0x25: case 0x37: return QStringLiteral("CP850");
    case 0x03: case 0x57: case 0x58: case 0x59: return QStringLiteral("CP1252");
    case 0x04: return QStringLiteral("MACINTOSH");
    case 0x08: case 0x17: case 0x66: return QStringLiteral("CP865");
    case 0x13: case 0x7B: return QStringLiteral("CP932");
    case 0x1C: case 0x6C: return QStringLiteral("CP863");
    case 0x1F: case 0x22: case 0x23: case 0x40: case 0x64: case 0x87: return QStringLiteral("CP852");
    case 0x24: return QStringLiteral("CP860");
    case 0x26: case 0x65: return QStringLiteral("CP866");
    case 0x4D: case 0x7A: return QStringLiteral("CP936");
    case 0x4E: case 0x79: return QStringLiteral("CP949");
    case 0x4F: case 0x78: return QStringLiteral("CP950");
    case 0x50: case 0x7C: return QStringLiteral("CP874");
    case 0x67: return QStringLiteral("CP861");
    case 0x6A: case 0x86: return QStringLiteral("CP737");
    case 0x6B: case 0x88: return QStringLiteral("CP857");
    case 0x96: return QStringLiteral("MAC-CYRILLIC");
    case 0x97: return QStringLiteral("MAC-CENTRALEUROPE");
    case 0xC8: return QStringLiteral("CP1250");
    case 0xC9: return QStringLiteral("CP1251");
    case 0xCA: return QStringLiteral("CP1254");
    case 0xCB: return QStringLiteral("CP1253");
    case 0xCC: return QStringLiteral("CP1257");
    default: return {};
    }
}

// The names .cpg files carry: "1250", "ANSI 1250", "CP1250", "windows-1250", "88592", "UTF-8"...
QString cpgCodepage(const QString &text) {
    const auto anyCase = QRegularExpression::CaseInsensitiveOption;
    static const QRegularExpression numbered(QStringLiteral("^(?:ANSI|OEM|CP|IBM|WINDOWS|WIN)?[ _-]?(\\d{3,4})$"), anyCase);
    static const QRegularExpression iso(QStringLiteral("^(?:ISO)?[ _-]?8859[ _-]?(\\d{1,2})$"), anyCase);
    static const QRegularExpression utf8(QStringLiteral("^UTF-?8$"), anyCase);
    // The patterns are tried in this order. "windows-1250" matches the numbered form and becomes
    // "CP1250"; "88592" matches the ISO form and becomes "ISO-8859-2". Text that matches none is
    // returned unchanged for iconvKnows to judge.
    if (utf8.match(text).hasMatch()) return QStringLiteral("UTF-8");
    if (const auto m = iso.match(text); m.hasMatch()) return QStringLiteral("ISO-8859-") + m.captured(1);
    if (const auto m = numbered.match(text); m.hasMatch()) return QStringLiteral("CP") + m.captured(1);
    return text;
}
}  // namespace

// Either converter may fail to open and hold kNoConverter, and isValid() needs both.
Codepage::Codepage(const QString &iconvName)
    : name_(iconvName),
      toUtf8_(openConverter(QStringLiteral("UTF-8"), iconvName)),
      fromUtf8_(openConverter(iconvName, QStringLiteral("UTF-8"))) {}

Codepage::~Codepage() {
    if (toUtf8_ != kNoConverter) iconv_close(static_cast<iconv_t>(toUtf8_));
    if (fromUtf8_ != kNoConverter) iconv_close(static_cast<iconv_t>(fromUtf8_));
}

bool Codepage::isValid() const { return toUtf8_ != kNoConverter && fromUtf8_ != kNoConverter; }

QString Codepage::decode(const QByteArray &bytes) const {
    if (bytes.isEmpty()) return {};
    if (!isValid()) return QString::fromLatin1(bytes);
    // The replacement is the UTF-8 form of U+FFFD, written once for each byte that oneByte drops.
    return QString::fromUtf8(convert(static_cast<iconv_t>(toUtf8_), bytes, QByteArrayLiteral("\xEF\xBF\xBD"), oneByte));
}

QByteArray Codepage::encode(const QString &text) const {
    if (text.isEmpty()) return {};
    if (!isValid()) return text.toLatin1();
    return convert(static_cast<iconv_t>(fromUtf8_), text.toUtf8(), QByteArrayLiteral("?"), utf8Length);
}

QString Codepage::fromDbf(const QString &codePageOfFile) {
    const QString fallback = QStringLiteral("CP1250");
    const QString declared = codePageOfFile.trimmed();
    if (declared.isEmpty()) return fallback;
    QString name;
    if (declared.startsWith(QLatin1String("LDID/"), Qt::CaseInsensitive)) {
        bool ok = false;
        // The number is read in decimal: "LDID/87" gives 87, which is the id listed as 0x57, so
        // CP1252. "LDID/x" does not parse and gets the fallback.
        const int id = declared.mid(5).toInt(&ok);
        name = ok ? ldidCodepage(id) : QString();
    } else {
        name = cpgCodepage(declared);
    }
    // A name iconv cannot convert to UTF-8 also gets the fallback.
    return !name.isEmpty() && iconvKnows(name) ? name : fallback;
}

}  // namespace dz
