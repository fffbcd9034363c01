// What the user sees of the first windows: captions, fixed texts shown whole, the command
// pictures, one grey, and a cover page that cannot be closed away.
#include "LogWindowFixture.h"

#include "about/Unit7.h"
#include "about/Unit8.h"
#include "app/Unit1.h"
#include "app/Unit2.h"
#include "callbook/Unit11.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBNavigator.h"
#include "controls/DBText.h"
#include "controls/Window.h"
#include "qsl/Unit12.h"
#include "qsl/Unit9.h"
#include "station/Unit4.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <QtTest/qtestspontaneevent.h>

using namespace dz;
using namespace dz::test;

namespace {

// The program's font and palette, as start-up installs them, for the windows made after.
struct LookInstalled {
    // Both are read before installLook runs, because member initialisers run ahead of the
    // constructor's body. The destructor puts them back, so later tests start from the
    // application's earlier font and palette.
    QFont font = QApplication::font();
    QPalette palette = QApplication::palette();
    LookInstalled() { app::installLook(*qApp); }
    ~LookInstalled() {
        QApplication::setFont(font);
        QApplication::setPalette(palette);
    }
};

// LookInstalled is listed first among the bases, so the look is in place before anything in
// ProgramFixture's constructor runs. It is restored only after ProgramFixture has been destroyed.
struct Look : LookInstalled, ProgramFixture {};

// The fixed texts of a window: its labels, the bound values and pictures excepted.
QList<QLabel *> fixedLabels(QWidget *window) {
    QList<QLabel *> out;
    for (QLabel *l : window->findChildren<QLabel *>()) {
        if (qobject_cast<DBText *>(l) || l->text().isEmpty() || !l->pixmap().isNull()) continue;
        out << l;
    }
    return out;
}

// Why a label does not show its whole text, or empty when it does.
QString clipped(QLabel *l) {
    const QFontMetrics fm(l->font());
    const QRect room = l->contentsRect();
    // Intersecting the label's geometry with the parent's rectangle trims any part that lies
    // outside the parent. If anything was trimmed, the label is reported by its position and size
    // before any text is measured.
    const QRect shown = l->geometry() & l->parentWidget()->rect();
    if (shown != l->geometry())
        return QStringLiteral("stands at %1,%2 %3×%4 beyond its parent")
            .arg(l->x())
            .arg(l->y())
            .arg(l->width())
            .arg(l->height());
    QString text = l->text();
    // The pattern removes each ampersand that is not followed by another one, so mnemonic markers
    // add no width: "&Plik" is measured as "Plik" and "A&&B" as "A&B".
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    const int flags = int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0);
    // Without word wrap, the text is laid out in a box 10000 pixels wide, so its lines stay whole
    // and its full width counts. With word wrap, it is wrapped at the room's width, so the wrapped
    // height is what grows.
    const QRect need = fm.boundingRect(QRect(0, 0, l->wordWrap() ? room.width() : 10000, 10000), flags, text);
    // The box of one line may be a pixel short of the font's leading: only whole lines count.
    const int lines = std::max(1, (need.height() + fm.leading()) / std::max(1, fm.lineSpacing()));
    // The text is too wide, or too tall for its lines once the last line takes only the font's
    // height. Either way, the needed size is reported against the contents rectangle; an empty
    // string means the label shows whole.
    if (need.width() > room.width() || (lines - 1) * fm.lineSpacing() + fm.height() > room.height())
        return QStringLiteral("needs %1×%2 in %3×%4")
            .arg(need.width())
            .arg(need.height())
            .arg(room.width())
            .arg(room.height());
    return {};
}

}  // namespace

