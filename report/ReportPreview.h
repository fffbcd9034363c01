#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPixmap>
#include <memory>

class QAction;
class QLabel;
class QPrinter;
class QScrollArea;
class QSpinBox;
class QToolBar;

namespace dz::report {

class PageSource;

// The preview of a report: one page at a time, drawn when it is shown, so a printout of tens of
// thousands of pages opens at once. Pages through, zooms, prints, saves a PDF and opens one again.
class ReportPreview : public QMainWindow {
    Q_OBJECT
public:
    enum class Zoom { WholePage, PageWidth, Actual };

    // `printer` keeps the printer settings from one preview to the next; it is made on first use.
    ReportPreview(PageSource &report, std::unique_ptr<QPrinter> &printer, QWidget *parent = nullptr);
    ~ReportPreview() override;

    int page() const { return page_; }
    int pageCount() const;
    Zoom zoom() const { return zoom_; }
    double zoomDpi() const;
    PageSource &source() const { return *source_; }

    void showPage(int page);
    void setZoom(Zoom zoom);
    // The commands without their dialogs, for the dialogs' answers and for tests.
    bool saveTo(const QString &path);  // false when the operator stopped it
    bool printOn(QPrinter &printer, int from, int to);
    void openFile(const QString &path);  // throws when the file is no readable PDF
    QPrinter &printer();

    // Handlers of the tool bar.
    void ZoomPageClick();
    void ZoomWidthClick();
    void Zoom100Click();
    void FirstClick();
    void PriorClick();
    void NextClick();
    void LastClick();
    void PageSetupClick();
    void PrintClick();
    void SavePdfClick();
    void OpenClick();
    void CloseClick();

    QToolBar *ToolBar1;
    QAction *ZoomPage, *ZoomWidth, *Zoom100, *First, *Prior, *Next, *Last, *PageSetup, *Print, *SavePdf, *Open, *Close;
    QSpinBox *PageBox;
    QScrollArea *ScrollBox;
    QLabel *PageImage;
    QLabel *StatusLabel;  // "Strona N z M"

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QAction *action(const char *name, const QString &text, const QString &icon, const QKeySequence &key,
                    void (ReportPreview::*slot)());
    void render();
    void updateStatus();
    bool runWithProgress(const QString &doing, int pages,
                         const std::function<bool(const std::function<bool(int, int)> &)> &run);

    PageSource *source_;
    std::unique_ptr<PageSource> opened_;  // a saved PDF shown instead of the report
    std::unique_ptr<QPrinter> &printer_;
    int page_ = 1;
    Zoom zoom_ = Zoom::WholePage;
    QHash<QString, QPixmap> cache_;  // a few pages at the current zoom, for paging back and forth
};

}  // namespace dz::report
