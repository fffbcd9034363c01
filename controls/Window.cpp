#include "controls/Window.h"

#include "platform/Fonts.h"

#include <QGuiApplication>
#include <QScreen>

namespace dz {

void setFixedClient(QWidget *window, int width, int height) {
    window->setFont(fonts::windowFont());
    window->setFixedSize(width, height);
}

void centreOnScreen(QWidget *window) {
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void setSilver(QWidget *widget) {
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
}

}  // namespace dz
