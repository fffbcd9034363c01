#pragma once

// What every part of the bench measures with and how it prints a figure beside its baseline.

#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace dz::measure {

inline double millis(const std::function<void()> &work) {
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The process's peak resident memory so far, in kB.
inline qint64 peakKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    f.open(QIODevice::ReadOnly);
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').front().toLongLong();
    return 0;
}

// One figure: ours against the baseline of the same run, their ratio and the target it is held to
// (none when target <= 0).
inline void ratioLine(const char *figure, qint64 records, double ours, double raw, double target,
                      const char *unit = "ms", int width = 34, const char *targetFormat = "<= %.0fx") {
    const double ratio = raw > 0 ? ours / raw : 0;
    char limit[32] = "-";
    if (target > 0) std::snprintf(limit, sizeof limit, targetFormat, target);
    const char *verdict = target <= 0 ? "" : ratio <= target ? "ok" : "MISSED";
    std::printf("%-*s %9lld %11.3f %s %11.3f %s %8.2fx  %-8s %s\n", width, figure, records, ours, unit, raw, unit,
                ratio, limit, verdict);
    std::fflush(stdout);
}

}  // namespace dz::measure
