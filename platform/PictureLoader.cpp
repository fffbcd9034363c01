/*
 * Turns a picture file into an opaque QImage. The file's extension picks a Qt reader format from a
 * fixed table, content sniffing is off, and decoding runs under the process-wide allocation limit.
 * Any alpha channel is flattened onto white. An unknown extension or a failed read ends in
 * LoadError.
 */
#include "platform/PictureLoader.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace dz::picture {

namespace {

struct Kind {
    const char *extension;
    const char *format;  // Qt's image reader
};

// Metafiles (.wmf, .emf) are left out: Qt has no reader for them.
constexpr Kind kKinds[] = {
    {"bmp", "bmp"}, {"ico", "ico"}, {"gif", "gif"}, {"jpg", "jpeg"}, {"jpeg", "jpeg"}, {"png", "png"},
};

// Case-insensitive linear search, so "JPG" and "Jpeg" both map to "jpeg"; an empty or unlisted
// suffix gives nullptr, which loadFile turns into LoadError.
const char *formatFor(const QString &extension) {
    for (const Kind &k : kKinds)
        if (extension.compare(QLatin1String(k.extension), Qt::CaseInsensitive) == 0) return k.format;
    return nullptr;
}

// Images without alpha pass through as they are; the others are painted over a white RGB32 canvas
// of the same size and dots-per-metre.
QImage opaque(const QImage &image) {
    if (!image.hasAlphaChannel()) return image;
    QImage out(image.size(), QImage::Format_RGB32);
    out.setDotsPerMeterX(image.dotsPerMeterX());
    out.setDotsPerMeterY(image.dotsPerMeterY());
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, image);
    return out;
}

}  // namespace

void boundDecoding() { QImageReader::setAllocationLimit(kAllocationLimitMb); }

QStringList knownExtensions() {
    QStringList out;
    for (const Kind &k : kKinds) out << QString::fromLatin1(k.extension);
    return out;
}

QImage loadFile(const QString &fileName) {
    const QString extension = QFileInfo(fileName).suffix();
    const char *format = formatFor(extension);
    if (!format) throw LoadError(QStringLiteral("Unknown picture file extension (.%1)").arg(extension));

    boundDecoding();
    QImageReader reader(fileName, format);
    reader.setAutoDetectImageFormat(false);  // the extension decides, not the content
    reader.setAutoTransform(true);           // photographs upright as their camera says
    QImage image;
    // A reader may report success yet leave a null image, so both cases throw, with a fallback
    // text when the reader gives no message.
    if (!reader.read(&image) || image.isNull()) {
        const QString why = reader.errorString();
        throw LoadError(why.isEmpty() ? QStringLiteral("Unable to read image data") : why);
    }
    return opaque(image);
}

}  // namespace dz::picture
