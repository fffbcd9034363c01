// The cursor's state machine, moves, filter and errors, on both backends.
#include "TempTables.h"

#include <QFile>
#include <QCryptographicHash>

#include <sqlite3.h>

using namespace dz;
using namespace dz::test;

namespace {

// One parameter of the suite: a table definition together with the two text fields the tests
// write.
struct Backend {
    const char *name;
    const tables::TableDef &(*def)();
    const char *keyField;  // a text field the tests write; unique in the callbook
    const char *otherField;
};

// googletest calls this to print the parameter, so failure messages name the backend.
void PrintTo(const Backend &b, std::ostream *os) { *os << b.name; }

const Backend kSqlite{"Sqlite", &tables::log, "Znak_stacji", "QTH"};
const Backend kDbf{"Dbf", &tables::callbook, "ZNAK", "ADRES"};

// A SHA-1 of the whole file, used to show that a step left the file byte-for-byte unchanged.
QByteArray fileHash(const QString &path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
}

// Members are initialised in declaration order, so the temporary tables exist before c opens the
// parameter's table in them.
class CursorTest : public ::testing::TestWithParam<Backend> {
protected:
    TempTables tables;
    const tables::TableDef &def = GetParam().def();
    std::unique_ptr<Cursor> c = tables.open(def);
    QString key = QString::fromLatin1(GetParam().keyField);
    QString other = QString::fromLatin1(GetParam().otherField);

