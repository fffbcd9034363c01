#pragma once

#include "data/Cursor.h"
#include "data/TableDefs.h"
#include "tools/Setup.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace dz::test {

// A temporary working directory holding the program's tables, made by the set-up tool's code.
struct TempTables {
    QTemporaryDir dir;
    explicit TempTables(bool demo = false) { setup::createTables(dir.path(), demo); }
    QString path(const QString &name) const { return dir.filePath(name); }
    std::unique_ptr<Cursor> open(const tables::TableDef &def) const {
        return Cursor::open(dir.filePath(def.fileName), &def);
    }
};

// Runs the body with the working directory set to `dir`, as the program runs.
struct WorkingDir {
    QString old = QDir::currentPath();
    explicit WorkingDir(const QString &dir) { QDir::setCurrent(dir); }
    ~WorkingDir() { QDir::setCurrent(old); }
};

// The message an EngineError carried, or "" when the call did not throw.
template <typename F>
QString errorOf(F &&f) {
    try {
        f();
    } catch (const EngineError &e) {
        return e.message();
    }
    return {};
}

}  // namespace dz::test
