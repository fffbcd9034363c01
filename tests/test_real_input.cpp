// The log and station windows driven as a person drives them: the mouse and the keys go to the
// window, and Qt picks the widget and passes ignored events on, as it does on a desktop.
#include "LogWindowFixture.h"

#include "controls/DBCheckBox.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBImage.h"
#include "controls/DBMemo.h"
#include "controls/DBNavigator.h"
#include "controls/WidthValidator.h"
#include "data/FieldConvert.h"
#include "station/Unit4.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

using namespace dz;
using namespace dz::test;

namespace {

QString field(const char *name) { return Form3->Table1->text(QString::fromUtf8(name)); }

QPoint inWindow(QWidget *w, QPoint at) { return w->mapTo(w->window(), at); }

// A click and a move at a point of `w`, delivered to its window: Qt picks the widget under it.
void clickOn(QWidget *w, QPoint at) {
    QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, {}, inWindow(w, at));
}
void clickOn(QWidget *w) { clickOn(w, w->rect().center()); }
void moveOver(QWidget *w, QPoint at) { QTest::mouseMove(w->window()->windowHandle(), inWindow(w, at)); }

// One notch of the wheel over the middle of `w`, given to the widget Qt would pick and passed on
// to its parents while they ignore it, as a real wheel event is.
void wheelOver(QWidget *w, int notches = -1) {
    QWidget *window = w->window();
    const QPoint at = inWindow(w, w->rect().center());
    QWidget *target = window->childAt(at);
    ASSERT_NE(target, nullptr);
    const QPoint local = target->mapFrom(window, at);
    QWheelEvent e(local, target->mapToGlobal(local), {}, {0, 120 * notches}, Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&e);
    QApplication::instance()->notify(target, &e);
}

void press(int key, Qt::KeyboardModifiers mods = {}) {
    QWidget *w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr);
    QTest::keyClick(w, Qt::Key(key), mods);
}

// The control that has the focus, as the window lists it (a list box's inner line edit counts
// as the list box).
QWidget *focusedOf(const QList<QWidget *> &controls) {
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (controls.contains(w)) return w;
    return QApplication::focusWidget();
}

QString nameOf(const QWidget *w) { return w ? w->objectName() : QStringLiteral("(none)"); }

// Tabs from the first control around the window and back, and returns the names met.
QStringList walk(const QList<QWidget *> &order, bool forward, QWidget *grid = nullptr) {
    QStringList met;
    order.first()->setFocus(Qt::TabFocusReason);
    for (qsizetype i = 0; i < order.size(); ++i) {
        QWidget *at = focusedOf(order);
        met << nameOf(at);
        // The grid keeps Tab for its cells; Ctrl+Tab leaves it.
        const Qt::KeyboardModifiers ctrl = at == grid ? Qt::ControlModifier : Qt::NoModifier;
        press(Qt::Key_Tab, ctrl | (forward ? Qt::NoModifier : Qt::ShiftModifier));
    }
    met << nameOf(focusedOf(order));
    return met;
}

QStringList namesOf(const QList<QWidget *> &order, bool forward) {
    QStringList names;
    for (QWidget *w : order) names << w->objectName();
    if (!forward) std::reverse(names.begin() + 1, names.end());
    names << names.first();  // round to the start
    return names;
}

struct RealInput : ProgramFixture {
    RealInput() {
        Form3->Timer1->stop();  // the clock text stays as a test sets it
        Form3->show();
        QApplication::setActiveWindow(Form3);
        // Values a list does not hold, or holds at another index or in another letter case.
        Cursor &log = *Form3->Table1;
        log.first();
        log.edit();
        log.setValue(QStringLiteral("Typ emisji"), QStringLiteral("cw"));
        log.setValue(QStringLiteral("Raport nad"), QStringLiteral("59"));
        log.setValue(QStringLiteral("Raport odb"), QStringLiteral("57x"));
        log.setValue(QStringLiteral("QRG MHz"), QStringLiteral("14"));
        log.setValue(QStringLiteral("CQ"), QStringLiteral("nie"));
        log.setValue(QStringLiteral("Uwagi"), QStringLiteral("QSB"));
        log.post();
        stored = record();
    }
    QStringList record() const {
        QStringList values;
        for (int f = 0; f < Form3->Table1->fields().size(); ++f) values << Form3->Table1->text(f);
        return values;
    }
    QList<DBComboBox *> lists() const {
        return {Form3->DBComboBox1, Form3->DBComboBox2, Form3->DBComboBox3,
                Form3->DBComboBox4, Form3->DBComboBox5, Form3->DBComboBox6};
    }
    QStringList stored;
};

