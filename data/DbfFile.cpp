/*
 * Checks a dBase table's header before the file is used, and converts field values to and from the
 * fixed-width bytes its records hold. checkHeader cross-checks the declared record count, header
 * length and record length against the field descriptors and the file size. kindOf turns a
 * column's type letter and decimals into a FieldKind. fieldBytes uses that kind to write a value,
 * relying on fitText to keep text within the width in the file's code page. parseValue reads
 * returned text back, giving null where it cannot.
 */
#include "data/DbfFile.h"

#include "data/Codepage.h"
#include "data/EngineError.h"

#include <QDate>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace dz::dbf {

namespace {

// Unsigned little-endian 16-bit value at byte `at`: bytes 0x41 0x01 give 0x0141 = 321.
int le16(const QByteArray &b, int at) { return uchar(b[at]) | uchar(b[at + 1]) << 8; }
// Low half first, so bytes 01 00 02 00 read as 0x00020001.
quint32 le32(const QByteArray &b, int at) { return quint32(le16(b, at)) | quint32(le16(b, at + 2)) << 16; }

QString tooWide(const QString &value, const QString &field) {
    return QStringLiteral("Value %1 does not fit in field '%2'").arg(value, field);
}

}  // namespace

// One wording for every structural mismatch, whichever check fails.
QString notDbf() { return QStringLiteral("not a dBase table"); }

// fieldCount and recordCount are written only when the header passes; on any refusal they keep
// their old values.
QString checkHeader(const QString &path, int &fieldCount, qint64 &recordCount) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("the file cannot be read");
    const qint64 size = f.size();
    const QByteArray head = f.read(32);
    if (head.size() < 32) return notDbf();
    // The first header byte must be one of these values; any other rejects the file.
    static constexpr uchar kVersions[] = {0x02, 0x03, 0x05, 0x30, 0x31, 0x32, 0x43, 0x63,
                                          0x83, 0x8B, 0x8E, 0xCB, 0xE5, 0xF5, 0xFB};
    if (std::find(std::begin(kVersions), std::end(kVersions), uchar(head[0])) == std::end(kVersions)) return notDbf();
    // Offsets follow the fixed 32-byte header: record count at 4, header length at 8, record
    // length at 10.
    const quint32 records = le32(head, 4);
    const int headerLength = le16(head, 8);
    const int recordLength = le16(head, 10);
    // A header needs at least the 32 fixed bytes, one 32-byte descriptor and the terminator byte,
    // hence 65; a record needs the deletion flag plus one data byte.
    if (records > 0x7FFFFFFF || headerLength < 32 + 32 + 1 || headerLength > size || recordLength < 2) return notDbf();
    const QByteArray desc = f.read(headerLength - 32);
    if (desc.size() != headerLength - 32) return notDbf();
    int fields = 0;
    int used = 1;  // the deletion flag
    // Descriptors are 32 bytes each, with the name at offset 0 and the width byte at offset 16;
    // the list ends at a 0x0D byte.
    for (qsizetype at = 0;; at += 32) {
        // Reaching the end of the header without the terminator rejects the file.
        if (at >= desc.size()) return notDbf();
        if (uchar(desc[at]) == 0x0D) break;
        if (at + 32 > desc.size() || desc[at] == '\0' || desc[at + 16] == '\0') return notDbf();
        used += uchar(desc[at + 16]);
        ++fields;
    }
    // Widths plus the flag must equal the record length: widths 10 and 8 give 19, so recordLength
    // must be 19.
    if (fields == 0 || used != recordLength) return notDbf();
    // Computed in qint64, so it cannot overflow; a longer file passes, a shorter one does not.
    if (headerLength + qint64(records) * recordLength > size) return notDbf();
    fieldCount = fields;
    recordCount = records;
    return {};
}

bool readable(char type) { return type == 'C' || type == 'N' || type == 'F' || type == 'D' || type == 'L'; }

FieldKind kindOf(const Column &c) {
    switch (c.type) {
    case 'C': return FieldKind::String;
    // N with decimals 2 is Float; with decimals 0 it is Integer.
    case 'N': return c.decimals > 0 ? FieldKind::Float : FieldKind::Integer;
    case 'F': return FieldKind::Float;
    case 'D': return FieldKind::Date;
    case 'L': return FieldKind::Boolean;
    case 'M': return FieldKind::Memo;
    case 'G': return FieldKind::Graphic;
    default: return FieldKind::Blob;
    }
}

