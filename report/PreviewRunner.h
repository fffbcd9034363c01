#pragma once

#include <memory>

class QPrinter;
class QWidget;

namespace dz::report {

class BandReport;
class ReportPreview;

// Produces the report and shows its preview maximised, returning when the preview closes; the
// other windows stay usable meanwhile. A request while the report is being produced is ignored;
// one while its preview is open brings that preview to the front.
void previewReport(BandReport &report, std::unique_ptr<QPrinter> &printer, QWidget *owner = nullptr);

// The preview being shown, or null.
ReportPreview *openPreview();

}  // namespace dz::report
