#pragma once

#include <QPalette>
#include <QStringList>

class QApplication;

namespace dz::app {

// The windows' font, with the substitutes for the fonts they name, and the silver palette.
void installLook(QApplication &app);
QPalette silverPalette();

// The name the task bar shows, and the program's picture; the windows' captions stay their own.
void nameApplication(QApplication &app);

// Title, Polish translations of Qt's own dialogs, and the font mapping: before any window.
void prepare(QApplication &app);

// Creates the ten windows once each, in their fixed order, each opening its tables. When a table
// cannot be opened, shows the engine's message in the error box and on standard error, destroys
// what was made, and returns false.
bool createForms();
void destroyForms();

// The global names of the windows in the order they were created, for checking the order.
const QStringList &creationOrder();

}  // namespace dz::app
