/*
 * Builds the second screen, a white panel laid out like a filled-in form that shows the station's
 * name, call sign, QTH and other station fields from the data source given by linkStation. Under
 * each value lies a row of dots made before it, so the value paints over the dots. The only way on
 * is the Next button, which closes this window, shows the log window Form3 and starts a timing
 * report of that window's first paint.
 */
#include "app/Unit2.h"

#include "controls/DBGrid.h"
#include "controls/DBText.h"
#include "controls/FormBuilder.h"
#include "controls/Guard.h"
#include "controls/Window.h"
#include "data/Cursor.h"
#include "log/Unit3.h"
#include "platform/Fonts.h"
#include "platform/Timing.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

// Set and cleared by the startup code's window table.
TForm2 *Form2 = nullptr;

namespace {

// Pixel sizes 11, 19 and 32 for the small, large and title texts.
QFont small(bool italic = false) { return dz::fonts::pixels(QStringLiteral("MS Sans Serif"), 11, false, italic); }
QFont large() { return dz::fonts::pixels(QStringLiteral("MS Sans Serif"), 19); }
QFont title() { return dz::fonts::pixels(QStringLiteral("MS Sans Serif"), 32); }

// A fixed text, sized to its text.
QLabel *text(QWidget *page, const char *name, const QString &text, const QFont &font, QPoint at) {
    auto *l = new QLabel(text, page);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(font);
    // Plain text, so a character such as < in a label is shown as it is.
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->adjustSize();
    l->move(at);
    return l;
}

QLabel *dots(QWidget *page, const char *name, int count, QPoint at) {
    // The line's length comes from the number of dots in the small font: 50 dots for the station
    // name, 20 for the short fields.
    QLabel *l = text(page, name, QString(count, QLatin1Char('.')), small(), at);
    l->setAccessibleName(QStringLiteral("linia"));  // read as a line, not as a row of full stops
    return l;
}

// A value in a box of fixed size: a longer value is cut at the box's edge, the box never grows.
dz::DBText *value(QWidget *page, const char *name, const char *field, const QFont &font, QRect at) {
    auto *t = new dz::DBText(page);
    t->setObjectName(QString::fromLatin1(name));
    t->setDataField(QString::fromUtf8(field));
    t->setFont(font);
    t->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    t->setWordWrap(false);
    t->setGeometry(at);
    t->setFixedSize(at.size());
    return t;
}

}  // namespace

TForm2::TForm2(QWidget *parent) : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Dazudadu amatorskiej radiostacji"));
    dz::setFixedClient(this, 593, 423);
    dz::setSilver(this);

    Bevel1 = dz::form::frame(this, "Bevel1", QFrame::Box | QFrame::Sunken, {8, 8, 577, 409});
    Panel1 = dz::form::frame(this, "Panel1", QFrame::Panel | QFrame::Raised, {40, 24, 521, 353});
    // Children inherit this palette, so every label and value on the panel is black on white.
    QPalette white = Panel1->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    Panel1->setPalette(white);
    // Without filling, the white Window colour would not be painted.
    Panel1->setAutoFillBackground(true);
    // A sunken edge one pixel inside the panel's raised one: 519 by 351 against 521 by 353.
    Bevel2 = dz::form::frame(Panel1, "Bevel2", QFrame::Panel | QFrame::Sunken, {1, 1, 519, 351});
    Bevel2->setAttribute(Qt::WA_TransparentForMouseEvents);

    QWidget *p = Panel1;
    // Each dotted line is made before its value, so the value is drawn over it.
    Label1 = text(p, "Label1", QStringLiteral("Dazudadu"), title(), {200, 32});
    Label2 = text(p, "Label2", QStringLiteral("AMATORSKIEJ RADIOSTACJI"), large(), {72, 88});
    // The dots lie 16 pixels below the value's top, near the bottom of its 25-pixel box, so they
    // read as the line the value stands on.
    Dots1 = dots(p, "Dots1", 50, {336, 104});
    DBText1 = value(p, "DBText1", "Amatorskiej radiostacji", large(), {336, 88, 169, 25});
    Label3 = text(p, "Label3", QStringLiteral("Znak:"), large(), {200, 136});
    Dots2 = dots(p, "Dots2", 26, {256, 152});
    DBText2 = value(p, "DBText2", "Znak", large(), {256, 136, 193, 25});
    Label4 = text(p, "Label4", QStringLiteral("QTH:"), large(), {200, 168});
    Dots3 = dots(p, "Dots3", 45, {256, 184});
    DBText3 = value(p, "DBText3", "QTH", large(), {256, 168, 185, 25});
    Dots4 = dots(p, "Dots4", 80, {144, 232});
    DBText4 = value(p, "DBText4", "Nazwisko", large(), {184, 216, 209, 25});
    Label5 = text(p, "Label5", QStringLiteral("Imię i nazwisko operatora odpowiedzialnego"), small(true), {160, 244});
    Label6 = text(p, "Label6", QStringLiteral("Zezwolenie Nr :"), small(), {128, 280});
    Dots5 = dots(p, "Dots5", 20, {208, 288});
    // The small fields are 17 pixels high, with their dots 8 pixels below the top.
    DBText5 = value(p, "DBText5", "Nr zezwolenia", small(), {208, 280, 65, 17});
    Label7 = text(p, "Label7", QStringLiteral("z dnia : "), small(), {288, 280});
    Dots6 = dots(p, "Dots6", 20, {328, 288});
    DBText6 = value(p, "DBText6", "Z dnia", small(), {328, 280, 65, 17});
    Label8 = text(p, "Label8", QStringLiteral("Rozpoczęto dnia:"), small(), {192, 312});
    Dots7 = dots(p, "Dots7", 20, {280, 320});
    DBText7 = value(p, "DBText7", "Dazudadu rozpoczeto", small(), {280, 312, 65, 17});

    SpeedButton1 = dz::form::nextButton(this, "SpeedButton1", {488, 384, 73, 22});
    connect(SpeedButton1, &QPushButton::clicked, this, dz::handler(this, &TForm2::SpeedButton1Click));
}

void TForm2::linkStation(dz::DataSource *station) {
    for (dz::DBText *t : {DBText1, DBText2, DBText3, DBText4, DBText5, DBText6, DBText7}) t->setDataSource(station);
}

void TForm2::SpeedButton1Click() {
    // Started before the switch, so the measurement ends at the grid's first paint after Form3 is
    // shown. The record count is passed as a callable and so is read when the report is made, not
    // here.
    dz::timing::reportAfterPaint(Form3->DBGrid1->viewport(), "main-window", dz::timing::nsSinceProgramStart(),
                                 [] { return QStringLiteral("records=%1").arg(Form3->Table1->recordCount()); });
    // This close is not spontaneous, so closeEvent lets it through.
    close();
    Form3->show();
}

void TForm2::showEvent(QShowEvent *event) {
    dz::centreOnScreen(this);
    QWidget::showEvent(event);
}

void TForm2::closeEvent(QCloseEvent *event) {
    // The window manager may offer a close button or Alt+F4 anyway; closing here would leave the
    // program running with no window at all (the start screen is hidden, the log not yet shown).
    // Only "&Dalej" leads on.
    if (event->spontaneous()) event->ignore();
    else QWidget::closeEvent(event);
}
