#pragma once

#include "controls/PlainWindow.h"

// About the program.
class TForm8 : public dz::FixedDialog {
    Q_OBJECT
public:
    explicit TForm8(QWidget *parent = nullptr);
};

extern TForm8 *Form8;
