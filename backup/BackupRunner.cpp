#include "backup/BackupRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>

#include "backup/Backup.h"
#include "controls/Messages.h"

namespace dz::backup {

Runner::Runner(QObject *parent) : QObject(parent) {}

Runner::~Runner() {
    // The worker writes into this object; it must be gone first.
    if (thread_) thread_->wait();
    delete thread_;
}

bool Runner::start(const QString &workDir) {
    if (thread_) return false;
    thread_ = QThread::create([this, workDir] {
        QString error;
        copy_ = makeBackup(workDir, &error);
        error_ = error;
    });
    connect(thread_, &QThread::finished, this, &Runner::done);
    thread_->start(QThread::LowPriority);
    return true;
}

void Runner::done() {
    if (!thread_) return;
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    emit finished(copy_, error_);
}

void Runner::wait(QWidget *parent) {
    if (!thread_) return;
    QProgressDialog progress(QStringLiteral("Zapisywanie kopii zapasowej dziennika..."), QString(), 0, 0, parent);
    progress.setObjectName(QStringLiteral("BackupProgress"));
    progress.setWindowTitle(QStringLiteral("Dazudadu"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setCancelButton(nullptr);
    progress.setMinimumDuration(300);
    progress.setValue(0);
    // Nothing the operator does may start another command meanwhile. Not a nested event loop: a
    // request to end the program would end that early, and this runs after the program's own.
    while (thread_) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
}

Runner &runner() {
    static Runner *r = new Runner;  // lives to the end of the process, so no worker outlives it
    return *r;
}

QString backUpAndWait(const QString &workDir, QWidget *parent) {
    Runner &r = runner();
    r.wait(parent);
    QString error;
    const auto seen = QObject::connect(&r, &Runner::finished, [&](const QString &, const QString &e) { error = e; });
    r.start(workDir);
    r.wait(parent);
    QObject::disconnect(seen);
    return error;
}

QString failedText(const QString &why) {
    return QStringLiteral("Nie udało się zapisać kopii zapasowej dziennika: %1. Dziennik pozostał bez zmian").arg(why);
}

void backupAtEnd(QWidget *parent) {
    const QString error = backUpAndWait(QDir::currentPath(), parent);
    if (!error.isEmpty()) showError(failedText(error), parent);
}

}  // namespace dz::backup
