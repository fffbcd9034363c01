// The timing lines the program prints about itself when asked to.
#include <QLineEdit>
#include <QLoggingCategory>
#include <QTest>

#include "LogWindowFixture.h"
#include "platform/Timing.h"

using namespace dz;
using namespace dz::test;

namespace {

// Catches the timing lines and switches the category for one test.
struct TimingLines {
    QStringList lines;
    // The sink that was set before this one. The destructor puts it back, because the lambda below
    // holds this and must not outlive the object.
    timing::Sink previous;
    explicit TimingLines(bool on) {
        QLoggingCategory::setFilterRules(on ? QStringLiteral("dazudadu.timing=true")
                                            : QStringLiteral("dazudadu.timing=false"));
        previous = timing::setSink([this](const QString &line) { lines << line; });
    }
    ~TimingLines() {
        timing::setSink(previous);
        // An empty rule string clears the rule set in the constructor, so the switch does not
        // carry over into the next test.
        QLoggingCategory::setFilterRules(QString());
    }
    // Only the lines beginning with prefix, in the order they arrived.
    QStringList starting(const QString &prefix) const {
        QStringList found;
        for (const QString &l : lines)
            if (l.startsWith(prefix)) found << l;
        return found;
    }
};

struct Timing : ProgramFixture {
    Timing() { Form3->show(); }
    void searchFor(const QString &call) {
        Form3->Edit1->setText(call);
        QTest::keyClick(Form3->Edit1, Qt::Key_Return);
    }
};

TEST_F(Timing, ASearchPrintsOneLineWithTheCallSignAndTheRowsWhenSwitchedOn) {
    TimingLines caught(true);
    searchFor(QStringLiteral("SP2QXZ"));
    const QStringList found = caught.starting(QStringLiteral("timing: search "));
    // There must be exactly one search line per search. On failure every caught line is printed.
    ASSERT_EQ(found.size(), 1) << caught.lines.join(QLatin1Char('\n')).toStdString();
    const auto rows = Form3->Table1->recordCount();
    ASSERT_GT(rows, 0);
    // For example "timing: search 12.3 ms call=SP2QXZ rows=4 records=120", with one decimal of
    // milliseconds. Rows is then compared with recordCount and records with tableCount.
    const QRegularExpression form(QStringLiteral(R"(^timing: search \d+\.\d ms call=SP2QXZ rows=(\d+) records=(\d+)$)"));
    const auto match = form.match(found.front());
    ASSERT_TRUE(match.hasMatch()) << found.front().toStdString();
    EXPECT_EQ(match.captured(1).toLongLong(), rows);
    EXPECT_EQ(match.captured(2).toLongLong(), Form3->Table1->tableCount());
}

TEST_F(Timing, NothingIsPrintedWhenSwitchedOff) {
    TimingLines caught(false);
    searchFor(QStringLiteral("SP2QXZ"));
    // Switched off means no line at all reaches the sink, not only no search line.
    EXPECT_TRUE(caught.lines.isEmpty()) << caught.lines.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
