/*
 * Builds the fixed-size station data window from a cursor on the station table, a data source over
 * that cursor, and edit boxes, lists and picture boxes, each bound by field name to the source.
 * The constructor opens the table and the data source first. It then builds the menu, whose height
 * places the client area and sets the window size, then the controls and their tab order, and it
 * connects the menu and buttons last. Saving puts the cursor into edit and posts it. Adding a
 * photograph loads a file into the photograph box with the row in edit, and both close commands
 * call close.
 */
#include "station/Unit4.h"

#include "controls/FormBuilder.h"
#include "controls/Window.h"

#include "controls/DBEdit.h"
#include "controls/DBImage.h"
#include "controls/DBNavigator.h"
#include "controls/DataSource.h"
#include "controls/Guard.h"
#include "data/Cursor.h"
#include "data/TableDefs.h"
#include "platform/Fonts.h"
#include "platform/PictureLoader.h"

#include <QAbstractItemView>
#include <QAction>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

// The global pointer to the station window; it starts null and nothing in this file sets it.
TForm4 *Form4 = nullptr;

namespace {

using dz::form::bound;
using dz::form::button;
using dz::form::named;

// Each helper names a new control, then binds it to a field of the data source at the given
// rectangle.
dz::DBEdit *edit(QWidget *parent, const char *name, dz::DataSource *source, const char *field, QRect at) {
    return bound(named(new dz::DBEdit(parent), name), source, field, at);
}

// A list with free typing; what is typed is limited to the field's width, as in an edit box.
dz::DBComboBox *list(QWidget *parent, const char *name, dz::DataSource *source, const char *field,
                     const QStringList &values, QRect at) {
    auto *c = named(new dz::DBComboBox(parent), name);
    c->addItems(values);
    // Every value shows in the open list without scrolling, so the voivodeship list opens sixteen
    // rows tall.
    c->setMaxVisibleItems(values.size());
    return bound(c, source, field, at);
}

dz::DBImage *picture(QWidget *parent, const char *name, dz::DataSource *source, const char *field, QRect at) {
    return bound(named(new dz::DBImage(parent), name), source, field, at);
}

// The kinds offered in the list for the "Amatorskiej radiostacji" field.
const QStringList kKinds{QStringLiteral("INDYWIDUALNEJ"), QStringLiteral("KLUBOWEJ"), QStringLiteral("NASŁUCHOWEJ")};

// Four of the voivodeships end in a blank, which is part of the value.
const QStringList kVoivodeships{
    QStringLiteral("D___Dolnoląskie"),        QStringLiteral("P___Kujawskopomorskie "),
    QStringLiteral("L___Lubelskie "),         QStringLiteral("B___Lubuskie"),
    QStringLiteral("C___Łódzkie"),            QStringLiteral("M___Małopolskie"),
    QStringLiteral("R___Mazowieckie"),        QStringLiteral("U___Opolskie"),
    QStringLiteral("K___Podkarpackie"),       QStringLiteral("O___Podlaskie"),
    QStringLiteral("F___Pomorskie "),         QStringLiteral("G___Śląskie"),
    QStringLiteral("S___Świętkorzyskie"),     QStringLiteral("J___Warmińskomazurskie"),
    QStringLiteral("W___Wielkopolskie "),     QStringLiteral("Z___Zachodniopomorskie"),
};

}  // namespace

