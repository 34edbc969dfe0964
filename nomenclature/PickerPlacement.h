#pragma once
// Where the nomenclature picker of a document field opens: directly above the
// field's entry field when the field lies in the lower half of the desktop
// work area, otherwise below it. In the toolkit's screen coordinates (pixels,
// origin at the lower-left corner of the screen, y upwards):
//
//   w   := max(field width, 5 x button width); the work area's width when
//          the picker has more than 3 columns
//   B,T := bottom and top of the work area
//   above (y < B + (T - B) / 2):  pos {x, y + h},             size {w, min(T - y - h, 320)}
//   below (otherwise):            pos {x, B + y - 322 - h},   size {w, 320}
//   a picker whose right edge would pass the work area's right edge takes
//   the work area's left edge and its whole width.
//
// x and y are the entry field's absolute lower-left corner (x with 3 pixels
// of the window frame added), h its height.

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QSizeF>

struct PickerPlacement {
    QPointF pos;
    QSizeF size;
};

// `field`: the entry field's absolute position and size; `columns`: the
// number of picker columns the document-field table gives; `workPos` and
// `workSize`: the desktop work area; `buttonWidth`: the push-button width.
PickerPlacement pickerPlacement(QPointF field, QSizeF fieldSize, int columns, QPoint workPos, QSize workSize,
                                int buttonWidth);
