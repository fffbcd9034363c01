#include "qsl/Unit9.h"

TPagesDlg *PagesDlg = nullptr;

TPagesDlg::TPagesDlg(QWidget *parent) : dz::FixedDialog(QStringLiteral("PagesDlg"), QStringLiteral("Karty QSL"), 583, 373, parent) {}
