// The widget library: the scrolling text panel, the animated picture and the analog clock.
#include "widgets/AnalogClock.h"
#include "widgets/AnimatedPicture.h"
#include "widgets/ScrollingPanel.h"

#include <QApplication>
#include <QBuffer>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace dz;

namespace {

// Where each line's label sits, relative to the panel.
QList<int> lineTops(const ScrollingPanel &panel) {
    // Tops are listed in the order labels() returns them, which the test expects to be the order
    // of the lines.
    QList<int> tops;
    for (const QLabel *l : panel.labels()) tops << l->mapTo(&panel, QPoint(0, 0)).y();
    return tops;
}

// With a 129-pixel panel and three lines of height h, the offset counts down from 129. After 129 +
// 3h steps (for example 174 when h = 15) the last line has just left the top, and the offset is
// back at 129.
TEST(WidgetsScrollingPanel, EntersAtTheBottomMovesOnePixelPerStepAndStartsAgainOnceTheLastLineIsGone) {
    ScrollingPanel panel;
    panel.setLines({QStringLiteral("S P 9 Z Z Z"), QString(), QStringLiteral("VY 73 !")});
    panel.resize(137, 129);  // sized after the lines: the text still waits at the bottom
    panel.show();
    // The panel does not run by itself until setActive(true), so the test steps it by hand.
    ASSERT_FALSE(panel.isActive());
    const int h = panel.lineHeight();
    ASSERT_GT(h, 0);
    // The empty middle string still takes a whole line height.
    ASSERT_EQ(panel.textHeight(), 3 * h);

    // One whole round: the panel's height to come in, the text's height to go out.
    const int round = 129 + 3 * h;
    for (int k = 0; k < round; ++k) {
        const int top = 129 - k;
        ASSERT_EQ(panel.offset(), top) << "step " << k;
        ASSERT_EQ(lineTops(panel), QList<int>({top, top + h, top + 2 * h})) << "step " << k;
        // Until the round ends some of the last line still shows.
        ASSERT_GT(top + 3 * h, 0) << "step " << k;
        panel.step();
    }
    EXPECT_EQ(panel.offset(), 129);
    EXPECT_EQ(lineTops(panel).first(), 129);
    panel.step();
    EXPECT_EQ(panel.offset(), 128);
}

TEST(WidgetsScrollingPanel, EachLineIsACentredLabelAcrossThePanelAndATimerDrivesTheSteps) {
    ScrollingPanel panel;
    panel.resize(137, 129);
    const QStringList lines = {QStringLiteral("QTH: Nowa Wola"), QString(), QStringLiteral("QRV")};
    panel.setLines(lines);
    EXPECT_EQ(panel.lines(), lines);
    ASSERT_EQ(panel.labels().size(), 3);
    for (const QLabel *l : panel.labels()) {
        // Each label spans the panel's full 137 pixels, so centring within the label centres the
        // text across the panel.
        EXPECT_EQ(l->width(), 137);
        EXPECT_TRUE(l->alignment() & Qt::AlignHCenter);
    }
    // New lines start again from the bottom.
    for (int k = 0; k < 40; ++k) panel.step();
    panel.setLines(lines);
    EXPECT_EQ(panel.offset(), 129);

    panel.setActive(true);
    // The timer is found as a child object, so it has to be parented to the panel.
    const QTimer *timer = panel.findChild<QTimer *>();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 30);
    panel.setActive(false);
    EXPECT_FALSE(panel.isActive());
}

TEST(WidgetsAnimatedPicture, PlaysTheRadioStationsTwoFramesOfAFifthOfASecondRoundAndRound) {
    AnimatedPicture picture;
    ASSERT_TRUE(picture.load(QStringLiteral(":/radiostation.gif")));
    ASSERT_EQ(picture.frameCount(), 2);
    EXPECT_EQ(picture.frameDelay(0), 200);
    EXPECT_EQ(picture.frameDelay(1), 200);
    EXPECT_EQ(picture.currentPixmap().size(), QSize(131, 168));
    // A second picture advanced once shows frame 1 while this one still shows frame 0, so the two
    // frames must differ.
    EXPECT_NE(picture.currentPixmap().toImage(), [&] {
        AnimatedPicture other;
        other.load(QStringLiteral(":/radiostation.gif"));
        other.advance();
        return other.currentPixmap().toImage();
    }());

    EXPECT_FALSE(picture.isRunning());
    picture.setAnimated(true);
    EXPECT_TRUE(picture.isRunning());
    // From frame 0 the frames go 1, 0, 1, 0, 1. Advancing past the last frame wraps around and
    // does not stop the animation.
    for (int k = 1; k <= 5; ++k) {
        picture.advance();
        EXPECT_EQ(picture.currentFrame(), k % 2);
        EXPECT_TRUE(picture.isRunning()) << "stopped after " << k << " frames";
    }
    picture.setAnimated(false);
    EXPECT_FALSE(picture.isRunning());
}

