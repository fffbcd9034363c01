// The table engine against two copies of the program on one file, refused writes, damaged
// files and text that does not fit.
#include "RawDb.h"
#include "TempTables.h"

#include "data/EngineError.h"
#include "data/TableDefs.h"

#include <QFile>

#include <fcntl.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <sys/fsuid.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string_view>

using namespace dz;
using namespace dz::test;

namespace {

const QString kLog = QStringLiteral("dane/dazudadu.db");

// One log record, posted through a cursor of its own.
void addQso(const TempTables &t, const QString &call) {
    auto c = t.open(tables::log());
    c->insert();
    c->setValue(QStringLiteral("Znak_stacji"), call);
    c->post();
}

// Two copies of the program edit one record: each save writes only what it changed, so edits of
// different fields both stay; an edit of a field the other copy changed meanwhile is refused and
// kept in editing, and a cancel shows the other copy's value.
TEST(EngineConflicts, TwoCopiesEditingOneRecordLoseNothing) {
    struct Case {
        const tables::TableDef &def;
        QString field1, field2;
    };
    const Case cases[] = {
        {tables::log(), QStringLiteral("QTH"), QStringLiteral("Uwagi")},
        {tables::station(), QStringLiteral("QTH"), QStringLiteral("Znak")},
        {tables::callbook(), QStringLiteral("ADRES"), QStringLiteral("IMIE")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.def.fileName.toStdString());
        TempTables t;
        {
            auto first = t.open(c.def);
            first->edit();  // an empty table: starts the first record
            first->setValue(c.field1, QStringLiteral("start"));
            first->post();
        }
        auto a = t.open(c.def);
        auto b = t.open(c.def);

        a->edit();
        b->edit();
        a->setValue(c.field1, QStringLiteral("from A"));
        a->post();
        b->setValue(c.field2, QStringLiteral("FROM B"));
        b->post();
        EXPECT_EQ(b->value(c.field1), QStringLiteral("from A")) << "B shows A's save after its own";
        auto fresh = t.open(c.def);
        EXPECT_EQ(fresh->value(c.field1), QStringLiteral("from A"));
        EXPECT_EQ(fresh->value(c.field2), QStringLiteral("FROM B"));

        a->edit();
        b->edit();
        a->setValue(c.field1, QStringLiteral("A again"));
        a->post();
        b->setValue(c.field1, QStringLiteral("B typed this"));
        EXPECT_EQ(errorOf([&] { b->post(); }), msg::changedByOther());
        EXPECT_EQ(b->state(), Cursor::State::Edit);
        EXPECT_EQ(b->value(c.field1), QStringLiteral("B typed this"));
        EXPECT_EQ(errorOf([&] { b->next(); }), msg::changedByOther()) << "a move posts and is refused alike";
        EXPECT_EQ(t.open(c.def)->value(c.field1), QStringLiteral("A again"));
        b->cancel();
        EXPECT_EQ(b->value(c.field1), QStringLiteral("A again"));
        EXPECT_EQ(b->value(c.field2), QStringLiteral("FROM B"));

        // The same value typed by both is no conflict; a record the other copy deleted is.
        a->edit();
        b->edit();
        a->setValue(c.field2, QStringLiteral("SAME"));
        a->post();
        b->setValue(c.field2, QStringLiteral("SAME"));
        EXPECT_EQ(errorOf([&] { b->post(); }), QString());
        b->edit();
        a->remove();
        b->setValue(c.field2, QStringLiteral("LATE"));
        EXPECT_EQ(errorOf([&] { b->post(); }), msg::recordDeleted());
        EXPECT_EQ(b->state(), Cursor::State::Edit);
    }
}

// Bytes written by another program that are not UTF-8 survive an edit of another field, and
// so does a picture nobody touched.
TEST(EngineConflicts, FieldsNobodyEditedKeepTheirBytes) {
    TempTables t;
    addQso(t, QStringLiteral("SP9ABC"));
    RawDb raw(t.path(kLog));
    raw.exec(
        QStringLiteral("UPDATE dazudadu SET \"Znak_stacji\" = CAST(X'5350399FFE41' AS TEXT), "
                       "\"Notatki\" = CAST(X'C328E282' AS TEXT)"));
    auto c = t.open(tables::log());
    c->edit();
    c->setValue(QStringLiteral("QTH"), QStringLiteral("Zielona Góra"));
    c->setValue(QStringLiteral("Znak_stacji"),
                c->text(QStringLiteral("Znak_stacji")));  // a box writing back what it shows
    c->post();
    EXPECT_EQ(raw.text(QStringLiteral("SELECT hex(\"Znak_stacji\") || '/' || hex(\"Notatki\") FROM dazudadu")),
              QStringLiteral("5350399FFE41/C328E282"));
    EXPECT_EQ(raw.text(QStringLiteral("SELECT \"QTH\" FROM dazudadu")), QStringLiteral("Zielona Góra"));
}

// Text longer than its field is cut where a whole character ends.
TEST(EngineConflicts, TextIsCutToTheFieldAtACharacterBoundary) {
    TempTables t;
    struct Case {
        const char16_t *typed, *stored;
    };
    const Case cases[] = {
        {u"SP9ABCDEFGHIJK\U0001F4FB", u"SP9ABCDEFGHIJK"},  // 14 letters and an emoji in 15 units
        {u"SP9ABCDEFGHIJKe\u0301", u"SP9ABCDEFGHIJK"},     // the accent belongs to its letter
        {u"SP9ABCDEFGHIJK\u00e9X", u"SP9ABCDEFGHIJK\u00e9"},
        {u"SP9\U0001F4FB", u"SP9\U0001F4FB"},
    };
    auto c = t.open(tables::log());
    ASSERT_EQ(c->fields()[c->fieldIndex(QStringLiteral("Znak_stacji"))].size, 15);
    for (const Case &k : cases) {
        c->insert();
        c->setValue(QStringLiteral("Znak_stacji"), QString::fromUtf16(k.typed));
        c->post();
        EXPECT_EQ(c->value(QStringLiteral("Znak_stacji")).toString(), QString::fromUtf16(k.stored));
    }
}

// Root passes every permission check; a test of a read-only file runs its cursor as nobody.
struct AsNobody {
    bool switched = false;
    AsNobody() {
        if (geteuid() != 0) return;
        setfsuid(65534);
        switched = setfsuid(65534) == 65534;
    }
    ~AsNobody() {
        if (switched) setfsuid(0);
    }
};

bool setImmutable(const QString &path, bool on) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
}

