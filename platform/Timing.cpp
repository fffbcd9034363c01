#include "platform/Timing.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdio>

Q_LOGGING_CATEGORY(lcTiming, "dazudadu.timing", QtWarningMsg)

namespace dz::timing {

namespace {
// Written straight to stderr in a fixed form: a message pattern set by the user must not change
// the lines that scripts read.
Sink &sink() {
    static Sink s = [](const QString &line) {
        std::fputs(qPrintable(line + QLatin1Char('\n')), stderr);
        std::fflush(stderr);
    };
    return s;
}

QElapsedTimer &programStart() {
    static QElapsedTimer t;
    if (!t.isValid()) t.start();  // a test or tool that never marked its start counts from first use
    return t;
}

// Waits for one paint event of its widget; the report follows once that paint has ended.
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget *w, const char *op, qint64 start, std::function<QString()> details)
        : QObject(w), op_(op), start_(start), details_(std::move(details)) {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                const qint64 ns = nsSinceProgramStart() - start_;
                report(op_, ns, details_ ? details_() : QString());
                deleteLater();
            });
        }
        return false;
    }

private:
    const char *op_;
    qint64 start_;
    std::function<QString()> details_;
};
}  // namespace

void report(const char *operation, qint64 nanoseconds, const QString &details) {
    QString line =
        QStringLiteral("timing: %1 %2 ms").arg(QLatin1String(operation)).arg(double(nanoseconds) / 1e6, 0, 'f', 1);
    if (!details.isEmpty()) line += QLatin1Char(' ') + details;
    sink()(line);
}

Sink setSink(Sink s) {
    Sink previous = std::move(sink());
    sink() = std::move(s);
    return previous;
}

void markProgramStart() {
    programStart().start();
}

void reportAfterPaint(QWidget *widget, const char *operation, qint64 startNs, std::function<QString()> details) {
    if (enabled() && widget) new PaintWatch(widget, operation, startNs, std::move(details));
}

qint64 nsSinceProgramStart() {
    return programStart().nsecsElapsed();
}

}  // namespace dz::timing
