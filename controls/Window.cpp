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

void setColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour) {
    QPalette p = widget->palette();
    p.setColor(role, colour);
    widget->setPalette(p);
}

void setSilver(QWidget *widget) {
    setColour(widget, QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    widget->setAutoFillBackground(true);
}

QIcon icon(const char *name) { return QIcon(QStringLiteral(":/icons/%1.png").arg(QLatin1String(name))); }

}  // namespace dz
