// The notes box showing a long note and then a short one: a note of one word a million letters
// long against a note of the same length made of words. Wrapping the first only at blanks used
// to take minutes.
#include "controls/DBMemo.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double showMillis(const QString &note) {
    dz::DBMemo memo;
    memo.resize(137, 97);
    memo.show();
    QElapsedTimer t;
    t.start();
    memo.setText(note);
    memo.grab();  // the layout and one paint, as the window shows it
    memo.setText(QStringLiteral("QSL via biuro"));  // the next QSO becomes current
    memo.grab();
    return double(t.nsecsElapsed()) / 1e6;
}

}  // namespace

// Run by `dazudadu_bench --memo`, in a process of its own: it needs a widget application.
int benchMemo(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    std::printf("%-34s %9s %14s %14s %9s\n", "figure", "letters", "one word", "words", "ratio");
    for (int n : {100000, 1000000}) {
        const QString word(n, QLatin1Char('x'));
        QString words = word;
        for (int i = 7; i < n; i += 8) words[i] = QLatin1Char(' ');
        std::vector<double> a, b;
        for (int round = 0; round < 3; ++round) {
            a.push_back(showMillis(word));
            b.push_back(showMillis(words));
        }
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        std::printf("%-34s %9d %11.1f ms %11.1f ms %8.2fx\n", "notes box shows a note", n, a[1], b[1], a[1] / b[1]);
    }
    return 0;
}
