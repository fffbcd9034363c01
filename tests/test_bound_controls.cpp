// Data-aware boxes: they follow the record and hand what was typed or set to the field by the post.
#include "TempTables.h"

#include "controls/DBCheckBox.h"
#include "controls/DBEdit.h"
#include "controls/DBImage.h"
#include "controls/DBMemo.h"
#include "controls/DataSource.h"
#include "data/FieldConvert.h"
#include "data/PictureField.h"

#include <QTest>

using namespace dz;
using namespace dz::test;

namespace {

// Fixture for each test: TempTables built with true, unlike the TempTables(false) of the
// empty-view test below, so the log cursor has records to step through.
struct Bound : ::testing::Test {
    TempTables t{true};
    // Declared after t, so the cursor opens once the tables exist and is destroyed before them.
    std::unique_ptr<Cursor> c = t.open(tables::log());
    DataSource source;
    // The source is bound before any box is made, so every box a test joins to it shows c's
    // current record at once.
    Bound() { source.setDataSet(c.get()); }
};

TEST_F(Bound, EditBoxFollowsTheRecordAndTypingWritesTheField) {
    DBEdit call;
    call.setDataSource(&source);
    call.setDataField(QStringLiteral("znak_stacji"));
    call.setUpperCase(true);
    EXPECT_EQ(call.text(), c->text(QStringLiteral("Znak_stacji")));
    // The binding's width of 15 is what caps typing and setText further down.
    EXPECT_EQ(call.binding()->width(), 15);
    c->next();
    EXPECT_EQ(call.text(), c->text(QStringLiteral("Znak_stacji")));

    EXPECT_EQ(call.cursorPosition(), 0);  // a value shows from its start
    // The loaded value shows from its start (position 0). Moving the caret to the end makes the
    // typed letter append, which the endsWith check relies on.
    call.end(false);
    QTest::keyClicks(&call, QStringLiteral("x"));  // typing starts editing, letters become capitals
    EXPECT_EQ(c->state(), Cursor::State::Edit);
    EXPECT_TRUE(call.text().endsWith(QLatin1Char('X')));
    // Twenty characters are set; only the first 15, "SP0ABCDEFGHIJKL", can stay.
    call.setText(QStringLiteral("sp0abcdefghijklmnopq"));
    EXPECT_EQ(call.text().size(), 15);  // no more than the field holds
    call.clear();
    QTest::keyClicks(&call, QStringLiteral("sp0new"));
    // The small letters typed as "sp0new" were turned into capitals by the box, so the field gets
    // "SP0NEW".
    c->post();
    EXPECT_EQ(c->value(QStringLiteral("Znak_stacji")).toString(), QStringLiteral("SP0NEW"));
}

// Showing capitals is display only. Tabbing through leaves the cursor in Browse and the stored
// small letters as they were. Only a typed key writes the whole shown text.
TEST_F(Bound, ACapitalsBoxShowsAValueStoredInSmallLettersInCapitalsWithoutChangingIt) {
    c->edit();
    c->setValue(QStringLiteral("QTH"), QStringLiteral("Görlitz, Berliner Str."));
    c->post();
    DBEdit qth;
    qth.setUpperCase(true);
    qth.setDataSource(&source);
    qth.setDataField(QStringLiteral("QTH"));
    EXPECT_EQ(qth.text(), QStringLiteral("GÖRLITZ, BERLINER STR."));  // what the first key will store
    qth.setFocus();
    QTest::keyClick(&qth, Qt::Key_Tab);
    EXPECT_EQ(c->state(), Cursor::State::Browse);
    EXPECT_EQ(c->text(QStringLiteral("QTH")), QStringLiteral("Görlitz, Berliner Str."));
    // Position 2 falls after "GÖ", so "ab" lands there as "AB": "GÖ" + "AB" + "RLITZ, BERLINER
    // STR.".
    qth.setCursorPosition(2);
    QTest::keyClicks(&qth, QStringLiteral("ab"));
    EXPECT_EQ(qth.text(), QStringLiteral("GÖABRLITZ, BERLINER STR."));
    c->post();
    EXPECT_EQ(c->text(QStringLiteral("QTH")), QStringLiteral("GÖABRLITZ, BERLINER STR."));
}

// Text set from code during Edit is held until post. Moving to first and back to last rereads the
// record, proving it was stored and not only shown.
TEST_F(Bound, TextSetByCodeWhileEditingReachesTheFieldAtThePost) {
    DBEdit name;
    DBMemo notes;
    name.setDataSource(&source);
    name.setDataField(QStringLiteral("Imie_operatora"));
    notes.setDataSource(&source);
    notes.setDataField(QStringLiteral("Notatki"));
    c->last();
    c->edit();
    name.setText(QStringLiteral("Żaneta"));
    notes.setText(QStringLiteral("31-123 Kraków, ul. Źródlana 7"));
    c->post();
    c->first();
    c->last();
    EXPECT_EQ(c->value(QStringLiteral("Imie_operatora")).toString(), QStringLiteral("Żaneta"));
    EXPECT_EQ(c->value(QStringLiteral("Notatki")).toString(), QStringLiteral("31-123 Kraków, ul. Źródlana 7"));
}

TEST_F(Bound, ADateHeldInItsBoxIsConvertedAtThePostOrRefused) {
    DBEdit date;
    date.setDataSource(&source);
    date.setDataField(QStringLiteral("Data"));
    c->first();
    // Selecting all makes the typed date replace the old one rather than join it.
    date.selectAll();
    QTest::keyClicks(&date, QStringLiteral("1.2.2026"));
    EXPECT_EQ(c->state(), Cursor::State::Edit);
    c->post();
    // "1.2.2026" is read as day.month.year, giving 1 February 2026, and the box is then redrawn in
    // convert::dateText's form.
    EXPECT_EQ(c->value(QStringLiteral("Data")).toDate(), QDate(2026, 2, 1));
    EXPECT_EQ(date.text(), convert::dateText(QDate(2026, 2, 1)));

    date.selectAll();
    QTest::keyClicks(&date, QStringLiteral("31.02.2026"));
    // 31 February does not exist, so the post fails with msg::invalidDate of the typed text. The
    // cursor stays in Edit so the text can be corrected.
    EXPECT_EQ(errorOf([&] { c->post(); }), msg::invalidDate(QStringLiteral("31.02.2026")));
    EXPECT_EQ(c->state(), Cursor::State::Edit);
    c->cancel();
    // Cancel puts back the last posted date in the box.
    EXPECT_EQ(date.text(), convert::dateText(QDate(2026, 2, 1)));
}

// An empty log has no record to edit, so the first key makes the box start an insert.
TEST_F(Bound, TypingIntoAnEmptyViewStartsANewRecord) {
    TempTables empty(false);
    auto log = empty.open(tables::log());
    DataSource s;
    s.setDataSet(log.get());
    DBEdit call;
    call.setDataSource(&s);
    call.setDataField(QStringLiteral("Znak_stacji"));
    QTest::keyClicks(&call, QStringLiteral("SP1A"));
    EXPECT_EQ(log->state(), Cursor::State::Insert);
    EXPECT_EQ(call.text(), QStringLiteral("SP1A"));
    log->post();
    EXPECT_EQ(log->recordCount(), 1);
    EXPECT_EQ(log->value(QStringLiteral("Znak_stacji")).toString(), QStringLiteral("SP1A"));
}

TEST_F(Bound, CheckBoxShowsThreeStatesAndAClickTicksANullValue) {
    DBCheckBox qsl(QStringLiteral("QSL odebrane"));
    qsl.setDataSource(&source);
    qsl.setDataField(QStringLiteral("QSL otrzymane"));
    c->insert();
    // A freshly inserted record has a null field, shown as the partial state.
    EXPECT_EQ(qsl.checkState(), Qt::PartiallyChecked);
    qsl.click();
    EXPECT_EQ(qsl.checkState(), Qt::Checked);
    // The click writes true into the field at once, before any post.
    EXPECT_EQ(c->value(QStringLiteral("QSL otrzymane")), QVariant(true));
    qsl.click();
    // A second click goes to unchecked, not back to the partial state.
    EXPECT_EQ(qsl.checkState(), Qt::Unchecked);
    c->post();
    EXPECT_EQ(c->value(QStringLiteral("QSL otrzymane")), QVariant(false));
}

TEST_F(Bound, ComboBoxOffersItsListAndTakesAnyText) {
    DBComboBox mode;
    mode.addItems({QStringLiteral("AM"), QStringLiteral("CW"), QStringLiteral("SSB")});
    mode.setDataSource(&source);
    mode.setDataField(QStringLiteral("Typ emisji"));
    c->first();
    mode.setCurrentIndex(1);
    // textActivated is emitted by hand because setCurrentIndex alone does not emit it in Qt. This
    // is the signal the box takes as the user's pick, written at once.
    emit mode.textActivated(QStringLiteral("CW"));
    EXPECT_EQ(c->value(QStringLiteral("Typ emisji")).toString(), QStringLiteral("CW"));
    mode.lineEdit()->selectAll();
    // Text outside the list is accepted too and stored at the post.
    QTest::keyClicks(mode.lineEdit(), QStringLiteral("FT8"));
    c->post();
    EXPECT_EQ(c->value(QStringLiteral("Typ emisji")).toString(), QStringLiteral("FT8"));
}

TEST(BoundPicture, APictureSetIntoTheBoxIsStoredAsABitmap) {
    TempTables t(true);
    auto station = t.open(tables::station());
    DataSource s;
    s.setDataSet(station.get());
    DBImage photo;
    photo.setDataSource(&s);
    photo.setDataField(QStringLiteral("Foto"));
    EXPECT_FALSE(photo.picture().isNull());  // the demo station has a photo
    QImage red(40, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    // Outside Edit the box refuses the picture with an error.
    EXPECT_FALSE(errorOf([&] { photo.setPicture(red); }).isEmpty());  // needs editing
    station->edit();
    photo.setPicture(red);
    station->post();
    const QByteArray stored = station->value(QStringLiteral("Foto")).toByteArray();
    // Whatever the picture's source format, the stored bytes open with the BMP signature "BM".
    EXPECT_EQ(picture::bitmapBytes(stored).left(2), QByteArray("BM"));
    EXPECT_EQ(photo.picture().size(), QSize(40, 30));
}

}  // namespace