TForm4::TForm4(QWidget *parent)
    : dz::FixedDialog(QStringLiteral("Form4"), QStringLiteral("Dazudadu amatorskiej radiostacji"), 552, 392, parent) {
    dz::picture::boundDecoding();  // before the picture boxes read the stored pictures
    // The table is opened with its field definitions; the path is relative to the working
    // directory.
    Table1 = dz::Cursor::open(QStringLiteral("dane\\radiostacja.DB"), &dz::tables::station());
    DataSource1 = new dz::DataSource(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSource1->setAutoEdit(true);
    // The data source reads and writes through Table1, which this window owns through its unique
    // pointer.
    DataSource1->setDataSet(Table1.get());

    // The default asks with the standard open dialog and the picture filter; tests replace the
    // whole function.
    OpenPictureDialog1 = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QString(), pictureFilter());
    };

    buildMenu();
    Client = named(new QWidget(this), "Client");
    // The menu bar is placed by hand: its preferred height offsets the 552 by 392 client area, and
    // the window is fixed at that height plus the menu, so a 21 pixel menu gives 552 by 413.
    const int menuHeight = MainMenu1->sizeHint().height();
    MainMenu1->setGeometry(0, 0, 552, menuHeight);
    Client->setGeometry(0, menuHeight, 552, 392);
    setFixedSize(552, 392 + menuHeight);
    // Controls are built after the data source exists, since each binds to it, and the tab order
    // is set after the controls it lists.
    buildControls();
    setTabOrder();

    connect(Zapisz1, &QAction::triggered, this, dz::handler(this, &TForm4::Zapisz1Click));
    connect(Zamknij1, &QAction::triggered, this, dz::handler(this, &TForm4::Zamknij1Click));
    connect(SpeedButton2, &QPushButton::clicked, this, dz::handler(this, &TForm4::SpeedButton2Click));
    connect(SpeedButton1, &QPushButton::clicked, this, dz::handler(this, &TForm4::SpeedButton1Click));
    FormCreate();
}

TForm4::~TForm4() = default;

QString TForm4::pictureFilter() {
    return QStringLiteral("Tylko pliki (*.bmp);;Bitmaps (*.bmp);;Obrazy (*.bmp *.gif *.ico *.jpg *.jpeg *.png)");
}

void TForm4::buildMenu() {
    MainMenu1 = named(new QMenuBar(this), "MainMenu1");
    QMenu *data = MainMenu1->addMenu(QStringLiteral("&Dane"));
    Zapisz1 = data->addAction(dz::icon("save"), QStringLiteral("&Zapisz"));
    Zapisz1->setObjectName(QStringLiteral("Zapisz1"));
    Zamknij1 = data->addAction(dz::icon("close"), QStringLiteral("Z&amknij"));
    Zamknij1->setObjectName(QStringLiteral("Zamknij1"));
}

