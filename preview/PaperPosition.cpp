/*
 * Decides which of a printer's paper forms to select from a stored position, and builds the
 * message when the stored value cannot be used. paperPosition picks the form and records whether
 * it fell back. paperNotice turns a fallback into text. A static set keeps the message about a
 * printer with no forms to one per printer per run.
 */
#include "preview/PaperPosition.h"

#include <QSet>
#include <climits>

int storedPaperPosition(const vars::Value& stored) {
    // A value that is no whole number, or does not fit an int, becomes -1, which paperPosition
    // treats as a position the printer lacks.
    return stored.toInteger(INT_MIN, INT_MAX).value_or(-1);
}

PaperPosition paperPosition(int stored, int formCount, int defaultForm) {
    // Checked first, so even a stored 0 is reported as a fallback when the printer has no forms.
    if (formCount <= 0) return {0, true};
    // Example: stored 0, defaultForm 5, formCount 3. Since 5 is out of range, form 1 is taken, and
    // this is not a fallback.
    if (stored == 0) return {defaultForm >= 1 && defaultForm <= formCount ? defaultForm : 1, false};
    if (stored >= 1 && stored <= formCount) return {stored, false};
    // Negative or too large, e.g. stored 7 with 3 forms: the first form, flagged as a fallback.
    return {1, true};
}

QString paperFallbackText(const QString& printer, int stored, const QString& firstForm) {
    if (firstForm.isEmpty())
        return QStringLiteral(
                   "Принтерът \"%1\" не съобщава формати на хартията.#"
                   "Документите ще се печатат на хартията, която принтерът използва по подразбиране.")
            .arg(printer);
    return QStringLiteral(
               "Формат на хартията № %1 липсва в списъка на принтера \"%2\".#"
               "Избран е първият формат от списъка: \"%3\".")
        .arg(stored)
        .arg(printer, firstForm);
}

QString paperNotice(const QString& printer, int stored, const PaperPosition& paper,
                    const QString& firstForm) {
    if (!paper.fellBack) return QString();
    if (paper.position == 0) {
        // Only the no-forms case is remembered. A missing stored position is reported on every
        // call.
        static QSet<QString> told;  // the printers without forms said so in this run
        if (told.contains(printer)) return QString();
        told.insert(printer);
    }
    return paperFallbackText(printer, stored, firstForm);
}
