#pragma once

#include "data/TableBackend.h"

#include <optional>
#include <utility>
#include <vector>

namespace dz {

// Where records stand in a table ordered by an integer key (SQLite's rowid), learnt on demand.
// SQLite cannot say how many rows precede a rowid without counting them, so what one count
// found is kept: for some keys b, the number of rows whose key is below b (b's rank). Between
// two such keys whose ranks differ by exactly the keys' distance every key is taken, and a
// position there is plain arithmetic: a log nobody deleted from needs no counting at all.
class RowRanks {
public:
    // What the file answers; each may throw EngineError.
    class Source {
    public:
        virtual ~Source() = default;
        // Rows with from <= key < to (to: no upper bound when absent).
        virtual qint64 countBetween(RecordKey from, std::optional<RecordKey> to) = 0;
        // The key `skip` rows after the first key >= from, ascending.
        virtual std::optional<RecordKey> stepForward(RecordKey from, qint64 skip) = 0;
        // The key `skip` rows before the last key < before, descending.
        virtual std::optional<RecordKey> stepBack(RecordKey before, qint64 skip) = 0;
    };

    bool ready() const { return ready_; }
    qint64 count() const { return total_; }
    // Starts over from what costs no counting: the row count and the smallest and greatest key.
    void reset(qint64 count, std::optional<std::pair<RecordKey, RecordKey>> minMax);
    void clear() { ready_ = false, bounds_.clear(); }

    // True when every key around `key` is known to be taken, so the record needs no look-up.
    bool surelyExists(RecordKey key) const;
    // Rows whose key is below `key` (its position, when the record exists).
    qint64 rankOf(RecordKey key, Source &source);
    // The key at `position` (0 <= position < count()); nullopt when the file disagrees.
    std::optional<RecordKey> keyAt(qint64 position, Source &source);

    // This connection's own writes: ranks above the key move by one.
    void inserted(RecordKey key);
    void removed(RecordKey key);

    size_t knownKeys() const { return bounds_.size(); }

private:
    struct Bound {
        RecordKey key;
        qint64 rank;
    };
    using It = std::vector<Bound>::iterator;
    void learn(RecordKey key, qint64 rank);
    qint64 rankOfEnd(It hi) const { return hi == bounds_.end() ? total_ : hi->rank; }
    bool dense(It lo, It hi) const;

    bool ready_ = false;
    qint64 total_ = 0;
    std::vector<Bound> bounds_;  // ascending keys; the first is the least key with rank 0
};

}  // namespace dz
