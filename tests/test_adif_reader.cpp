// Reading ADIF files: the quirks of real files, damaged files, and no input that breaks the reader.
#include "adif/AdifRecord.h"

#include <QBuffer>

#include <gtest/gtest.h>
#include <random>

using namespace dz::adif;

namespace {

// What one read produced: the records given before any refusal, plus the refusal's text and
// position. These stay default when the input was read to its end.
struct Read {
    std::vector<Record> records;
    QString error;
    Position errorAt;
};

// Reads the bytes from an in-memory QBuffer, as ADX when adx is set. A FormatError becomes the
// error fields instead of leaving the function, so records read before the fault stay in
// out.records.
Read readAll(const QByteArray &bytes, bool adx = false) {
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    Read out;
    try {
        const auto reader = makeReader(buf, adx);
        Record r;
        while (reader->next(r)) out.records.push_back(r);
    } catch (const FormatError &e) {
        out.error = e.why();
        out.errorAt = e.position();
    }
    return out;
}

// "CALL=SP9ABC,QSO_DATE=20240101|CALL=..." for comparing what was read.
std::string summary(const Read &r) {
    // Records are joined by '|' and fields inside one record by ','. No records give an empty
    // string.
    std::string s;
    for (const Record &rec : r.records) {
        if (!s.empty()) s += '|';
        for (size_t i = 0; i < rec.fields.size(); ++i)
            s += (i ? "," : "") + rec.fields[i].name.toStdString() + "=" + rec.fields[i].value.toStdString();
    }
    return s;
}

struct Quirk {
    const char *name;
    QByteArray file;
    std::string expected;
};

}  // namespace

TEST(AdifReader, ReadsTheQuirksOfRealFiles) {
    // Each case is a whole file and the exact records it must give. Some worked cases: Łukasz is
    // six characters but seven UTF-8 bytes, so <NAME:7> takes it whole, and <NOTES:6> takes both
    // CR LF pairs into the value. The value of <COMMENT:5> is the five bytes "<b>x<", brackets and
    // all. Records with no fields give nothing, while <CALL:0> gives one field with an empty
    // value.
    const Quirk cases[] = {
        {"header with free text, program id and timestamp",
         "Exported by N1MM Logger+ <n1mm.com>\r\n<ADIF_VER:5>3.1.0 <PROGRAMID:9>N1MM Log+ "
         "<CREATED_TIMESTAMP:15>20240101 120000 <EOH>\r\n<CALL:5>SP9AB <EOR>\r\n",
         "CALL=SP9AB"},
        {"header that begins with a tag", "<ADIF_VER:5>3.1.4<EOH><CALL:3>K1A<EOR>", "CALL=K1A"},
        {"no header at all", "<CALL:3>K1A<QSO_DATE:8>20240101<EOR><CALL:3>K2B<EOR>",
         "CALL=K1A,QSO_DATE=20240101|CALL=K2B"},
        {"lower-case tags and markers", "hdr <eoh> <call:3>k1a <qso_date:8>20240101 <eor>",
         "CALL=k1a,QSO_DATE=20240101"},
        {"a missing final end of record", "<EOH>\r\n<CALL:3>K1A<EOR>\r\n<CALL:3>K2B\r\n", "CALL=K1A|CALL=K2B"},
        {"CR LF inside a value counts its bytes", "<NOTES:6>a\r\nb\r\n<CALL:3>K1A<EOR>", "NOTES=a\r\nb\r\n,CALL=K1A"},
        {"data type indicators", "<CALL:3:S>K1A<FREQ:6:N>14.074<EOR>", "CALL=K1A,FREQ=14.074"},
        {"text between fields", "<CALL:3>K1A junk text\r\n<QTH:4>Riga some more <EOR>", "CALL=K1A,QTH=Riga"},
        {"a length counts bytes, not characters", "<NAME:7>Łukasz<CALL:3>K1A<EOR>", "NAME=Łukasz,CALL=K1A"},
        {"a value may hold angle brackets", "<COMMENT:5><b>x<<CALL:3>K1A<EOR>", "COMMENT=<b>x<,CALL=K1A"},
        {"empty values and empty records", "<EOR><CALL:0><EOR><EOR>", "CALL="},
        {"a byte order mark before the header", "\xEF\xBB\xBFhdr<EOH><CALL:3>K1A<EOR>", "CALL=K1A"},
        {"LoTW's bare end marker", "<CALL:3>K1A<EOR>\n<APP_LoTW_EOF>\n", "CALL=K1A"},
        {"an empty file", "", ""},
        {"a header and nothing else", "ADIF export\r\n<EOH>\r\n", ""},
    };
    // A case fails both when its records differ and when the reader refuses the file.
    for (const Quirk &c : cases) {
        const Read r = readAll(c.file);
        EXPECT_TRUE(r.error.isEmpty()) << c.name << ": " << r.error.toStdString();
        EXPECT_EQ(summary(r), c.expected) << c.name;
    }
}

