/*
 * Converts call-sign font sizes between points and 96-dpi pixels, gives each design's call sign
 * before any settings, and maps a design's call sign to and from the settings file. Every key
 * carries the design's suffix, so design 0 reads "typ" and design 1 reads "typ2". read lays one
 * design's file entries over a current value. writeAll writes all three designs in one pass.
 */
#include "qsl/CardSettings.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/IniFile.h"
#include "platform/StoredColour.h"

namespace dz::cards {

namespace {
const QString kColours = QStringLiteral("Kolory");
const QString kPlace = QStringLiteral("Polozenie znaku");
const QString kFont = QStringLiteral("Czcionka");
}  // namespace

namespace {
int rounded(double v) {
    // The value is clamped before lround, so a huge size cannot overflow the int.
    return int(std::lround(std::clamp(v, double(INT_MIN), double(INT_MAX))));
}
}  // namespace

int pointsToPixels(int points) {
    // 63 pt gives 84 px, and 50 pt gives 66.67, rounded to 67 px.
    return rounded(points * 96.0 / 72.0);
}
int pixelsToPoints(int pixels) {
    // 84 px gives 63 pt, and 67 px gives 50.25, rounded to 50 pt.
    return rounded(pixels * 72.0 / 96.0);
}

CallSign builtIn(int design) {
    static const CallSign signs[kDesigns] = {
        {QStringLiteral("Arial"), 63, colour::kWindowText, {70, 24}},
        {QStringLiteral("Arial"), 63, colour::kWindowText, {72, 88}},
        {QStringLiteral("Arial"), 50, colour::kWindowText, {40, 40}},
    };
    // design must be 0, 1 or 2; the array is indexed directly.
    return signs[design];
}

QString settingsPath() {
    return programSettingsPath(QStringLiteral("karta.ini"));
}

QString suffix(int design) {
    // Design 0 gives "", 1 gives "2" and 2 gives "3".
    return design == 0 ? QString() : QString::number(design + 1);
}

CallSign read(const IniFile &file, int design, const CallSign &current) {
    const QString s = suffix(design);
    CallSign out = current;
    const QString face = file.readString(kFont, QStringLiteral("typ") + s, QString());
    // An empty or missing face keeps current.face, unlike the number entries, whose defaults are
    // passed in below.
    if (!face.isEmpty()) out.face = face;
    out.points = file.readInteger(kFont, QStringLiteral("size") + s, current.points);
    out.colour = file.readInteger(kColours, QStringLiteral("znak") + s, current.colour);
    out.pos.setX(file.readInteger(kPlace, QStringLiteral("left") + s, current.pos.x()));
    out.pos.setY(file.readInteger(kPlace, QStringLiteral("top") + s, current.pos.y()));
    return out;
}

void writeAll(const IniFile &file, const std::array<CallSign, kDesigns> &signs) {
    for (int d = 0; d < kDesigns; ++d) file.writeInteger(kColours, QStringLiteral("znak") + suffix(d), signs[d].colour);
    for (int d = 0; d < kDesigns; ++d) {
        const QString s = suffix(d);
        file.writeInteger(kPlace, QStringLiteral("Left") + s, signs[d].pos.x());
        file.writeInteger(kPlace, QStringLiteral("Top") + s, signs[d].pos.y());
        file.writeString(kFont, QStringLiteral("typ") + s, signs[d].face);
        file.writeInteger(kFont, QStringLiteral("size") + s, signs[d].points);
    }
}

}  // namespace dz::cards
