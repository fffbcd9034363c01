#pragma once

#include <QDialog>
#include <functional>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QPrinter;
class QScrollArea;
class QToolButton;

namespace dz {
class CardSlot;
class DBText;
}  // namespace dz

// QSL card printing: a white sheet with two cards, the card just shown by the designs dialog and
// the one kept earlier, in a page-width or a whole-page view; printed, saved or loaded.
class TForm12 : public QDialog {
    Q_OBJECT
public:
    explicit TForm12(QWidget *parent = nullptr);

    // The printer jobs go to; the program's current printer unless a test gives its own.
    QPrinter *Printer;
    // The dialogs, as seams: each returns the operator's choice (false or an empty name when
    // cancelled). Tests put their own choices here.
    std::function<bool()> PrintDialog1;
    std::function<void()> PrinterSetupDialog1;
    std::function<QString()> OpenPictureDialog1;
    std::function<QString()> SavePictureDialog1;
    QString OpenPictureDialog1FileName = QStringLiteral("qsl/qsl");
    QString SavePictureDialog1FileName = QStringLiteral("qsl/qsl");

    // Handlers.
    void FormShow();
    void SpeedButton3Click();  // page width view
    void SpeedButton2Click();  // whole page view
    void SpeedButton1Click();  // close
    void Drukowanie1Click();   // print, after the print dialog
    void ToolButton4Click();   // print at once
    void Otwrz1Click();
    void ToolButton2Click();
    void OtwrzQSL21Click();
    void Zapiszjako1Click();
    void ToolButton3Click();
    void Zapisz1Click();
    void Ustawieniestrony1Click();

    // The page, drawn on `printer` as one job.
    void printSheet(QPrinter &printer);

    QMenuBar *MainMenu1;
    QMenu *KartaQSL1;
    QAction *Otwrz1, *OtwrzQSL21, *Zapiszjako1, *Zapisz1, *Ustawieniestrony1, *Drukowanie1;
    QWidget *Client;  // below the menu bar
    QFrame *ToolBar1;
    QFrame *ToolButton1;  // the divider
    QToolButton *ToolButton2, *ToolButton3, *ToolButton4, *SpeedButton2, *SpeedButton3, *SpeedButton1;
    dz::DBText *DBText1;
    QScrollArea *ScrollBox1;
    QWidget *Sheet;        // the scroll box's contents
    dz::CardSlot *Image1;  // the white sheet
    dz::CardSlot *Image2;  // card slot 1: the card shown when the window opens
    QLabel *Label1;
    dz::CardSlot *Image3;  // card slot 2: the card kept by the designs dialog
    QLabel *Label2;
    QFrame *Panel1;  // the grey strip below the sheet

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildMenu();
    void buildToolBar();
    void buildSheet();
    void connectHandlers();
    void setView(bool pageWidth);
    void openInto(dz::CardSlot *slot);
    void save(dz::CardSlot *slot);
    void fillEmptySlots();
};

extern TForm12 *Form12;