TEST(AdifReader, RecordsKnowTheirNumberAndByteOffset) {
    // "hdr<EOH>\n" is 9 bytes, so record 1 starts at byte 9. Each "<CALL:3>K1A<EOR>\n" is 17
    // bytes, so record 2 starts at 9 + 17 = 26. Record numbers count from 1.
    const Read r = readAll("hdr<EOH>\n<CALL:3>K1A<EOR>\n<CALL:3>K2B<EOR>\n");
    ASSERT_EQ(r.records.size(), 2u);
    EXPECT_EQ(r.records[0].at.record, 1);
    EXPECT_EQ(r.records[0].at.offset, 9);
    EXPECT_EQ(r.records[1].at.record, 2);
    EXPECT_EQ(r.records[1].at.offset, 26);
}

TEST(AdifReader, ADamagedFileIsRefusedWithTheFaultsPosition) {
    struct Damage {
        const char *name;
        QByteArray file;
        qint64 record, offset;
    };
    // "<CALL:3>K1A<EOR>" is 16 bytes, so a fault at the start of record 2 is byte 16. The 11 bytes
    // of "<CALL:3>K2B" put the cut tag and the stray tag at 16 + 11 = 27. A length running past
    // the end, or a cut value, is reported at the start of its record, not where the bytes ran
    // out. Faults before any record are record 1, byte 0.
    const Damage cases[] = {
        {"a length running past the end", "<CALL:3>K1A<EOR><CALL:9>K2B<EOR>", 2, 16},
        {"cut inside a tag", "<CALL:3>K1A<EOR><CALL:3>K2B<QSO_DA", 2, 27},
        {"cut inside a value", "<CALL:3>K1A<EOR><NAME:10>Jan", 2, 16},
        {"bytes that are no ADIF", "<CALL:3>K1A<EOR><CALL:3>K2B<this is no tag><EOR>", 2, 27},
        {"a length that is no number", "<CALL:x>K1A<EOR>", 1, 0},
        {"no tags at all", "just some text\n", 1, 0},
        {"a web page", "<html><body>No log here</body></html>", 1, 0},
        {"an absurd length", "<CALL:999999999999>K", 1, 0},
    };
    for (const Damage &c : cases) {
        const Read r = readAll(c.file);
        EXPECT_FALSE(r.error.isEmpty()) << c.name;
        EXPECT_EQ(r.errorAt.record, c.record) << c.name;
        EXPECT_EQ(r.errorAt.offset, c.offset) << c.name;
    }
}

TEST(AdifReader, ARecordCannotGrowWithoutBound) {
    // 400000 empty fields of five bytes each make one 2,000,000-byte record. The reader must
    // refuse it with this message and give no record.
    const Read r = readAll(QByteArray("<A:0>").repeated(400000) + "<EOR>");
    EXPECT_TRUE(r.records.empty());
    EXPECT_EQ(r.error, QStringLiteral("rekord jest za duży"));
}

