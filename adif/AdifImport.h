#pragma once

#include "adif/AdifRecord.h"

#include <QString>

#include <functional>
#include <map>

namespace dz::adif {

// Something of one record worth telling: a refusal with its reason, or a cut field.
struct Problem {
    Position at;
    QString text;
};

struct ImportSummary {
    qint64 records = 0;  // records read from the file
    qint64 added = 0;
    qint64 duplicates = 0;  // skipped: already in the log
    qint64 refused = 0;
    qint64 cuts = 0;
    std::vector<Problem> refusals;  // the first kListed of each, in file order
    std::vector<Problem> cutList;
    std::map<QByteArray, qint64> unused;  // fields with no place in the log, by name
    bool cancelled = false;               // nothing was added
    static constexpr size_t kListed = 1000;
};

struct ImportOptions {
    // Runs before the log is touched; returning false refuses the import with the error given.
    std::function<bool(QString *error)> beforeImport;
    // Called now and then with the bytes read and the file's size; returning false cancels.
    std::function<bool(qint64 done, qint64 total)> progress;
};

// Reads the ADIF file (ADX by its ".adx" name) into the log of the data directory `dataDir` in
// one transaction: all of it or, on a damaged file, a failure or a cancel, nothing. A record
// that is whole but unusable is refused and the rest imported. Throws Failure.
ImportSummary importFile(const QString &dataDir, const QString &fileName, const ImportOptions &options = {});

// The summary as the operator reads it, listing at most `maxLines` refusals and cuts.
QString describe(const ImportSummary &s, int maxLines);

}  // namespace dz::adif
