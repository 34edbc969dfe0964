#pragma once
// Helpers for reading pictures in the graphics tests: pixels addressed from the
// bottom-left as the drawing calls address them, ink bounds, PDF rasterising.

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"

namespace gfxtest {

// The colour number of pixel (x, y), y counted from the bottom row.
inline int at(const QImage& image, int x, int y) {
    return gfx::fromQColor(QColor(image.pixel(x, image.height() - 1 - y)));
}
inline int at(const gfx::Bitmap& bitmap, int x, int y) {
    return at(bitmap.image(), x, y);
}

// Bounds (x, y from the bottom, inclusive) of the pixels that match; an
// invalid QRect when none does.
inline QRect bounds(const QImage& image, const std::function<bool(QRgb)>& match) {
    int left = image.width(), right = -1, bottom = image.height(), top = -1;
    for (int row = 0; row < image.height(); ++row)
        for (int x = 0; x < image.width(); ++x)
            if (match(image.pixel(x, row))) {
                const int y = image.height() - 1 - row;
                left = std::min(left, x);
                right = std::max(right, x);
                bottom = std::min(bottom, y);
                top = std::max(top, y);
            }
    if (right < 0) return {};
    return QRect(QPoint(left, bottom), QPoint(right, top));
}
inline QRect inkBounds(const QImage& image) {
    return bounds(image, [](QRgb c) { return qGray(c) < 128; });
}

inline int countPixels(const QImage& image, const std::function<bool(QRgb)>& match) {
    int n = 0;
    for (int row = 0; row < image.height(); ++row)
        for (int x = 0; x < image.width(); ++x) n += match(image.pixel(x, row)) ? 1 : 0;
    return n;
}

// Renders page `page` of a PDF at `dpi` without antialiasing; null on failure.
inline QImage rasterizePdf(const QString& pdf, int dpi, int page = 1) {
    const QString prefix = pdf + ".page";
    QProcess p;
    p.start("pdftoppm", {"-png", "-r", QString::number(dpi), "-aa", "no", "-aaVector", "no", "-f",
                         QString::number(page), "-l", QString::number(page), "-singlefile", pdf, prefix});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return QImage(prefix + ".png").convertToFormat(QImage::Format_RGB32);
}

inline QString pdfInfo(const QString& pdf, const QString& key) {
    QProcess p;
    p.start("pdfinfo", {pdf});
    if (!p.waitForFinished(60000)) return {};
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
        if (line.startsWith(key + ":")) return line.mid(key.size() + 1).trimmed();
    return {};
}

}  // namespace gfxtest
