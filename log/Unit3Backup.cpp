// The main log window's backup commands: a copy of the log on demand, and bringing one back.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <memory>

#include "backup/Backup.h"
#include "backup/BackupRunner.h"
#include "backup/RestoreDlg.h"
#include "controls/Guard.h"
#include "controls/Messages.h"
#include "controls/Window.h"
#include "data/Cursor.h"
#include "data/FieldConvert.h"
#include "log/Unit3.h"
#include "log/WorkedBeforeLine.h"
#include "station/Unit4.h"

void TForm3::buildBackupMenu() {
    // Into the menu "&Dazudadu", before its closing item.
    QMenu *log = menuBar()->actions().constFirst()->menu();
    const auto item = [&](const char *name, const QString &text, const char *icon) {
        auto *a = new QAction(dz::icon(icon), text, this);
        a->setObjectName(QString::fromLatin1(name));
        log->insertAction(Zamknijdazudadu1, a);
        return a;
    };
    Kopiazapasowa1 = item("Kopiazapasowa1", QStringLiteral("&Kopia zapasowa"), "backup");
    Przywrzkopii1 = item("Przywrzkopii1", QStringLiteral("&Przywróć z kopii..."), "restore");
    log->insertSeparator(Zamknijdazudadu1);
    connect(Kopiazapasowa1, &QAction::triggered, this, dz::handler(this, &TForm3::Kopiazapasowa1Click));
    connect(Przywrzkopii1, &QAction::triggered, this, dz::handler(this, &TForm3::Przywrzkopii1Click));
    // An import first copies the log, so that it can be undone; without a copy it does not start.
    beforeImport = [this](QString *error) {
        const QString why = dz::backup::backUpAndWait(QDir::currentPath(), this);
        if (!why.isEmpty()) *error = dz::backup::failedText(why);
        return why.isEmpty();
    };
}

void TForm3::Kopiazapasowa1Click() {
    dz::backup::Runner &runner = dz::backup::runner();
    if (runner.isRunning()) return;  // the copy being made reports when it is done
    // The copy is made in the background; typing goes on, and its result is reported when done.
    auto reported = std::make_shared<QMetaObject::Connection>();
    *reported = connect(&runner, &dz::backup::Runner::finished, this,
                        [this, reported](const QString &copy, const QString &error) {
                            disconnect(*reported);
                            if (!error.isEmpty()) {
                                dz::showError(dz::backup::failedText(error), this);
                                return;
                            }
                            dz::messages().ask(this,
                                               QStringLiteral("Kopia zapasowa dziennika została zapisana w pliku %1.")
                                                   .arg(QDir::toNativeSeparators(copy)),
                                               QStringLiteral("Kopia zapasowa"), QMessageBox::Information,
                                               QMessageBox::Ok, QMessageBox::Ok);
                        });
    runner.start(QDir::currentPath());
}

void TForm3::Przywrzkopii1Click() {
    const QString workDir = QDir::currentPath();
    TRestoreDlg dialog(workDir, this);
    if (dialog.exec() != QDialog::Accepted) return;
    const auto copy = dialog.chosen();
    if (!copy) return;
    const QString when =
        dz::convert::dateText(copy->when.date()) + QLatin1Char(' ') + dz::convert::timeText(copy->when.time());
    const auto answer = dz::messages().ask(
        this,
        QStringLiteral("Czy przywrócić dziennik z kopii z %1?\nBieżący dziennik zostanie najpierw zapisany jako "
                       "kopia zapasowa, więc przywrócenie można cofnąć.")
            .arg(when),
        QStringLiteral("Przywróć z kopii"), QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes) return;

    // A record still being typed would be lost by the restore: it is saved, and so is kept in the
    // copy of the current log. A refused post stops the restore here.
    if (Table1->isEditing()) save();
    if (Form4 && Form4->Table1->isEditing()) Form4->Table1->post();
    QString error = dz::backup::backUpAndWait(workDir, this);
    if (!error.isEmpty()) {
        dz::showError(dz::backup::failedText(error) + QStringLiteral(". Dziennika nie przywrócono"), this);
        return;
    }
    const bool restored = dz::backup::restore(workDir, *copy, &error);
    Table1->refresh();
    if (Form4) Form4->Table1->refresh();
    workedBefore_->schedule();
    if (!restored) {
        dz::showError(QStringLiteral("Nie udało się przywrócić kopii: %1").arg(error), this);
        return;
    }
    dz::messages().ask(this, QStringLiteral("Dziennik przywrócono z kopii z %1.").arg(when),
                       QStringLiteral("Przywróć z kopii"), QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok);
}
