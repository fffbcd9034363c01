#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;

namespace dz {
class DBText;
class DataSource;
}  // namespace dz

// The start screen: the program's main window; closing it ends the program.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);

    // The station texts follow the station data window's record; linked once that window exists.
    void linkStation(dz::DataSource *station);

    void SpeedButton1Click();
    void SpeedButton2Click();

    QFrame *Bevel1;
    QFrame *Panel1;
    QLabel *Image1;
    // Each text is drawn twice: a black shadow, then the white text over it.
    QLabel *Label1, *Label2;  // "Dazudadu"
    QLabel *Label3, *Label4;  // "AMATORSKIEJ RADIOSTACJI"
    QLabel *Label5, *Label6;  // "Znak:"
    QLabel *Label7, *Label8;  // "QTH:"
    dz::DBText *DBText1, *DBText2;  // Amatorskiej radiostacji (shadow, text)
    dz::DBText *DBText3, *DBText4;  // Znak
    dz::DBText *DBText5, *DBText6;  // QTH
    QPushButton *SpeedButton2;  // "&Wprowadż swoje dane"
    QPushButton *SpeedButton1;  // "&Dalej"

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
};

extern TForm1 *Form1;
