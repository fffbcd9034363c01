/*
 * Holds the program-wide Messages instance used by the rest of the code. It starts as the real
 * message boxes, and a test can swap it through setMessages. showError formats the text with
 * errorBoxText and routes it to that instance.
 */
#include "controls/Messages.h"

#include <QApplication>

namespace dz {

namespace {
MessageBoxes realBoxes;
Messages *current = &realBoxes;
}  // namespace

Messages &messages() { return *current; }

Messages *setMessages(Messages *m) {
    Messages *old = current;
    // Passing null restores the real boxes instead of leaving no instance installed.
    current = m ? m : &realBoxes;
    return old;
}

QMessageBox::StandardButton MessageBoxes::ask(QWidget *parent, const QString &text, const QString &caption,
                                              QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                              QMessageBox::StandardButton defaultButton) {
    QMessageBox box(icon, caption, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    // Escape maps to Cancel only when a Cancel button is offered.
    if (buttons.testFlag(QMessageBox::Cancel)) box.setEscapeButton(QMessageBox::Cancel);
    return QMessageBox::StandardButton(box.exec());
}

void MessageBoxes::error(QWidget *parent, const QString &text) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Dazudadu"), text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.exec();
}

QString errorBoxText(const QString &message) {
    // Example: "Key violation" ends in 'n', which sorts after '.', so it becomes "Key violation.";
    // a message ending in '.' or '!' or ')' is left as is.
    if (!message.isEmpty() && message.back() > QLatin1Char('.')) return message + QLatin1Char('.');
    return message;
}

void showError(const QString &message, QWidget *parent) {
    messages().error(parent ? parent : QApplication::activeWindow(), errorBoxText(message));
}

}  // namespace dz
