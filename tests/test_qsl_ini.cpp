// The settings file of the card designs: reading and writing initialization files, stored colours,
// and the fifteen entries of the call signs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPalette>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <climits>
#include <random>

#include "platform/IniFile.h"
#include "platform/StoredColour.h"
#include "qsl/CardSettings.h"

using namespace dz;

namespace {

// Members are built in declaration order, so `path` and `ini` refer to the temporary folder. The
// file itself exists only after `put`.
struct IniTest : ::testing::Test {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("karta.ini"));
    IniFile ini{path};

    // Replaces the whole file with the given bytes.
    void put(const QByteArray &bytes) const {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray content() const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(IniTest, ReadsIntegersAsTheFileGivesThemAndFallsBackOnAnythingElse) {
    put("[Polozenie znaku]\n"
        "left=10\nhex1=0x1F\nhex2=$FF\nhex3=0X80000008\nneg=-12\nnegHex=-$10\nbig=99999\nwide= 42 \n"
        "letters=abc\nempty=\ntrailing=12px\nover=2147483648\nmin=-2147483648\nhexOver=$100000000\n"
        "[other]\nleft=5\n");
    // -7 is the fallback that marks a refused value. The section is asked for as "polozenie
    // ZNAKU", so the section name, like the keys, is matched without regard to case.
    const struct {
        const char *key;
        int expected;
    } cases[] = {
        {"left", 10},    {"LEFT", 10},     {"hex1", 31},   {"hex2", 255},    {"hex3", colour::kWindowText},
        {"neg", -12},    {"neghex", -16},  {"big", 99999}, {"wide", 42},     {"letters", -7},
        {"empty", -7},   {"trailing", -7}, {"over", -7},   {"min", INT_MIN}, {"hexOver", -7},
        {"missing", -7},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ini.readInteger(QStringLiteral("polozenie ZNAKU"), QString::fromLatin1(c.key), -7), c.expected)
            << c.key;
    // A missing section and a missing file both give the fallback.
    EXPECT_EQ(ini.readInteger(QStringLiteral("nowhere"), QStringLiteral("left"), -7), -7);
    EXPECT_EQ(IniFile(dir.filePath(QStringLiteral("none.ini")))
                  .readString(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("x")),
              QStringLiteral("x"));
}

TEST_F(IniTest, ReadsTheFirstOfTwoEqualSectionsOrKeysAndSkipsComments) {
    // The first matching section and the first matching key win. Spaces and quotes around the
    // value are stripped, and lines starting with ';' are not keys.
    put("; comment=1\r\nkey=outside\r\n[Czcionka]\r\n;typ=Comment\r\ntyp = \"Times New Roman\" \r\ntyp=Second\r\n"
        "[czcionka]\r\nsize=9\r\n");
    EXPECT_EQ(ini.readString(QStringLiteral("Czcionka"), QStringLiteral("typ"), {}), QStringLiteral("Times New Roman"));
    // `size` lies only in the second, differently cased [czcionka] section, which is never read.
    EXPECT_EQ(ini.readInteger(QStringLiteral("Czcionka"), QStringLiteral("size"), -1), -1);
    EXPECT_EQ(ini.readString(QStringLiteral("Czcionka"), QStringLiteral(";typ"), QStringLiteral("d")),
              QStringLiteral("d"));
}

TEST_F(IniTest, WritingKeepsEveryOtherLineInItsPlace) {
    put("; kept by hand\r\n[Kolory]\r\nZNAK = 255\r\nother=1\r\n\r\n[Inne]\r\nx=y\r\n");
    // The key keeps its own spelling and the text before '='; the new value follows '=' with no
    // space, giving "ZNAK =7".
    ini.writeInteger(QStringLiteral("kolory"), QStringLiteral("znak"), 7);                        // replaced in place
    // A new key goes after the section's last key, before the blank line.
    ini.writeInteger(QStringLiteral("Kolory"), QStringLiteral("znak2"), 8);                       // end of its section
    // A missing section is added at the end of the file.
    ini.writeString(QStringLiteral("Czcionka"), QStringLiteral("typ"), QStringLiteral("Arial"));  // new section
    EXPECT_EQ(content(), QByteArray("; kept by hand\r\n[Kolory]\r\nZNAK =7\r\nother=1\r\nznak2=8\r\n\r\n[Inne]\r\n"
                                    "x=y\r\n[Czcionka]\r\ntyp=Arial\r\n"));
    // A file with LF line ends gets LF on the new line, and its unterminated last line is closed.
    put("[a]\nb=1");  // a file of single line ends keeps them
    ini.writeInteger(QStringLiteral("a"), QStringLiteral("c"), 2);
    EXPECT_EQ(content(), QByteArray("[a]\nb=1\nc=2\n"));
}

TEST_F(IniTest, AFileThatCannotBeWrittenIsReportedWithItsFullPathAndLeftAsItWas) {
    // The error message carries the absolute path.
    ASSERT_TRUE(QDir().mkdir(path));  // a folder where the file should be
    try {
        ini.writeInteger(QStringLiteral("Kolory"), QStringLiteral("znak"), 1);
        FAIL() << "no error";
    } catch (const IniWriteError &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Unable to write to ") + QDir(path).absolutePath());
    }
    const IniFile missingFolder(dir.filePath(QStringLiteral("no/such/karta.ini")));
    // A missing folder is not created; the write throws.
    EXPECT_THROW(missingFolder.writeInteger(QStringLiteral("a"), QStringLiteral("b"), 1), IniWriteError);
}

// Random bytes must never break the reader, and a value written into any such file reads back.
TEST_F(IniTest, RandomFilesNeverBreakReadingAndKeepWhatIsWritten) {
    // A fixed seed makes the 200 rounds repeat exactly.
    std::mt19937 rng(20261212);
    const QByteArray alphabet("[]=;$x0123456789-abcKOLRYznak \t\r\n\"");
    for (int round = 0; round < 200; ++round) {
        QByteArray bytes(int(rng() % 400), '\0');
        // Odd rounds use any byte; even rounds use only characters of the file's syntax.
        for (char &c : bytes) c = char(round % 2 ? rng() % 256 : alphabet[int(rng() % alphabet.size())]);
        put(bytes);
        const QString section = round % 3 ? QStringLiteral("Kolory") : QStringLiteral("kOLORY");
        int value = 0;
        (void)ini.readString(section, QStringLiteral("znak"), QString());
        const int read = ini.readInteger(section, QStringLiteral("znak"), 12345);
        // The read either falls back or the raw string parses as an integer.
        EXPECT_TRUE(read == 12345 ||
                    IniFile::parseInteger(ini.readString(section, QStringLiteral("znak"), {}), &value));
        const int written = int(rng());
        ini.writeInteger(section, QStringLiteral("znak"), written);
        // Read back with other letter case. On failure the bytes print in hex, so the case can be
        // rebuilt.
        ASSERT_EQ(ini.readInteger(QStringLiteral("Kolory"), QStringLiteral("ZNAK"), 12345), written)
            << bytes.toHex().toStdString();
    }
}

TEST(ProgramSettings, TheFileLivesBesideTheProgramWhereItMayWriteThere) {
    // An empty folder selects the default place; the fixture's folder is restored right after.
    const QString old = setProgramSettingsFolder(QString());
    const QString path = programSettingsPath(QStringLiteral("karta.ini"));
    setProgramSettingsFolder(old);
    if (QFileInfo(QCoreApplication::applicationDirPath()).isWritable())
        EXPECT_EQ(path, QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("karta.ini")));
    else
        EXPECT_TRUE(path.startsWith(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)));
    // Once the old folder is restored, paths follow it again.
    EXPECT_EQ(programSettingsPath(QStringLiteral("karta.ini")), QDir(old).filePath(QStringLiteral("karta.ini")));
}

