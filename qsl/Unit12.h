#pragma once

#include "controls/PlainWindow.h"

// QSL card printing: a sheet of two cards.
class TForm12 : public dz::FixedDialog {
    Q_OBJECT
public:
    explicit TForm12(QWidget *parent = nullptr);
};

extern TForm12 *Form12;
