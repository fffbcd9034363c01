// The main log window's controls: where each stands, what it shows and what it is bound to.
#include "log/Unit3.h"

#include "controls/DBCheckBox.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBMemo.h"
#include "controls/DBNavigator.h"
#include "controls/DBText.h"
#include "controls/DateTimePicker.h"
#include "controls/FormBuilder.h"
#include "controls/Window.h"
#include "controls/DataSource.h"
#include "data/Cursor.h"
#include "platform/Fonts.h"
#include "widgets/AnalogClock.h"

#include <QAction>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>

namespace {

using dz::form::button;
using dz::form::named;

// Aqua is the ground of every bound data box, set through boxAt; lime is used only by the search
// line.
const QColor kAqua(0x00, 0xFF, 0xFF);
const QColor kLime(0x00, 0xFF, 0x00);

// Every large caption in the window uses this bold Arial Black face at a pixel size, not a point
// size; the sizes used here are 13, 16 and 19 px.
QFont arialBlack(int px) { return dz::fonts::pixels(QStringLiteral("Arial Black"), px, true); }

// Every data-entry box of the log has an aqua ground.
template <typename W>
W *boxAt(W *w, dz::DataSource *source, const char *field, QRect at) {
    // The widget is bound to the field and placed at the rectangle, then its Base colour is set;
    // the original pointer is returned with its own type W, so callers can go on to make calls
    // such as setUpperCase on a DBEdit.
    dz::setColour(dz::form::bound(w, source, field, at), QPalette::Base, kAqua);
    return w;
}

// The items are added before the box is bound and coloured. Twelve visible items let the longest
// list, the twelve bands of "QRG MHz", drop down without a scroll bar.
dz::DBComboBox *listAt(QWidget *parent, const char *name, dz::DataSource *source, const char *field,
                       const QStringList &values, QRect at) {
    auto *c = named(new dz::DBComboBox(parent), name);
    c->addItems(values);
    c->setMaxVisibleItems(12);
    return boxAt(c, source, field, at);
}

// A 2 px sunken vertical rule. The columns are split at x 200, 416 and 574, each rule running 256
// px down from y 4, so they end at y 260, above the search panel at y 268.
QFrame *line(QWidget *parent, int x, int top, int height) {
    auto *f = new QFrame(parent);
    f->setFrameStyle(QFrame::VLine | QFrame::Sunken);
    f->setGeometry(x, top, 2, height);
    return f;
}

// A 6×6 white box 3 px from the top of its panel. At x 135 in a 145 px panel, it ends 4 px short
// of the right edge. Auto-fill is needed, or the Window colour set here would not be painted.
QFrame *indicator(QWidget *parent, const char *name, int x) {
    auto *s = named(new QFrame(parent), name);
    s->setGeometry(x, 3, 6, 6);
    s->setFrameStyle(QFrame::Box | QFrame::Plain);
    s->setAutoFillBackground(true);
    dz::setColour(s, QPalette::Window, Qt::white);
    return s;
}

// Two-digit and three-digit report forms, shared by the sent and the received report lists.
const QStringList kReports{"55", "56", "57", "58", "59", "559", "569", "579", "589", "599"};

}  // namespace

