/*
 * Builds a small dialog with a scrolling text card, a picture painted in code, a close button and
 * a web address that opens in the browser when clicked or when Enter or Space is pressed on it.
 * The constructor lays every widget onto a lowered panel. eventFilter watches Label1 and its
 * surrounding Panel2 and turns their mouse, key and focus events into the handler methods, each
 * run through dz::guarded. Label1's text colour is the shared state: a mouse move over the label
 * sets it to red, and a move over the rest of Panel2 sets it back to black.
 */
#include "about/Unit7.h"

#include "controls/Guard.h"
#include "controls/Window.h"
#include "platform/Fonts.h"
#include "platform/ShellOpen.h"
#include "widgets/ScrollingPanel.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QUrl>

// Starts null; nothing in this file assigns it.
TForm7 *Form7 = nullptr;

namespace {

// Used both as a line of the card and as Label1's text. Label1Click opens whatever Label1 shows,
// so the two stay the same only through this one constant.
const QString kWebAddress = QStringLiteral("sp9zzz.example.org");

// The author's visiting card, line by line, as it scrolls past.
QStringList cardLines() {
    // The empty QString entries sit between groups of lines; setLines receives them like any other
    // line.
    return {
        QStringLiteral("S P 9 Z Z Z"),
        QString(),
        QStringLiteral("QTH: Nowa Wola"),
        QStringLiteral("QTH lokator: JO90VA"),
        QString(),
        QStringLiteral("QRV"),
        QStringLiteral("80 m, 40 m, 2 m"),
        QString(),
        QStringLiteral("Kanał lokalny:"),
        QStringLiteral("145,525 MHz"),
        QString(),
        QStringLiteral("e-mail: "),
        QStringLiteral("sp9zzz@example.org"),
        QString(),
        kWebAddress,
        QString(),
        QStringLiteral("VY 73 !"),
        QStringLiteral("Z E N O N"),
        QString(),
    };
}

// The author at the station: a small picture painted once, so the window needs no photo file.
QPixmap stationPhoto() {
    // The wall fill (rows 0–61) and the desk fill (rows 62–89) together cover every pixel. A new
    // QPixmap's content is undefined, so dropping either fill would leave stray pixels showing.
    QPixmap pm(120, 90);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient spans y 0 to 60. Rows 60 and 61 of the wall take its end colour under the
    // default pad spread.
    QLinearGradient wall(0, 0, 0, 60);
    wall.setColorAt(0, QColor(0xE8, 0xDC, 0xB8));
    wall.setColorAt(1, QColor(0xC8, 0xB8, 0x90));
    p.fillRect(0, 0, 120, 62, wall);
    // A QSL card and a map on the wall.
    p.fillRect(8, 8, 22, 15, QColor(0xF8, 0xF8, 0xF0));
    p.fillRect(10, 10, 8, 5, QColor(0xC0, 0x30, 0x30));
    p.fillRect(86, 6, 28, 20, QColor(0x90, 0xB8, 0xD8));
    p.setBrush(QColor(0x70, 0xA0, 0x60));
    // From here on, shapes are filled without an outline. This holds until the headband pen at 87.
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(92, 10, 12, 9));
    // The desk.
    p.fillRect(0, 62, 120, 28, QColor(0x7A, 0x50, 0x30));
    p.fillRect(0, 62, 120, 3, QColor(0x9A, 0x6A, 0x40));
    // The transceiver with its display and knobs.
    p.setBrush(QColor(0x38, 0x38, 0x3C));
    p.drawRoundedRect(QRectF(62, 40, 52, 24), 2, 2);
    p.fillRect(66, 44, 24, 7, QColor(0x70, 0xE0, 0x90));
    p.setBrush(QColor(0xB0, 0xB0, 0xB0));
    p.drawEllipse(QRectF(96, 44, 12, 12));
    p.drawEllipse(QRectF(68, 54, 5, 5));
    p.drawEllipse(QRectF(78, 54, 5, 5));
    // The operator, from behind at the left, with headphones.
    p.setBrush(QColor(0x30, 0x50, 0x90));
    QPainterPath body;
    body.moveTo(6, 90);
    // The curve runs from (6,90) to (54,90), with control points raised to y 56, so the filled
    // path makes rounded shoulders standing on the bottom edge.
    body.cubicTo(8, 56, 52, 56, 54, 90);
    p.drawPath(body);
    p.setBrush(QColor(0xE0, 0xB0, 0x90));
    p.drawEllipse(QRectF(19, 30, 22, 26));
    p.setBrush(QColor(0x50, 0x38, 0x28));
    // Qt angles count sixteenths of a degree: 0 to 180*16 is the upper half, from three o'clock
    // round to nine o'clock.
    p.drawChord(QRectF(18, 28, 24, 22), 0, 180 * 16);
    // The headband is an outline only: a 2.5-pixel pen with no brush. The pen goes back to NoPen
    // at 90, before the ear cups are filled.
    p.setPen(QPen(QColor(0x20, 0x20, 0x20), 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(16, 26, 28, 26), 0, 180 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x20, 0x20, 0x20));
    p.drawEllipse(QRectF(14, 38, 6, 9));
    p.drawEllipse(QRectF(40, 38, 6, 9));
    // The Morse key and the microphone on the desk.
    p.setBrush(QColor(0x20, 0x20, 0x20));
    p.drawRect(QRectF(64, 72, 16, 4));
    p.setBrush(QColor(0xC8, 0xA0, 0x30));
    p.drawRect(QRectF(66, 69, 12, 3));
    p.setBrush(QColor(0x50, 0x50, 0x50));
    p.drawRect(QRectF(95, 66, 2, 12));
    p.drawRect(QRectF(90, 77, 12, 3));
    p.setBrush(QColor(0x20, 0x20, 0x20));
    p.drawRoundedRect(QRectF(92, 58, 8, 10), 3, 3);
    return pm;
}

