#include "data/RowRanks.h"

#include <algorithm>
#include <limits>

namespace dz {

namespace {

constexpr RecordKey kMinKey = std::numeric_limits<RecordKey>::min();
constexpr RecordKey kMaxKey = std::numeric_limits<RecordKey>::max();
// A count or a walk is cut into this many pieces, each end remembered: a later search near it
// counts only within one of them.
constexpr quint64 kPieces = 16;
// Steps through fewer rows than this are not worth remembering on the way.
constexpr qint64 kDirect = 4096;
// Enough for any session of searching and paging; past it every other key is forgotten.
constexpr size_t kMaxBounds = 8192;

// b - a for b >= a, without overflow at the ends of the key range.
quint64 gap(RecordKey a, RecordKey b) { return quint64(b) - quint64(a); }
RecordKey plus(RecordKey a, quint64 d) { return RecordKey(quint64(a) + d); }

}  // namespace

void RowRanks::reset(qint64 count, std::optional<std::pair<RecordKey, RecordKey>> minMax) {
    total_ = count;
    bounds_.assign(1, Bound{kMinKey, 0});
    ready_ = true;
    if (!minMax || count == 0) return;
    learn(minMax->first, 0);
    if (minMax->second < kMaxKey) learn(minMax->second + 1, count);
}

bool RowRanks::dense(It lo, It hi) const {
    return hi != bounds_.end() && gap(lo->key, hi->key) == quint64(hi->rank - lo->rank);
}

void RowRanks::learn(RecordKey key, qint64 rank) {
    const auto it = std::lower_bound(bounds_.begin(), bounds_.end(), key,
                                     [](const Bound &b, RecordKey k) { return b.key < k; });
    if (it != bounds_.end() && it->key == key) {
        it->rank = rank;
        return;
    }
    bounds_.insert(it, Bound{key, rank});
    if (bounds_.size() <= kMaxBounds) return;
    std::vector<Bound> kept;
    for (size_t i = 0; i < bounds_.size(); ++i)
        if (i % 2 == 0 || i == 1 || i + 1 == bounds_.size()) kept.push_back(bounds_[i]);
    bounds_ = std::move(kept);
}

bool RowRanks::surelyExists(RecordKey key) const {
    auto hi = std::upper_bound(bounds_.begin(), bounds_.end(), key,
                               [](RecordKey k, const Bound &b) { return k < b.key; });
    if (hi == bounds_.begin()) return false;
    const auto lo = hi - 1;
    return hi != bounds_.end() && gap(lo->key, hi->key) == quint64(hi->rank - lo->rank);
}

qint64 RowRanks::rankOf(RecordKey key, Source &source) {
    const auto hi = std::upper_bound(bounds_.begin(), bounds_.end(), key,
                                     [](RecordKey k, const Bound &b) { return k < b.key; });
    const auto lo = hi - 1;  // the first bound is the least key there is
    const qint64 hiRank = rankOfEnd(hi);
    if (lo->key == key || lo->rank == hiRank) return lo->rank;
    if (dense(lo, hi)) return lo->rank + qint64(gap(lo->key, key));

    // Count from the nearer known key, in pieces that are all remembered.
    const Bound low = *lo;
    const bool forward = hi == bounds_.end() || gap(low.key, key) <= gap(key, hi->key);
    if (forward) {
        const quint64 step = std::max<quint64>(1, gap(low.key, key) / kPieces);
        qint64 rank = low.rank;
        for (RecordKey from = low.key; from != key;) {
            const RecordKey to = gap(from, key) > step ? plus(from, step) : key;
            rank += source.countBetween(from, to);
            learn(to, rank);
            from = to;
        }
        return rank;
    }
    const Bound high = *hi;
    const quint64 step = std::max<quint64>(1, gap(key, high.key) / kPieces);
    qint64 rank = high.rank;
    for (RecordKey to = high.key; to != key;) {
        const RecordKey from = gap(key, to) > step ? RecordKey(quint64(to) - step) : key;
        rank -= source.countBetween(from, to);
        learn(from, rank);
        to = from;
    }
    return rank;
}

std::optional<RecordKey> RowRanks::keyAt(qint64 position, Source &source) {
    if (position < 0 || position >= total_) return std::nullopt;
    const auto hi = std::partition_point(bounds_.begin(), bounds_.end(),
                                         [position](const Bound &b) { return b.rank <= position; });
    const auto lo = hi - 1;  // the first bound has rank 0
    if (dense(lo, hi)) return plus(lo->key, quint64(position - lo->rank));

    // Step from the nearer known key, in hops whose landing keys are all remembered.
    const qint64 hiRank = rankOfEnd(hi);
    if (hi == bounds_.end() || position - lo->rank <= hiRank - 1 - position) {
        RecordKey from = lo->key;  // the first key at or after it has this rank
        qint64 rank = lo->rank;
        const qint64 hop = std::max<qint64>(kDirect, (position - rank) / qint64(kPieces));
        while (true) {
            const qint64 skip = std::min(hop, position - rank);
            const auto key = source.stepForward(from, skip);
            if (!key) return std::nullopt;
            rank += skip;
            learn(*key, rank);
            if (rank == position) return key;
            from = *key;
        }
    }
    RecordKey before = hi->key;  // this many keys are below it
    qint64 rank = hiRank;
    const qint64 hop = std::max<qint64>(kDirect, (rank - 1 - position) / qint64(kPieces));
    while (true) {
        const qint64 skip = std::min(hop, rank - 1 - position);
        const auto key = source.stepBack(before, skip);
        if (!key) return std::nullopt;
        rank -= skip + 1;
        learn(*key, rank);
        if (rank == position) return key;
        before = *key;
    }
}

void RowRanks::inserted(RecordKey key) {
    if (!ready_) return;
    ++total_;
    for (Bound &b : bounds_)
        if (b.key > key) ++b.rank;
    // A record added after all others: remember the end, so that the new tail stays dense.
    if (bounds_.back().rank == total_ - 1 && bounds_.back().key <= key && key < kMaxKey) learn(key + 1, total_);
}

void RowRanks::removed(RecordKey key) {
    if (!ready_) return;
    --total_;
    for (Bound &b : bounds_)
        if (b.key > key) --b.rank;
}

}  // namespace dz
