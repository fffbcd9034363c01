#pragma once

#include <QIcon>
#include <QWidget>

namespace dz {

// A window of fixed client size, centred on the screen when shown, in the windows' default font.
void setFixedClient(QWidget *window, int width, int height);
void centreOnScreen(QWidget *window);
// A silver (light grey) background, as the windows have.
void setSilver(QWidget *widget);
// Sets one colour of a widget's palette, in every state.
void setColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour);

// One of the program's command pictures, ":/icons/NAME.png", with its high-dpi double.
QIcon icon(const char *name);

}  // namespace dz
