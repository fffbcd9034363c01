/*
 * Keeps one high-resolution QPrinter on the heap for the whole run, and checks before a job that
 * the printer has a real target.
 */
#include "platform/ProgramPrinter.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <stdexcept>

namespace dz::printing {

QPrinter &programPrinter() {
    // Never destroyed: a printer plug-in may not outlive the application object.
    static QPrinter *printer = new QPrinter(QPrinter::HighResolution);
    return *printer;
}

void requirePrinter(const QPrinter &printer) {
    // Passes when output goes to a file, or when the printer is native with a name the system
    // still lists.
    const bool toFile = !printer.outputFileName().isEmpty();
    const bool named = printer.outputFormat() == QPrinter::NativeFormat && !printer.printerName().isEmpty() &&
                       !QPrinterInfo::printerInfo(printer.printerName()).isNull();
    if (!toFile && !named) throw std::runtime_error("There is no default printer currently selected");
}

}  // namespace dz::printing
