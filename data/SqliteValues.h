#pragma once

#include "data/FieldDef.h"

#include <QVariant>

#include <sqlite3.h>

namespace dz::sqlite {

// Kind and width from a declared column type: the program's own names first ("MEMO TEXT" by its
// first word, which gives it text affinity), then SQLite's affinity rules for other tools' types.
FieldDef fieldFromDecl(const QString &name, const QString &declared, bool rowidAlias, bool notNull);

// The value in column `col` of the current row as a field of `kind`. A value that does not read
// as its kind (written by another tool) reads as null.
QVariant decode(sqlite3_stmt *s, int col, FieldKind kind);

// Binds `v` at `index` in the stored form of `kind` (ISO text for dates and times, 0/1 for
// booleans); null binds NULL, and a value that cannot be converted to the kind is refused.
void bind(sqlite3_stmt *s, int index, FieldKind kind, const QVariant &v);

}  // namespace dz::sqlite
