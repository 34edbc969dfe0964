/*
 * Converts the Windows-style work area, which has its origin at the top left, into the toolkit's
 * lower-left coordinates. The window frame and the centring position are worked out from that work
 * area, while the scroll-bar and screen values come straight from the platform layer.
 */
#include "ui/DesktopGeometry.h"

#include "platform/gui/Desktop.h"

WorkArea WINDOWSWORKAREA(std::optional<WinRect> rect) {
    const QSize screen = GETDESKTOPSIZE();
    WinRect r;
    if (rect) {
        r = *rect;
    } else {
        const QRect area = xb::workAreaRect();
        r = {area.x(), area.y(), area.x() + area.width(), area.y() + area.height()};
    }
    // The y value is flipped: on a 1080-high screen, rect {0, 0, 1920, 1040} gives pos (0, 40) and
    // size 1920×1040.
    return WorkArea{QPoint(r.left, screen.height() - r.bottom), QSize(r.right - r.left, r.bottom - r.top)};
}

QSize DESKTOPSIZE() {
    return WINDOWSWORKAREA().size;
}

QPoint DESKTOPPOS() {
    return WINDOWSWORKAREA().pos;
}

void CENTERCOORDS(QPointF& pos, QSizeF& size) {
    const QSize frame = BORDERSIZE();
    const QPoint corner = DESKTOPPOS();
    const QSize area = DESKTOPSIZE();
    size = QSizeF(size.width() + frame.width(), size.height() + frame.height());
    // For example, a work area at (0, 40) of 1920×1040, a frame of 8×30 and a size of 640×480 give
    // size 648×510 and pos (636, 305).
    pos = QPointF(corner.x() + (area.width() - size.width()) / 2.0,
                  corner.y() + (area.height() - size.height()) / 2.0);
}

QSize BORDERSIZE() {
    return QSize(2 * xb::systemMetric(32), xb::systemMetric(4) + xb::systemMetric(33) + 2);
}

QSize HSCROLLBARSIZE() {
    return QSize(xb::systemMetric(2), xb::systemMetric(20));
}

QSize VSCROLLBARSIZE() {
    return QSize(xb::systemMetric(21), xb::systemMetric(3));
}

int HSCREENSIZE() {
    return qRound(xb::screenSizeMm().width());
}

QSize GETDESKTOPSIZE() {
    return xb::screenSize();
}