TEST(StoredColour, EveryValueRoundTripsAndDrawsAsItSays) {
    QTemporaryDir dir;
    const IniFile ini(dir.filePath(QStringLiteral("c.ini")));
    // kWindowText, the int limits and values with high bits set all round-trip.
    for (qint32 v : {colour::kWindowText, qint32(255), qint32(0), qint32(-1), qint32(INT_MIN), qint32(INT_MAX),
                     qint32(0x00FFFFFF), qint32(0x80000018)}) {
        ini.writeInteger(QStringLiteral("Kolory"), QStringLiteral("znak"), v);
        EXPECT_EQ(ini.readInteger(QStringLiteral("Kolory"), QStringLiteral("znak"), 1), v);
    }
    EXPECT_EQ(colour::kWindowText, -2147483640);
    EXPECT_EQ(colour::toColour(255), QColor(255, 0, 0));
    // The int holds 0x00BBGGRR: 0x00804020 is red 0x20, green 0x40, blue 0x80.
    EXPECT_EQ(colour::toColour(0x00804020), QColor(0x20, 0x40, 0x80));
    EXPECT_EQ(colour::fromRgb(QColor(0x20, 0x40, 0x80)), 0x00804020);
    // kWindowText draws in the application palette's text colour.
    EXPECT_EQ(colour::toColour(colour::kWindowText), QApplication::palette().color(QPalette::Text));
}

TEST(CardSettings, SizesConvertBetweenPointsAndPixelsWithoutLoss) {
    EXPECT_EQ(cards::pointsToPixels(63), 84);
    EXPECT_EQ(cards::pixelsToPoints(84), 63);
    EXPECT_EQ(cards::pointsToPixels(50), 67);
    EXPECT_EQ(cards::pixelsToPoints(67), 50);
    EXPECT_EQ(cards::pointsToPixels(8), 11);
    // A huge size saturates at INT_MAX.
    EXPECT_EQ(cards::pointsToPixels(INT_MAX), INT_MAX);  // no overflow from a wild file
}

TEST_F(IniTest, TheFifteenEntriesAreWrittenInTheirOrderAndReadBack) {
    std::array<cards::CallSign, 3> signs{cards::builtIn(0), cards::builtIn(1), cards::builtIn(2)};
    // Writing into an empty file produces the sections Kolory, Polozenie znaku and Czcionka, each
    // with entries in face order.
    cards::writeAll(ini, signs);
    EXPECT_EQ(content(), QByteArray("[Kolory]\r\nznak=-2147483640\r\nznak2=-2147483640\r\nznak3=-2147483640\r\n"
                                    "[Polozenie znaku]\r\nLeft=70\r\nTop=24\r\nLeft2=72\r\nTop2=88\r\nLeft3=40\r\n"
                                    "Top3=40\r\n[Czcionka]\r\ntyp=Arial\r\nsize=63\r\ntyp2=Arial\r\nsize2=63\r\n"
                                    "typ3=Arial\r\nsize3=50\r\n"));
    // Face, points, colour and position for design 2, with the position off the face.
    signs[1] = {QStringLiteral("Liberation Serif"), 40, 255, {-30, 900}};
    cards::writeAll(ini, signs);
    EXPECT_EQ(cards::read(ini, 1, cards::builtIn(1)), signs[1]);
    // When the file holds the entries, the `{}` fallback is not used.
    EXPECT_EQ(cards::read(ini, 0, {}), cards::builtIn(0));
}

}  // namespace
