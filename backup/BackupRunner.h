#pragma once

#include <QObject>
#include <QString>

class QThread;
class QWidget;

namespace dz::backup {

// Runs one backup at a time in a worker thread with its own connections, so that a backup of a
// large log never holds up typing. Lives on the user-interface thread.
class Runner : public QObject {
    Q_OBJECT
public:
    explicit Runner(QObject *parent = nullptr);
    ~Runner() override;

    // Starts a backup of `workDir`; false when one is still running (it goes on and reports).
    bool start(const QString &workDir);
    bool isRunning() const { return thread_ != nullptr; }
    // Waits for the running backup while timers and painting go on (no input), with a progress
    // line over `parent` when it takes more than a moment. Returns at once when none runs.
    void wait(QWidget *parent);

signals:
    // `copy` is the new copy's log file, or empty with the reason in `error`.
    void finished(const QString &copy, const QString &error);

private:
    void done();

    QThread *thread_ = nullptr;
    QString copy_, error_;  // written by the worker before its thread ends
};

// The program's one runner.
Runner &runner();

// Backs `workDir` up and waits for it (joining a backup already running first), showing a
// progress line over `parent`. Returns the reason it failed, or an empty string.
QString backUpAndWait(const QString &workDir, QWidget *parent);

// The text of the error box for a failed backup.
QString failedText(const QString &why);

// At the program's end: a backup of the working directory, waited for; a failure is reported.
void backupAtEnd(QWidget *parent = nullptr);

}  // namespace dz::backup
