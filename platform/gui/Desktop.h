#pragma once
// The desktop in the toolkit's coordinates: pixels with the origin at the
// lower-left corner of the screen and y growing upwards. The Windows-style
// queries (a work-area rectangle in top-left coordinates, system metrics) exist
// for the helpers built on them; everything is asked afresh on each call.

#include <QRect>
#include <QSize>
#include <QSizeF>
#include <optional>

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

// Test seams: a fixed screen and work area (Windows rectangle), and fixed
// frame metrics. Reset with std::nullopt.
void setDesktopOverride(std::optional<QSize> screen, std::optional<QRect> workArea);
struct FrameMetrics {
    int frameWidth = 4;
    int frameHeight = 4;
    int captionHeight = 19;
};
void setFrameMetrics(const FrameMetrics& metrics);
FrameMetrics frameMetrics();

}  // namespace xb
