#pragma once

#include <QPoint>
#include <QString>
#include <array>

namespace dz {
class IniFile;
}

namespace dz::cards {

// Font sizes are kept in points and drawn in pixels at the screen's 96 dots per inch, each
// rounded to the nearest whole number, so 63 pt and 84 px (and 50 pt and 67 px) map both ways.
int pointsToPixels(int points);
int pixelsToPoints(int pixels);

// What the settings file keeps of one design's call sign. Style and character set are not kept.
struct CallSign {
    QString face;
    int points = 0;
    qint32 colour = 0;  // stored form (see platform/StoredColour.h)
    QPoint pos;         // left and top on the card face

    bool operator==(const CallSign &) const = default;
};

constexpr int kDesigns = 3;

// The call sign of design 0, 1 or 2 before any settings are read.
CallSign builtIn(int design);

// The file's name, the key suffix of a design ("", "2", "3") and where the file lives.
QString settingsPath();
QString suffix(int design);

// One design's entries read over `current`: a missing entry, or one that is not a number, keeps
// the current value; an empty face name keeps the current face. Positions are taken as they are,
// however far off the face.
CallSign read(const IniFile &file, int design, const CallSign &current);

// All fifteen entries, in the order the file has always been written: the three colours, then per
// design left, top, face and size. Throws IniWriteError at the first entry that cannot be written.
void writeAll(const IniFile &file, const std::array<CallSign, kDesigns> &signs);

}  // namespace dz::cards