void TForm4::buildControls() {
    QWidget *c = Client;
    dz::DataSource *s = DataSource1;

    Bevel1 = named(new QFrame(c), "Bevel1");
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    // The bevel frames nearly the whole client area, 537 by 385 from x 8.
    Bevel1->setGeometry(8, 0, 537, 385);
    Label1 = named(new QLabel(QStringLiteral("Dane użytkownika amtorskiej radiostacji"), c), "Label1");
    Label1->setFont(dz::fonts::pixels(QStringLiteral("MS Sans Serif"), 16));
    // The heading is sized to its text in the larger font before it is placed.
    Label1->adjustSize();
    Label1->move(136, 16);

    // Boxes in the left column sit at x 176, each 24 pixels below the one before, from y 56 down
    // to 344.
    DBComboBox1 = list(c, "DBComboBox1", s, "Amatorskiej radiostacji", kKinds, {176, 56, 145, 21});
    Label2 = dz::form::labelBefore(c, "Label2", QStringLiteral("AMATORSKIEJ RADIOSTACJI"), DBComboBox1, 60);
    DBEdit1 = edit(c, "DBEdit1", s, "Znak", {176, 80, 121, 21});
    DBEdit1->setUpperCase(true);
    Label3 = dz::form::labelBefore(c, "Label3", QStringLiteral("Znak"), DBEdit1, 84);
    DBComboBox2 = list(c, "DBComboBox2", s, "Lamany", kVoivodeships, {176, 104, 121, 21});
    // The names are longer than the box: the open list is as wide as the longest, the box keeps its size.
    DBComboBox2->view()->setMinimumWidth(DBComboBox2->view()->sizeHintForColumn(0) +
                                         DBComboBox2->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                                         2 * DBComboBox2->view()->frameWidth());
    Label4 = dz::form::labelBefore(c, "Label4", QStringLiteral("Województwo"), DBComboBox2, 108);
    DBEdit2 = edit(c, "DBEdit2", s, "QTH", {176, 128, 121, 21});
    Label5 = dz::form::labelBefore(c, "Label5", QStringLiteral("QTH"), DBEdit2, 132);
    DBEdit3 = edit(c, "DBEdit3", s, "Imie", {176, 152, 121, 21});
    Label6 = dz::form::labelBefore(c, "Label6", QStringLiteral("Imię"), DBEdit3, 156);
    DBEdit4 = edit(c, "DBEdit4", s, "Nr zezwolenia", {176, 176, 121, 21});
    Label7 = dz::form::labelBefore(c, "Label7", QStringLiteral("Zezwolenie nr"), DBEdit4, 180);
    DBEdit5 = edit(c, "DBEdit5", s, "Z dnia", {176, 200, 121, 21});
    Label8 = dz::form::labelBefore(c, "Label8", QStringLiteral("z dnia"), DBEdit5, 204);
    DBEdit6 = edit(c, "DBEdit6", s, "Dazudadu rozpoczeto", {176, 224, 121, 21});
    Label9 = dz::form::labelBefore(c, "Label9", QStringLiteral("Dazudadu rozpoczęto"), DBEdit6, 228);
    DBEdit7 = edit(c, "DBEdit7", s, "Nazwisko", {176, 248, 121, 21});
    Label10 = dz::form::labelBefore(c, "Label10", QStringLiteral("Imię i nazwisko"), DBEdit7, 252);
    DBEdit8 = edit(c, "DBEdit8", s, "Miasto", {176, 272, 121, 21});
    Label11 = dz::form::labelBefore(c, "Label11", QStringLiteral("Kod pocztowy i miasto"), DBEdit8, 276);
    DBEdit9 = edit(c, "DBEdit9", s, "Ulica", {176, 296, 121, 21});
    Label12 = dz::form::labelBefore(c, "Label12", QStringLiteral("ulica i numer"), DBEdit9, 298);
    DBEdit10 = edit(c, "DBEdit10", s, "Email", {176, 320, 121, 21});
    Label13 = dz::form::labelBefore(c, "Label13", QStringLiteral("E-mail"), DBEdit10, 323);
    DBEdit11 = edit(c, "DBEdit11", s, "Tel", {176, 344, 121, 21});
    Label14 = dz::form::labelBefore(c, "Label14", QStringLiteral("telefon"), DBEdit11, 348);

    // The right column starts at x 388 on the same rows as the left; the zone box is narrower, at
    // 37 pixels.
    DBEdit12 = edit(c, "DBEdit12", s, "Strefa", {388, 56, 37, 21});
    Label15 = dz::form::labelBefore(c, "Label15", QStringLiteral("Strefa"), DBEdit12, 60);
    DBEdit13 = edit(c, "DBEdit13", s, "QTH_lok", {388, 80, 121, 21});
    DBEdit13->setUpperCase(true);
    Label16 = dz::form::labelBefore(c, "Label16", QStringLiteral("QTH lokator"), DBEdit13, 84);
    DBEdit14 = edit(c, "DBEdit14", s, "Antena", {388, 104, 121, 21});
    Label17 = dz::form::labelBefore(c, "Label17", QStringLiteral("Antena"), DBEdit14, 108);
    DBEdit15 = edit(c, "DBEdit15", s, "TRX", {388, 128, 121, 21});
    Label18 = dz::form::labelBefore(c, "Label18", QStringLiteral("TRX"), DBEdit15, 132);

    // The photograph box is 125 by 95, a few pixels more each way than the 120 by 90 picture the
    // note below asks for.
    DBImage1 = picture(c, "DBImage1", s, "Foto", {368, 160, 125, 95});
    DBImage1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    DBImage1->setAccessibleName(QStringLiteral("Fotografia"));
    // The card designs keep their backgrounds in these; they are never shown.
    DBImage2 = picture(c, "DBImage2", s, "Tlo_QSL", {512, 8, 25, 25});
    DBImage3 = picture(c, "DBImage3", s, "Foto2", {480, 8, 25, 25});
    DBImage4 = picture(c, "DBImage4", s, "Foto3", {448, 8, 25, 25});
    for (dz::DBImage *holder : {DBImage2, DBImage3, DBImage4}) holder->hide();

    SpeedButton2 = button(c, "SpeedButton2", QStringLiteral("Dodaj swoje foto"), "open", {371, 264, 121, 22});
    Label20 = named(new QLabel(QStringLiteral("Fotografia w formacie bmp o wymiarach 120 pikseli na 90 pikseli."), c),
                    "Label20");
    Label20->setWordWrap(true);
    Label20->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The note wraps within 106 pixels, under the add-photo button.
    Label20->setGeometry(374, 288, 106, 39);

    SpeedButton1 = button(c, "SpeedButton1", QStringLiteral("Zamknij"), "close", {368, 344, 79, 22});
    // The navigator sits beside the close button, at the same y of 344 and the same 22 pixel
    // height.
    DBNavigator1 = named(new dz::DBNavigator(c), "DBNavigator1");
    DBNavigator1->setDataSource(s);
    // Only the navigator's post button is shown, so it writes the current row.
    DBNavigator1->setVisibleButtons({dz::DBNavigator::Post});
    DBNavigator1->setHint(dz::DBNavigator::Post, QStringLiteral("Zapisz"));
    DBNavigator1->setGeometry(448, 344, 33, 22);
    // Standing alone beside its caption, the post button shows a disk and a raised face, so that
    // it reads as the save button it is.
    QToolButton *post = DBNavigator1->button(dz::DBNavigator::Post);
    post->setIcon(dz::icon("save"));
    post->setAutoRaise(false);
    // The caption is placed at x 486, five pixels right of the navigator's edge at 448 + 33 = 481.
    Label19 = named(new QLabel(QStringLiteral("Zapisz"), c), "Label19");
    Label19->adjustSize();
    Label19->move(486, 348);
}

