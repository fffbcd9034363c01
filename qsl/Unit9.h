#pragma once

#include "controls/PlainWindow.h"

// The QSL card designs.
class TPagesDlg : public dz::FixedDialog {
    Q_OBJECT
public:
    explicit TPagesDlg(QWidget *parent = nullptr);
};

extern TPagesDlg *PagesDlg;
