/*
 * Converts between the toolkit's bottom-up coordinates and Qt's top-down coordinates, rounding
 * fractional values half away from zero first.
 */
#include "platform/gui/Geometry.h"

#include <cmath>

namespace xb {

int roundHalfAway(double value) {
    // 2.5 gives 3 and -2.5 gives -3; plain floor(x + 0.5) would give -2.
    return static_cast<int>(value < 0 ? -std::floor(-value + 0.5) : std::floor(value + 0.5));
}

QRect toQtRect(const QPointF& pos, const QSizeF& size, int areaHeight) {
    const int x = roundHalfAway(pos.x());
    const int y = roundHalfAway(pos.y());
    const int w = roundHalfAway(size.width());
    const int h = roundHalfAway(size.height());
    // In an area 600 high, y 100.5 and height 200 give a top of 600 - 101 - 200 = 299.
    return QRect(x, areaHeight - y - h, w, h);
}

QPoint fromQtRect(const QRect& rect, int areaHeight) {
    return QPoint(rect.x(), areaHeight - rect.y() - rect.height());
}

QPoint fromQtPoint(const QPoint& point, int areaHeight) {
    return QPoint(point.x(), areaHeight - 1 - point.y());
}

// The flip is its own inverse, so both directions use the same formula; row 0 in an area 600 high
// is Qt row 599.
QPoint toQtPoint(const QPoint& point, int areaHeight) {
    return QPoint(point.x(), areaHeight - 1 - point.y());
}

}  // namespace xb
