#pragma once

#include <QPdfDocument>

#include "report/PageSource.h"

namespace dz::report {

// A saved printout opened again: its pages drawn as pictures rendered by QtPdf.
class PdfPages : public PageSource {
public:
    // Throws std::runtime_error with a Polish message when the file is not a readable PDF.
    explicit PdfPages(const QString &path);
    int pageCount() const override;
    QSizeF pageSizeMm() const override;
    QString pageTitle() const override { return title_; }
    void drawPage(QPainter &painter, int pageNumber) override;

private:
    QPdfDocument document_;
    QString title_;
};

}  // namespace dz::report
