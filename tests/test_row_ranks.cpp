// Where records stand in the natural order: learnt from counts and walks of ranges of rowids,
// and kept true through every kind of write.
#include "RawDb.h"
#include "data/RowRanks.h"
#include "data/SqliteBackend.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <random>

using namespace dz;
using namespace dz::test;

namespace {

// Gathers each row's key in order, for comparing with expected rowids.
std::vector<qint64> keys(const std::vector<Row> &rows) {
    std::vector<qint64> out;
    for (const Row &r : rows) out.push_back(r.key);
    return out;
}

// Positions learnt from counts of ranges must agree with the file through any mix of searches,
// positional reads, this cursor's writes and another program's, on a table with gaps.
TEST(RowRanks, PositionsAgreeWithTheFileThroughRandomWork) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("t.db"));
    // Rowids 1 to 20000 lose every seventh in 5000..9000 and the whole block 12000..12999, and one
    // far rowid is added, so no position can be computed from a rowid by subtraction.
    RawDb(file).exec(
        QStringLiteral("CREATE TABLE t (a TEXT);"
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                       "INSERT INTO t (rowid, a) SELECT i, 'x' FROM n;"
                       "DELETE FROM t WHERE rowid % 7 = 0 AND rowid BETWEEN 5000 AND 9000;"
                       "DELETE FROM t WHERE rowid BETWEEN 12000 AND 12999;"
                       "INSERT INTO t (rowid, a) VALUES (1000000000000, 'far')"));
    const auto b = openSqliteBackend(file, QStringLiteral("t.db"), nullptr);
    // A second connection whose writes the backend did not make itself.
    RawDb other(file);
    std::vector<qint64> rows;
    // Rebuilds the expected ordered rowid list straight from the file.
    auto reload = [&] {
        rows.clear();
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(other.db, "SELECT rowid FROM t ORDER BY rowid", -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW) rows.push_back(sqlite3_column_int64(s, 0));
        sqlite3_finalize(s);
    };
    reload();
    // The fixed seed makes every run repeat the same sequence of work.
    std::mt19937 random(12);
    auto pick = [&](size_t n) { return size_t(std::uniform_int_distribution<size_t>(0, n - 1)(random)); };
    for (int round = 0; round < 600; ++round) {
        SCOPED_TRACE(round);
        const size_t p = pick(rows.size());
        // Of eight outcomes: one inserts, one deletes through the backend, one deletes through the
        // other connection (only every fifth round), two check a position and three read a range.
        switch (pick(8)) {
        case 0:
            // SQLite gives a new row a rowid above the current largest, so appending keeps the
            // expected list sorted.
            rows.push_back(b->insert({QStringLiteral("mine")}));
            break;
        case 1:
            b->remove(rows[p]);
            rows.erase(rows.begin() + qint64(p));
            break;
        case 2:
            if (round % 5 == 0) {
                other.exec(QStringLiteral("DELETE FROM t WHERE rowid = %1").arg(rows[p]));
                reload();
            }
            break;
        case 3:
        case 4:
            ASSERT_EQ(b->positionOf(rows[p]), qint64(p));
            break;
        default: {
            const auto from = rows.begin() + qint64(p);
            // At most two rows are expected, and fewer when the position is near the end.
            const std::vector<qint64> want(from, from + qint64(std::min<size_t>(2, rows.size() - p)));
            ASSERT_EQ(keys(b->readRange(qint64(p), 2)), want) << "position " << p;
        }
        }
        // The count is checked after every round, whichever kind of work was done.
        ASSERT_EQ(b->count(), qint64(rows.size()));
    }
}

// A table nobody deleted from is placed without counting; with gaps, what one placing counted
// makes the next one nearby cheaper.
TEST(RowRanks, CountsOnlyWhereKeysAreMissingAndRemembersWhatItCounted) {
    // Sorted keys standing in for a table; touched adds up how many keys each call had to pass
    // over, as a measure of work.
    struct Keys : RowRanks::Source {
        std::vector<RecordKey> keys;
        qint64 touched = 0;
        // Counts keys in [from, to), or from `from` to the end when to is empty.
        qint64 countBetween(RecordKey from, std::optional<RecordKey> to) override {
            const auto a = std::lower_bound(keys.begin(), keys.end(), from);
            const auto z = to ? std::lower_bound(keys.begin(), keys.end(), *to) : keys.end();
            touched += z - a;
            return z - a;
        }
        std::optional<RecordKey> stepForward(RecordKey from, qint64 skip) override {
            const auto a = std::lower_bound(keys.begin(), keys.end(), from);
            touched += skip;
            // Returns the key skip places at or after from, or nothing when the list runs out.
            return keys.end() - a > skip ? std::optional(*(a + skip)) : std::nullopt;
        }
        std::optional<RecordKey> stepBack(RecordKey before, qint64 skip) override {
            const auto z = std::lower_bound(keys.begin(), keys.end(), before);
            touched += skip;
            // Returns the key skip places before the nearest key below `before`, or nothing past
            // the start.
            return z - keys.begin() > skip ? std::optional(*(z - 1 - skip)) : std::nullopt;
        }
        // Gives the ranker the total count together with the first and last keys.
        void reset(RowRanks &r) { r.reset(qint64(keys.size()), std::pair(keys.front(), keys.back())); }
    };
    Keys dense;
    for (RecordKey k = 1; k <= 100000; ++k) dense.keys.push_back(k);
    RowRanks r;
    dense.reset(r);
    // With keys 1..100000 and a count equal to last minus first plus one, the rank is the key
    // minus one and the key is the rank plus one, without any counting, so touched stays 0.
    EXPECT_EQ(r.rankOf(50000, dense), 49999);
    EXPECT_EQ(r.keyAt(77777, dense), 77778);
    EXPECT_EQ(dense.touched, 0);

    Keys gaps;
    for (RecordKey k = 1; k <= 100000; ++k)
        if (k % 10 != 0) gaps.keys.push_back(k);
    gaps.reset(r);
    // Every tenth key is missing, so below 45001 lie 45000 − 4500 = 40500 keys.
    EXPECT_EQ(r.rankOf(45001, gaps), 40500);
    const qint64 first = gaps.touched;
    // 43000 − 4300 = 38700; this placing lies near the previous one and must cost under an eighth
    // of its work.
    EXPECT_EQ(r.rankOf(43001, gaps), 38700);
    EXPECT_LT(gaps.touched - first, first / 8);
    gaps.touched = 0;
    // Nine keys per ten: 2222 full tens hold ranks up to 19997 (key 22220), and ranks 19998, 19999
    // and 20000 fall on 22221, 22222 and 22223.
    EXPECT_EQ(r.keyAt(20000, gaps), 22223);
    EXPECT_EQ(r.keyAt(20001, gaps), 22224);
    EXPECT_LT(gaps.touched, 30000) << "the pieces counted before are used";

    // This connection's writes move what is known above them.
    r.removed(5);
    r.inserted(200000);
    gaps.keys.erase(std::find(gaps.keys.begin(), gaps.keys.end(), 5));
    gaps.keys.push_back(200000);
    // Key 5 lies below 45001, so its removal lowers that rank by one; 200000 lies above every
    // other key and becomes the last.
    EXPECT_EQ(r.rankOf(45001, gaps), 40499);
    EXPECT_EQ(r.keyAt(r.count() - 1, gaps), 200000);
}

}  // namespace
