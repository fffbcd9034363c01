/*
 * Converts between images and the stored picture-field form. fromImage encodes an image as BMP and
 * wraps it with the header. toImage unwraps the header through bitmapBytes, which passes
 * headerless values through unchanged, and then decodes the BMP.
 */
#include "data/PictureField.h"

#include <QBuffer>
#include <QtEndian>

namespace dz::picture {

namespace {
constexpr int headerSize = 8;
constexpr quint16 pictureCount = 1;
constexpr quint16 bitmapType = 0x0100;
}  // namespace

QByteArray wrap(const QByteArray &bmpFile) {
    QByteArray out(headerSize, '\0');
    auto *p = reinterpret_cast<uchar *>(out.data());
    qToLittleEndian<quint16>(pictureCount, p);
    qToLittleEndian<quint16>(bitmapType, p + 2);
    // The length counts only the BMP bytes after the header, and bitmapBytes checks it exactly.
    qToLittleEndian<qint32>(qint32(bmpFile.size()), p + 4);
    out.append(bmpFile);
    return out;
}

QByteArray bitmapBytes(const QByteArray &stored) {
    // Anything shorter than the header is taken as bare data.
    if (stored.size() < headerSize) return stored;
    const auto *p = reinterpret_cast<const uchar *>(stored.constData());
    const bool hasHeader = qFromLittleEndian<quint16>(p) == pictureCount
                           && qFromLittleEndian<quint16>(p + 2) == bitmapType
                           && qFromLittleEndian<qint32>(p + 4) == stored.size() - headerSize;
    return hasHeader ? stored.mid(headerSize) : stored;
}

QByteArray fromImage(const QImage &image) {
    if (image.isNull()) return {};
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    // A failed BMP encoding gives empty bytes, as a null image does.
    if (!image.save(&buffer, "BMP")) return {};
    return wrap(bmp);
}

QImage toImage(const QByteArray &stored) {
    QImage image;
    if (stored.isEmpty()) return image;
    // Undecodable bytes give a null image rather than a partly loaded one.
    if (!image.loadFromData(bitmapBytes(stored), "BMP")) return QImage();
    return image;
}

}  // namespace dz::picture
