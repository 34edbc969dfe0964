/*
 * Moves every element of a template by the form's origin, which is read from the document's
 * properties, so that the form starts at the page's corner.
 */
#include "editor/PageOrigin.h"

#include "platform/text/XbaseString.h"
#include "report/ReportEngineDocument.h"

void moveToPageOrigin(ReportEngineDocument& document) {
    const double dx = text::val(document.GetProperty(QStringLiteral("OffsetX")).value_or(QString()));
    const double dy = text::val(document.GetProperty(QStringLiteral("OffsetY")).value_or(QString()));
    // When both origins are 0, no element would move, so the loop is skipped.
    if (dx == 0 && dy == 0) return;
    // An element at 0 keeps its coordinate; every other one moves.
    for (auto& [name, element] : document.GetElements()) {
        if (!element) continue;
        // For example, with OffsetX 2 an element at 5 moves to 3, while one at 0 stays at 0.
        if (element->OffsetX != 0) element->OffsetX -= dx;
        if (element->OffsetY != 0) element->OffsetY -= dy;
    }
}
