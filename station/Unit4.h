#pragma once

#include "controls/PlainWindow.h"

#include <functional>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QMenuBar;
class QPushButton;

namespace dz {
class Cursor;
class DataSource;
class DBComboBox;
class DBEdit;
class DBImage;
class DBNavigator;
}  // namespace dz

// The station data window; owns the station record every window shows. The record is the
// table's first row: nothing here moves to another row, adds or deletes one.
class TForm4 : public dz::FixedDialog {
    Q_OBJECT
public:
    explicit TForm4(QWidget *parent = nullptr);
    ~TForm4() override;

    // The open-picture dialog's filter; the first two entries offer bitmaps only.
    static QString pictureFilter();
    // Asks for the photograph's file and returns its name, empty when the operator cancels.
    // Tests put their own choice here.
    std::function<QString()> OpenPictureDialog1;

    // Handlers.
    void FormCreate();
    void Zapisz1Click();
    void SpeedButton2Click();
    void SpeedButton1Click();
    void Zamknij1Click();

    std::unique_ptr<dz::Cursor> Table1;  // the station table
    dz::DataSource *DataSource1;

    QMenuBar *MainMenu1;
    QAction *Zapisz1, *Zamknij1;
    QWidget *Client;  // the client area below the menu bar
    QFrame *Bevel1;
    QLabel *Label1;  // the heading
    dz::DBComboBox *DBComboBox1;  // Amatorskiej radiostacji
    dz::DBEdit *DBEdit1;          // Znak
    dz::DBComboBox *DBComboBox2;  // Lamany
    dz::DBEdit *DBEdit2;          // QTH
    dz::DBEdit *DBEdit3;          // Imie
    dz::DBEdit *DBEdit4;          // Nr zezwolenia
    dz::DBEdit *DBEdit5;          // Z dnia
    dz::DBEdit *DBEdit6;          // Dazudadu rozpoczeto
    dz::DBEdit *DBEdit7;          // Nazwisko
    dz::DBEdit *DBEdit8;          // Miasto
    dz::DBEdit *DBEdit9;          // Ulica
    dz::DBEdit *DBEdit10;         // Email
    dz::DBEdit *DBEdit11;         // Tel
    dz::DBEdit *DBEdit12;         // Strefa
    dz::DBEdit *DBEdit13;         // QTH_lok
    dz::DBEdit *DBEdit14;         // Antena
    dz::DBEdit *DBEdit15;         // TRX
    // Labels of the boxes above, in the same order.
    QLabel *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9, *Label10, *Label11,
        *Label12, *Label13, *Label14, *Label15, *Label16, *Label17, *Label18;
    dz::DBImage *DBImage1;  // Foto, the photograph
    dz::DBImage *DBImage2;  // Tlo_QSL, hidden: the card designs keep their backgrounds here
    dz::DBImage *DBImage3;  // Foto2, hidden
    dz::DBImage *DBImage4;  // Foto3, hidden
    dz::DBNavigator *DBNavigator1;  // the post button
    QLabel *Label19;                // "Zapisz" beside it
    QPushButton *SpeedButton2;      // "Dodaj swoje foto"
    QLabel *Label20;                // the note on the photograph's size
    QPushButton *SpeedButton1;      // "Zamknij"

private:
    void buildMenu();
    void buildControls();
    void setTabOrder();
};

extern TForm4 *Form4;
