#pragma once
// The public entries of the library that the menu table and other tables name
// as text ("PNKP()", "NomEdit(\"BANK\")", "ValidIBAN", "GENERATERED"), put into
// the expression registry in one place, and the hooks through which windows
// of lower folders reach the application (the editor's picker and preview,
// the settings dialog's printer object).

namespace expr {
class Registry;
}

// Registers every subsystem's entries. Runs once per registry; later calls
// change nothing.
void registerSystemEntries(expr::Registry& registry);
void registerSystemEntries();

// A public function that does nothing (Ctrl+P in the main window calls it).
void PROBA();
