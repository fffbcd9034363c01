#pragma once

#include "data/TableBackend.h"

#include <QHash>

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>

namespace dz {

class RecordRef;

// The records a cursor can see, by position. Rows are read a page at a time and only a few pages
// are kept, so a cursor on a large table holds little more than what is on screen.
class View {
public:
    virtual ~View() = default;
    virtual qint64 count() = 0;
    virtual const Row *at(qint64 position) = 0;  // nullptr beyond the view
    virtual bool isCached(qint64 position) const = 0;
    virtual qint64 positionOf(RecordKey key) = 0;  // -1 when the record is not in the view
    virtual std::optional<qint64> locate(int field, const QVariant &value, bool ignoreCase) = 0;
};

// Every record of the table, in its natural order.
class NaturalView : public View {
public:
    explicit NaturalView(TableBackend &backend) : backend_(backend) {}
    qint64 count() override;
    const Row *at(qint64 position) override;
    bool isCached(qint64 position) const override;
    qint64 positionOf(RecordKey key) override;
    std::optional<qint64> locate(int field, const QVariant &value, bool ignoreCase) override;

private:
    static constexpr int kPage = 64;
    static constexpr size_t kPages = 48;
    const std::vector<Row> &page(qint64 number);
    std::optional<std::vector<Row>> pageAround(qint64 number);

    TableBackend &backend_;
    std::optional<qint64> count_;
    std::map<qint64, std::vector<Row>> pages_;
    std::list<qint64> recent_;  // page numbers, most recent first
    // Records whose position is known without reading their page (found by Locate, or posted):
    // their page is read by key around them instead of by offset, which walks the table.
    std::map<qint64, RecordKey> anchors_;
    // Such a record alone, read when only it is wanted (a Locate needs no page around it).
    std::map<qint64, Row> singles_;
};

// The records a filter accepts, found once by a scan (pre-selected by the hint when given).
class FilteredView : public View {
public:
    using Accept = std::function<bool(const Row &)>;
    FilteredView(TableBackend &backend, const std::optional<FilterHint> &hint, const Accept &accept);
    qint64 count() override { return qint64(keys_.size()); }
    const Row *at(qint64 position) override;
    bool isCached(qint64 position) const override;
    qint64 positionOf(RecordKey key) override;
    std::optional<qint64> locate(int field, const QVariant &value, bool ignoreCase) override;

private:
    static constexpr int kCached = 4096;
    TableBackend &backend_;
    std::vector<RecordKey> keys_;
    QHash<RecordKey, qint64> index_;     // key -> position, built on first need
    std::map<RecordKey, Row> rows_;      // rows kept from the scan and read since, bounded
};

// Equality as Locate means it: text compared with or without letter case, other kinds exactly.
bool sameValue(const QVariant &stored, const QVariant &wanted, bool ignoreCase);

}  // namespace dz