QByteArray fitText(QString s, int width, const Codepage &cp) {
    s.remove(QChar(0));
    if (s.size() > width) s.truncate(width);
    if (!s.isEmpty() && s.back().isHighSurrogate()) s.chop(1);
    QByteArray b = cp.encode(s);
    // A code page that spends two bytes on 'é' turns "abcé" at width 4 into 5 bytes; one chop
    // leaves "abc". A trailing surrogate pair is dropped whole.
    while (b.size() > width) {
        s.chop(s.size() >= 2 && s.back().isLowSurrogate() ? 2 : 1);
        b = cp.encode(s);
    }
    // The result ends before the first zero byte the encoding produced.
    if (const qsizetype nul = b.indexOf('\0'); nul >= 0) b.truncate(nul);
    return b;
}

QByteArray fieldBytes(const FieldDef &f, const Column &c, const QVariant &v, const Codepage &cp) {
    // Null is stored as a field of blanks.
    if (v.isNull()) return QByteArray(c.width, ' ');
    bool ok = false;
    switch (c.type) {
    case 'C': return fitText(v.toString(), c.width, cp).leftJustified(c.width, ' ');
    case 'N':
    case 'F': {
        QByteArray text;
        // The FieldDef's kind, not the column letter, decides between integer and fixed-point
        // text.
        if (f.kind == FieldKind::Integer) {
            const qlonglong n = v.toLongLong(&ok);
            if (!ok) throw EngineError(msg::invalidInteger(v.toString()));
            text = QByteArray::number(n);
        } else {
            const double d = v.toDouble(&ok);
            if (!ok || !std::isfinite(d)) throw EngineError(msg::invalidFloat(v.toString()));
            // 3.14159 with decimals 2 and width 6 becomes "3.14", then "  3.14".
            text = QByteArray::number(d, 'f', c.decimals);
        }
        // A number is refused rather than cut, since a cut number would read as another value.
        if (text.size() > c.width) throw EngineError(tooWide(QString::fromLatin1(text), f.name));
        return text.rightJustified(c.width, ' ');
    }
    case 'D': {
        const QDate d = v.toDate();
        // Years 1 to 9999 keep the four-digit yyyyMMdd form.
        if (!d.isValid() || d.year() < 1 || d.year() > 9999) throw EngineError(msg::invalidDate(v.toString()));
        char buf[16];
        const int n = std::snprintf(buf, sizeof buf, "%04d%02d%02d", d.year(), d.month(), d.day());
        // A date column narrower than its eight digits is refused.
        if (n > c.width) throw EngineError(tooWide(QString::fromLatin1(buf, n), f.name));
        return QByteArray(buf, n).leftJustified(c.width, ' ');
    }
    case 'L': return QByteArray(v.toBool() ? "T" : "F").leftJustified(c.width, ' ');
    }
    // Reached for every type letter other than C, N, F, D and L.
    throw EngineError(QStringLiteral("Field '%1' cannot be written: the contents of dBase memo and binary "
                                     "fields are not supported").arg(f.name));
}

QVariant parseValue(FieldKind kind, const QByteArray &raw, const Codepage &cp) {
    bool ok = false;
    switch (kind) {
    case FieldKind::String: return raw.isEmpty() ? QVariant() : QVariant(cp.decode(raw));
    case FieldKind::Integer: {
        // Empty text and text starting with '*' read as null.
        if (raw.isEmpty() || raw.startsWith('*')) return {};
        const qlonglong n = raw.toLongLong(&ok);
        if (ok) return n;
        // Falls back to a decimal reading with a comma as the decimal mark: "12,6" gives 12.6,
        // rounded to 13.
        const double d = QByteArray(raw).replace(',', '.').toDouble(&ok);
        // The bound keeps llround within the range of a qlonglong.
        if (ok && std::isfinite(d) && std::fabs(d) < 9.2e18) return qlonglong(std::llround(d));
        return {};
    }
    case FieldKind::Float: {
        if (raw.isEmpty() || raw.startsWith('*')) return {};
        const double d = QByteArray(raw).replace(',', '.').toDouble(&ok);
        return ok && std::isfinite(d) ? QVariant(d) : QVariant();
    }
    case FieldKind::Date: {
        const QDate d =
            raw.size() == 8 ? QDate::fromString(QString::fromLatin1(raw), QStringLiteral("yyyyMMdd")) : QDate();
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case FieldKind::Boolean:
        // Only the first character decides.
        switch (raw.isEmpty() ? ' ' : raw[0]) {
        case 'T': case 't': case 'Y': case 'y': return true;
        case 'F': case 'f': case 'N': case 'n': return false;
        default: return {};
        }
    // Memo, Graphic, Blob and the other kinds are not read and come back null.
    default: return {};
    }
}

}  // namespace dz::dbf
