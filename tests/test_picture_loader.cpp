// The picture loader: the format chosen by the extension, its refusals, and its bound on memory.
#include "data/PictureField.h"
#include "platform/PictureLoader.h"

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace dz;

namespace {

// A 3 × 2 GIF: red, blue, red / red, red, and a transparent last pixel.
const unsigned char kGif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x03, 0x00, 0x02, 0x00, 0xf1, 0x00, 0x00,
                              0xff, 0x00, 0x00, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x21,
                              0xf9, 0x04, 0x01, 0x00, 0x00, 0x02, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x03,
                              0x00, 0x02, 0x00, 0x00, 0x02, 0x03, 0x44, 0x80, 0x52, 0x00, 0x3b};

// A GIF whose screen is 5000 × 5000 though it holds one pixel: decoding it needs about 100 MB.
const unsigned char kHugeGif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x88, 0x13, 0x88, 0x13, 0x80, 0x00, 0x00,
                                  0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00,
                                  0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b};

// Each test gets its own temporary folder. write puts raw bytes in a named file there, save draws
// a picture and saves it there, and refusal gives the LoadError message, or an empty string when
// loadFile succeeds.
struct PictureLoader : ::testing::Test {
    QTemporaryDir dir;

    QString write(const QString &name, const QByteArray &bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        // EXPECT is used rather than ASSERT, since gtest's ASSERT macros cannot be used in a
        // function that returns a value. The path is returned even when the open fails.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // The array is taken by reference to its own type, so N is its exact byte count.
    template <size_t N>
    QString write(const QString &name, const unsigned char (&bytes)[N]) {
        return write(name, QByteArray(reinterpret_cast<const char *>(bytes), int(N)));
    }
    // A picture of `size` in two halves, green on the left and yellow on the right.
    QString save(const QString &name, const char *format, QSize size = {40, 30}) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::yellow);
        // Example: at the default 40 × 30, columns 0 to 19 are green and columns 20 to 39 stay
        // yellow.
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width() / 2; ++x) image.setPixel(x, y, qRgb(0, 128, 0));
        const QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path, format)) << name.toStdString();
        return path;
    }
    static QString refusal(const QString &path) {
        try {
            picture::loadFile(path);
        } catch (const picture::LoadError &e) {
            return e.message();
        }
        return {};
    }
};

// A difference under 24 in each channel lets lossy JPEG pass while still telling green from
// yellow.
bool near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) < 24 && std::abs(qGreen(a) - qGreen(b)) < 24 &&
           std::abs(qBlue(a) - qBlue(b)) < 24;
}

TEST_F(PictureLoader, ReadsEveryKnownKindByItsExtension) {
    struct Case {
        const char *name;
        const char *writtenAs;
    } cases[] = {
        {"a.bmp", "BMP"}, {"b.BMP", "BMP"}, {"c.ico", "ICO"}, {"d.jpg", "JPEG"}, {"e.JPEG", "JPEG"}, {"f.png", "PNG"},
    };
    // Upper-case extensions such as .BMP and .JPEG load like lower-case ones. Every kind, ICO
    // included, must keep its size and both colours and come back without an alpha channel.
    for (const Case &c : cases) {
        const QString path = save(QString::fromLatin1(c.name), c.writtenAs);
        const QImage image = picture::loadFile(path);
        ASSERT_EQ(image.size(), QSize(40, 30)) << c.name;
        EXPECT_TRUE(near(image.pixel(5, 15), qRgb(0, 128, 0))) << c.name;
        EXPECT_TRUE(near(image.pixel(35, 15), qRgb(255, 255, 0))) << c.name;
        EXPECT_FALSE(image.hasAlphaChannel()) << c.name;
    }
}

TEST_F(PictureLoader, AGifGivesItsPictureWithTransparencyOnWhite) {
    const QImage image = picture::loadFile(write(QStringLiteral("t.gif"), kGif));
    ASSERT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 0, 255));
    // The transparent pixel is loaded as opaque white, so no alpha channel survives.
    EXPECT_EQ(image.pixel(2, 1), qRgb(255, 255, 255));
    EXPECT_FALSE(image.hasAlphaChannel());
    // Stored as a bitmap it reads back the same, the transparent pixel white rather than black.
    const QImage stored = picture::toImage(picture::fromImage(image));
    EXPECT_EQ(stored.pixel(2, 1), qRgb(255, 255, 255));
    EXPECT_EQ(stored.pixel(1, 0), qRgb(0, 0, 255));
}

TEST_F(PictureLoader, AnUnknownExtensionIsRefusedNamingIt) {
    const QString bmp = save(QStringLiteral("real.bmp"), "BMP");
    struct Case {
        const char *name;
        const char *message;
    } cases[] = {
        {"card.wmf", "Unknown picture file extension (.wmf)"},
        {"card.EMF", "Unknown picture file extension (.EMF)"},
        {"scan.tif", "Unknown picture file extension (.tif)"},
        {"noextension", "Unknown picture file extension (.)"},
        {"bitmap.bmp.txt", "Unknown picture file extension (.txt)"},
    };
    // The message quotes the last suffix with its case kept: ".EMF" stays upper case, a name
    // without a dot gives "(.)", and "bitmap.bmp.txt" is judged by ".txt".
    for (const Case &c : cases) {
        // A readable bitmap under each name: only the extension decides.
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(QFile::copy(bmp, path)) << c.name;
        EXPECT_EQ(refusal(path), QString::fromLatin1(c.message));
    }
}

TEST_F(PictureLoader, AFileThatIsNotItsFormatIsRefusedWithTheReadersMessage) {
    const QByteArray bmp = [this] {
        QFile f(save(QStringLiteral("whole.bmp"), "BMP"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    QFile png(save(QStringLiteral("real.png"), "PNG"));
    ASSERT_TRUE(png.open(QIODevice::ReadOnly));
    // The cases are: an empty file, plain words, a BMP cut to 40 bytes, PNG bytes under a .bmp
    // name, a GIF cut to 12 bytes and a file that does not exist. Each must be refused with a
    // message other than the unknown-extension one.
    const QString cases[] = {
        write(QStringLiteral("empty.bmp"), QByteArray()),
        write(QStringLiteral("garbage.bmp"), QByteArray("this is not a picture at all, only words")),
        write(QStringLiteral("cut.bmp"), bmp.left(40)),
        write(QStringLiteral("png-named.bmp"), png.readAll()),
        write(QStringLiteral("cut.gif"), QByteArray(reinterpret_cast<const char *>(kGif), 12)),
        dir.filePath(QStringLiteral("missing.jpg")),
    };
    for (const QString &path : cases) {
        const QString why = refusal(path);
        EXPECT_FALSE(why.isEmpty()) << path.toStdString();
        EXPECT_FALSE(why.startsWith(QLatin1String("Unknown picture file extension"))) << path.toStdString();
    }
}

TEST_F(PictureLoader, APictureTooBigToDecodeIsRefusedBeforeItTakesTheMemory) {
    // Qt's own limit would let this one through; the loader's is lower.
    ASSERT_LT(picture::kAllocationLimitMb, 100);
    EXPECT_FALSE(refusal(write(QStringLiteral("huge.gif"), kHugeGif)).isEmpty());
    // Once the loader has run, Qt's global reader limit reads as the loader's own value.
    EXPECT_EQ(QImageReader::allocationLimit(), picture::kAllocationLimitMb);
}

}  // namespace
