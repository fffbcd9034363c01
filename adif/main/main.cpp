// dazudadu-adif: the log's ADIF exchange for scripts and migrations. It opens no window, so it
// runs where there is no display.
#include "adif/AdifExport.h"
#include "adif/AdifImport.h"
#include "backup/Backup.h"
#include "backup/BackupRunner.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <atomic>
#include <csignal>
#include <cstdio>

#include <unistd.h>

namespace {

// Set only by the signal handlers and read by every progress callback, which is how an interrupted
// run ends.
std::atomic<bool> interrupted{false};

void print(FILE *to, const QString &line) {
    std::fputs((line + QLatin1Char('\n')).toLocal8Bit().constData(), to);
    // Flushed at once, so each line appears in order even when the output is piped.
    std::fflush(to);
}

// Returns the given code so that a caller can return usage(...) directly; help gives 0 and misuse
// gives 2.
int usage(FILE *to, int code) {
    print(to, QStringLiteral("usage: dazudadu-adif import DIR FILE\n"
                             "       dazudadu-adif export DIR FILE [--call CALL]\n"
                             "Imports the ADIF file FILE (.adi or .adx) into the log of the data directory DIR in one\n"
                             "transaction, or exports the log to FILE (.adx writes ADX, anything else ADI).\n"
                             "  --call CALL  export only the QSOs with this call sign\n"
                             "Exit code 0 on success, 1 on failure or interruption (the log is left as it was)."));
    return code;
}

// A progress line on stderr, redrawn in place when stderr is a terminal; Ctrl+C cancels.
std::function<bool(qint64, qint64)> progressLine(const char *what) {
    // Checked once, so a redirected stderr gets no progress text at all.
    const bool tty = isatty(fileno(stderr));
    // last starts at -1 so the first call always draws; later calls draw only when the whole
    // percent changes.
    return [what, tty, last = -1](qint64 done, qint64 total) mutable {
        // With 250 of 1000 done this gives 25; a total of 0 counts as complete.
        const int percent = total > 0 ? int(done * 100 / total) : 100;
        if (tty && percent != last) {
            std::fprintf(stderr, "\r%s: %3d%%", what, percent);
            if (percent == 100) std::fputc('\n', stderr);
            std::fflush(stderr);
        }
        last = percent;
        // Returning false asks the import or export to stop.
        return !interrupted.load();
    };
}

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("dazudadu-adif"));
    QCoreApplication::setApplicationVersion(QStringLiteral(DZ_VERSION));
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() == 1 && (args[0] == u"--help" || args[0] == u"-h")) return usage(stdout, 0);
    // --call is accepted only as the fourth of exactly five arguments, after export DIR FILE.
    const bool callGiven = args.size() == 5 && args[0] == u"export" && args[3] == u"--call";
    // A first argument other than import or export is misuse even with the right count.
    // Short-circuiting keeps args[0] from being read when the list is empty.
    if ((args.size() != 3 && !callGiven) || (args[0] != u"import" && args[0] != u"export")) return usage(stderr, 2);
    // The handlers are installed only after the arguments pass, so help and misuse keep the
    // default signal behaviour.
    std::signal(SIGINT, [](int) { interrupted = true; });
    std::signal(SIGTERM, [](int) { interrupted = true; });

    const QString &dir = args[1], &file = args[2];
    if (!QFileInfo(dir).isDir()) {
        print(stderr, QStringLiteral("dazudadu-adif: %1 nie jest katalogiem danych").arg(dir));
        return 1;
    }
    try {
        if (args[0] == u"import") {
            dz::adif::ImportOptions options;
            options.progress = progressLine("import");
            // A copy of the log first, so that an import can be undone; without one it does not start.
            options.beforeImport = [&dir](QString *error) {
                QString why;
                const QString copy = dz::backup::makeBackup(dir, &why);
                if (copy.isEmpty()) *error = dz::backup::failedText(why);
                else print(stdout, QStringLiteral("Kopia zapasowa: %1").arg(copy));
                return !copy.isEmpty();
            };
            const auto summary = dz::adif::importFile(dir, file, options);
            print(stdout, dz::adif::describe(summary, 100000));
            // A cancelled import still prints its summary, but exits with 1.
            return summary.cancelled ? 1 : 0;
        }
        dz::adif::ExportOptions options;
        options.progress = progressLine("eksport");
        if (callGiven) options.onlyCall = args[4];
        const auto summary = dz::adif::exportFile(dir, file, options);
        if (summary.cancelled) {
            print(stdout, QStringLiteral("Eksport przerwany: plik nie został zapisany."));
            return 1;
        }
        print(stdout, QStringLiteral("Zapisano QSO: %1 do pliku %2").arg(summary.written).arg(file));
        return 0;
    } catch (const std::exception &e) {
        print(stderr, QStringLiteral("dazudadu-adif: %1").arg(QString::fromUtf8(e.what())));
        return 1;
    }
}
