#pragma once
// The one place where the toolkit's coordinates meet Qt's.
//
// The toolkit measures from the lower-left corner of the parent's area with y
// growing upwards: a rectangle is its lower-left corner {x, y} and its size
// {width, height}, in pixels, possibly with fractions (a centred window may
// stand at 286.5). Qt measures from the top-left corner with y growing
// downwards. With H the height of the area that holds the rectangle:
//     Qt left = round(x),  Qt top = H - round(y) - round(height)
// where round takes halves away from zero. A point (a pixel) at Qt row r lies
// at toolkit row H - 1 - r, so the bottom pixel row is 0 in both directions.

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSizeF>

namespace xb {

// Rounds half away from zero.
int roundHalfAway(double value);

// The Qt rectangle of a toolkit rectangle in an area of height `areaHeight`.
QRect toQtRect(const QPointF& pos, const QSizeF& size, int areaHeight);
// The toolkit position (lower-left corner) of a Qt rectangle.
QPoint fromQtRect(const QRect& rect, int areaHeight);

// Pixels: a Qt point in an area and the toolkit point, and back.
QPoint fromQtPoint(const QPoint& point, int areaHeight);
QPoint toQtPoint(const QPoint& point, int areaHeight);

}  // namespace xb
