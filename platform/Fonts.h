#pragma once

#include <QFont>

namespace dz::fonts {

// The windows name the fonts of the system they were drawn on ("MS Sans Serif", "Arial",
// "Arial Black"); map them once to fonts that Debian installs before any window is made.
void installSubstitutes();

// A font of `family` whose height is given in pixels, as the windows give their sizes.
QFont pixels(const QString &family, int pixelSize, bool bold = false, bool italic = false);

// The windows' default: MS Sans Serif, 8 points, 11 pixels high.
QFont windowFont();

}  // namespace dz::fonts
