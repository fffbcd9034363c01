/*
 * Gives secondary windows a fixed client size and a title bar with only system menu, minimise and
 * close, and centres the window on screen each time it is shown.
 */
#include "controls/PlainWindow.h"

#include "controls/Window.h"

namespace dz {

FixedDialog::FixedDialog(const QString &objectName, const QString &caption, int width, int height, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setObjectName(objectName);
    setWindowTitle(caption);
    setFixedClient(this, width, height);
}

void FixedDialog::showEvent(QShowEvent *event) {
    // Centring happens before the base class shows the window, so the window appears directly at
    // its centred place.
    centreOnScreen(this);
    QDialog::showEvent(event);
}

}  // namespace dz
