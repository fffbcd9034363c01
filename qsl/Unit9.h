#pragma once

#include "controls/PlainWindow.h"

class QLabel;
class QTabWidget;

// The QSL card designs: three card faces on three pages.
class TPagesDlg : public dz::FixedDialog {
    Q_OBJECT
public:
    explicit TPagesDlg(QWidget *parent = nullptr);

    QTabWidget *PageControl1;
    QWidget *TabSheet1;  // "QSL1"
    QWidget *TabSheet2;  // "QSL2"
    QWidget *TabSheet3;  // "QSL3"
    // The QSL request on each design; the main log window sets it from the QSL-received flag.
    QLabel *Label3;
    QLabel *Label20;
    QLabel *Label38;
};

extern TPagesDlg *PagesDlg;
