/*
 * Checks that resolveTablePath finds a table file whatever the separators or letter case of its
 * name. Three empty files are created under a temporary base, and each spelling must resolve to
 * the file's on-disk spelling. A name that matches no file keeps its case but gets forward
 * slashes.
 */
#include "data/TablePath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(TablePath, EverySpellingOfANameReachesTheSameFile) {
    QTemporaryDir tmp;
    QDir(tmp.path()).mkpath(QStringLiteral("dane"));
    QDir(tmp.path()).mkpath(QStringLiteral("stacje"));
    for (const char *f : {"dane/radiostacja.DB", "stacje/sp.dbf", "stacje/SP.MDX"}) {
        QFile file(tmp.filePath(QString::fromLatin1(f)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    struct Case {
        const char *written;
        const char *onDisk;
    } cases[] = {
        {"dane\\radiostacja.DB", "dane/radiostacja.DB"},
        {"dane\\radiostacja.db", "dane/radiostacja.DB"},
        {"DANE/RADIOSTACJA.DB", "dane/radiostacja.DB"},
        {"stacje/sp.dbf", "stacje/sp.dbf"},
        {"STACJE/SP.MDX", "stacje/SP.MDX"},
        {"stacje/sp.mdx", "stacje/SP.MDX"},
        {"dane/brak.db", "dane/brak.db"},      // missing: returned as written
        {"brak\\x.db", "brak/x.db"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(dz::resolveTablePath(QString::fromLatin1(c.written), tmp.path()),
                  tmp.filePath(QString::fromLatin1(c.onDisk)))
            << c.written;
}
