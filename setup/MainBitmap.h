#pragma once
// The picture behind the wizard's pages: a vertical gradient from red at the
// bottom to blue at the top, light bevel strokes OR-ed onto the upper-left and
// lower-right corners, the title in the upper-left corner and the maker's name
// in the lower-right corner, each white over a black shadow.

#include <QSize>
#include <QString>

#include "platform/gfx/Bitmap.h"

namespace xb {
class Dialog;
}

// A bitmap of (W + 1) x (H + 1) pixels for the W x H drawing area of the
// window; an empty text draws nothing in its corner.
gfx::Bitmap MAINBITMAP(xb::Dialog* window, const QString& title, const QString& maker);
gfx::Bitmap MAINBITMAP(QSize area, const QString& title, const QString& maker);
