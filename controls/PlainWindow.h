#pragma once

#include <QDialog>

namespace dz {

// A modal window of fixed client size with system menu and minimise button only, centred when
// shown: the shape shared by the program's secondary windows.
class FixedDialog : public QDialog {
    Q_OBJECT
public:
    FixedDialog(const QString &objectName, const QString &caption, int width, int height, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
};

}  // namespace dz
