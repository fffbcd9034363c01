#pragma once

#include "controls/PlainWindow.h"

class QFrame;
class QLabel;
class QPushButton;

namespace dz {
class ScrollingPanel;
}

// About the author: a scrolling visiting card, a photograph and the author's web address.
class TForm7 : public dz::FixedDialog {
    Q_OBJECT
public:
    explicit TForm7(QWidget *parent = nullptr);

    void SpeedButton1Click();
    void Label1Click();
    void Label1MouseMove();
    void Panel2MouseMove();

    QFrame *Panel1;
    dz::ScrollingPanel *SecretPanel1;
    QLabel *Image1;
    QPushButton *SpeedButton1;  // "Zamknij"
    QFrame *Panel2;
    QLabel *Label1;  // the web address

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

extern TForm7 *Form7;
