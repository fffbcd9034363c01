#pragma once

#include <QStringList>

#include <stdexcept>

namespace dz::setup {

// A failure that stopped the set-up; what this run had created is already removed.
class SetupError : public std::runtime_error {
public:
    explicit SetupError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// Paths relative to the working directory, spelt as they are on disk.
struct Report {
    QStringList created;
    QStringList refused;  // already there, left untouched
};

// Creates below `dir` the program's tables (the log and the station record in SQLite, the
// callbook in dBase with its index file), making the folders as needed. A file that already
// exists is never opened; the others are still created. With `demo`, the tables made by this
// run are filled with a small made-up data set. Throws SetupError, after removing what this
// run had made.
Report createTables(const QString &dir, bool demo);

}  // namespace dz::setup