// Skipped unless DZ_GRAB_DIR names a folder. Each window is shown and its pending events are
// handled, then it is grabbed into <objectName>.png and hidden again.
TEST_F(Look, GrabsTheWindowsWhenAskedTo) {
    const QString dir = qEnvironmentVariable("DZ_GRAB_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "set DZ_GRAB_DIR to a folder to look at the windows";
    for (QWidget *w : QList<QWidget *>{Form1, Form2, Form3, Form4, Form7, Form8, PagesDlg, Form12, Form1Call}) {
        w->show();
        QApplication::processEvents();
        w->grab().save(QDir(dir).filePath(w->objectName() + QStringLiteral(".png")));
        w->hide();
    }
    int n = 0;
    // Menus are numbered in the order findChildren returns them, giving Form3-menu1.png,
    // Form3-menu2.png and so on. adjustSize gives a menu that was never opened its size before the
    // grab.
    for (QMenu *m : Form3->menuBar()->findChildren<QMenu *>()) {
        m->adjustSize();
        m->grab().save(QDir(dir).filePath(QStringLiteral("Form3-menu%1.png").arg(++n)));
    }
    // Form4's table is put into edit state before the window is shown, so the window is captured
    // as it looks while a record is being edited.
    Form4->Table1->edit();
    Form4->show();
    QApplication::processEvents();
    Form4->grab().save(QDir(dir).filePath(QStringLiteral("Form4-editing.png")));
    Form4->DBComboBox2->showPopup();
    // The popup list sits in its own top-level window, so that window is grabbed rather than the
    // combo box.
    Form4->DBComboBox2->view()->window()->grab().save(QDir(dir).filePath(QStringLiteral("Form4-list.png")));
    Form4->DBComboBox2->hidePopup();
}

// Every label that fixedLabels returns, in each of the nine windows, must pass clipped. A failure
// prints the window, the label, its text and the reason.
TEST_F(Look, EveryFixedTextShowsWhole) {
    for (QWidget *w : QList<QWidget *>{Form1, Form2, Form3, Form4, Form7, Form8, PagesDlg, Form12, Form1Call}) {
        w->show();
        // Pending show and layout events are handled before any geometry is read.
        QApplication::processEvents();
        for (QLabel *l : fixedLabels(w)) {
            const QString why = clipped(l);
            EXPECT_TRUE(why.isEmpty()) << w->objectName().toStdString() << "." << l->objectName().toStdString() << " \""
                                       << l->text().toStdString() << "\" " << why.toStdString();
        }
        w->hide();
    }
}

// Only Form1, Form2, Form3 and Form4 are checked here.
TEST_F(Look, ButtonCaptionsShowWhole) {
    for (QWidget *w : QList<QWidget *>{Form1, Form2, Form3, Form4}) {
        w->show();
        QApplication::processEvents();
        for (QAbstractButton *b : w->findChildren<QAbstractButton *>()) {
            // Buttons with no caption, or not visible, are skipped, since their width need not
            // hold any text.
            if (b->text().isEmpty() || !b->isVisible()) continue;
            QString text = b->text();
            text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
            // Example: a push button whose caption is 50 pixels wide and which carries a 16-pixel
            // icon needs 50 + 8 + 16 + 4 = 78 pixels.
            int need = b->fontMetrics().horizontalAdvance(text) + 8;  // the face's bevel and a little air
            if (!b->icon().isNull()) need += b->iconSize().width() + 4;
            // For any other kind of button the estimate is replaced by the button's own size hint.
            if (!qobject_cast<QPushButton *>(b)) need = b->sizeHint().width();  // check and option boxes
            EXPECT_LE(need, b->width()) << w->objectName().toStdString() << "." << b->objectName().toStdString();
        }
        w->hide();
    }
}

TEST_F(Look, GridTitlesThatDoNotFitLoseTheirEndOnly) {
    QHeaderView *titles = Form3->DBGrid1->horizontalHeader();
    const int margin = titles->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, titles);
    for (int c = 0; c < titles->count(); ++c) {
        const QString title = titles->model()->headerData(c, Qt::Horizontal).toString();
        // A title fits when its text plus one margin on each side is no wider than its section. A
        // title that does not fit passes only when the header aligns titles to the left, so what
        // is cut off is the end.
        const bool fits = titles->fontMetrics().horizontalAdvance(title) + 2 * margin <= titles->sectionSize(c);
        EXPECT_TRUE(fits || titles->defaultAlignment() & Qt::AlignLeft)
            << title.toStdString();
    }
}

TEST_F(Look, TheDemoValuesFitTheirBoxes) {
    Form2->show();
    QApplication::processEvents();
    for (DBText *t : Form2->findChildren<DBText *>()) {
        // An empty value would trivially fit, so each DBText on Form2 must first hold some text.
        ASSERT_FALSE(t->text().isEmpty()) << t->objectName().toStdString();
        EXPECT_LE(t->fontMetrics().horizontalAdvance(t->text()), t->contentsRect().width()) << t->text().toStdString();
    }
    const auto editsFit = [](QWidget *window) {
        for (DBEdit *e : window->findChildren<DBEdit *>()) {
            QStyleOptionFrame o;
            o.initFrom(e);
            // The style's SE_LineEditContents rectangle is the room the text has inside the edit's
            // frame; 4 further pixels are kept free.
            const QRect room = e->style()->subElementRect(QStyle::SE_LineEditContents, &o, e);
            EXPECT_LE(e->fontMetrics().horizontalAdvance(e->text()), room.width() - 4) << e->text().toStdString();
        }
    };
    Form4->show();
    QApplication::processEvents();
    editsFit(Form4);
    Form3->show();
    QApplication::processEvents();
    // Edits show the current record, so Form3's check is repeated at each record from first until
    // eof.
    for (Form3->Table1->first(); !Form3->Table1->eof(); Form3->Table1->next()) editsFit(Form3);
}

