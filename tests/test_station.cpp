// The station data window: its boxes over the station record, saving, closing, and the photo.
#include "LogWindowFixture.h"

#include "app/Unit1.h"
#include "app/Unit2.h"
#include "controls/DBEdit.h"
#include "controls/DBImage.h"
#include "controls/DBNavigator.h"
#include "controls/DBText.h"
#include "data/PictureField.h"
#include "station/Unit4.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QtEndian>

using namespace dz;
using namespace dz::test;

namespace {

// A 3 × 2 GIF: red, blue, red / red, red, and a transparent last pixel.
const unsigned char kGif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x03, 0x00, 0x02, 0x00, 0xf1, 0x00, 0x00,
                              0xff, 0x00, 0x00, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x21,
                              0xf9, 0x04, 0x01, 0x00, 0x00, 0x02, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x03,
                              0x00, 0x02, 0x00, 0x00, 0x02, 0x03, 0x44, 0x80, 0x52, 0x00, 0x3b};

// The call-sign field of the station table; it is read back in many tests.
const QString kZnak = QStringLiteral("Znak");
const tables::TableDef &stationTable() { return dz::tables::station(); }

// The station window over the demo tables, or over empty ones.
struct Station : ProgramFixture {
    explicit Station(bool demo = true) : ProgramFixture(demo) {
        // An earlier test that ended the program (QCoreApplication::exit) leaves every nested
        // event loop, and so every modal window, returning at once; a pass of the main loop
        // clears that.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        // The queued exit runs as soon as the loop starts, so exec returns at once after that
        // single pass.
        QCoreApplication::exec();
    }

    // What the file holds, read through a cursor of its own: the first row's value, or the
    // values of every row.
    QVariant stored(const QString &field) const {
        // Opens a fresh cursor on each call, so the value comes from the file and not from Form4's
        // unsaved buffer. An empty table gives a null QVariant.
        auto c = tables.open(stationTable());
        return c->isEmpty() ? QVariant() : c->value(field);
    }
    // Counts the rows through its own cursor, so unsaved inserts in the window are not counted.
    qint64 storedRows() const { return tables.open(stationTable())->recordCount(); }

