#pragma once

#include <QStringList>

#include "ScriptedMessages.h"
#include "TempTables.h"
#include "app/Startup.h"
#include "callbook/Unit11.h"

namespace dz::test {

// The program's windows over an empty log and a callbook of the given stations (call sign,
// address, first name, locator, province), with scripted questions; the callbook window is shown.
struct CallbookWindow : ::testing::Test {
    TempTables tables{false};
    WorkingDir wd{tables.dir.path()};
    ScriptedMessages boxes;

    explicit CallbookWindow(const QList<QStringList> &stations = defaultStations()) {
        {
            auto c = tables.open(tables::callbook());
            for (const QStringList &s : stations) {
                c->insert();
                for (int i = 0; i < s.size(); ++i) c->setValue(i, s[i]);
                c->post();
            }
        }
        if (!app::createForms()) throw std::runtime_error("start-up failed");
        Form1Call->show();
    }
    ~CallbookWindow() override { app::destroyForms(); }

    static QList<QStringList> defaultStations() {
        return {
            {"SP9XYZ", "30-001 KRAKÓW, UL. DŁUGA 5", "ŁUKASZ", "KN09AB", "MA"},
            {"SP1AAA", "70-001 SZCZECIN, UL. WAŁY CHROBREGO 1", "ZBIGNIEW", "JO73GK", "ZP"},
            {"sp5low", "00-001 Warszawa, ul. Żurawia 7", "Małgosia", "KO02MF", "MZ"},
            {"SP3ABCDEFGH", "60-001 POZNAŃ", "BOŻENA", "JO82MK", "WP"},
        };
    }
};

}  // namespace dz::test
