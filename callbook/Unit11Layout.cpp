// The callbook window's controls: where each stands, what it shows and what it is bound to.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "callbook/Unit11.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBNavigator.h"
#include "controls/DBText.h"
#include "controls/FormBuilder.h"
#include "controls/Window.h"
#include "platform/Fonts.h"

namespace {

using dz::form::named;

// The colours are written as full RGB values; each box, label and title picks from these.
const QColor kAqua(0x00, 0xFF, 0xFF);
const QColor kLime(0x00, 0xFF, 0x00);
const QColor kYellow(0xFF, 0xFF, 0x00);
const QColor kRed(0xFF, 0x00, 0x00);
const QColor kBlue(0x00, 0x00, 0xFF);

// Bold and sized in pixels, so the layout's fixed pixel geometry fits the text.
QFont arialBlack(int px) {
    return dz::fonts::pixels(QStringLiteral("Arial Black"), px, true);
}

// The label is placed but not sized; callers whose text or font changes call adjustSize themselves
// afterwards.
QLabel *label(QWidget *parent, const char *name, const QString &text, QPoint at) {
    auto *l = named(new QLabel(text, parent), name);
    l->move(at);
    return l;
}

// A box of the station: every letter typed becomes a capital; the label names it for screen readers.
dz::DBEdit *stationBox(QWidget *parent, const char *name, dz::DataSource *source, const char *field, QRect at,
                       QLabel *caption) {
    // Each box starts aqua; the call sign box recolours itself after this returns, so that colour
    // wins.
    auto *e = dz::form::bound(named(new dz::DBEdit(parent), name), source, field, at);
    e->setUpperCase(true);
    dz::setColour(e, QPalette::Base, kAqua);
    caption->setBuddy(e);
    e->setAccessibleName(caption->text());
    return e;
}

// The speed buttons of the search bar never take the focus: a click leaves it in the search box,
// Tab passes them by, and their Alt letters still press them.
QPushButton *speedButton(QWidget *parent, const char *name, const QString &text, QRect at) {
    auto *b = named(new QPushButton(text, parent), name);
    b->setGeometry(at);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

}  // namespace

// The bar spans the full 623-pixel window width and is 33 high, which is where the main area
// begins.
void TForm1Call::buildToolBar() {
    Panel2 = named(new QFrame(this), "Panel2");
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel2->setGeometry(0, 0, 623, 33);

    DBNavigator1 = named(new dz::DBNavigator(Panel2), "DBNavigator1");
    DBNavigator1->setGeometry(3, 3, 270, 27);
    DBNavigator1->setDataSource(DataSource1);
    DBNavigator1->showWithoutDelete();

    // Built by hand rather than with speedButton because it is flat, but it likewise never takes
    // the focus. Its click toggles the thanks panel.
    SpeedButton2 = named(new QPushButton(QStringLiteral("Info"), Panel2), "SpeedButton2");
    SpeedButton2->setGeometry(273, 3, 41, 27);
    SpeedButton2->setFlat(true);
    SpeedButton2->setAutoDefault(false);
    SpeedButton2->setFocusPolicy(Qt::NoFocus);

    // No data source is set here; linkStation supplies the station data window's source for the
    // Znak field.
    DBText1 = named(new dz::DBText(Panel2), "DBText1");
    DBText1->setDataField(QStringLiteral("Znak"));
    DBText1->setFont(arialBlack(19));
    DBText1->setGeometry(512, 3, 97, 25);
    DBText1->setAccessibleName(QStringLiteral("Twój znak"));
}

void TForm1Call::buildStation() {
    Panel1 = named(new QFrame(this), "Panel1");
    // The height is 410 - 33 - 17 = 360: the window minus the tool bar above and the 17-pixel
    // strip Panel5 below.
    Panel1->setGeometry(0, 33, 623, 410 - 33 - 17);

    Label2 = label(Panel1, "Label2", QStringLiteral("ZNAK"), {24, 20});
    Label2->setFont(arialBlack(29));
    // The bevel (x 136..297, y 12..69) frames DBEdit1 (x 144..289, y 20..61) with an 8-pixel
    // margin on every side.
    Bevel2 = dz::form::frame(Panel1, "Bevel2", QFrame::Box | QFrame::Sunken, {136, 12, 161, 57});
    DBEdit1 = stationBox(Panel1, "DBEdit1", DataSource1, "ZNAK", {144, 20, 145, 41}, Label2);
    DBEdit1->setFont(arialBlack(24));
    dz::setColour(DBEdit1, QPalette::Base, kYellow);
    dz::setColour(DBEdit1, QPalette::Text, kRed);

    Label3 = label(Panel1, "Label3", QStringLiteral("ADRES"), {80, 82});
    DBEdit2 = stationBox(Panel1, "DBEdit2", DataSource1, "ADRES", {136, 78, 417, 21}, Label3);
    Label4 = label(Panel1, "Label4", QStringLiteral("IMIĘ"), {96, 109});
    DBEdit3 = stationBox(Panel1, "DBEdit3", DataSource1, "IMIE", {136, 104, 121, 21}, Label4);
    Label5 = label(Panel1, "Label5", QStringLiteral("LOKATOR"), {64, 133});
    DBEdit4 = stationBox(Panel1, "DBEdit4", DataSource1, "LOK", {136, 130, 121, 21}, Label5);
    Label6 = label(Panel1, "Label6", QStringLiteral("WOJEWÓDZTWO"), {26, 160});
    DBEdit5 = stationBox(Panel1, "DBEdit5", DataSource1, "WOJ", {136, 156, 121, 21}, Label6);

    // The title in yellow with its black, underlined twin two pixels off on top: a shadow.
    Label8 = label(Panel1, "Label8", QStringLiteral("CALLBOOK"), {466, 14});
    Label8->setFont(arialBlack(21));
    dz::setColour(Label8, QPalette::WindowText, kYellow);
    // The shadow sits at (464, 16), two pixels left of and below the yellow title at (466, 14).
    // adjustSize below must follow setFont, or each label would keep the size of its default font.
    Label7 = label(Panel1, "Label7", QStringLiteral("CALLBOOK"), {464, 16});
    QFont underlined = arialBlack(21);
    underlined.setUnderline(true);
    Label7->setFont(underlined);
    dz::setColour(Label7, QPalette::WindowText, Qt::black);
    Label8->adjustSize();
    Label7->adjustSize();
    Label7->raise();

    // The status line whose Label1 text and colour report() sets. The label is 337 - 10 = 327 wide
    // from x 8, leaving 2 pixels on the right.
    Panel4 = dz::form::frame(Panel1, "Panel4", QFrame::Panel | QFrame::Sunken, {272, 152, 337, 25});
    Label1 = named(new QLabel(QStringLiteral("Szukanie znaku"), Panel4), "Label1");
    Label1->setFont(dz::fonts::pixels(QStringLiteral("MS Sans Serif"), 13, true));
    Label1->setGeometry(8, 4, 337 - 10, 17);
    Label1->setAccessibleName(QStringLiteral("Stan"));
}

void TForm1Call::buildInfo() {
    // A child of the main area, not the window, and placed in the same column as the status line.
    // It starts hidden (below) and is shown only by the Info button.
    Panel6 = named(new QFrame(Panel1), "Panel6");
    Panel6->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel6->setGeometry(272, 0, 177, 65);
    dz::setSilver(Panel6);
    // Each thanks line is bold and coloured, and sized to its text after the font change.
    const auto infoLabel = [this](const char *name, const QString &text, QColor colour, QPoint at) {
        QLabel *l = label(Panel6, name, text, at);
        QFont bold = l->font();
        bold.setBold(true);
        l->setFont(bold);
        dz::setColour(l, QPalette::WindowText, colour);
        l->adjustSize();
        return l;
    };
    Label9 = infoLabel("Label9", QStringLiteral("Podziękowanie dla kolegi"), kBlue, {17, 9});
    // The fixed 145-pixel width overrides the size to text, so AlignCenter centres the line
    // between x 17 and 162 of the 177-pixel panel.
    Label9->setGeometry(17, 9, 145, 13);
    Label9->setAlignment(Qt::AlignCenter);
    // The supplier's call sign is a made-up one.
    Label10 = infoLabel("Label10", QStringLiteral("SP0DZD"), kRed, {63, 25});
    QFont link = Label10->font();
    link.setUnderline(true);
    Label10->setFont(link);
    // Resized again because underlining changed the font. The click itself is handled in the
    // window's event filter on mouse release.
    Label10->adjustSize();
    Label10->setCursor(Qt::PointingHandCursor);
    Label10->setToolTip(QString::fromLatin1(kSupplierPage));
    Label11 = infoLabel("Label11", QStringLiteral("za udostępnienie bazy"), kBlue, {30, 42});
    Panel6->hide();
}

void TForm1Call::buildSearchAndGrid() {
    // The grid sits in main-area coordinates: y 232 + 33 = 265 in the window, exactly the bottom
    // edge of the search bar (224 + 41). It ends at 385, above Panel5 at 393.
    DBGrid1 = named(new dz::DBGrid(Panel1), "DBGrid1");
    DBGrid1->setGeometry(7, 232, 609, 120);
    DBGrid1->setFrameShape(QFrame::NoFrame);
    DBGrid1->setStyleSheet(
        QStringLiteral("QTableView { background-color: black; color: #00ff00; "
                       "gridline-color: #808080; selection-background-color: #000080; "
                       "selection-color: #00ff00; }"));
    DBGrid1->setColumns({"ZNAK", "ADRES", "IMIE", "LOK", "WOJ"});
    DBGrid1->setDataSource(DataSource1);
    DBGrid1->setAccessibleName(QStringLiteral("Callbook"));

    // The search bar lies on the main area, just above the grid.
    Panel3 = dz::form::frame(this, "Panel3", QFrame::Panel | QFrame::Raised, {7, 224, 609, 41});
    // The bar is a child of the window laid over the main area. Filling its background keeps the
    // main area from showing through it.
    Panel3->setAutoFillBackground(true);
    Label22 = label(Panel3, "Label22", QStringLiteral("Szukaj znaku"), {10, 12});
    Label22->setFont(arialBlack(13));
    Label22->adjustSize();
    Edit1 = named(new QLineEdit(Panel3), "Edit1");
    Edit1->setGeometry(144, 8, 89, 26);
    Edit1->setFont(dz::fonts::pixels(QStringLiteral("Arial Black"), 13));
    Edit1->setAccessibleName(QStringLiteral("Szukaj znaku"));
    dz::setColour(Edit1, QPalette::Base, kLime);
    Label22->setBuddy(Edit1);
    // Every letter typed or pasted becomes a capital, where the caret is.
    connect(Edit1, &QLineEdit::textEdited, Edit1, [this](const QString &t) {
        const int at = Edit1->cursorPosition();
        Edit1->setText(t.toUpper());
        Edit1->setCursorPosition(at);
    });
    SpeedButton1 = speedButton(Panel3, "SpeedButton1", QStringLiteral("&Znajdź znak"), {242, 8, 80, 27});
    SpeedButton4 = speedButton(Panel3, "SpeedButton4", QStringLiteral("&Wpisz do dazudadua"), {321, 8, 118, 27});
    SpeedButton3 = speedButton(Panel3, "SpeedButton3", QStringLiteral("&Zamknij"), {520, 8, 81, 27});
    // Alt+Z belongs to the search, the first of the two buttons that underline the letter.
    SpeedButton3->setShortcut(QKeySequence());
    Panel3->raise();

    // The empty strip along the bottom edge whose 17 pixels the main area's height leaves out.
    Panel5 = dz::form::frame(this, "Panel5", QFrame::NoFrame, {0, 410 - 17, 623, 17});

    // The speed buttons are absent because they take no focus. Tab runs through the station boxes,
    // the grid and then the search box.
    dz::form::tabOrder({DBEdit1, DBEdit2, DBEdit3, DBEdit4, DBEdit5, DBGrid1, Edit1});
}