TEST_F(RealInput, AWheelOverABoxWithoutTheFocusChangesNothingAndTheListFollowsTheValue) {
    EXPECT_EQ(Form3->DBComboBox2->currentIndex(), Form3->DBComboBox2->findText(QStringLiteral("59")));
    EXPECT_EQ(Form3->DBComboBox1->currentIndex(), -1);  // "cw" is no entry of the list
    EXPECT_EQ(Form3->DBComboBox1->currentText(), QStringLiteral("cw"));

    const QDate picked = Form3->DateTimePicker1->date();
    QList<QWidget *> boxes;
    for (DBComboBox *c : lists()) boxes << c;
    boxes << Form3->DateTimePicker1;
    for (QWidget *box : boxes) {
        for (int notches : {-1, 1}) wheelOver(box, notches);
        EXPECT_EQ(Form3->Table1->state(), Cursor::State::Browse) << nameOf(box).toStdString();
    }
    EXPECT_EQ(record(), stored);
    EXPECT_EQ(Form3->DateTimePicker1->date(), picked);
    EXPECT_EQ(QApplication::focusWidget(), Form3->Edit1);  // the wheel gave no box the focus

    // In the box the operator is in, the wheel steps from the value shown: "59" up to "58".
    Form3->DBComboBox2->setFocus();
    wheelOver(Form3->DBComboBox2, 1);
    EXPECT_EQ(Form3->Table1->state(), Cursor::State::Edit);
    EXPECT_EQ(field("Raport nad"), QStringLiteral("58"));
}

TEST_F(RealInput, TabbingThroughTheListsNeverStartsEditingAndTypedTextIsStoredAsTyped) {
    Form3->DBComboBox1->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 20; ++i) press(Qt::Key_Tab, focusedOf({Form3->DBGrid1}) == Form3->DBGrid1 ? Qt::ControlModifier
                                                                                               : Qt::NoModifier);
    EXPECT_EQ(Form3->Table1->state(), Cursor::State::Browse);
    EXPECT_EQ(record(), stored);

    // Typed in any letter case, a value is kept as typed, also when it matches an entry.
    Form3->DBComboBox1->setFocus(Qt::TabFocusReason);
    Form3->DBComboBox1->lineEdit()->selectAll();
    QTest::keyClicks(Form3->DBComboBox1->lineEdit(), QStringLiteral("ssb"));
    press(Qt::Key_Tab);
    Form3->DBComboBox6->setFocus(Qt::TabFocusReason);
    Form3->DBComboBox6->lineEdit()->selectAll();
    QTest::keyClicks(Form3->DBComboBox6->lineEdit(), QStringLiteral("Tak"));
    press(Qt::Key_Tab);
    Form3->Table1->post();
    EXPECT_EQ(field("Typ emisji"), QStringLiteral("ssb"));
    EXPECT_EQ(field("CQ"), QStringLiteral("Tak"));
}

