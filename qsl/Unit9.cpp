/*
 * Builds the card designs dialog: three tabs, each holding a card face from buildCardFace and a
 * side panel of nudge, font, background, keep and print buttons. A call sign on a face moves by a
 * mouse drag, caught in eventFilter, or by one-pixel nudges. The call signs' settings are read
 * from the settings file on each program show and after printing, and written back when the dialog
 * closes. Backgrounds live in the station window's picture holders, and a new one is stored in the
 * station record before it is shown. cardCapture renders the current tab's face, which the
 * printing window takes as slot 1 on show or as slot 2 on keep.
 */
#include "qsl/Unit9.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "controls/DBImage.h"
#include "controls/DataSource.h"
#include "controls/FormBuilder.h"
#include "controls/Guard.h"
#include "controls/Window.h"
#include "data/Cursor.h"
#include "log/Unit3.h"
#include "platform/Fonts.h"
#include "platform/IniFile.h"
#include "platform/PictureLoader.h"
#include "qsl/CardDesigns.h"
#include "qsl/CardFace.h"
#include "qsl/CardFontDialog.h"
#include "qsl/CardPicture.h"
#include "qsl/CardSlot.h"
#include "qsl/PictureOpenDialog.h"
#include "qsl/Unit12.h"
#include "station/Unit4.h"

// The global instance; the printing window's FormShow reads its card capture through this pointer.
TPagesDlg *PagesDlg = nullptr;

namespace {

using dz::form::named;

// A double arrow pointing `towards` (0 up, 1 left, 2 right, 3 down), for the nudge buttons.
QIcon doubleArrow(int towards) {
    // Two triangles, 5 pixels wide at x −5..0 and 1..6, are drawn pointing right about the centre
    // and then rotated. The rotations −90, 180, 0 and 90 turn them up, left, right and down,
    // matching the order of `towards`.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(8, 8);
    p.rotate(QList<qreal>{-90, 180, 0, 90}.at(towards));
    p.setBrush(QColor(0, 0, 0x80));
    p.setPen(Qt::NoPen);
    for (int x : {-5, 1}) p.drawPolygon(QPolygonF({QPointF(x, -5), QPointF(x + 5, 0), QPointF(x, 5)}));
    return QIcon(pm);
}

QToolButton *speedButton(QWidget *parent, const char *name, QRect at) {
    auto *b = named(new QToolButton(parent), name);
    b->setGeometry(at);
    b->setFocusPolicy(Qt::NoFocus);  // a speed button never takes the focus
    return b;
}

QToolButton *arrowButton(QWidget *parent, const char *name, int towards, const QString &hint, QRect at) {
    QToolButton *b = speedButton(parent, name, at);
    b->setIcon(doubleArrow(towards));
    b->setAccessibleName(hint);
    b->setToolTip(hint);
    return b;
}

QToolButton *textButton(QWidget *parent, const char *name, const QString &text, QRect at) {
    QToolButton *b = speedButton(parent, name, at);
    b->setText(text);
    return b;
}

}  // namespace

// One tab's side panel widgets, filled by buildSidePanel and then copied into the named members.
struct TPagesDlg::SidePanel {
    QFrame *panel;
    QLabel *heading;
    QToolButton *up, *left, *right, *down, *font, *background, *keep, *print;
};

