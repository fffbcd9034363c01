// The card printing window: its two views, the show step, card files, and the printed sheet at
// true size on every device.
#include <QAction>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "LogWindowFixture.h"
#include "controls/DBText.h"
#include "platform/IniFile.h"
#include "qsl/CardSheet.h"
#include "qsl/CardSlot.h"
#include "qsl/Unit12.h"
#include "qsl/Unit9.h"

using namespace dz;
using namespace dz::test;

namespace {

// Converts device resolutions to millimetres: at 300 dpi one pixel is 25.4 / 300, about 0.085 mm.
constexpr double kMmPerInch = 25.4;

// Format_RGB32 matters because boxOf reads each scan line as QRgb values.
QImage filled(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The box, in millimetres, of the pixels of `image` (at `dpi`) that `match` picks.
QRectF boxOf(const QImage &image, double dpi, const std::function<bool(QRgb)> &match) {
    // Sentinels: the first matching pixel sets all four bounds, and a right still below zero
    // afterwards means nothing matched.
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        // Reading the line as QRgb assumes 32 bits per pixel; the images passed here come from
        // filled, pdfPage or a copy of an RGB32 page.
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (match(line[x])) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    }
    // No match yields a null rectangle, which expectSheet checks with isNull before using the
    // heading box.
    if (right < 0) return {};
    const double mm = kMmPerInch / dpi;
    // Bounds are inclusive, hence the +1: pixels 10 to 19 at 254 dpi (0.1 mm each) give left 1.0
    // mm and width 1.0 mm.
    return QRectF(left * mm, top * mm, (right - left + 1) * mm, (bottom - top + 1) * mm);
}

// Only near-pure colours count, so the white paper, the other card and the dark heading text are
// never mistaken for this card.
bool red(QRgb c) {
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}
bool blue(QRgb c) {
    return qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60;
}
bool dark(QRgb c) {
    // The red card's grey value is about 87, which also passes, so this is only used on strips
    // that lie above the cards.
    return qGray(c) < 128;
}

// A PDF page as a picture at `dpi`.
QImage pdfPage(const QString &file, double dpi) {
    QPdfDocument pdf;
    EXPECT_EQ(pdf.load(file), QPdfDocument::Error::None);
    const QSizeF points = pdf.pagePointSize(0);
    const QImage rendered = pdf.render(0, (points * dpi / 72).toSize());
    QImage page(rendered.size(), QImage::Format_RGB32);  // the renderer leaves the paper transparent
    page.fill(Qt::white);
    QPainter(&page).drawImage(0, 0, rendered);
    return page;
}

// What every device must show: the cards at 148 x 93 mm and the headings above them, measured
// from the top-left of the printable area at `origin` (mm).
void expectSheet(const QImage &page, double dpi, QPointF origin, double tolerance) {
    // Sheet units are 1/kSheetDpi inch; 1750 units must come out as the expected 148.17 mm.
    const double unit = kMmPerInch / cards::kSheetDpi;
    const QRectF card1 = boxOf(page, dpi, red), card2 = boxOf(page, dpi, blue);
    // Card 1 sits 330 units across and 200 down, card 2 is 1600 units lower; both are offset by
    // the printable area's origin.
    const QRectF want1(origin + QPointF(330, 200) * unit, QSizeF(1750, 1100) * unit);
    const QRectF want2(origin + QPointF(330, 1800) * unit, QSizeF(1750, 1100) * unit);
    for (const auto &[got, want] : {std::pair(card1, want1), std::pair(card2, want2)}) {
        EXPECT_NEAR(got.left(), want.left(), tolerance);
        EXPECT_NEAR(got.top(), want.top(), tolerance);
        // Width and height are compared with fixed millimetres, so a wrong scale fails even if the
        // position is right.
        EXPECT_NEAR(got.width(), 148.17, tolerance);
        EXPECT_NEAR(got.height(), 93.13, tolerance);
    }
    // The headings: 8-point text starting at 1100 units across, at the top and at 1600 down.
    const double px = dpi / kMmPerInch;
    for (double top : {0.0, 1600 * unit}) {
        // The band runs from 80 to 140 mm across and is 5 mm high; at the top and at 1600 units it
        // ends above the card below it. Rounding to whole millimetres is harmless because the text
        // is measured relative to this rounded band.
        const QRect band = QRectF(origin + QPointF(80, top), QSizeF(60, 5)).toRect();
        const QImage strip = page.copy(QRect(band.topLeft() * px, band.size() * px));
        const QRectF text = boxOf(strip, dpi, dark);
        ASSERT_FALSE(text.isNull()) << top;
        // The strip's box is relative to the strip, so the band's left edge is added back.
        EXPECT_NEAR(band.left() + text.left(), origin.x() + 1100 * unit, 0.5);
        EXPECT_NEAR(text.height(), 2.1, 0.6);  // capitals of 8 points are about 2 mm high
    }
}

// The same sheet is drawn on rasters at two resolutions and into a PDF with margins; every device
// must give the same millimetres.
TEST(CardSheet, TheSheetHasTheSameMeasuresOnEveryDevice) {
    // The pictures are far fewer pixels than the 1750-unit slots, so drawSheet itself must scale
    // them to size.
    const QImage card1 = filled(QSize(469, 295), Qt::red), card2 = filled(QSize(469, 295), Qt::blue);
    for (int dpi : {300, 600}) {
        // Sheet units are turned into device pixels, so the page grows with dpi.
        QImage page(QSize(2200, 3000) * dpi / cards::kSheetDpi, QImage::Format_RGB32);
        // drawSheet receives the image as its paint device and can only learn its resolution from
        // these fields; 300 dpi gives qRound(11811.02) = 11811.
        page.setDotsPerMeterX(qRound(dpi / 0.0254));
        page.setDotsPerMeterY(qRound(dpi / 0.0254));
        page.fill(Qt::white);
        QPainter p(&page);
        cards::drawSheet(p, page, card1, card2);
        p.end();
        SCOPED_TRACE(dpi);
        // A raster page has no margins, so measuring starts at 0,0; 0.1 mm is about one pixel at
        // 300 dpi.
        expectSheet(page, dpi, {0, 0}, 0.1);
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sheet.pdf"));
    {
        // The block ends before the PDF is read back; the painter is declared last, so it is
        // destroyed before the writer.
        QPdfWriter pdf(file);
        pdf.setResolution(1200);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        // The 10 mm left and 15 mm top margins become the origin passed to expectSheet below.
        pdf.setPageMargins(QMarginsF(10, 15, 10, 10), QPageLayout::Millimeter);
        QPainter p(&pdf);
        cards::drawSheet(p, pdf, card1, card2);
    }
    SCOPED_TRACE("pdf");
    // At 200 dpi a pixel is 0.127 mm, hence the looser tolerance.
    expectSheet(pdfPage(file, 200), 200, {10, 15}, 0.3);
}

TEST(CardSheet, ASavedCardKeepsANameEndingInItsKindAndOtherNamesBecomeBitmaps) {
    QTemporaryDir dir;
    const struct {
        const char *chosen;
        const char *written;
        const char *format;
    } cases[] = {{"karta", "karta.bmp", "bmp"},        {"karta.bmp", "karta.bmp", "bmp"},
                 {"KARTA.BMP", "KARTA.BMP", "bmp"},    {"karta.jpg", "karta.jpg", "jpeg"},
                 {"karta.JPEG", "karta.JPEG", "jpeg"}, {"karta.png", "karta.png.bmp", "bmp"}};
    const QImage card = filled(QSize(466, 295), Qt::darkGreen);
    for (const auto &c : cases) {
        const cards::CardFile file = cards::cardFile(dir.filePath(QString::fromLatin1(c.chosen)));
        EXPECT_EQ(file.name, dir.filePath(QString::fromLatin1(c.written)));
        cards::saveCard(card, file);
        QImageReader reader(file.name);
        // QImageReader identifies the written content itself, so this checks the real format
        // rather than the name.
        EXPECT_EQ(reader.format(), QByteArray(c.format)) << c.chosen;
        EXPECT_EQ(reader.size(), QSize(466, 295));
    }
    // A folder that does not exist makes saveCard throw instead of failing silently.
    EXPECT_THROW(cards::saveCard(card, cards::cardFile(dir.filePath(QStringLiteral("no/such/karta")))),
                 std::runtime_error);
}

// The printing window over the demo tables, shown from the designs dialog.
struct Printing : ProgramFixture {
    QTemporaryDir settings;
    // Member order matters: settings is created before this call uses its path, and the destructor
    // puts the old folder back.
    QString oldFolder = setProgramSettingsFolder(settings.path());
    QPrinter pdf{QPrinter::HighResolution};
    QString pdfFile = tables.path(QStringLiteral("sheet.pdf"));
    // Counts calls of the replaced print dialog, so a test can tell whether printing asked for
    // one.
    int printDialogs = 0;

    Printing() {
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        // The zero timer ends the loop at once, but only after the events already queued at
        // startup are handled.
        QCoreApplication::exec();
        Form12->Printer = &pdf;
        // Choosing PDF output here makes every accepted print write pdfFile instead of reaching a
        // real printer.
        Form12->PrintDialog1 = [this] {  // the operator chooses printing into a PDF file
            ++printDialogs;
            pdf.setOutputFormat(QPrinter::PdfFormat);
            pdf.setOutputFileName(pdfFile);
            return true;
        };
        PagesDlg->show();
    }
    ~Printing() override { setProgramSettingsFolder(oldFolder); }

    static void show() {
        Form12->show();
        // Clicks and grabs need a mapped window, so tests call this before driving Form12.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form12));
    }
    static void click(const QWidget *w) {
        // The click goes to the window at the widget's centre, so Qt chooses the widget there, as
        // with a real mouse.
        QTest::mouseClick(Form12->windowHandle(), Qt::LeftButton, Qt::NoModifier, w->mapTo(Form12, w->rect().center()));
    }
    QString file(const QString &name, const QByteArray &bytes) const {
        // Writes raw bytes into the tables folder and returns the path; a failed open is reported
        // but the path is still returned.
        QFile f(tables.path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
};

TEST_F(Printing, TheTwoViewsPlaceTheSheetAndTheSlotsAndKeepBetweenShowings) {
    show();
    const struct {
        QToolButton *button;
        QPoint label1, label2;
        QRect sheet, slot1, slot2;
        bool stretched;
    } views[] = {
        {Form12->SpeedButton2,
         {350, 30},
         {350, 250},
         {200, 8, 360, 462},
         {265, 50, 234, 144},
         {265, 270, 234, 144},
         true},
        {Form12->SpeedButton3,
         {368, 40},
         {368, 472},
         {64, 16, 641, 925},
         {160, 96, 469, 295},
         {160, 520, 469, 295},
         false},
    };
    for (const auto &v : views) {
        click(v.button);
        EXPECT_EQ(Form12->Label1->pos(), v.label1);
        EXPECT_EQ(Form12->Label2->pos(), v.label2);
        EXPECT_EQ(Form12->Image1->geometry(), v.sheet);
        EXPECT_EQ(Form12->Image2->geometry(), v.slot1);
        EXPECT_EQ(Form12->Image3->geometry(), v.slot2);
        EXPECT_EQ(Form12->Image2->stretched(), v.stretched);
        EXPECT_EQ(Form12->Image3->stretched(), v.stretched);
    }
    EXPECT_EQ(Form12->Sheet->height(), 960);
    EXPECT_EQ(Form12->Panel1->y(), 941);
    // Leaving in the whole-page view and reopening must bring that view back, not a default.
    click(Form12->SpeedButton2);
    click(Form12->SpeedButton1);  // "Zamknij"
    EXPECT_FALSE(Form12->isVisible());
    show();
    EXPECT_TRUE(Form12->Image2->stretched());
    EXPECT_EQ(Form12->Label1->text(), QStringLiteral("Karta QSL  - 1"));
    EXPECT_EQ(Form12->DBText1->text(), QStringLiteral("SP9ZZZ"));
}

TEST_F(Printing, ShowingCapturesTheVisibleCardIntoSlotOneAndLeavesSlotTwo) {
    PagesDlg->PageControl1->setCurrentIndex(2);
    PagesDlg->SpeedButton21->click();  // keep design 3
    const QImage kept = Form12->Image3->picture();
    PagesDlg->PageControl1->setCurrentIndex(1);
    PagesDlg->SpeedButton31->click();  // the call sign one pixel right, not yet stored
    const QImage design2 = PagesDlg->cardCapture();
    QImage inSlot1;
    // modalOpenedBy returns the name of the modal window; the callback reads slot 1 while Form12
    // is still open.
    EXPECT_EQ(modalOpenedBy([] { PagesDlg->SpeedButton23->click(); },
                            [&](QWidget *) { inSlot1 = Form12->Image2->picture(); }),
              QStringLiteral("Form12"));
    // The capture takes the unsaved one-pixel shift, so it reflects what is visible, not what is
    // stored.
    EXPECT_EQ(inSlot1, design2);
    EXPECT_EQ(inSlot1.size(), QSize(466, 295));
    EXPECT_EQ(Form12->Image3->picture(), kept);
    // Showing from design 1 replaces slot 1 again while slot 2 keeps the picture kept earlier.
    PagesDlg->PageControl1->setCurrentIndex(0);
    modalOpenedBy([] { PagesDlg->SpeedButton1->click(); });
    EXPECT_EQ(Form12->Image2->picture(), PagesDlg->cardCapture());
    EXPECT_NE(Form12->Image2->picture(), design2);
    EXPECT_EQ(Form12->Image3->picture(), kept);
}

TEST_F(Printing, APrintedEmptySlotIsAWhiteCardThatItKeeps) {
    show();
    const QString saved = tables.path(QStringLiteral("karta2"));
    // The chosen name has no extension, so cardFile would write it as karta2.bmp.
    Form12->SavePictureDialog1 = [saved] { return saved; };
    Form12->Zapisz1->trigger();  // empty: nothing is written
    EXPECT_FALSE(QFile::exists(saved + QStringLiteral(".bmp")));

    click(Form12->SpeedButton2);  // whole page
    // Printing fills the empty second slot with a white 469x295 card, which then stays and can be
    // saved.
    Form12->Drukowanie1->trigger();
    EXPECT_EQ(printDialogs, 1);
    EXPECT_FALSE(Form12->Image2->stretched());  // printing leaves the page width view
    EXPECT_EQ(Form12->Image3->picture(), filled(QSize(469, 295), Qt::white));
    Form12->Zapisz1->trigger();
    EXPECT_EQ(QImage(saved + QStringLiteral(".bmp")), filled(QSize(469, 295), Qt::white));

    QPdfDocument doc;
    ASSERT_EQ(doc.load(pdfFile), QPdfDocument::Error::None);
    EXPECT_EQ(doc.pageCount(), 1);
    const QString text = doc.getAllText(0).text();
    EXPECT_TRUE(text.contains(QStringLiteral("Karta QSL - 1")) && text.contains(QStringLiteral("Karta QSL - 2")));
    // The second card prints white on white: below its heading the page is blank.
    const QImage page = pdfPage(pdfFile, 100);
    // Any pixel slightly darker than paper counts, so the box spans everything printed on the
    // page.
    const QRectF printed = boxOf(page, 100, [](QRgb c) { return qGray(c) < 250; });
    const double top = pdf.pageLayout().margins(QPageLayout::Millimeter).top();
    EXPECT_NEAR(printed.top(), top, 1.0);
    // The second heading is at 1600 units and its card at 1800: 135.5 to 152.4 mm below the
    // margin. Ending between them shows the white card left no mark.
    EXPECT_LT(printed.bottom(), top + 1800 * 25.4 / 300);
    EXPECT_GT(printed.bottom(), top + 1600 * 25.4 / 300);
}

TEST_F(Printing, CancellingThePrintDialogChangesNothing) {
    show();
    click(Form12->SpeedButton2);
    Form12->PrintDialog1 = [] { return false; };
    Form12->Drukowanie1->trigger();
    // A cancelled dialog must leave the view, the empty slot and the file system as they were.
    EXPECT_TRUE(Form12->Image2->stretched());
    EXPECT_TRUE(Form12->Image3->isEmpty());
    EXPECT_FALSE(QFile::exists(pdfFile));
}

TEST_F(Printing, PrintingAtOnceWithoutAPrinterSaysSoAndPrintsNothing) {
    // Only without any installed printer does a default QPrinter have no printer to reach.
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "this machine has a printer";
    show();
    click(Form12->SpeedButton2);
    QPrinter none;
    Form12->Printer = &none;
    click(Form12->ToolButton4);
    EXPECT_EQ(boxes.errors, QStringList{QStringLiteral("There is no default printer currently selected.")});
    EXPECT_TRUE(Form12->Image3->isEmpty());
    EXPECT_TRUE(Form12->Image2->stretched());

    // Once a file was chosen in the print dialog, printing at once prints there again.
    Form12->Printer = &pdf;
    Form12->Drukowanie1->trigger();
    // The file is removed first, so its existence afterwards proves the second print wrote it.
    QFile::remove(pdfFile);
    click(Form12->ToolButton4);
    EXPECT_TRUE(QFile::exists(pdfFile));
}

TEST_F(Printing, ALargeOpenedPictureIsClippedInThePageWidthViewScaledInTheWholePageAndPrintsItsCorner) {
    show();
    QImage big = filled(QSize(600, 400), Qt::yellow);
    // Row 294 across the first 469 columns is the last row of the area that gets printed.
    for (int x = 0; x < 469; ++x) big.setPixel(x, 294, qRgb(0, 0, 255));  // the last printed row
    const QString path = tables.path(QStringLiteral("big.bmp"));
    ASSERT_TRUE(big.save(path, "BMP"));
    Form12->OpenPictureDialog1 = [path] { return path; };
    click(Form12->ToolButton2);
    ASSERT_EQ(Form12->Image2->picture().size(), QSize(600, 400));
    // In the page-width view the picture is drawn at its own size, so pixel (100, 294) is the blue
    // row.
    EXPECT_EQ(Form12->Image2->grab().toImage().pixel(100, 294), qRgb(0, 0, 255));  // clipped at its own size
    click(Form12->SpeedButton2);
    const QImage scaled = Form12->Image2->grab().toImage();
    EXPECT_EQ(scaled.size(), QSize(234, 144));
    // Scaled 400 rows into 144, row 143 shows about source row 397, which is yellow.
    EXPECT_EQ(qGray(scaled.pixel(100, 143)), qGray(qRgb(255, 255, 0)));  // the whole picture, scaled
    // Printing keeps only the top-left 469x295 corner, with no scaling.
    EXPECT_EQ(cards::printedCard(Form12->Image2->picture()), big.copy(0, 0, 469, 295));

    // Slot 2 through its menu item; any kind the loader reads prints.
    const QString gif = file(QStringLiteral("k.gif"), QByteArray::fromHex("47494638396103000200f10000ff00000000ff"
                                                                          "00000000000021f90401000002002c00000000"
                                                                          "03000200000203448052003b"));
    Form12->OpenPictureDialog1 = [gif] { return gif; };
    Form12->OtwrzQSL21->trigger();
    EXPECT_EQ(Form12->Image3->picture().size(), QSize(3, 2));
    EXPECT_TRUE(boxes.errors.isEmpty());
    Form12->Drukowanie1->trigger();
    EXPECT_TRUE(boxes.errors.isEmpty());
    EXPECT_TRUE(QFile::exists(pdfFile));
}

TEST_F(Printing, AFileThatCannotBeReadOrWrittenLeavesTheSlotAsItWas) {
    show();
    const QImage before = Form12->Image2->picture();
    const struct {
        QString file;
        QString message;
    } refused[] = {
        {file(QStringLiteral("bad.bmp"), "not a bitmap"), QString()},
        {file(QStringLiteral("notes.txt"), "text"), QStringLiteral("Unknown picture file extension (.txt)")},
    };
    for (const auto &r : refused) {
        boxes.errors.clear();
        // The lambda holds r by reference, which stays valid because the array outlives the loop.
        Form12->OpenPictureDialog1 = [&r] { return r.file; };
        click(Form12->ToolButton2);
        ASSERT_EQ(boxes.errors.size(), 1);
        // The damaged bitmap's error text comes from the loader, so only the count is checked
        // there.
        if (!r.message.isEmpty()) {
            EXPECT_EQ(boxes.errors.first(), r.message);
        }
        EXPECT_EQ(Form12->Image2->picture(), before);
    }
    boxes.errors.clear();
    const QString nowhere = tables.path(QStringLiteral("no/such/karta.bmp"));
    Form12->SavePictureDialog1 = [nowhere] { return nowhere; };
    click(Form12->ToolButton3);
    // A save into a folder that does not exist is refused with a message, and the slot keeps its
    // picture.
    EXPECT_EQ(boxes.errors, QStringList{QStringLiteral("Cannot create file %1.").arg(nowhere)});
    EXPECT_EQ(Form12->Image2->picture(), before);
}

TEST_F(Printing, TheMenuOpensTheRealDialogsModallyAndTheirCancelChangesNothing) {
    // A new window keeps its own dialogs; the fixture's replacements were set only on Form12.
    TForm12 fresh;  // the window's own dialogs, not the test's
    fresh.Printer = &pdf;
    const QImage before = fresh.Image3->picture();
    QString saveTitle;
    const struct {
        QAction *item;
        const char *dialog;
    } cases[] = {{fresh.Drukowanie1, "PrintDialog1"},
                 {fresh.Ustawieniestrony1, "PrinterSetupDialog1"},
                 {fresh.OtwrzQSL21, "OpenPictureDialog1"},
                 {fresh.Zapisz1, "SavePictureDialog1"}};
    for (const auto &c : cases) {
        EXPECT_EQ(modalOpenedBy([&] { c.item->trigger(); },
                                [&](QWidget *w) {
                                    // Only the save dialog's title is recorded; it names the card
                                    // being saved.
                                    if (c.item == fresh.Zapisz1) saveTitle = w->windowTitle();
                                }),
                  QLatin1String(c.dialog));
    }
    EXPECT_EQ(saveTitle, QStringLiteral("Karta QSL - 1"));
    // Leaving each dialog without choosing must leave the slot unchanged, print nothing and raise
    // no error.
    EXPECT_EQ(fresh.Image3->picture(), before);
    EXPECT_FALSE(QFile::exists(pdfFile));
    EXPECT_TRUE(boxes.errors.isEmpty());
}

}  // namespace
