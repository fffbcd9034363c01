#pragma once

#include <QWidget>

#include <memory>

namespace dz {
class Cursor;
}

// Holds the log printout; never shown itself. Its cursors are its own, so the printout sees every
// record whatever the main window filters.
class TForm5 : public QWidget {
    Q_OBJECT
public:
    explicit TForm5(QWidget *parent = nullptr);
    ~TForm5() override;

    std::unique_ptr<dz::Cursor> Table1;  // the log
    std::unique_ptr<dz::Cursor> Table2;  // the station record, for the title
};

extern TForm5 *Form5;
