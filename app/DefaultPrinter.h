#pragma once
// The printer object of the printer named in the settings, kept in the
// process-wide variable `D_DefaultPrinterObject`.

#include <QString>
#include <functional>

#include "platform/gfx/Printer.h"

namespace xb {
class Part;
}

// Makes `D_DefaultPrinterObject` from N_DefaultPrinter (the printer),
// N_DefaultPaper (position of its paper form in the printer's list) and
// N_DefaultOrientation (1 portrait, else landscape) at high print quality.
// With no printer named, or one that is no longer installed, the variable is
// left empty and nothing is said: printing then says that no printer is
// chosen. The printer is found by its exact name, as the settings dialog
// selects it. With no paper stored (0) the printer's own default paper is
// taken; a paper position outside the printer's list takes the printer's
// first form, and one message owned by `owner` says so (that the printer
// reports no forms, once in a run).
void makeDefaultPrinterObject(xb::Part* owner = nullptr);
// Empties `D_DefaultPrinterObject` and drops the printer object.
void releaseDefaultPrinterObject();
// The printer held, or nullptr.
gfx::Printer* defaultPrinterObject();

// How a printer is found by name (tests give printers without a print system).
using PrinterLookup = std::function<gfx::Printer(const QString& name)>;
void setPrinterLookup(PrinterLookup lookup);
