#pragma once
// Which of a printer's paper forms the settings name. N_DefaultPaper is the
// 1-based position of the form in the printer's list of forms; a position the
// printer does not have (a form it no longer reports, a settings file written
// for another printer) falls back to the printer's first form, and the user is
// told so once: at start-up when the printer object is made, in the settings
// dialog when it opens.

#include <QString>

struct PaperPosition {
    int position = 0;       // the form to select: 1-based, 0 when the printer reports none
    bool fellBack = false;  // the stored position was not among the forms
};

PaperPosition paperPosition(int stored, int formCount);

// The message of a fallback: the printer, the stored position and the form
// taken instead (empty when the printer reports no forms).
QString paperFallbackText(const QString& printer, int stored, const QString& firstForm);
