/*
 * Defines the three tables the program uses and the SQLite column type for each field kind. Each
 * definition is a function-local static built on first call and returned by reference, so every
 * caller shares one instance. sqlType writes declarations that fieldFromDecl maps back to the same
 * kind, which is how an opened SQLite file yields its field kinds.
 */
#include "data/TableDefs.h"

namespace dz::tables {

namespace {
// A String field of the given width.
FieldDef text(const char *name, int width) { return {QString::fromUtf8(name), FieldKind::String, width}; }
// A field of any other kind, with width 0.
FieldDef of(const char *name, FieldKind kind) { return {QString::fromUtf8(name), kind, 0}; }
}  // namespace

// Widths fit real call signs (up to "VP2E/SP9ABC/MM"), names and QTHs; the program only relies on kinds.
const TableDef &log() {
    // The log: an SQLite file whose Nr column is the auto-assigned key. Field names contain
    // blanks, so SQL that uses them must quote them.
    static const TableDef def{
        QStringLiteral("dane/dazudadu.db"),
        QStringLiteral("dazudadu"),
        {
            of("Nr", FieldKind::AutoInc),
            of("Data", FieldKind::Date),
            of("Czas GMT", FieldKind::Time),
            text("QRG MHz", 10),
            text("Znak_stacji", 15),
            text("CQ", 3),
            text("Typ emisji", 6),
            text("Raport nad", 5),
            text("Uwagi", 30),
            text("Raport odb", 5),
            of("Koniec QSO", FieldKind::Time),
            text("Imie_operatora", 20),
            text("QTH", 40),
            of("QSL otrzymane", FieldKind::Boolean),
            of("QSL wyslane", FieldKind::Boolean),
            of("Notatki", FieldKind::Memo),
        },
        {}};
    return def;
}

const TableDef &station() {
    // The station data: an SQLite file with an upper-case extension, which resolveTablePath finds
    // under any spelling. The Graphic fields hold picture bytes.
    static const TableDef def{
        QStringLiteral("dane/radiostacja.DB"),
        QStringLiteral("radiostacja"),
        {
            text("Amatorskiej radiostacji", 20),
            text("Znak", 15),
            text("QTH", 40),
            text("Imie", 20),
            text("Nazwisko", 40),
            text("Nr zezwolenia", 20),
            of("Z dnia", FieldKind::Date),
            of("Dazudadu rozpoczeto", FieldKind::Date),
            text("Miasto", 40),
            text("Ulica", 40),
            text("Email", 40),
            text("Tel", 20),
            text("QTH_lok", 8),
            text("Strefa", 5),
            text("Antena", 40),
            text("TRX", 40),
            text("Lamany", 30),
            of("Foto", FieldKind::Graphic),
            of("Foto3", FieldKind::Graphic),
            of("Foto2", FieldKind::Graphic),
            of("Tlo_QSL", FieldKind::Graphic),
        },
        {}};
    return def;
}

const TableDef &callbook() {
    // The callbook is dBase, so it has no table name, and it is kept in ZNAK order.
    static const TableDef def{
        QStringLiteral("stacje/sp.dbf"),
        {},
        {text("ZNAK", 11), text("ADRES", 60), text("IMIE", 10), text("LOK", 6), text("WOJ", 3)},
        QStringLiteral("ZNAK")};
    return def;
}

QString callbookIndexFile() { return QStringLiteral("stacje/SP.MDX"); }

QString sqlType(const FieldDef &f) {
    switch (f.kind) {
    // The width is written into the type: 15 gives "VARCHAR(15)", which fieldFromDecl reads back
    // as a String of width 15.
    case FieldKind::String: return QStringLiteral("VARCHAR(%1)").arg(f.size);
    case FieldKind::Integer: return QStringLiteral("INTEGER");
    // With rowidAlias set, fieldFromDecl turns an INTEGER column into AutoInc.
    case FieldKind::AutoInc: return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    case FieldKind::Float: return QStringLiteral("FLOAT");
    case FieldKind::Date: return QStringLiteral("DATE");
    case FieldKind::Time: return QStringLiteral("TIME");
    case FieldKind::DateTime: return QStringLiteral("DATETIME");
    case FieldKind::Boolean: return QStringLiteral("BOOLEAN");
    // TEXT gives the column text affinity: a bare MEMO would turn a note "007" into 7.
    case FieldKind::Memo: return QStringLiteral("MEMO TEXT");
    // GRAPHIC is one of fieldFromDecl's own names, so the kind survives even though SQLite treats
    // the column as numeric.
    case FieldKind::Graphic: return QStringLiteral("GRAPHIC");
    case FieldKind::Blob: return QStringLiteral("BLOB");
    }
    // Reached only for a kind value outside the enum.
    return {};
}

}  // namespace dz::tables
