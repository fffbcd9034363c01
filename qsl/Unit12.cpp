/*
 * Builds and runs the QSL card printing window. It has a menu bar and tool bar over a scroll box,
 * and the box holds a grey sheet with a white page, two card slots and their captions. The
 * constructor fills the dialog seams with real dialogs, then builds the menu, the client area, the
 * tool bar and the sheet, sets the page width view and connects the handlers. Each
 * program-initiated show puts the designs dialog's current card capture into slot 1. Printing,
 * opening and saving all go through the seams, and opening and saving each work on one slot.
 */
#include "qsl/Unit12.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QToolButton>
#include <stdexcept>

#include "controls/DBText.h"
#include "controls/FormBuilder.h"
#include "controls/Guard.h"
#include "controls/Window.h"
#include "platform/Fonts.h"
#include "platform/PictureLoader.h"
#include "platform/ProgramPrinter.h"
#include "qsl/CardSheet.h"
#include "qsl/CardSlot.h"
#include "qsl/PictureOpenDialog.h"
#include "qsl/Unit9.h"
#include "station/Unit4.h"

// The global instance; TPagesDlg's keep and print reach this window, and its slot 2, through this
// pointer.
TForm12 *Form12 = nullptr;

namespace {

using dz::form::named;

// The window's outer size at first, and the least and most the operator may give it, less the
// frame the desktop draws around it.
constexpr QSize kFrame(8, 27);
// Worked numbers: 800×600 less the 8×27 frame gives 792×573 at first. The most, 808×600, gives
// 800×573, and the menu bar, Client and tool bar are all laid out at that most width.
constexpr QSize kFirst = QSize(800, 600) - kFrame;
constexpr QSize kLeast = QSize(640, 480) - kFrame;
constexpr QSize kMost = QSize(808, 600) - kFrame;

const QColor kGrey(128, 128, 128);

// Positions of both views: page width, whole page.
struct View {
    QPoint label1, label2;
    QRect sheet, slot1, slot2;
    bool stretched;
};
// Index 0 is the page width view and 1 the whole page, as setView picks them. The whole page
// shrinks the 641×925 page to 360×462 and each 469×295 card to 234×144.
const View kViews[2] = {
    {{368, 40}, {368, 472}, {64, 16, 641, 925}, {160, 96, 469, 295}, {160, 520, 469, 295}, false},
    {{350, 30}, {350, 250}, {200, 8, 360, 462}, {265, 50, 234, 144}, {265, 270, 234, 144}, true},
};
constexpr int kStrip = 19;  // the grey strip below the sheet

// A flat tool bar button; NoFocus keeps a click from taking the keyboard focus.
QToolButton *toolButton(QWidget *parent, const char *name, QRect at) {
    auto *b = named(new QToolButton(parent), name);
    b->setGeometry(at);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(true);
    return b;
}

// The fixed entries come first and the dialog's every-picture entry last; the trailing ";;"
// separates them.
QString pictureFilter() {
    return QStringLiteral(
               "All (*.jpg *.jpeg *.bmp);;Bitmaps (*.bmp);;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;") +
           dz::PictureOpenDialog::everyPicture();
}

// Uses Qt's dialog rather than the native one, with overwrite confirmation off, and starts in the
// remembered name's folder with its file name selected. An accepted choice becomes the remembered
// name for next time; a cancel, or an accept with nothing selected, returns an empty text and
// leaves the remembered name as it was.
QString chooseSaveName(QWidget *parent, QString &remembered) {
    QFileDialog dialog(parent, QStringLiteral("Karta QSL - 1"));
    dialog.setObjectName(QStringLiteral("SavePictureDialog1"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("Bitmaps (*.bmp);;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg)"));
    const QFileInfo info(remembered);
    dialog.setDirectory(info.absolutePath());
    dialog.selectFile(info.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    remembered = dialog.selectedFiles().constFirst();
    return remembered;
}

}  // namespace

TForm12::TForm12(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form12"));
    setWindowTitle(QStringLiteral("Drukowanie karty QSL"));
    setFont(dz::fonts::windowFont());
    dz::setSilver(this);
    // The window may be resized only between kLeast and kMost, and the fixed layout below is sized
    // for kMost.
    resize(kFirst);
    setMinimumSize(kLeast);
    setMaximumSize(kMost);

    // Printer points at the program-wide printer and is not owned by this window.
    Printer = &dz::printing::programPrinter();
    PrintDialog1 = [this] {
        Printer->setDocName(QStringLiteral("Karta QSL"));  // the job's name, and the suggested PDF file's
        QPrintDialog dialog(Printer, this);
        dialog.setObjectName(QStringLiteral("PrintDialog1"));
        // True only when the operator accepts, so Drukowanie1Click prints nothing after a cancel.
        return dialog.exec() == QDialog::Accepted;
    };
    // The result is not returned; on accept Qt's page setup dialog writes the settings into
    // Printer itself.
    PrinterSetupDialog1 = [this] {
        QPageSetupDialog dialog(Printer, this);
        dialog.setObjectName(QStringLiteral("PrinterSetupDialog1"));
        dialog.exec();
    };
    // The remembered names are passed by reference, so each seam starts the next dialog where the
    // last choice left off.
    OpenPictureDialog1 = [this] { return dz::choosePicture(this, OpenPictureDialog1FileName, pictureFilter()); };
    SavePictureDialog1 = [this] { return chooseSaveName(this, SavePictureDialog1FileName); };

    // The order matters: Client sits below the menu bar's height, the tool bar and sheet are
    // Client's children, setView moves the sheet's widgets, and the handlers need every button to
    // exist.
    buildMenu();
    Client = named(new QWidget(this), "Client");
    Client->setGeometry(0, MainMenu1->sizeHint().height(), kMost.width(), kMost.height());
    buildToolBar();
    buildSheet();
    setView(true);
    connectHandlers();
}

void TForm12::buildMenu() {
    MainMenu1 = named(new QMenuBar(this), "MainMenu1");
    // No card icon on the bar's entry: a menu bar shows an icon instead of the text, not beside it.
    KartaQSL1 = named(MainMenu1->addMenu(QStringLiteral("&Karta QSL")), "KartaQSL1");
    // Each menu entry gets its icon, its text and the object name the handlers and tests look up.
    const auto item = [this](const char *name, const char *iconName, const QString &text) {
        return named(KartaQSL1->addAction(dz::icon(iconName), text), name);
    };
    Otwrz1 = item("Otwrz1", "open", QStringLiteral("Otwórz QSL-&1"));
    OtwrzQSL21 = item("OtwrzQSL21", "open", QStringLiteral("Otwórz QSL-&2"));
    Zapiszjako1 = item("Zapiszjako1", "save", QStringLiteral("&Zapisz QSL-1"));
    Zapisz1 = item("Zapisz1", "save", QStringLiteral("Z&apisz QSL-2"));
    Ustawieniestrony1 = item("Ustawieniestrony1", "pagesetup", QStringLiteral("&Ustawienie strony"));
    Drukowanie1 = item("Drukowanie1", "print", QStringLiteral("&Drukuj"));
    MainMenu1->setGeometry(0, 0, kMost.width(), MainMenu1->sizeHint().height());
}

void TForm12::buildToolBar() {
    ToolBar1 = named(new QFrame(Client), "ToolBar1");
    ToolBar1->setGeometry(0, 0, kMost.width(), 33);
    // A 33-pixel bar whose 2-pixel sunken lines cover rows 0–1 and 31–32, leaving rows 2–27 for
    // the 26-pixel buttons.
    for (int y : {0, 31}) {  // the edges at its top and bottom
        auto *edge = new QFrame(ToolBar1);
        edge->setFrameStyle(QFrame::HLine | QFrame::Sunken);
        edge->setGeometry(0, y, kMost.width(), 2);
    }
    // ToolButton1 is a vertical sunken line, not a button.
    ToolButton1 = dz::form::frame(ToolBar1, "ToolButton1", QFrame::VLine | QFrame::Sunken, {0, 2, 8, 26});
    ToolButton2 = toolButton(ToolBar1, "ToolButton2", {8, 2, 50, 26});
    ToolButton3 = toolButton(ToolBar1, "ToolButton3", {58, 2, 50, 26});
    ToolButton4 = toolButton(ToolBar1, "ToolButton4", {108, 2, 50, 26});
    // These three buttons show only an icon, so the tooltip and accessible name carry their text.
    const struct {
        QToolButton *button;
        const char *iconName;
        QString hint;
    } icons[] = {{ToolButton2, "open", QStringLiteral("Otwórz QSL-1")},
                 {ToolButton3, "save", QStringLiteral("Zapisz QSL-1")},
                 {ToolButton4, "print", QStringLiteral("Drukuj")}};
    for (const auto &i : icons) {
        i.button->setIcon(dz::icon(i.iconName));
        i.button->setIconSize(QSize(16, 16));
        i.button->setToolTip(i.hint);
        i.button->setAccessibleName(i.hint);
    }
    SpeedButton2 = toolButton(ToolBar1, "SpeedButton2", {158, 2, 72, 26});
    SpeedButton2->setText(QStringLiteral("&Cała strona"));
    SpeedButton3 = toolButton(ToolBar1, "SpeedButton3", {230, 2, 97, 26});
    SpeedButton3->setText(QStringLiteral("&Szerokość strony"));
    SpeedButton1 = toolButton(ToolBar1, "SpeedButton1", {327, 2, 81, 26});
    SpeedButton1->setText(QStringLiteral("&Zamknij"));
    // DBText1 fills the rest of the bar, from x 408 to 727, right-aligned.
    DBText1 = named(new dz::DBText(ToolBar1), "DBText1");
    DBText1->setGeometry(408, 2, 319, 26);
    DBText1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DBText1->setFont(dz::fonts::pixels(QStringLiteral("Arial Black"), 16, true));
    // The call sign field is bound only if the station window exists when this window is built;
    // otherwise DBText1 has no data source.
    if (Form4) {
        DBText1->setDataSource(Form4->DataSource1);
        DBText1->setDataField(QStringLiteral("Znak"));
    }
}

void TForm12::buildSheet() {
    ScrollBox1 = named(new QScrollArea(Client), "ScrollBox1");
    ScrollBox1->setGeometry(11, 40, 782, 489);
    // Not resizable: Sheet keeps the size setView gives it, and the box scrolls whenever that is
    // larger than its viewport.
    ScrollBox1->setWidgetResizable(false);
    // The viewport and the sheet share the grey, so space outside the sheet matches it.
    dz::setColour(ScrollBox1->viewport(), QPalette::Window, kGrey);
    Sheet = named(new QWidget, "Sheet");
    dz::setColour(Sheet, QPalette::Window, kGrey);
    Sheet->setAutoFillBackground(true);
    ScrollBox1->setWidget(Sheet);

    // Drawing order from the bottom: sheet, slot 1, its caption, slot 2, its caption, strip.
    Image1 = new dz::CardSlot(QStringLiteral("Image1"), Sheet);
    // Image1 is the page itself: a white 521×324 image stretched into the view's sheet rectangle.
    QImage white(521, 324, QImage::Format_RGB32);
    white.fill(Qt::white);
    Image1->setPicture(white);
    Image1->setStretched(true);
    Image2 = new dz::CardSlot(QStringLiteral("Image2"), Sheet);
    Image2->setAccessibleName(QStringLiteral("Karta QSL - 1"));
    Label1 = named(new QLabel(QStringLiteral("Karta QSL  - 1"), Sheet), "Label1");
    Label1->setFont(dz::fonts::windowFont());
    Image3 = new dz::CardSlot(QStringLiteral("Image3"), Sheet);
    Image3->setAccessibleName(QStringLiteral("Karta QSL - 2"));
    Label2 = named(new QLabel(QStringLiteral("Karta QSL - 2"), Sheet), "Label2");
    // The captions are placed only by move, so each takes its text's size here.
    for (QLabel *l : {Label1, Label2}) l->adjustSize();
    Panel1 = named(new QFrame(Sheet), "Panel1");
    dz::setColour(Panel1, QPalette::Window, kGrey);
    Panel1->setAutoFillBackground(true);
}

void TForm12::connectHandlers() {
    const auto on = [this](QToolButton *b, void (TForm12::*h)()) {
        // Each click and menu choice reaches its handler through dz::handler.
        connect(b, &QToolButton::clicked, this, dz::handler(this, h));
    };
    on(ToolButton2, &TForm12::ToolButton2Click);
    on(ToolButton3, &TForm12::ToolButton3Click);
    on(ToolButton4, &TForm12::ToolButton4Click);
    on(SpeedButton2, &TForm12::SpeedButton2Click);
    on(SpeedButton3, &TForm12::SpeedButton3Click);
    on(SpeedButton1, &TForm12::SpeedButton1Click);
    const auto item = [this](QAction *a, void (TForm12::*h)()) {
        connect(a, &QAction::triggered, this, dz::handler(this, h));
    };
    item(Otwrz1, &TForm12::Otwrz1Click);
    item(OtwrzQSL21, &TForm12::OtwrzQSL21Click);
    item(Zapiszjako1, &TForm12::Zapiszjako1Click);
    item(Zapisz1, &TForm12::Zapisz1Click);
    item(Ustawieniestrony1, &TForm12::Ustawieniestrony1Click);
    item(Drukowanie1, &TForm12::Drukowanie1Click);
}

void TForm12::showEvent(QShowEvent *event) {
    // Only a show made by the program centres the window and refreshes slot 1; the desktop
    // restoring it after a minimise leaves both the position and the card alone.
    if (!event->spontaneous()) {
        dz::centreOnScreen(this);
        dz::guarded(this, [this] { FormShow(); });
    }
    QDialog::showEvent(event);
}

// Worked example, page width view: the page's bottom row is 16+925−1 = 940, so the height is
// 940+1+19 = 960. When that exceeds the viewport's height, the scroll bar's width is taken off the
// viewport's width, and the width is at least 64+641 = 705. The whole page view takes the
// viewport's height, so no bar is reserved, and the width is at least 200+360 = 560. Panel1 then
// covers the last 19 rows.
void TForm12::setView(bool pageWidth) {
    const View &v = kViews[pageWidth ? 0 : 1];
    Label1->move(v.label1);
    Label2->move(v.label2);
    Image1->setGeometry(v.sheet);
    Image2->setGeometry(v.slot1);
    Image2->setStretched(v.stretched);
    Image3->setGeometry(v.slot2);
    Image3->setStretched(v.stretched);
    // The page width view scrolls down to the strip below the sheet; the whole page fits the box,
    // with the strip at its bottom.
    const QSize viewport = ScrollBox1->maximumViewportSize();
    const int height = pageWidth ? v.sheet.bottom() + 1 + kStrip : viewport.height();
    const int bar = height > viewport.height() ? ScrollBox1->verticalScrollBar()->sizeHint().width() : 0;
    const int width = std::max(viewport.width() - bar, v.sheet.right() + 1);
    Sheet->resize(width, height);
    Panel1->setGeometry(0, height - kStrip, width, kStrip);
}

void TForm12::FormShow() {
    // Needs PagesDlg to exist; slot 1 is replaced on every program-initiated show.
    Image2->setPicture(PagesDlg->cardCapture());
}

void TForm12::SpeedButton3Click() {
    setView(true);
}
void TForm12::SpeedButton2Click() {
    setView(false);
}
void TForm12::SpeedButton1Click() {
    close();
}

void TForm12::fillEmptySlots() {
    // An empty slot prints as a white card, and keeps that white card afterwards.
    for (dz::CardSlot *slot : {Image2, Image3}) {
        if (!slot->isEmpty()) continue;
        // The white card has the card source size, and it stays in the slot after printing.
        QImage white(dz::cards::kCardSource, QImage::Format_RGB32);
        white.fill(Qt::white);
        slot->setPicture(white);
    }
}

// The screen is left in the page width view after printing. Failure to begin throws before
// anything is drawn. A throw while drawing aborts the job and ends the painter before it is passed
// on, and a failed end throws too.
void TForm12::printSheet(QPrinter &printer) {
    setView(true);
    fillEmptySlots();
    QPainter painter;
    if (!painter.begin(&printer)) throw std::runtime_error("Printer selected is not valid");
    try {
        dz::cards::drawSheet(painter, printer, Image2->picture(), Image3->picture());
    } catch (...) {
        printer.abort();  // nothing half-sent; the next print starts a new job
        painter.end();
        throw;
    }
    if (!painter.end()) throw std::runtime_error("Printer selected is not valid");
}

void TForm12::Drukowanie1Click() {
    if (!PrintDialog1()) return;
    printSheet(*Printer);
}

void TForm12::ToolButton4Click() {
    // Prints without the dialog, on the printer as it was last set, after requirePrinter has
    // checked it.
    dz::printing::requirePrinter(*Printer);
    printSheet(*Printer);
}

// A cancelled dialog returns an empty name and leaves the slot untouched.
void TForm12::openInto(dz::CardSlot *slot) {
    const QString file = OpenPictureDialog1();
    if (file.isEmpty()) return;
    slot->setPicture(dz::picture::loadFile(file));  // a refused file leaves the slot as it was
}

void TForm12::Otwrz1Click() {
    openInto(Image2);
}
void TForm12::ToolButton2Click() {
    openInto(Image2);
}
void TForm12::OtwrzQSL21Click() {
    openInto(Image3);
}

// The save dialog is always shown first; a cancel or an empty slot writes nothing, but an accepted
// name is still remembered for the next save.
void TForm12::save(dz::CardSlot *slot) {
    const QString chosen = SavePictureDialog1();
    if (chosen.isEmpty() || slot->isEmpty()) return;
    dz::cards::saveCard(slot->picture(), dz::cards::cardFile(chosen));
}

void TForm12::Zapiszjako1Click() {
    save(Image2);
}
void TForm12::ToolButton3Click() {
    save(Image2);
}
void TForm12::Zapisz1Click() {
    save(Image3);
}

void TForm12::Ustawieniestrony1Click() {
    PrinterSetupDialog1();
}
