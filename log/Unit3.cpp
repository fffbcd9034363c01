/*
 * The main log window. Its constructor opens the log cursor with a filter that defers to
 * CallSearch, builds the controls, connects their handlers and starts a one-second clock. Clicks
 * on the clock, date and picker write into the current record through Table1's edit and setValue,
 * and the save commands post it. The search commands set a filter hint, filter and locate.
 * eventFilter turns clicks and mouse moves on labels and panels into commands and square colours.
 * Every closing path ends in Form1->close, through closeWithQuestion when data could be lost.
 */
#include "log/Unit3.h"

#include "about/Unit7.h"
#include "about/Unit8.h"
#include "app/Unit1.h"
#include "callbook/Unit11.h"
#include "controls/DBCheckBox.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBText.h"
#include "controls/DataSource.h"
#include "controls/Guard.h"
#include "controls/Window.h"
#include "controls/Messages.h"
#include "data/Cursor.h"
#include "data/FieldConvert.h"
#include "data/TableDefs.h"
#include "platform/Fonts.h"
#include "platform/ShellOpen.h"
#include "platform/Timing.h"
#include "print/Unit5.h"
#include "qsl/Unit9.h"
#include "station/Unit4.h"
#include "widgets/AnalogClock.h"

#include <QAction>
#include <QCloseEvent>
#include <QDateEdit>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

TForm3 *Form3 = nullptr;

namespace {
const QColor kBrightGreen(0x00, 0xFF, 0x00);

void fill(QFrame *shape, const QColor &colour) { dz::setColour(shape, QPalette::Window, colour); }
void colourText(QLabel *label, const QColor &colour) { dz::setColour(label, QPalette::WindowText, colour); }
}  // namespace

