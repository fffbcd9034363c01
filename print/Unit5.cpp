#include "print/Unit5.h"

#include "data/Cursor.h"
#include "data/TableDefs.h"

TForm5 *Form5 = nullptr;

TForm5::TForm5(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Form5"));
    Table1 = dz::Cursor::open(QStringLiteral("dane\\dazudadu.db"), &dz::tables::log());
    Table2 = dz::Cursor::open(QStringLiteral("dane\\radiostacja.db"), &dz::tables::station());
}

TForm5::~TForm5() = default;
