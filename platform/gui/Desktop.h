#pragma once
// The desktop in the toolkit's coordinates: pixels with the origin at the
// lower-left corner of the screen and y growing upwards. The Windows-style
// queries (a work-area rectangle in top-left coordinates, system metrics) exist
// for the helpers built on them; everything is asked afresh on each call.

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <optional>

class QWidget;

namespace xb {

// Whole screen in pixels.
QSize screenSize();
// Screen size in millimetres; 0 by 0 when the screen does not report it.
QSizeF screenSizeMm();
// Logical dots per inch of the screen across (what fonts are laid out with).
double screenLogicalDpi();
// The work area (screen without panels) as a Windows rectangle: left, top,
// right, bottom with the origin at the top-left corner.
QRect workAreaRect();

// System metrics by their Windows numbers: 0/1 screen width/height,
// 2 width of a vertical scroll bar, 3 height of a horizontal scroll bar,
// 4 caption height, 20 height of a vertical scroll bar's arrow, 21 width of a
// horizontal scroll bar's arrow, 32/33 width/height of a sizing frame.
// Unknown numbers give 0.
int systemMetric(int index);

// What a dialog's frame and caption add to its drawing area: {2 × frame
// width, caption height + frame height + 2}.
QSize borderSize();

// The frame metrics (caption height 4, frame width 32 and height 33 above).
// Until a window manager has framed a dialog window they are those of a
// Windows dialog frame (4, 4, 19); once one has (windowFrameSeen), they are
// that frame's: its left border as the frame width, its bottom border as the
// frame height, and the caption height that makes borderSize() the frame's
// whole width and height (2 less than its top border).
struct FrameMetrics {
    int frameWidth = 4;
    int frameHeight = 4;
    int captionHeight = 19;
};
FrameMetrics frameMetrics();
// The borders (left, top, right, bottom) that the window manager draws
// around a dialog window, as a framed window reports them.
void windowFrameSeen(const QMargins& frame);
// The frame that a window manager draws around a shown top-level window;
// none while it has drawn none, without a window manager, and on the
// offscreen platform (whose frames are make-believe).
QMargins drawnFrame(const QWidget* window);

// Test seams: a fixed screen and work area (Windows rectangle), and fixed
// frame metrics that win over any frame seen. Reset with std::nullopt.
void setDesktopOverride(std::optional<QSize> screen, std::optional<QRect> workArea);
void setFrameMetrics(std::optional<FrameMetrics> metrics);

}  // namespace xb
