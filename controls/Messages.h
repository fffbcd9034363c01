#pragma once

#include <QMessageBox>
#include <QString>

namespace dz {

// The one way the program asks the operator something or shows an error. The program installs
// message boxes; tests install a scripted seam and check what was asked.
class Messages {
public:
    virtual ~Messages() = default;
    virtual QMessageBox::StandardButton ask(QWidget *parent, const QString &text, const QString &caption,
                                            QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton) = 0;
    // The error box: `text` already as the operator reads it.
    virtual void error(QWidget *parent, const QString &text) = 0;
};

class MessageBoxes : public Messages {
public:
    QMessageBox::StandardButton ask(QWidget *parent, const QString &text, const QString &caption,
                                    QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton) override;
    void error(QWidget *parent, const QString &text) override;
};

Messages &messages();
// Installs `m` (not owned) and returns the one it replaces.
Messages *setMessages(Messages *m);

// The failing component's message as the error box shows it: a full stop is added when the last
// character sorts after the full stop.
QString errorBoxText(const QString &message);
void showError(const QString &message, QWidget *parent = nullptr);

}  // namespace dz