// DataSource1 must already exist, because the navigator is bound to it here.
void TForm3::buildToolBar() {
    ToolBar1 = named(new QToolBar(this), "ToolBar1");
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    // 33 px leaves a margin around the 27 px tall buttons and navigator.
    ToolBar1->setFixedHeight(33);
    ToolBar1->setIconSize({16, 16});  // the pictures' own size: crisp, never rescaled
    ToolBar1->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, ToolBar1);
    // Each command button gets the same 37×27 size, and its hint serves as both tooltip and
    // accessible name, because the button shows only an icon.
    const auto tool = [this](const char *name, const QString &hint, const char *icon) {
        auto *b = named(new QToolButton(ToolBar1), name);
        b->setIcon(dz::icon(icon));
        b->setToolTip(hint);
        b->setAccessibleName(hint);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);  // no Tab stop, and a click leaves the focus where it was
        b->setFixedSize(37, 27);
        ToolBar1->addWidget(b);
        return b;
    };
    // The separators on both sides set the five commands apart from the navigator and the call
    // sign.
    ToolBar1->addSeparator();
    ToolButton8 = tool("ToolButton8", QStringLiteral("Zapisz"), "save");
    ToolButton4 = tool("ToolButton4", QStringLiteral("Znajdź znak"), "find");
    ToolButton3 = tool("ToolButton3", QStringLiteral("Drukuj dazudadu"), "print");
    ToolButton5 = tool("ToolButton5", QStringLiteral("Karta QSL"), "qslcard");
    ToolButton2 = tool("ToolButton2", QStringLiteral("Zakończ"), "close");
    ToolBar1->addSeparator();

    DBNavigator1 = named(new dz::DBNavigator(ToolBar1), "DBNavigator1");
    DBNavigator1->setDataSource(DataSource1);
    DBNavigator1->showWithoutDelete();
    // The width is nine 27 px squares, at the height of the tool buttons.
    DBNavigator1->setFixedSize(9 * 27, 27);
    ToolBar1->addWidget(DBNavigator1);
    ToolBar1->addSeparator();

    DBText1 = named(new dz::DBText(ToolBar1), "DBText1");
    // The record's "Znak" is shown large and right-aligned in a fixed 270 px, so the toolbar does
    // not change width as the text changes.
    DBText1->setDataField(QStringLiteral("Znak"));
    DBText1->setFont(arialBlack(19));
    DBText1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DBText1->setFixedWidth(270);
    ToolBar1->addWidget(DBText1);
}

