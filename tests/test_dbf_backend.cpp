/*
 * Exercise the dBase backend directly: each table is built with shapelib, as another dBase program
 * would leave it, and opened with openDbfBackend, after which records are read and written through
 * the backend and the raw bytes on disk are checked. The fixture makes the callbook sp.dbf with an
 * empty SP.MDX beside it and opens it with the callbook definition, which orders records by ZNAK,
 * or without it, which keeps file order. Refusals come back as EngineError messages from msg, and
 * several tests show that a refused write leaves the file byte-for-byte unchanged. Separate tests
 * cover how a table declares its code page, the disk form of each field kind, and the reasons
 * given when opening fails.
 */
#include "FileBytes.h"
#include "data/Codepage.h"
#include "data/DbfBackend.h"
#include "data/EngineError.h"
#include "data/TableDefs.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <shapefil.h>

#include <functional>
#include <set>

using namespace dz;
using namespace dz::test;

namespace {

// One field as written into a dBase header: its name, its type letter, its width, and its number
// of decimals.
struct FieldLayout {
    const char *name;
    char type;
    int width;
    int decimals = 0;
};

// IMIE is only 10 wide, which the Polish-letters test relies on when a longer name is cut.
const std::vector<FieldLayout> kCallbookFields = {
    {"ZNAK", 'C', 11}, {"ADRES", 'C', 60}, {"IMIE", 'C', 10}, {"LOK", 'C', 6}, {"WOJ", 'C', 3}};

// A table written by shapelib alone, as another dBase program would leave it: each record is its
// fields' raw texts, already in the file's code page.
void makeDbf(const QString &path, const char *codepage, const std::vector<FieldLayout> &fields,
             const std::vector<std::vector<QByteArray>> &records, const std::set<int> &deleted = {}) {
    // ASSERT_NE in a void helper returns from the helper on failure, and the calling test then
    // fails.
    DBFHandle h = DBFCreateEx(QFile::encodeName(path).constData(), codepage);
    ASSERT_NE(h, nullptr);
    // DBFAddNativeFieldType takes the raw dBase type letter, so kinds such as D, L and M can be
    // created.
    for (const FieldLayout &f : fields) DBFAddNativeFieldType(h, f.name, f.type, f.width, f.decimals);
    for (int r = 0; r < int(records.size()); ++r)
        for (int i = 0; i < int(records[size_t(r)].size()); ++i)
            DBFWriteAttributeDirectly(h, r, i, const_cast<char *>(records[size_t(r)][size_t(i)].constData()));
    for (int r : deleted) DBFMarkRecordDeleted(h, r, 1);
    DBFClose(h);
}

// Values go in kCallbookFields order; LOK and WOJ stay null.
QVector<QVariant> callbookRecord(const QVariant &znak, const QString &adres = {}, const QString &imie = {}) {
    return {znak, adres, imie, QVariant(), QVariant()};
}

QStringList calls(const char *spaced) { return QString::fromLatin1(spaced).split(u' '); }

// QVector::value gives an invalid QVariant for a missing index, so a short row yields an empty
// string instead of going out of bounds.
QStringList column(const std::vector<Row> &rows, int field = 0) {
    QStringList out;
    for (const Row &r : rows) out << r.values.value(field).toString();
    return out;
}

class DbfCallbook : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("sp.dbf")); }
    void make(const QStringList &znaki, const std::set<int> &deleted = {}) {
        std::vector<std::vector<QByteArray>> records;
        // Call signs are stored as Latin-1 bytes, so they must stay within Latin-1.
        for (const QString &z : znaki) records.push_back({z.toLatin1()});
        makeDbf(path(), "LDID/200", kCallbookFields, records, deleted);
        // Only the existence of SP.MDX matters, because opening is refused without it.
        writeFile(dir.filePath(QStringLiteral("SP.MDX")), {});
    }
    std::unique_ptr<TableBackend> open(bool withDef = true) {
        // The second argument is the relative name used in error messages. Without a definition
        // the backend keeps records in file order, as the byRecord check below shows.
        return openDbfBackend(path(), QStringLiteral("stacje/sp.dbf"), withDef ? &tables::callbook() : nullptr);
    }
    // Runs a write and returns the message of the EngineError it throws, or "(accepted)" if
    // nothing is thrown.
    QString refusal(const std::function<void()> &write) {
        try {
            write();
        } catch (const EngineError &e) {
            return e.message();
        }
        return QStringLiteral("(accepted)");
    }
};

