/*
 * Routes drawing to one of four targets held in a variant: nothing, a bitmap, a widget held
 * through QPointer, or a printer. Each drawing call pairs its shape with a copy of the current
 * attribute state; depending on the draw mode the result is stored in the open segment, painted at
 * once, or both. Every execute rebuilds the page-to-device mapping from the target's size and
 * resolution, so page, viewport and target changes apply to the next paint. Segments are kept by
 * id and can be replayed later with the attributes they were recorded with.
 */
#include "platform/gfx/PresentationSpace.h"

#include "platform/gfx/PrimitivePainter.h"

#include <QPainter>
#include <QPrinter>
#include <cmath>
#include <span>

namespace gfx {

namespace {

// Lets std::visit take one lambda for each alternative of the target variant.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

PresentationSpace::PresentationSpace() = default;

PresentationSpace::PresentationSpace(const Bitmap& bitmap) {
    bind(bitmap);
}

PresentationSpace::PresentationSpace(QWidget* widget) {
    target_ = QPointer<QWidget>(widget);
}

// Page units are tenths of a millimetre over the paper size, so without a viewport they map
// straight onto the sheet at the printer's resolution.
PresentationSpace::PresentationSpace(const Printer& printer) {
    target_ = printer;
    const PaperSize paper = printer.paperSize();
    setPage(QSizeF(paper.width, paper.height), Units::TenthMillimetres);
}

PresentationSpace::~PresentationSpace() = default;

void PresentationSpace::bind(const Bitmap& bitmap) {
    // A null bitmap leaves the space unbound instead of holding an empty image.
    if (bitmap.isNull())
        target_ = std::monostate{};
    else
        target_ = bitmap;
}

void PresentationSpace::unbind() {
    target_ = std::monostate{};
}

PresentationSpace::Target PresentationSpace::target() const {
    return std::visit(Overloaded{[](const std::monostate&) { return Target::None; },
                                 [](const Bitmap&) { return Target::Bitmap; },
                                 [](const QPointer<QWidget>&) { return Target::Widget; },
                                 [](const Printer&) { return Target::Printer; }},
                      target_);
}

Bitmap PresentationSpace::bitmap() const {
    const auto* b = std::get_if<Bitmap>(&target_);
    return b ? *b : Bitmap();
}

QWidget* PresentationSpace::widget() const {
    const auto* w = std::get_if<QPointer<QWidget>>(&target_);
    return w ? w->data() : nullptr;
}

Printer PresentationSpace::printer() const {
    const auto* p = std::get_if<Printer>(&target_);
    return p ? *p : Printer();
}

QSize PresentationSpace::deviceSize() const {
    return std::visit(Overloaded{[](const std::monostate&) { return QSize(); },
                                 [](const Bitmap& b) { return QSize(b.width(), b.height()); },
                                 [](const QPointer<QWidget>& w) { return w ? w->size() : QSize(); },
                                 [](const Printer& p) {
                                     QPrinter* q = p.qprinter();
                                     return q ? QSize(q->width(), q->height()) : QSize();
                                 }},
                      target_);
}

// Falls back to 96 when the space is unbound or its widget or printer is gone.
int PresentationSpace::deviceDpi() const {
    return std::visit(
        Overloaded{[](const std::monostate&) { return 96; },
                   [](const Bitmap& b) { return b.image().logicalDpiY(); },
                   [](const QPointer<QWidget>& w) { return w ? w->logicalDpiY() : 96; },
                   [](const Printer& p) { return p.qprinter() ? p.qprinter()->logicalDpiY() : 96; }},
        target_);
}

void PresentationSpace::setPage(QSizeF size, Units units) {
    pageSize_ = size;
    units_ = units;
}

void PresentationSpace::setViewport(QPointF lowerLeft, QPointF upperRight) {
    viewport_ = QRectF(lowerLeft, upperRight);
}

void PresentationSpace::clearViewport() {
    viewport_.reset();
}

DeviceMapping PresentationSpace::mapping() const {
    DeviceMapping m;
    m.device = deviceSize();
    const int dpi = deviceDpi();
    // Example: a 300-dpi printer gives patternScale 3 and, in tenths of a millimetre, 300 / 254,
    // about 1.18 pixels per unit.
    m.dpiY = dpi > 0 ? dpi : 96;
    m.patternScale = std::max(1, int(std::lround(m.dpiY / 96.0)));
    const double unit = units_ == Units::Pixels ? 1.0 : m.dpiY / 254.0;
    m.scaleX = m.scaleY = unit;
    if (viewport_) {
        double pageW = pageSize_.width(), pageH = pageSize_.height();
        // Without a page size the page is taken as the whole device in the current units. Example:
        // in pixel units, a 200-pixel-wide device and a viewport 100 wide give scaleX 0.5.
        if (pageW <= 0 || pageH <= 0) {
            pageW = m.device.width() / unit;
            pageH = m.device.height() / unit;
        }
        // For a zero-sized device the unit scale stays, but the origin still moves to the viewport
        // corner.
        if (pageW > 0 && pageH > 0) {
            m.scaleX = viewport_->width() / pageW;
            m.scaleY = viewport_->height() / pageH;
        }
        m.originX = viewport_->x();
        m.originY = viewport_->y();
    }
    return m;
}

// Sets one colour for lines, areas and text together; the attribute setters below change one kind
// each.
void PresentationSpace::setColor(int color) {
    state_.line.color = color;
    state_.area.color = color;
    state_.text.color = color;
}

// Each setter returns the previous attributes so a caller can restore them.
LineAttributes PresentationSpace::setLineAttributes(const LineAttributes& line) {
    return std::exchange(state_.line, line);
}

AreaAttributes PresentationSpace::setAreaAttributes(const AreaAttributes& area) {
    return std::exchange(state_.area, area);
}

TextAttributes PresentationSpace::setTextAttributes(const TextAttributes& text) {
    return std::exchange(state_.text, text);
}

void PresentationSpace::setTextAlignment(HAlign horizontal, VAlign vertical) {
    state_.text.horizontal = horizontal;
    state_.text.vertical = vertical;
}

Font PresentationSpace::setFont(const Font& font) {
    return std::exchange(state_.font, font);
}

void PresentationSpace::addClipBox(QPointF corner1, QPointF corner2) {
    // Normalised so the corners may be given in any order; boxes accumulate until clearClip.
    state_.clip.push_back(QRectF(corner1, corner2).normalized());
}

void PresentationSpace::clearClip() {
    state_.clip.clear();
}

int PresentationSpace::openSegment() {
    // Any open segment is closed first; ids come from a counter that only increases here.
    closeSegment();
    open_ = nextId_++;
    segments_[open_].id = open_;
    return open_;
}

void PresentationSpace::closeSegment() {
    open_ = 0;
}

const Segment* PresentationSpace::segment(int id) const {
    const auto it = segments_.find(id);
    return it == segments_.end() ? nullptr : &it->second;
}

bool PresentationSpace::deleteSegment(int id) {
    // Deleting the open segment also closes it, so later shapes are not recorded under that id
    // into a newly created entry.
    if (id == open_) open_ = 0;
    return segments_.erase(id) > 0;
}

bool PresentationSpace::drawSegment(int id) {
    const Segment* s = segment(id);
    return s && execute(s->primitives);
}

bool PresentationSpace::drawSegment(const Segment& segment) {
    return execute(segment.primitives);
}

// Builds one PrimitivePainter per call over a fresh QPainter. For a printer the job's painter is
// shared, so its state is saved and restored around the run. Returns false when nothing could be
// painted.
bool PresentationSpace::execute(const std::vector<Primitive>& primitives) {
    const DeviceMapping m = mapping();
    auto run = [&](QPainter& painter) {
        PrimitivePainter pp(painter, m);
        for (const Primitive& primitive : primitives) pp.paint(primitive);
    };
    if (auto* b = std::get_if<Bitmap>(&target_)) {
        // Painting goes into the shared image, so the pixels change for every copy of this bitmap
        // handle.
        QImage* image = b->paintTarget();
        if (!image) return false;
        QPainter painter(image);
        if (!painter.isActive()) return false;
        run(painter);
        return true;
    }
    if (auto* w = std::get_if<QPointer<QWidget>>(&target_)) {
        // A widget can be painted on only while it handles its paint event.
        if (!*w || !(*w)->testAttribute(Qt::WA_WState_InPaintEvent)) return false;
        QPainter painter(w->data());
        if (!painter.isActive()) return false;
        run(painter);
        return true;
    }
    if (auto* p = std::get_if<Printer>(&target_)) {
        QPainter* painter = p->jobPainter();
        if (!painter) return false;
        painter->save();
        run(*painter);
        painter->restore();
        return true;
    }
    return false;
}

bool PresentationSpace::submit(Shape shape) {
    // The primitive carries a copy of the whole state, so later attribute changes do not alter
    // recorded shapes.
    std::vector<Primitive> one{Primitive{std::move(shape), state_}};
    bool done = false;
    // In any mode other than Draw the shape is recorded when a segment is open; in any mode other
    // than Retain it is painted. The result is true when either of these happened.
    if (mode_ != DrawMode::Draw && open_) {
        segments_[open_].primitives.push_back(one.front());
        done = true;
    }
    if (mode_ != DrawMode::Retain) done = execute(one) || done;
    return done;
}

bool PresentationSpace::box(QPointF corner1, QPointF corner2, Fill fill, QSizeF rounding) {
    return submit(BoxShape{corner1, corner2, fill, rounding});
}

bool PresentationSpace::line(QPointF from, QPointF to) {
    return submit(LineShape{from, to});
}

bool PresentationSpace::ellipse(QPointF center, double radiusX, double radiusY, Fill fill) {
    // A full ellipse is an arc from 0 sweeping 360 degrees, with the requested fill.
    return submit(ArcShape{center, radiusX, radiusY, 0, 360, fill});
}

bool PresentationSpace::arc(QPointF center, double radiusX, double radiusY, double startAngle,
                            double sweepAngle) {
    return submit(ArcShape{center, radiusX, radiusY, startAngle, sweepAngle, Fill::Outline});
}

bool PresentationSpace::text(QPointF point, const QString& text) {
    return submit(TextShape{point, text});
}

bool PresentationSpace::drawBitmap(const Bitmap& bitmap, QPointF lowerLeft) {
    if (bitmap.isNull()) return false;
    // A null bitmap is refused before anything is recorded; the transparent colour is applied now
    // through drawableImage.
    return submit(BitmapShape{bitmap.drawableImage(), lowerLeft, lowerLeft, false, std::nullopt});
}

bool PresentationSpace::drawBitmap(const Bitmap& bitmap, QPointF corner1, QPointF corner2,
                                   std::optional<QRect> source) {
    if (bitmap.isNull()) return false;
    return submit(BitmapShape{bitmap.drawableImage(), corner1, corner2, true, source});
}

TextBox PresentationSpace::textBox(const QString& text) const {
    const DeviceMapping m = mapping();
    // Measuring needs a device with the target's resolution: a 1 x 1 image carrying the bitmap's
    // dots per metre, or the widget or printer itself. An unbound space measures at the probe's
    // own resolution.
    QImage probe(1, 1, QImage::Format_RGB32);
    QPaintDevice* device = &probe;
    if (auto* b = std::get_if<Bitmap>(&target_)) {
        const QImage image = b->image();
        probe.setDotsPerMeterX(image.dotsPerMeterX());
        probe.setDotsPerMeterY(image.dotsPerMeterY());
    } else if (QWidget* w = widget()) {
        device = w;
    } else if (auto* p = std::get_if<Printer>(&target_)) {
        if (p->qprinter()) device = p->qprinter();
    }
    const TextLayout t =
        PrimitivePainter::layoutText(m, device, state_.font, state_.text, QPointF(0, 0), text);
    // Offsets from the anchor pixel's lower-left corner, y upwards.
    const double left = t.origin.x() - t.anchor.x();
    const double right = left + t.width;
    // Example: with the anchor in device row 99, baseline origin.y 95, ascent 12 and descent 3,
    // bottomEdge is 100, top is 100 - 83 = 17 and bottom is 100 - 98 = 2 pixels above the anchor
    // pixel's lower edge.
    const double bottomEdge = t.anchor.y() + 1;
    const double top = bottomEdge - (t.origin.y() - t.ascent);
    const double bottom = bottomEdge - (t.origin.y() + t.descent);
    // Dividing by the scale turns device pixels back into page units; a non-positive scale is
    // treated as 1 so that it is never a divisor.
    const double sx = m.scaleX > 0 ? m.scaleX : 1, sy = m.scaleY > 0 ? m.scaleY : 1;
    TextBox box;
    box.upperLeft = QPointF(left / sx, top / sy);
    box.lowerLeft = QPointF(left / sx, bottom / sy);
    box.upperRight = QPointF(right / sx, top / sy);
    box.lowerRight = QPointF(right / sx, bottom / sy);
    return box;
}

}  // namespace gfx
