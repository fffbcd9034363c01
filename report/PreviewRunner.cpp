/*
 * Produces a report and runs its preview inside a local event loop, returning when the preview
 * closes or the application quits. Two file-level values allow one preview at a time. producing
 * blocks a new request while produce() runs. shown points to the open preview and clears itself
 * when that preview is destroyed, which happens as previewReport returns. The wait cursor covers
 * only the producing step.
 */
#include "report/PreviewRunner.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QGuiApplication>
#include <QPointer>
#include <QPrinter>
#include <QScopeGuard>

#include "platform/Timing.h"
#include "report/BandReport.h"
#include "report/ReportPreview.h"

namespace dz::report {

namespace {
bool producing = false;
// QPointer becomes null by itself once the preview on previewReport's stack is destroyed.
QPointer<ReportPreview> shown;
}  // namespace

ReportPreview *openPreview() {
    return shown.data();
}

void previewReport(BandReport &report, std::unique_ptr<QPrinter> &printer, QWidget *owner) {
    if (producing) return;
    if (shown) {
        // A second preview would nest a second wait for the first to close.
        shown->raise();
        shown->activateWindow();
        return;
    }
    const qint64 start = timing::nsSinceProgramStart();
    {
        producing = true;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // The guard resets the flag and the cursor even when produce() throws.
        const auto done = qScopeGuard([] {
            producing = false;
            QGuiApplication::restoreOverrideCursor();
        });
        report.produce();
    }
    ReportPreview preview(report, printer, owner);
    preview.setWindowFlag(Qt::Window);
    QEventLoop loop;
    QObject::connect(&preview, &ReportPreview::closed, &loop, &QEventLoop::quit);
    // Quitting the application also ends the wait, so the preview is destroyed before the program
    // exits.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
    shown = &preview;
    timing::reportAfterPaint(preview.PageImage, "preview", start,
                             [&preview] { return QStringLiteral("pages=%1").arg(preview.pageCount()); });
    preview.showMaximized();
    preview.setFocus();
    loop.exec();
}

}  // namespace dz::report
