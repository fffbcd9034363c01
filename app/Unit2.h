#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;

namespace dz {
class DBText;
class DataSource;
}  // namespace dz

// The log's cover page, laid out as the title page of a paper log: the station's data, each on
// a dotted line. Shown once on the way from the start screen to the main log window.
class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(QWidget *parent = nullptr);

    // The values follow the station data window's record; linked once that window exists.
    void linkStation(dz::DataSource *station);

    void SpeedButton1Click();

    QFrame *Bevel1;
    QFrame *Panel1;   // the white page
    QFrame *Bevel2;   // the page's inner, lowered bevel
    QLabel *Label1;   // "Dazudadu"
    QLabel *Label2;   // "AMATORSKIEJ RADIOSTACJI"
    QLabel *Label3;   // "Znak:"
    QLabel *Label4;   // "QTH:"
    QLabel *Label5;   // the caption under the operator's name
    QLabel *Label6;   // "Zezwolenie Nr :"
    QLabel *Label7;   // "z dnia : "
    QLabel *Label8;   // "Rozpoczęto dnia:"
    // The dotted lines, each under the value of the same number.
    QLabel *Dots1, *Dots2, *Dots3, *Dots4, *Dots5, *Dots6, *Dots7;
    dz::DBText *DBText1;  // Amatorskiej radiostacji
    dz::DBText *DBText2;  // Znak
    dz::DBText *DBText3;  // QTH
    dz::DBText *DBText4;  // Nazwisko
    dz::DBText *DBText5;  // Nr zezwolenia
    dz::DBText *DBText6;  // Z dnia
    dz::DBText *DBText7;  // Dazudadu rozpoczeto
    QPushButton *SpeedButton1;  // "&Dalej"

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
};

extern TForm2 *Form2;
