#pragma once

#include <QString>

namespace dz {

// Turns a table name as the program writes it ("dane\radiostacja.DB", "STACJE/SP.MDX") into a path
// below `baseDir`: a backslash separates like a slash, and a component that does not exist exactly
// is matched without regard to letter case, so every spelling reaches the same file. When nothing
// matches, the path is returned as written (with slashes), for the caller to report as missing.
QString resolveTablePath(const QString &name, const QString &baseDir = {});

}  // namespace dz