TEST(AdifReader, ReadsAdxWithApplicationAndUserFields) {
    // In ADX, element names are taken regardless of case and given upper-case. An APP element
    // becomes APP_, its PROGRAMID, _ and its FIELDNAME, all upper-case. A USERDEF becomes its
    // FIELDNAME upper-cased, and &amp; is decoded to &.
    const Read r = readAll(
        "<?xml version=\"1.0\"?><ADX><HEADER><PROGRAMID>X</PROGRAMID></HEADER><RECORDS>"
        "<RECORD><call>K1A</call><APP PROGRAMID=\"dazudadu\" FIELDNAME=\"cq\" TYPE=\"S\">TAK</APP>"
        "<USERDEF FIELDNAME=\"Sweater\">L</USERDEF><QTH>A &amp; B</QTH></RECORD>"
        "<RECORD><CALL>K2B</CALL></RECORD></RECORDS></ADX>",
        true);
    EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_EQ(summary(r), "CALL=K1A,APP_DAZUDADU_CQ=TAK,SWEATER=L,QTH=A & B|CALL=K2B");

    // The first record is whole and the second is cut inside CALL, so the refusal names record 2.
    // A web page read as ADX is refused as well.
    const Read cut = readAll("<ADX><RECORDS><RECORD><CALL>K1A</CALL></RECORD><RECORD><CALL>K2", true);
    EXPECT_FALSE(cut.error.isEmpty());
    EXPECT_EQ(cut.errorAt.record, 2);
    EXPECT_FALSE(readAll("<html><body>no log</body></html>", true).error.isEmpty());
}

// Whatever the bytes, the reader ends, either with records or with a refusal, and every record it
// gives is no larger than the input.
TEST(AdifReader, NoInputBreaksTheReader) {
    // A header, three records, lower-case tags, a type indicator and a CR LF inside a value, so
    // that mutations land in each of these paths.
    const QByteArray good =
        "Log\r\n<ADIF_VER:5>3.1.4 <PROGRAMID:4>Test <EOH>\r\n"
        "<CALL:6>SP9ABC <QSO_DATE:8>20240101 <TIME_ON:4>1200 <FREQ:6>14.074 <MODE:3>FT8 <EOR>\r\n"
        "<call:5:s>K1ABC <NOTES:5>a\r\nb <qsl_sent:1>Y <eor>\r\n<CALL:3>DL1<EOR>";
    // A fixed seed makes every run see the same 4000 inputs, and a failing assertion prints the
    // input that broke it.
    std::mt19937 rng(12345);
    // Gives a number in [0, n) and needs n > 0. below(200) may give 0, which makes an empty input.
    const auto below = [&](int n) { return int(rng() % unsigned(n)); };
    // Every draw uses sizeof alphabet - 1 so that the terminating NUL is never picked.
    const char alphabet[] = "<>:0123456789EORHCALabc \r\n";
    for (int round = 0; round < 4000; ++round) {
        QByteArray input;
        if (round % 4 == 0) {  // random bytes, some from ADIF's own alphabet
            const int n = below(200);
            // Of these random rounds, those divisible by 8 draw any byte at all, and the rest draw
            // only from the alphabet.
            for (int i = 0; i < n; ++i)
                input += round % 8 == 0 ? char(below(256)) : alphabet[below(int(sizeof alphabet) - 1)];
        } else {  // a real file, mutated
            input = good;
            // One to five mutations. The isEmpty check stops once removal or truncation emptied
            // the input, since below(0) would divide by zero.
            for (int m = below(5) + 1; m > 0 && !input.isEmpty(); --m) {
                const int at = below(int(input.size()));
                switch (below(4)) {
                    case 0:
                        input[at] = char(below(256));
                        break;
                    case 1:
                        input.remove(at, below(8) + 1);
                        break;
                    case 2:
                        input.insert(at, alphabet[below(int(sizeof alphabet) - 1)]);
                        break;
                    default:
                        input.truncate(at);
                        break;
                }
            }
        }
        // Every input is read as ADIF. The second pass is ADX only on every 16th round and
        // otherwise repeats the ADIF read.
        for (bool adx : {false, round % 16 == 0}) {
            const Read r = readAll(input, adx);
            qint64 bytes = 0;
            for (const Record &rec : r.records)
                for (const Field &f : rec.fields) bytes += f.value.size();
            // The input's size bounds both the summed value sizes and the number of records.
            ASSERT_LE(bytes, input.size()) << input.toStdString();
            ASSERT_LE(qint64(r.records.size()), input.size());
        }
    }
}
