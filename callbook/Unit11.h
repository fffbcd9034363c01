#pragma once

#include <memory>

#include "callbook/CallbookLookup.h"
#include "controls/PlainWindow.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace dz {
class Cursor;
class DataSource;
class DBEdit;
class DBGrid;
class DBNavigator;
class DBText;
}  // namespace dz

// The callbook: look-up of Polish stations, browsing and correcting them, and transfer of the
// found one into the QSO being logged in the main window.
class TForm1Call : public dz::FixedDialog {
    Q_OBJECT
public:
    explicit TForm1Call(QWidget *parent = nullptr);
    ~TForm1Call() override;

    // The operator's own call sign at the top right shows the station data window's record.
    void linkStation(dz::DataSource *station);

    // The web page of the person who supplied the callbook data, opened by a click on the call
    // sign in the thanks; our own choice: the Polish amateur radio union, which keeps such lists.
    static const char *const kSupplierPage;

    // Handlers.
    void FormCreate();
    void Edit1KeyDown(int key);
    void SpeedButton1Click();
    void SpeedButton4Click();
    void SpeedButton2Click();
    void Panel6Click();
    void Panel1Click();
    void DBEdit1Change();
    void DBEdit2Change();
    void Label10Click();
    void SpeedButton3Click();

    std::unique_ptr<dz::Cursor> Table1;  // the callbook, in call-sign order
    dz::DataSource *DataSource1;

    QFrame *Panel2;  // tool bar
    dz::DBNavigator *DBNavigator1;
    QPushButton *SpeedButton2;
    dz::DBText *DBText1;
    QFrame *Panel1;  // the main area
    QLabel *Label2, *Label3, *Label4, *Label5, *Label6;
    QFrame *Bevel2;
    dz::DBEdit *DBEdit1, *DBEdit2, *DBEdit3, *DBEdit4, *DBEdit5;
    QLabel *Label8, *Label7;  // the title and its shadow
    QFrame *Panel4;           // status line
    QLabel *Label1;
    QFrame *Panel6;  // the thanks
    QLabel *Label9, *Label10, *Label11;
    dz::DBGrid *DBGrid1;
    QFrame *Panel3;  // search bar
    QLabel *Label22;
    QLineEdit *Edit1;
    QPushButton *SpeedButton1, *SpeedButton4, *SpeedButton3;
    QFrame *Panel5;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildToolBar();
    void buildStation();
    void buildInfo();
    void buildSearchAndGrid();
    void connectHandlers();
    void find(dz::callbook::SearchBy by);
    void report(const dz::callbook::Status &status);
};

extern TForm1Call *Form1Call;
