#pragma once

#include "controls/PlainWindow.h"

// About the author.
class TForm7 : public dz::FixedDialog {
    Q_OBJECT
public:
    explicit TForm7(QWidget *parent = nullptr);
};

extern TForm7 *Form7;