TPagesDlg::TPagesDlg(QWidget *parent)
    : dz::FixedDialog(QStringLiteral("PagesDlg"), QStringLiteral("Karty QSL"), 583, 373, parent) {
    PageControl1 = named(new QTabWidget(this), "PageControl1");
    PageControl1->setGeometry(5, 5, 573, 329);
    PageControl1->tabBar()->setCursor(Qt::PointingHandCursor);
    // sheets holds the addresses of the member pointers, so the loop sets TabSheet1 to TabSheet3
    // directly, titled QSL1 to QSL3.
    QWidget **sheets[3] = {&TabSheet1, &TabSheet2, &TabSheet3};
    for (int d = 0; d < 3; ++d) {
        *sheets[d] = new QWidget;
        (*sheets[d])->setObjectName(QStringLiteral("TabSheet%1").arg(d + 1));
        PageControl1->addTab(*sheets[d], QStringLiteral("QSL%1").arg(d + 1));
    }

    // A window that does not exist yet gives a null data source, which is passed on to
    // buildCardFace as it is.
    dz::DataSource *log = Form3 ? Form3->DataSource1 : nullptr;
    dz::DataSource *station = Form4 ? Form4->DataSource1 : nullptr;
    dz::CardFaceParts faces[3];
    for (int d = 0; d < 3; ++d) faces[d] = dz::buildCardFace(d, *sheets[d], log, station);
    Panel3 = faces[0].face;
    Panel4 = faces[1].face;
    Panel5 = faces[2].face;
    Image1 = faces[0].background;
    Image3 = faces[1].background;
    Image5 = faces[2].background;
    DBText1 = faces[0].callSign;
    DBText20 = faces[1].callSign;
    DBText2 = faces[2].callSign;
    // Only the third design has a photo, so only faces[2].photo is read.
    DBImage1 = faces[2].photo;
    // Only shown on the card: with the focus it would draw its focus frame into the captured card.
    DBImage1->setFocusPolicy(Qt::NoFocus);
    // Found by object name among all the dialog's descendants; findChild gives null when no label
    // has that name.
    Label3 = findChild<QLabel *>(QStringLiteral("Label3"));
    Label20 = findChild<QLabel *>(QStringLiteral("Label20"));
    Label38 = findChild<QLabel *>(QStringLiteral("Label38"));

    SidePanel side[3];
    for (int d = 0; d < 3; ++d) buildSidePanel(d, *sheets[d], side[d]);
    // Comma-separated assignments, one statement per line.
    Panel6 = side[0].panel, Panel7 = side[1].panel, Panel8 = side[2].panel;
    Label55 = side[0].heading, Label56 = side[1].heading, Label57 = side[2].heading;
    SpeedButton7 = side[0].up, SpeedButton4 = side[0].left, SpeedButton5 = side[0].right, SpeedButton8 = side[0].down;
    SpeedButton6 = side[0].font, SpeedButton3 = side[0].background, SpeedButton2 = side[0].keep;
    SpeedButton1 = side[0].print;
    SpeedButton15 = side[1].up, SpeedButton32 = side[1].left, SpeedButton31 = side[1].right;
    SpeedButton30 = side[1].down, SpeedButton29 = side[1].font, SpeedButton33 = side[1].background;
    SpeedButton14 = side[1].keep, SpeedButton23 = side[1].print;
    SpeedButton16 = side[2].up, SpeedButton13 = side[2].left, SpeedButton17 = side[2].right;
    SpeedButton18 = side[2].down, SpeedButton12 = side[2].font, SpeedButton19 = side[2].background;
    SpeedButton21 = side[2].keep, SpeedButton24 = side[2].print;

    Panel1 = dz::form::frame(this, "Panel1", QFrame::Panel | QFrame::Sunken, {0, 339, 583, 34});
    CancelBtn = named(new QPushButton(QStringLiteral("Zamknij"), Panel1), "CancelBtn");
    CancelBtn->setGeometry(488, 4, 73, 25);
    CancelBtn->setAutoDefault(false);

    // The font dialog starts from the window font; FontDialog1Execute is the seam that runs it and
    // reports whether it was accepted.
    FontDialog1 = new dz::CardFontDialog(this);
    FontDialog1->setCurrentFont(dz::fonts::windowFont());
    FontDialog1Execute = [this] { return FontDialog1->exec() == QDialog::Accepted; };
    OpenPictureDialog1 = [this] {
        return dz::choosePicture(this, OpenPictureDialog1FileName,
                                 QStringLiteral("Bitmaps (*.bmp);;") + dz::PictureOpenDialog::everyPicture());
    };
    connectHandlers();
}

TPagesDlg::~TPagesDlg() = default;