    // Selecting everything first makes the keystrokes replace the old text. keyClicks goes through
    // the widget's key handling, so width limits and upper-casing apply as they would for a user.
    static void typeInto(QLineEdit *box, const QString &text) {
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    // Writes raw bytes into the tables directory and returns the full path. Used for files that
    // are not valid images.
    QString file(const QString &name, const QByteArray &bytes) const {
        const QString path = tables.path(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Saves a solid-colour image in the given Qt format. The test is failed if that format cannot
    // be written.
    QString picture(const QString &name, QSize size, QColor colour, const char *format) const {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = tables.path(name);
        EXPECT_TRUE(image.save(path, format));
        return path;
    }
    // Replaces the window's picture dialog with a function that returns this path, so SpeedButton2
    // loads it without a real dialog. An empty path behaves like a cancelled choice.
    void chooseFile(const QString &path) { Form4->OpenPictureDialog1 = [path] { return path; }; }
};

struct EmptyStation : Station {
    // Starts the station window over empty tables.
    EmptyStation() : Station(false) {}
};

// Several rows in the file: the first is the station record, the others are never touched.
struct SeveralStations : ::testing::Test {
    // Members are set up in declaration order. First the demo tables, then the lambda that appends
    // two rows, then the working directory and message capture, and last the constructor, which
    // creates the forms. The forms therefore see three rows. added holds nothing useful; it exists
    // to run the lambda at that point.
    TempTables tables{true};
    bool added = [this] {
        auto c = tables.open(stationTable());
        for (const char *call : {"AA1AAA", "ZZ9ZZZ"}) {
            c->insert();
            c->setValue(kZnak, QString::fromLatin1(call));
            c->post();
        }
        return true;
    }();
    WorkingDir wd{tables.dir.path()};
    ScriptedMessages boxes;
    SeveralStations() {
        // A failed start throws, so no test body runs on absent forms.
        if (!app::createForms()) throw std::runtime_error("start-up failed");
    }
    // Destroying the forms clears the global form pointers before the next test starts.
    ~SeveralStations() override { app::destroyForms(); }
};

// Every station field must have exactly one bound control among the images, edits and combo boxes,
// compared as sorted name lists. Then 60 'q's are typed into each string box. The text must stop
// at the field's width, be upper-cased for Znak and QTH_lok only, and match the cursor's value.
TEST_F(Station, EveryFieldHasItsControlAndTypingIsLimitedToTheFieldsWidth) {
    QStringList bound;
    for (auto *i : Form4->findChildren<DBImage *>()) bound << i->link()->dataField();
    QList<std::pair<QLineEdit *, TextBinding *>> texts;
    for (auto *e : Form4->findChildren<DBEdit *>()) texts.append({e, e->binding()});
    for (auto *c : Form4->findChildren<DBComboBox *>()) texts.append({c->lineEdit(), c->binding()});
    for (const auto &[box, binding] : texts) bound << binding->link()->dataField();
    QStringList all;
    for (const FieldDef &f : stationTable().fields) all << f.name;
    std::sort(bound.begin(), bound.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(bound, all);

    for (const auto &[box, binding] : texts) {
        const QString field = binding->link()->dataField();
        const FieldDef &def = *binding->link()->fieldDef();
        if (def.kind != FieldKind::String) continue;
        typeInto(box, QString(60, QLatin1Char('q')));
        const bool upper = field == kZnak || field == QLatin1String("QTH_lok");
        EXPECT_EQ(box->text(), QString(def.size, QLatin1Char(upper ? 'Q' : 'q'))) << field.toStdString();
        EXPECT_EQ(Form4->Table1->text(field), box->text()) << field.toStdString();
    }
}

TEST_F(Station, TheListsOfferTheirValuesAndKeepWhatIsTyped) {
    const QStringList voivodeships{"D___Dolnoląskie", "P___Kujawskopomorskie ", "L___Lubelskie ", "B___Lubuskie",
                                   "C___Łódzkie", "M___Małopolskie", "R___Mazowieckie", "U___Opolskie",
                                   "K___Podkarpackie", "O___Podlaskie", "F___Pomorskie ", "G___Śląskie",
                                   "S___Świętkorzyskie", "J___Warmińskomazurskie", "W___Wielkopolskie ",
                                   "Z___Zachodniopomorskie"};
    const QStringList kinds{"INDYWIDUALNEJ", "KLUBOWEJ", "NASŁUCHOWEJ"};
    const auto items = [](QComboBox *c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        return out;
    };
    EXPECT_EQ(items(Form4->DBComboBox2), voivodeships);
    EXPECT_EQ(items(Form4->DBComboBox1), kinds);

    // Picking a value with a trailing blank stores the blank; a typed value is stored as typed.
    Form4->DBComboBox2->setCurrentIndex(0);
    // Down from index 0 picks index 1, a value ending in a blank, and it reaches the cursor before
    // any save.
    QTest::keyClick(Form4->DBComboBox2, Qt::Key_Down);
    EXPECT_EQ(Form4->Table1->value(QStringLiteral("Lamany")).toString(), QStringLiteral("P___Kujawskopomorskie "));
    typeInto(Form4->DBComboBox1->lineEdit(), QStringLiteral("Szkolnej "));
    Form4->Zapisz1->trigger();
    EXPECT_EQ(stored(QStringLiteral("Lamany")).toString(), QStringLiteral("P___Kujawskopomorskie "));
    EXPECT_EQ(stored(QStringLiteral("Amatorskiej radiostacji")).toString(), QStringLiteral("Szkolnej "));
    EXPECT_TRUE(boxes.errors.isEmpty());
}

// On an empty table, typing puts the window in Insert state, with nothing in the file yet. The
// first save creates the row and the second rewrites it. There is still one row, with the call
// stored upper-cased.
TEST_F(EmptyStation, SaveOnAnEmptyTableCreatesTheOneRowAndASecondSaveRewritesIt) {
    EXPECT_TRUE(Form4->DBEdit1->text().isEmpty());
    EXPECT_TRUE(Form4->DBImage1->picture().isNull());
    typeInto(Form4->DBEdit1, QStringLiteral("sq9new"));
    typeInto(Form4->DBEdit2, QStringLiteral("Tarnow"));
    EXPECT_EQ(Form4->Table1->state(), Cursor::State::Insert);
    EXPECT_EQ(storedRows(), 0);
    for (int save = 0; save < 2; ++save) {
        Form4->Zapisz1->trigger();
        EXPECT_EQ(Form4->Table1->state(), Cursor::State::Browse);
        EXPECT_EQ(storedRows(), 1);
        EXPECT_EQ(stored(kZnak).toString(), QStringLiteral("SQ9NEW"));
        EXPECT_EQ(stored(QStringLiteral("QTH")).toString(), QStringLiteral("Tarnow"));
    }
    EXPECT_TRUE(boxes.errors.isEmpty());
}

// Saving with nothing typed still inserts a row, and its call sign is null.
TEST_F(EmptyStation, SaveWithNothingTypedCreatesABlankRow) {
    Form4->Zapisz1->trigger();
    EXPECT_EQ(storedRows(), 1);
    EXPECT_TRUE(stored(kZnak).isNull());
    EXPECT_TRUE(boxes.errors.isEmpty());
}

// Two saves in Browse state must leave the call, the photo bytes and the row count as they were.
TEST_F(Station, SavingAnUnchangedRowWritesItUnchanged) {
    const QVariant call = stored(kZnak), photo = stored(QStringLiteral("Foto"));
    Form4->Zapisz1->trigger();
    Form4->Zapisz1->trigger();
    EXPECT_EQ(stored(kZnak), call);
    EXPECT_EQ(stored(QStringLiteral("Foto")), photo);
    EXPECT_EQ(storedRows(), 1);
    EXPECT_TRUE(boxes.errors.isEmpty());
}

// The navigator shows only Post. It is enabled only while the row is being edited; clicking it
// saves the row and disables it again.
TEST_F(Station, ThePostButtonWorksOnlyWhileTheRowIsEdited) {
    QToolButton *post = Form4->DBNavigator1->button(DBNavigator::Post);
    EXPECT_EQ(Form4->DBNavigator1->visibleButtons(), QList<DBNavigator::Button>{DBNavigator::Post});
    EXPECT_FALSE(post->isEnabled());
    typeInto(Form4->DBEdit15, QStringLiteral("IC-7300"));
    EXPECT_TRUE(post->isEnabled());
    post->click();
    EXPECT_FALSE(post->isEnabled());
    EXPECT_EQ(stored(QStringLiteral("TRX")).toString(), QStringLiteral("IC-7300"));
}

// Three ways of closing are tried: the close button, the menu action and closing the window. Each
// must hide Form4 without saving. The cursor stays in Edit, and the upper-cased call already shows
// on Form1, Form2 and Form3. The third typed call, SP3TEST, is the one the later save writes.
TEST_F(Station, APendingEditSurvivesClosingShowsEverywhereAndIsSavedLater) {
    const QString before = stored(kZnak).toString();
    using Close = std::function<void()>;
    const Close closes[] = {[] { Form4->SpeedButton1->click(); }, [] { Form4->Zamknij1->trigger(); },
                            [] { Form4->close(); }};
    Form1->show();
    int n = 0;
    for (const Close &close : closes) {
        const QString call = QStringLiteral("SP%1TEST").arg(++n);
        bool hidden = false;
        const QString opened = modalOpenedBy([] { Form1->SpeedButton2->click(); }, [&](QWidget *) {
            typeInto(Form4->DBEdit1, call.toLower());
            close();
            hidden = !Form4->isVisible();
        });
        EXPECT_EQ(opened, QStringLiteral("Form4"));
        EXPECT_TRUE(hidden) << n;
        // Unsaved, yet on the start screen, the cover page and the main window's tool bar.
        EXPECT_EQ(Form4->Table1->state(), Cursor::State::Edit);
        EXPECT_EQ(stored(kZnak).toString(), before);
        EXPECT_EQ(Form1->DBText4->text(), call);
        EXPECT_EQ(Form2->DBText2->text(), call);
        EXPECT_EQ(Form3->DBText1->text(), call);
    }
    QString shown;
    modalOpenedBy([] { Form3->Twojedane1->trigger(); }, [&](QWidget *) {
        shown = Form4->DBEdit1->text();
        Form4->Zapisz1->trigger();
    });
    EXPECT_EQ(shown, QStringLiteral("SP3TEST"));
    EXPECT_EQ(stored(kZnak).toString(), QStringLiteral("SP3TEST"));
    EXPECT_TRUE(boxes.errors.isEmpty());
}

// An impossible date, 31 February, is refused by both save paths. One error box is shown, the
// window stays open, the row stays in Edit, the file keeps its old date, and the typed text stays
// in the box.
TEST_F(Station, ADateThatDoesNotConvertIsRefusedWithTheRowInEditing) {
    const QVariant date = stored(QStringLiteral("Z dnia"));
    const std::function<void()> saves[] = {[] { Form4->Zapisz1->trigger(); },
                                           [] { Form4->DBNavigator1->button(DBNavigator::Post)->click(); }};
    for (const auto &save : saves) {
        boxes.errors.clear();
        bool open = false;
        modalOpenedBy([] { Form4->exec(); }, [&](QWidget *) {
            typeInto(Form4->DBEdit5, QStringLiteral("31.02.2026"));
            typeInto(Form4->DBEdit1, QStringLiteral("SQ1X"));
            save();
            open = Form4->isVisible();
        });
        EXPECT_TRUE(open);
        ASSERT_EQ(boxes.errors.size(), 1);
        EXPECT_EQ(boxes.errors[0], QStringLiteral("'31.02.2026' is not a valid date."));
        EXPECT_EQ(Form4->Table1->state(), Cursor::State::Edit);
        EXPECT_EQ(stored(QStringLiteral("Z dnia")), date);
        EXPECT_EQ(Form4->DBEdit5->text(), QStringLiteral("31.02.2026"));
    }
}

// Covers a cancelled choice (empty path), an unknown extension and a damaged bitmap. Each must
// leave the picture and the cursor state unchanged, and the refused ones show exactly one error.
// The round is run in Browse state and again after typing, and the typed Antena value must
// survive.
TEST_F(Station, ARefusedOrCancelledPhotoLeavesThePictureAndTheRowAsTheyWere) {
    const QString damaged = file(QStringLiteral("damaged.bmp"), QByteArray("BM not really a bitmap"));
    const QString metafile = file(QStringLiteral("logo.wmf"), QByteArray(64, '\1'));
    struct Case {
        QString file;
        bool refused;
        QString message;  // empty: whatever the reader says
    } cases[] = {
        {QString(), false, QString()},
        {metafile, true, QStringLiteral("Unknown picture file extension (.wmf)")},
        {damaged, true, QString()},
    };
    for (const bool typedFirst : {false, true}) {
        if (typedFirst) typeInto(Form4->DBEdit14, QStringLiteral("Yagi"));
        for (const Case &c : cases) {
            boxes.errors.clear();
            const QImage before = Form4->DBImage1->picture();
            const Cursor::State state = Form4->Table1->state();
            chooseFile(c.file);
            Form4->SpeedButton2->click();
            EXPECT_EQ(Form4->DBImage1->picture(), before) << c.file.toStdString();
            EXPECT_EQ(Form4->Table1->state(), state) << c.file.toStdString();
            ASSERT_EQ(boxes.errors.size(), c.refused ? 1 : 0) << c.file.toStdString();
            if (!c.refused) continue;
            if (!c.message.isEmpty()) EXPECT_EQ(boxes.errors[0], c.message);
            else EXPECT_FALSE(boxes.errors[0].startsWith(QLatin1String("Unknown"))) << boxes.errors[0].toStdString();
        }
    }
    EXPECT_EQ(Form4->Table1->text(QStringLiteral("Antena")), QStringLiteral("Yagi"));
}

// Loads a GIF, a JPEG and an ICO. Each must be stored as the same blob layout: 16-bit
// little-endian 1 and 0x0100, a 32-bit length of the rest, and bitmap data starting with "BM". The
// pixel at (1, 0) is compared with a summed red and blue tolerance of 40, which leaves room for
// JPEG's lossy colours.
TEST_F(Station, APhotoOfAnyKindReadIsStoredAsABitmap) {
    struct Case {
        QString file;
        QSize size;
        QRgb pixel;  // at (1, 0)
    } cases[] = {
        {file(QStringLiteral("photo.gif"), QByteArray(reinterpret_cast<const char *>(kGif), sizeof kGif)), {3, 2},
         qRgb(0, 0, 255)},
        {picture(QStringLiteral("photo.jpg"), {120, 90}, Qt::blue, "JPEG"), {120, 90}, qRgb(0, 0, 255)},
        {picture(QStringLiteral("photo.ico"), {32, 32}, Qt::blue, "ICO"), {32, 32}, qRgb(0, 0, 255)},
    };
    for (const Case &c : cases) {
        chooseFile(c.file);
        Form4->SpeedButton2->click();
        EXPECT_EQ(Form4->Table1->state(), Cursor::State::Edit);
        EXPECT_EQ(Form4->DBImage1->picture().size(), c.size);
        Form4->Zapisz1->trigger();

        const QByteArray value = stored(QStringLiteral("Foto")).toByteArray();
        ASSERT_GT(value.size(), 10) << c.file.toStdString();
        const auto *p = reinterpret_cast<const uchar *>(value.constData());
        EXPECT_EQ(qFromLittleEndian<quint16>(p), 1);
        EXPECT_EQ(qFromLittleEndian<quint16>(p + 2), 0x0100);
        // For example, a 1000-byte value must carry 992 here.
        EXPECT_EQ(qFromLittleEndian<qint32>(p + 4), value.size() - 8);
        EXPECT_EQ(value.mid(8, 2), QByteArray("BM"));
        const QImage back = picture::toImage(value);
        ASSERT_EQ(back.size(), c.size);
        const QRgb got = back.pixel(1, 0);
        EXPECT_LT(std::abs(qBlue(got) - qBlue(c.pixel)) + std::abs(qRed(got) - qRed(c.pixel)), 40)
            << c.file.toStdString();
    }
    EXPECT_TRUE(boxes.errors.isEmpty());
}

// A photo loaded and then closed without saving leaves the file unchanged. On reopening, the
// window still shows it, and Post then stores it.
TEST_F(Station, ALoadedPhotoWaitsThroughClosingForTheNextPost) {
    const QVariant before = stored(QStringLiteral("Foto"));
    chooseFile(picture(QStringLiteral("new.png"), {64, 48}, Qt::green, "PNG"));
    modalOpenedBy([] { Form4->exec(); }, [](QWidget *) {
        Form4->SpeedButton2->click();
        Form4->SpeedButton1->click();
    });
    EXPECT_EQ(stored(QStringLiteral("Foto")), before);
    QSize shown;
    modalOpenedBy([] { Form4->exec(); }, [&](QWidget *) {
        shown = Form4->DBImage1->picture().size();
        Form4->DBNavigator1->button(DBNavigator::Post)->click();
    });
    EXPECT_EQ(shown, QSize(64, 48));
    EXPECT_EQ(picture::toImage(stored(QStringLiteral("Foto")).toByteArray()).size(), QSize(64, 48));
    EXPECT_TRUE(boxes.errors.isEmpty());
}

// The box keeps its 125 × 95 size for wide, small and exact images. The four corners and the
// centre of its contents must all show red, so each picture fills the box instead of being
// letterboxed.
TEST_F(Station, APhotoOfAnySizeIsStretchedOverItsBox) {
    Form4->show();
    for (const QSize size : {QSize(300, 50), QSize(60, 45), QSize(120, 90)}) {
        chooseFile(picture(QStringLiteral("p%1.bmp").arg(size.width()), size, Qt::red, "BMP"));
        Form4->SpeedButton2->click();
        ASSERT_EQ(Form4->DBImage1->picture().size(), size);
        const QImage shown = Form4->DBImage1->grab().toImage();
        const QRect inside = Form4->DBImage1->contentsRect();
        EXPECT_EQ(Form4->DBImage1->size(), QSize(125, 95));
        for (const QPoint at : {inside.topLeft(), inside.bottomRight(), inside.topRight(), inside.bottomLeft(),
                                inside.center()})
            EXPECT_EQ(shown.pixel(at), qRgb(255, 0, 0)) << size.width() << " at " << at.x() << "," << at.y();
    }
    Form4->hide();
}

// The first row is the demo's own record, not one of the two appended calls. An edit and two saves
// change only that row, the other rows keep their order, and the cursor stays on record 0.
TEST_F(SeveralStations, OnlyTheFirstRowIsShownAndEdited) {
    const QString first = Form4->Table1->text(kZnak);
    EXPECT_FALSE(first.isEmpty());
    EXPECT_NE(first, QStringLiteral("AA1AAA"));
    EXPECT_EQ(Form4->DBEdit1->text(), first);
    EXPECT_EQ(Form2->DBText2->text(), first);

    Station::typeInto(Form4->DBEdit1, QStringLiteral("sp1mod"));
    Form4->Zapisz1->trigger();
    Form4->Zapisz1->trigger();
    auto c = tables.open(stationTable());
    QStringList calls;
    for (c->first(); !c->eof(); c->next()) calls << c->text(kZnak);
    EXPECT_EQ(calls, QStringList({"SP1MOD", "AA1AAA", "ZZ9ZZZ"}));
    EXPECT_EQ(Form4->Table1->recNo(), 0);
    EXPECT_TRUE(boxes.errors.isEmpty());
}

}  // namespace
