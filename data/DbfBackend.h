#pragma once

#include "data/TableBackend.h"

#include <memory>

namespace dz {
namespace tables { struct TableDef; }

// Opens the dBase table at `path` (already resolved) through shapelib. `displayName` is how
// errors name it. With a definition, its fields must be there, and when it names an index field
// the production index file (the table's base name with ".MDX", letter case ignored) must exist
// beside the table; the order and uniqueness of that field are kept by an index built in memory.
// Throws EngineError; never creates a file.
std::unique_ptr<TableBackend> openDbfBackend(const QString &path, const QString &displayName,
                                             const tables::TableDef *def);

}  // namespace dz
