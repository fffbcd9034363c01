#pragma once

#include "controls/PlainWindow.h"

namespace dz {
class CardSlot;
}

// QSL card printing: a sheet of two cards.
class TForm12 : public dz::FixedDialog {
    Q_OBJECT
public:
    explicit TForm12(QWidget *parent = nullptr);

    dz::CardSlot *Image2;  // card slot 1: the card shown when the window opens
    dz::CardSlot *Image3;  // card slot 2: the card kept by the designs dialog
};

extern TForm12 *Form12;
