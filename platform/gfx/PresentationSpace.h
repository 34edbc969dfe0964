#pragma once
// Graphics layer: presentation spaces.
//
// Design
// - A PresentationSpace draws through a QPainter onto one target: a Bitmap
//   (an image in memory), a QWidget (only while that widget handles its paint
//   event), a Printer (the current page of its running print job), or nothing.
// - Page coordinates: origin at the lower-left corner, y growing upwards, as
//   every caller of the system measures (the toolkit's window geometry and the
//   report renderer alike). Page units are device pixels or 0.1 mm. Without a
//   viewport one unit is one pixel, or 0.1 mm at the device's resolution; a
//   viewport (device pixels, lower-left origin) stretches the page to fit it
//   in x and y independently. On a printer the origin is the lower-left corner
//   of the printable area.
// - Pixel model: a page point names the device pixel it falls into. A box
//   covers both corner pixels, a line both end pixels, and a text's anchor is a
//   pixel (see VAlign / HAlign). So in pixel units the box (0, 0)-(18, 20) and
//   the box (18, 0)-(30, 20) share column 18. Nothing is antialiased but text.
// - Attributes: colour numbers (Color.h); three bundles (line, area, text),
//   each with its own colour; setColor() sets all three colours. The setters
//   return the bundle that was in force so that callers can put it back.
// - Segments: our own display list (Segment.h). In DrawMode::Retain the drawing
//   calls are recorded into the open segment with the attributes in force and
//   nothing becomes visible until drawSegment(); DrawMode::Draw draws at once;
//   DrawAndRetain does both. A segment can be replayed onto any space.
// - Thread use: a space bound to a bitmap may be used on any one thread (the
//   progress bar paints in a thread of its own); widget and printer spaces
//   belong to the user-interface thread.

#include "platform/gfx/Attributes.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/DeviceMapping.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Printer.h"
#include "platform/gfx/Segment.h"

#include <QPointer>
#include <QWidget>
#include <map>
#include <optional>
#include <variant>

namespace gfx {

enum class Units { Pixels, TenthMillimetres };

enum class DrawMode { Draw, Retain, DrawAndRetain };

// The box a text occupies, in page units, relative to the point the text
// would be drawn at with the current font and alignment.
struct TextBox {
    QPointF upperLeft;
    QPointF lowerLeft;
    QPointF upperRight;
    QPointF lowerRight;
    double width() const { return upperRight.x() - upperLeft.x(); }
    double height() const { return upperLeft.y() - lowerLeft.y(); }
};

class PresentationSpace {
  public:
    enum class Target { None, Bitmap, Widget, Printer };

    // Bound to nothing: drawing is only recorded until a bitmap is bound.
    PresentationSpace();
    explicit PresentationSpace(const Bitmap& bitmap);
    explicit PresentationSpace(QWidget* widget);
    // Page: the selected paper of the printer, in 0.1 mm.
    explicit PresentationSpace(const Printer& printer);
    PresentationSpace(const PresentationSpace&) = delete;
    PresentationSpace& operator=(const PresentationSpace&) = delete;
    PresentationSpace(PresentationSpace&&) = default;
    PresentationSpace& operator=(PresentationSpace&&) = default;
    ~PresentationSpace();

    // Targets. bind() replaces any target by the bitmap; unbind() leaves none.
    void bind(const Bitmap& bitmap);
    void unbind();
    Target target() const;
    Bitmap bitmap() const;  // null unless bound to a bitmap
    QWidget* widget() const;
    Printer printer() const;  // invalid unless bound to a printer
    // Size and resolution of the target now (0 x 0 and 96 dpi for none).
    QSize deviceSize() const;
    int deviceDpi() const;

    // Page and viewport. A page size of 0 x 0 means the device's own size in
    // pixels.
    void setPage(QSizeF size, Units units);
    QSizeF pageSize() const { return pageSize_; }
    Units units() const { return units_; }
    void setViewport(QPointF lowerLeft, QPointF upperRight);
    void clearViewport();
    std::optional<QRectF> viewport() const { return viewport_; }
    // The mapping to the device that drawing uses now.
    DeviceMapping mapping() const;

    // Attributes.
    void setColor(int color);
    LineAttributes lineAttributes() const { return state_.line; }
    LineAttributes setLineAttributes(const LineAttributes& line);
    AreaAttributes areaAttributes() const { return state_.area; }
    AreaAttributes setAreaAttributes(const AreaAttributes& area);
    TextAttributes textAttributes() const { return state_.text; }
    TextAttributes setTextAttributes(const TextAttributes& text);
    void setTextAlignment(HAlign horizontal, VAlign vertical);
    Font font() const { return state_.font; }
    Font setFont(const Font& font);
    // Clip path: boxes (corners as for box()) collected into one path; drawing
    // is limited to their union until clearClip().
    void addClipBox(QPointF corner1, QPointF corner2);
    void clearClip();
    const DrawState& state() const { return state_; }

    // Draw mode and segments. Segment ids start at 1; 0 is none.
    void setDrawMode(DrawMode mode) { mode_ = mode; }
    DrawMode drawMode() const { return mode_; }
    int openSegment();  // closes the open one first
    void closeSegment();
    int openSegmentId() const { return open_; }
    const Segment* segment(int id) const;
    bool deleteSegment(int id);
    // Draws a segment now, whatever the draw mode (nothing is recorded).
    // False when the target cannot be drawn on (or there is no such segment).
    bool drawSegment(int id);
    bool drawSegment(const Segment& segment);

    // Drawing, in page units. Each returns true when the call was drawn or
    // recorded, false when it went nowhere (no target, a widget outside its
    // paint event, a printer without a running job, Retain without a segment).
    bool box(QPointF corner1, QPointF corner2, Fill fill = Fill::Outline, QSizeF rounding = QSizeF(0, 0));
    bool line(QPointF from, QPointF to);
    bool ellipse(QPointF center, double radiusX, double radiusY, Fill fill = Fill::Outline);
    bool arc(QPointF center, double radiusX, double radiusY, double startAngle, double sweepAngle);
    bool text(QPointF point, const QString& text);
    // A picture at its own size, its lower-left pixel at the point.
    bool drawBitmap(const Bitmap& bitmap, QPointF lowerLeft);
    // A picture stretched into a box (both corners inside); `source` is the
    // part of the picture, in its pixels from the bottom-left (whole when none).
    bool drawBitmap(const Bitmap& bitmap, QPointF corner1, QPointF corner2, std::optional<QRect> source = {});

    // Measuring with the current font and alignment.
    TextBox textBox(const QString& text) const;

  private:
    bool submit(Shape shape);
    bool execute(const std::vector<Primitive>& primitives);

    std::variant<std::monostate, Bitmap, QPointer<QWidget>, Printer> target_;
    QSizeF pageSize_;
    Units units_ = Units::Pixels;
    std::optional<QRectF> viewport_;
    DrawState state_;
    DrawMode mode_ = DrawMode::Draw;
    std::map<int, Segment> segments_;
    int nextId_ = 1;
    int open_ = 0;
};

}  // namespace gfx
