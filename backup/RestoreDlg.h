#pragma once

#include <QDialog>
#include <memory>
#include <optional>

#include "backup/Backup.h"

class QLabel;
class QPushButton;
class QTreeWidget;

// Lists the saved copies of the log (date, time, number of QSOs), newest first, and lets the
// operator choose the one to bring back. The restoring itself is done by whoever opened it.
class TRestoreDlg : public QDialog {
    Q_OBJECT
public:
    explicit TRestoreDlg(const QString &workDir, QWidget *parent = nullptr);

    // The copy chosen with "&Przywróć", once the dialog was accepted.
    std::optional<dz::backup::Copy> chosen() const;

    void ButtonPrzywrocClick();
    void ListView1DoubleClick();

    QLabel *Label1;
    QTreeWidget *ListView1;
    QPushButton *ButtonPrzywroc, *ButtonAnuluj;

private:
    QList<dz::backup::Copy> copies_;
    std::unique_ptr<dz::backup::Hold> hold_;  // the chosen copy, while the dialog lives
};
