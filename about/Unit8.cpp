#include "about/Unit8.h"

TForm8 *Form8 = nullptr;

TForm8::TForm8(QWidget *parent) : dz::FixedDialog(QStringLiteral("Form8"), QStringLiteral("O programie"), 193, 404, parent) {}
