#pragma once
// The rules of a payment document, run before it is printed: they check what
// the user entered and write the derived printed texts into the template (the
// protected amount, the hundredths in two digits, the fees code in three
// digits, compact dates, the amount in words; for the multi-line budget order
// also the total of its lines, which goes into its entry fields too).

#include <QString>

class DocumentFields;

// Runs the rule list of the document's type ("pndd", "pnkp", "sdd", "vb", "nr",
// "pnvb", "pnvbm", compared exactly; any other type has no rules) and returns
// the messages of the broken rules in the order the list found them, each
// ending with "#"; empty when nothing was found.
QString runDocumentRules(DocumentFields& document);
