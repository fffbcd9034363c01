#pragma once

#include <QString>
#include <functional>

class QPagedPaintDevice;
class QPrinter;

namespace dz::report {

class PageSource;

// Told after each page: pages done, pages in all. Returns false to stop.
using Progress = std::function<bool(int done, int total)>;

// Draws pages from..to (from 1, inclusive) on a fresh paged device, one page after another.
// Returns false when `progress` stopped it.
bool drawPages(PageSource &source, QPagedPaintDevice &device, int from, int to, const Progress &progress = {});

// Writes the pages as a PDF file. The file appears under `path` only when every page is written:
// a stopped or failed run leaves what was there before (or nothing). Throws std::runtime_error
// with a Polish message when the file cannot be written.
bool savePdf(PageSource &source, const QString &path, int from, int to, const Progress &progress = {});

// Prints the pages on `printer` as it is set up. A stopped run aborts the print job.
bool printPages(PageSource &source, QPrinter &printer, int from, int to, const Progress &progress = {});

// Lays a device out for the source's paper: its size and orientation, no margins, so the paper's
// top left is the painter's origin.
void fitDevice(PageSource &source, QPagedPaintDevice &device);

}  // namespace dz::report
