#include "about/Unit7.h"

TForm7 *Form7 = nullptr;

TForm7::TForm7(QWidget *parent) : dz::FixedDialog(QStringLiteral("Form7"), QStringLiteral("O mnie"), 315, 225, parent) {}
