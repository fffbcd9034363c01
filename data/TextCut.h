#pragma once

#include <QString>

namespace dz {

// The text cut to at most `width` UTF-16 units, never inside a surrogate pair or a combining
// sequence (a cut falls at the last whole character that fits). A width of 0 or less means no limit.
QString cutToWidth(const QString &text, qsizetype width);

}  // namespace dz