TEST_F(RealInput, ABoxTakesNoMoreThanItsFieldAndCutsAtAWholeCharacter) {
    const QString x29(29, QLatin1Char('x'));
    struct Case {
        QLineEdit *box;
        const char *field;
        QString pasted;
        QString kept;
    } cases[] = {
        {Form3->DBComboBox3->lineEdit(), "Uwagi", QString(10000, QLatin1Char('x')), QString(30, QLatin1Char('x'))},
        // 14 letters and a radio (two UTF-16 units) in a 15-wide box: the radio goes whole
        {Form3->EditStacjawolana, "Znak_stacji", QStringLiteral("SP1ABCDEFGHIJK\U0001F4FB"),
         QStringLiteral("SP1ABCDEFGHIJK")},
        // a letter and its accent stay together, here outside the 5-wide box
        {Form3->DBComboBox4->lineEdit(), "Raport odb", QStringLiteral("5995e\u0301"), QStringLiteral("5995")},
        {Form3->DBComboBox4->lineEdit(), "Raport odb", QStringLiteral("599e\u0301"), QStringLiteral("599e\u0301")},
    };
    for (const Case &c : cases) {
        c.box->setFocus();
        c.box->selectAll();
        QApplication::clipboard()->setText(c.pasted);
        QTest::keyClick(c.box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(c.box->text(), c.kept) << c.field;
        EXPECT_EQ(field(c.field), c.kept) << c.field;
    }
    // Typing into a full box adds nothing, wherever the caret is.
    QLineEdit *uwagi = Form3->DBComboBox3->lineEdit();
    uwagi->setFocus();
    uwagi->selectAll();
    QTest::keyClicks(uwagi, x29 + QStringLiteral("yz"));
    uwagi->setCursorPosition(3);
    QTest::keyClicks(uwagi, QStringLiteral("w"));
    EXPECT_EQ(uwagi->text(), x29 + QStringLiteral("y"));
    Form3->Table1->post();
    EXPECT_EQ(field("Uwagi"), x29 + QStringLiteral("y"));
    EXPECT_EQ(field("Znak_stacji"), QStringLiteral("SP1ABCDEFGHIJK"));
}

TEST(WidthLimit, APasteInMidTextKeepsTheTailAndCutsWhatWasPasted) {
    const struct {
        const char16_t *pasted, *kept;
        int caret;
    } cases[] = {
        {u"xyz", u"axyb", 3},
        {u"x\U0001F4FB", u"axb", 2},  // the radio does not fit whole
        {u"\U0001F4FB", u"a\U0001F4FBb", 3},
        {u"e\u0301z", u"ae\u0301b", 3},
    };
    for (const auto &c : cases) {
        QLineEdit box;
        auto *limit = new WidthValidator(&box);
        limit->setWidth(4);
        box.setValidator(limit);
        box.setText(QStringLiteral("ab"));
        box.setCursorPosition(1);
        QApplication::clipboard()->setText(QString::fromUtf16(c.pasted));
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box.text(), QString::fromUtf16(c.kept));
        EXPECT_EQ(box.cursorPosition(), c.caret);
    }
}

TEST_F(RealInput, TabInTheNotesMovesTheFocusAndWritesNothing) {
    Form3->DBMemo1->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Tab);
    EXPECT_EQ(focusedOf({Form3->DateTimePicker1}), Form3->DateTimePicker1);
    Form3->DBMemo1->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focusedOf({Form3->DBComboBox6}), Form3->DBComboBox6);
    EXPECT_EQ(Form3->Table1->state(), Cursor::State::Browse);
    EXPECT_EQ(record(), stored);
}

TEST_F(RealInput, UpperCaseBoxesKeepTheCaretWhereTheOperatorTypes) {
    Form4->show();
    for (DBEdit *box : {Form3->EditStacjawolana, Form4->DBEdit1, Form4->DBEdit13}) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("sp2qxz"));
        box->setCursorPosition(2);
        QTest::keyClicks(box, QStringLiteral("ab"));
        EXPECT_EQ(box->text(), QStringLiteral("SPAB2QXZ")) << nameOf(box).toStdString();
        EXPECT_EQ(box->cursorPosition(), 4);
        box->setSelection(4, 2);  // a selection typed over is replaced where it is
        QTest::keyClicks(box, QStringLiteral("x"));
        EXPECT_EQ(box->text(), QStringLiteral("SPABXXZ"));
        EXPECT_EQ(box->cursorPosition(), 5);
    }
    Form3->Table1->post();
    Form4->Table1->post();
    EXPECT_EQ(field("Znak_stacji"), QStringLiteral("SPABXXZ"));
    EXPECT_EQ(Form4->Table1->text(QStringLiteral("QTH_lok")), QStringLiteral("SPABXXZ"));
}

TEST_F(RealInput, OneClickOnTheClockRunsTheCommandOnce) {
    // A clock text that is no time makes every run of the command show one error box.
    Form3->Label16->setText(QStringLiteral("zegar"));
    const struct {
        QWidget *w;
        QPoint at;
    } clicks[] = {{Form3->Label16, Form3->Label16->rect().center()},
                  {Form3->Label18, Form3->Label18->rect().center()},
                  {Form3->Panel1, {Form3->Panel1->width() - 4, Form3->Panel1->height() - 4}}};
    ASSERT_EQ(Form3->Panel1->childAt(clicks[2].at), nullptr);  // the panel's own background
    for (const auto &c : clicks) {
        boxes.errors.clear();
        clickOn(c.w, c.at);
        EXPECT_EQ(boxes.errors.size(), 1) << nameOf(c.w).toStdString();
    }
    boxes.errors.clear();
    clickOn(Form3->Label19);  // the caption "Data" inserts nothing
    clickOn(Form3->Shape1);
    EXPECT_TRUE(boxes.errors.isEmpty());
}

