#include "station/Unit4.h"

#include "controls/DataSource.h"
#include "data/Cursor.h"
#include "data/TableDefs.h"

TForm4 *Form4 = nullptr;

TForm4::TForm4(QWidget *parent)
    : dz::FixedDialog(QStringLiteral("Form4"), QStringLiteral("Dazudadu amatorskiej radiostacji"), 552, 392, parent) {
    Table1 = dz::Cursor::open(QStringLiteral("dane\\radiostacja.DB"), &dz::tables::station());
    DataSource1 = new dz::DataSource(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSource1->setDataSet(Table1.get());
}

TForm4::~TForm4() = default;