// Geometry is in the parent's coordinates.
QFrame *loweredPanel(QWidget *parent, const QString &name, QRect where) {
    auto *f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    f->setLineWidth(1);
    f->setGeometry(where);
    return f;
}

}  // namespace

// Passes the object name, the title and the 315×225 size to dz::FixedDialog.
TForm7::TForm7(QWidget *parent) : dz::FixedDialog(QStringLiteral("Form7"), QStringLiteral("O mnie"), 315, 225, parent) {
    dz::setSilver(this);

    // Every other widget is a child of Panel1, so the coordinates that follow are relative to its
    // top-left corner, not to the dialog's.
    Panel1 = loweredPanel(this, QStringLiteral("Panel1"), {6, 8, 299, 209});

    SecretPanel1 = new dz::ScrollingPanel(Panel1);
    SecretPanel1->setObjectName(QStringLiteral("SecretPanel1"));
    SecretPanel1->setGeometry(16, 16, 137, 129);
    // The palette is copied, changed and set back, so only Window and WindowText differ from the
    // inherited one.
    QPalette card = SecretPanel1->palette();
    card.setColor(QPalette::Window, QColor(0x00, 0x80, 0x80));  // the classic desktop colour
    card.setColor(QPalette::WindowText, Qt::white);
    SecretPanel1->setPalette(card);
    SecretPanel1->setLines(cardLines());
    SecretPanel1->setAccessibleName(QStringLiteral("Wizytówka autora"));
    SecretPanel1->setActive(true);

    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(164, 16, 121, 93);
    // Stretches the 120×90 picture to fill the 121×93 label.
    Image1->setScaledContents(true);
    Image1->setPixmap(stationPhoto());
    Image1->setAccessibleName(QStringLiteral("Autor przy radiostacji"));

    SpeedButton1 = new QPushButton(QStringLiteral("Zamknij"), Panel1);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(184, 120, 81, 22);
    SpeedButton1->setIcon(dz::icon("close"));
    SpeedButton1->setIconSize({16, 16});

    // Panel2 sits below the button. Its mouse tracking delivers moves with no button held, and the
    // filter routes them to Panel2MouseMove, which restores the black text.
    Panel2 = loweredPanel(Panel1, QStringLiteral("Panel2"), {24, 160, 249, 33});
    Panel2->setMouseTracking(true);
    Panel2->installEventFilter(this);

    // Label1 lies inside Panel2, so a pointer leaving the label arrives on Panel2, and that move
    // resets the colour.
    Label1 = new QLabel(kWebAddress, Panel2);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(30, 7, 187, 18);
    Label1->setFont(dz::fonts::pixels(QStringLiteral("Arial Black"), 13, true));
    // Keeps the address from being read as rich text.
    Label1->setTextFormat(Qt::PlainText);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setCursor(Qt::PointingHandCursor);
    // Without tracking, the label would report moves only while a button is pressed, and hovering
    // would not turn it red.
    Label1->setMouseTracking(true);
    // Reachable from the keyboard too: Tab to it, Enter or Space opens the address.
    Label1->setFocusPolicy(Qt::TabFocus);
    Label1->setAccessibleDescription(QStringLiteral("Otwiera stronę w przeglądarce"));
    Label1->installEventFilter(this);
    // Sets the link's starting colour to the dialog's own text colour, so it looks like the rest
    // until the pointer reaches it.
    QPalette link = Label1->palette();
    link.setColor(QPalette::WindowText, palette().color(QPalette::WindowText));
    Label1->setPalette(link);

    connect(SpeedButton1, &QPushButton::clicked, this, dz::handler(this, &TForm7::SpeedButton1Click));
}

