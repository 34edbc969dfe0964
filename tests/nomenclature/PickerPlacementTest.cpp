// Where the picker opens beside its field: worked numbers in a work area of
// 1024 x 738 above a 30-pixel panel (B = 30, T = 768), buttons 80 wide.

#include <gtest/gtest.h>

#include "nomenclature/PickerPlacement.h"

// Each row gives a field's lower-left corner and size, with y growing upward, plus a column count
// and the expected placement; widths are never under five 80-pixel buttons, so a 300-wide field
// gets 400.
TEST(PickerPlacement, AboveInTheLowerHalfBelowOtherwiseNeverNarrowerThanFiveButtons) {
    const QPoint workPos(0, 30);
    // The work area's top is 30 + 738 = 768, and its middle, 399, counts as the upper half. A
    // picker above a field at 390 + 100 = 490 is cut to 768 - 490 = 278 high.
    const QSize workSize(1024, 738);
    const struct {
        const char* what;
        QPointF field;
        QSizeF size;
        int columns;
        // In the lower half a field at y 200 that is 26 high puts the picker at y 226, the field's
        // top edge.
        QPointF pos;
        QSizeF expected;
    } cases[] = {
        {"upper half: below, its top h + 2 under the field's bottom edge",
         {100, 600},
         {300, 26},
         2,
         {100, 30 + 600 - 322 - 26},
         {400, 320}},
        {"the middle itself counts as the upper half",
         {100, 399},
         {300, 26},
         2,
         {100, 30 + 399 - 322 - 26},
         {400, 320}},
        {"lower half: above, on the field's top edge", {100, 200}, {300, 26}, 2, {100, 226}, {400, 320}},
        {"above, never past the top of the work area", {100, 390}, {300, 100}, 2, {100, 490}, {400, 278}},
        {"a field wider than five buttons", {100, 200}, {500, 26}, 3, {100, 226}, {500, 320}},
        {"more than three columns: the work area's width, from its left edge",
         {100, 600},
         {300, 26},
         4,
         {0, 282},
         {1024, 320}},
        {"past the right edge: moved to the left edge and stretched",
         {700, 200},
         {300, 26},
         1,
         {0, 226},
         {1024, 320}},
        {"just inside the right edge stays", {624, 200}, {300, 26}, 1, {624, 226}, {400, 320}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // 700 + 400 passes 1024, so that row moves to x 0 at full width, while 624 + 400 ends
        // exactly on the edge and stays.
        const PickerPlacement p = pickerPlacement(c.field, c.size, c.columns, workPos, workSize, 80);
        EXPECT_EQ(p.pos, c.pos);
        EXPECT_EQ(p.size, c.expected);
    }
}