// All coordinates are pixels in the client widget. Each label is placed before its box by
// dz::form::labelBefore, after the box has its geometry.
void TForm3::buildColumns(QWidget *client) {
    // First column: the other station and the reports.
    EditStacjawolana = boxAt(named(new dz::DBEdit(client), "EditStacjawolana"), DataSource1, "Znak_stacji",
                             {100, 8, 92, 31});
    EditStacjawolana->setUpperCase(true);
    EditStacjawolana->setFont(arialBlack(16));
    EditStacjawolana->setFrame(true);
    dz::setColour(EditStacjawolana, QPalette::Text, Qt::blue);
    // Label1 is given a larger font after labelBefore has placed it. adjustSize and move then put
    // its right edge at x 96, 4 px left of the box at x 100.
    Label1 = dz::form::labelBefore(client, "Label1", QStringLiteral("Znak stacji"), EditStacjawolana);
    Label1->setFont(arialBlack(13));
    Label1->adjustSize();
    Label1->move(96 - Label1->width(), 15);

    EditCzasGMT = boxAt(named(new dz::DBEdit(client), "EditCzasGMT"), DataSource1, "Czas GMT", {100, 46, 50, 21});
    Label2 = dz::form::labelBefore(client, "Label2", QStringLiteral("Czas GMT"), EditCzasGMT);
    // Band values use a decimal comma, as in "1,8" and "3,5".
    DBComboBox5 = listAt(client, "DBComboBox5", DataSource1, "QRG MHz",
                         {"1,8", "3,5", "7,0", "10", "14", "18", "21", "28", "50", "145", "432", "1200"},
                         {100, 71, 75, 21});
    Label3 = dz::form::labelBefore(client, "Label3", QStringLiteral("QRG MHz"), DBComboBox5);
    DBComboBox6 = listAt(client, "DBComboBox6", DataSource1, "CQ", {"TAK", "NIE"}, {100, 96, 75, 21});
    Label4 = dz::form::labelBefore(client, "Label4", QStringLiteral("Wywołanie ogólne"), DBComboBox6);
    DBComboBox1 = listAt(client, "DBComboBox1", DataSource1, "Typ emisji", {"AM", "CW", "SSB", "FM", "SSTV", "RTTY"},
                         {100, 121, 75, 21});
    Label5 = dz::form::labelBefore(client, "Label5", QStringLiteral("Typ emisji"), DBComboBox1);
    DBComboBox2 = listAt(client, "DBComboBox2", DataSource1, "Raport nad", kReports, {100, 146, 75, 21});
    Label6 = dz::form::labelBefore(client, "Label6", QStringLiteral("Raport nadany"), DBComboBox2);
    DBComboBox3 = listAt(client, "DBComboBox3", DataSource1, "Uwagi", {"QRM", "QRN", "QSB"}, {100, 171, 75, 21});
    Label7 = dz::form::labelBefore(client, "Label7", QStringLiteral("Uwagi"), DBComboBox3);
    DBComboBox4 = listAt(client, "DBComboBox4", DataSource1, "Raport odb", kReports, {100, 196, 75, 21});
    Label8 = dz::form::labelBefore(client, "Label8", QStringLiteral("Raport odebrany"), DBComboBox4);
    line(client, 200, 4, 256);

    // Second column: the operator, the end time, the date and the QSL flags.
    EditImieoperatora = boxAt(named(new dz::DBEdit(client), "EditImieoperatora"), DataSource1, "Imie_operatora",
                              {290, 12, 115, 21});
    Label9 = dz::form::labelBefore(client, "Label9", QStringLiteral("Imie operatora"), EditImieoperatora);
    EditQTH = boxAt(named(new dz::DBEdit(client), "EditQTH"), DataSource1, "QTH", {290, 37, 115, 21});
    Label10 = dz::form::labelBefore(client, "Label10", QStringLiteral("QTH"), EditQTH);
    EditKoniecQSO = boxAt(named(new dz::DBEdit(client), "EditKoniecQSO"), DataSource1, "Koniec QSO",
                          {290, 62, 50, 21});
    Label11 = dz::form::labelBefore(client, "Label11", QStringLiteral("Koniec QSO"), EditKoniecQSO);

    // The group box's children are placed relative to the box at x 206. EditData at x 84 therefore
    // lands at x 290, in line with the other second-column boxes.
    GroupBox1 = named(new QGroupBox(client), "GroupBox1");
    GroupBox1->setGeometry(206, 88, 204, 62);
    EditData = boxAt(named(new dz::DBEdit(GroupBox1), "EditData"), DataSource1, "Data", {84, 8, 80, 21});
    Label12 = dz::form::labelBefore(GroupBox1, "Label12", QStringLiteral("Data"), EditData);
    DateTimePicker1 = named(new dz::DateTimePicker(GroupBox1), "DateTimePicker1");
    DateTimePicker1->setGeometry(84, 34, 112, 21);
    Label13 = dz::form::labelBefore(GroupBox1, "Label13", QStringLiteral("Wybierz datę"), DateTimePicker1);

    EditNrQSO = boxAt(named(new dz::DBEdit(client), "EditNrQSO"), DataSource1, "Nr", {290, 156, 60, 21});
    // Disabled, the QSO number can be neither focused nor typed into; it only shows the record's
    // "Nr".
    EditNrQSO->setEnabled(false);
    QPalette shown = EditNrQSO->palette();  // disabled, yet readable on its aqua ground
    shown.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
    EditNrQSO->setPalette(shown);
    Label14 = dz::form::labelBefore(client, "Label14", QStringLiteral("Nr QSO"), EditNrQSO);
    // The check boxes are bound directly, not through boxAt, so they get no aqua ground. This
    // one's caption reads "QSL odebrane" but it stores the field "QSL otrzymane".
    CheckBoxQSLodebrane = named(new dz::DBCheckBox(QStringLiteral("QSL odebrane"), client), "CheckBoxQSLodebrane");
    CheckBoxQSLodebrane->setDataSource(DataSource1);
    CheckBoxQSLodebrane->setDataField(QStringLiteral("QSL otrzymane"));
    CheckBoxQSLodebrane->setGeometry(290, 184, 115, 19);
    CheckBoxQSLwyslane = named(new dz::DBCheckBox(QStringLiteral("QSL wyslane"), client), "CheckBoxQSLwyslane");
    CheckBoxQSLwyslane->setDataSource(DataSource1);
    CheckBoxQSLwyslane->setDataField(QStringLiteral("QSL wyslane"));
    CheckBoxQSLwyslane->setGeometry(290, 206, 115, 19);
    line(client, 416, 4, 256);

    // Third column: which time the clock fills, the notes and three commands.
    RadioButton1 = named(new QRadioButton(QStringLiteral("Czas rozpoczęcia QSO"), client), "RadioButton1");
    RadioButton1->setGeometry(426, 8, 150, 19);
    // The start time is the option selected at first. setTabOrder reads this checked state when it
    // decides which option is the Tab stop.
    RadioButton1->setChecked(true);
    RadioButton2 = named(new QRadioButton(QStringLiteral("Czas zakonczenia QSO"), client), "RadioButton2");
    RadioButton2->setGeometry(426, 28, 150, 19);
    DBMemo1 = boxAt(named(new dz::DBMemo(client), "DBMemo1"), DataSource1, "Notatki", {426, 66, 137, 97});
    // This label is made by hand and put above the memo at y 50, rather than before it. The buddy
    // link and the memo's accessible name tie the two together for assistive tools.
    Label15 = named(new QLabel(QStringLiteral("Notatki"), client), "Label15");
    Label15->move(426, 50);
    Label15->setBuddy(DBMemo1);
    DBMemo1->setAccessibleName(QStringLiteral("Notatki"));
    // Alt+Z belongs to this button; the search button gives up the same mnemonic further down.
    SpeedButton3 = button(client, "SpeedButton3", QStringLiteral("&Zapisz dane"), "save", {434, 170, 121, 28});
    SpeedButton5 = button(client, "SpeedButton5", QStringLiteral("Karta &QSL"), "qslcard", {434, 201, 121, 28});
    SpeedButton6 = button(client, "SpeedButton6", QStringLiteral("&CallBook SP"), "callbook", {434, 232, 121, 28});
    line(client, 574, 4, 256);
}

