/*
 * Sends the pages of any PageSource to a paged device: a PDF file or a printer. fitDevice sets the
 * paper to the source's page size with no margins, so that drawPage's origin is the paper corner.
 * drawPages draws a clamped page range and calls the progress callback after each page; a false
 * return stops the output. savePdf writes through a QSaveFile and drops the file when output
 * stops. printPages aborts the printer job instead. Failures throw std::runtime_error with Polish
 * messages.
 */
#include "report/ReportOutput.h"

#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <stdexcept>

#include "report/PageSource.h"

namespace dz::report {

namespace {
std::runtime_error failure(const QString &text) {
    return std::runtime_error(text.toStdString());
}
}  // namespace

// A landscape page is given as its portrait size plus an orientation: 297 x 210 mm becomes 210 x
// 297 mm, landscape.
void fitDevice(PageSource &source, QPagedPaintDevice &device) {
    const QSizeF mm = source.pageSizeMm();
    const bool landscape = mm.width() > mm.height();
    const QSizeF portrait = landscape ? mm.transposed() : mm;
    QPageLayout layout(QPageSize(portrait, QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
    layout.setMode(QPageLayout::FullPageMode);
    device.setPageLayout(layout);
}

// from is raised to 1 and to is capped at the page count. If from is past to, no page is drawn,
// but the painter is still started and ended.
bool drawPages(PageSource &source, QPagedPaintDevice &device, int from, int to, const Progress &progress) {
    from = qMax(1, from);
    to = qMin(source.pageCount(), to);
    QPainter painter;
    if (!painter.begin(&device)) throw failure(QStringLiteral("Nie można rozpocząć wydruku."));
    const int total = qMax(0, to - from + 1);
    for (int page = from; page <= to; ++page) {
        // A new page is started only between pages, because beginning the painter opens the first
        // one.
        if (page > from && !device.newPage())
            throw failure(QStringLiteral("Nie można rozpocząć nowej strony wydruku."));
        source.drawPage(painter, page);
        // Progress counts the pages done from 1 up to total.
        if (progress && !progress(page - from + 1, total)) {
            painter.end();
            return false;
        }
    }
    painter.end();
    return true;
}

bool savePdf(PageSource &source, const QString &path, int from, int to, const Progress &progress) {
    // Written beside the chosen name and renamed into place at the end, so a stop or a failure
    // never leaves half a file under that name.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw failure(
            QStringLiteral("Nie można zapisać pliku %1: %2.").arg(QFileInfo(path).fileName(), file.errorString()));
    bool done = false;
    {
        QPdfWriter writer(&file);
        writer.setTitle(source.pageTitle());
        writer.setCreator(QStringLiteral("Dazudadu"));
        // At 600 dpi a 0.1 mm rule is about 2.4 px wide.
        writer.setResolution(600);
        fitDevice(source, writer);
        // The writer lives in its own scope, so it is gone before the file is committed or
        // cancelled.
        done = drawPages(source, writer, from, to, progress);
    }
    if (!done) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        throw failure(
            QStringLiteral("Nie można zapisać pliku %1: %2.").arg(QFileInfo(path).fileName(), file.errorString()));
    return true;
}

bool printPages(PageSource &source, QPrinter &printer, int from, int to, const Progress &progress) {
    // Full-page mode puts the painter's origin at the paper corner, as drawPage requires.
    printer.setFullPage(true);
    const bool done = drawPages(source, printer, from, to, progress);
    // Aborting discards the partly sent job when progress asks to stop.
    if (!done) printer.abort();
    return done;
}

}  // namespace dz::report