// SQLite's page limit stands in for a full disk; it is set on each connection as it opens.
int fullDisk(sqlite3 *db, char **, const sqlite3_api_routines *) {
    return sqlite3_exec(db, "PRAGMA max_page_count = 1", nullptr, nullptr, nullptr);
}

// Every refused write names the table and says why, and the typed record stays in editing.
TEST(EngineConflicts, RefusedWritesNameTheTableAndSayWhy) {
    struct Case {
        const char *name;
        std::function<bool(TempTables &)> make;  // false: the machine cannot make this case
        std::function<void(TempTables &)> undo;
        bool asNobody;
        const char *why;
    };
    auto chmod = [](TempTables &t, const QString &file, QFile::Permissions p) {
        return QFile::setPermissions(t.path(file), p);
    };
    const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup |
                     QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    const auto readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const auto readList = readOnly | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    const Case cases[] = {
        {"full disk",
         [](TempTables &) { return sqlite3_auto_extension(reinterpret_cast<void (*)()>(fullDisk)) == SQLITE_OK; },
         [](TempTables &) { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(fullDisk)); }, false,
         "the disk is full"},
        {"read-only file",
         [&](TempTables &t) { return chmod(t, kLog, readOnly) && chmod(t, QStringLiteral("dane"), all); },
         [](TempTables &) {}, true, "the file is read-only"},
        {"read-only folder",
         [&](TempTables &t) { return chmod(t, kLog, all) && chmod(t, QStringLiteral("dane"), readList); },
         [&](TempTables &t) { chmod(t, QStringLiteral("dane"), all); }, true, "the folder is read-only"},
        {"immutable file", [](TempTables &t) { return setImmutable(t.path(kLog), true); },
         [](TempTables &t) { setImmutable(t.path(kLog), false); }, false, "the file is marked immutable"},
        {"immutable folder", [](TempTables &t) { return setImmutable(t.path(QStringLiteral("dane")), true); },
         [](TempTables &t) { setImmutable(t.path(QStringLiteral("dane")), false); }, false,
         "the folder is marked immutable"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        TempTables t;
        addQso(t, QStringLiteral("SP9ABC"));
        QFile::setPermissions(t.dir.path(), readList | QFile::WriteOwner);  // nobody may enter
        WorkingDir wd(t.dir.path());
        if (!k.make(t)) {
            k.undo(t);
            std::printf("  (%s: cannot be made on this machine)\n", k.name);
            continue;
        }
        std::unique_ptr<Cursor> c;
        QString refusal;
        {
            std::optional<AsNobody> nobody;
            if (k.asNobody) nobody.emplace();
            if (k.asNobody && geteuid() == 0 && !nobody->switched) {
                k.undo(t);
                continue;
            }
            c = Cursor::open(kLog, &tables::log());
            if (k.why == std::string_view("the disk is full")) k.undo(t);  // the limit stays with the connection
            c->edit();
            c->setValue(QStringLiteral("QTH"), QStringLiteral("Kraków"));
            c->setValue(QStringLiteral("Notatki"), QString(100000, QLatin1Char('n')));
            refusal = errorOf([&] { c->post(); });
        }
        if (k.why != std::string_view("the disk is full")) k.undo(t);
        EXPECT_EQ(refusal.toStdString(), msg::cannotWrite(kLog, QString::fromLatin1(k.why)).toStdString());
        EXPECT_EQ(c->state(), Cursor::State::Edit);
        EXPECT_EQ(c->value(QStringLiteral("QTH")), QStringLiteral("Kraków"));
        EXPECT_EQ(RawDb(t.path(kLog)).text(QStringLiteral("SELECT count(*) || coalesce(\"QTH\", '-') FROM dazudadu")),
                  QStringLiteral("1-"));
    }
}

