#pragma once
// A recorded graphic segment: our own display list. Every drawing call made
// while a segment is open (in a retaining draw mode) becomes one Primitive: the
// shape in page units of the presentation space that recorded it, together
// with the attributes that were in force. A segment is a plain value: it can be
// inspected, copied, and replayed onto any presentation space
// (PresentationSpace::drawSegment), which maps it through that space's page
// units and viewport.

#include "platform/gfx/Attributes.h"
#include "platform/gfx/Font.h"

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>
#include <variant>
#include <vector>

namespace gfx {

// The attributes in force when a primitive was drawn.
struct DrawState {
    LineAttributes line;
    AreaAttributes area;
    TextAttributes text;
    Font font;
    // Clip path: the union of these boxes (page units, corners as for a box);
    // empty means no clipping.
    std::vector<QRectF> clip;
};

// A box between two opposite corners. Both corners are inside: in pixel units
// the box (0, 0)-(2, 1) covers 3 x 2 pixels. rounding is the full width and
// height of the ellipse that rounds each corner (0, 0 for square corners).
struct BoxShape {
    QPointF corner1;
    QPointF corner2;
    Fill fill = Fill::Outline;
    QSizeF rounding{0, 0};
};

// A straight line; both end points are drawn.
struct LineShape {
    QPointF from;
    QPointF to;
};

// An ellipse around a centre with two semi-axes, or an arc of it: angles in
// degrees, 0 pointing right, counter-clockwise positive. A full ellipse has a
// sweep of 360; an arc (sweep below 360) is always an outline.
struct ArcShape {
    QPointF center;
    double radiusX = 0;
    double radiusY = 0;
    double startAngle = 0;
    double sweepAngle = 360;
    Fill fill = Fill::Outline;
};

// A text at a point; the text attributes' alignment places it.
struct TextShape {
    QPointF point;
    QString text;
};

// A picture: either at its own size in device pixels with its lower-left
// pixel at `corner1` (stretched false), or stretched into the box
// corner1-corner2 (both corners inside, as for BoxShape) without smoothing:
// rows and columns that do not fit are dropped or repeated.
struct BitmapShape {
    QImage image;  // as drawn: transparent pixels already cleared
    QPointF corner1;
    QPointF corner2;
    bool stretched = false;
    // Part of the picture drawn, in its pixels with (0, 0) at the bottom-left;
    // nothing for the whole picture.
    std::optional<QRect> source;
};

using Shape = std::variant<BoxShape, LineShape, ArcShape, TextShape, BitmapShape>;

struct Primitive {
    Shape shape;
    DrawState state;

    template <class T>
    bool is() const {
        return std::holds_alternative<T>(shape);
    }
    template <class T>
    const T& as() const {
        return std::get<T>(shape);
    }
};

struct Segment {
    int id = 0;
    std::vector<Primitive> primitives;
};

}  // namespace gfx