TForm3::TForm3(QWidget *parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Dazudadu amatorskiej radiostacji"));
    Table1 = dz::Cursor::open(QStringLiteral("dane/dazudadu.db"), &dz::tables::log());
    // The lambda captures this, so the filter works only while the window exists.
    Table1->setOnFilterRecord([this](const dz::RecordRef &r) { return Table1FilterRecord(r); });
    DataSource1 = new dz::DataSource(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSource1->setDataSet(Table1.get());

    buildMenu();
    buildToolBar();
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(792, 554 - 33);
    client->setMouseTracking(true);
    setCentralWidget(client);
    buildColumns(client);
    buildClockColumn(client);
    buildSearchAndGrid(client);
    setTabOrder();
    setFont(dz::fonts::windowFont());
    setMouseTracking(true);
    // The window keeps its size: the client area plus the menu bar.
    setFixedSize(792, 554 + menuBar()->sizeHint().height());

    // The timer starts only after FormCreate has set shownDay_ and the date text, so the first
    // tick compares against today.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connectHandlers();
    buildBackupMenu();
    buildWorkedBefore();
    FormCreate();
    Timer1->start();
}

TForm3::~TForm3() = default;

void TForm3::linkStation(dz::DataSource *station) { DBText1->setDataSource(station); }

void TForm3::connectHandlers() {
    using dz::handler;
    connect(Timer1, &QTimer::timeout, this, handler(this, &TForm3::Timer1Timer));
    // These widgets get their clicks and moves dispatched by eventFilter. Shape1, Shape2, Label19
    // and Panel2's clicks have no handler there and are swallowed.
    for (QWidget *w : std::initializer_list<QWidget *>{Panel1, Label16, Label18, Shape1, Panel2, Label17, Label19,
                                                       Shape2, centralWidget()})
        w->installEventFilter(this);
    connect(DateTimePicker1, &QDateEdit::dateChanged, this, handler(this, &TForm3::DateTimePicker1Change));
    // A click on the picker writes its date even when the date does not change.
    connect(DateTimePicker1, &dz::DateTimePicker::clicked, this, handler(this, &TForm3::DateTimePicker1Click));
    connect(ToolButton8, &QToolButton::clicked, this, handler(this, &TForm3::ToolButton8Click));
    connect(SpeedButton3, &QPushButton::clicked, this, handler(this, &TForm3::SpeedButton3Click));
    connect(Zapisz1, &QAction::triggered, this, handler(this, &TForm3::Zapisz1Click));
    connect(Kasowaniewpisu1, &QAction::triggered, this, handler(this, &TForm3::Kasowaniewpisu1Click));
    connect(SpeedButton1, &QPushButton::clicked, this, handler(this, &TForm3::SpeedButton1Click));
    connect(ToolButton2, &QToolButton::clicked, this, handler(this, &TForm3::ToolButton2Click));
    connect(Zamknijdazudadu1, &QAction::triggered, this, handler(this, &TForm3::Zamknijdazudadu1Click));
    connect(CheckBoxQSLodebrane, &QCheckBox::stateChanged, this, handler(this, &TForm3::CheckBoxQSLodebraneClick));
    connect(SpeedButton2, &QPushButton::clicked, this, handler(this, &TForm3::SpeedButton2Click));
    connect(ToolButton4, &QToolButton::clicked, this, handler(this, &TForm3::ToolButton4Click));
    // Enter in the search box starts a search through eventFilter.
    Edit1->installEventFilter(this);
    connect(SpeedButton4, &QPushButton::clicked, this, handler(this, &TForm3::SpeedButton4Click));
    connect(ToolButton3, &QToolButton::clicked, this, handler(this, &TForm3::ToolButton3Click));
    connect(Drukujdazudadu1, &QAction::triggered, this, handler(this, &TForm3::Drukujdazudadu1Click));
    connect(ImportADIF1, &QAction::triggered, this, handler(this, &TForm3::ImportADIF1Click));
    connect(EksportADIF1, &QAction::triggered, this, handler(this, &TForm3::EksportADIF1Click));
    connect(ToolButton5, &QToolButton::clicked, this, handler(this, &TForm3::ToolButton5Click));
    connect(SpeedButton5, &QPushButton::clicked, this, handler(this, &TForm3::SpeedButton5Click));
    connect(Podgld1, &QAction::triggered, this, handler(this, &TForm3::Podgld1Click));
    connect(Karta11, &QAction::triggered, this, handler(this, &TForm3::Karta11Click));
    connect(Karta21, &QAction::triggered, this, handler(this, &TForm3::Karta21Click));
    connect(Karta31, &QAction::triggered, this, handler(this, &TForm3::Karta31Click));
    connect(SpeedButton6, &QPushButton::clicked, this, handler(this, &TForm3::SpeedButton6Click));
    connect(Twojedane1, &QAction::triggered, this, handler(this, &TForm3::Twojedane1Click));
    connect(Oprogramie1, &QAction::triggered, this, handler(this, &TForm3::Oprogramie1Click));
    connect(Omnie1, &QAction::triggered, this, handler(this, &TForm3::Omnie1Click));
    connect(Pomoc1, &QAction::triggered, this, handler(this, &TForm3::Pomoc1Click));
    connect(RxClock2, &dz::AnalogClock::mouseMoved, this, handler(this, &TForm3::RxClock2MouseMove));
}

bool TForm3::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonRelease || type == QEvent::MouseMove) {
        using Handler = void (TForm3::*)();
        auto *w = static_cast<QWidget *>(watched);
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        const bool click = type == QEvent::MouseButtonRelease;
        // Returning false here lets the central widget process its own events normally.
        if (watched == centralWidget()) {
            // Moves over the window's other controls come here too; only its background counts.
            if (!click && !w->childAt(at)) FormMouseMove();
            return false;
        }
        Handler h = nullptr;
        if (click) {
            // A button released away from where it was pressed is no click.
            if (!w->rect().contains(at)) return false;
            h = watched == Label16   ? &TForm3::Label16Click
                : watched == Label18 ? &TForm3::Label18Click
                : watched == Panel1  ? &TForm3::Panel1Click
                : watched == Label17 ? &TForm3::Label17Click
                                     : nullptr;
            // Click commands write to the cursor, so they run inside dz::guarded; move handlers
            // only change colours and are called directly.
            if (h) dz::guarded(this, [&] { (this->*h)(); });
        } else {
            h = watched == Label16   ? &TForm3::Label16MouseMove
                : watched == Panel1  ? &TForm3::Panel1MouseMove
                : watched == Label17 ? &TForm3::Label17MouseMove
                : watched == Panel2  ? &TForm3::Panel2MouseMove
                                     : nullptr;
            if (h) (this->*h)();
        }
        // A label ignores the mouse, so Qt would pass it on to its panel and on to the window:
        // one click would run two commands, and a move over the clock text whiten its square.
        event->accept();
        return true;
    }
    // The key is handled but not consumed, so the search box still receives it.
    if (type == QEvent::KeyPress && watched == Edit1) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        dz::guarded(this, [&] { Edit1KeyDown(key); });
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm3::mouseMoveEvent(QMouseEvent *event) {
    // Moves over the menu and tool bars come here too; only the background whitens the squares.
    if (!childAt(event->position().toPoint())) FormMouseMove();
    QMainWindow::mouseMoveEvent(event);
}

