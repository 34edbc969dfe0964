#pragma once
// Which of a printer's paper forms the settings name. N_DefaultPaper is the
// 1-based position of the form in the printer's list of forms, 0 when none has
// been stored (no printer chosen yet). With none stored the printer's own
// default paper is taken; a position the printer does not have (a form it no
// longer reports, a settings file written for another printer) falls back to
// the printer's first form, and the user is told so: at start-up when the
// printer object is made, in the settings dialog when it opens. A printer that
// reports no forms at all is said to do so once in a run.

#include <QString>

#include "platform/vars/Value.h"

struct PaperPosition {
    int position = 0;       // the form to select: 1-based, 0 when the printer reports none
    bool fellBack = false;  // the stored position was not among the forms
};

// The stored position as a whole number: 0 when none is stored, and -1 (a
// position no printer has, so the first form is taken and the user told) for a
// value that is no whole number at all, such as a fraction or an infinity.
int storedPaperPosition(const vars::Value& stored);

// `defaultForm` is the position of the printer's own default paper (1 when it
// names none), taken when nothing is stored.
PaperPosition paperPosition(int stored, int formCount, int defaultForm);

// The message of a fallback: the printer, the stored position and the form
// taken instead (empty when the printer reports no forms).
QString paperFallbackText(const QString& printer, int stored, const QString& firstForm);

// What to tell the user about the paper of `printer`: the fallback's message,
// or nothing when there was none. That the printer reports no forms is said
// the first time in the run only: nothing chosen in the settings changes it.
QString paperNotice(const QString& printer, int stored, const PaperPosition& paper, const QString& firstForm);
