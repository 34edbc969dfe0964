#pragma once
// Desktop geometry in the toolkit's coordinates (pixels, origin at the
// lower-left corner of the screen, y upwards): the work area, the frame a
// window adds to its drawing area, scroll bar sizes, and the position that
// centres a window in the work area. Every function asks afresh.

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <optional>

struct WorkArea {
    QPoint pos;  // lower-left corner
    QSize size;
};

// A Windows rectangle: left, top, right, bottom from the top-left corner.
struct WinRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The work area. With a rectangle, Windows would make it the work area; here
// nothing is changed and the rectangle given is returned, converted.
WorkArea WINDOWSWORKAREA(std::optional<WinRect> rect = std::nullopt);
QSize DESKTOPSIZE();
QPoint DESKTOPPOS();
// Enlarges `size` (a drawing-area size) by the window frame and sets `pos` to
// the position that centres a window of that size in the work area. The old
// value of `pos` is not read; nothing is rounded or clamped.
void CENTERCOORDS(QPointF& pos, QSizeF& size);
// {2 × frame width, caption height + frame height + 2}.
QSize BORDERSIZE();
QSize HSCROLLBARSIZE();
QSize VSCROLLBARSIZE();
// Screen width in millimetres.
int HSCREENSIZE();
// The whole screen in pixels.
QSize GETDESKTOPSIZE();