// Two 2 x 2 frames, red for 50 ms then blue with no delay, in a file that asks to be played once.
const unsigned char kPlayOnceGif[] = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x02, 0x00, 0x02, 0x00, 0xf0, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x21, 0xf9, 0x04, 0x00, 0x05, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00,
    0x02, 0x00, 0x00, 0x02, 0x02, 0x84, 0x51, 0x00, 0x21, 0xf9, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2c,
    0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x02, 0x00, 0x80, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0x02, 0x02,
    0x84, 0x51, 0x00, 0x3b};

TEST(WidgetsAnimatedPicture, LoopsWithoutEndEvenWhenTheFileSaysPlayOnce) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("once.gif"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char *>(kPlayOnceGif), sizeof kPlayOnceGif);
    }
    // The file itself asks for no repetition, which the widget is expected to override.
    ASSERT_EQ(QImageReader(path).loopCount(), 0);  // the file: no repetition

    AnimatedPicture picture;
    ASSERT_TRUE(picture.load(path));
    ASSERT_EQ(picture.frameCount(), 2);
    EXPECT_EQ(picture.frameDelay(0), 50);
    EXPECT_GT(picture.frameDelay(1), 0);  // no delay in the file still gives the frame its time
    picture.setAnimated(true);
    // Four advances in a two-frame picture go 1, 0, 1, 0 and end on the red frame.
    for (int k = 1; k <= 4; ++k) picture.advance();
    EXPECT_EQ(picture.currentFrame(), 0);
    // The pixel check ties the frame index to the picture actually shown.
    EXPECT_EQ(picture.currentPixmap().toImage().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_TRUE(picture.isRunning());
}

TEST(WidgetsAnimatedPicture, AFileThatIsNoPictureLeavesItEmptyAndStill) {
    AnimatedPicture picture;
    EXPECT_FALSE(picture.load(QStringLiteral(":/no-such-picture.gif")));
    EXPECT_EQ(picture.frameCount(), 0);
    // Asking for animation on a picture with no frames leaves it stopped, and advancing it still
    // leaves a null pixmap.
    picture.setAnimated(true);
    picture.advance();
    EXPECT_FALSE(picture.isRunning());
    EXPECT_TRUE(picture.currentPixmap().isNull());
}

TEST(WidgetsAnalogClock, ShowsTheTimeOfItsSourceAndReportsMouseMoves) {
    AnalogClock clock;
    clock.resize(145, 121);
    EXPECT_TRUE(clock.shownTime().isValid());  // the computer's time from the start

    QTime now(3, 0, 0);
    // The lambda reads now by reference, so later assignments change what the next tick reads.
    clock.setTimeSource([&now] { return now; });
    // Setting a source reads it at once, so no tick is needed for the first time to show.
    EXPECT_EQ(clock.shownTime(), QTime(3, 0, 0));
    EXPECT_TRUE(clock.accessibleName().contains(QStringLiteral("03:00:00"))) << clock.accessibleName().toStdString();
    // The grab at 3:00 is kept to compare the drawing after the time changes.
    const QImage three = clock.grab().toImage();

    now = QTime(21, 45, 30);
    EXPECT_EQ(clock.shownTime(), QTime(3, 0, 0));  // only a tick reads the source
    clock.tick();
    EXPECT_EQ(clock.shownTime(), QTime(21, 45, 30));
    EXPECT_TRUE(clock.accessibleName().contains(QStringLiteral("21:45:30")));
    EXPECT_NE(clock.grab().toImage(), three);  // the hands moved

    // Tracking is on, so moves with no button pressed, like the event below, reach the widget.
    EXPECT_TRUE(clock.hasMouseTracking());
    QList<QPoint> moves;
    // Only the position is recorded; the modifiers argument is ignored.
    QObject::connect(&clock, &AnalogClock::mouseMoved, [&moves](const QPoint &p, Qt::KeyboardModifiers) { moves << p; });
    QMouseEvent move(QEvent::MouseMove, QPointF(40, 30), clock.mapToGlobal(QPointF(40, 30)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&clock, &move);
    // One signal per move, carrying the widget-local point unchanged.
    EXPECT_EQ(moves, QList<QPoint>({QPoint(40, 30)}));
}

}  // namespace