TEST_F(RealInput, TheSquaresLightUpUnderTheMouse) {
    const auto colours = [] {
        return std::pair(Form3->Shape1->palette().color(QPalette::Window),
                         Form3->Shape2->palette().color(QPalette::Window));
    };
    const QColor white(Qt::white), red(Qt::red), green(0, 255, 0);
    QWidget *client = Form3->centralWidget();
    const QPoint background(590, 100);
    ASSERT_EQ(client->childAt(background), nullptr);
    const struct {
        QWidget *w;
        QPoint at;
        QColor shape1, shape2;
    } moves[] = {
        {Form3->Label16, Form3->Label16->rect().center(), red, white},
        {Form3->Label18, Form3->Label18->rect().center(), red, white},  // the caption leaves them
        {Form3->Label17, Form3->Label17->rect().center(), red, green},
        {Form3->EditQTH, Form3->EditQTH->rect().center(), red, green},  // so does any other control
        {Form3->Panel1, {Form3->Panel1->width() - 4, Form3->Panel1->height() - 4}, white, green},
        {Form3->Label17, Form3->Label17->rect().center(), white, green},
        {Form3->Panel2, {Form3->Panel2->width() - 4, Form3->Panel2->height() - 4}, white, white},
        {Form3->Label16, Form3->Label16->rect().center(), red, white},
        {client, background, white, white},
    };
    for (const auto &m : moves) {
        moveOver(m.w, m.at);
        EXPECT_EQ(colours(), std::pair(m.shape1, m.shape2)) << nameOf(m.w).toStdString();
    }
}

TEST_F(RealInput, AClickOnThePickersTextWritesItsDate) {
    const QDate day(2026, 3, 14);
    Form3->DateTimePicker1->setDate(day);
    Form3->Table1->cancel();  // the picker's change wrote it; start again from the stored record
    ASSERT_NE(Form3->Table1->value(QStringLiteral("Data")).toDate(), day);
    clickOn(Form3->DateTimePicker1, {10, Form3->DateTimePicker1->height() / 2});
    EXPECT_EQ(Form3->Table1->state(), Cursor::State::Edit);
    EXPECT_EQ(Form3->Table1->value(QStringLiteral("Data")).toDate(), day);
}

TEST_F(RealInput, SaveWithADateThatDoesNotConvertReportsItOnce) {
    Form3->EditData->setFocus();
    Form3->EditData->selectAll();
    QTest::keyClicks(Form3->EditData, QStringLiteral("31.02.2026"));
    clickOn(Form3->SpeedButton3);
    ASSERT_EQ(boxes.errors.size(), 1);
    EXPECT_TRUE(boxes.errors[0].startsWith(msg::invalidDate(QStringLiteral("31.02.2026"))));
    EXPECT_EQ(Form3->Table1->state(), Cursor::State::Edit);
    EXPECT_EQ(QApplication::focusWidget(), Form3->EditData);  // the button took no focus
    for (QWidget *b : std::initializer_list<QWidget *>{Form3->SpeedButton1, Form3->SpeedButton2, Form3->SpeedButton3,
                                                       Form3->SpeedButton4, Form3->SpeedButton5, Form3->SpeedButton6,
                                                       Form3->ToolButton2, Form3->ToolButton8})
        EXPECT_EQ(b->focusPolicy(), Qt::NoFocus) << nameOf(b).toStdString();
}

TEST_F(RealInput, AltZSavesTheQsoBeingTyped) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form3));
    Form3->EditQTH->setFocus();
    QTest::keyClick(Form3->EditQTH, Qt::Key_End);
    QTest::keyClicks(Form3->EditQTH, QStringLiteral("x"));
    ASSERT_EQ(Form3->Table1->state(), Cursor::State::Edit);
    QTest::keyClick(Form3->windowHandle(), Qt::Key_Z, Qt::AltModifier);
    // A shortcut clicks its button as a short animation, then runs the command.
    EXPECT_TRUE(QTest::qWaitFor([] { return Form3->Table1->state() == Cursor::State::Browse; }, 30000));
    EXPECT_TRUE(Form3->Table1->text(QStringLiteral("QTH")).endsWith(QLatin1Char('x')));
    EXPECT_EQ(Form3->SpeedButton2->text(), QStringLiteral("&Znajdź znak"));  // still shows its letter
}

