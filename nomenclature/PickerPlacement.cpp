/*
 * Computes the picker's rectangle from the field and the work area. It keeps no state between
 * calls.
 */
#include "nomenclature/PickerPlacement.h"

#include <algorithm>

PickerPlacement pickerPlacement(QPointF field, QSizeF fieldSize, int columns, QPoint workPos, QSize workSize,
                                int buttonWidth) {
    const double x = field.x(), y = field.y(), h = fieldSize.height();
    double w = std::max(fieldSize.width(), 5.0 * buttonWidth);
    if (columns > 3) w = workSize.width();
    const double B = workPos.y();
    const double T = B + workSize.height();
    PickerPlacement p;
    // Example: with B = 40, a work-area height of 1000 (T = 1040), y = 300 and h = 20, the field
    // is below the midpoint 540. The picker height is then min(720, 320) = 320.
    if (y < B + (T - B) / 2) {
        p.pos = QPointF(x, y + h);
        p.size = QSizeF(w, std::min(T - y - h, 320.0));
    } else {
        // With B = 40, y = 800 and h = 20, this gives 40 + 800 - 322 - 20 = 498.
        p.pos = QPointF(x, B + y - 322 - h);
        p.size = QSizeF(w, 320);
    }
    // Wide pickers snap to the left edge and take the full width.
    if (p.pos.x() + p.size.width() > workPos.x() + workSize.width()) {
        p.pos.setX(workPos.x());
        p.size.setWidth(workSize.width());
    }
    return p;
}