void TPagesDlg::buildSidePanel(int design, QWidget *page, SidePanel &out) {
    // One row per design, in the same order as SidePanel's fields: panel, heading, up, left,
    // right, down, font, background, keep, print.
    static const char *const names[3][10] = {
        {"Panel6", "Label55", "SpeedButton7", "SpeedButton4", "SpeedButton5", "SpeedButton8", "SpeedButton6",
         "SpeedButton3", "SpeedButton2", "SpeedButton1"},
        {"Panel7", "Label56", "SpeedButton15", "SpeedButton32", "SpeedButton31", "SpeedButton30", "SpeedButton29",
         "SpeedButton33", "SpeedButton14", "SpeedButton23"},
        {"Panel8", "Label57", "SpeedButton16", "SpeedButton13", "SpeedButton17", "SpeedButton18", "SpeedButton12",
         "SpeedButton19", "SpeedButton21", "SpeedButton24"},
    };
    const char *const *n = names[design];
    // The panel sits at x 472 on each tab, to the right of the card face.
    QFrame *p = out.panel = dz::form::frame(page, n[0], QFrame::Panel | QFrame::Sunken, {472, 5, 89, 292});
    out.heading = named(new QLabel(QStringLiteral("ZNAK"), p), n[1]);
    out.heading->setFont(dz::fonts::pixels(QStringLiteral("Arial Black"), 16));
    out.heading->adjustSize();
    out.heading->move(20, 6);
    // The arrows form a cross: up at (32,40), left (8,64), right (56,64), down (32,88).
    out.up = arrowButton(p, n[2], 0, QStringLiteral("Znak w górę"), {32, 40, 23, 22});
    out.left = arrowButton(p, n[3], 1, QStringLiteral("Znak w lewo"), {8, 64, 23, 22});
    out.right = arrowButton(p, n[4], 2, QStringLiteral("Znak w prawo"), {56, 64, 23, 22});
    out.down = arrowButton(p, n[5], 3, QStringLiteral("Znak w dół"), {32, 88, 23, 22});
    out.font = textButton(p, n[6], QStringLiteral("Czcionka"), {8, 120, 73, 22});
    out.background = textButton(p, n[7], QStringLiteral("Tło kart"), {8, 144, 73, 22});
    out.keep = textButton(p, n[8], QStringLiteral("Zapamiętaj"), {8, 216, 73, 22});
    out.print = textButton(p, n[9], QStringLiteral("Drukuj"), {8, 240, 73, 46});
    out.print->setIcon(dz::icon("print"));
    out.print->setIconSize(QSize(24, 24));
    out.print->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
}

void TPagesDlg::connectHandlers() {
    const auto on = [this](QToolButton *b, void (TPagesDlg::*h)()) {
        connect(b, &QToolButton::clicked, this, dz::handler(this, h));
    };
    on(SpeedButton7, &TPagesDlg::SpeedButton7Click), on(SpeedButton4, &TPagesDlg::SpeedButton4Click);
    on(SpeedButton5, &TPagesDlg::SpeedButton5Click), on(SpeedButton8, &TPagesDlg::SpeedButton8Click);
    on(SpeedButton15, &TPagesDlg::SpeedButton15Click), on(SpeedButton32, &TPagesDlg::SpeedButton32Click);
    on(SpeedButton31, &TPagesDlg::SpeedButton31Click), on(SpeedButton30, &TPagesDlg::SpeedButton30Click);
    on(SpeedButton16, &TPagesDlg::SpeedButton16Click), on(SpeedButton13, &TPagesDlg::SpeedButton13Click);
    on(SpeedButton17, &TPagesDlg::SpeedButton17Click), on(SpeedButton18, &TPagesDlg::SpeedButton18Click);
    on(SpeedButton6, &TPagesDlg::SpeedButton6Click), on(SpeedButton29, &TPagesDlg::SpeedButton29Click);
    on(SpeedButton12, &TPagesDlg::SpeedButton12Click);
    on(SpeedButton3, &TPagesDlg::SpeedButton3Click), on(SpeedButton33, &TPagesDlg::SpeedButton33Click);
    on(SpeedButton19, &TPagesDlg::SpeedButton19Click);
    on(SpeedButton2, &TPagesDlg::SpeedButton2Click), on(SpeedButton14, &TPagesDlg::SpeedButton14Click);
    on(SpeedButton21, &TPagesDlg::SpeedButton21Click);
    on(SpeedButton1, &TPagesDlg::SpeedButton1Click), on(SpeedButton23, &TPagesDlg::SpeedButton23Click);
    on(SpeedButton24, &TPagesDlg::SpeedButton24Click);
    connect(CancelBtn, &QPushButton::clicked, this, dz::handler(this, &TPagesDlg::CancelBtnClick));
    // The dialog filters the three call sign widgets' events, so their presses and moves reach
    // eventFilter.
    for (QWidget *sign :
         {static_cast<QWidget *>(DBText1), static_cast<QWidget *>(DBText20), static_cast<QWidget *>(DBText2)})
        sign->installEventFilter(this);
}