TEST_F(Look, TitleBarsShowTheCaptionsAlone) {
    const QList<std::pair<QWidget *, QString>> captions{
        {Form1, "- WERSJA 0.44 -"},
        {Form2, "Dazudadu amatorskiej radiostacji"},
        {Form3, "Dazudadu amatorskiej radiostacji"},
        {Form4, "Dazudadu amatorskiej radiostacji"},
        {Form7, "O mnie"},
        {Form8, "O programie"},
        {PagesDlg, "Karty QSL"},
        {Form12, "Drukowanie karty QSL"},
        {Form1Call, "CALLBOOK"},
    };
    // Each window's title must equal its caption exactly, with nothing appended.
    for (const auto &[w, caption] : captions) EXPECT_EQ(w->windowTitle(), caption) << w->objectName().toStdString();

    // Qt appends an application display name to every title bar once one is set; start-up sets
    // only the application's name, which the display name then follows.
    const QString name = QCoreApplication::applicationName();
    // nameApplication must set the name to Dazudadu. The name saved above is put back at the end,
    // so later tests see the application as they found it.
    app::nameApplication(*qApp);
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Dazudadu"));
    QCoreApplication::setApplicationName(QStringLiteral("probe"));
    // No display name of its own has been set, so the display name follows the name just set, here
    // "probe".
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("probe"));
    QCoreApplication::setApplicationName(name);
}

TEST_F(Look, TheCoverPageRefusesAWindowManagerCloseAndDalejLeadsOn) {
    Form1->show();
    QTest::mouseClick(Form1->SpeedButton1, Qt::LeftButton);
    ASSERT_TRUE(Form2->isVisible());
    // Waiting until Form2 is exposed ensures its native window exists before an event is sent to
    // it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form2));

    // What the close button or Alt+F4 send through the window system: a spontaneous close event
    // to the native window.
    QCloseEvent request;
    // Marking the event spontaneous makes it look as if it came from the window system rather than
    // from a call to close(). Sending it to the QWindow instead of the widget takes the same
    // route.
    QSpontaneKeyEvent::setSpontaneous(&request);
    QApplication::sendEvent(Form2->windowHandle(), &request);
    // Form2 refuses the close: the event stays unaccepted, Form2 remains shown and Form3 does not
    // open.
    EXPECT_FALSE(request.isAccepted());
    EXPECT_TRUE(Form2->isVisible());
    EXPECT_FALSE(Form3->isVisible());

    // Only Form2's own SpeedButton1 moves on: Form2 hides, Form3 shows, and Form1 is no longer
    // visible either.
    QTest::mouseClick(Form2->SpeedButton1, Qt::LeftButton);
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_TRUE(Form3->isVisible());
    EXPECT_FALSE(Form1->isVisible());
}

TEST_F(Look, TheLogAndStationWindowsShareTheStartScreensSilver) {
    // 0xC0 is 192 in each channel. The start screen, the log and station windows, the log's
    // navigator and a station button must all use it; the last four are checked for both the
    // Window and Button roles.
    const QColor silver(0xC0, 0xC0, 0xC0);
    EXPECT_EQ(Form1->palette().color(QPalette::Window), silver);
    for (QWidget *w : QList<QWidget *>{Form3, Form4, Form3->DBNavigator1, Form4->SpeedButton1}) {
        EXPECT_EQ(w->palette().color(QPalette::Window), silver) << w->objectName().toStdString();
        EXPECT_EQ(w->palette().color(QPalette::Button), silver) << w->objectName().toStdString();
    }
}

