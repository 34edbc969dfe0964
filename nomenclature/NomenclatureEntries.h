#pragma once
// The nomenclature window's part in the system's start-up: the public entry
// NomEdit (the menu rows "NomEdit("BANK")" and so on run it by name) and the
// document editor's picker hook (EditorHooks.h), through which an editor
// opens a NomEditor under a field without including this folder.

namespace expr {
class Registry;
}

// Registers NomEdit (one argument, the logical table name) and installs the
// editor's picker.
void installNomenclature(expr::Registry& registry);
