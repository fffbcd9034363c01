#pragma once

#include <QString>

namespace dz::sqlite {

// Why SQLite refused to read or write a table file, in words an operator can act on: from the
// extended result code and from what the file system says of the file and its folder (an
// immutable or read-only file or folder, a read-only disk). Empty when SQLite's own text is as
// good as any (a constraint, a damaged page).
QString refusalReason(int extendedCode, const QString &path);

}  // namespace dz::sqlite
