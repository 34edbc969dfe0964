#include "editor/EditorLayout.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kUnit = 20;  // pixels per scroll unit

bool positive(double v) {
    return std::isfinite(v) && v > 0;
}

}  // namespace

double EditorLayout::pageY(int value) const {
    const double y = canvas.height() - page.height() + kUnit * value;
    return fits ? y : std::min(y, 0.0);
}

bool computeEditorLayout(QSize workArea, int scrollBarWidth, QSize buttonSize, double W, double H,
                         EditorLayout& l) {
    if (!positive(W) || !positive(H)) return false;
    l = EditorLayout();
    l.scrollBarWidth = scrollBarWidth;
    l.scale = (workArea.width() - 48.0 - scrollBarWidth) / W;
    l.freeHeight = workArea.height() - 120.0 - buttonSize.height();
    if (!positive(l.scale) || !positive(l.freeHeight)) return false;
    l.ratio = int(std::floor(100.0 * l.scale * H / l.freeHeight + 0.5));
    // Near the free height the page is fitted to it, but never made wider
    // than the width rule allows: an enlarged page would push the window past
    // the work area's edges and hide its left side and the check box there.
    if (l.ratio > 85 && l.ratio < 115) l.scale = std::min(l.scale, l.freeHeight / H);

    l.page = QSizeF(l.scale * W, l.scale * H);
    l.canvas = QSizeF(l.page.width(), l.freeHeight);
    l.client =
        QSizeF(16 + l.canvas.width() + 16 + scrollBarWidth, 32 + buttonSize.height() + l.freeHeight + 16);
    l.fits = l.page.height() <= l.canvas.height();
    // A hair of rounding must not add a unit that shows nothing new.
    const double over = (l.page.height() - l.canvas.height()) / kUnit;
    l.scrollMax = l.fits ? 0 : int(std::ceil(over - 1e-9));
    l.scrollBox = std::max(1, int(std::lround(l.canvas.height() / kUnit)));
    return true;
}
