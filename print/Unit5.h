#pragma once

#include <QWidget>
#include <memory>

class QPrinter;

namespace dz {
class Cursor;
namespace report {
class BandReport;
class CursorDataSet;
}  // namespace report
}  // namespace dz

// Holds the log printout; never shown itself. Its cursors are its own, so the printout sees every
// record whatever the main window filters.
class TForm5 : public QWidget {
    Q_OBJECT
public:
    explicit TForm5(QWidget *parent = nullptr);
    ~TForm5() override;

    // Produces the report and shows its preview; returns when the preview closes.
    void Preview(QWidget *owner = nullptr);

    std::unique_ptr<dz::Cursor> Table1;  // the log
    std::unique_ptr<dz::Cursor> Table2;  // the station record, for the title
    std::unique_ptr<dz::report::BandReport> QuickRep1;

private:
    std::unique_ptr<dz::report::CursorDataSet> logData_, stationData_;
    std::unique_ptr<QPrinter> printer_;  // the report's printer settings, kept between previews
};

extern TForm5 *Form5;