void TForm4::setTabOrder() {
    // The post button, the hidden picture holders and the speed buttons keep their places in the
    // list, though none of them is a stop.
    dz::form::tabOrder({DBComboBox1, DBNavigator1, DBEdit1, DBEdit2, DBEdit3, DBEdit7, DBEdit4, DBEdit5,
                        DBEdit6, DBEdit8, DBEdit9, DBEdit10, DBEdit11, DBEdit13, DBEdit12, DBImage1, DBImage2,
                        DBEdit14, DBEdit15, DBImage3, DBImage4, DBComboBox2, SpeedButton2, SpeedButton1});
}

void TForm4::FormCreate() {}

void TForm4::Zapisz1Click() {
    // Editing first makes the save work in every state: an empty table gets its one row, an
    // unchanged row is written as it is.
    Table1->edit();
    Table1->post();
}

// The photograph is chosen through OpenPictureDialog1, so tests can supply a file name. An empty
// name means nothing was chosen, and nothing changes.
void TForm4::SpeedButton2Click() {
    const QString file = OpenPictureDialog1();
    if (file.isEmpty()) return;
    // Read the file before touching the row, so a refused file leaves both as they were.
    const QImage photo = dz::picture::loadFile(file);
    // The row goes into edit before the picture changes, so the new photograph is a pending edit,
    // written by Zapisz or the post button.
    Table1->edit();
    DBImage1->setPicture(photo);
}

// Closing hides the window: a pending edit stays for the next save.
void TForm4::SpeedButton1Click() { close(); }

// The menu's close does the same as the Zamknij button.
void TForm4::Zamknij1Click() { close(); }