// A log cut short by a byte, or missing pages its header counts, is refused at open by name.
TEST(EngineConflicts, ADamagedLogIsRefusedAtOpen) {
    struct Case {
        qint64 change;  // bytes added to the file's length
        const char *why;
    };
    const Case cases[] = {
        {-1, "the file is damaged: its size is not a whole number of pages (cut short?)"},
        {+1, "the file is damaged: its size is not a whole number of pages (cut short?)"},
    };
    for (const Case &k : cases) {
        TempTables t(true);
        QFile f(t.path(kLog));
        ASSERT_TRUE(f.resize(f.size() + k.change));
        WorkingDir wd(t.dir.path());
        EXPECT_EQ(errorOf([&] { Cursor::open(kLog, &tables::log()); }),
                  msg::cannotOpen(kLog, QString::fromLatin1(k.why)));
    }
    // A page more than the header counts is read by SQLite as nothing: the log still opens.
    TempTables t(true);
    QFile f(t.path(kLog));
    ASSERT_TRUE(f.resize(f.size() + 4096));
    EXPECT_EQ(errorOf([&] { t.open(tables::log()); }), QString());
    // A whole page fewer than counted.
    const qint64 page = RawDb(t.path(kLog)).text(QStringLiteral("PRAGMA page_size")).toLongLong();
    ASSERT_TRUE(f.resize(f.size() - 4096 - page));
    const QString refusal = errorOf([&] { t.open(tables::log()); });
    EXPECT_TRUE(refusal.startsWith(msg::cannotOpen(t.path(kLog), QStringLiteral("the file is damaged: it holds"))))
        << refusal.toStdString();
}

}  // namespace
