/*
 * Turns positions into rows for a Cursor. NaturalView shows every record in table order. It reads
 * pages of kPage rows, keeps up to kPages of them in most-recently-used order, and also keeps
 * single rows at positions that positionOf has learned as anchors. FilteredView scans the table
 * once, keeping the keys of accepted records and up to kCached rows; it reads any other row by key
 * when asked. Counts are read once per view, since the Cursor builds a new view whenever the table
 * changes.
 */
#include "data/CursorView.h"

#include <algorithm>

namespace dz {

bool sameValue(const QVariant &stored, const QVariant &wanted, bool ignoreCase) {
    // Null equals only null. Strings compare with the case option, so "abc" matches "ABC" when
    // case is ignored. Other values use QVariant equality.
    if (stored.isNull() || wanted.isNull()) return stored.isNull() && wanted.isNull();
    if (stored.typeId() == QMetaType::QString)
        return stored.toString().compare(wanted.toString(), ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
    return stored == wanted;
}

qint64 NaturalView::count() {
    if (!count_) count_ = backend_.count();
    return *count_;
}

bool NaturalView::isCached(qint64 position) const {
    const auto it = pages_.find(position / kPage);
    // The last page may be short, so the offset must fall within the page's actual size.
    return (it != pages_.end() && position % kPage < qint64(it->second.size())) || singles_.count(position);
}

const Row *NaturalView::at(qint64 position) {
    if (position < 0 || position >= count()) return nullptr;
    // When a position's page is not loaded, a single row or an anchor serves it without reading a
    // whole page. The singles are all dropped together once kPage of them are held.
    if (!pages_.count(position / kPage)) {
        if (auto single = singles_.find(position); single != singles_.end()) return &single->second;
        if (auto anchor = anchors_.find(position); anchor != anchors_.end()) {
            if (auto row = backend_.read(anchor->second)) {
                if (singles_.size() >= size_t(kPage)) singles_.clear();
                return &(singles_[position] = std::move(*row));
            }
        }
    }
    const std::vector<Row> &rows = page(position / kPage);
    const size_t i = size_t(position % kPage);
    return i < rows.size() ? &rows[i] : nullptr;
}

const std::vector<Row> &NaturalView::page(qint64 number) {
    // A page that is hit moves to the front of recent_.
    if (auto it = pages_.find(number); it != pages_.end()) {
        recent_.remove(number);
        recent_.push_front(number);
        return it->second;
    }
    // Read by key from a neighbouring page where one is known: reading by offset walks the table.
    std::vector<Row> rows;
    // The strategies are tried in order. Page 0 reads from the start. A full page before this one
    // reads on from its last key; a short page before it cannot show where this one starts. A
    // known page after this one reads back from its first key. An anchor inside the page is used
    // next. The last page reads backwards from the end. Only when none of these apply does the
    // view read by offset.
    const qint64 lastPage = (count() - 1) / kPage;
    const auto before = pages_.find(number - 1);
    const auto after = pages_.find(number + 1);
    if (number == 0) {
        rows = backend_.readAfter(std::nullopt, kPage);
    } else if (before != pages_.end() && before->second.size() == size_t(kPage)) {
        rows = backend_.readAfter(before->second.back().key, kPage);
    } else if (after != pages_.end() && !after->second.empty()) {
        rows = backend_.readBefore(after->second.front().key, kPage);
    } else if (auto around = pageAround(number)) {
        rows = std::move(*around);
    } else if (number == lastPage) {
        // With 250 records and pages of 100, the last page is page 2, and this reads its 50 rows.
        rows = backend_.readBefore(std::nullopt, int(count() - number * kPage));
    } else {
        rows = backend_.readRange(number * kPage, kPage);
    }
    // When full, the least recently used page is dropped before the new one is added.
    if (pages_.size() >= kPages) {
        pages_.erase(recent_.back());
        recent_.pop_back();
    }
    recent_.push_front(number);
    return pages_[number] = std::move(rows);
}

std::optional<std::vector<Row>> NaturalView::pageAround(qint64 number) {
    const qint64 first = number * kPage;
    const auto anchor = anchors_.lower_bound(first);
    if (anchor == anchors_.end() || anchor->first >= first + kPage) return std::nullopt;
    const auto [position, key] = *anchor;
    // For a page starting at 200 with an anchor at 237, this reads 37 rows before the anchor, then
    // the anchor itself, then kPage - 38 rows after it.
    const int before = int(position - first);
    std::vector<Row> rows = backend_.readBefore(key, before);
    auto self = backend_.read(key);
    if (int(rows.size()) != before || !self) return std::nullopt;  // the file changed under us
    rows.push_back(std::move(*self));
    for (Row &r : backend_.readAfter(key, kPage - before - 1)) rows.push_back(std::move(r));
    return rows;
}

qint64 NaturalView::positionOf(RecordKey key) {
    // Loaded pages are searched first. Otherwise the backend finds the position, and it is kept as
    // an anchor for at().
    for (const auto &[number, rows] : pages_)
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].key == key) return number * kPage + qint64(i);
    const qint64 position = backend_.positionOf(key);
    if (position >= 0) anchors_[position] = key;
    return position;
}

std::optional<qint64> NaturalView::locate(int field, const QVariant &value, bool ignoreCase) {
    auto row = backend_.locateRow(field, value, ignoreCase);
    if (!row) return std::nullopt;
    const qint64 pos = positionOf(row->key);
    if (pos < 0) return std::nullopt;
    // The found row is stored as a single unless its page is loaded, so the Cursor's next at()
    // finds it without reading again.
    if (!pages_.count(pos / kPage)) {
        if (singles_.size() >= size_t(kPage)) singles_.clear();
        singles_[pos] = std::move(*row);
    }
    return pos;
}

FilteredView::FilteredView(TableBackend &backend, const std::optional<FilterHint> &hint, const Accept &accept)
    : backend_(backend) {
    backend_.scan(hint, [&](const Row &row) {
        if (accept(row)) {
            keys_.push_back(row.key);
            if (rows_.size() < size_t(kCached)) rows_.emplace(row.key, row);
        }
        // Returning true keeps the scan going through every record.
        return true;
    });
}

bool FilteredView::isCached(qint64 position) const {
    return position >= 0 && position < qint64(keys_.size()) && rows_.count(keys_[size_t(position)]);
}

const Row *FilteredView::at(qint64 position) {
    if (position < 0 || position >= qint64(keys_.size())) return nullptr;
    const RecordKey key = keys_[size_t(position)];
    if (auto it = rows_.find(key); it != rows_.end()) return &it->second;
    auto row = backend_.read(key);
    if (!row) return nullptr;
    // When full, this drops the first entry in the map's order to make room.
    if (rows_.size() >= size_t(kCached)) rows_.erase(rows_.begin());
    return &rows_.emplace(key, std::move(*row)).first->second;
}

qint64 FilteredView::positionOf(RecordKey key) {
    // The key-to-position index is built on the first call and then reused.
    if (index_.isEmpty() && !keys_.empty())
        for (size_t i = 0; i < keys_.size(); ++i) index_.insert(keys_[i], qint64(i));
    return index_.value(key, -1);
}

std::optional<qint64> FilteredView::locate(int field, const QVariant &value, bool ignoreCase) {
    // This tests each accepted record in view order, reading uncached rows by key.
    for (qint64 i = 0; i < count(); ++i) {
        const Row *row = at(i);
        if (row && sameValue(row->values.value(field), value, ignoreCase)) return i;
    }
    return std::nullopt;
}

}  // namespace dz