dz::CallSignText *TPagesDlg::callSign(int design) const {
    // Any design other than 0 or 1 gives the third design's call sign; background below follows
    // the same rule.
    return design == 0 ? DBText1 : design == 1 ? DBText20 : DBText2;
}

dz::CardPicture *TPagesDlg::background(int design) const {
    return design == 0 ? Image1 : design == 1 ? Image3 : Image5;
}

// The station data window keeps each design's background in one of its hidden picture holders.
dz::DBImage *TPagesDlg::holder(int design) const {
    // Needs Form4 to exist.
    return design == 0 ? Form4->DBImage4 : design == 1 ? Form4->DBImage3 : Form4->DBImage2;
}

void TPagesDlg::showEvent(QShowEvent *event) {
    // Once the log has made the request read "PSE QSL" or "TNX QSL", the fixed word beside it
    // would print a second, smudged "QSL" over the request's own.
    const std::pair<QLabel *, const char *> requests[] = {
        {Label3, "Label54"}, {Label20, "Label35"}, {Label38, "Label53"}};
    // A fixed-word label that cannot be found is skipped.
    for (const auto &[request, word] : requests)
        if (auto *w = findChild<QLabel *>(QLatin1String(word)))
            w->setVisible(!request->text().contains(QLatin1String("QSL")));
    // The base show runs first, so FormActivate works on a dialog that is already shown.
    dz::FixedDialog::showEvent(event);
    // Shown by the program, not restored by the desktop after a minimise: that keeps the moves.
    if (!event->spontaneous()) dz::guarded(this, [this] { FormActivate(); });
}

void TPagesDlg::done(int result) {
    // Settings are written only while the dialog is still visible.
    if (isVisible()) dz::guarded(this, [this] { FormClose(); });  // a failed write still closes
    dz::FixedDialog::done(result);
}

bool TPagesDlg::eventFilter(QObject *watched, QEvent *event) {
    // Any widget other than the three call signs falls through to the base filter.
    const int design = watched == DBText1 ? 0 : watched == DBText20 ? 1 : watched == DBText2 ? 2 : -1;
    if (design < 0) return dz::FixedDialog::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove) {
        const auto *m = static_cast<QMouseEvent *>(event);
        // Screen coordinates are used because moving the call sign changes its local coordinates;
        // a screen delta stays true while the widget moves under the mouse.
        const QPoint screen = m->globalPosition().toPoint();
        const Qt::MouseButtons buttons = m->buttons();
        using Down = void (TPagesDlg::*)(const QPoint &);
        using Move = void (TPagesDlg::*)(Qt::MouseButtons, const QPoint &);
        static const Down downs[3] = {&TPagesDlg::DBText1MouseDown, &TPagesDlg::DBText20MouseDown,
                                      &TPagesDlg::DBText2MouseDown};
        static const Move moves[3] = {&TPagesDlg::DBText1MouseMove, &TPagesDlg::DBText20MouseMove,
                                      &TPagesDlg::DBText2MouseMove};
        dz::guarded(this, [&] {
            if (event->type() == QEvent::MouseButtonPress)
                (this->*downs[design])(screen);
            else
                (this->*moves[design])(buttons, screen);
        });
        // Both presses and moves are consumed, so the call sign widget never sees them itself;
        // every other event type goes on to the base filter.
        return true;  // the call sign keeps the mouse while a button is held
    }
    return dz::FixedDialog::eventFilter(watched, event);
}

