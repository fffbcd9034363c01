#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QtGlobal>

namespace dz::memory {

// The computer's physical memory as the about-the-program window reports it.
struct Status {
    bool valid = false;
    quint64 totalKilobytes = 0;
    int loadPercent = 0;  // share of physical memory in use, 0 to 100
};

// Reads the text of /proc/meminfo: MemTotal and MemAvailable; kernels older than MemAvailable
// get MemFree + Buffers + Cached instead. Invalid when MemTotal is missing or zero.
Status parseMeminfo(const QByteArray &text);
// The status now, from /proc/meminfo.
Status current();

// "#,###" followed by " KB": whole kilobytes grouped by threes with the locale's separator.
QString formatTotal(double kilobytes, const QLocale &locale = QLocale());
// "%d %%": the number, a space and a per-cent sign.
QString formatLoad(int percent);

}  // namespace dz::memory
