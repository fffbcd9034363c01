// The card designs dialog: the three faces, the call sign's placement, font and colour, the
// backgrounds, the settings file, and the card capture.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QSpontaneKeyEvent>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include "LogWindowFixture.h"
#include "controls/DBCheckBox.h"
#include "controls/DBImage.h"
#include "controls/DBText.h"
#include "data/PictureField.h"
#include "platform/IniFile.h"
#include "platform/StoredColour.h"
#include "qsl/CardFace.h"
#include "qsl/CardFontDialog.h"
#include "qsl/CardPicture.h"
#include "qsl/CardSlot.h"
#include "qsl/Unit12.h"
#include "qsl/Unit9.h"
#include "station/Unit4.h"

using namespace dz;
using namespace dz::test;

namespace {

// Fixture for the card dialog tests. `settings` is declared before `oldFolder`, so the temporary
// folder already exists when the program's settings folder is pointed at it. The destructor points
// it back, so tests never share a karta.ini.
struct Cards : ProgramFixture {
    QTemporaryDir settings;
    // `setProgramSettingsFolder` returns the folder it replaces; it is kept here so the destructor
    // can restore it.
    QString oldFolder = setProgramSettingsFolder(settings.path());

    // `demo` goes to ProgramFixture; EmptyCards passes false, and its test expects every log field
    // on the card to be blank.
    explicit Cards(bool demo = true) : ProgramFixture(demo) {
        // A test that ended the program leaves nested event loops returning at once; one pass of
        // the main loop clears that, so modal windows stay up.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        // Returns once the zero-delay timer above calls exit(0), which is after a single pass of
        // the main loop.
        QCoreApplication::exec();
    }
    ~Cards() override { setProgramSettingsFolder(oldFolder); }

