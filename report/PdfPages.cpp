/*
 * Opens a PDF file with QtPdf and draws each page as a picture stretched to the paper size at the
 * painter's resolution. The constructor throws when the file will not load or has no pages. The
 * title comes from the PDF's metadata, or else from the file name. Rendering never goes above 300
 * dpi; higher-resolution devices get the picture scaled up by the painter.
 */
#include "report/PdfPages.h"

#include <QFileInfo>
#include <QPainter>
#include <stdexcept>

namespace dz::report {

namespace {
// A printer's full resolution would make a picture of a few hundred megabytes per page.
constexpr double kMaxDpi = 300;
}  // namespace

PdfPages::PdfPages(const QString &path) {
    const QPdfDocument::Error error = document_.load(path);
    if (error != QPdfDocument::Error::None || document_.pageCount() < 1)
        throw std::runtime_error(QStringLiteral("Nie można otworzyć pliku %1: to nie jest czytelny plik PDF.")
                                     .arg(QFileInfo(path).fileName())
                                     .toStdString());
    title_ = document_.metaData(QPdfDocument::MetaDataField::Title).toString();
    if (title_.isEmpty()) title_ = QFileInfo(path).fileName();
}

int PdfPages::pageCount() const {
    return document_.pageCount();
}

QSizeF PdfPages::pageSizeMm() const {
    // Points are 1/72 inch: 595 x 842 pt comes to 209.9 x 297.0 mm.
    return document_.pagePointSize(0) * (25.4 / 72.0);  // the preview shows every page at the first one's size
}

void PdfPages::drawPage(QPainter &painter, int pageNumber) {
    const QPaintDevice *device = painter.device();
    const QSizeF mm = document_.pagePointSize(pageNumber - 1) * (25.4 / 72.0);
    const QSizeF target(mmToPixels(mm.width(), device->logicalDpiX()), mmToPixels(mm.height(), device->logicalDpiY()));
    // A 1200 dpi printer gives a scale of 0.25, so the page is rendered at 300 dpi. Devices at or
    // below 300 dpi render at full size.
    const double scale = std::min(1.0, kMaxDpi / device->logicalDpiX());
    const QImage image = document_.render(pageNumber - 1, (target * scale).toSize());
    painter.drawImage(QRectF(QPointF(0, 0), target), image);
}

}  // namespace dz::report