// The column stands at x 600 and is 145 px wide. From the top, it holds the time panel at y 8, the
// analogue clock from y 52 to 173, the date panel at y 176 and the close button at y 224.
void TForm3::buildClockColumn(QWidget *client) {
    // Mouse tracking delivers move events without a pressed button, which the panels' mouse-move
    // handlers need.
    const auto panel = [client](const char *name, const QString &hint, int top) {
        auto *p = named(new QFrame(client), name);
        p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        p->setGeometry(600, top, 145, 41);
        p->setCursor(Qt::PointingHandCursor);
        p->setToolTip(hint);
        p->setMouseTracking(true);
        return p;
    };
    // The label covers most of its panel (130×27 at 8,12 inside 145×41). It copies the panel's
    // pointer, tooltip and mouse tracking, so hovering over either part behaves the same.
    const auto bigText = [](QFrame *p, const char *name, const QString &text, int px) {
        auto *l = named(new QLabel(text, p), name);
        l->setFont(arialBlack(px));
        l->setGeometry(8, 12, 130, 27);
        l->setAlignment(Qt::AlignCenter);
        l->setCursor(Qt::PointingHandCursor);
        l->setToolTip(p->toolTip());
        l->setMouseTracking(true);
        return l;
    };
    Panel1 = panel("Panel1", QStringLiteral("Wstaw do Czas QSO"), 8);
    Label18 = named(new QLabel(QStringLiteral("Czas"), Panel1), "Label18");
    Label18->move(4, 2);
    // The time starts as all zeros, and the date further down starts as "00-00-00".
    Label16 = bigText(Panel1, "Label16", QStringLiteral("00:00:00"), 19);
    Shape1 = indicator(Panel1, "Shape1", 135);
    RxClock2 = named(new dz::AnalogClock(client), "RxClock2");
    RxClock2->setGeometry(600, 52, 145, 121);
    Panel2 = panel("Panel2", QStringLiteral("Wstaw do DATY QSO"), 176);
    Label19 = named(new QLabel(QStringLiteral("Data"), Panel2), "Label19");
    Label19->move(4, 2);
    Label17 = bigText(Panel2, "Label17", QStringLiteral("00-00-00"), 16);
    Shape2 = indicator(Panel2, "Shape2", 135);
    SpeedButton1 = button(client, "SpeedButton1", QStringLiteral("Zamk&nij"), "close", {600, 224, 145, 28});
}

