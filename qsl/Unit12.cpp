#include "qsl/Unit12.h"

#include "qsl/CardSlot.h"

TForm12 *Form12 = nullptr;

TForm12::TForm12(QWidget *parent) : dz::FixedDialog(QStringLiteral("Form12"), QStringLiteral("Drukowanie karty QSL"), 792, 573, parent) {
    Image2 = new dz::CardSlot(QStringLiteral("Image2"), this);
    Image3 = new dz::CardSlot(QStringLiteral("Image3"), this);
    Image2->setGeometry(160, 96, 469, 295);
    Image3->setGeometry(160, 520, 469, 295);
}