void TForm3::showEvent(QShowEvent *event) {
    // The window is centred on its screen's free area once; later shows keep wherever it was
    // moved.
    if (firstShow_) {
        firstShow_ = false;
        QRect frame = frameGeometry();
        if (screen()) frame.moveCenter(screen()->availableGeometry().center());
        move(frame.topLeft());
    }
    QMainWindow::showEvent(event);
}

void TForm3::closeEvent(QCloseEvent *event) {
    // The close box ends the program at once, unless that would lose a QSO being typed: then it
    // asks as the other ways of closing do.
    if (Table1->isEditing() && Table1->isModified()) {
        event->ignore();
        closeWithQuestion();
        return;
    }
    event->accept();
    // The close itself is left to Form1, which every closing path calls.
    Form1->close();
}

// Creation: the date text and the picker show today; the search box gets the focus.
void TForm3::FormCreate() {
    // shownDay_ is what Timer1Timer compares with to notice midnight.
    shownDay_ = now().date();
    Label17->setText(dz::convert::dateText(shownDay_));
    const QSignalBlocker quiet(DateTimePicker1);  // setting it is not the operator's change
    DateTimePicker1->setDate(shownDay_);
    Edit1->setFocus();
}

void TForm3::Timer1Timer() {
    const QDateTime t = now();
    // The clock label shows the time from now(), refreshed each second.
    Label16->setText(dz::convert::timeText(t.time()));
    // The date text always shows the current day, also after midnight.
    if (t.date() != shownDay_) {
        shownDay_ = t.date();
        Label17->setText(dz::convert::dateText(shownDay_));
    }
}

// edit() comes first so that setValue has a record in editing. The clock's text is written, so the
// stored time is the one shown, at most one tick old. With neither radio button checked, only
// edit() runs.
void TForm3::clockIntoRecord() {
    Table1->edit();
    if (RadioButton1->isChecked()) Table1->setValue(QStringLiteral("Czas GMT"), Label16->text());
    else if (RadioButton2->isChecked()) Table1->setValue(QStringLiteral("Koniec QSO"), Label16->text());
}

void TForm3::Panel1Click() { clockIntoRecord(); }
void TForm3::Label16Click() { clockIntoRecord(); }
void TForm3::Label18Click() { clockIntoRecord(); }

void TForm3::Label17Click() {
    Table1->edit();
    // Writes the date text of the last tick, not the picker's date.
    Table1->setValue(QStringLiteral("DATA"), Label17->text());
}

void TForm3::pickedDateIntoRecord() {
    Table1->edit();
    Table1->setValue(QStringLiteral("DATA"), DateTimePicker1->date());
}

void TForm3::DateTimePicker1Change() { pickedDateIntoRecord(); }
void TForm3::DateTimePicker1Click() { pickedDateIntoRecord(); }

// post always follows an edit() call, also when the operator changed nothing.
void TForm3::save() {
    Table1->edit();
    Table1->post();
}

void TForm3::ToolButton8Click() { save(); }
void TForm3::SpeedButton3Click() { save(); }
void TForm3::Zapisz1Click() { save(); }

void TForm3::Kasowaniewpisu1Click() {
    const auto answer = dz::messages().ask(
        this, QStringLiteral("UWAGA! Rekord zostanie całkowicie usunięty. Czy chcesz napewno usunąć?"),
        QStringLiteral("Kasowanie rekordu"), QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No,
        QMessageBox::No);
    // The record is removed only on Yes; No is the default button.
    if (answer == QMessageBox::Yes) Table1->remove();
}

void TForm3::closeWithQuestion() {
    const auto answer = dz::messages().ask(this, QStringLiteral("Czy chcesz zamknięciem dazudadua zapisać bazę?"),
                                           QStringLiteral("Zamknięcie dazudadua"), QMessageBox::Question,
                                           QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No);
    // Yes saves and then closes, No closes without saving, and Cancel or dismissing the box leaves
    // everything as it was.
    if (answer == QMessageBox::Yes) {
        save();  // a refused post stops here: the window stays open with the record in editing
        Form1->close();
    } else if (answer == QMessageBox::No) {
        Form1->close();
    }
}

void TForm3::SpeedButton1Click() { closeWithQuestion(); }
void TForm3::ToolButton2Click() { closeWithQuestion(); }
void TForm3::Zamknijdazudadu1Click() { closeWithQuestion(); }

