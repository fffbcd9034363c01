#pragma once

#include "controls/PlainWindow.h"

#include <memory>

namespace dz {
class Cursor;
class DataSource;
}  // namespace dz

// The station data window; owns the station record every window shows.
class TForm4 : public dz::FixedDialog {
    Q_OBJECT
public:
    explicit TForm4(QWidget *parent = nullptr);
    ~TForm4() override;

    std::unique_ptr<dz::Cursor> Table1;  // the station table
    dz::DataSource *DataSource1;
};

extern TForm4 *Form4;
