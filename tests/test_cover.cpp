// The cover page: its shape, its fixed texts, and the station values on their dotted lines.
#include "LogWindowFixture.h"

#include "app/Unit2.h"
#include "controls/DBEdit.h"
#include "controls/DBText.h"
#include "station/Unit4.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace dz;
using namespace dz::test;

namespace {

// The flag goes to ProgramFixture; EmptyCover passes false, and its test expects every value box
// to be empty.
struct Cover : ProgramFixture {
    explicit Cover(bool demo = true) : ProgramFixture(demo) {}
    // Each value box with the field it shows.
    static QList<std::pair<DBText *, QString>> values() {
        return {{Form2->DBText1, "Amatorskiej radiostacji"}, {Form2->DBText2, "Znak"},
                {Form2->DBText3, "QTH"},   {Form2->DBText4, "Nazwisko"},
                {Form2->DBText5, "Nr zezwolenia"}, {Form2->DBText6, "Z dnia"},
                {Form2->DBText7, "Dazudadu rozpoczeto"}};
    }
};

struct EmptyCover : Cover {
    EmptyCover() : Cover(false) {}
};

TEST_F(Cover, IsAFixedWindowWithoutSystemMenu) {
    EXPECT_EQ(Form2->windowTitle(), QStringLiteral("Dazudadu amatorskiej radiostacji"));
    const Qt::WindowFlags flags = Form2->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes make the window impossible to resize.
    EXPECT_EQ(Form2->minimumSize(), QSize(593, 423));
    EXPECT_EQ(Form2->maximumSize(), QSize(593, 423));
}

TEST_F(EmptyCover, AnEmptyRecordLeavesOnlyTheFixedTextsAndTheDottedLines) {
    QStringList texts;
    // DBText is a QLabel, so this finds both the value boxes and the fixed labels; the cast sorts
    // them into the two kinds.
    for (QLabel *l : Form2->Panel1->findChildren<QLabel *>()) {
        if (qobject_cast<DBText *>(l)) EXPECT_TRUE(l->text().isEmpty()) << l->objectName().toStdString();
        else texts << l->text();
    }
    // Both lists are sorted so the comparison does not depend on child order.
    std::sort(texts.begin(), texts.end());
    QStringList expected{"Dazudadu", "AMATORSKIEJ RADIOSTACJI", "Znak:", "QTH:",
                         "Imię i nazwisko operatora odpowiedzialnego", "Zezwolenie Nr :", "z dnia : ",
                         "Rozpoczęto dnia:"};
    // The seven dotted lines have these lengths; 20 appears three times, so duplicates are
    // compared as well.
    for (int dots : {50, 26, 45, 80, 20, 20, 20}) expected << QString(dots, QLatin1Char('.'));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(texts, expected);
}

TEST_F(Cover, ShowsTheStationRecordAsItIsTypedUnsaved) {
    // Every box shows the same text as the station record's field.
    for (const auto &[box, field] : values()) EXPECT_EQ(box->text(), Form4->Table1->text(field)) << field.toStdString();
    EXPECT_FALSE(Form2->DBText2->text().isEmpty());

    // end(false) puts the caret at the end of the text without selecting it, so the typed "/p" is
    // appended.
    Form4->DBEdit1->end(false);
    QTest::keyClicks(Form4->DBEdit1, QStringLiteral("/p"));
    EXPECT_EQ(Form4->Table1->state(), Cursor::State::Edit);
    // The cover shows "/P" while the record is still in Edit state, unposted; the typed "/p"
    // appears in uppercase.
    EXPECT_TRUE(Form2->DBText2->text().endsWith(QLatin1String("/P")));
    // Selecting all text first makes the typed number replace the old value instead of being added
    // to it.
    Form4->DBEdit4->selectAll();
    QTest::keyClicks(Form4->DBEdit4, QStringLiteral("KR-1/2026"));
    EXPECT_EQ(Form2->DBText5->text(), QStringLiteral("KR-1/2026"));
}

TEST_F(Cover, ALongValueIsCutAtItsBoxsEdge) {
    Cursor &t = *Form4->Table1;
    t.edit();
    const QList<std::pair<DBText *, QString>> longOnes = values().mid(0, 5);  // the text fields
    QList<QRect> boxes;
    for (const auto &[box, field] : longOnes) {
        // Forty capital W's are wider than any of the boxes; each box's geometry is recorded right
        // after its value is set.
        t.setValue(field, QString(40, QLatin1Char('W')));
        boxes << box->geometry();
    }
    // The window is shown so that grab() renders the laid-out page.
    Form2->show();
    const QImage page = Form2->Panel1->grab().toImage();
    // Reports whether any pixel in the given columns and rows is darker than mid-grey.
    const auto inked = [&page](int left, int right, const QRect &rows) {
        for (int y = rows.top(); y <= rows.bottom(); ++y)
            for (int x = left; x <= right; ++x)
                if (qGray(page.pixel(x, y)) < 128) return true;
        return false;
    };
    for (int i = 0; i < longOnes.size(); ++i) {
        DBText *box = longOnes[i].first;
        const QString name = box->objectName();
        EXPECT_EQ(box->geometry(), boxes[i]) << name.toStdString();  // the box did not grow
        EXPECT_EQ(box->text(), t.text(longOnes[i].second)) << name.toStdString();  // nor elide
        const QRect r = box->geometry();
        // Ink within the last six columns shows the text is drawn all the way to the box's right
        // edge.
        EXPECT_TRUE(inked(r.right() - 5, r.right(), r)) << name.toStdString() << ": the text reaches the edge";
        // The four columns just past the edge stay blank, so the text is clipped rather than
        // spilling over.
        EXPECT_FALSE(inked(r.right() + 1, r.right() + 4, r)) << name.toStdString() << ": nothing past it";
    }
    Form2->hide();
}

}  // namespace
