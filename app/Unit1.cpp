/*
 * Builds the start screen, the window whose close ends the program. A fixed-size silver window
 * holds a panel with a picture, and over it each text is drawn twice: a black copy offset behind a
 * white one. Six of these texts show station fields once linkStation gives them the station
 * window's data source. Next hides this window and shows Form2, the other button calls Form4's
 * exec, and a close quits the running event loop.
 */
#include "app/Unit1.h"

#include "app/Unit2.h"
#include "controls/DBText.h"
#include "controls/FormBuilder.h"
#include "controls/Guard.h"
#include "controls/Window.h"
#include "platform/Fonts.h"
#include "station/Unit4.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QThread>

// Set and cleared by the startup code's window table; null outside that span.
TForm1 *Form1 = nullptr;

namespace {

// A transparent text over the picture: black for the shadow, white for the text itself.
template <typename L>
L *overlay(QWidget *parent, const QString &name, const QFont &font, bool shadow) {
    // A template, so the same setup serves both QLabel and DBText.
    auto *l = new L(parent);
    l->setObjectName(name);
    l->setFont(font);
    dz::setColour(l, QPalette::WindowText, shadow ? Qt::black : Qt::white);
    // Clicks pass through the texts to whatever lies under them.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

QLabel *fixedText(QWidget *parent, const QString &name, const QString &text, const QFont &font, bool shadow,
                  QPoint at) {
    auto *l = overlay<QLabel>(parent, name, font, shadow);
    l->setText(text);
    // Sized to its text before the move, so the label is exactly as large as what it shows.
    l->adjustSize();
    l->move(at);
    if (shadow) l->setAccessibleName(QString());  // a screen reader reads the white copy only
    return l;
}

dz::DBText *fieldText(QWidget *parent, const QString &name, const QString &field, const QFont &font, bool shadow,
                      QRect at) {
    auto *t = overlay<dz::DBText>(parent, name, font, shadow);
    t->setDataField(field);
    // Field texts get a fixed rectangle instead of a size from their text, because their value is
    // not known yet.
    t->setGeometry(at);
    return t;
}

}  // namespace

TForm1::TForm1(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("- WERSJA 0.44 -"));
    // 537 by 318 is the client area; the bevel below covers all of it.
    dz::setFixedClient(this, 537, 318);
    dz::setSilver(this);

    Bevel1 = dz::form::frame(this, "Bevel1", QFrame::Box | QFrame::Sunken, {0, 0, 537, 318});
    Panel1 = dz::form::frame(this, "Panel1", QFrame::Panel | QFrame::Raised, {32, 16, 473, 225});
    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 473, 225);
    // The picture is stretched to the label's 473 by 225.
    Image1->setScaledContents(true);
    Image1->setPixmap(QPixmap(QStringLiteral(":/startscreen.png")));
    Image1->setAccessibleName(QStringLiteral("Radiostacja i dziennik"));

    const QFont title = dz::fonts::pixels(QStringLiteral("Arial Black"), 32, true);
    const QFont line = dz::fonts::pixels(QStringLiteral("Arial"), 19, true);
    const QString dazudadu = QStringLiteral("Dazudadu");
    const QString kind = QStringLiteral("AMATORSKIEJ RADIOSTACJI");
    // The title's shadow lies 3 pixels right and 3 higher; the others' 2 right and 2 lower.
    Label1 = fixedText(Panel1, QStringLiteral("Label1"), dazudadu, title, true, {19, 5});
    Label2 = fixedText(Panel1, QStringLiteral("Label2"), dazudadu, title, false, {16, 8});
    Label3 = fixedText(Panel1, QStringLiteral("Label3"), kind, line, true, {18, 82});
    Label4 = fixedText(Panel1, QStringLiteral("Label4"), kind, line, false, {16, 80});
    Label5 = fixedText(Panel1, QStringLiteral("Label5"), QStringLiteral("Znak:"), line, true, {18, 122});
    Label6 = fixedText(Panel1, QStringLiteral("Label6"), QStringLiteral("Znak:"), line, false, {16, 120});
    Label7 = fixedText(Panel1, QStringLiteral("Label7"), QStringLiteral("QTH:"), line, true, {18, 162});
    Label8 = fixedText(Panel1, QStringLiteral("Label8"), QStringLiteral("QTH:"), line, false, {16, 160});
    // The station name starts 8 pixels after the white copy's right edge. If that edge were at
    // 300, the field would start at 308 and be 148 wide, ending at 456.
    const int after = Label4->geometry().right() + 8;
    DBText1 = fieldText(Panel1, QStringLiteral("DBText1"), QStringLiteral("Amatorskiej radiostacji"), line, true,
                        {after + 2, 82, 456 - after, 26});
    DBText2 = fieldText(Panel1, QStringLiteral("DBText2"), QStringLiteral("Amatorskiej radiostacji"), line, false,
                        {after, 80, 456 - after, 26});
    DBText3 = fieldText(Panel1, QStringLiteral("DBText3"), QStringLiteral("Znak"), line, true, {82, 122, 360, 26});
    DBText4 = fieldText(Panel1, QStringLiteral("DBText4"), QStringLiteral("Znak"), line, false, {80, 120, 360, 26});
    DBText5 = fieldText(Panel1, QStringLiteral("DBText5"), QStringLiteral("QTH"), line, true, {82, 162, 360, 26});
    DBText6 = fieldText(Panel1, QStringLiteral("DBText6"), QStringLiteral("QTH"), line, false, {80, 160, 360, 26});

    // The ampersand makes W the Alt shortcut.
    SpeedButton2 = new QPushButton(QStringLiteral("&Wprowadż swoje dane"), this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setGeometry(281, 272, 145, 25);
    SpeedButton1 = dz::form::nextButton(this, "SpeedButton1", {432, 272, 73, 25});

    connect(SpeedButton1, &QPushButton::clicked, this, dz::handler(this, &TForm1::SpeedButton1Click));
    connect(SpeedButton2, &QPushButton::clicked, this, dz::handler(this, &TForm1::SpeedButton2Click));
}

void TForm1::linkStation(dz::DataSource *station) {
    // All six share one source, so the shadow and the text always show the same value.
    for (dz::DBText *t : {DBText1, DBText2, DBText3, DBText4, DBText5, DBText6}) t->setDataSource(station);
}

void TForm1::SpeedButton1Click() {
    // Hidden, not closed, because closeEvent would end the program.
    hide();
    Form2->show();
}

void TForm1::SpeedButton2Click() { Form4->exec(); }

void TForm1::showEvent(QShowEvent *event) {
    // Centred on every show, not only the first.
    dz::centreOnScreen(this);
    QWidget::showEvent(event);
}

void TForm1::closeEvent(QCloseEvent *event) {
    // The main window: closing it, shown or hidden, ends the program (its event loop, when one runs).
    event->accept();
    // Outside a running loop there is nothing to end, and the window just closes.
    if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
}