// The search strip starts at y 268, just below the column rules, and the grid fills the space
// below it from y 314.
void TForm3::buildSearchAndGrid(QWidget *client) {
    Panel3 = named(new QFrame(client), "Panel3");
    Panel3->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel3->setGeometry(8, 268, 425, 41);
    Label22 = named(new QLabel(QStringLiteral("Szukaj znaku"), Panel3), "Label22");
    Label22->setFont(arialBlack(13));
    Label22->setGeometry(8, 11, 125, 19);
    Edit1 = named(new QLineEdit(Panel3), "Edit1");
    Edit1->setFont(arialBlack(13));
    Edit1->setGeometry(136, 8, 89, 25);
    Edit1->setAccessibleName(QStringLiteral("Szukaj znaku"));
    dz::setColour(Edit1, QPalette::Base, kLime);
    // Every letter typed or pasted becomes a capital, where the caret is.
    connect(Edit1, &QLineEdit::textEdited, Edit1, [this](const QString &t) {
        // setText moves the caret to the end, so its place is kept and put back. setText does not
        // emit textEdited, so this handler does not call itself again.
        const int at = Edit1->cursorPosition();
        Edit1->setText(t.toUpper());
        Edit1->setCursorPosition(at);
    });
    Label22->setBuddy(Edit1);
    SpeedButton2 = button(Panel3, "SpeedButton2", QStringLiteral("&Znajdź znak"), "find", {232, 8, 90, 25});
    // "&Zapisz dane" claims Alt+Z first; two buttons on one key would make Qt run neither.
    SpeedButton2->setShortcut(QKeySequence());
    SpeedButton4 = button(Panel3, "SpeedButton4", QStringLiteral("&Pokaż całość"), "showall", {326, 8, 93, 25});

    DBGrid1 = named(new dz::DBGrid(client), "DBGrid1");
    DBGrid1->setGeometry(7, 314, 778, 185);
    DBGrid1->setFrameShape(QFrame::NoFrame);
    // The grid uses a green-on-black style sheet, with a navy selection that keeps the green text.
    DBGrid1->setStyleSheet(QStringLiteral("QTableView { background-color: black; color: #00ff00; "
                                          "gridline-color: #808080; selection-background-color: #000080; "
                                          "selection-color: #00ff00; }"));
    // The grid shows thirteen fields of the log, in this order.
    DBGrid1->setColumns({"Nr", "Data", "Czas GMT", "QRG MHz", "Znak_stacji", "CQ", "Typ emisji", "Raport nad",
                         "Uwagi", "Raport odb", "Koniec QSO", "Imie_operatora", "QTH"},
                        {0, 0, 53});
    DBGrid1->setDataSource(DataSource1);
    // Titles start at the left, so one wider than its column loses its end, not both sides.
    DBGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    DBGrid1->setAccessibleName(QStringLiteral("Dziennik łączności"));

    Panel4 = named(new QFrame(client), "Panel4");
    Panel4->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The status strip is placed using the client's height at the time of this call. The client
    // must already have its final height, or the strip will not sit at the bottom edge.
    Panel4->setGeometry(0, client->height() - 17, 792, 17);
    Panel4->setAccessibleName(QStringLiteral("Pasek stanu"));
}

