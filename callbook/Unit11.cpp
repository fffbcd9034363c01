/*
 * Runs the callbook window: it opens the callbook table, binds every box, the navigator and the
 * grid to one data source, and answers the operator's commands through the event filter and the
 * button slots. Searching and copying into the log are delegated to dz::callbook, and each
 * returned Status goes through report() to the status line. The thanks panel (Panel6) is shown
 * only by the Info button; almost every other click, edit or record move hides it again.
 */
#include "callbook/Unit11.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBMemo.h"
#include "controls/DBNavigator.h"
#include "controls/DBText.h"
#include "controls/DataSource.h"
#include "controls/Guard.h"
#include "controls/Window.h"
#include "data/Cursor.h"
#include "data/TableDefs.h"
#include "log/Unit3.h"
#include "platform/ShellOpen.h"
#include "station/Unit4.h"

TForm1Call *Form1Call = nullptr;

const char *const TForm1Call::kSupplierPage = "https://pzk.org.pl/";

// The order matters: the cursor and DataSource1 must exist before the build steps, because those
// bind the navigator, boxes and grid to DataSource1. DBText1 must be built before linkStation.
// connectHandlers must come after all of them, because it dereferences the built widgets.
TForm1Call::TForm1Call(QWidget *parent)
    : dz::FixedDialog(QStringLiteral("Form1Call"), QStringLiteral("CALLBOOK"), 623, 410, parent) {
    Table1 = dz::Cursor::open(QStringLiteral("stacje/sp.dbf"), &dz::tables::callbook());
    DataSource1 = new dz::DataSource(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSource1->setDataSet(Table1.get());

    buildToolBar();
    buildStation();
    buildInfo();
    buildSearchAndGrid();
    // Made last of all windows: the station data window is there to show the operator's call sign.
    if (Form4) linkStation(Form4->DataSource1);
    connectHandlers();
    FormCreate();
}

TForm1Call::~TForm1Call() = default;

// Only the call sign label is rebound. The constructor calls this only when Form4 already exists;
// otherwise DBText1 is left without a source.
void TForm1Call::linkStation(dz::DataSource *station) {
    DBText1->setDataSource(station);
}

// The filtered widgets are exactly those whose events eventFilter turns into handlers: Enter in
// the search box, clicks on the panels and the link, and leaving the grid.
void TForm1Call::connectHandlers() {
    using dz::handler;
    connect(SpeedButton1, &QPushButton::clicked, this, handler(this, &TForm1Call::SpeedButton1Click));
    connect(SpeedButton4, &QPushButton::clicked, this, handler(this, &TForm1Call::SpeedButton4Click));
    connect(SpeedButton2, &QPushButton::clicked, this, handler(this, &TForm1Call::SpeedButton2Click));
    connect(SpeedButton3, &QPushButton::clicked, this, handler(this, &TForm1Call::SpeedButton3Click));
    connect(DBEdit1, &QLineEdit::textChanged, this, handler(this, &TForm1Call::DBEdit1Change));
    connect(DBEdit2, &QLineEdit::textChanged, this, handler(this, &TForm1Call::DBEdit2Change));
    // The boxes are given their record's text on every move, even when it reads the same.
    connect(DataSource1, &dz::DataSource::recordChanged, this, handler(this, &TForm1Call::DBEdit1Change));
    for (QWidget *w : {static_cast<QWidget *>(Edit1), static_cast<QWidget *>(Panel1), static_cast<QWidget *>(Panel6),
                       static_cast<QWidget *>(Label10), static_cast<QWidget *>(DBGrid1)})
        w->installEventFilter(this);
}

bool TForm1Call::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
        // The key is not consumed here, so the search box still receives every keystroke, Enter
        // included.
        case QEvent::KeyPress:
            if (watched == Edit1) {
                const int key = static_cast<QKeyEvent *>(event)->key();
                dz::guarded(this, [&] { Edit1KeyDown(key); });
            }
            break;
        case QEvent::MouseButtonRelease:
            if (watched == Label10) {
                dz::guarded(this, [this] { Label10Click(); });
                return true;  // the link is not a click on the panel around it
            }
            if (watched == Panel6) {
                Panel6Click();
                return true;
            }
            // Unlike the thanks panel, the main area's click is passed on after hiding the thanks.
            if (watched == Panel1) Panel1Click();
            break;
        case QEvent::FocusOut:
            // A new record the operator never touched is not kept when the grid is left.
            if (watched == DBGrid1 && Table1->state() == dz::Cursor::State::Insert && !Table1->isModified())
                dz::guarded(this, [this] { Table1->cancel(); });
            break;
        default:
            break;
    }
    return dz::FixedDialog::eventFilter(watched, event);
}

void TForm1Call::FormCreate() {
    Edit1->setFocus();
}

// The text is always replaced, but the colour only when the status carries one. A successful write
// into the log therefore keeps the colour of whatever status was shown before it.
void TForm1Call::report(const dz::callbook::Status &status) {
    Label1->setText(status.text);
    if (status.colour) dz::setColour(Label1, QPalette::WindowText, *status.colour);
}

// Search moves the shared cursor, so on a hit the boxes and the grid all show the found station.
void TForm1Call::find(dz::callbook::SearchBy by) {
    report(dz::callbook::search(*Table1, Edit1->text(), by));
}

// Enter is the key with code 13, on the main block or the keypad alike.
void TForm1Call::Edit1KeyDown(int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) find(dz::callbook::SearchBy::EnterKey);
}

void TForm1Call::SpeedButton1Click() {
    find(dz::callbook::SearchBy::Button);
}

// Form3 is dereferenced only inside the lambdas, so only when writeIntoLog decides to copy. The
// station is read from the boxes in call, name, address order: DBEdit1 (ZNAK), DBEdit3 (IMIE),
// DBEdit2 (ADRES). The address lands in the log's notes memo.
void TForm1Call::SpeedButton4Click() {
    dz::callbook::LogEntry log;
    log.startEditing = [] { Form3->Table1->edit(); };
    log.setCall = [](const QString &t) { Form3->EditStacjawolana->setText(t); };
    log.setName = [](const QString &t) { Form3->EditImieoperatora->setText(t); };
    log.setNotes = [](const QString &t) { Form3->DBMemo1->setText(t); };
    report(dz::callbook::writeIntoLog({DBEdit1->text(), DBEdit3->text(), DBEdit2->text()}, Edit1->text(), log));
}

// This is the only handler that can show the thanks; every other one only hides it.
void TForm1Call::SpeedButton2Click() {
    Panel6->setHidden(!Panel6->isHidden());
}
void TForm1Call::Panel6Click() {
    Panel6->hide();
}
void TForm1Call::Panel1Click() {
    Panel6->hide();
}
// Also connected to recordChanged, so any move through the callbook hides the thanks as well.
void TForm1Call::DBEdit1Change() {
    Panel6->hide();
}
void TForm1Call::DBEdit2Change() {
    Panel6->hide();
}

void TForm1Call::Label10Click() {
    dz::shell::open(QUrl(QString::fromLatin1(kSupplierPage)));
}

void TForm1Call::SpeedButton3Click() {
    Panel6->hide();
    close();
}
