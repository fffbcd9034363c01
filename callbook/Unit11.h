#pragma once

#include "controls/PlainWindow.h"

#include <memory>

namespace dz {
class Cursor;
class DataSource;
}  // namespace dz

// The callbook: look-up of Polish stations, and transfer of one into the log.
class TForm1Call : public dz::FixedDialog {
    Q_OBJECT
public:
    explicit TForm1Call(QWidget *parent = nullptr);
    ~TForm1Call() override;

    std::unique_ptr<dz::Cursor> Table1;  // the callbook, in call-sign order
    dz::DataSource *DataSource1;
};

extern TForm1Call *Form1Call;
