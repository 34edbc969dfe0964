#include "platform/gfx/PrimitivePainter.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include "platform/gfx/Color.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <optional>

namespace gfx {

namespace {

bool patternBit(AreaPattern pattern, int x, int y) {
    auto mod = [](int v, int n) { return ((v % n) + n) % n; };
    switch (pattern) {
        case AreaPattern::HatchRising:
            return mod(x + y, 8) == 0;
        case AreaPattern::HatchFalling:
            return mod(x - y, 8) == 0;
        case AreaPattern::ShallowRising:
            return mod(y + x / 2, 4) == 0;
        case AreaPattern::ShallowFalling:
            return mod(y - x / 2, 4) == 0;
        case AreaPattern::Solid:
            break;
    }
    return true;
}

QPen makePen(const LineAttributes& line, const DeviceMapping& m) {
    if (line.type == LineType::Invisible) return QPen(Qt::NoPen);
    QPen pen(toQColor(line.color));
    pen.setWidthF(std::max(1.0, line.width * m.averageScale()));
    pen.setJoinStyle(Qt::MiterJoin);
    QList<qreal> dashes;
    switch (line.type) {
        case LineType::Dot:
            dashes = {1, 2};
            break;
        case LineType::ShortDash:
            dashes = {4, 2};
            break;
        case LineType::DashDot:
            dashes = {4, 2, 1, 2};
            break;
        case LineType::DoubleDot:
            dashes = {1, 1, 1, 4};
            break;
        case LineType::LongDash:
            dashes = {8, 3};
            break;
        case LineType::DashDoubleDot:
            dashes = {4, 2, 1, 2, 1, 2};
            break;
        default:
            break;
    }
    if (dashes.isEmpty()) {
        pen.setCapStyle(Qt::SquareCap);
    } else {
        pen.setCapStyle(Qt::FlatCap);
        pen.setDashPattern(dashes);
    }
    return pen;
}

// The AND of colours is a raster operation: engines that paint pixels
// themselves (images, widgets) do it exactly; page-describing engines (PDF,
// printers) cannot combine with what lies below and overpaint instead.
QPainter::CompositionMode mixMode(QPainter& p, Mix mix) {
    QPaintEngine* engine = p.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster) return QPainter::CompositionMode_SourceOver;
    switch (mix) {
        case Mix::And:
            return QPainter::RasterOp_SourceAndDestination;
        case Mix::Or:
            return QPainter::RasterOp_SourceOrDestination;
        default:
            return QPainter::CompositionMode_SourceOver;
    }
}

}  // namespace

PrimitivePainter::PrimitivePainter(QPainter& painter, const DeviceMapping& mapping)
    : p_(painter), m_(mapping) {}

bool PrimitivePainter::isRaster() const {
    const QPaintEngine* engine = p_.paintEngine();
    return engine && engine->type() == QPaintEngine::Raster;
}

QImage PrimitivePainter::patternTile(AreaPattern pattern, const QColor& color, const QColor& space,
                                     int scale) {
    scale = std::max(1, scale);
    QImage tile(8 * scale, 8 * scale, QImage::Format_ARGB32_Premultiplied);
    const QRgb on = color.rgba();
    const QRgb off = qPremultiply(space.rgba());
    for (int y = 0; y < tile.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(tile.scanLine(y));
        for (int x = 0; x < tile.width(); ++x) row[x] = patternBit(pattern, x / scale, y / scale) ? on : off;
    }
    return tile;
}

namespace {

// Character-cell height (ascent + descent) of a font per unit of its em size, for
// the family, weight and slant; measured once per combination.
double cellPerEm(const QFont& like) {
    static QMutex mutex;
    static QHash<QString, double> cache;
    const QString key =
        like.family() + u'|' + QString::number(like.weight()) + u'|' + QString::number(like.italic());
    QMutexLocker lock(&mutex);
    if (const auto it = cache.constFind(key); it != cache.constEnd()) return *it;
    QFont probe(like);
    probe.setPixelSize(1000);
    const QFontMetricsF fm(probe);
    double ratio = (fm.ascent() + fm.descent()) / 1000.0;
    if (!(ratio > 0.5 && ratio < 3.0)) ratio = 1.0;
    cache.insert(key, ratio);
    return ratio;
}

}  // namespace