    // Appends records whose keys sort in the order given, so both backends keep that order.
    void add(std::initializer_list<const char *> keys) {
        // Each key is inserted and posted on its own, so the last posted record is current when
        // this returns.
        for (const char *k : keys) {
            c->insert();
            c->setValue(key, QString::fromUtf8(k));
            c->post();
        }
    }
    // Leaves the cursor at eof.
    QStringList keysInOrder() {
        QStringList out;
        for (c->first(); !c->eof(); c->next()) out << c->value(key).toString();
        return out;
    }
    QString file() const { return tables.path(def.fileName); }
};

TEST_P(CursorTest, EmptyTableRefusesWhatNeedsARecord) {
    EXPECT_TRUE(c->isEmpty());
    EXPECT_TRUE(c->bof());
    EXPECT_TRUE(c->eof());
    EXPECT_EQ(c->recordCount(), 0);
    // An empty view has no current record: recNo is -1 and bof and eof are both set.
    EXPECT_EQ(c->recNo(), -1);
    // remove reports an empty dataset, while setValue and post report that no edit is in progress.
    EXPECT_EQ(errorOf([&] { c->remove(); }), msg::emptyDataset());
    EXPECT_EQ(errorOf([&] { c->setValue(key, QStringLiteral("X")); }), msg::notEditing());
    EXPECT_EQ(errorOf([&] { c->post(); }), msg::notEditing());
    EXPECT_EQ(errorOf([&] { c->value(QStringLiteral("NoSuchField")); }), msg::fieldNotFound(QStringLiteral("NoSuchField")));
    EXPECT_FALSE(c->locate(key, QStringLiteral("X"), true));
}

TEST_P(CursorTest, EditOnAnEmptyViewStartsANewRecordAndCancelDropsIt) {
    // edit on an empty view starts an insert, so the count already includes the unsaved record.
    c->edit();
    EXPECT_EQ(c->state(), Cursor::State::Insert);
    EXPECT_EQ(c->recordCount(), 1);
    c->setValue(key, QStringLiteral("SP1AAA"));
    c->cancel();
    EXPECT_EQ(c->state(), Cursor::State::Browse);
    EXPECT_TRUE(c->isEmpty());
    // refresh rereads from the file, which proves cancel wrote nothing.
    c->refresh();
    EXPECT_EQ(c->recordCount(), 0);
}

TEST_P(CursorTest, PostWritesAndKeepsThePostedRecordCurrent) {
    add({"SP1AAA", "SP2BBB"});
    EXPECT_EQ(c->state(), Cursor::State::Browse);
    EXPECT_EQ(c->recordCount(), 2);
    // Posting keeps the posted record current: the second record, at position 1.
    EXPECT_EQ(c->recNo(), 1);
    EXPECT_EQ(c->value(key).toString(), QStringLiteral("SP2BBB"));
    // Another cursor on the same file reads what was posted.
    auto again = tables.open(def);
    EXPECT_EQ(again->recordCount(), 2);
    // A freshly opened cursor is positioned on the first record.
    EXPECT_EQ(again->value(key.toLower()).toString(), QStringLiteral("SP1AAA"));  // names ignore case
}

TEST_P(CursorTest, MovesStopAtTheEndsAndSetBofEof) {
    add({"A1", "A2", "A3"});
    c->first();
    EXPECT_TRUE(c->bof());
    EXPECT_FALSE(c->eof());
    c->prior();
    // prior on the first record stays at position 0 and keeps bof set.
    EXPECT_TRUE(c->bof());
    EXPECT_EQ(c->recNo(), 0);
    c->next();
    c->next();
    EXPECT_EQ(c->value(key).toString(), QStringLiteral("A3"));
    EXPECT_FALSE(c->eof());  // on the last record, not yet past it
    c->next();
    EXPECT_TRUE(c->eof());
    // A next past the last record sets eof but leaves the current record where it was, at position
    // 2.
    EXPECT_EQ(c->recNo(), 2);
    c->last();
    // last() also leaves eof set.
    EXPECT_TRUE(c->eof());
    c->moveTo(1);
    EXPECT_EQ(c->value(key).toString(), QStringLiteral("A2"));
    EXPECT_EQ(keysInOrder(), QStringList({"A1", "A2", "A3"}));
}

TEST_P(CursorTest, AMoveEndsAPendingEditPostingOnlyAChangedRecord) {
    add({"A1", "A2"});
    c->first();
    c->edit();
    c->setValue(other, QStringLiteral("zmienione"));
    // Moving ends the pending edit by posting it, because a field was changed.
    c->next();  // posts
    EXPECT_EQ(c->state(), Cursor::State::Browse);
    c->first();
    EXPECT_EQ(c->value(other).toString(), QStringLiteral("zmienione"));

    const QByteArray before = fileHash(file());
    c->edit();
    // The file hash is unchanged, which shows the unchanged edit was dropped without a write.
    c->next();  // nothing changed: dropped, nothing written
    EXPECT_EQ(fileHash(file()), before);

    c->insert();
    c->first();  // an untouched new record is dropped
    // The count is back to 2: the untouched insert was discarded by the move.
    EXPECT_EQ(c->recordCount(), 2);
}

TEST_P(CursorTest, ARefusedPostKeepsTheRecordInEditingAndTheFileUnchanged) {
    // The callbook already refuses duplicate ZNAK values; for the log, a unique index is added
    // directly through SQLite and the cursor is refreshed to pick it up.
    if (QString::fromLatin1(GetParam().name) == QLatin1String("Sqlite")) {
        // The log has no unique field; give it one, as another program might.
        sqlite3 *db = nullptr;
        sqlite3_open(file().toUtf8().constData(), &db);
        sqlite3_exec(db, "CREATE UNIQUE INDEX u ON dazudadu(\"Znak_stacji\")", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        c->refresh();
    }
    add({"A1"});
    const QByteArray before = fileHash(file());
    c->insert();
    c->setValue(key, QStringLiteral("A1"));
    c->setValue(other, QStringLiteral("wpisane"));
    // The refused post keeps the Insert state and the typed values, and writes nothing.
    EXPECT_EQ(errorOf([&] { c->post(); }), msg::keyViolation());
    EXPECT_EQ(c->state(), Cursor::State::Insert);
    EXPECT_EQ(c->value(other).toString(), QStringLiteral("wpisane"));
    EXPECT_EQ(fileHash(file()), before);
    // A move cannot leave it behind either: the post it makes is refused the same way.
    EXPECT_EQ(errorOf([&] { c->first(); }), msg::keyViolation());
    EXPECT_EQ(c->state(), Cursor::State::Insert);
    // Giving the record a distinct key lets the same pending insert be posted.
    c->setValue(key, QStringLiteral("A2"));
    c->post();
    EXPECT_EQ(c->recordCount(), 2);
}

TEST_P(CursorTest, DeleteMakesTheNextOrAtTheEndThePreviousRecordCurrent) {
    add({"A1", "A2", "A3"});
    c->moveTo(1);
    // Removing A2 makes the next record, A3, current; removing A3, which is then last, makes A1
    // current.
    c->remove();
    EXPECT_EQ(c->value(key).toString(), QStringLiteral("A3"));
    c->remove();
    EXPECT_EQ(c->value(key).toString(), QStringLiteral("A1"));
    c->insert();
    c->setValue(key, QStringLiteral("A9"));
    // In Insert state, remove drops only the new record and leaves A1 in place.
    c->remove();  // in insert state: the new record is dropped
    EXPECT_EQ(c->recordCount(), 1);
    c->remove();
    EXPECT_TRUE(c->isEmpty());
}

TEST_P(CursorTest, LocateMatchesWholeValuesAndMovesOnlyWhenFound) {
    add({"SP1ABC", "SP1ABCD", "SQ2ŻÓŁ"});
    c->first();
    // A failed locate leaves the current record where it was.
    EXPECT_FALSE(c->locate(key, QStringLiteral("SP1AB"), true));  // no prefix match
    EXPECT_EQ(c->recNo(), 0);
    EXPECT_TRUE(c->locate(key, QStringLiteral("sp1abcd"), true));
    EXPECT_EQ(c->recNo(), 1);
    // With ignoreCase false, "sp1abc" does not match the stored SP1ABC.
    EXPECT_FALSE(c->locate(key, QStringLiteral("sp1abc"), false));
    EXPECT_EQ(c->recNo(), 1);
    EXPECT_TRUE(c->locate(key, QStringLiteral("sq2żół"), true));
    EXPECT_EQ(c->recNo(), 2);
}

TEST_P(CursorTest, FilterShowsAcceptedRecordsAndRereadsOnEverySwitch) {
    add({"A1", "B1", "B2", "C1"});
    QString wanted = QStringLiteral("B");
    // The callback reads the field by its uppercased name, which works because field names ignore
    // case. It captures wanted by reference, so changing wanted affects later rereads.
    c->setOnFilterRecord([&](const RecordRef &r) { return r.value(key.toUpper()).toString().startsWith(wanted); });
    c->moveTo(3);
    c->setFiltered(true);
    EXPECT_EQ(c->recordCount(), 2);
    // Turning the filter on rereads the view and moves to its first record, even though the cursor
    // was at position 3.
    EXPECT_EQ(c->recNo(), 0);
    EXPECT_EQ(c->value(key).toString(), QStringLiteral("B1"));
    EXPECT_FALSE(c->locate(key, QStringLiteral("A1"), false));  // only visible records

    c->insert();  // a new record the filter refuses drops out of the view
    c->setValue(key, QStringLiteral("D1"));
    c->post();
    // D1 is written but the filter refuses it, so it drops out of the view; the unfiltered count
    // of 5 below includes it.
    EXPECT_EQ(c->recordCount(), 2);

    wanted = QStringLiteral("C");
    // Setting the same filter again rereads the view, so the callback sees the new value of
    // wanted.
    c->setFiltered(true);  // switched again, unchanged: read afresh with the new value
    EXPECT_EQ(c->recordCount(), 1);
    c->setFiltered(false);
    EXPECT_EQ(c->recordCount(), 5);
    EXPECT_EQ(c->recNo(), 0);
}

TEST_P(CursorTest, AFilterHintPreselectsButTheCallbackDecides) {
    add({"A1", "B1", "B2"});
    c->setOnFilterRecord([&](const RecordRef &r) { return r.value(key).toString() == QLatin1String("B1"); });
    c->setFilterHint(std::pair(key, QVariant(QStringLiteral("B1"))));
    c->setFiltered(true);
    EXPECT_EQ(c->recordCount(), 1);
    // The hint only narrows which records reach the callback. A hint naming A1 gives an empty
    // view, because the callback refuses A1.
    c->setFilterHint(std::pair(key, QVariant(QStringLiteral("A1"))));  // a wrong hint finds too little,
    c->setFiltered(true);                                               // but never a record the filter refuses
    EXPECT_EQ(c->recordCount(), 0);
    c->setFilterHint(std::nullopt);
    c->setFiltered(true);
    EXPECT_EQ(c->recordCount(), 1);
}

TEST_P(CursorTest, UpdateHooksWriteHeldTextAtThePostAndCanStopIt) {
    add({"A1"});
    QString held = QStringLiteral("z kontrolki");
    QObject owner;
    // Hooks run at post before the record is written, so a value held outside the record still
    // reaches the file. They are registered under owner so they can be removed as a group.
    c->addUpdateHook(&owner, [&] { c->setValue(other, held); });
    c->edit();
    c->post();
    EXPECT_EQ(c->value(other).toString(), held);
    c->removeUpdateHooks(&owner);
    c->addUpdateHook(&owner, [&] { throw EngineError(QStringLiteral("nie")); });
    c->edit();
    // A hook that throws stops the post; the error reaches the caller and the record stays in Edit
    // state.
    EXPECT_EQ(errorOf([&] { c->post(); }), QStringLiteral("nie"));
    EXPECT_EQ(c->state(), Cursor::State::Edit);
}

TEST_P(CursorTest, TwoCursorsSeeEachOthersPostsWhenTheyNextRead) {
    add({"A1"});
    auto second = tables.open(def);
    c->insert();
    c->setValue(key, QStringLiteral("A2"));
    c->post();
    // first() makes the second cursor reread, so it sees the record posted by the other cursor.
    second->first();
    EXPECT_EQ(second->recordCount(), 2);
    second->last();
    second->edit();
    second->setValue(other, QStringLiteral("z drugiego"));
    second->post();
    c->first();
    // first() then last() rereads, so c shows the value the second cursor posted.
    c->last();
    EXPECT_EQ(c->value(other).toString(), QStringLiteral("z drugiego"));
}

TEST_P(CursorTest, NotificationsFollowMovesStatesAndFields) {
    add({"A1", "A2"});
    int moved = 0, states = 0, fields = 0;
    QObject::connect(c.get(), &Cursor::recordChanged, [&] { ++moved; });
    QObject::connect(c.get(), &Cursor::stateChanged, [&] { ++states; });
    QObject::connect(c.get(), &Cursor::fieldChanged, [&](int) { ++fields; });
    // first() emits recordChanged once. edit followed by setValue gives one stateChanged, into
    // Edit, and one fieldChanged; post gives the second stateChanged.
    c->first();
    EXPECT_EQ(moved, 1);
    c->edit();
    c->setValue(other, QStringLiteral("x"));
    EXPECT_EQ(states, 1);
    EXPECT_EQ(fields, 1);
    c->post();
    EXPECT_EQ(states, 2);
}

// The suite runs on both backends, and each test name carries the backend's name.
INSTANTIATE_TEST_SUITE_P(Engine, CursorTest, ::testing::Values(kSqlite, kDbf),
                         [](const auto &info) { return std::string(info.param.name); });

// What only the log's kinds show: conversion on set, AutoInc, memo, and a grid read while inserting.
TEST(CursorLog, ValuesAreConvertedToTheFieldsKindOrRefused) {
    TempTables t;
    auto c = t.open(tables::log());
    c->insert();
    // Date text is read as day.month.year, and field names match regardless of case, as "czas gmt"
    // here shows.
    c->setValue(QStringLiteral("DATA"), QStringLiteral("12.12.2026"));
    c->setValue(QStringLiteral("czas gmt"), QStringLiteral("13:05:07"));
    c->setValue(QStringLiteral("QSL otrzymane"), true);
    c->setValue(QStringLiteral("Notatki"), QStringLiteral("linia 1\nlinia 2"));
    // An invalid date or time is refused with its own message, and the field keeps its earlier
    // value, as the Data check below shows.
    EXPECT_EQ(errorOf([&] { c->setValue(QStringLiteral("Data"), QStringLiteral("32.13.2026")); }),
              msg::invalidDate(QStringLiteral("32.13.2026")));
    EXPECT_EQ(errorOf([&] { c->setValue(QStringLiteral("Czas GMT"), QStringLiteral("25:00")); }),
              msg::invalidTime(QStringLiteral("25:00")));
    EXPECT_EQ(c->value(QStringLiteral("Data")).toDate(), QDate(2026, 12, 12));  // kept its value
    // Setting Nr directly is refused.
    EXPECT_FALSE(errorOf([&] { c->setValue(QStringLiteral("Nr"), 5); }).isEmpty());
    // The 19-character call sign is cut to the field's 15 characters.
    c->setValue(QStringLiteral("Znak_stacji"), QStringLiteral("SP1ABCDEFGHIJKLMNOP"));  // cut to the width
    c->post();
    EXPECT_EQ(c->text(QStringLiteral("Czas GMT")), QStringLiteral("13:05:07"));
    EXPECT_EQ(c->text(QStringLiteral("Data")), QStringLiteral("12.12.2026"));
    EXPECT_EQ(c->value(QStringLiteral("QSL otrzymane")).toBool(), true);
    EXPECT_TRUE(c->value(QStringLiteral("QSL wyslane")).isNull());
    EXPECT_EQ(c->value(QStringLiteral("Notatki")).toString(), QStringLiteral("linia 1\nlinia 2"));
    EXPECT_EQ(c->value(QStringLiteral("Znak_stacji")).toString().size(), 15);
    const qint64 first = c->value(QStringLiteral("Nr")).toLongLong();
    c->remove();
    c->insert();
    // Nr is taken from a counter that never goes back: a blank record posted after a removal gets
    // a number larger than the removed one's.
    c->post();  // a blank record is a record; its number is never one used before
    EXPECT_GT(c->value(QStringLiteral("Nr")).toLongLong(), first);
}

TEST(CursorLog, TheGridSeesTheNewRecordWhereItIsInserted) {
    TempTables t;
    auto c = t.open(tables::log());
    for (const char *k : {"A1", "A2"}) {
        c->insert();
        c->setValue(QStringLiteral("Znak_stacji"), QString::fromLatin1(k));
        c->post();
    }
    c->first();
    c->next();
    // Inserting at position 1 puts the unsaved record between A1 and A2.
    c->insert();
    c->setValue(QStringLiteral("Znak_stacji"), QStringLiteral("NEW"));
    const int f = c->fieldIndex(QStringLiteral("znak_stacji"));
    EXPECT_EQ(c->recordCount(), 3);
    EXPECT_EQ(c->recNo(), 1);
    // textAt reads by view position, so the unposted record is already visible at position 1, with
    // A2 pushed to 2.
    EXPECT_EQ(c->textAt(0, f), QStringLiteral("A1"));
    EXPECT_EQ(c->textAt(1, f), QStringLiteral("NEW"));
    EXPECT_EQ(c->textAt(2, f), QStringLiteral("A2"));
}

}  // namespace

namespace {

// Pages read around a located record, by key, must line up with pages read from either end.
TEST(CursorLog, PagesReadAroundALocatedRecordLineUpWithTheirNeighbours) {
    TempTables t;
    {
        sqlite3 *db = nullptr;
        sqlite3_open(t.path(QStringLiteral("dane/dazudadu.db")).toUtf8().constData(), &db);
        // A recursive query writes 300 call signs, C001 to C300, straight into the file before the
        // cursor opens, so position p holds C with p + 1 in three digits.
        sqlite3_exec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                         "INSERT INTO dazudadu (\"Znak_stacji\") SELECT printf('C%03d', i) FROM n",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    auto c = t.open(tables::log());
    const auto call = [&] { return c->value(QStringLiteral("Znak_stacji")).toString(); };
    // The case-insensitive locate finds C200 at position 199.
    ASSERT_TRUE(c->locate(QStringLiteral("Znak_stacji"), QStringLiteral("c200"), true));
    EXPECT_EQ(c->recNo(), 199);
    // Stepping back from C200 to C120 reads records that lie before the located record.
    for (int expected = 199; expected >= 120; --expected) {  // back across a page boundary
        c->prior();
        EXPECT_EQ(call(), QStringLiteral("C%1").arg(expected, 3, 10, QLatin1Char('0')));
    }
    // The case-sensitive locate of C250 is followed by stepping forward to the last record, C300.
    ASSERT_TRUE(c->locate(QStringLiteral("Znak_stacji"), QStringLiteral("C250"), false));
    for (int expected = 251; expected <= 300; ++expected) {
        c->next();
        EXPECT_EQ(call(), QStringLiteral("C%1").arg(expected, 3, 10, QLatin1Char('0')));
    }
    const int f = c->fieldIndex(QStringLiteral("Znak_stacji"));
    // These positions lie on both sides of 64, 128 and 256 and at both ends; each must hold the
    // call sign for p + 1.
    for (qint64 p : {0, 63, 64, 127, 128, 255, 256, 299})
        EXPECT_EQ(c->textAt(p, f), QStringLiteral("C%1").arg(p + 1, 3, 10, QLatin1Char('0')));
}

}  // namespace
