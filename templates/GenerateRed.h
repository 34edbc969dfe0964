#pragma once
// Regeneration of the seven form templates at every start, and where readers
// find them.

#include <QString>

namespace expr {
class Registry;
}

// Makes the folder "red" below the current folder (one level; an existing folder
// is used) and runs GENVB, GENSDD, GENPNVBM, GENPNVB, GENNR, GENPNDD and GENPNKP in
// this order. Reports nothing: a file that cannot be written keeps its old
// content (or stays missing) and the remaining generators still run.
void GENERATERED();

// The real path of the template of a document type: "red\" + the code in lower
// case + ".red", found without regard to letter case, so "vb" finds the file
// "red/VB.red" that GENVB writes.
QString TemplatePath(const QString& code);

// Registers GENERATERED and the seven generators by name (no arguments, NIL
// result) in an expression registry.
void registerTemplateFunctions(expr::Registry& registry);
