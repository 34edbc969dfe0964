#pragma once
// The last step before a document is printed: the rules of its type run over
// it, and every error they found is shown in one box "Грешка!". Whether the
// document may be printed follows the settings N_Validation (show the errors)
// and N_Correction (refuse a document with errors).

#include <QString>
#include <functional>

class DocumentFields;

namespace xb {
class Part;
}

// Shows a message box with a title and a text ("#" starts a new line) and
// returns once it is closed.
using ErrorBox = std::function<void(const QString& title, const QString& text)>;

// Runs the document's rules (runDocumentRules) and decides:
// - no errors, or N_Validation false: true, nothing shown;
// - N_Correction false: the box with the errors and a note that the data are
//   accepted all the same, then true;
// - otherwise the box with the errors, then false (printing stops).
// The derived texts are written in every case. The box is a ButtonsBox owned by
// `owner` (the document editor, which it disables while it is open), or
// `showBox` when one is given. A setting that is not a logical counts as true,
// its default.
bool SpecialHandling(DocumentFields& document, xb::Part* owner, const ErrorBox& showBox = {});