TEST_F(RealInput, ANoteOfAMillionLettersWithoutABlankShowsWhenItsQsoBecomesCurrent) {
    // Wrapping such a note only at blanks takes minutes; the memo wraps it anywhere instead.
    const QString huge(1000000, QLatin1Char('x'));
    Cursor &log = *Form3->Table1;
    log.next();
    log.edit();
    log.setValue(QStringLiteral("Notatki"), huge);
    log.post();
    log.first();
    EXPECT_EQ(Form3->DBMemo1->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    log.next();
    EXPECT_EQ(Form3->DBMemo1->toPlainText().size(), huge.size());
    EXPECT_EQ(Form3->DBMemo1->wordWrapMode(), QTextOption::WrapAnywhere);
    EXPECT_FALSE(Form3->DBMemo1->grab().isNull());
    log.first();
    EXPECT_EQ(Form3->DBMemo1->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
}

class LogTabOrder : public RealInput, public ::testing::WithParamInterface<bool> {};

TEST_P(LogTabOrder, TabAndShiftTabWalkTheWindowInItsOrder) {
    const bool second = GetParam();
    if (second) clickOn(Form3->RadioButton2, {6, Form3->RadioButton2->height() / 2});
    ASSERT_EQ(Form3->RadioButton2->isChecked(), second);
    QWidget *selected = second ? Form3->RadioButton2 : Form3->RadioButton1;
    const QList<QWidget *> order{Form3->DBComboBox1,      Form3->EditData,     Form3->EditCzasGMT,
                                 Form3->EditStacjawolana, Form3->DBComboBox2,  Form3->DBComboBox3,
                                 Form3->DBComboBox4,      Form3->EditImieoperatora, Form3->EditQTH,
                                 Form3->EditKoniecQSO,    Form3->CheckBoxQSLodebrane, Form3->CheckBoxQSLwyslane,
                                 selected,                Form3->DBComboBox5,  Form3->DBGrid1,
                                 Form3->DBComboBox6,      Form3->DBMemo1,      Form3->DateTimePicker1,
                                 Form3->Edit1};
    for (bool forward : {true, false})
        EXPECT_EQ(walk(order, forward, Form3->DBGrid1), namesOf(order, forward)) << (forward ? "Tab" : "Shift+Tab");
    EXPECT_EQ(Form3->Table1->state(), Cursor::State::Browse);
    EXPECT_EQ(record(), stored);
}

INSTANTIATE_TEST_SUITE_P(WhicheverOptionIsSelected, LogTabOrder, ::testing::Bool());

struct StationInput : ProgramFixture {
    StationInput() {
        Form4->Table1->edit();
        Form4->Table1->setValue(QStringLiteral("Amatorskiej radiostacji"), QStringLiteral("klubowej"));
        Form4->Table1->setValue(QStringLiteral("Lamany"), QStringLiteral("M___Małopolskie"));
        Form4->Table1->post();
        Form4->show();
        QApplication::setActiveWindow(Form4);
    }
};

TEST_F(StationInput, TabWalksTheWindowInItsOrderAndTheListsNeverStartEditing) {
    const QList<QWidget *> order{Form4->DBComboBox1, Form4->DBEdit1,  Form4->DBEdit2,  Form4->DBEdit3,
                                 Form4->DBEdit7,     Form4->DBEdit4,  Form4->DBEdit5,  Form4->DBEdit6,
                                 Form4->DBEdit8,     Form4->DBEdit9,  Form4->DBEdit10, Form4->DBEdit11,
                                 Form4->DBEdit13,    Form4->DBEdit12, Form4->DBImage1, Form4->DBEdit14,
                                 Form4->DBEdit15,    Form4->DBComboBox2};
    EXPECT_EQ(walk(order, true), namesOf(order, true));
    EXPECT_EQ(walk(order, false), namesOf(order, false));
    EXPECT_EQ(Form4->Table1->state(), Cursor::State::Browse);

    Form4->DBEdit2->setFocus();
    for (DBComboBox *list : {Form4->DBComboBox1, Form4->DBComboBox2}) wheelOver(list);
    EXPECT_EQ(Form4->Table1->state(), Cursor::State::Browse);
    EXPECT_EQ(Form4->Table1->text(QStringLiteral("Amatorskiej radiostacji")), QStringLiteral("klubowej"));
    EXPECT_EQ(Form4->DBComboBox2->currentIndex(), Form4->DBComboBox2->findText(QStringLiteral("M___Małopolskie")));
}

}  // namespace
