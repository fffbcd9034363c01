// The about windows and the memory figures they show.
#include "about/Unit7.h"
#include "about/Unit8.h"
#include "platform/Fonts.h"
#include "platform/MemoryStatus.h"
#include "platform/ShellOpen.h"
#include "widgets/AnimatedPicture.h"
#include "widgets/ScrollingPanel.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

using namespace dz;

namespace {

// The separator is taken from Qt's Polish locale rather than written out, so the expectations
// follow whatever Qt's locale data gives.
const QLocale kPolish(QLocale::Polish, QLocale::Poland);

TEST(MemoryFigures, TotalIsGroupedByThreesWithTheLocalesSeparatorAndFollowedByKB) {
    const QString pl = kPolish.groupSeparator();
    struct Case {
        double kilobytes;
        QLocale locale;
        QString expected;
    };
    // Fractions are rounded to whole kilobytes: 1023.5 becomes 1,024 under the C locale, whose
    // group separator is a comma.
    const Case cases[] = {
        {262144, kPolish, QStringLiteral("262") + pl + QStringLiteral("144 KB")},
        // Grouped even where the locale itself would leave four digits together.
        {1234, kPolish, QStringLiteral("1") + pl + QStringLiteral("234 KB")},
        {999, kPolish, QStringLiteral("999 KB")},
        {24683612, kPolish, QStringLiteral("24") + pl + QStringLiteral("683") + pl + QStringLiteral("612 KB")},
        {1023.5, QLocale::c(), QStringLiteral("1,024 KB")},
        {1000000, QLocale::c(), QStringLiteral("1,000,000 KB")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(memory::formatTotal(c.kilobytes, c.locale), c.expected) << c.kilobytes;
    EXPECT_EQ(memory::formatTotal(262144), QStringLiteral("262") + pl + QStringLiteral("144 KB"));  // default: Polish
}

// The load is written with no grouping or locale, with one space before the sign.
TEST(MemoryFigures, LoadIsTheNumberASpaceAndAPerCentSign) {
    EXPECT_EQ(memory::formatLoad(0), QStringLiteral("0 %"));
    EXPECT_EQ(memory::formatLoad(37), QStringLiteral("37 %"));
    EXPECT_EQ(memory::formatLoad(100), QStringLiteral("100 %"));
}

TEST(MemoryStatus, ReadsTotalAndLoadFromMeminfo) {
    struct Case {
        const char *name;
        QByteArray text;
        bool valid;
        quint64 total;
        int load;
    };
    // Load is the share of MemTotal that is not available: 8000000 total with 5000000 available is
    // 37.5 % in use, shown as 38. Without MemAvailable, MemFree, Buffers and Cached stand in for
    // it: 100 + 50 + 250 = 400 of 1000, which leaves 60. More available than total gives 0, and
    // the order of the lines does not matter. A missing, zero or unreadable total makes the status
    // invalid, with both figures zero.
    const Case cases[] = {
        {"typical",
         "MemTotal:        8000000 kB\nMemFree:         1000000 kB\nMemAvailable:    5000000 kB\n"
         "Buffers:           10000 kB\nCached:          2000000 kB\n",
         true, 8000000, 38},
        {"all in use", "MemTotal: 262144 kB\nMemAvailable: 0 kB\n", true, 262144, 100},
        {"nothing in use", "MemAvailable: 300000 kB\nMemTotal: 262144 kB\n", true, 262144, 0},
        // Kernels before MemAvailable: free, buffers and page cache together.
        {"old kernel", "MemTotal: 1000 kB\nMemFree: 100 kB\nBuffers: 50 kB\nCached: 250 kB\n", true, 1000, 60},
        {"no total", "MemFree: 100 kB\nMemAvailable: 100 kB\n", false, 0, 0},
        {"zero total", "MemTotal: 0 kB\nMemAvailable: 0 kB\n", false, 0, 0},
        {"garbled total", "MemTotal: lots kB\n", false, 0, 0},
        {"empty", "", false, 0, 0},
    };
    for (const Case &c : cases) {
        const memory::Status s = memory::parseMeminfo(c.text);
        EXPECT_EQ(s.valid, c.valid) << c.name;
        EXPECT_EQ(s.totalKilobytes, c.total) << c.name;
        EXPECT_EQ(s.loadPercent, c.load) << c.name;
    }
    // current reads the machine the test runs on, so only its range is checked, not its values.
    const memory::Status here = memory::current();
    EXPECT_TRUE(here.valid);
    EXPECT_GT(here.totalKilobytes, 0u);
    EXPECT_GE(here.loadPercent, 0);
    EXPECT_LE(here.loadPercent, 100);
}

// Records what would be opened through the desktop.
struct RecordedShell {
    QList<QUrl> opened;
    shell::Opener previous;
    // setOpener returns the opener it replaces; the destructor puts it back, so later tests get
    // the opener that was there before.
    RecordedShell() {
        previous = shell::setOpener([this](const QUrl &url) { opened << url; });
    }
    ~RecordedShell() { shell::setOpener(previous); }
};

// Only a press carries its button among the held buttons; a release or a move carries none, as
// after a real release. sendEvent delivers at once, so a test can check the effect on the next
// line.
void mouse(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::NoButton) {
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Press and release may fall at different points, which lets a test release outside the widget.
void click(QWidget *w, QPoint pressAt, QPoint releaseAt) {
    mouse(w, QEvent::MouseButtonPress, pressAt, Qt::LeftButton);
    mouse(w, QEvent::MouseButtonRelease, releaseAt, Qt::LeftButton);
}

// "Zamknij" during a modal run ends it and leaves the window hidden but alive.
template <typename Form>
void expectZamknijEndsTheModalRun(Form &form) {
    // The single shot fires once exec has started its event loop. The button is the context
    // object, so the call is dropped if the button is destroyed first. If the click did not end
    // the run, exec would not return.
    QTimer::singleShot(0, form.SpeedButton1, [&form] {
        ASSERT_TRUE(form.isVisible());
        form.SpeedButton1->click();
    });
    form.exec();
    EXPECT_FALSE(form.isVisible());
}

TEST(AboutAuthor, ShowsTheCardThePhotoAndTheAddressInTheirPlaces) {
    TForm7 form;
    EXPECT_EQ(form.objectName(), QStringLiteral("Form7"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("O mnie"));
    EXPECT_EQ(form.size(), QSize(315, 225));
    // Rectangles are relative to each widget's parent, so Label1's rectangle lies inside Panel2.
    // The findChild check proves that each widget carries its object name and sits under the form.
    const std::pair<QWidget *, QRect> places[] = {
        {form.Panel1, {6, 8, 299, 209}},         {form.SecretPanel1, {16, 16, 137, 129}},
        {form.Image1, {164, 16, 121, 93}},       {form.SpeedButton1, {184, 120, 81, 22}},
        {form.Panel2, {24, 160, 249, 33}},       {form.Label1, {30, 7, 187, 18}},
    };
    for (const auto &[w, rect] : places) {
        EXPECT_EQ(w->geometry(), rect) << w->objectName().toStdString();
        EXPECT_EQ(form.findChild<QWidget *>(w->objectName()), w);
    }
    EXPECT_EQ(form.Label1->parentWidget(), form.Panel2);
    EXPECT_EQ(form.Label1->font().family(), QStringLiteral("Arial Black"));
    EXPECT_EQ(form.Label1->font().pixelSize(), 13);
    EXPECT_EQ(form.Label1->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_FALSE(form.Label1->text().contains(QStringLiteral("://")));
    EXPECT_EQ(form.SpeedButton1->text(), QStringLiteral("Zamknij"));
    EXPECT_FALSE(form.SpeedButton1->icon().isNull());
    EXPECT_FALSE(form.Image1->pixmap().isNull());
    EXPECT_FALSE(form.Image1->accessibleName().isEmpty());

    const QStringList lines = form.SecretPanel1->lines();
    ASSERT_EQ(lines.size(), 19);
    EXPECT_EQ(lines[0], QStringLiteral("S P 9 Z Z Z"));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("QTH: ")));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("QTH lokator: ")));
    EXPECT_EQ(lines[5], QStringLiteral("QRV"));
    EXPECT_EQ(lines[8], QStringLiteral("Kanał lokalny:"));
    EXPECT_EQ(lines[11], QStringLiteral("e-mail: "));
    EXPECT_TRUE(lines[12].contains(QLatin1Char('@')));
    EXPECT_EQ(lines[14], form.Label1->text());
    EXPECT_EQ(lines[16], QStringLiteral("VY 73 !"));
    EXPECT_EQ(lines[17], QStringLiteral("Z E N O N"));
    for (int empty : {1, 4, 7, 10, 13, 15, 18}) EXPECT_TRUE(lines[empty].isEmpty()) << empty;
    EXPECT_TRUE(form.SecretPanel1->isActive());  // scrolling from creation
    EXPECT_EQ(form.SecretPanel1->palette().color(QPalette::WindowText), QColor(Qt::white));

    expectZamknijEndsTheModalRun(form);
}

TEST(AboutAuthor, AClickOnTheAddressOpensItThroughTheDesktop) {
    TForm7 form;
    RecordedShell shell;
    // (10, 8) lies inside Label1's 187 by 18 area; (-20, 8) lies to the left of it.
    const QPoint inside(10, 8);
    click(form.Label1, inside, inside);
    ASSERT_EQ(shell.opened.size(), 1);
    // The label's text has no scheme, as the previous test checks, yet the opened URL has one,
    // with that text as its host.
    EXPECT_EQ(shell.opened[0].host(), form.Label1->text());
    EXPECT_FALSE(shell.opened[0].scheme().isEmpty());

    // Pressed on the address but released off it: no click.
    click(form.Label1, inside, QPoint(-20, 8));
    EXPECT_EQ(shell.opened.size(), 1);

    // From the keyboard.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(form.Label1, &enter);
    EXPECT_EQ(shell.opened.size(), 2);
}

TEST(AboutAuthor, TheAddressTurnsRedUnderTheMouseAndBlackOverThePanelAround) {
    TForm7 form;
    // The colour is the WindowText role of the label's palette, which the hover handling changes.
    const auto colour = [&form] { return form.Label1->palette().color(QPalette::WindowText); };
    EXPECT_EQ(colour(), QColor(Qt::black));
    mouse(form.Label1, QEvent::MouseMove, {5, 5});
    EXPECT_EQ(colour(), QColor(Qt::red));  // the move over the address does not reach the panel
    mouse(form.Panel2, QEvent::MouseMove, {3, 3});
    EXPECT_EQ(colour(), QColor(Qt::black));
    mouse(form.Label1, QEvent::MouseMove, {5, 5});
    // Closing through the button's handler and showing the form again must not reset the hover
    // colour.
    form.SpeedButton1Click();
    form.show();
    EXPECT_EQ(colour(), QColor(Qt::red));  // kept from one opening to the next
    form.close();
}

TEST(AboutProgram, ShowsNameVersionDrawingAndThisComputersMemory) {
    TForm8 form;
    EXPECT_EQ(form.objectName(), QStringLiteral("Form8"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("O programie"));
    EXPECT_EQ(form.size(), QSize(193, 404));
    const std::pair<QWidget *, QRect> places[] = {
        {form.Bevel1, {8, 8, 177, 129}},           {form.Bevel2, {8, 144, 177, 201}},
        {form.Bevel3, {8, 352, 177, 44}},          {form.SpeedButton1, {56, 104, 81, 22}},
        {form.RxGIFAnimator1, {32, 160, 131, 168}},
    };
    for (const auto &[w, rect] : places) {
        EXPECT_EQ(w->geometry(), rect) << w->objectName().toStdString();
        EXPECT_EQ(form.findChild<QWidget *>(w->objectName()), w);
    }
    EXPECT_EQ(form.Label1->text(), QStringLiteral("Baza danych\nDazudadu łączności radiowych"));
    EXPECT_TRUE(form.Label1->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(form.Label2->text(), QStringLiteral("Wersja 0.44"));
    EXPECT_EQ(form.Label2->pos(), QPoint(66, 48));
    EXPECT_TRUE(form.Label2->font().bold());
    EXPECT_EQ(form.SpeedButton1->text(), QStringLiteral("Zamknij"));
    EXPECT_EQ(form.Label8->text(), QStringLiteral("Pamięć dostępna:"));
    EXPECT_EQ(form.Label9->text(), QStringLiteral("Zasoby systemowe:"));

    // The total is compared exactly because it does not change between the window's reading and
    // this one. The load can change, so only its form is checked: one to three digits, a space and
    // the sign.
    const memory::Status here = memory::current();
    EXPECT_EQ(form.Label6->text(), memory::formatTotal(double(here.totalKilobytes)));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{1,3} %$")).match(form.Label7->text()).hasMatch())
        << form.Label7->text().toStdString();

    // The drawing has exactly two frames and is animating as soon as the form exists, without
    // being shown.
    EXPECT_EQ(form.RxGIFAnimator1->frameCount(), 2);
    EXPECT_TRUE(form.RxGIFAnimator1->isRunning());
    EXPECT_FALSE(form.RxGIFAnimator1->accessibleName().isEmpty());

    expectZamknijEndsTheModalRun(form);
}

TEST(AboutProgram, MemoryFiguresStayInsideTheirFrameAndClearOfTheirCaptions) {
    // The substitutes are installed before the form is built, so label sizes are measured with the
    // fonts the program uses.
    fonts::installSubstitutes();  // the fonts the program runs with
    TForm8 form;
    const QString sep = kPolish.groupSeparator();
    // The second figure has three groups, longer than the designed one. placeFigures is called
    // after each setText to lay the labels out again.
    for (const QString &figure :
         {QStringLiteral("262") + sep + QStringLiteral("144 KB"),
          QStringLiteral("134") + sep + QStringLiteral("217") + sep + QStringLiteral("728 KB")}) {
        form.Label6->setText(figure);
        form.Label7->setText(QStringLiteral("100 %"));
        form.placeFigures();
        const QRect frame = form.Bevel3->geometry();
        for (const auto &[caption, value] : {std::pair{form.Label8, form.Label6}, std::pair{form.Label9, form.Label7}}) {
            EXPECT_TRUE(frame.contains(caption->geometry())) << figure.toStdString();
            EXPECT_TRUE(frame.contains(value->geometry())) << figure.toStdString();
            // Each value must start to the right of its caption's right edge and be no narrower
            // than its size hint, so its text is neither overlapped nor clipped.
            EXPECT_GT(value->x(), caption->geometry().right()) << figure.toStdString();
            EXPECT_GE(value->width(), value->sizeHint().width()) << figure.toStdString();  // nothing cut off
        }
    }
    // A figure of the size the window was drawn for leaves everything in its place.
    form.Label6->setText(QStringLiteral("262") + sep + QStringLiteral("144 KB"));
    form.Label7->setText(QStringLiteral("37 %"));
    form.placeFigures();
    EXPECT_EQ(form.Label8->pos(), QPoint(24, 360));
    EXPECT_EQ(form.Label9->pos(), QPoint(24, 376));
    EXPECT_GE(form.Label6->x(), 120);
    EXPECT_EQ(form.Label6->font(), form.Label8->font());
}

}  // namespace
