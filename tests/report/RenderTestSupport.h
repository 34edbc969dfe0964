#pragma once
// Helpers of the renderer tests: documents built in code, the recorded display
// list of a pass, pixels addressed from the bottom-left, PDF rasterising.

#include <QImage>
#include <QPointF>
#include <QProcess>
#include <QRect>
#include <QString>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "platform/gfx/Color.h"
#include "platform/gfx/Segment.h"
#include "report/ReportEngineDocument.h"
#include "report/ReportEngineElement.h"
#include "report/ReportEngineRender.h"

namespace rendertest {

using ElementPtr = std::shared_ptr<ReportEngineElement>;

inline ElementPtr element(int type, double x, double y, double w, double h) {
    auto e = std::make_shared<ReportEngineElement>();
    e->Type = type;
    e->OffsetX = x;
    e->OffsetY = y;
    e->Width = w;
    e->Height = h;
    return e;
}

inline ElementPtr text(const QString& s, double x, double y, double w, double h, int horizontal, int vertical,
                       double size = 0.5) {
    auto e = element(ELEMENT_TEXT, x, y, w, h);
    e->Text = s;
    e->HorizontalAlign = horizontal;
    e->VerticalAlign = vertical;
    e->FontFace = QStringLiteral("Arial");
    e->FontSize = size;
    e->ColorFG = gfx::rgb(0, 0, 0);
    return e;
}

// A line element with no border and no colour: what it records shows the
// colour, line, area, text and font attributes left in force before it.
inline ElementPtr probe() {
    return element(ELEMENT_LINE, 0.1, 0.1, 0, 0);
}

inline ReportEngineElementBorder border(int pattern, double width, int color) {
    return ReportEngineElementBorder(pattern, width, color);
}

// Number of primitives the preview marks add after the elements.
inline int markCount(const ReportEngineRender& r) {
    return r.Gutter != 0 ? 14 : 9;
}

inline const std::vector<gfx::Primitive>& allPrimitives(const ReportEngineRender& r) {
    static const std::vector<gfx::Primitive> none;
    const gfx::Segment* s = r.PS ? r.PS->segment(r.Segment) : nullptr;
    return s ? s->primitives : none;
}

// The primitives the elements drew in the last preview pass: after the page
// fill and before the preview marks.
inline std::vector<gfx::Primitive> elementPrimitives(const ReportEngineRender& r) {
    const auto& all = allPrimitives(r);
    if (all.size() < size_t(1 + markCount(r))) return {};
    return {all.begin() + 1, all.end() - markCount(r)};
}

// A preview renderer of an A4 page at 100 page units and 25 pixels per cm,
// without margins, so that only the page outline marks it.
inline std::unique_ptr<ReportEngineRender> bareRenderer(ReportEngineDocument* doc, double previewStep = 5,
                                                        double printStep = 10) {
    auto r = std::make_unique<ReportEngineRender>(doc, 21, 29.7, previewStep, printStep);
    r->MarginTop = r->MarginLeft = r->MarginBottom = r->MarginRight = 0;
    r->Create();
    return r;
}

// Renders these elements alone and gives what they recorded.
inline std::vector<gfx::Primitive> drawn(const std::vector<ElementPtr>& elements) {
    ReportEngineDocument doc;
    for (size_t i = 0; i < elements.size(); ++i) doc.SetElement(QString::number(i), elements[i]);
    auto r = bareRenderer(&doc);
    r->Render();
    std::vector<gfx::Primitive> out = elementPrimitives(*r);
    // Take the elements out again, so that the document's end leaves their
    // font and picture for the test to look at.
    for (size_t i = 0; i < elements.size(); ++i) doc.SetElement(QString::number(i));
    return out;
}

inline bool near(QPointF a, QPointF b, double eps = 1e-6) {
    return std::abs(a.x() - b.x()) <= eps && std::abs(a.y() - b.y()) <= eps;
}

// The colour number of pixel (x, y), y counted from the bottom row.
inline int pixel(const QImage& image, int x, int y) {
    return gfx::fromQColor(QColor(image.pixel(x, image.height() - 1 - y)));
}

// Bounds (x, y from the bottom, inclusive) of the pixels that match; invalid
// when none does. With y counted upwards, top() is the lowest row and bottom()
// the highest.
inline QRect bounds(const QImage& image, const std::function<bool(QRgb)>& match) {
    int left = image.width(), right = -1, bottom = image.height(), top = -1;
    for (int row = 0; row < image.height(); ++row) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(row));
        for (int x = 0; x < image.width(); ++x)
            if (match(line[x])) {
                const int y = image.height() - 1 - row;
                left = std::min(left, x);
                right = std::max(right, x);
                bottom = std::min(bottom, y);
                top = std::max(top, y);
            }
    }
    if (right < 0) return {};
    return QRect(QPoint(left, bottom), QPoint(right, top));
}

// Pixels close to a colour (PDF rasterisers may blend edges a little).
inline std::function<bool(QRgb)> near(int color, int tolerance = 40) {
    const QColor c = gfx::toQColor(color);
    return [=](QRgb p) {
        return std::abs(qRed(p) - c.red()) <= tolerance && std::abs(qGreen(p) - c.green()) <= tolerance &&
               std::abs(qBlue(p) - c.blue()) <= tolerance;
    };
}

// Page `page` of a PDF as a picture at `dpi`, without antialiasing; null when
// the rasteriser fails.
inline QImage rasterizePdf(const QString& pdf, int dpi, int page = 1) {
    const QString prefix = pdf + ".page" + QString::number(page);
    QProcess p;
    p.start("pdftoppm", {"-png", "-r", QString::number(dpi), "-aa", "no", "-aaVector", "no", "-f",
                         QString::number(page), "-l", QString::number(page), "-singlefile", pdf, prefix});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return QImage(prefix + ".png").convertToFormat(QImage::Format_RGB32);
}

inline int pdfPages(const QString& pdf) {
    QProcess p;
    p.start("pdfinfo", {pdf});
    if (!p.waitForFinished(60000)) return -1;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
        if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
    return -1;
}

}  // namespace rendertest