void TForm7::SpeedButton1Click() { close(); }

// QUrl::fromUserInput turns the bare host name into a full URL with the http scheme before it is
// opened.
void TForm7::Label1Click() { dz::shell::open(QUrl::fromUserInput(Label1->text())); }

// Both hover colours are hard-coded, so they stay red and black whatever the palette is.
void TForm7::Label1MouseMove() { dz::setColour(Label1, QPalette::WindowText, Qt::red); }
void TForm7::Panel2MouseMove() { dz::setColour(Label1, QPalette::WindowText, Qt::black); }

// Events the filter does not consume go on to the base class's filter at the end.
bool TForm7::eventFilter(QObject *watched, QEvent *event) {
    if (watched == Label1) {
        switch (event->type()) {
        case QEvent::MouseMove:
            dz::guarded(this, [this] { Label1MouseMove(); });
            return true;  // the panel around must not see it, or it would undo the red at once
        case QEvent::MouseButtonRelease: {
            // A click is a left press and release over the label.
            const auto *m = static_cast<QMouseEvent *>(event);
            // The release counts only when it is the left button and the pointer is still inside
            // the label. Pressing on the label and dragging off it opens nothing.
            if (m->button() == Qt::LeftButton && Label1->rect().contains(m->position().toPoint()))
                dz::guarded(this, [this] { Label1Click(); });
            break;
        }
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                dz::guarded(this, [this] { Label1Click(); });
                // Consumes only the three activation keys. Other keys fall through, so Tab still
                // moves focus.
                return true;
            }
            break;
        }
        case QEvent::FocusIn:
        case QEvent::FocusOut: {
            // Keyboard focus shows as an underline, as a label draws no focus frame.
            QFont f = Label1->font();
            // One branch serves both events: FocusIn turns the underline on and FocusOut turns it
            // off. The font is copied first so its other attributes stay.
            f.setUnderline(event->type() == QEvent::FocusIn);
            Label1->setFont(f);
            break;
        }
        default:
            break;
        }
    } else if (watched == Panel2 && event->type() == QEvent::MouseMove) {
        dz::guarded(this, [this] { Panel2MouseMove(); });
    }
    // Passing everything else on keeps the base class's handling of these widgets.
    return dz::FixedDialog::eventFilter(watched, event);
}
