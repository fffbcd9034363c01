// The printout as the operator meets it: the preview opened from the log window, paging, PDF and
// printing, and what the rest of the program changes in it.

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>

#include "LogWindowFixture.h"
#include "PrintoutFixture.h"
#include "report/PreviewRunner.h"
#include "report/ReportOutput.h"
#include "report/ReportPreview.h"
#include "station/Unit4.h"

namespace dz::test {
namespace {

using report::ReportPreview;

// The file is loaded afresh for each call. page counts from 0, so 1 means the second page.
QString pdfText(const QString &path, int page) {
    QPdfDocument doc;
    doc.load(path);
    return doc.getAllText(page).text();
}

int pdfPages(const QString &path) {
    QPdfDocument doc;
    // A file that fails to load gives -1, so it cannot pass for an empty PDF.
    return doc.load(path) == QPdfDocument::Error::None ? doc.pageCount() : -1;
}

struct PrintoutOutput : PrintoutFixture {
    std::unique_ptr<TForm5> form;
    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<ReportPreview> preview;
    void SetUp() override {
        // 74 contacts produce the three pages the tests below expect.
        addQsos(74);
        form = produced();
        preview = std::make_unique<ReportPreview>(*form->QuickRep1, printer);
    }
    // Reads the preview's "Strona x z y" status line.
    QString status() const { return preview->StatusLabel->text(); }
};

TEST_F(PrintoutOutput, SavedPdfHoldsEveryPageAndOpensAgainInThePreview) {
    const QString path = tables.path(QStringLiteral("wydruk.pdf"));
    ASSERT_TRUE(preview->saveTo(path));
    ASSERT_EQ(pdfPages(path), 3);
    // The heading is on the first page only, the second page carries its number, and the 74th
    // contact lands on the third.
    EXPECT_TRUE(pdfText(path, 0).contains(QStringLiteral("AMATORSKIEJ RADIOSTACJI")));
    EXPECT_TRUE(pdfText(path, 1).contains(QStringLiteral("Strona 2")));
    EXPECT_FALSE(pdfText(path, 1).contains(QStringLiteral("AMATORSKIEJ")));
    EXPECT_TRUE(pdfText(path, 2).contains(QStringLiteral("QTH 74")));

    // Moving to the last page first shows that opening a file starts again from page 1 rather than
    // keeping the current page.
    preview->LastClick();
    preview->openFile(path);
    EXPECT_EQ(status(), QStringLiteral("Strona 1 z 3"));
    preview->NextClick();
    EXPECT_EQ(status(), QStringLiteral("Strona 2 z 3"));
    EXPECT_FALSE(preview->PageImage->pixmap().isNull());
}

TEST_F(PrintoutOutput, StoppedPdfLeavesNothingUnderTheChosenName) {
    // The callback receives the count of pages done and the total. It returns false once two pages
    // are done, which stops the save partway.
    const auto stopAtSecond = [](int done, int) { return done < 2; };
    const QString fresh = tables.path(QStringLiteral("nowy.pdf"));
    EXPECT_FALSE(report::savePdf(preview->source(), fresh, 1, 3, stopAtSecond));
    EXPECT_FALSE(QFile::exists(fresh));
    // The pattern *.pdf* also matches names with more after ".pdf", so no partial file of any such
    // name may be left behind.
    EXPECT_EQ(QDir(tables.dir.path()).entryList({QStringLiteral("*.pdf*")}, QDir::Files), QStringList());

    // An older file under that name stays as it was.
    const QString old = tables.path(QStringLiteral("stary.pdf"));
    QFile f(old);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("stary wydruk");
    f.close();
    // A stopped save over an existing file leaves the file's old contents in place.
    EXPECT_FALSE(report::savePdf(preview->source(), old, 1, 3, stopAtSecond));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("stary wydruk"));
}

TEST_F(PrintoutOutput, FailuresAreReportedInPolish) {
    try {
        // The folder does not exist, so the save must throw. The message must start by naming only
        // the file, wydruk.pdf, not its whole path.
        report::savePdf(preview->source(), tables.path(QStringLiteral("brak/katalogu/wydruk.pdf")), 1, 3);
        ADD_FAILURE() << "saving into a missing folder succeeded";
    } catch (const std::runtime_error &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Nie można zapisać pliku wydruk.pdf")))
            << e.what();
    }
    const QString notPdf = tables.path(QStringLiteral("zly.pdf"));
    QFile f(notPdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("to nie jest PDF");
    f.close();
    // A file that is not a PDF throws, and the preview keeps the three-page report it had.
    EXPECT_THROW(preview->openFile(notPdf), std::runtime_error);
    EXPECT_EQ(status(), QStringLiteral("Strona 1 z 3"));  // still the report
    EXPECT_EQ(preview->pageCount(), 3);
}

TEST_F(PrintoutOutput, PrintingTakesThePageRange) {
    QPrinter paper(QPrinter::HighResolution);
    // The printer writes a PDF file, so the printed pages can be counted and read back.
    paper.setOutputFormat(QPrinter::PdfFormat);
    const QString path = tables.path(QStringLiteral("drukarka.pdf"));
    paper.setOutputFileName(path);
    // Pages 2 and 3 of the report become the output's pages at indexes 0 and 1.
    ASSERT_TRUE(preview->printOn(paper, 2, 3));
    ASSERT_EQ(pdfPages(path), 2);
    EXPECT_TRUE(pdfText(path, 0).contains(QStringLiteral("Strona 2")));
    EXPECT_TRUE(pdfText(path, 1).contains(QStringLiteral("Strona 3")));
    // The report's own printer starts as the report asks: landscape, one copy.
    EXPECT_EQ(preview->printer().pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(preview->printer().copyCount(), 1);
}

TEST_F(PrintoutOutput, PrintDialogOffersEveryPageInLandscapeAndItsCancelPrintsNothing) {
    struct {
        int min = 0, max = 0, copies = 0;
        QPageLayout::Orientation orientation = QPageLayout::Portrait;
    } offered;
    // The second lambda receives a widget and reads the offered page range, copies and orientation
    // only when that widget is a QPrintDialog. The returned name must be PrintDialog1.
    const QString name = modalOpenedBy([&] { preview->PrintClick(); },
                                       [&](QWidget *w) {
                                           auto *dialog = qobject_cast<QPrintDialog *>(w);
                                           if (!dialog) return;
                                           offered.min = dialog->minPage();
                                           offered.max = dialog->maxPage();
                                           offered.copies = dialog->printer()->copyCount();
                                           offered.orientation = dialog->printer()->pageLayout().orientation();
                                       });
    EXPECT_EQ(name, QStringLiteral("PrintDialog1"));
    EXPECT_EQ(offered.min, 1);
    EXPECT_EQ(offered.max, 3);
    EXPECT_EQ(offered.copies, 1);
    EXPECT_EQ(offered.orientation, QPageLayout::Landscape);
    // Once the dialog is gone, the preview is still on its first page and no modal widget remains
    // open.
    EXPECT_EQ(status(), QStringLiteral("Strona 1 z 3"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);  // no progress left behind
}

TEST_F(PrintoutOutput, PagesTurnByToolBarClicksKeysAndThePageNumber) {
    preview->show();
    preview->activateWindow();
    // Waiting until the preview is active lets the key clicks below reach it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(preview.get()));
    EXPECT_EQ(status(), QStringLiteral("Strona 1 z 3"));
    // Prior is disabled on the first page, and Next on the last.
    EXPECT_FALSE(preview->Prior->isEnabled());
    QTest::mouseClick(preview->ToolBar1->widgetForAction(preview->Next), Qt::LeftButton);
    EXPECT_EQ(status(), QStringLiteral("Strona 2 z 3"));
    QTest::mouseClick(preview->ToolBar1->widgetForAction(preview->Last), Qt::LeftButton);
    EXPECT_EQ(status(), QStringLiteral("Strona 3 z 3"));
    EXPECT_FALSE(preview->Next->isEnabled());
    // PageUp goes back one page, and Ctrl+Home goes to the first page.
    QTest::keyClick(preview->ScrollBox, Qt::Key_PageUp);
    EXPECT_EQ(status(), QStringLiteral("Strona 2 z 3"));
    QTest::keyClick(preview->ScrollBox, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(status(), QStringLiteral("Strona 1 z 3"));

    preview->PageBox->setFocus();
    // Ctrl+A selects the page number already in the box, so typing 3 replaces it; the page changes
    // only on Return.
    QTest::keyClick(preview->PageBox, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(preview->PageBox, QStringLiteral("3"));
    EXPECT_EQ(status(), QStringLiteral("Strona 1 z 3"));  // not before Enter
    QTest::keyClick(preview->PageBox, Qt::Key_Return);
    EXPECT_EQ(status(), QStringLiteral("Strona 3 z 3"));

    // The wheel turns pages once the page cannot scroll further.
    const auto wheel = [&](int dy) {
        QWidget *viewport = preview->ScrollBox->viewport();
        const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
        // The angle delta is (0, dy) and the pixel delta is empty. 120, one wheel notch upward,
        // goes back a page, and -120 goes forward.
        QWheelEvent e(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, dy), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &e);
    };
    // From page 3: up gives page 2, down gives page 3 again, and another down stays on 3.
    wheel(120);
    EXPECT_EQ(status(), QStringLiteral("Strona 2 z 3"));
    wheel(-120);
    EXPECT_EQ(status(), QStringLiteral("Strona 3 z 3"));
    wheel(-120);
    EXPECT_EQ(status(), QStringLiteral("Strona 3 z 3"));  // the last page stays

    // Zoom: the whole page fits, the page width is wider, 100 % follows the screen.
    const int whole = preview->PageImage->pixmap().width();
    QTest::mouseClick(preview->ToolBar1->widgetForAction(preview->ZoomWidth), Qt::LeftButton);
    EXPECT_GE(preview->PageImage->pixmap().width(), whole);
    EXPECT_EQ(preview->zoom(), ReportPreview::Zoom::PageWidth);
    EXPECT_TRUE(preview->ZoomWidth->isChecked());
    EXPECT_FALSE(preview->ZoomPage->isChecked());
    QTest::mouseClick(preview->ToolBar1->widgetForAction(preview->Zoom100), Qt::LeftButton);
    // The millimetres are turned into inches by 25.4 and then into pixels by the logical dpi.
    // Example: at 96 dpi, 297 / 25.4 × 96 ≈ 1122.5 pixels, with up to 2 pixels allowed either way.
    EXPECT_NEAR(preview->PageImage->pixmap().width(), 297 / 25.4 * preview->logicalDpiX(), 2);
}

// The whole program: the log window opens the preview, whose cursors are the printout's own.
struct PrintoutProgram : ProgramFixture {};

// Clicking ToolButton3 returns only after the preview closes. A 20 ms timer therefore finds the
// open preview, records what it shows, asks for a second preview and then clicks Close.
TEST_F(PrintoutProgram, ToolButtonOpensThePreviewAndReturnsWhenItCloses) {
    Form3->show();
    const qint64 all = Form3->Table1->recordCount();
    struct Seen {
        QString caption, status;
        bool maximised = false, logUsable = false, sameAfterSecondRequest = false;
    } seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        ReportPreview *p = report::openPreview();
        // The timer keeps firing until a preview exists and is visible.
        if (!p || !p->isVisible()) return;
        poll.stop();
        seen.caption = p->windowTitle();
        seen.status = p->StatusLabel->text();
        seen.maximised = p->isMaximized();
        // The log window must stay usable: no modal widget is active and Form3 is enabled.
        seen.logUsable = !QApplication::activeModalWidget() && Form3->isEnabled();
        Form3->Drukujdazudadu1->trigger();  // a second request only raises this preview
        seen.sameAfterSecondRequest = report::openPreview() == p;
        QTest::mouseClick(p->ToolBar1->widgetForAction(p->Close), Qt::LeftButton);
    });
    poll.start(20);
    QTest::mouseClick(Form3->ToolButton3, Qt::LeftButton);
    // Once the click returns, no preview is open any more.
    EXPECT_EQ(report::openPreview(), nullptr);
    EXPECT_EQ(seen.caption, QStringLiteral("Podgląd wydruku dazudadua amatorskiej radiostacji"));
    // Example: with 74 records, 1 + (74 − 34 + 38) / 39 = 1 + 78 / 39 = 3 pages; with 35 records,
    // 1 + 39 / 39 = 2; with 34 or fewer, 1.
    const int pages = all <= 34 ? 1 : int(1 + (all - 34 + 38) / 39);
    EXPECT_EQ(seen.status, QStringLiteral("Strona 1 z %1").arg(pages));
    EXPECT_TRUE(seen.maximised);
    EXPECT_TRUE(seen.logUsable);
    EXPECT_TRUE(seen.sameAfterSecondRequest);
}

TEST_F(PrintoutProgram, SearchFilterStaysOutAndSavedStationDataComeIn) {
    const qint64 all = Form3->Table1->recordCount();
    // Searching for the current record's Znak_stacji value must leave the log table with fewer
    // records than before.
    Form3->Edit1->setText(Form3->Table1->text(QStringLiteral("Znak_stacji")));
    Form3->SpeedButton2->click();
    ASSERT_LT(Form3->Table1->recordCount(), all);

    Form4->Table1->edit();
    Form4->Table1->setValue(QStringLiteral("Znak"), QStringLiteral("SP7ZZZ"));
    Form4->Table1->setValue(QStringLiteral("Amatorskiej radiostacji"), QStringLiteral("NASŁUCHOWEJ"));
    Form4->Zapisz1->trigger();
    // The station table is back in Browse state only after Zapisz1 has saved the edit.
    ASSERT_EQ(Form4->Table1->state(), Cursor::State::Browse);

    Form5->QuickRep1->produce();
    // The report counts every record, not only the filtered ones. Its first page shows the newly
    // saved Znak and Amatorskiej radiostacji values.
    EXPECT_EQ(Form5->QuickRep1->recordCount(), all);
    const auto page = recordPage(*Form5->QuickRep1, 1);
    EXPECT_TRUE(page->has(QStringLiteral("SP7ZZZ")));
    EXPECT_TRUE(page->has(QStringLiteral("NASŁUCHOWEJ")));
}

}  // namespace
}  // namespace dz::test
