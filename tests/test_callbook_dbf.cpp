// The callbook as a dBase file that other programs write and read too: a table made by GDAL's
// ogr2ogr (windows-1250 named in its .cpg file, one record flagged deleted) is read, searched and
// edited here, and GDAL still reads it afterwards.
#include <gtest/gtest.h>
#include <shapefil.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "TempTables.h"
#include "callbook/CallbookLookup.h"
#include "data/Codepage.h"
#include "data/Cursor.h"
#include "data/TableDefs.h"

using namespace dz;

namespace {

// Resolves a fixture name under the source tree's fixtures/callbook directory, so the tests read
// the checked-in files rather than copies in the build directory.
QString fixture(const char *name) {
    return QDir(QStringLiteral(QT_TESTCASE_SOURCEDIR)).filePath(QStringLiteral("fixtures/callbook/") + name);
}

// Gives an empty array when the file can't be opened, so a missing file fails the comparison that
// uses it rather than this helper.
QByteArray contents(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Walks the whole view in the cursor's own order and leaves the cursor at eof, so a caller that
// needs a current record must move it again.
QStringList calls(Cursor &c) {
    QStringList out;
    for (c.first(); !c.eof(); c.next()) out << c.text(QStringLiteral("ZNAK"));
    return out;
}

// What GDAL reads of the table: "ZNAK|IMIE|ADRES" per live record, in file order.
QStringList gdalReads(const QString &dbf, const QString &ogrinfo) {
    // ogrinfo is run read-only (-ro) over all layers (-al) with the summary suppressed (-q), so
    // that only the feature dumps of "NAME (type) = value" lines remain.
    QProcess p;
    p.start(ogrinfo, {QStringLiteral("-ro"), QStringLiteral("-al"), QStringLiteral("-q"), dbf});
    p.waitForFinished(-1);
    QStringList out;
    QString call, name, address;
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
        const QString t = line.trimmed();
        // The value is everything after the first " = ", so a value that itself contains " = " is
        // kept whole.
        const auto value = [&t] { return t.section(QStringLiteral(" = "), 1); };
        if (t.startsWith(QStringLiteral("ZNAK "))) call = value();
        if (t.startsWith(QStringLiteral("ADRES "))) address = value();
        if (t.startsWith(QStringLiteral("IMIE "))) name = value();
        // A record is emitted when its WOJ line is seen, which relies on WOJ being printed after
        // ZNAK, IMIE and ADRES; a field line missing from a feature leaves the previous feature's
        // value in place.
        if (t.startsWith(QStringLiteral("WOJ "))) out << call + u'|' + name + u'|' + address;
    }
    return out;
}

// Each test gets its own copy of the fixture in a fresh temporary directory, so edits never reach
// the checked-in files.
struct CallbookFile : ::testing::Test {
    QTemporaryDir dir;
    // Initialised after dir because it is declared after it; the relative path stacje/sp.dbf is
    // the name the table definition expects.
    QString dbf = dir.filePath(QStringLiteral("stacje/sp.dbf"));
    CallbookFile() {
        QDir(dir.path()).mkpath(QStringLiteral("stacje"));
        QFile::copy(fixture("sp.dbf"), dbf);
        QFile::copy(fixture("sp.cpg"), dir.filePath(QStringLiteral("stacje/sp.cpg")));
        // Owner read and write are set explicitly, because a copied file keeps the source's
        // permissions and the tests write to it.
        QFile::setPermissions(dbf, QFile::ReadOwner | QFile::WriteOwner);
        // An empty SP.MDX is created because opening the table is refused when the index file is
        // absent; only its existence matters, not its contents.
        QFile(dir.filePath(QStringLiteral("stacje/SP.MDX"))).open(QIODevice::WriteOnly);
    }
    std::unique_ptr<Cursor> open() { return Cursor::open(dbf, &tables::callbook()); }
};

TEST_F(CallbookFile, AnotherWritersTableIsReadSearchedAndEditedAndStaysReadable) {
    auto c = open();
    // The fixture holds five records; the one flagged deleted (SQ2GONE, as the later checks show)
    // must not appear. The sort puts lowercase sp5low after every uppercase call sign.
    EXPECT_EQ(calls(*c), QStringList({"SP1AAA", "SP3ABCDEFGH", "SP9XYZ", "sp5low"})) << "deleted record unseen";
    // A successful search leaves the cursor on the found record, which is why the next two lines
    // read its IMIE and ADRES.
    ASSERT_EQ(callbook::search(*c, QStringLiteral("SP9XYZ"), callbook::SearchBy::EnterKey).text,
              QStringLiteral("Znaleziony znak SP9XYZ"));
    EXPECT_EQ(c->text(QStringLiteral("IMIE")), QStringLiteral("Łukasz")) << "read in windows-1250";
    EXPECT_EQ(c->text(QStringLiteral("ADRES")), QStringLiteral("30-001 Kraków, ul. Długa 5"));
    // Searching SP5LOW finds the record stored as sp5low, and the message reports the stored
    // spelling, not the typed one.
    EXPECT_EQ(callbook::search(*c, QStringLiteral("SP5LOW"), callbook::SearchBy::Button).text,
              QStringLiteral("Znaleziony znak sp5low"));
    EXPECT_EQ(callbook::search(*c, QStringLiteral("SQ2GONE"), callbook::SearchBy::Button).text,
              QStringLiteral("Brak w bazie szukanego znaku SQ2GONE"));

    // Edit, insert and delete, with Polish letters.
    c->locate(QStringLiteral("ZNAK"), QStringLiteral("SP9XYZ"), false);
    // Each edit/post pair rewrites an existing record; renaming SP1AAA to SP8AAA moves it in the
    // sorted view but, as the GDAL check shows, not in the file.
    c->edit();
    c->setValue(QStringLiteral("IMIE"), QStringLiteral("Łucja"));
    c->post();
    c->locate(QStringLiteral("ZNAK"), QStringLiteral("SP1AAA"), false);
    c->edit();
    c->setValue(QStringLiteral("ZNAK"), QStringLiteral("SP8AAA"));
    c->post();
    // The new record is appended to the file: GDAL lists SP4NEW last although it sorts second.
    c->insert();
    c->setValue(QStringLiteral("ZNAK"), QStringLiteral("SP4NEW"));
    c->setValue(QStringLiteral("ADRES"), QStringLiteral("90-001 Łódź, ul. Piotrkowska 1"));
    c->setValue(QStringLiteral("IMIE"), QStringLiteral("Żaneta"));
    c->post();
    c->locate(QStringLiteral("ZNAK"), QStringLiteral("sp5low"), false);
    c->remove();
    // SP1AAA is gone because it was renamed, and sp5low because it was removed.
    EXPECT_EQ(calls(*c), QStringList({"SP3ABCDEFGH", "SP4NEW", "SP8AAA", "SP9XYZ"}));

    // The file keeps its code page and its deleted records stay flagged, not removed.
    EXPECT_EQ(contents(dir.filePath(QStringLiteral("stacje/sp.cpg"))), contents(fixture("sp.cpg")));
    const QByteArray disk = contents(dbf);
    // A deleted record stays in the file with the '*' flag byte directly before its first field,
    // ZNAK, so each pattern appears exactly once.
    EXPECT_EQ(disk.count("*SQ2GONE"), 1);
    EXPECT_EQ(disk.count("*sp5low"), 1);
    EXPECT_TRUE(
        disk.contains("90-001 \xA3\xF3"
                      "d\x9F"))
        << "Łódź in windows-1250";
    // A freshly opened cursor reads the same list, so every change reached the disk.
    EXPECT_EQ(calls(*open()), calls(*c));

    const QString ogrinfo = QStandardPaths::findExecutable(QStringLiteral("ogrinfo"));
    // Everything before this point holds without GDAL; only the cross-check with another reader is
    // skipped.
    if (ogrinfo.isEmpty()) GTEST_SKIP() << "GDAL's ogrinfo (Debian package gdal-bin) is not installed";
    EXPECT_EQ(gdalReads(dbf, ogrinfo), QStringList({"SP9XYZ|Łucja|30-001 Kraków, ul. Długa 5",
                                                    "SP8AAA|Zbigniew|70-001 Szczecin, ul. Wały Chrobrego 1",
                                                    "SP3ABCDEFGH|Bożena|60-001 Poznań, ul. Święty Marcin 9",
                                                    "SP4NEW|Żaneta|90-001 Łódź, ul. Piotrkowska 1"}));
}

TEST_F(CallbookFile, RecordsAnotherProgramAppendedAreKept) {
    const QString ogr2ogr = QStandardPaths::findExecutable(QStringLiteral("ogr2ogr"));
    if (ogr2ogr.isEmpty()) GTEST_SKIP() << "GDAL's ogr2ogr (Debian package gdal-bin) is not installed";
    auto c = open();
    // The cursor reads its view before ogr2ogr appends to the file, so the insert below works from
    // a record count that is out of date.
    c->last();
    const QString csv = dir.filePath(QStringLiteral("extra.csv"));
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The CSV carries the callbook's five columns, with UTF-8 text containing Polish letters.
    f.write(
        "ZNAK,ADRES,IMIE,LOK,WOJ\nSP6OTHER,\"50-001 Wroc\xC5\x82"
        "aw\",W\xC5\x82"
        "adek,JO81LC,DS\n");
    f.close();
    // -append adds to the existing table, and -nln sp names the target layer to match it; a
    // nonzero exit status stops the test.
    ASSERT_EQ(
        QProcess::execute(ogr2ogr, {QStringLiteral("-append"), dbf, csv, QStringLiteral("-nln"), QStringLiteral("sp")}),
        0);

    // Our insert comes after the other program's record, never over it; a search sees both.
    c->insert();
    c->setValue(QStringLiteral("ZNAK"), QStringLiteral("SP2OURS"));
    c->post();
    EXPECT_EQ(callbook::search(*c, QStringLiteral("SP6OTHER"), callbook::SearchBy::Button).text,
              QStringLiteral("Znaleziony znak SP6OTHER"));
    EXPECT_EQ(c->text(QStringLiteral("IMIE")), QStringLiteral("Władek"));
    // A new cursor sees the other program's record and ours, both in sorted order.
    EXPECT_EQ(calls(*open()), QStringList({"SP1AAA", "SP2OURS", "SP3ABCDEFGH", "SP6OTHER", "SP9XYZ", "sp5low"}));
    const QStringList gdal = gdalReads(dbf, QStandardPaths::findExecutable(QStringLiteral("ogrinfo")));
    // In file order, GDAL lists the four live fixture records, then SP6OTHER at index 4 and
    // SP2OURS at index 5, which shows our record did not take the appended record's slot.
    ASSERT_EQ(gdal.size(), 6) << gdal.join(u'\n').toStdString();
    EXPECT_EQ(gdal[4], QStringLiteral("SP6OTHER|Władek|50-001 Wrocław"));
    EXPECT_TRUE(gdal[5].startsWith(QStringLiteral("SP2OURS|")));
}

// The call-sign order is read from the file in one pass of our own; what it reads must be what
// the records show, for blanks around a value, letters outside ASCII and deleted records alike.
TEST_F(CallbookFile, OrderReadsTheCallSignsAsTheRecordsShowThem) {
    // Both fixture files are removed so the table is rebuilt from scratch, and without a .cpg its
    // code page comes only from the LDID value given to DBFCreateEx.
    QFile::remove(dbf);
    QFile::remove(dir.filePath(QStringLiteral("stacje/sp.cpg")));
    DBFHandle h = DBFCreateEx(QFile::encodeName(dbf).constData(), "LDID/200");
    // Every field of the callbook definition is created as text with its declared width, so the
    // table passes the open-time field check.
    for (const FieldDef &f : tables::callbook().fields)
        DBFAddField(h, f.name.toLatin1().constData(), FTString, f.size, 0);
    // Long shared beginnings, letters past Latin-1 at different places, blanks, a deleted record.
    const char *raw[] = {"  SP2LEAD",
                         "SP9\xA3\xD3"
                         "D",
                         "SQ1GONE",
                         "sp1low",
                         "SP1HIGH",
                         "",
                         "SP3ABCDEFGH",
                         "SP3ABCDEFGA",
                         "SP3ABCDEFG",
                         "SP3ABCDEF\xA3",
                         "SP9\xA3"
                         "A",
                         "SP9\xA3",
                         "SP9\xFF",
                         "SP9\xB3"
                         "Z",
                         "SP9Z",
                         "HF0A"};
    const int n = int(std::size(raw));
    // The raw bytes are written into ZNAK without conversion, exactly as another program would
    // store them; writing row r also creates that record.
    for (int r = 0; r < n; ++r) DBFWriteAttributeDirectly(h, r, 0, const_cast<char *>(raw[r]));
    // Record 2 (SQ1GONE) is flagged deleted, so it is dropped from the expected list below.
    DBFMarkRecordDeleted(h, 2, 1);
    DBFClose(h);

    Codepage cp(QStringLiteral("CP1250"));
    QStringList expected;
    for (int r = 0; r < n; ++r)
        if (r != 2) expected << cp.decode(raw[r]).trimmed();
    // The expected order is QString's ordering by UTF-16 code units, so it is case-sensitive and
    // places the empty call sign first.
    std::sort(expected.begin(), expected.end());
    auto c = open();
    EXPECT_EQ(calls(*c), expected);
    // The empty value sorts first, and "  SP2LEAD" sorts as SP2LEAD because its leading blanks are
    // trimmed.
    EXPECT_EQ(calls(*c).mid(0, 4), QStringList({"", "HF0A", "SP1HIGH", "SP2LEAD"}));
    // For each record the cursor steps away and then locates the call sign back case-sensitively;
    // since every call sign is distinct, the locate must land on the same position. The loop's own
    // next() then continues from there.
    for (c->first(); !c->eof(); c->next()) {
        const QString call = c->text(QStringLiteral("ZNAK"));
        const qint64 at = c->recNo();
        c->next();
        EXPECT_TRUE(c->locate(QStringLiteral("ZNAK"), call, false)) << call.toStdString();
        EXPECT_EQ(c->recNo(), at) << call.toStdString();
    }
    // A lowercase search ignoring case finds a stored value whose letters beyond ASCII differ only
    // in case.
    EXPECT_TRUE(c->locate(QStringLiteral("ZNAK"), QStringLiteral("sp9łód"), true));
    // The deleted record is not found even though its bytes are still in the file.
    EXPECT_FALSE(c->locate(QStringLiteral("ZNAK"), QStringLiteral("SQ1GONE"), true));
}

}  // namespace
