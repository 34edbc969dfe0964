#pragma once
// Regeneration of the seven form templates at every start, and where readers
// find them.

#include <QString>
#include <QStringList>

namespace expr {
class Registry;
}

// Makes the folder "red" below the current folder (one level; an existing folder
// is used) and writes the templates of GENVB, GENSDD, GENPNVBM, GENPNVB, GENNR,
// GENPNDD and GENPNKP in this order. A file that cannot be written keeps its
// old content (or stays missing) and the remaining templates are still
// written. Returns the files that could not be written ("red\VB.red", ...),
// in that order; empty when every one was.
QStringList GENERATERED();

// The real path of the template of a document type: "red\" + the code in lower
// case + ".red", found without regard to letter case, so "vb" finds the file
// "red/VB.red" that GENVB writes.
QString TemplatePath(const QString& code);

// Registers GENERATERED (no arguments; the array of the files that could not
// be written) and the seven generators (no arguments, NIL result) by name in
// an expression registry.
void registerTemplateFunctions(expr::Registry& registry);
