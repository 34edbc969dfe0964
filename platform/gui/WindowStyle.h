#pragma once
// Settings of a top-level window beyond its parts: the extended style bits
// that the system keeps with a window (as a number; the toolkit gives them no
// meaning of its own) and the window's opacity.

class QWidget;

namespace xb {

// The extended style bits kept with the window; 0 until some are set.
unsigned windowExStyle(const QWidget* window);
void setWindowExStyle(QWidget* window, unsigned style);
// From 0 (clear) to 1 (opaque, the default).
void setWindowOpacity(QWidget* window, double opacity);

}  // namespace xb
