#pragma once
// Draws recorded primitives with a QPainter that is active on the target
// device, through a DeviceMapping. Used by PresentationSpace for immediate
// drawing and for segment replay alike, so both give the same pixels.

#include "platform/gfx/DeviceMapping.h"
#include "platform/gfx/Segment.h"

#include <QFont>
#include <QImage>

class QPainter;
class QPaintDevice;

namespace gfx {

// Where a text lands on the device (Qt coordinates).
struct TextLayout {
    QFont font;
    QPointF origin;  // left end of the baseline
    double width = 0;
    double ascent = 0;
    double descent = 0;
    QPoint anchor;  // the device pixel of the text's point
};

class PrimitivePainter {
  public:
    PrimitivePainter(QPainter& painter, const DeviceMapping& mapping);

    void paint(const Primitive& primitive);

    // The font as the device draws it.
    static QFont deviceFont(const Font& font, const DeviceMapping& mapping);
    static TextLayout layoutText(const DeviceMapping& mapping, QPaintDevice* device, const Font& font,
                                 const TextAttributes& attributes, QPointF point, const QString& text);
    // One cell of an area pattern: `color` on the pattern's pixels, `space` on
    // the others (transparent for an overpaint, white for an AND).
    static QImage patternTile(AreaPattern pattern, const QColor& color, const QColor& space, int scale);

  private:
    bool isRaster() const;
    void applyClip(const DrawState& state);
    void fillPatternPixels(const QRect& bounds, AreaPattern pattern, const QColor& color);
    void fill(const class QPainterPath& path, const AreaAttributes& area);
    void paintBox(const BoxShape& box, const DrawState& state);
    void paintLine(const LineShape& line, const DrawState& state);
    void paintArc(const ArcShape& arc, const DrawState& state);
    void paintText(const TextShape& text, const DrawState& state);
    void paintBitmap(const BitmapShape& bitmap);

    QPainter& p_;
    const DeviceMapping& m_;
};

}  // namespace gfx