void TForm3::CheckBoxQSLodebraneClick() {
    // Changes while the window is hidden leave the card labels alone.
    if (!isVisible()) return;
    const QString text = CheckBoxQSLodebrane->checkState() == Qt::Checked ? QStringLiteral("TNX QSL")
                                                                          : QStringLiteral("PSE QSL");
    // The three labels on the card pages show thanks or a request, and adjustSize fits each to its
    // new text.
    for (QLabel *l : {PagesDlg->Label3, PagesDlg->Label20, PagesDlg->Label38}) {
        l->setText(text);
        l->adjustSize();
    }
}

bool TForm3::Table1FilterRecord(const dz::RecordRef &record) const { return search.accepts(record); }

// colour is true only for SpeedButton2; the other search paths leave Label22's colour as it was.
void TForm3::findCall(bool colour) {
    dz::timing::Stopwatch watch;
    // The box is rewritten with at most ten characters in capitals; search keeps the text in the
    // case it was typed.
    Edit1->setText(search.take(Edit1->text()));
    // The engine pre-selects by the call sign's index; the filter still judges every record.
    Table1->setFilterHint(std::pair(QStringLiteral("Znak_stacji"), QVariant(search.text())));
    // The hint is set before the filter is switched on, so the filtered read can already use the
    // index.
    Table1->setFiltered(true);
    const bool found = Table1->locate(QStringLiteral("Znak_stacji"), search.text(), true);
    Label22->setText(found ? QStringLiteral("Znaleziono znak") : QStringLiteral("Brak znaku"));
    if (colour) colourText(Label22, found ? Qt::black : Qt::red);
    // Only while the stopwatch runs does the grid get a forced repaint and the timing a report.
    if (watch.running()) {
        // Timed to the grid painted with the result, as the operator sees it.
        DBGrid1->viewport()->repaint();
        watch.report("search", QStringLiteral("call=%1 rows=%2 records=%3")
                                   .arg(search.text())
                                   .arg(Table1->recordCount())
                                   .arg(Table1->tableCount()));
    }
}

void TForm3::SpeedButton2Click() { findCall(true); }
void TForm3::ToolButton4Click() { findCall(false); }

void TForm3::Edit1KeyDown(int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) findCall(false);
}

void TForm3::SpeedButton4Click() {
    // Only the filter is switched off; the search text stays for the next search.
    Table1->setFiltered(false);
    colourText(Label22, Qt::black);
    Label22->setText(QStringLiteral("Szukaj znaku"));
}

// Printing is done from the preview; the command returns when it closes.
void TForm3::ToolButton3Click() { Form5->Preview(this); }
void TForm3::Drukujdazudadu1Click() { Form5->Preview(this); }

void TForm3::openCards(int page) {
    // -1 opens the dialog on whatever page it last showed; 0 to 2 choose a tab.
    if (page >= 0) PagesDlg->PageControl1->setCurrentIndex(page);
    PagesDlg->exec();
}

void TForm3::ToolButton5Click() { openCards(-1); }
void TForm3::SpeedButton5Click() { openCards(-1); }
void TForm3::Podgld1Click() { openCards(-1); }
void TForm3::Karta11Click() { openCards(0); }
void TForm3::Karta21Click() { openCards(1); }
void TForm3::Karta31Click() { openCards(2); }
void TForm3::SpeedButton6Click() { Form1Call->exec(); }
void TForm3::Twojedane1Click() { Form4->exec(); }
void TForm3::Oprogramie1Click() { Form8->exec(); }
void TForm3::Omnie1Click() { Form7->exec(); }

void TForm3::Pomoc1Click() {
    // The help file is looked up in the current working directory and opened by the system shell.
    dz::shell::open(QUrl::fromLocalFile(QDir::current().absoluteFilePath(QStringLiteral("dazudadu.hlp"))));
}

// Over the clock text its square turns red, while over the rest of its panel it returns to white.
void TForm3::Label16MouseMove() { fill(Shape1, Qt::red); }
void TForm3::Panel1MouseMove() { fill(Shape1, Qt::white); }
// The date text colours its square bright green, while the rest of its panel whitens it.
void TForm3::Label17MouseMove() { fill(Shape2, kBrightGreen); }
void TForm3::Panel2MouseMove() { fill(Shape2, Qt::white); }

// Whitens both squares at once, for moves that reach the window's background.
void TForm3::FormMouseMove() {
    fill(Shape1, Qt::white);
    fill(Shape2, Qt::white);
}

// Moves over the clock also whiten both squares.
void TForm3::RxClock2MouseMove() { FormMouseMove(); }