// The area is filled with the tab's window colour and the current tab's face is drawn at (1,2) in
// it. The result is then scaled to kCaptureSize without keeping the aspect ratio and without
// smoothing, so it depends on which tab is showing.
QImage TPagesDlg::cardCapture() const {
    static const QPoint kFaceInArea(1, 2);  // the face lies 1 pixel right of, and 2 below, the area's corner
    QImage area(kCaptureArea.size(), QImage::Format_RGB32);
    QWidget *page = PageControl1->currentWidget();
    area.fill(page->palette().color(QPalette::Window));
    QWidget *const faces[3] = {Panel3, Panel4, Panel5};
    {
        QPainter p(&area);
        faces[PageControl1->currentIndex()]->render(&p, kFaceInArea, QRegion(),
                                                    QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    // A plain copy of the pixels, as the printing window expects of a capture.
    return area.scaled(kCaptureSize, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

void TPagesDlg::FormActivate() {
    // Backgrounds are copied from the station window's holders, so Form4 must exist. Each call
    // sign's read passes its current settings along to dz::cards::read.
    for (int d = 0; d < 3; ++d) background(d)->setPicture(holder(d)->picture());
    const dz::IniFile ini(dz::cards::settingsPath());
    for (int d = 0; d < 3; ++d) callSign(d)->applySettings(dz::cards::read(ini, d, callSign(d)->settings()));
}

void TPagesDlg::FormClose() {
    // All three designs are written in order 0, 1, 2.
    dz::cards::writeAll(dz::IniFile(dz::cards::settingsPath()),
                        {DBText1->settings(), DBText20->settings(), DBText2->settings()});
}

void TPagesDlg::CancelBtnClick() {
    close();
}

void TPagesDlg::mouseDown(const QPoint &screen) {
    // One anchor is shared by all three call signs, so only one can be dragged at a time.
    anchor_ = screen;
}

// Worked example: with the anchor at (100,200) and a move to (103,198), the sign shifts by (3,−2)
// and the anchor becomes (103,198), so each move adds only the step since the last. Without the
// left button held, nothing moves.
void TPagesDlg::mouseMove(int design, Qt::MouseButtons buttons, const QPoint &screen) {
    if (!(buttons & Qt::LeftButton)) return;
    dz::CallSignText *sign = callSign(design);
    sign->move(sign->pos() + (screen - anchor_));
    anchor_ = screen;
}

void TPagesDlg::DBText1MouseDown(const QPoint &screen) {
    mouseDown(screen);
}
void TPagesDlg::DBText20MouseDown(const QPoint &screen) {
    mouseDown(screen);
}
void TPagesDlg::DBText2MouseDown(const QPoint &screen) {
    mouseDown(screen);
}
void TPagesDlg::DBText1MouseMove(Qt::MouseButtons buttons, const QPoint &screen) {
    mouseMove(0, buttons, screen);
}
void TPagesDlg::DBText20MouseMove(Qt::MouseButtons buttons, const QPoint &screen) {
    mouseMove(1, buttons, screen);
}
void TPagesDlg::DBText2MouseMove(Qt::MouseButtons buttons, const QPoint &screen) {
    mouseMove(2, buttons, screen);
}

// A one-pixel step in the direction the button shows; dx and dy are added to the call sign's
// current position as they are.
void TPagesDlg::nudge(int design, int dx, int dy) {
    dz::CallSignText *sign = callSign(design);
    sign->move(sign->pos() + QPoint(dx, dy));
}

void TPagesDlg::SpeedButton7Click() {
    nudge(0, 0, -1);
}
void TPagesDlg::SpeedButton4Click() {
    nudge(0, -1, 0);
}
void TPagesDlg::SpeedButton5Click() {
    nudge(0, 1, 0);
}
void TPagesDlg::SpeedButton8Click() {
    nudge(0, 0, 1);
}
void TPagesDlg::SpeedButton15Click() {
    nudge(1, 0, -1);
}
void TPagesDlg::SpeedButton32Click() {
    nudge(1, -1, 0);
}
void TPagesDlg::SpeedButton31Click() {
    nudge(1, 1, 0);
}
void TPagesDlg::SpeedButton30Click() {
    nudge(1, 0, 1);
}
void TPagesDlg::SpeedButton16Click() {
    nudge(2, 0, -1);
}
void TPagesDlg::SpeedButton13Click() {
    nudge(2, -1, 0);
}
void TPagesDlg::SpeedButton17Click() {
    nudge(2, 1, 0);
}
void TPagesDlg::SpeedButton18Click() {
    nudge(2, 0, 1);
}

void TPagesDlg::chooseFont(int design) {
    dz::CallSignText *sign = callSign(design);
    // Prepared from what the file keeps for this design, not from the font on the card; the
    // dialog's style stays as the operator last left it.
    QFont font = FontDialog1->currentFont();
    // The sign's settings, with the face swapped for the dialog font's family, are passed to
    // dz::cards::read; the stored face, size and colour then prepare the dialog. A stored size
    // below 1 becomes 1.
    dz::cards::CallSign current = sign->settings();
    current.face = font.family();
    const dz::cards::CallSign stored = dz::cards::read(dz::IniFile(dz::cards::settingsPath()), design, current);
    font.setFamily(stored.face);
    font.setPointSize(std::max(1, stored.points));
    FontDialog1->setCurrentFont(font);
    FontDialog1->setStoredColour(stored.colour);
    // A cancel leaves the call sign as it was; on accept it takes the dialog's font and colour.
    if (FontDialog1Execute()) sign->setCardFont(FontDialog1->currentFont(), FontDialog1->storedColour());
}

void TPagesDlg::SpeedButton6Click() {
    chooseFont(0);
}
void TPagesDlg::SpeedButton29Click() {
    chooseFont(1);
}
void TPagesDlg::SpeedButton12Click() {
    chooseFont(2);
}

void TPagesDlg::chooseBackground(int design) {
    const QString file = OpenPictureDialog1();
    if (file.isEmpty()) return;
    // Read before the station record is touched, so a refused file leaves it as it was.
    const QImage picture = dz::picture::loadFile(file);
    // Form4's Table1 is put into edit, the holder takes the picture, and the record is posted.
    dz::Cursor *station = Form4->Table1.get();
    station->edit();
    holder(design)->setPicture(picture);
    station->post();  // stored at once, with any edit pending in the station data window
    // The face shows what the holder holds after the post, not the image that was loaded.
    background(design)->setPicture(holder(design)->picture());
}

void TPagesDlg::SpeedButton3Click() {
    chooseBackground(0);
}
void TPagesDlg::SpeedButton33Click() {
    chooseBackground(1);
}
void TPagesDlg::SpeedButton19Click() {
    chooseBackground(2);
}

void TPagesDlg::keep() {
    // The printing window must exist; its slot 2 takes the current tab's capture.
    Form12->Image3->setPicture(cardCapture());
}

void TPagesDlg::SpeedButton2Click() {
    keep();
}
void TPagesDlg::SpeedButton14Click() {
    keep();
}
void TPagesDlg::SpeedButton21Click() {
    keep();
}

void TPagesDlg::print() {
    // Runs the printing window modally; its show puts this dialog's capture into slot 1.
    Form12->exec();
    FormActivate();  // back from the printing window, the settings file speaks again
}

void TPagesDlg::SpeedButton1Click() {
    print();
}
void TPagesDlg::SpeedButton23Click() {
    print();
}
void TPagesDlg::SpeedButton24Click() {
    print();
}
