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

QIcon icon(const char *name) {
    // Both sizes by hand: Qt adds the double only when the screen at hand is high-dpi, and a window
    // may move to one later.
    const QString base = QStringLiteral(":/icons/") + QLatin1String(name);
    QIcon i;
    i.addFile(base + QStringLiteral(".png"), QSize(16, 16));
    i.addFile(base + QStringLiteral("@2x.png"), QSize(32, 32));
    return i;
}

}  // namespace dz