TEST_F(Look, TheCommandPicturesAreOursAtBothSizes) {
    for (const char *name :
         {"open",     "save",      "print",   "pagesetup", "qslcard", "callbook", "person", "help",  "close",
          "find",     "showall",   "delete",  "info",      "station", "first",    "prior",  "next",  "last",
          "zoompage", "zoomwidth", "zoom100", "pdf",       "backup",  "restore",  "import", "export"}) {
        const QIcon icon = dz::icon(name);
        // dz::icon must give each command name a picture at both 16 and 32 pixels.
        EXPECT_TRUE(icon.availableSizes().contains(QSize(16, 16))) << name;
        EXPECT_TRUE(icon.availableSizes().contains(QSize(32, 32))) << name;
    }
    // Each command shows the picture of what it does.
    const auto same = [](const QIcon &shown, const char *name) {
        // The icon is taken at 16 pixels and compared with :/icons/<name>.png from the resources.
        // Both sides are converted to one premultiplied format, so only the pixels decide.
        return shown.pixmap(16).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied) ==
               QImage(QStringLiteral(":/icons/%1.png").arg(QLatin1String(name)))
                   .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    const QList<std::pair<QIcon, const char *>> uses{
        {Form3->ToolButton8->icon(), "save"},
        {Form3->ToolButton4->icon(), "find"},
        {Form3->ToolButton3->icon(), "print"},
        {Form3->ToolButton5->icon(), "qslcard"},
        {Form3->ToolButton2->icon(), "close"},
        {Form3->SpeedButton3->icon(), "save"},
        {Form3->SpeedButton5->icon(), "qslcard"},
        {Form3->SpeedButton6->icon(), "callbook"},
        {Form3->SpeedButton1->icon(), "close"},
        {Form3->SpeedButton2->icon(), "find"},
        {Form3->SpeedButton4->icon(), "showall"},
        {Form3->Twojedane1->icon(), "station"},
        {Form3->Kasowaniewpisu1->icon(), "delete"},
        {Form3->Drukujdazudadu1->icon(), "print"},
        {Form3->Omnie1->icon(), "person"},
        {Form3->Pomoc1->icon(), "help"},
        {Form3->Oprogramie1->icon(), "info"},
        {Form4->Zapisz1->icon(), "save"},
        {Form4->SpeedButton2->icon(), "open"},
        {Form4->SpeedButton1->icon(), "close"},
        {Form4->DBNavigator1->button(DBNavigator::Post)->icon(), "save"},
        {Form7->SpeedButton1->icon(), "close"},
        {Form8->SpeedButton1->icon(), "close"},
    };
    // Each pair holds the icon a button or menu action shows and the name of the picture it must
    // match; a mismatch prints that name.
    for (const auto &[shown, name] : uses) EXPECT_TRUE(same(shown, name)) << name;
}

// The card windows' pictures come with their high-dpi double, as the main window's do.
TEST_F(Look, TheCardWindowsPicturesHaveBothSizes) {
    // Each icon is stored with its owner's objectName, so a missing size names the button or
    // action.
    QList<std::pair<QIcon, QString>> shown;
    for (QToolButton *b : {Form12->ToolButton2, Form12->ToolButton3, Form12->ToolButton4, PagesDlg->SpeedButton1,
                           PagesDlg->SpeedButton23, PagesDlg->SpeedButton24})
        shown.push_back({b->icon(), b->objectName()});
    // Every action in KartaQSL1's action list is checked, as well as the six buttons.
    for (QAction *a : Form12->KartaQSL1->actions()) shown.push_back({a->icon(), a->objectName()});
    for (const auto &[icon, name] : shown) {
        EXPECT_TRUE(icon.availableSizes().contains(QSize(16, 16))) << name.toStdString();
        EXPECT_TRUE(icon.availableSizes().contains(QSize(32, 32))) << name.toStdString();
    }
}

TEST_F(Look, TheVoivodeshipListOpensAsWideAsItsLongestName) {
    Form4->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form4));
    QComboBox *box = Form4->DBComboBox2;
    int widest = 0;
    for (int i = 0; i < box->count(); ++i)
        widest = std::max(widest, box->view()->fontMetrics().horizontalAdvance(box->itemText(i)));
    // The click lands 8 pixels in from the box's right edge at half its height.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 8, box->height() / 2));
    ASSERT_TRUE(box->view()->isVisible());
    // The list's viewport must be at least as wide as the widest name, while the box itself keeps
    // a width of 121.
    EXPECT_GE(box->view()->viewport()->width(), widest);
    EXPECT_EQ(box->width(), 121);
    // The popup is closed so that it does not stay open for later tests.
    box->hidePopup();
}
