#pragma once

class QPrinter;
class QString;

namespace dz::printing {

// The program's current printer: what the print and printer set-up dialogs choose stays chosen
// for later jobs of the whole run.
QPrinter &programPrinter();

// Throws std::runtime_error "There is no default printer currently selected" when `printer`
// names no printer and no file to print into (a machine without printers).
void requirePrinter(const QPrinter &printer);

}  // namespace dz::printing
