#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace dz::backup {

// How many copies are kept; each new one removes those beyond the newest.
constexpr int kKept = 20;

// One saved copy: the log's file and, beside it, the station table's file of the same moment.
struct Copy {
    QString log;      // full path of dazudadu-YYYYMMDD-HHMMSS.db
    QString station;  // full path of radiostacja-YYYYMMDD-HHMMSS.DB, empty when it is missing
    QDateTime when;
    QString stamp;  // "YYYYMMDD-HHMMSS", with "-N" when two copies fell into one second
};

// The folder of the copies below a working directory: dane/kopie.
QString folder(const QString &workDir);

// Copies the log and the station table of `workDir` into the copies' folder, consistently even
// while another connection writes, then removes copies beyond the newest kKept. Never writes to
// the tables themselves; a copy that fails is removed. Returns the new copy's log path, or an
// empty string with the reason in `error`. Safe to call from any thread.
QString makeBackup(const QString &workDir, QString *error, const QDateTime &when = QDateTime::currentDateTime());

// The copies in the folder, newest first.
QList<Copy> list(const QString &workDir);

// QSOs in a copy of the log; -1 when it cannot be read.
qint64 countQsos(const QString &logCopy);

// While a copy is held, no new copy pushes it out of the folder: a restore backs the log in use
// up first, and that must not remove the copy about to be restored.
class Hold {
public:
    explicit Hold(const Copy &copy);
    ~Hold();
    Hold(const Hold &) = delete;
    Hold &operator=(const Hold &) = delete;

private:
    QString log_;
};

// Removes all but the newest `keep` copies (and those held).
void rotate(const QString &workDir, int keep = kKept);

// Puts the copy's contents into the working directory's tables, each as one transaction (a
// table that cannot be written keeps what it had). The caller backs the current tables up first.
bool restore(const QString &workDir, const Copy &copy, QString *error);

// Copies the SQLite database `from` into the new file `to` with SQLite's online backup, in steps
// of `pagesPerStep` pages that let a writer in between; the half-written file is removed on failure.
bool copyDatabase(const QString &from, const QString &to, QString *error, int pagesPerStep = 1024);

}  // namespace dz::backup
