#pragma once

#include "data/FieldDef.h"

namespace dz::tables {

// The three tables as the program expects them. The set-up tool creates them from these lists;
// opening checks that a file has at least these fields.
struct TableDef {
    QString fileName;   // as the set-up tool writes it below the working directory
    QString tableName;  // SQLite table inside the file (empty for dBase)
    FieldList fields;
    QString indexField; // dBase: the unique order kept by the engine
};

const TableDef &log();       // dane/dazudadu.db
const TableDef &station();   // dane/radiostacja.DB
const TableDef &callbook();  // stacje/sp.dbf

// The callbook's production index file, which must exist beside the table.
QString callbookIndexFile(); // stacje/SP.MDX

// Declared column type for SQLite, from which the engine learns kind and width back.
QString sqlType(const FieldDef &f);

}  // namespace dz::tables
