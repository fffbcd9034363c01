#pragma once

#include <QString>

namespace dz {

class RecordRef;

// The call sign that the log's filter looks for: set by the search commands, read by the filter
// for every record it judges. Kept until the next search, whatever the search box shows meanwhile.
class CallSearch {
public:
    static constexpr int kMaxLength = 10;

    // Takes what the box holds: its first characters become the search text. Returns the text
    // the box is to show (the search text in capitals).
    QString take(const QString &typed);
    const QString &text() const { return text_; }

    // The filter: a record's call sign equals the search text exactly, letter case counted. A record
    // without a call sign is never accepted, so an empty search text accepts nothing.
    bool accepts(const RecordRef &record) const;

private:
    QString text_;
};

}  // namespace dz