QFont PrimitivePainter::deviceFont(const Font& font, const DeviceMapping& m) {
    QFont qf;
    if (!font.family.isEmpty()) qf.setFamily(standInFamily(font.family));
    qf.setWeight(QFont::Weight(std::clamp(font.weight, 100, 900)));
    qf.setItalic(font.italic);
    if (font.height > 0) {
        // A height in page units is the height of the character cell (ascent plus
        // descent), as a font asked for by height is on the old desktop; it follows
        // the page scale and keeps fractions.
        const double pixels = font.height * m.scaleY / cellPerEm(qf);
        qf.setPointSizeF(std::max(0.01, pixels * 72.0 / m.dpiY));
        qf.setHintingPreference(QFont::PreferNoHinting);
    } else if (font.pointSize > 0) {
        qf.setPointSizeF(font.pointSize);
    }
    qf.setUnderline(font.underline);
    return qf;
}

namespace {

// What a device makes of a text in a font: the device font, and the text's
// advance (the text shaped), ascent and descent.
struct TextMeasure {
    QFont font;
    double width = 0;
    double ascent = 0;
    double descent = 0;
};

// Everything a measure depends on: the font asked for, the mapping's part in
// the device font, and the device's kind and resolution.
struct MeasureKey {
    Font font;
    double scaleY = 0;
    double dpiY = 0;
    int deviceType = 0;
    int deviceDpiX = 0;
    int deviceDpiY = 0;
    QString text;
    friend bool operator==(const MeasureKey&, const MeasureKey&) = default;
};

size_t qHash(const MeasureKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.font.family, k.font.height, k.font.pointSize, k.font.weight, k.font.italic,
                      k.font.underline, k.scaleY, k.dpiY, k.deviceType, k.deviceDpiX, k.deviceDpiY, k.text);
}

// Measures of the texts drawn so far. A text is shaped once to be measured
// (its width places it) and once more when QPainter draws it; a page draws
// the same field characters, labels and titles again and again, and a
// preview draws its page again on every change, so after the first time only
// the drawing shapes. A measure is a pure function of its key and of the
// application's default font (a font without family or size takes it), so a
// change of that font empties the cache; no font is added to the font
// database while the program runs.
class MeasureCache {
  public:
    static MeasureCache& instance() {
        static MeasureCache cache;
        return cache;
    }
    std::optional<TextMeasure> find(const MeasureKey& key) {
        const QFont application = QGuiApplication::font();
        QMutexLocker lock(&mutex_);
        if (!(application == application_)) {
            entries_.clear();
            application_ = application;
        }
        const auto it = entries_.constFind(key);
        if (it == entries_.constEnd()) return std::nullopt;
        return *it;
    }
    void insert(const MeasureKey& key, const TextMeasure& measure) {
        QMutexLocker lock(&mutex_);
        if (entries_.size() >= kLimit) entries_.clear();
        entries_.insert(key, measure);
    }

  private:
    static constexpr qsizetype kLimit = 20000;
    QMutex mutex_;
    QHash<MeasureKey, TextMeasure> entries_;
    QFont application_;
};

}  // namespace

TextLayout PrimitivePainter::layoutText(const DeviceMapping& m, QPaintDevice* device, const Font& font,
                                        const TextAttributes& a, QPointF point, const QString& text) {
    TextLayout t;
    const MeasureKey key{font,
                         m.scaleY,
                         m.dpiY,
                         device ? device->devType() : 0,
                         device ? device->logicalDpiX() : 0,
                         device ? device->logicalDpiY() : 0,
                         text};
    MeasureCache& cache = MeasureCache::instance();
    std::optional<TextMeasure> measure = cache.find(key);
    if (!measure) {
        measure.emplace();
        measure->font = deviceFont(font, m);
        const QFontMetricsF fm(measure->font, device);
        measure->width = fm.horizontalAdvance(text);
        measure->ascent = fm.ascent();
        measure->descent = fm.descent();
        cache.insert(key, *measure);
    }
    t.font = measure->font;
    t.width = measure->width;
    t.ascent = measure->ascent;
    t.descent = measure->descent;
    t.anchor = m.pixel(point);
    // The anchor is a pixel: a text starts at its left edge, ends at its right
    // edge, is centred on its centre; likewise for top, bottom and middle.
    const double left = t.anchor.x(), top = t.anchor.y();
    double x = left;
    switch (a.horizontal) {
        case HAlign::Left:
            break;
        case HAlign::Center:
            x = left + 0.5 - t.width / 2;
            break;
        case HAlign::Right:
            x = left + 1 - t.width;
            break;
    }
    double baseline = top + 1;
    switch (a.vertical) {
        case VAlign::Baseline:
            break;
        case VAlign::Top:
            baseline = top + t.ascent;
            break;
        case VAlign::Bottom:
            baseline = top + 1 - t.descent;
            break;
        case VAlign::Middle:
            baseline = top + 0.5 + (t.ascent - t.descent) / 2;
            break;
    }
    t.origin = QPointF(x, baseline);
    return t;
}

