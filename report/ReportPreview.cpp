/*
 * Shows a report one page at a time in a scrolling window, drawing only the page on screen at the
 * chosen zoom and keeping a few drawn pages in a small cache keyed by page, resolution and pixel
 * ratio. Every page move goes through showPage, which clamps the number, renders the page and then
 * brings the page box, status text and paging buttons into step. Zoom changes and resizes clear
 * the cache and render again. Printing and PDF saving pass page ranges to the output functions
 * through runWithProgress, whose progress dialog can stop them between pages. Opening a PDF swaps
 * in a page source this window owns, and everything after that reads from it.
 */
#include "report/ReportPreview.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolBar>
#include <QWheelEvent>

#include "controls/Guard.h"
#include "controls/Window.h"
#include "platform/Timing.h"
#include "report/PageSource.h"
#include "report/PdfPages.h"
#include "report/ReportOutput.h"

namespace dz::report {

namespace {
// The cache holds at most this many pixmaps. When it is full it is emptied completely before the
// next page goes in, so after paging through pages 1 to 5 only page 5 is left.
constexpr int kCachedPages = 4;
constexpr int kGap = 12;  // grey around the paper, in pixels
const QString kPdfFilter = QStringLiteral("Pliki PDF (*.pdf)");
}  // namespace

// printer_ binds to the caller's pointer, so a printer made or set up here outlives this window
// and is reused by the next preview. The first page is drawn last, once the scroll area and status
// widgets it needs exist.
ReportPreview::ReportPreview(PageSource &report, std::unique_ptr<QPrinter> &printer, QWidget *parent)
    : QMainWindow(parent), source_(&report), printer_(printer) {
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(report.pageTitle());

    ToolBar1 = addToolBar(QStringLiteral("Podgląd"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ZoomPage = action("ZoomPage", QStringLiteral("Cała strona"), QStringLiteral("zoompage"), {},
                      &ReportPreview::ZoomPageClick);
    ZoomWidth = action("ZoomWidth", QStringLiteral("Szerokość strony"), QStringLiteral("zoomwidth"), {},
                       &ReportPreview::ZoomWidthClick);
    Zoom100 = action("Zoom100", QStringLiteral("100 %"), QStringLiteral("zoom100"), {}, &ReportPreview::Zoom100Click);
    auto *zooms = new QActionGroup(this);  // the zoom in use stays pressed
    for (QAction *a : {ZoomPage, ZoomWidth, Zoom100}) {
        a->setCheckable(true);
        zooms->addAction(a);
    }
    ZoomPage->setChecked(true);
    ToolBar1->addSeparator();
    First = action("First", QStringLiteral("Pierwsza"), QStringLiteral("first"), Qt::CTRL | Qt::Key_Home,
                   &ReportPreview::FirstClick);
    Prior = action("Prior", QStringLiteral("Poprzednia"), QStringLiteral("prior"), Qt::Key_PageUp,
                   &ReportPreview::PriorClick);
    PageBox = new QSpinBox(this);
    PageBox->setObjectName(QStringLiteral("PageBox"));
    PageBox->setAccessibleName(QStringLiteral("Przejdź do strony"));
    PageBox->setToolTip(QStringLiteral("Przejdź do strony"));
    PageBox->setKeyboardTracking(false);  // go to the page on Enter, not at every digit typed
    PageBox->setMinimumWidth(90);
    ToolBar1->addWidget(PageBox);
    Next =
        action("Next", QStringLiteral("Następna"), QStringLiteral("next"), Qt::Key_PageDown, &ReportPreview::NextClick);
    Last = action("Last", QStringLiteral("Ostatnia"), QStringLiteral("last"), Qt::CTRL | Qt::Key_End,
                  &ReportPreview::LastClick);
    ToolBar1->addSeparator();
    PageSetup = action("PageSetup", QStringLiteral("Ustawienia drukarki"), QStringLiteral("pagesetup"), {},
                       &ReportPreview::PageSetupClick);
    Print = action("Print", QStringLiteral("Drukuj"), QStringLiteral("print"), QKeySequence::Print,
                   &ReportPreview::PrintClick);
    SavePdf = action("SavePdf", QStringLiteral("Zapisz PDF"), QStringLiteral("pdf"), QKeySequence::Save,
                     &ReportPreview::SavePdfClick);
    Open = action("Open", QStringLiteral("Otwórz PDF"), QStringLiteral("open"), QKeySequence::Open,
                  &ReportPreview::OpenClick);
    ToolBar1->addSeparator();
    Close =
        action("Close", QStringLiteral("Zamknij"), QStringLiteral("close"), Qt::Key_Escape, &ReportPreview::CloseClick);
    // The spin box goes through showPage, which clamps the number and sets the box again with its
    // signals blocked, so one change does not come back here a second time. The call runs under
    // guarded, as rendering does in resizeEvent.
    connect(PageBox, &QSpinBox::valueChanged, this, [this](int n) { guarded(this, [&] { showPage(n); }); });

    PageImage = new QLabel;
    PageImage->setObjectName(QStringLiteral("PageImage"));
    PageImage->setAlignment(Qt::AlignCenter);
    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    ScrollBox->setAlignment(Qt::AlignCenter);
    ScrollBox->setBackgroundRole(QPalette::Dark);
    ScrollBox->setWidget(PageImage);
    // The label keeps the size render gives it, so a page larger than the viewport scrolls instead
    // of shrinking.
    ScrollBox->setWidgetResizable(false);
    setCentralWidget(ScrollBox);
    // Wheel events on the viewport go first to eventFilter, which turns pages at the ends of the
    // scroll range.
    ScrollBox->viewport()->installEventFilter(this);
    setFocusProxy(ScrollBox);

    StatusLabel = new QLabel(this);
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    statusBar()->addWidget(StatusLabel, 1);
    statusBar()->setSizeGripEnabled(false);

    resize(1000, 700);
    showPage(1);
}

ReportPreview::~ReportPreview() = default;

QAction *ReportPreview::action(const char *name, const QString &text, const QString &icon, const QKeySequence &key,
                               void (ReportPreview::*slot)()) {
    // Icons are looked up by a Latin-1 name. Only actions with a shortcut get a tool tip, which
    // names the key in the platform's own notation, such as "Drukuj (Ctrl+P)".
    QAction *a = ToolBar1->addAction(dz::icon(icon.toLatin1().constData()), text);
    a->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty()) {
        a->setShortcut(key);
        a->setToolTip(QStringLiteral("%1 (%2)").arg(text, key.toString(QKeySequence::NativeText)));
    }
    connect(a, &QAction::triggered, this, handler(this, slot));
    return a;
}

int ReportPreview::pageCount() const {
    return source_->pageCount();
}

double ReportPreview::zoomDpi() const {
    const QSizeF mm = source_->pageSizeMm();
    // The room is the viewport's largest size less a kGap border on each side. Millimetres convert
    // to dots per inch at 25.4 mm per inch, and page sizes are held at 1 mm or more so a zero size
    // cannot divide by zero. For a 210 by 297 mm page in a 1000 by 700 viewport the room is 976 by
    // 676, and the width fit is 976 * 25.4 / 210 ≈ 118.05 dpi.
    const QSize room = ScrollBox->maximumViewportSize() - QSize(2 * kGap, 2 * kGap);
    const double screen = logicalDpiX();
    const double width = room.width() * 25.4 / qMax(1.0, mm.width());
    switch (zoom_) {
        case Zoom::Actual:
            return screen;
        case Zoom::PageWidth:  // a vertical scroll bar will take some of the room
            // The scroll bar's width is taken out in the same units: a 17 pixel bar on a 210 mm
            // page removes about 2.06 dpi. Neither fitted zoom drops below 10 dpi.
            return qMax(10.0,
                        width - ScrollBox->verticalScrollBar()->sizeHint().width() * 25.4 / qMax(1.0, mm.width()));
        // Whole page takes the smaller of the two fits. In the example above the height fit is 676
        // * 25.4 / 297 ≈ 57.81 dpi, so the height sets the zoom.
        case Zoom::WholePage:
            return qMax(10.0, qMin(width, room.height() * 25.4 / qMax(1.0, mm.height())));
    }
    return screen;
}

void ReportPreview::showPage(int page) {
    // Out-of-range numbers are clamped, so Prior on page 1, or 999 typed on a 10 page report,
    // stays within 1 to the page count.
    page_ = qBound(1, page, pageCount());
    render();
    updateStatus();
}

void ReportPreview::setZoom(Zoom zoom) {
    zoom_ = zoom;
    (zoom == Zoom::WholePage ? ZoomPage : zoom == Zoom::PageWidth ? ZoomWidth : Zoom100)->setChecked(true);
    // Emptying the cache keeps it to pages at the current zoom, leaving all four places free for
    // paging.
    cache_.clear();
    render();
}

void ReportPreview::render() {
    const double dpi = zoomDpi();
    const double ratio = devicePixelRatioF();  // sharp on a high-density screen
    const QString key = QStringLiteral("%1@%2x%3").arg(page_).arg(dpi, 0, 'f', 2).arg(ratio);
    QPixmap pixmap = cache_.value(key);
    if (pixmap.isNull()) {
        timing::Stopwatch watch;
        // The page is drawn at dpi times the ratio so it has enough device pixels, and the ratio
        // set on the pixmap makes it show at its logical size.
        pixmap = QPixmap::fromImage(renderPage(*source_, page_, dpi * ratio));
        watch.report("page", QStringLiteral("page=%1 of=%2 dpi=%3").arg(page_).arg(pageCount()).arg(qRound(dpi * ratio)));
        pixmap.setDevicePixelRatio(ratio);
        if (cache_.size() >= kCachedPages) cache_.clear();
        cache_.insert(key, pixmap);
    }
    PageImage->setPixmap(pixmap);
    // The label is the page's logical size plus kGap on every side, which is the grey border
    // zoomDpi left room for.
    PageImage->resize(pixmap.deviceIndependentSize().toSize() + QSize(2 * kGap, 2 * kGap));
    PageImage->setAccessibleName(QStringLiteral("Strona %1").arg(page_));
}

void ReportPreview::updateStatus() {
    const int count = pageCount();
    StatusLabel->setText(QStringLiteral("Strona %1 z %2").arg(page_).arg(count));
    // Blocking the box's signals keeps setValue from calling showPage again. The range is set
    // before the value, so with an old count of 5 and a new page 8 the value is not clamped to 5.
    const QSignalBlocker quiet(PageBox);
    PageBox->setRange(1, count);
    PageBox->setValue(page_);
    PageBox->setSuffix(QStringLiteral(" z %1").arg(count));
    // The paging buttons for a direction are turned off at its end; with a single page all four
    // are off.
    First->setEnabled(page_ > 1);
    Prior->setEnabled(page_ > 1);
    Next->setEnabled(page_ < count);
    Last->setEnabled(page_ < count);
}

void ReportPreview::closeEvent(QCloseEvent *event) {
    QMainWindow::closeEvent(event);
    // closed is emitted only when the event is still accepted after the base handler, so a refused
    // close stays silent.
    if (event->isAccepted()) emit closed();
}

// The wheel scrolls the page; past its top or bottom edge it turns to the page before or after,
// as document viewers do.
bool ReportPreview::eventFilter(QObject *watched, QEvent *event) {
    if (watched != ScrollBox->viewport() || event->type() != QEvent::Wheel)
        return QMainWindow::eventFilter(watched, event);
    const int dy = static_cast<QWheelEvent *>(event)->angleDelta().y();
    const QScrollBar *bar = ScrollBox->verticalScrollBar();
    // Only a scroll up at the very top turns back. The scroll bar is then set to its maximum so
    // reading continues at the foot of the previous page. Returning true keeps the scroll area
    // from also handling this wheel step.
    if (dy > 0 && bar->value() == bar->minimum() && page_ > 1) {
        guarded(this, [&] { showPage(page_ - 1); });
        ScrollBox->verticalScrollBar()->setValue(bar->maximum());
        return true;
    }
    // In the same way, scrolling down at the bottom turns forward and starts the next page at its
    // top.
    if (dy < 0 && bar->value() == bar->maximum() && page_ < pageCount()) {
        guarded(this, [&] { showPage(page_ + 1); });
        ScrollBox->verticalScrollBar()->setValue(bar->minimum());
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void ReportPreview::resizeEvent(QResizeEvent *event) {
    QMainWindow::resizeEvent(event);
    // At 100 % the resolution does not depend on the window size, so only the fitted zooms are
    // drawn again.
    if (zoom_ != Zoom::Actual) {
        cache_.clear();
        guarded(this, [&] { render(); });  // a page reads the log: its error must not unwind through Qt
    }
}

void ReportPreview::ZoomPageClick() {
    setZoom(Zoom::WholePage);
}
void ReportPreview::ZoomWidthClick() {
    setZoom(Zoom::PageWidth);
}
void ReportPreview::Zoom100Click() {
    setZoom(Zoom::Actual);
}
void ReportPreview::FirstClick() {
    showPage(1);
}
void ReportPreview::PriorClick() {
    showPage(page_ - 1);
}
void ReportPreview::NextClick() {
    showPage(page_ + 1);
}
void ReportPreview::LastClick() {
    showPage(pageCount());
}
void ReportPreview::CloseClick() {
    close();
}

QPrinter &ReportPreview::printer() {
    if (!printer_) {
        // The printer is made only on first use, in high resolution and laid out for the report's
        // paper. These defaults are applied only then, so what the operator later chooses in page
        // setup or the print dialog is kept.
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        fitDevice(*source_, *printer_);
        printer_->setCopyCount(1);
        printer_->setDuplex(QPrinter::DuplexNone);
        printer_->setPaperSource(QPrinter::Auto);
        printer_->setDocName(source_->pageTitle());
    }
    return *printer_;
}

void ReportPreview::PageSetupClick() {
    QPageSetupDialog dialog(&printer(), this);
    dialog.setObjectName(QStringLiteral("PrinterSetupDialog1"));
    dialog.exec();
}

void ReportPreview::PrintClick() {
    QPrinter &p = printer();
    // The range is reset before each dialog, so it opens on all pages instead of the range printed
    // last time.
    p.setPrintRange(QPrinter::AllPages);
    p.setFromTo(0, 0);
    QPrintDialog dialog(&p, this);
    dialog.setObjectName(QStringLiteral("PrintDialog1"));
    dialog.setWindowTitle(QStringLiteral("Drukuj"));
    dialog.setMinMax(1, pageCount());
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintShowPageSize);
    if (dialog.exec() != QDialog::Accepted) return;
    // A page range counts only when its first page is above zero; otherwise all pages print.
    // printOn clamps the range again.
    const bool range = p.printRange() == QPrinter::PageRange && p.fromPage() > 0;
    printOn(p, range ? p.fromPage() : 1, range ? p.toPage() : pageCount());
}

void ReportPreview::SavePdfClick() {
    const QString start = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                              .filePath(QStringLiteral("dazudadu.pdf"));
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Zapisz wydruk jako PDF"), start, kPdfFilter);
    if (path.isEmpty()) return;
    // A name without a suffix gets ".pdf": "raport" becomes "raport.pdf", while "raport.txt" is
    // kept as it is.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pdf");
    saveTo(path);
}

void ReportPreview::OpenClick() {
    const QString path =
        QFileDialog::getOpenFileName(this, QStringLiteral("Otwórz zapisany wydruk"), QString(), kPdfFilter);
    if (!path.isEmpty()) openFile(path);
}

bool ReportPreview::runWithProgress(const QString &doing, int pages,
                                    const std::function<bool(const std::function<bool(int, int)> &)> &run) {
    QProgressDialog progress(this);
    progress.setObjectName(QStringLiteral("ProgressDialog"));
    progress.setWindowTitle(windowTitle());
    progress.setCancelButtonText(QStringLiteral("Przerwij"));
    progress.setWindowModality(Qt::WindowModal);
    // The dialog appears only when the run looks likely to take longer than 300 ms, so short jobs
    // show none.
    progress.setMinimumDuration(300);
    progress.setRange(0, pages);
    // doing holds two placeholders: the page in progress and the page count.
    progress.setLabelText(doing.arg(1).arg(pages));
    const bool done = run([&](int done, int total) {
        // After done pages the next one is done + 1, capped at total, so the final call, with done
        // equal to total, still reads "10 z 10" for ten pages.
        progress.setLabelText(doing.arg(qMin(done + 1, total)).arg(total));
        progress.setValue(done);
        // Processing events here lets the cancel button be pressed between pages; returning false
        // tells the output function to stop.
        QApplication::processEvents();
        return !progress.wasCanceled();
    });
    progress.reset();
    return done;
}

bool ReportPreview::saveTo(const QString &path) {
    return runWithProgress(QStringLiteral("Zapisywanie strony %1 z %2…"), pageCount(),
                           [&](const auto &step) { return savePdf(*source_, path, 1, pageCount(), step); });
}

bool ReportPreview::printOn(QPrinter &p, int from, int to) {
    // The range is clamped to the report: 0 to 99 on a 10 page report becomes 1 to 10, ten pages,
    // and a to below from becomes from, one page.
    from = qBound(1, from, pageCount());
    to = qBound(from, to, pageCount());
    return runWithProgress(QStringLiteral("Drukowanie strony %1 z %2…"), to - from + 1,
                           [&](const auto &step) { return printPages(*source_, p, from, to, step); });
}

void ReportPreview::openFile(const QString &path) {
    // The file is read into pages before anything is replaced, so when this throws the window
    // keeps its current source and cache.
    auto pages = std::make_unique<PdfPages>(path);
    opened_ = std::move(pages);
    // Replacing opened_ frees any PDF opened earlier, and source_ is pointed at the new one
    // straight away.
    source_ = opened_.get();
    // Cache keys do not name the source, so without this the old pixmaps would be shown for the
    // new file's pages.
    cache_.clear();
    showPage(1);
}

}  // namespace dz::report
