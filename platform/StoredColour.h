#pragma once

#include <QColor>
#include <QtGlobal>

namespace dz::colour {

// Colours as the settings file stores them: a signed 32-bit value, either 0x00BBGGRR (red in the
// lowest byte) or 0x80000000 plus the index of a system colour. The value itself is what the
// program keeps, so whatever a file holds is written back unchanged.
constexpr qint32 kSystemFlag = qint32(0x80000000u);
constexpr qint32 kWindowText = kSystemFlag | 8;  // -2147483640

constexpr bool isSystem(qint32 stored) {
    return (quint32(stored) & 0xFF000000u) == 0x80000000u;
}

// The stored value of an RGB colour.
qint32 fromRgb(const QColor &colour);

// The colour to draw with: a system colour from the application's palette, anything else by its
// low three bytes.
QColor toColour(qint32 stored);

}  // namespace dz::colour
