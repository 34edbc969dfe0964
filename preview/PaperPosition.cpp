#include "preview/PaperPosition.h"

PaperPosition paperPosition(int stored, int formCount) {
    if (stored >= 1 && stored <= formCount) return {stored, false};
    return {formCount > 0 ? 1 : 0, true};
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
