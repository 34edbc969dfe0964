#pragma once
// The geometry of a document editor window, computed once when the window is
// made, from the desktop work area, the width of a vertical scroll bar, the
// push-button size and the template's width W and height H in cm:
//
//   scale       := (work-area width - 48 - scroll-bar width) / W
//   free height := work-area height - 120 - button height
//   ratio       := 100 x scale x H / free height, to the nearest whole number
//                  (halves upwards)
//   when 85 < ratio < 115 the page is fitted to the free height where that
//   shrinks it: scale := free height / H when that is smaller (a page is never
//   enlarged past the width rule, so the window always fits the work area)
//
// The page is scale x W by scale x H pixels, shown in a canvas of scale x W by
// the free height; the client area is 16 + canvas width + 16 + scroll-bar
// width wide and 32 + button height + free height + 16 high.
//
// Scrolling is in units of 20 pixels. The scroll bar holds whole numbers, so its
// largest value is the smallest one at which the page's bottom edge has reached
// the canvas's bottom edge: (page height - canvas height) / 20 rounded up (0 when
// the page fits). A page placed by a value stands at
// y = canvas height - page height + 20 x value, never above 0 while the page is
// taller than the canvas, so the largest value shows the bottom of the page on
// the bottom of the canvas and every loop that scrolls until the page's bottom
// is in view ends.

#include <QSize>
#include <QSizeF>

struct EditorLayout {
    double scale = 0;  // screen pixels per cm (SCALE_FACTOR)
    double freeHeight = 0;
    int ratio = 0;      // per cent, as compared with 85 and 115
    QSizeF client;      // the dialog's drawing area
    QSizeF canvas;      // ScrollCanvas
    QSizeF page;        // DrawArea
    int scrollMax = 0;  // largest scroll value (the smallest is 0)
    int scrollBox = 1;  // scroll-box length in units
    bool fits = true;   // the page is not taller than the canvas: no scrolling
    int scrollBarWidth = 0;

    // The y position of the page in the canvas (lower-left origin) at a scroll value.
    double pageY(int value) const;
};

// The layout of a template of W x H cm; nothing when W or H is not a positive
// number (such a template cannot be shown).
bool computeEditorLayout(QSize workArea, int scrollBarWidth, QSize buttonSize, double W, double H,
                         EditorLayout& layout);