// The menu order matters. buildBackupMenu takes the first menu of the bar as "&Dazudadu" and
// inserts its items before Zamknijdazudadu1, so this method must run first.
void TForm3::buildMenu() {
    QMenuBar *bar = menuBar();
    const auto item = [](QMenu *menu, const char *name, const QString &text, const char *icon) {
        QAction *a = menu->addAction(dz::icon(icon), text);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    QMenu *log = bar->addMenu(QStringLiteral("&Dazudadu"));
    Zapisz1 = item(log, "Zapisz1", QStringLiteral("&Zapisz"), "save");
    Twojedane1 = item(log, "Twojedane1", QStringLiteral("&Twoje dane"), "station");
    Kasowaniewpisu1 = item(log, "Kasowaniewpisu1", QStringLiteral("&Kasowanie rekordu"), "delete");
    Drukujdazudadu1 = item(log, "Drukujdazudadu1", QStringLiteral("&Drukuj dazudadu"), "print");
    ImportADIF1 = item(log, "ImportADIF1", QStringLiteral("&Import ADIF..."), "import");
    EksportADIF1 = item(log, "EksportADIF1", QStringLiteral("&Eksport ADIF..."), "export");
    Zamknijdazudadu1 = item(log, "Zamknijdazudadu1", QStringLiteral("Z&amknij dazudadu"), "close");
    QMenu *cards = bar->addMenu(QStringLiteral("&Karty QSL"));
    Podgld1 = item(cards, "Podgld1", QStringLiteral("Edytor kart QSL"), "qslcard");
    Karta11 = item(cards, "Karta11", QStringLiteral("Karta -1"), "qslcard");
    Karta21 = item(cards, "Karta21", QStringLiteral("Karta - 2"), "qslcard");
    Karta31 = item(cards, "Karta31", QStringLiteral("Karta - 3"), "qslcard");
    QMenu *info = bar->addMenu(QStringLiteral("&Informacja"));
    Oprogramie1 = item(info, "Oprogramie1", QStringLiteral("O &programie"), "info");
    Omnie1 = item(info, "Omnie1", QStringLiteral("O &mnie"), "person");
    Pomoc1 = item(info, "Pomoc1", QStringLiteral("&Pomoc"), "help");
}

// Tab follows this list, not the order in which the controls were created or placed.
void TForm3::setTabOrder() {
    // The order the operator tabs through, as the paper log is filled in.
    dz::form::tabOrder({DBComboBox1, EditData, EditCzasGMT, EditStacjawolana, DBComboBox2, DBComboBox3, DBComboBox4,
                        EditImieoperatora, EditQTH, EditKoniecQSO, CheckBoxQSLodebrane, CheckBoxQSLwyslane,
                        RadioButton1, RadioButton2, DBComboBox5, DBGrid1, DBComboBox6, DBMemo1, DateTimePicker1,
                        Edit1});
    optionButtonsAsOneStop();
    // The two option buttons share a parent and so exclude each other. Checking either one toggles
    // RadioButton1, so this single connection keeps the Tab stop current for both.
    connect(RadioButton1, &QRadioButton::toggled, this, &TForm3::optionButtonsAsOneStop);
}

// Of the two option buttons only the selected one is a Tab stop; a click still reaches either.
void TForm3::optionButtonsAsOneStop() {
    // For example, with RadioButton2 checked it gets StrongFocus and RadioButton1 gets ClickFocus.
    // Tab then stops only at RadioButton2.
    for (QRadioButton *b : {RadioButton1, RadioButton2})
        b->setFocusPolicy(b->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}
