#pragma once

#include <QWidget>

class QPushButton;

// The log's cover page, shown once on the way from the start screen to the main log window.
class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(QWidget *parent = nullptr);
    void SpeedButton1Click();

    QPushButton *SpeedButton1;  // "&Dalej"

protected:
    void showEvent(QShowEvent *event) override;
};

extern TForm2 *Form2;
