#include "log/Unit3.h"

#include "app/Unit1.h"
#include "controls/DataSource.h"
#include "controls/Window.h"
#include "data/Cursor.h"
#include "data/TableDefs.h"

#include <QCloseEvent>

TForm3 *Form3 = nullptr;

TForm3::TForm3(QWidget *parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Dazudadu amatorskiej radiostacji"));
    dz::setFixedClient(this, 792, 554);
    Table1 = dz::Cursor::open(QStringLiteral("dane/dazudadu.db"), &dz::tables::log());
    DataSource1 = new dz::DataSource(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSource1->setDataSet(Table1.get());
}

TForm3::~TForm3() = default;

void TForm3::closeEvent(QCloseEvent *event) {
    // Closing the log window in any way ends the program, without a question.
    event->accept();
    Form1->close();
}
