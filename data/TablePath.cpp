/*
 * Resolves a table name to a file path, matching one path component at a time without regard to
 * letter case. The path as written is tried first. Otherwise it walks from the base directory, or
 * from the root for an absolute name, replacing each component with the directory entry matchEntry
 * finds.
 */
#include "data/TablePath.h"

#include <QDir>
#include <QFileInfo>

namespace dz {

namespace {
// The entry of `dir` named `part`, exactly if it exists, else the only one equal ignoring case.
QString matchEntry(const QDir &dir, const QString &part) {
    // An exact match is tried first, which avoids listing the directory. When several entries
    // differ only in case, the first one in entryList's order is returned.
    if (QFileInfo::exists(dir.filePath(part))) return part;
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &e : entries)
        if (e.compare(part, Qt::CaseInsensitive) == 0) return e;
    return {};
}
}  // namespace

QString resolveTablePath(const QString &name, const QString &baseDir) {
    QString written = name;
    written.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString base = baseDir.isEmpty() ? QDir::currentPath() : baseDir;
    const QDir root(base);
    const QString asWritten = QDir::isAbsolutePath(written) ? written : root.filePath(written);
    // Fast path: the name exists as written.
    if (QFileInfo::exists(asWritten)) return QDir::cleanPath(asWritten);

    QDir dir = QDir::isAbsolutePath(written) ? QDir(QStringLiteral("/")) : root;
    const QStringList parts = written.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) {
        const QString found = matchEntry(dir, parts[i]);
        // "dane\radiostacja.DB" with a folder "Dane" holding "radiostacja.db" gives
        // base/Dane/radiostacja.db. One missing component returns the as-written path.
        if (found.isEmpty()) return QDir::cleanPath(asWritten);
        if (i + 1 == parts.size()) return QDir::cleanPath(dir.filePath(found));
        dir = QDir(dir.filePath(found));
    }
    // Reached only when there are no components, e.g. for an empty name or "/".
    return QDir::cleanPath(asWritten);
}

}  // namespace dz