TEST_F(DbfCallbook, PolishLettersAreStoredInCp1250AndReadBack) {
    make({});
    const QString letters = QStringLiteral("ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ");
    const RecordKey key =
        open()->insert(callbookRecord(QStringLiteral("SP9ŁÓD"), letters, QStringLiteral("Małgorzata-Ewa")));

    const QByteArray disk = readFile(path());
    // Byte 29 of a dBase header is the language driver byte, and the backend leaves it as created.
    EXPECT_EQ(uchar(disk[29]), 0xC8) << "the declared code page stays";
    EXPECT_TRUE(disk.contains("\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF \xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF"));
    // "SP9", two single-byte Polish letters and "D" make six characters; five blanks pad the value
    // to ZNAK's width of 11.
    EXPECT_TRUE(disk.contains("SP9\xA3\xD3" "D     "));

    const auto row = open()->read(key);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->values[0].toString(), QStringLiteral("SP9ŁÓD"));
    EXPECT_EQ(row->values[1].toString(), letters);
    // "Małgorzata-Ewa" is cut to its first 10 characters, the width of IMIE.
    EXPECT_EQ(row->values[2].toString(), QStringLiteral("Małgorzata")) << "cut to the field's 10 characters";
    // An empty LOK reads back as null, not as an empty string.
    EXPECT_TRUE(row->values[3].isNull());
}

TEST_F(DbfCallbook, DeletedRecordsAreNeverSeen) {
    make(calls("SP1AAA SP2BBB SP3CCC"), {1});
    auto b = open();
    EXPECT_EQ(b->count(), 2);
    // A record key is the record's number in the file, so the deleted record 1 is skipped and the
    // keys are not contiguous.
    EXPECT_EQ(column(b->readRange(0, 10)), calls("SP1AAA SP3CCC"));
    EXPECT_FALSE(b->read(1));
    EXPECT_EQ(b->positionOf(1), -1);
    EXPECT_FALSE(b->locate(0, QStringLiteral("SP2BBB"), false));
    EXPECT_EQ(refusal([&] { b->update(1, callbookRecord(QStringLiteral("SP2BBB"))); }), msg::recordDeleted());
    EXPECT_EQ(refusal([&] { b->remove(1); }), msg::recordDeleted());
    // Any key without a live record is refused the same way, whether it is deleted or, like 99,
    // beyond the file.
    EXPECT_EQ(refusal([&] { b->remove(99); }), msg::recordDeleted());
    // The new record gets file number 3 and does not reuse the deleted slot; SP2BBB is accepted
    // because a deleted record's call sign does not count.
    EXPECT_EQ(b->insert(callbookRecord(QStringLiteral("SP2BBB"))), 3) << "a deleted record holds no call sign";

    b->remove(0);
    const QByteArray disk = readFile(path());
    // Bytes 8 and 9 hold the little-endian header length, where record 0 begins; its first byte is
    // the deletion flag, now '*'.
    EXPECT_EQ(disk[(uchar(disk[8]) | uchar(disk[9]) << 8)], '*');
    auto again = open();
    EXPECT_EQ(column(again->readRange(0, 10)), calls("SP2BBB SP3CCC"));
    EXPECT_EQ(b->count(), 2);
}

