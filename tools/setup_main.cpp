/*
 * Parses the command line of a set-up tool, calls createTables once and prints one line for each
 * created or refused file, with its path joined to the given directory and written in the
 * platform's separators. Exit code 0 means every table was made. Code 1 means at least one table
 * was left untouched or the run threw. Code 2 means the arguments were wrong.
 */
#include "tools/Setup.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

void print(FILE *to, const QString &line) {
    // Encodes in the local 8-bit encoding, so the console gets paths in the system's own character
    // set.
    std::fputs((line + QLatin1Char('\n')).toLocal8Bit().constData(), to);
}

int usage(FILE *to, int code) {
    print(to, QStringLiteral("usage: dazudadu-setup DIR [--demo]\n"
                             "Creates the tables of Dazudadu below DIR: dane/dazudadu.db, dane/radiostacja.DB,\n"
                             "stacje/sp.dbf and stacje/SP.MDX. A table that already exists is left untouched.\n"
                             "  --demo  fill the tables it creates with a small made-up data set"));
    return code;
}

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QString dir;
    bool demo = false;
    // mid(1) drops the program name. Arguments are handled in order, so in "DIR -h" the help is
    // printed to stdout with code 0.
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (const QString &a : args) {
        if (a == QLatin1String("--demo")) demo = true;
        else if (a == QLatin1String("--help") || a == QLatin1String("-h")) return usage(stdout, 0);
        else if (a.startsWith(QLatin1Char('-')) || !dir.isNull() || a.isEmpty()) return usage(stderr, 2);
        else dir = a;
    }
    if (dir.isNull()) return usage(stderr, 2);

    const QDir where(dir);
    try {
        const dz::setup::Report report = dz::setup::createTables(dir, demo);
        for (const QString &f : report.created)
            print(stdout, QStringLiteral("created %1").arg(QDir::toNativeSeparators(where.filePath(f))));
        for (const QString &f : report.refused)
            print(stdout, QStringLiteral("%1 already exists, left untouched").arg(QDir::toNativeSeparators(where.filePath(f))));
        // Created files are kept, but a single refused file is enough to make the exit code 1.
        return report.refused.isEmpty() ? 0 : 1;
    } catch (const std::exception &e) {
        print(stderr, QStringLiteral("dazudadu-setup: %1; nothing of this run was kept").arg(QString::fromUtf8(e.what())));
        return 1;
    }
}
