#include "about/Unit8.h"

#include "controls/Guard.h"
#include "controls/Window.h"
#include "platform/Fonts.h"
#include "platform/MemoryStatus.h"
#include "widgets/AnimatedPicture.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

TForm8 *Form8 = nullptr;

namespace {

QFrame *bevel(QWidget *parent, const QString &name, QRect where) {
    auto *f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameStyle(QFrame::Box | QFrame::Sunken);
    f->setGeometry(where);
    return f;
}

// A label that takes the size of its text, as the window's labels do.
QLabel *label(QWidget *parent, const QString &name, const QString &text, QPoint at) {
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    l->move(at);
    l->adjustSize();
    return l;
}

}  // namespace

TForm8::TForm8(QWidget *parent)
    : dz::FixedDialog(QStringLiteral("Form8"), QStringLiteral("O programie"), 193, 404, parent) {
    dz::setSilver(this);

    Bevel1 = bevel(this, QStringLiteral("Bevel1"), {8, 8, 177, 129});
    Bevel2 = bevel(this, QStringLiteral("Bevel2"), {8, 144, 177, 201});
    Bevel3 = bevel(this, QStringLiteral("Bevel3"), {8, 352, 177, 44});

    Label1 = new QLabel(QStringLiteral("Baza danych\nDazudadu łączności radiowych"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Wider than the 141 pixels the Windows font needed, about the same centre, so that the
    // second line is not clipped in the fonts we have.
    Label1->setGeometry(16, 16, 161, 26);

    Label2 = label(this, QStringLiteral("Label2"), QStringLiteral("Wersja 0.44"), {66, 48});
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    Label2->adjustSize();

    Label3 = new QLabel(QStringLiteral("Autor: Zenon, SP9ZZZ"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setTextFormat(Qt::PlainText);
    Label3->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label3->setGeometry(26, 72, 141, 13);

    SpeedButton1 = new QPushButton(QStringLiteral("Zamknij"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(56, 104, 81, 22);
    SpeedButton1->setIcon(dz::icon("close"));
    SpeedButton1->setIconSize({16, 16});

    RxGIFAnimator1 = new dz::AnimatedPicture(this);
    RxGIFAnimator1->setObjectName(QStringLiteral("RxGIFAnimator1"));
    RxGIFAnimator1->setGeometry(32, 160, 131, 168);
    RxGIFAnimator1->load(QStringLiteral(":/radiostation.gif"));
    RxGIFAnimator1->setAccessibleName(QStringLiteral("Rysunek: radiostacja amatorska"));
    RxGIFAnimator1->setAnimated(true);

    Label8 = label(this, QStringLiteral("Label8"), QStringLiteral("Pamięć dostępna:"), {24, 360});
    Label6 = label(this, QStringLiteral("Label6"), QStringLiteral("0000"), {120, 360});
    Label9 = label(this, QStringLiteral("Label9"), QStringLiteral("Zasoby systemowe:"), {24, 376});
    Label7 = label(this, QStringLiteral("Label7"), QStringLiteral("0000"), {120, 376});

    connect(SpeedButton1, &QPushButton::clicked, this, dz::handler(this, &TForm8::SpeedButton1Click));
    dz::guarded(this, [this] { FormCreate(); });
}

void TForm8::FormCreate() {
    // Measured once: the figures stay those of the start however often the window is opened.
    const dz::memory::Status status = dz::memory::current();
    if (!status.valid) return;  // the placeholders stay rather than a made-up figure
    Label6->setText(dz::memory::formatTotal(double(status.totalKilobytes)));
    Label6->adjustSize();
    Label7->setText(dz::memory::formatLoad(status.loadPercent));
    Label7->adjustSize();
    placeFigures();
}

void TForm8::placeFigures() {
    const QRect frame = Bevel3->geometry().adjusted(6, 0, -3, 0);  // inside the frame's lines
    const int limit = frame.right() + 1;
    QFont font = Label8->font();
    Label8->move(24, 360);
    Label9->move(24, 376);
    const auto setFigureFont = [this](const QFont &f) {
        for (QLabel *figure : {Label6, Label7}) {
            figure->setFont(f);
            figure->adjustSize();
        }
    };
    setFigureFont(font);
    const auto captionsEnd = [this] { return std::max(Label8->geometry().right(), Label9->geometry().right()) + 3; };
    const auto figuresWidth = [this] { return std::max(Label6->width(), Label7->width()); };
    int left = std::max(120, captionsEnd());
    if (left + figuresWidth() > limit) {
        // Today's memory sizes run past the frame: the figures against its right edge; if they
        // then meet the captions, the captions to its left edge, and a smaller font only when even
        // that is not enough.
        if (limit - figuresWidth() < captionsEnd()) {
            Label8->move(frame.left(), 360);
            Label9->move(frame.left(), 376);
        }
        while (limit - figuresWidth() < captionsEnd() && font.pixelSize() > 8) {
            font.setPixelSize(font.pixelSize() - 1);
            setFigureFont(font);
        }
        left = std::max(captionsEnd(), limit - figuresWidth());
    }
    // On the captions' baselines, whatever the figures' font.
    const int lift = Label8->fontMetrics().ascent() - Label6->fontMetrics().ascent();
    Label6->move(left, Label8->y() + lift);
    Label7->move(left, Label9->y() + lift);
}

void TForm8::SpeedButton1Click() { close(); }