TEST_F(DbfCallbook, OrderedByZnakWhichIsUnique) {
    make(calls("SP9ZZZ SP1AAA SP5MMM"));
    auto b = open();
    const RecordKey added = b->insert(callbookRecord(QStringLiteral("SP3CCC")));
    EXPECT_EQ(column(b->readRange(0, 10)), calls("SP1AAA SP3CCC SP5MMM SP9ZZZ"));
    EXPECT_EQ(b->positionOf(added), 1);
    // readAfter and readBefore exclude the given key; with nullopt they start from the first or
    // last record respectively.
    EXPECT_EQ(column(b->readAfter(added, 5)), calls("SP5MMM SP9ZZZ"));
    EXPECT_EQ(column(b->readBefore(added, 5)), calls("SP1AAA"));
    EXPECT_EQ(column(b->readAfter(std::nullopt, 1)), calls("SP1AAA"));
    EXPECT_EQ(column(b->readBefore(std::nullopt, 1)), calls("SP9ZZZ"));

    // Refusals leave the file byte for byte as it was; blanks around a value do not make it new.
    const QByteArray before = readFile(path());
    EXPECT_EQ(refusal([&] { b->insert(callbookRecord(QStringLiteral("SP5MMM"))); }), msg::keyViolation());
    // ZNAK is compared trimmed, so surrounding blanks do not make a new value.
    EXPECT_EQ(refusal([&] { b->insert(callbookRecord(QStringLiteral(" SP5MMM "))); }), msg::keyViolation());
    EXPECT_EQ(refusal([&] { b->update(0, callbookRecord(QStringLiteral("SP1AAA"))); }), msg::keyViolation());
    EXPECT_EQ(readFile(path()), before);
    EXPECT_EQ(b->count(), 4);

    // Record 0 already holds SP9ZZZ, so rewriting it with its own key is not a violation against
    // itself. Renaming it to SP0AAA then moves it to position 0.
    b->update(0, callbookRecord(QStringLiteral("SP9ZZZ"), QStringLiteral("Kraków")));
    b->update(0, callbookRecord(QStringLiteral("SP0AAA")));
    EXPECT_EQ(b->positionOf(0), 0);
    b->insert(callbookRecord(QVariant()));
    // A null key and an empty string count as the same value, so only one record may have an empty
    // call sign.
    EXPECT_EQ(refusal([&] { b->insert(callbookRecord(QString())); }), msg::keyViolation())
        << "one empty call sign only";

    auto byRecord = open(false);
    // Without a definition the order is the file's: record 0, then 1, then 2.
    EXPECT_EQ(column(byRecord->readRange(0, 3)), calls("SP0AAA SP1AAA SP5MMM"));
}

