#pragma once

#include "ScriptedMessages.h"
#include "TempTables.h"

#include "app/Startup.h"
#include "log/Unit3.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace dz::test {

// The program's windows made over a fresh copy of the tables, with scripted questions.
struct ProgramFixture : ::testing::Test {
    TempTables tables;
    WorkingDir wd{tables.dir.path()};
    ScriptedMessages boxes;
    explicit ProgramFixture(bool demo = true) : tables(demo) {
        if (!app::createForms()) throw std::runtime_error("start-up failed");
    }
    ~ProgramFixture() override { app::destroyForms(); }
};

// Runs `open`, which shows a modal window, and returns the object name of the window that
// became modal (and what `inspect` said of it), closing it again.
inline QString modalOpenedBy(const std::function<void()> &open, const std::function<void(QWidget *)> &inspect = {}) {
    QString seen;
    QTimer poll;
    QElapsedTimer waited;
    waited.start();
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            seen = w->objectName();
            if (inspect) inspect(w);
            w->close();
        } else if (waited.elapsed() > 20000) {
            poll.stop();
        }
    });
    poll.start(10);
    open();
    return seen;
}

}  // namespace dz::test
