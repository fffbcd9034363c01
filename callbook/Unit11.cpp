#include "callbook/Unit11.h"

#include "controls/DataSource.h"
#include "data/Cursor.h"
#include "data/TableDefs.h"

TForm1Call *Form1Call = nullptr;

TForm1Call::TForm1Call(QWidget *parent)
    : dz::FixedDialog(QStringLiteral("Form1Call"), QStringLiteral("CALLBOOK"), 623, 410, parent) {
    Table1 = dz::Cursor::open(QStringLiteral("stacje/sp.dbf"), &dz::tables::callbook());
    DataSource1 = new dz::DataSource(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSource1->setDataSet(Table1.get());
}

TForm1Call::~TForm1Call() = default;
