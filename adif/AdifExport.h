#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace dz::adif {

struct ExportOptions {
    // Only the QSOs whose call sign is exactly this one (as the log's search shows them).
    std::optional<QString> onlyCall;
    // Called now and then with the QSOs written and their number; returning false cancels.
    std::function<bool(qint64 done, qint64 total)> progress;
};

struct ExportSummary {
    qint64 written = 0;
    bool cancelled = false;  // no file was written
};

// Writes the log of the data directory `dataDir` to `fileName`, as ADX when it ends in ".adx"
// and ADI otherwise, in the log's order. The file appears only when it is whole: a failure or a
// cancel leaves what was there before. Throws Failure.
ExportSummary exportFile(const QString &dataDir, const QString &fileName, const ExportOptions &options = {});

}  // namespace dz::adif