    QString iniPath() const { return settings.filePath(QStringLiteral("karta.ini")); }
    // Replaces the whole file. The ASSERT_TRUE returns only from this helper, so a test that calls
    // it keeps running after a failed open.
    void putIni(const QByteArray &text) const {
        QFile f(iniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // An empty array stands for a missing or unreadable file, so a byte comparison fails instead
    // of the test crashing.
    QByteArray ini() const {
        QFile f(iniPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The page is chosen before `show()`, so the face the dialog sets up on showing is the one
    // asked for. Waiting for exposure lets the later window-level mouse events hit their widgets.
    static void open(int page) {
        PagesDlg->PageControl1->setCurrentIndex(page);
        PagesDlg->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(PagesDlg));
    }
    // Where `w` lies in the dialog's window, for events sent to the window as a mouse sends them.
    static QPoint at(const QWidget *w, QPoint inside = {-1, -1}) {
        // Only `inside.x()` is tested: any point with a negative x means the centre of `w`,
        // whatever its y.
        return w->mapTo(PagesDlg, inside.x() < 0 ? w->rect().center() : inside);
    }
    static void click(const QWidget *w) {
        // The click goes to the window at a mapped point, so the widget under that point gets it,
        // as with a real mouse, not necessarily `w` itself.
        QTest::mouseClick(PagesDlg->windowHandle(), Qt::LeftButton, Qt::NoModifier, at(w));
    }
    template <typename T>
    static T *element(const char *name) {
        // Looks the child up by object name anywhere under the dialog. A missing name is recorded
        // as a failure and nullptr is returned.
        auto *w = PagesDlg->findChild<T *>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    // Reads one field of the station record through the fixture's table access, which shows what
    // was actually stored.
    QVariant storedStation(const char *field) const {
        return tables.open(tables::station())->value(QString::fromLatin1(field));
    }
};

// Cards with `demo` false, for the test that needs no QSO in the log.
struct EmptyCards : Cards {
    EmptyCards() : Cards(false) {}
};

// How much of a region of a capture is dark: the call sign's strokes.
double darkShare(const QImage &image, QRect region) {
    // Clips the region to the image so `pixel()` stays in range; the share is taken over the
    // clipped area.
    region &= image.rect();
    int dark = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x) dark += qGray(image.pixel(x, y)) < 80;
    // For the 250×60 band used below, 15000 pixels, a share above 0.15 needs more than 2250 dark
    // pixels.
    return double(dark) / (region.width() * region.height());
}

TEST_F(Cards, TheFacesCarryTheirElementsAtTheirPlacesBoundToTheQsoAndTheStation) {
    // Object name and expected geometry (x, y, width, height) in the coordinates of the widget's
    // parent.
    const struct {
        const char *name;
        QRect box;
    } places[] = {
        {"Panel3", {2, 3, 463, 294}},     {"Panel6", {472, 5, 89, 292}},       {"Image1", {2, 2, 459, 290}},
        {"DBText1", {70, 24, 457, 125}},  {"Shape6", {40, 136, 385, 65}},      {"Shape10", {265, 136, 1, 65}},
        {"DBText19", {385, 172, 33, 17}}, {"DBText13", {336, 263, 121, 17}},   {"Image4", {36, 192, 393, 70}},
        {"DBText20", {72, 88, 465, 97}},  {"Shape2", {16, 91, 433, 2}},        {"DBText34", {138, 227, 59, 17}},
        {"DBText2", {40, 40, 321, 97}},   {"DBImage1", {320, 32, 120, 90}},    {"DBText51", {138, 171, 58, 17}},
        {"Image6", {36, 136, 393, 70}},   {"SpeedButton24", {8, 240, 73, 46}}, {"SpeedButton32", {8, 64, 23, 22}},
    };
    // `geometry()` is relative to the parent, so each box is checked against its own face or
    // panel.
    for (const auto &p : places) EXPECT_EQ(element<QWidget>(p.name)->geometry(), p.box) << p.name;
    const struct {
        const char *name;
        QPoint pos;
        const char *text;
    } texts[] = {{"Label10", {206, 8}, "POLAND"},
                 {"Label35", {82, 72}, " QSL"},
                 {"Label52", {382, 144}, "MODE"},
                 {"Label46", {276, 208}, "Adres:"},
                 {"Label57", {20, 6}, "ZNAK"}};
    for (const auto &t : texts) {
        EXPECT_EQ(element<QLabel>(t.name)->pos(), t.pos) << t.name;
        EXPECT_EQ(element<QLabel>(t.name)->text(), QString::fromUtf8(t.text)) << t.name;
    }

    // Fonts and colours.
    EXPECT_EQ(PagesDlg->DBText1->font().pixelSize(), 84);
    EXPECT_EQ(PagesDlg->DBText2->font().pixelSize(), 67);
    EXPECT_TRUE(PagesDlg->DBText20->font().bold());
    EXPECT_EQ(element<QLabel>("Label27")->font().pixelSize(), 19);
    EXPECT_TRUE(element<QLabel>("DBText14")->font().bold());
    EXPECT_EQ(element<QLabel>("DBText30")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_TRUE(element<QLabel>("Label12")->autoFillBackground());  // opaque on the rounded box
    EXPECT_FALSE(element<QLabel>("DBText19")->autoFillBackground());
    EXPECT_FALSE(element<QLabel>("DBText33")->autoFillBackground());

    // Bindings: the log's current QSO and the station record, followed at once.
    Form3->Table1->last();
    EXPECT_EQ(element<QLabel>("DBText50")->text(), Form3->Table1->text(QStringLiteral("Znak_stacji")));
    EXPECT_EQ(element<QLabel>("DBText35")->text(), Form3->Table1->text(QStringLiteral("Czas GMT")));
    // The station edit is never posted; the card label already shows the value in the edit buffer.
    Form4->Table1->edit();
    Form4->Table1->setValue(QStringLiteral("Znak"), QStringLiteral("SQ9ABC"));
    EXPECT_EQ(PagesDlg->DBText20->text(), QStringLiteral("SQ9ABC"));
    EXPECT_EQ(element<QLabel>("DBText44")->text(), Form4->Table1->text(QStringLiteral("Nazwisko")));

    // Drawing order: background first, call sign over the texts, design 3's photograph last.
    for (QWidget *face : {static_cast<QWidget *>(PagesDlg->Panel3), static_cast<QWidget *>(PagesDlg->Panel5)}) {
        const auto kids = face->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        // The face's first child, drawn beneath all others, must be a background image.
        EXPECT_EQ(kids.first()->objectName().left(5), QStringLiteral("Image"));
        // `indexOf` gives -1 if the call sign is not a direct child, and that fails the
        // `EXPECT_GE` below.
        const int sign = int(kids.indexOf(face == PagesDlg->Panel3 ? static_cast<QWidget *>(PagesDlg->DBText1)
                                                                   : static_cast<QWidget *>(PagesDlg->DBText2)));
        // The photograph must not sit under the call sign.
        for (int i = 0; i < sign; ++i) EXPECT_NE(kids[i]->objectName(), QStringLiteral("DBImage1"));
        // The call sign is the last or next-to-last child, so only the photograph can be drawn
        // over it.
        EXPECT_GE(sign, kids.size() - 2);
    }
    EXPECT_EQ(PagesDlg->Panel5->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).last(), PagesDlg->DBImage1);
    // `children()` also counts non-widget objects. Both indices come from the same list, so the
    // comparison still orders Shape6 below Label12.
    const int round = int(PagesDlg->Panel3->children().indexOf(element<QWidget>("Shape6")));
    EXPECT_LT(round, PagesDlg->Panel3->children().indexOf(element<QWidget>("Label12")));
}

TEST_F(EmptyCards, WithNoQsoTheLogFieldsAreBlankAndTheCardCanStillBeKept) {
    open(0);
    for (const char *name : {"DBText14", "DBText15", "DBText6", "DBText33", "DBText55"})
        EXPECT_TRUE(element<QLabel>(name)->text().isEmpty()) << name;
    // SpeedButton2 keeps the card of design 1 even with empty fields; the kept picture has the
    // capture's 466×295 size.
    click(PagesDlg->SpeedButton2);
    EXPECT_EQ(Form12->Image3->picture().size(), QSize(466, 295));
}

TEST_F(Cards, WithoutAFileTheBuiltInsShowAndTheFirstCloseWritesTheFifteenEntries) {
    open(1);
    // With no settings file the call sign of design 1 stands at its built-in place.
    EXPECT_EQ(PagesDlg->DBText1->pos(), QPoint(70, 24));
    EXPECT_EQ(PagesDlg->DBText20->settings(), cards::builtIn(1));
    // Opening the dialog alone creates no file.
    EXPECT_FALSE(QFile::exists(iniPath()));
    // A cancel also writes the settings.
    QTest::mouseClick(PagesDlg->CancelBtn, Qt::LeftButton);
    EXPECT_FALSE(PagesDlg->isVisible());
    // All fifteen entries, in the order and CRLF line ends that `cards::writeAll` produces for the
    // built-ins. `znak` holds `colour::kWindowText`.
    EXPECT_EQ(ini(), QByteArray("[Kolory]\r\nznak=-2147483640\r\nznak2=-2147483640\r\nznak3=-2147483640\r\n"
                                "[Polozenie znaku]\r\nLeft=70\r\nTop=24\r\nLeft2=72\r\nTop2=88\r\nLeft3=40\r\n"
                                "Top3=40\r\n[Czcionka]\r\ntyp=Arial\r\nsize=63\r\ntyp2=Arial\r\nsize2=63\r\n"
                                "typ3=Arial\r\nsize3=50\r\n"));
}

TEST_F(Cards, TheFileIsReadAsWrittenByHandAndWhatItHoldsIsWrittenBack) {
    // The hand-written file uses LF line ends, a comment, a section and keys in other letter case,
    // hex and `$` values, out-of-range numbers, and a section the program doesn't use.
    putIni(
        "; my card\n[polozenie znaku]\nleft=10\nLeft3=-500\ntop3=100000\n[Czcionka]\ntyp2=\nsize=abc\n"
        "typ3=Liberation Serif\nsize2=99999999\n[Kolory]\nznak=0xFF\nznak2=$FF00\n[Mine]\nkeep=1\n");
    open(0);
    // `left=10` applies despite its case. No `Top` is given, so the built-in 24 stays.
    EXPECT_EQ(PagesDlg->DBText1->pos(), QPoint(10, 24));
    // `size=abc` is not an integer, so the built-in 63 points stay.
    EXPECT_EQ(PagesDlg->DBText1->settings().points, 63);  // letters keep the size
    // 0xFF is 255, whose low byte is red under `colour::toColour`.
    EXPECT_EQ(PagesDlg->DBText1->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(PagesDlg->DBText20->settings().face, QStringLiteral("Arial"));  // empty keeps the face
    // `$FF00` reads as 65280.
    EXPECT_EQ(PagesDlg->DBText20->storedColour(), 0xFF00);
    EXPECT_EQ(PagesDlg->DBText20->settings().points, 99999999);  // kept, though drawn at a size a screen takes
    // The stored size stays huge, but the pixel size drawn is capped at 1000 or less.
    EXPECT_LE(PagesDlg->DBText20->font().pixelSize(), 1000);
    // Positions far off the face are applied unchanged.
    EXPECT_EQ(PagesDlg->DBText2->pos(), QPoint(-500, 100000));
    EXPECT_EQ(PagesDlg->DBText2->font().family(), QStringLiteral("Liberation Serif"));
    // Escape closes the dialog and writes the file back.
    QTest::keyClick(PagesDlg, Qt::Key_Escape);
    EXPECT_FALSE(PagesDlg->isVisible());
    const QByteArray after = ini();
    // Lines keep their own spelling and LF ends. Values are rewritten in decimal: 0xFF becomes 255
    // and $FF00 becomes 65280, the empty face becomes Arial and `abc` becomes 63. The unknown
    // section survives.
    for (const char *kept : {"; my card\n", "left=10\n", "Left3=-500\n", "top3=100000\n", "typ2=Arial\n", "size=63\n",
                             "size2=99999999\n", "znak=255\n", "znak2=65280\n", "[Mine]\nkeep=1\n"})
        EXPECT_TRUE(after.contains(kept)) << kept;
    // Opening again reads the file again and puts design 3's call sign back at its stored off-face
    // place.
    open(2);  // and the next activation puts it back off the face
    EXPECT_EQ(PagesDlg->DBText2->pos(), QPoint(-500, 100000));
}

TEST_F(Cards, AFileThatCannotBeWrittenIsReportedAndTheDialogStillCloses) {
    // A folder at the file's path makes the write fail.
    ASSERT_TRUE(QDir().mkdir(iniPath()));
    open(0);
    PagesDlg->close();  // the close box
    EXPECT_FALSE(PagesDlg->isVisible());
    // The failure is reported once with the full path, and the close still goes ahead.
    EXPECT_EQ(boxes.errors, QStringList{QStringLiteral("Unable to write to %1.").arg(iniPath())});
}

TEST_F(Cards, DraggingMovesTheCallSignByTheMouseEvenOffTheFaceAndTheArrowsByOnePixel) {
    open(0);
    QWindow *window = PagesDlg->windowHandle();
    // Press 40,40 inside the call sign, which starts at 70,24.
    const QPoint start = at(PagesDlg->DBText1, {40, 40});
    QTest::mouseMove(window, start);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(window, start + QPoint(30, 20));
    // 70 + 30 = 100 and 24 + 20 = 44: the label moves by the mouse's offset.
    EXPECT_EQ(PagesDlg->DBText1->pos(), QPoint(100, 44));
    QTest::mouseMove(window, start + QPoint(-200, 230));  // far beyond the face, the text follows
    // 70 − 200 = −130 and 24 + 230 = 254; the position is not held to the face.
    EXPECT_EQ(PagesDlg->DBText1->pos(), QPoint(-130, 254));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, start + QPoint(-200, 230));
    // The target point lies 20,20 inside the label, and no button is held, so nothing moves.
    QTest::mouseMove(window, at(PagesDlg->DBText1, {5, 5}) + QPoint(15, 15));  // no button held
    EXPECT_EQ(PagesDlg->DBText1->pos(), QPoint(-130, 254));

    click(PagesDlg->SpeedButton7);  // up
    click(PagesDlg->SpeedButton5);  // right
    click(PagesDlg->SpeedButton5);
    // One step up, 254 → 253, then two steps right, −130 → −128.
    EXPECT_EQ(PagesDlg->DBText1->pos(), QPoint(-128, 253));
    PagesDlg->PageControl1->setCurrentIndex(2);
    click(PagesDlg->SpeedButton18);  // down
    click(PagesDlg->SpeedButton13);  // left
    // Design 3 starts at its built-in 40,40; one step down and one step left give 39,41.
    EXPECT_EQ(PagesDlg->DBText2->pos(), QPoint(39, 41));
    PagesDlg->reject();
    // The off-face position is what `reject()` writes for design 1.
    EXPECT_TRUE(ini().contains("Left=-128\r\nTop=253\r\n"));
}

TEST_F(Cards, TheFontDialogStartsFromTheStoredFontNotTheOneOnTheCard) {
    // The file gives design 2 a font of 30 points and colour 255.
    putIni("[Czcionka]\ntyp2=DejaVu Serif\nsize2=30\n[Kolory]\nznak2=255\n");
    open(1);
    QFont seen;
    qint32 seenColour = 0;
    // The hook runs in place of the dialog's own loop. It records what the dialog was primed with,
    // then picks another font and colour and reports acceptance.
    PagesDlg->FontDialog1Execute = [&] {
        seen = PagesDlg->FontDialog1->currentFont();
        seenColour = PagesDlg->FontDialog1->storedColour();
        QFont other(QStringLiteral("DejaVu Sans Mono"));
        other.setPointSize(20);
        other.setItalic(true);
        PagesDlg->FontDialog1->setCurrentFont(other);
        PagesDlg->FontDialog1->setStoredColour(colour::fromRgb(Qt::blue));
        return true;
    };
    click(PagesDlg->SpeedButton29);
    EXPECT_EQ(seen.family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(seen.pointSize(), 30);
    EXPECT_EQ(seenColour, 255);
    EXPECT_EQ(PagesDlg->DBText20->font().family(), QStringLiteral("DejaVu Sans Mono"));
    // 20 points are drawn at 27 pixels, in line with 63 → 84 and 50 → 67.
    EXPECT_EQ(PagesDlg->DBText20->font().pixelSize(), 27);
    EXPECT_EQ(PagesDlg->DBText20->palette().color(QPalette::WindowText), QColor(Qt::blue));

    // Not stored yet: the dialog offers the file's font again, in the style last chosen; a cancel
    // changes nothing.
    PagesDlg->FontDialog1Execute = [&] {
        seen = PagesDlg->FontDialog1->currentFont();
        seenColour = PagesDlg->FontDialog1->storedColour();
        return false;
    };
    click(PagesDlg->SpeedButton29);
    EXPECT_EQ(seen.family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(seen.pointSize(), 30);
    // The font offered is still the file's font, but the italic chosen last time is carried into
    // it.
    EXPECT_TRUE(seen.italic());
    EXPECT_EQ(seenColour, 255);
    EXPECT_EQ(PagesDlg->DBText20->font().family(), QStringLiteral("DejaVu Sans Mono"));
    // The new face has not been written to the file yet.
    EXPECT_FALSE(ini().contains("DejaVu Sans Mono"));

    // The real dialog comes up modally with its colour choice.
    PagesDlg->FontDialog1Execute = [] { return PagesDlg->FontDialog1->exec() == QDialog::Accepted; };
    int colours = 0;
    // `modalOpenedBy` runs the first function; the second inspects the modal window, whose object
    // name is compared.
    EXPECT_EQ(
        modalOpenedBy([] { PagesDlg->SpeedButton29->click(); },
                      [&](QWidget *w) { colours = w->findChild<QComboBox *>(QStringLiteral("ColourBox"))->count(); }),
        QStringLiteral("FontDialog1"));
    EXPECT_GE(colours, 18);  // sixteen colours, the window-text colour and "more"
}

TEST_F(Cards, ConfirmingTheFontDialogUnchangedKeepsTheFaceAsTheFileNamesIt) {
    putIni("[Czcionka]\ntyp=Arial\nsize=63\n");  // a face drawn here in a substitute font
    open(0);
    // The dialog's remembered style is made bold before it is opened.
    QFont bold = PagesDlg->FontDialog1->currentFont();  // as a previous use left the style
    bold.setBold(true);
    PagesDlg->FontDialog1->setCurrentFont(bold);
    QString listed;
    PagesDlg->FontDialog1Execute = [&] {
        // The family the font part shows at the moment the dialog would run.
        listed = PagesDlg->FontDialog1->fontPart()->currentFont().family();
        return true;
    };
    click(PagesDlg->SpeedButton6);
    // `QFontInfo` gives the family actually used for drawing, which is what the list should show.
    EXPECT_EQ(listed, QFontInfo(PagesDlg->DBText1->font()).family());  // the face drawn, not the list's first
    // Confirming unchanged keeps the stored settings, Arial included, equal to the built-ins.
    EXPECT_EQ(PagesDlg->DBText1->settings(), cards::builtIn(0));
    // The bold from the remembered style reaches the card; italic does not.
    EXPECT_TRUE(PagesDlg->DBText1->font().bold());
    EXPECT_FALSE(PagesDlg->DBText1->font().italic());
}

TEST_F(Cards, ABackgroundIsStoredAsABitmapAtOnceAndDrawnTransparent) {
    // Yellow all over, with a red block left of design 2's call sign; yellow is the bottom-left colour.
    QImage picture(459, 290, QImage::Format_RGB32);
    picture.fill(QColor(255, 255, 0));
    for (int y = 90; y < 180; ++y)
        for (int x = 10; x < 70; ++x) picture.setPixel(x, y, qRgb(255, 0, 0));
    // The picture is saved as a PNG and must be stored in another format.
    const QString file = tables.path(QStringLiteral("tlo.png"));
    ASSERT_TRUE(picture.save(file, "PNG"));
    Form4->Table1->edit();
    // An unposted station edit is made before the background is loaded.
    Form4->Table1->setValue(QStringLiteral("Tel"), QStringLiteral("+48 1"));  // a pending station edit
    open(1);
    // The hook returns the file as if it had been picked in the open dialog.
    PagesDlg->OpenPictureDialog1 = [file] { return file; };
    click(PagesDlg->SpeedButton33);

    EXPECT_FALSE(Form4->Table1->isEditing());
    const QByteArray stored = storedStation("Foto2").toByteArray();
    ASSERT_GT(stored.size(), 10);
    // A fixed four-byte prefix, then from offset 8 the bitmap signature "BM".
    EXPECT_EQ(stored.left(4), QByteArray("\x01\x00\x00\x01", 4));
    EXPECT_EQ(stored.mid(8, 2), QByteArray("BM"));
    EXPECT_EQ(storedStation("Tel").toString(), QStringLiteral("+48 1"));
    // 40,120 lies inside the red block (x 10–69, y 90–179) once the stored bytes are decoded
    // again.
    EXPECT_EQ(picture::toImage(stored).pixel(40, 120), qRgb(255, 0, 0));
    EXPECT_TRUE(PagesDlg->Image3->transparent());

    const QImage capture = PagesDlg->cardCapture();
    EXPECT_EQ(capture.pixel(41, 128), qRgb(255, 0, 0));      // the picture shows
    // The yellow of the picture is left out of the capture.
    EXPECT_EQ(capture.pixel(250, 36), qRgb(255, 255, 255));  // its yellow is left out

    // A refused file or a cancel leaves the record and the background as they were.
    PagesDlg->OpenPictureDialog1 = [this] { return tables.path(QStringLiteral("tlo.txt")); };
    click(PagesDlg->SpeedButton33);
    EXPECT_EQ(boxes.errors, QStringList{QStringLiteral("Unknown picture file extension (.txt)")});
    // An empty path acts as a cancel.
    PagesDlg->OpenPictureDialog1 = [] { return QString(); };
    click(PagesDlg->SpeedButton33);
    // Neither a refusal nor a cancel leaves the station record in edit, and the background keeps
    // its red block.
    EXPECT_FALSE(Form4->Table1->isEditing());
    EXPECT_EQ(PagesDlg->Image3->picture().pixel(40, 120), qRgb(255, 0, 0));
}

TEST_F(Cards, TheCaptureShowsTheVisibleFaceWithTheCallSignWhereItWasDragged) {
    open(1);
    const QRect band(100, 100, 250, 60);  // where design 2's call sign stands
    const QImage before = PagesDlg->cardCapture();
    EXPECT_EQ(before.size(), QSize(466, 295));
    // Before the drag, more than 15% of the band is dark strokes.
    EXPECT_GT(darkShare(before, band), 0.15);
    QWindow *window = PagesDlg->windowHandle();
    // Press inside design 2's call sign and drag it 150 pixels down.
    const QPoint start = at(PagesDlg->DBText20, {60, 50});
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(window, start + QPoint(0, 150));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, start + QPoint(0, 150));
    const QImage after = PagesDlg->cardCapture();
    // The band is almost empty now, and the same band 150 pixels lower holds the strokes.
    EXPECT_LT(darkShare(after, band), 0.02);
    EXPECT_GT(darkShare(after, band.translated(0, 150)), 0.1);
}

TEST_F(Cards, KeepingTwiceKeepsTheLaterCard) {
    open(2);
    // SpeedButton21 keeps design 3's card in Form12's picture, equal to the dialog's capture.
    click(PagesDlg->SpeedButton21);
    const QImage third = Form12->Image3->picture();
    EXPECT_EQ(third, PagesDlg->cardCapture());
    PagesDlg->PageControl1->setCurrentIndex(0);
    // Keeping again from design 1 replaces the earlier picture.
    click(PagesDlg->SpeedButton2);
    EXPECT_EQ(Form12->Image3->picture(), PagesDlg->cardCapture());
    EXPECT_NE(Form12->Image3->picture(), third);
    // Keeping a card does not show Form12.
    EXPECT_FALSE(Form12->isVisible());
}

TEST_F(Cards, ReturningFromThePrintingWindowPutsTheCallSignBackWhereTheFileSays) {
    putIni("[Polozenie znaku]\nLeft=70\nTop=24\n");
    open(0);
    // A one-pixel nudge to the right that is not written to the file.
    click(PagesDlg->SpeedButton5);
    EXPECT_EQ(PagesDlg->DBText1->pos(), QPoint(71, 24));
    // SpeedButton1 opens Form12 as a modal window; once it closes, the call sign is back at the
    // file's 70,24.
    EXPECT_EQ(modalOpenedBy([] { click(PagesDlg->SpeedButton1); }), QStringLiteral("Form12"));
    EXPECT_EQ(PagesDlg->DBText1->pos(), QPoint(70, 24));
}

}  // namespace

// The photograph on the third card is a picture, not a control: a click on it or a Tab through
// the dialog gives it no focus, so no focus frame ends up on the kept card.
TEST_F(Cards, AClickOnThePhotoLeavesTheKeptCardWithoutAFrame) {
    open(2);
    // The dialog must be active so that clicks and Tab move the keyboard focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(PagesDlg));
    const QImage before = PagesDlg->cardCapture();
    click(PagesDlg->DBImage1);
    // The click leaves the focus elsewhere, and the capture is unchanged pixel for pixel.
    EXPECT_NE(QApplication::focusWidget(), PagesDlg->DBImage1);
    EXPECT_EQ(PagesDlg->cardCapture(), before);
    for (int i = 0; i < 4; ++i) {
        // Each Tab goes to whichever widget holds the focus at that moment, so the chain is
        // followed from the current widget.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), PagesDlg->DBImage1);
    }
    click(PagesDlg->SpeedButton21);
    // The kept card equals the capture taken before the click.
    EXPECT_EQ(Form12->Image3->picture(), before);
}

// A wheel turn over the font dialog's colour list changes the colour only while the list has the
// focus, and never opens the colour dialog behind its last entry.
TEST_F(Cards, TheWheelOverTheColourListChoosesNothingUnasked) {
    CardFontDialog *d = PagesDlg->FontDialog1;
    d->setStoredColour(colour::kWindowText);  // the entry just above "more colours"
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    QComboBox *box = d->colourBox();
    const auto wheel = [&] {
        // The wheel goes to the deepest widget at the box's centre, which may be a child of the
        // box, as it would from a real mouse.
        const QPoint at = box->mapTo(d, box->rect().center());
        QWidget *target = d->childAt(at);
        ASSERT_TRUE(target);
        const QPoint local = target->mapFrom(d, at);
        // −120 is one wheel notch towards the user, which would move the list down onto "more
        // colours".
        QWheelEvent e(local, target->mapToGlobal(local), {}, {0, -120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
        // Marking the event spontaneous makes it look as if it came from the window system, not
        // from the program.
        QSpontaneKeyEvent::setSpontaneous(&e);
        QApplication::instance()->notify(target, &e);
    };
    ASSERT_FALSE(box->hasFocus());
    wheel();
    // Without the focus the wheel leaves the colour unchanged.
    EXPECT_EQ(d->storedColour(), colour::kWindowText) << "unfocused";
    box->setFocus(Qt::TabFocusReason);
    wheel();
    // With the focus, a turn down still does not select the last entry, and no colour dialog
    // opens.
    EXPECT_EQ(d->storedColour(), colour::kWindowText) << "onto the last entry";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Upwards, with the focus, the wheel does choose.
    const auto up = [&] {
        // +120 is one notch up, sent straight to the box.
        QWheelEvent e(box->rect().center(), box->mapToGlobal(box->rect().center()), {}, {0, 120}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&e);
        QApplication::instance()->notify(box, &e);
    };
    up();
    // The entry above the window-text colour is white.
    EXPECT_EQ(d->storedColour(), colour::fromRgb(QColor(255, 255, 255)));
    d->reject();
}

// When the log sets the request to "TNX QSL" or "PSE QSL", the card shows the word once.
TEST_F(Cards, TheQslRequestFromTheLogShowsTheWordQslOnce) {
    // One "QSL" label per face, indexed by page.
    const char *const words[3] = {"Label54", "Label35", "Label53"};
    open(0);
    for (const char *w : words) EXPECT_FALSE(element<QLabel>(w)->isHidden()) << w << ": before, the request alone";
    PagesDlg->close();

    Form3->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form3));
    QWidget *box = Form3->CheckBoxQSLodebrane;
    // Clicks the check box 8 pixels from its left edge, on the indicator, at mid-height.
    QTest::mouseClick(Form3->windowHandle(), Qt::LeftButton, {}, box->mapTo(Form3, QPoint(8, box->height() / 2)));
    // Label3 on the card follows the check box: "TNX QSL" when checked, otherwise "PSE QSL".
    ASSERT_EQ(PagesDlg->Label3->text(), Form3->CheckBoxQSLodebrane->checkState() == Qt::Checked
                                            ? QStringLiteral("TNX QSL")
                                            : QStringLiteral("PSE QSL"));
    for (int page = 0; page < 3; ++page) {
        open(page);
        // On each face, the label that would repeat "QSL" is hidden.
        EXPECT_TRUE(element<QLabel>(words[page])->isHidden()) << words[page];
        PagesDlg->close();
    }
}
