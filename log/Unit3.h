#pragma once

#include "controls/DateTimePicker.h"
#include "log/CallSearch.h"

#include <QDateTime>
#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class QToolBar;
class QToolButton;

namespace dz {
class AnalogClock;
class Cursor;
class DataSource;
class DBCheckBox;
class DBComboBox;
class DBEdit;
class DBGrid;
class DBMemo;
class DBNavigator;
class DBText;
class WorkedBeforeLine;
}  // namespace dz

// The main log window: the current QSO in its boxes, the whole log in the grid, and the commands
// of the log. Every other window is opened from here.
class TForm3 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm3(QWidget *parent = nullptr);
    ~TForm3() override;

    // Where the clock reads the time; tests give a fixed one.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    // Runs before an ADIF import touches the log and may refuse it, saying why; unset, nothing runs.
    std::function<bool(QString *error)> beforeImport;
    // Asks for the ADIF file to read (false) or write (true); unset, the file dialogs ask.
    std::function<QString(bool forSaving)> chooseAdifFile;

    // The station's call sign in the tool bar follows the station data window's record.
    void linkStation(dz::DataSource *station);

    // Handlers.
    void FormCreate();
    void Timer1Timer();
    void Panel1Click();
    void Label16Click();
    void Label18Click();
    void Label17Click();
    void DateTimePicker1Change();
    void DateTimePicker1Click();
    void ToolButton8Click();
    void SpeedButton3Click();
    void Zapisz1Click();
    void Kasowaniewpisu1Click();
    void SpeedButton1Click();
    void ToolButton2Click();
    void Zamknijdazudadu1Click();
    void CheckBoxQSLodebraneClick();
    void SpeedButton2Click();
    void ToolButton4Click();
    void Edit1KeyDown(int key);
    void SpeedButton4Click();
    bool Table1FilterRecord(const class dz::RecordRef &record) const;
    void ToolButton3Click();
    void Drukujdazudadu1Click();
    void ToolButton5Click();
    void SpeedButton5Click();
    void Podgld1Click();
    void Karta11Click();
    void Karta21Click();
    void Karta31Click();
    void SpeedButton6Click();
    void Twojedane1Click();
    void Oprogramie1Click();
    void Omnie1Click();
    void Pomoc1Click();
    void ImportADIF1Click();
    void EksportADIF1Click();
    void Label16MouseMove();
    void Panel1MouseMove();
    void Label17MouseMove();
    void Panel2MouseMove();
    void FormMouseMove();
    void RxClock2MouseMove();
    void Kopiazapasowa1Click();
    void Przywrzkopii1Click();
    void EditStacjawolanaChange();
    void SpeedButton7Click();

    std::unique_ptr<dz::Cursor> Table1;  // the log
    dz::DataSource *DataSource1;
    dz::CallSearch search;               // the search text shared by the search commands and the filter
    QTimer *Timer1;

    QToolBar *ToolBar1;
    QToolButton *ToolButton8, *ToolButton4, *ToolButton3, *ToolButton5, *ToolButton2;
    dz::DBNavigator *DBNavigator1;
    dz::DBText *DBText1;

    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8;  // first column
    dz::DBEdit *EditStacjawolana, *EditCzasGMT;
    dz::DBComboBox *DBComboBox5, *DBComboBox6, *DBComboBox1, *DBComboBox2, *DBComboBox3, *DBComboBox4;
    QLabel *Label9, *Label10, *Label11, *Label12, *Label13, *Label14;  // second column
    dz::DBEdit *EditImieoperatora, *EditQTH, *EditKoniecQSO, *EditData, *EditNrQSO;
    QGroupBox *GroupBox1;
    dz::DateTimePicker *DateTimePicker1;
    dz::DBCheckBox *CheckBoxQSLodebrane, *CheckBoxQSLwyslane;
    QRadioButton *RadioButton1, *RadioButton2;  // third column
    QLabel *Label15;
    dz::DBMemo *DBMemo1;
    QPushButton *SpeedButton3, *SpeedButton5, *SpeedButton6;
    QFrame *Panel1;  // fourth column: the clock
    QLabel *Label18, *Label16;
    QFrame *Shape1;
    dz::AnalogClock *RxClock2;
    QFrame *Panel2;  // the date
    QLabel *Label19, *Label17;
    QFrame *Shape2;
    QPushButton *SpeedButton1;
    QFrame *Panel3;  // the search
    QLabel *Label22;
    QLineEdit *Edit1;
    QPushButton *SpeedButton2, *SpeedButton4;
    dz::DBGrid *DBGrid1;
    QFrame *Panel4;  // status strip
    QLabel *Label23;  // worked before
    QToolButton *SpeedButton7;  // the callbook's entry for the call sign

    QAction *Zapisz1, *Twojedane1, *Kasowaniewpisu1, *Drukujdazudadu1, *Zamknijdazudadu1;
    QAction *ImportADIF1, *EksportADIF1;
    QAction *Podgld1, *Karta11, *Karta21, *Karta31, *Oprogramie1, *Omnie1, *Pomoc1;
    QAction *Kopiazapasowa1, *Przywrzkopii1;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void buildToolBar();
    void buildColumns(QWidget *client);
    void buildClockColumn(QWidget *client);
    void buildSearchAndGrid(QWidget *client);
    void buildMenu();
    void connectHandlers();
    void setTabOrder();
    void buildBackupMenu();
    void buildWorkedBefore();
    void optionButtonsAsOneStop();

    void clockIntoRecord();
    void pickedDateIntoRecord();
    void save();
    void closeWithQuestion();
    void findCall(bool colour);
    void openCards(int page);
    QString adifFileName(bool forSaving);

    QDate shownDay_;         // the day the date text shows
    bool firstShow_ = true;
    dz::WorkedBeforeLine *workedBefore_ = nullptr;
};

extern TForm3 *Form3;
