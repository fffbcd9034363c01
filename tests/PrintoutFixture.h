#pragma once

#include <QDate>
#include <QTime>
#include <functional>

#include "ReportRecorder.h"
#include "TempTables.h"
#include "print/Unit5.h"
#include "report/BandReport.h"

namespace dz::test {

// Empty tables in a working directory, filled by each test, and the printout window over them.
struct PrintoutFixture : ::testing::Test {
    TempTables tables{false};
    WorkingDir wd{tables.dir.path()};

    // Appends n QSOs whose QTH is "QTH <n>" (counting from 1); `fill` may change any of them.
    void addQsos(int n, const std::function<void(Cursor &, int)> &fill = {}) {
        auto log = tables.open(tables::log());
        log->last();
        const qint64 before = log->recordCount();
        for (int i = 1; i <= n; ++i) {
            log->insert();
            log->setValue(QStringLiteral("Data"), QDate(2024, 5, 1 + i % 28));
            log->setValue(QStringLiteral("Czas GMT"), QTime(12, i % 60, 0));
            log->setValue(QStringLiteral("Znak_stacji"), QStringLiteral("SP%1ABC").arg(i % 10));
            log->setValue(QStringLiteral("QTH"), QStringLiteral("QTH %1").arg(before + i));
            if (fill) fill(*log, int(before + i));
            log->post();
        }
    }
    void setStation(const QString &kind, const QString &call) {
        auto station = tables.open(tables::station());
        station->edit();
        station->setValue(QStringLiteral("Amatorskiej radiostacji"), kind);
        station->setValue(QStringLiteral("Znak"), call);
        station->post();
    }
    // The printout produced as the preview would produce it now.
    std::unique_ptr<TForm5> produced() {
        auto form = std::make_unique<TForm5>();
        form->QuickRep1->produce();
        return form;
    }
};

}  // namespace dz::test