TEST_F(DbfCallbook, LocateMatchesWholeValues) {
    make(calls("sp9xyz SP1ABCDEFGH SP2AB"));
    auto b = open();
    // Record 0 is rewritten to give IMIE a value containing a letter beyond ASCII.
    b->update(0, callbookRecord(QStringLiteral("sp9xyz"), {}, QStringLiteral("Łukasz")));
    struct Case {
        int field;
        QString value;
        bool ignoreCase;
        std::optional<RecordKey> found;
    };
    const Case cases[] = {
        {0, QStringLiteral("SP9XYZ"), true, 0},
        {0, QStringLiteral("SP9XYZ"), false, std::nullopt},
        {0, QStringLiteral("sp9xyz"), false, 0},
        {0, QStringLiteral("SP2A"), true, std::nullopt},
        {0, QStringLiteral("SP2AB "), false, 2},
        {0, QStringLiteral("SP1ABCDEFGHIJ"), true, std::nullopt},
        {0, QStringLiteral("SP1ABCDEFGHIJ"), false, std::nullopt},
        {2, QStringLiteral("łUKASZ"), true, 0},
        {2, QStringLiteral("ŁUKASZ"), false, std::nullopt},
        {2, QStringLiteral("Łuk"), true, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(b->locate(c.field, c.value, c.ignoreCase), c.found) << c.value.toStdString() << " " << c.ignoreCase;
}

TEST_F(DbfCallbook, ChangedElsewhereAfterAnotherBackendWrites) {
    make(calls("SP1AAA"));
    auto a = open();
    auto b = open();
    EXPECT_FALSE(b->changedElsewhere());
    a->insert(callbookRecord(QStringLiteral("SP2BBB")));
    // changedElsewhere is raised only by another backend's writes, and reading it clears it.
    EXPECT_FALSE(a->changedElsewhere()) << "its own write";
    EXPECT_TRUE(b->changedElsewhere());
    EXPECT_FALSE(b->changedElsewhere()) << "once per change";
    EXPECT_EQ(b->count(), 2);

    // b writes without having asked: it must see a's record, neither overwrite nor repeat it.
    a->insert(callbookRecord(QStringLiteral("SP3CCC")));
    // b notices a's new record before writing, so its duplicate of SP3CCC is refused.
    EXPECT_EQ(refusal([&] { b->insert(callbookRecord(QStringLiteral("SP3CCC"))); }), msg::keyViolation());
    b->insert(callbookRecord(QStringLiteral("SP4DDD")));
    // a's write of SP3CCC is still reported even though b's own insert has already taken it into
    // account.
    EXPECT_TRUE(b->changedElsewhere());
    a.reset();  // closing must not write a's stale record count back
    EXPECT_EQ(column(open()->readRange(0, 10)), calls("SP1AAA SP2BBB SP3CCC SP4DDD"));
}

TEST(DbfOpen, FailuresNameTheFileAndTheReason) {
    struct Case {
        const char *what;
        std::function<void(const QTemporaryDir &)> prepare;
        QString why;
    };
    // Writes three call-sign records into sp.dbf without creating an index file.
    auto callbook = [](const QTemporaryDir &d) {
        makeDbf(d.filePath(QStringLiteral("sp.dbf")), "LDID/200", kCallbookFields,
                {{"SP1AAA"}, {"SP2BBB"}, {"SP3CCC"}});
    };
    const QString notDbf = QStringLiteral("not a dBase table");
    // The index file is created in lowercase, yet it satisfies the check whose message names
    // SP.MDX, so the index name is matched regardless of case.
    auto mdx = [](const QTemporaryDir &d) { writeFile(d.filePath(QStringLiteral("sp.mdx")), {}); };
    auto cut = [](const QTemporaryDir &d, int keep) {
        QFile f(d.filePath(QStringLiteral("sp.dbf")));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // A negative keep cuts that many bytes off the end of the file; otherwise the file is
        // truncated to keep bytes.
        f.resize(keep < 0 ? f.size() + keep : keep);
    };
    const Case cases[] = {
        {"missing file", [&](const QTemporaryDir &d) { mdx(d); }, QStringLiteral("file does not exist")},
        {"missing index", callbook, QStringLiteral("index file SP.MDX does not exist")},
        {"garbage", [&](const QTemporaryDir &d) {
             mdx(d);
             // Fifty repetitions of a short CSV text make a file that is not a dBase table.
             writeFile(d.filePath(QStringLiteral("sp.dbf")), QByteArray("ZNAK;ADRES\nSP1AAA;Warszawa\n").repeated(50));
         }, notDbf},
        {"truncated records", [&](const QTemporaryDir &d) { callbook(d); mdx(d); cut(d, -20); }, notDbf},
        {"truncated header", [&](const QTemporaryDir &d) { callbook(d); mdx(d); cut(d, 100); }, notDbf},
        {"missing field", [&](const QTemporaryDir &d) {
             mdx(d);
             // The table has every callbook field except the last, so the message names WOJ.
             makeDbf(d.filePath(QStringLiteral("sp.dbf")), "LDID/200",
                     {kCallbookFields.begin(), kCallbookFields.end() - 1}, {});
         }, QStringLiteral("missing fields: WOJ")},
    };
    for (const Case &c : cases) {
        QTemporaryDir d;
        c.prepare(d);
        QString message = QStringLiteral("(opened)");
        try {
            openDbfBackend(d.filePath(QStringLiteral("sp.dbf")), QStringLiteral("stacje/sp.dbf"), &tables::callbook());
        } catch (const EngineError &e) {
            message = e.message();
        }
        // Every message is built by msg::cannotOpen from the relative name and the reason.
        EXPECT_EQ(message, msg::cannotOpen(QStringLiteral("stacje/sp.dbf"), c.why)) << c.what;
    }
}

// Each table declares its code page in its own way; text is read and written in it.
TEST(DbfCodepage, DeclaredCodepageIsUsed) {
    struct Case {
        const char *declared;  // shapelib's: "LDID/<n>" sets the byte, another text makes a .cpg file
        QByteArray bytes;
        QString text;
        bool oddCaseNames;
    };
    const Case cases[] = {
        {"LDID/100", "\x88\xA5\x9D\xA4", QStringLiteral("łąŁĄ"), false},       // cp852
        {"LDID/201", "\xE6\xE8\xC6", QStringLiteral("жиЖ"), false},            // cp1251
        {"LDID/0", "\xB3\xF3\x64\x9F", QStringLiteral("łódź"), false},         // nothing: cp1250
        {"UTF-8", "\xC5\x82\xC3\xB3\x64\xC5\xBA", QStringLiteral("łódź"), true},
        {"852", "\x88\xA5\x9D\xA4", QStringLiteral("łąŁĄ"), false},
    };
    for (const Case &c : cases) {
        QTemporaryDir d;
        // Each table has one 20-wide text field holding the case's bytes.
        makeDbf(d.filePath(QStringLiteral("t.dbf")), c.declared, {{"TXT", 'C', 20}}, {{c.bytes}});
        QString table = d.filePath(QStringLiteral("t.dbf"));
        // For the case that uses a .cpg file, both names are renamed to mixed and upper case, so
        // the .cpg must be found regardless of case.
        if (c.oddCaseNames) {
            QFile::rename(table, d.filePath(QStringLiteral("T.Dbf")));
            QFile::rename(d.filePath(QStringLiteral("t.cpg")), d.filePath(QStringLiteral("T.CPG")));
            table = d.filePath(QStringLiteral("T.Dbf"));
        }
        auto b = openDbfBackend(table, QStringLiteral("t.dbf"), nullptr);
        EXPECT_EQ(b->read(0)->values[0].toString(), c.text) << c.declared;
        b->insert({c.text + QStringLiteral("!")});
        // Writing the text with a "!" appended must produce the same bytes followed by "!", so
        // writes use the same code page as reads.
        EXPECT_TRUE(readFile(table).contains(c.bytes + "!")) << c.declared;
    }
}

TEST(DbfTypes, ValuesKeepTheirKindsAndDiskForm) {
    QTemporaryDir d;
    const QString file = d.filePath(QStringLiteral("t.dbf"));
    makeDbf(file, "LDID/200",
            {{"KWOTA", 'N', 10, 2}, {"NR", 'N', 6}, {"WSP", 'F', 8, 3}, {"DATA", 'D', 8}, {"QSL", 'L', 1},
             {"NOTATKI", 'M', 10}, {"TXT", 'C', 5}},
            {{"", "", "", "", "Y"}, {"", "", "", "", "n"}, {"", "", "", "", "?"}});
    auto b = openDbfBackend(file, QStringLiteral("t.dbf"), nullptr);
    const FieldKind kinds[] = {FieldKind::Float, FieldKind::Integer, FieldKind::Float, FieldKind::Date,
                               FieldKind::Boolean, FieldKind::Memo, FieldKind::String};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(b->fields()[i].kind, kinds[i]) << i;
    EXPECT_EQ(b->read(0)->values[4], QVariant(true));
    EXPECT_EQ(b->read(1)->values[4], QVariant(false));
    EXPECT_TRUE(b->read(2)->values[4].isNull());

    const QVector<QVariant> values = {12.5, qlonglong(-42), 1.25, QDate(2024, 3, 15),
                                      true, QVariant(), QStringLiteral("ab")};
    const RecordKey key = b->insert(values);
    // A second backend opened on the same file reads back the same values and kinds.
    EXPECT_EQ(openDbfBackend(file, QStringLiteral("t.dbf"), nullptr)->read(key)->values, values);
    const QByteArray disk = readFile(file);
    const int header = uchar(disk[8]) | uchar(disk[9]) << 8;
    // Each record is 49 bytes: the flag byte plus widths 10+6+8+8+1+10+5. The three earlier
    // records put the new one at offset 3 × 49. Numbers are right-aligned with their declared
    // decimals, the date is YYYYMMDD, the logical is T, the memo stays blank and text is
    // left-aligned.
    EXPECT_EQ(disk.mid(header + 3 * 49, 49), QByteArray("      12.50   -42   1.25020240315T          ab   "));

    // Seven null values are stored and read back as nulls.
    const RecordKey blank = b->insert(QVector<QVariant>(7));
    const auto blankRow = b->read(blank);
    ASSERT_TRUE(blankRow);
    for (const QVariant &v : blankRow->values) EXPECT_TRUE(v.isNull());

    const QByteArray before = readFile(file);
    auto with = [&](int field, const QVariant &v) {
        QVector<QVariant> r = values;
        r[field] = v;
        return r;
    };
    // -42 fits in N(6) but 1234567 needs seven characters; 123456789.00 needs 12 of N(10,2)'s 10.
    EXPECT_THROW(b->insert(with(1, qlonglong(1234567))), EngineError) << "too wide for N(6)";
    EXPECT_THROW(b->update(key, with(0, 123456789.0)), EngineError) << "too wide for N(10,2)";
    EXPECT_THROW(b->update(key, with(5, QStringLiteral("memo text"))), EngineError) << "memo contents";
    EXPECT_THROW(b->update(key, with(3, QStringLiteral("tomorrow"))), EngineError);
    // None of the four refusals changed a byte of the file.
    EXPECT_EQ(readFile(file), before);
}

TEST(Codepage, ConvertsAndNamesCodepages) {
    const Codepage cp1250(QStringLiteral("CP1250"));
    ASSERT_TRUE(cp1250.isValid());
    // A character the code page cannot hold is written as '?'.
    EXPECT_EQ(cp1250.encode(QStringLiteral("Łódź жx€")), QByteArray("\xA3\xF3\x64\x9F ?x\x80"));
    // A byte the code page leaves undefined decodes to U+FFFD.
    EXPECT_EQ(cp1250.decode("a\x81z"), QStringLiteral("a\uFFFDz")) << "a byte the code page leaves undefined";
    EXPECT_FALSE(Codepage(QStringLiteral("NO-SUCH-CODEPAGE")).isValid());

    // Empty and unrecognised declarations both give CP1250, and names are matched regardless of
    // spelling variants such as utf8 or windows-1250.
    const std::pair<const char *, const char *> names[] = {
        {"", "CP1250"},         {"LDID/200", "CP1250"},    {"LDID/3", "CP1252"},  {"LDID/87", "CP1252"},
        {"LDID/100", "CP852"},  {"LDID/101", "CP866"},     {"LDID/38", "CP866"},  {"LDID/201", "CP1251"},
        {"LDID/202", "CP1254"}, {"LDID/203", "CP1253"},    {"LDID/1", "CP437"},   {"LDID/2", "CP850"},
        {"LDID/250", "CP1250"}, {"1250", "CP1250"},        {"UTF-8", "UTF-8"},    {"utf8", "UTF-8"},
        {"CP1250", "CP1250"},   {"windows-1250", "CP1250"}, {"ANSI 1251", "CP1251"}, {"88592", "ISO-8859-2"},
        {"ISO-8859-2", "ISO-8859-2"}, {"gibberish", "CP1250"},
    };
    for (const auto &[declared, name] : names)
        EXPECT_EQ(Codepage::fromDbf(QString::fromLatin1(declared)), QString::fromLatin1(name)) << declared;
}

}  // namespace
