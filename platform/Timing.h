#pragma once

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QString>
#include <functional>

class QWidget;

// Where the time goes: one line per operation on stderr, only when switched on with
// QT_LOGGING_RULES="dazudadu.timing=true". Off, a measurement costs one check of the category.
Q_DECLARE_LOGGING_CATEGORY(lcTiming)

namespace dz::timing {

inline bool enabled() {
    return lcTiming().isDebugEnabled();
}

// Prints "timing: <operation> <milliseconds> ms <details>".
void report(const char *operation, qint64 nanoseconds, const QString &details = {});

// Where the lines go; stderr unless a test catches them. Returns the previous sink.
using Sink = std::function<void(const QString &line)>;
Sink setSink(Sink sink);

// The program's start, taken when main is entered.
void markProgramStart();
qint64 nsSinceProgramStart();

// Measures from its making to report(), and only when the category is on.
class Stopwatch {
public:
    Stopwatch() {
        if (enabled()) timer_.start();
    }
    bool running() const { return timer_.isValid(); }
    qint64 nsecs() const { return timer_.isValid() ? timer_.nsecsElapsed() : 0; }
    void report(const char *operation, const QString &details = {}) {
        if (timer_.isValid()) timing::report(operation, timer_.nsecsElapsed(), details);
        timer_.invalidate();
    }

private:
    QElapsedTimer timer_;
};

// Reports `operation` once `widget` has finished its next paint, with the time since `startNs`
// on the program clock (nsSinceProgramStart) and the details that `details` gives then.
// Does nothing when the category is off.
void reportAfterPaint(QWidget *widget, const char *operation, qint64 startNs, std::function<QString()> details = {});

}  // namespace dz::timing
