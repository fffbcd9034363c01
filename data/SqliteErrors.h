#pragma once

#include <QString>

struct sqlite3;

namespace dz::sqlite {

// How long a read or write waits for another program's lock before it is refused.
constexpr int kBusyWaitMs = 2000;

// Why SQLite refused to read or write a table file, in words an operator can act on: from the
// extended result code and from what the file system says of the file and its folder (an
// immutable or read-only file or folder, a read-only disk). Empty when SQLite's own text is as
// good as any (a constraint, a damaged page).
QString refusalReason(int extendedCode, const QString &path);

// What is wrong with a table file that SQLite would open without a word (a file cut short reads
// as whole until its last page is needed): its size must be a whole number of pages, and no
// fewer than its header counts. Empty when the file looks whole or is no SQLite file at all.
QString damage(sqlite3 *db, const QString &path);

}  // namespace dz::sqlite
