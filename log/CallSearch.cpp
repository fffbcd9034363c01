/*
 * Holds the log's call-sign search text and judges records against it for the filter.
 */
#include "log/CallSearch.h"

#include "data/Cursor.h"

namespace dz {

QString CallSearch::take(const QString &typed) {
    // The typed letter case is stored, and capitals are only returned for display.
    text_ = typed.left(kMaxLength);
    return text_.toUpper();
}

bool CallSearch::accepts(const RecordRef &record) const {
    const QVariant call = record.value(QStringLiteral("znak_stacji"));
    return !call.isNull() && call.toString() == text_;
}

}  // namespace dz
