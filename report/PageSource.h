#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

class QPainter;

namespace dz::report {

// Pages that the preview shows and that print and PDF output draw: a produced report or a saved
// PDF opened again. Pages count from 1.
class PageSource {
public:
    virtual ~PageSource() = default;
    virtual int pageCount() const = 0;
    virtual QSizeF pageSizeMm() const = 0;
    virtual QString pageTitle() const = 0;
    // Draws the page with the paper's top left at the painter's origin, filling the paper at the
    // resolution of the painter's device.
    virtual void drawPage(QPainter &painter, int pageNumber) = 0;
};

// A page as a picture at `dpi` dots per inch, white paper under it.
QImage renderPage(PageSource &source, int pageNumber, double dpi);

// Millimetres to the device's pixels and back.
double mmToPixels(double mm, double dpi);

}  // namespace dz::report
