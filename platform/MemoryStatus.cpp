#include "platform/MemoryStatus.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <optional>

namespace dz::memory {

namespace {

// The value in kB of the line "Key:   12345 kB", if the text has one.
std::optional<quint64> field(const QByteArray &text, const QByteArray &key) {
    for (const QByteArray &line : text.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0 || line.left(colon).trimmed() != key) continue;
        QByteArray value = line.mid(colon + 1).trimmed();
        if (value.endsWith("kB")) value.chop(2);
        bool ok = false;
        const quint64 n = value.trimmed().toULongLong(&ok);
        if (ok) return n;
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

Status parseMeminfo(const QByteArray &text) {
    Status s;
    const auto total = field(text, "MemTotal");
    if (!total || *total == 0) return s;
    std::optional<quint64> available = field(text, "MemAvailable");
    if (!available) {
        quint64 sum = 0;
        for (const char *key : {"MemFree", "Buffers", "Cached"}) sum += field(text, key).value_or(0);
        available = sum;
    }
    const quint64 free = std::min(*available, *total);
    s.valid = true;
    s.totalKilobytes = *total;
    s.loadPercent = int(std::lround(100.0 * double(*total - free) / double(*total)));
    return s;
}

Status current() {
    QFile f(QStringLiteral("/proc/meminfo"));
    // /proc files report size 0, so read to the end rather than by size.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return parseMeminfo(f.readAll());
}

QString formatTotal(double kilobytes, const QLocale &locale) {
    // Grouped by threes whatever the locale's own grouping rules say (Polish leaves 4 digits alone).
    const QString digits = QString::number(std::llround(std::max(kilobytes, 0.0)));
    const QString separator = locale.groupSeparator();
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += separator;
        grouped += digits.at(i);
    }
    return grouped + QStringLiteral(" KB");
}

QString formatLoad(int percent) { return QString::asprintf("%d %%", percent); }

}  // namespace dz::memory