void PrimitivePainter::paint(const Primitive& primitive) {
    p_.save();
    p_.setRenderHint(QPainter::Antialiasing, false);
    p_.setRenderHint(QPainter::SmoothPixmapTransform, false);
    applyClip(primitive.state);
    std::visit(
        [&](const auto& shape) {
            using T = std::decay_t<decltype(shape)>;
            if constexpr (std::is_same_v<T, BoxShape>) paintBox(shape, primitive.state);
            if constexpr (std::is_same_v<T, LineShape>) paintLine(shape, primitive.state);
            if constexpr (std::is_same_v<T, ArcShape>) paintArc(shape, primitive.state);
            if constexpr (std::is_same_v<T, TextShape>) paintText(shape, primitive.state);
            if constexpr (std::is_same_v<T, BitmapShape>) paintBitmap(shape);
        },
        primitive.shape);
    p_.restore();
}

void PrimitivePainter::applyClip(const DrawState& state) {
    if (state.clip.empty()) return;
    QRegion region;
    for (const QRectF& r : state.clip) region += m_.box(r.topLeft(), r.bottomRight());
    p_.setClipRegion(region, Qt::IntersectClip);
}

void PrimitivePainter::fill(const QPainterPath& path, const AreaAttributes& area) {
    const QColor color = toQColor(area.color);
    const bool andMix = area.mix == Mix::And;
    p_.setCompositionMode(mixMode(p_, area.mix));
    if (area.pattern == AreaPattern::Solid) {
        p_.fillPath(path, color);
    } else if (isRaster()) {
        // White is neutral to AND, so an AND pattern paints its spaces white
        // and leaves what lies below unchanged there.
        const QColor space = andMix ? QColor(Qt::white) : QColor(Qt::transparent);
        p_.setBrushOrigin(0, 0);
        p_.fillPath(path, QBrush(patternTile(area.pattern, color, space, m_.patternScale)));
    } else {
        // Page-describing engines store texture brushes as compressed images,
        // which blurs one-pixel lines; the pattern's pixels are drawn as
        // rectangles instead, clipped to the shape.
        p_.setClipPath(path, Qt::IntersectClip);
        fillPatternPixels(path.boundingRect().toAlignedRect(), area.pattern, color);
    }
    p_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void PrimitivePainter::fillPatternPixels(const QRect& bounds, AreaPattern pattern, const QColor& color) {
    const int s = std::max(1, m_.patternScale);
    const QRect area = bounds.intersected(QRect(QPoint(0, 0), m_.device));
    if (area.isEmpty()) return;
    auto floorDiv = [](int v, int n) { return v >= 0 ? v / n : -((-v + n - 1) / n); };
    const int x0 = floorDiv(area.left(), s), x1 = floorDiv(area.right(), s);
    const int y0 = floorDiv(area.top(), s), y1 = floorDiv(area.bottom(), s);
    for (int y = y0; y <= y1; ++y) {
        int runStart = 0, runLength = 0;
        auto flush = [&] {
            if (runLength) p_.fillRect(QRect(runStart * s, y * s, runLength * s, s), color);
            runLength = 0;
        };
        for (int x = x0; x <= x1; ++x) {
            if (!patternBit(pattern, x, y)) {
                flush();
                continue;
            }
            if (!runLength) runStart = x;
            ++runLength;
        }
        flush();
    }
}

void PrimitivePainter::paintBox(const BoxShape& box, const DrawState& state) {
    const QRect r = m_.box(box.corner1, box.corner2);
    // Rounding below zero counts as none (a default QSizeF is -1 x -1).
    const double rx = std::min(std::max(0.0, box.rounding.width()) * m_.scaleX / 2, r.width() / 2.0);
    const double ry = std::min(std::max(0.0, box.rounding.height()) * m_.scaleY / 2, r.height() / 2.0);
    const bool rounded = rx > 0 && ry > 0;
    if (box.fill != Fill::Outline) {
        QPainterPath path;
        const QRectF area(r.left(), r.top(), r.width(), r.height());
        if (rounded)
            path.addRoundedRect(area, rx, ry);
        else
            path.addRect(area);
        fill(path, state.area);
    }
    if (box.fill != Fill::Fill) {
        p_.setPen(makePen(state.line, m_));
        p_.setBrush(Qt::NoBrush);
        // The outline runs through the centres of the outermost pixels.
        const QRectF edge(r.left() + 0.5, r.top() + 0.5, r.width() - 1, r.height() - 1);
        if (r.width() == 1 || r.height() == 1)
            p_.drawLine(edge.topLeft(), edge.bottomRight());
        else if (rounded)
            p_.drawRoundedRect(edge, rx, ry);
        else
            p_.drawRect(edge);
    }
}

void PrimitivePainter::paintLine(const LineShape& line, const DrawState& state) {
    const QPen pen = makePen(state.line, m_);
    const QPointF from = m_.pixelCenter(line.from), to = m_.pixelCenter(line.to);
    p_.setCompositionMode(mixMode(p_, state.line.mix));
    if (from != to) {
        p_.setPen(pen);
        p_.drawLine(from, to);
    } else if (pen.style() != Qt::NoPen) {
        // A line that starts and ends on one pixel is a dot as wide as the pen.
        const double w = std::max(1.0, std::round(pen.widthF()));
        p_.fillRect(QRectF(from.x() - w / 2, from.y() - w / 2, w, w).toAlignedRect(), pen.color());
    }
}

void PrimitivePainter::paintArc(const ArcShape& arc, const DrawState& state) {
    const QPointF c = m_.pixelCenter(arc.center);
    const double rx = std::abs(arc.radiusX) * m_.scaleX, ry = std::abs(arc.radiusY) * m_.scaleY;
    const QRectF bounds(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry);
    const bool full = std::abs(arc.sweepAngle) >= 360;
    if (full && arc.fill != Fill::Outline) {
        QPainterPath path;
        path.addEllipse(bounds);
        fill(path, state.area);
    }
    if (!full || arc.fill != Fill::Fill) {
        p_.setPen(makePen(state.line, m_));
        p_.setBrush(Qt::NoBrush);
        if (full)
            p_.drawEllipse(bounds);
        else
            p_.drawArc(bounds, int(std::lround(arc.startAngle * 16)), int(std::lround(arc.sweepAngle * 16)));
    }
}

void PrimitivePainter::paintText(const TextShape& text, const DrawState& state) {
    if (text.text.isEmpty()) return;
    const TextLayout t = layoutText(m_, p_.device(), state.font, state.text, text.point, text.text);
    p_.setFont(t.font);
    p_.setPen(toQColor(state.text.color));
    p_.drawText(t.origin, text.text);
}

void PrimitivePainter::paintBitmap(const BitmapShape& bitmap) {
    if (bitmap.image.isNull()) return;
    QRectF source(0, 0, bitmap.image.width(), bitmap.image.height());
    if (bitmap.source) {
        const QRect& s = *bitmap.source;
        source = QRectF(s.x(), bitmap.image.height() - s.y() - s.height(), s.width(), s.height());
    }
    QRectF target;
    if (bitmap.stretched) {
        const QRect r = m_.box(bitmap.corner1, bitmap.corner2);
        target = QRectF(r.left(), r.top(), r.width(), r.height());
    } else {
        const QPoint at = m_.pixel(bitmap.corner1);
        target = QRectF(at.x(), at.y() + 1 - source.height(), source.width(), source.height());
    }
    if (!isRaster() && target.width() * target.height() <= 16e6 && target.width() >= 1 &&
        target.height() >= 1) {
        // Stretch here, without blending, so that printers and PDF viewers get
        // the picture at its printed size and have nothing to smooth.
        const QImage part = bitmap.image.copy(source.toRect());
        p_.drawImage(target.topLeft(),
                     part.scaled(target.size().toSize(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
        return;
    }
    p_.drawImage(target, bitmap.image, source);
}

}  // namespace gfx
