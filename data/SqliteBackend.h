#pragma once

#include "data/TableBackend.h"

#include <memory>

namespace dz {
namespace tables { struct TableDef; }

// Opens the SQLite table file at `path` (already resolved). `displayName` is how errors name it.
// The table inside is the one named like the file's base name (letter case ignored); with a
// definition, its fields must all be there. Throws EngineError; never creates a file.
std::unique_ptr<TableBackend> openSqliteBackend(const QString &path, const QString &displayName,
                                                const tables::TableDef *def);

}  // namespace dz
