#include "qsl/Unit12.h"

TForm12 *Form12 = nullptr;

TForm12::TForm12(QWidget *parent) : dz::FixedDialog(QStringLiteral("Form12"), QStringLiteral("Drukowanie karty QSL"), 792, 573, parent) {}
