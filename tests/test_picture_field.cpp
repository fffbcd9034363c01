/*
 * Checks how stored picture values are read and written. A 7 × 5 sample image with a different
 * colour at each pixel is saved as a BMP, sometimes behind an 8-byte header built by header(). In
 * each case, the header is stripped only when its count is 1 and its length equals the bytes that
 * follow; otherwise bitmapBytes returns the value untouched. The round trip checks that fromImage
 * writes such a header before a BMP.
 */
#include "data/PictureField.h"

#include <QBuffer>
#include <QColor>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

QImage sample() {
    QImage img(7, 5, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, qRgb(x * 30, y * 50, (x + y) * 10));
    return img;
}

QByteArray bmpFile() {
    QByteArray bmp;
    QBuffer buf(&bmp);
    buf.open(QIODevice::WriteOnly);
    sample().save(&buf, "BMP");
    return bmp;
}

// Count, type and length are written little-endian at offsets 0, 2 and 4.
QByteArray header(quint16 count, quint16 type, qint32 length) {
    QByteArray h(8, '\0');
    auto *p = reinterpret_cast<uchar *>(h.data());
    qToLittleEndian(count, p);
    qToLittleEndian(type, p + 2);
    qToLittleEndian(length, p + 4);
    return h;
}

struct Case {
    const char *name;
    QByteArray stored;
    QByteArray bitmap;  // what bitmapBytes must return
    bool decodes;
};

// Example: HeaderOverGarbage's header says 4 and four bytes follow, so the header is stripped, yet
// those bytes do not decode. WrongLength claims one byte more than follows, so it is kept whole.
std::vector<Case> cases() {
    const QByteArray bmp = bmpFile();
    const QByteArray shortHeader = header(1, 0x0100, 0).left(5);
    const QByteArray wrongLength = header(1, 0x0100, qint32(bmp.size() + 1)) + bmp;
    const QByteArray wrongCount = header(2, 0x0100, qint32(bmp.size())) + bmp;
    const QByteArray headerOnGarbage = header(1, 0x0100, 4) + QByteArray("\x01\x02\x03\x04", 4);
    const QByteArray garbage = QByteArray("BM\xff\xff\xff\x7f") + QByteArray(40, '\xee');
    return {
        {"WithHeader", header(1, 0x0100, qint32(bmp.size())) + bmp, bmp, true},
        {"PlainBmp", bmp, bmp, true},
        {"WrongLengthReadFromStart", wrongLength, wrongLength, false},
        {"WrongCountReadFromStart", wrongCount, wrongCount, false},
        {"TooShort", shortHeader, shortHeader, false},
        {"HeaderOnlyEight", header(1, 0x0100, 0), QByteArray(), false},
        {"HeaderOverGarbage", headerOnGarbage, headerOnGarbage.mid(8), false},
        {"Garbage", garbage, garbage, false},
        {"Empty", QByteArray(), QByteArray(), false},
    };
}

}  // namespace

TEST(PictureField, StoredValuesAreReadAsTheirHeaderSays) {
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dz::picture::bitmapBytes(c.stored), c.bitmap);
        const QImage img = dz::picture::toImage(c.stored);
        EXPECT_EQ(!img.isNull(), c.decodes);
        if (c.decodes) {
            EXPECT_EQ(img.size(), sample().size());
        }
    }
}

TEST(PictureField, ImageRoundTripKeepsEveryPixel) {
    const QByteArray stored = dz::picture::fromImage(sample());
    ASSERT_GT(stored.size(), 8);
    // The length field equals the stored size less the 8 header bytes, and the BMP's "BM"
    // signature follows at once.
    EXPECT_EQ(stored.left(8), header(1, 0x0100, qint32(stored.size() - 8)));
    EXPECT_EQ(stored.mid(8, 2), QByteArray("BM"));
    const QImage back = dz::picture::toImage(stored);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), sample());
    // A null image is stored as no bytes at all.
    EXPECT_TRUE(dz::picture::fromImage(QImage()).isEmpty());
}
