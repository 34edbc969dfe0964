#include "platform/gfx/DeviceMapping.h"

#include <algorithm>
#include <cmath>

namespace gfx {

namespace {
// Page lengths reach the device through products such as 29.7 * 100; a tiny
// allowance keeps 2969.9999999996 on pixel 2970.
constexpr double kSlack = 1e-6;
// Pixels this far off any device are all the same: places are held to this
// range before they become whole numbers, so that neither the conversion nor
// sums and differences of pixels (a box's width) leave the range of an int,
// whatever a page length was (NaN goes to the lower end).
constexpr double kFar = 1 << 24;

int pixelOf(double device) {
    const double p = std::floor(device + kSlack);
    return int(p >= -kFar ? std::min(p, kFar) : -kFar);
}
}  // namespace

int DeviceMapping::column(double x) const {
    return pixelOf(ux(x));
}

int DeviceMapping::row(double y) const {
    return device.height() - 1 - pixelOf(uy(y));
}

QRect DeviceMapping::box(QPointF corner1, QPointF corner2) const {
    const int c1 = column(corner1.x()), c2 = column(corner2.x());
    const int r1 = row(corner1.y()), r2 = row(corner2.y());
    return QRect(QPoint(std::min(c1, c2), std::min(r1, r2)), QPoint(std::max(c1, c2), std::max(r1, r2)));
}

}  // namespace gfx
