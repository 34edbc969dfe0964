/*
 * Loads pictures from compiled-in resources or files, and makes grey and shadow variants by
 * rewriting the pixel bytes of a 24-bit BMP image in memory. rewritePixels reads the pixel-data
 * offset, width and height from the BMP header and hands each pixel's red, green and blue to a
 * callback that may change them; grayBmpBytes and shadowBmpBytes supply those callbacks. The file
 * and object variants get BMP bytes from disk or by encoding the bitmap, rewrite them, and
 * fromBmpBytes puts them into a bitmap whose transparent colour is then set to match.
 */
#include "ui/Bitmaps.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QtEndian>
#include <algorithm>
#include <cmath>

#include "platform/fs/FileSystem.h"
#include "platform/fs/Path.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/PresentationSpace.h"

// The compiled-in pictures (Q_INIT_RESOURCE must stand outside a namespace).
static void initResources() {
    // A function-local static is initialised once, so the resources are registered on the first
    // lookup only.
    static const bool done = [] {
        Q_INIT_RESOURCE(bitmaps);
        return true;
    }();
    (void)done;
}

namespace {

quint32 word(const QByteArray& bytes, int position) {  // 1-based, 4 bytes little-endian
    // Out-of-range positions give 0, which rewritePixels treats as a missing header field;
    // position 11 reads bytes 10 to 13 (0-based), the BMP pixel-data offset.
    if (position < 1 || position + 3 > bytes.size()) return 0;
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(bytes.constData()) + position - 1);
}

long long roundHalfAway(double v) {
    return static_cast<long long>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

// Walks the pixels of a BMP file's bytes the way the pictures are rewritten:
// the row length comes from the size of the pixel data and the number of rows,
// and the rows are taken from the end of the data backwards.
template <class PixelFn>
QByteArray rewritePixels(const QByteArray& bmp, PixelFn pixel) {
    const quint32 offset = word(bmp, 11);
    const quint32 width = word(bmp, 19);
    const quint32 height = word(bmp, 23);
    // A header without offset, width or height, or with the offset past the end, leaves the bytes
    // unchanged.
    if (offset == 0 || offset > quint32(bmp.size()) || width == 0 || height == 0) return bmp;
    QByteArray data = bmp.mid(int(offset));
    // Example: a 2 × 2 picture has 16 bytes of pixel data (rows of 6 bytes padded to 8), so
    // rowLength is 16 / 2 = 8, padding is 8 % 6 = 2 and 6 bytes a row are pixels.
    const long long rowLength = roundHalfAway(double(data.size()) / double(height));
    if (rowLength <= 0) return bmp;
    const long long padding = rowLength % (3LL * width);
    for (quint32 i = 1; i <= height; ++i) {
        // Row 1 starts rowLength bytes before the end of the data (byte 8 in the example), the
        // last row stored.
        const long long start = data.size() - rowLength * i;  // 0-based
        if (start < 0) break;
        const long long pixels = rowLength - padding;
        for (quint32 j = 1; j <= width; ++j) {
            const long long at = start + 3LL * (j - 1);
            // Stops the row at its padding or at the end of the data, so no pixel is read past
            // either.
            if (3LL * j > pixels || at + 2 >= data.size()) break;
            auto* p = reinterpret_cast<uchar*>(data.data()) + at;
            pixel(p[2], p[1], p[0]);  // red, green, blue
        }
    }
    return bmp.left(int(offset)) + data;
}

// A bitmap made from a BMP file's bytes: `base` supplies the object, the bytes
// after the file header replace its image.
gfx::Bitmap fromBmpBytes(gfx::Bitmap base, const QByteArray& bmp) {
    // The first 14 bytes are the BMP file header and what follows is the packed DIB; a null base
    // or bytes no longer than the header return the base unchanged.
    if (base.isNull() || bmp.size() <= 14) return base;
    base.setPackedDib(bmp.mid(14));
    return base;
}

// A colour that is not RGB fills all three channels with 0; the return value is always 0.
int channelsOf(int color, int& red, int& green, int& blue) {
    const std::optional<gfx::Rgb> c = gfx::splitRgb(color);
    red = c ? c->red : 0;
    green = c ? c->green : 0;
    blue = c ? c->blue : 0;
    return 0;
}

// A picture compiled into the library, read as the format its name gives: the
// reader asks no image plugin to recognise it from its contents, which would
// load every installed plugin at the first picture of a run.
gfx::Bitmap compiledIn(const QString& path, const char* extension, std::optional<int> transparentColor) {
    QImageReader reader(path, QByteArray(extension + 1));
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(false);
    return gfx::Bitmap::fromImage(reader.read(), transparentColor);
}

}  // namespace

std::optional<int> transparentColorOf(std::optional<int> color) {
    if (!color || *color == -6 || *color == 0) return std::nullopt;
    return color;
}

gfx::Bitmap Bitmap(int resourceNumber, std::optional<int> transparentColor) {
    initResources();
    const QString base = QStringLiteral(":/vudi/bitmaps/%1").arg(resourceNumber);
    // The first extension whose resource exists wins: for number 12, ":/vudi/bitmaps/12.xpm" is
    // tried before the PNG, BMP and GIF.
    for (const char* ext : {".xpm", ".png", ".bmp", ".gif"}) {
        const QString path = base + QLatin1String(ext);
        if (QFile::exists(path)) return compiledIn(path, ext, transparentColorOf(transparentColor));
    }
    return gfx::Bitmap();
}

gfx::Bitmap Bitmap(const QString& fileName, std::optional<int> transparentColor) {
    return gfx::Bitmap::load(fs::resolve(fileName), transparentColorOf(transparentColor));
}

gfx::Bitmap ResourcePicture(const QString& name) {
    initResources();
    for (const char* ext : {".gif", ".png", ".bmp", ".xpm"}) {
        const QString path = QStringLiteral(":/vudi/pictures/") + name + QLatin1String(ext);
        if (QFile::exists(path)) return compiledIn(path, ext, std::nullopt);
    }
    return gfx::Bitmap();
}

int grayOf(int red, int green, int blue) {
    // Example: pure green (0, 255, 0) gives 707 × 255 / 800 = 225.36, so 225; white gives 318.75,
    // so 319, clamped to 255.
    return static_cast<int>(
        std::min<long long>(roundHalfAway((222.0 * red + 707.0 * green + 71.0 * blue) / 800.0), 255));
}

QByteArray grayBmpBytes(const QByteArray& bmp) {
    return rewritePixels(bmp, [](uchar& r, uchar& g, uchar& b) {
        const uchar grey = static_cast<uchar>(grayOf(r, g, b));
        r = g = b = grey;
    });
}

QByteArray shadowBmpBytes(const QByteArray& bmp, std::optional<int> transparentColor) {
    const std::optional<int> t = transparentColorOf(transparentColor);
    int tr = -1, tg = -1, tb = -1;
    if (t) channelsOf(*t, tr, tg, tb);
    return rewritePixels(bmp, [&](uchar& r, uchar& g, uchar& b) {
        // With a transparent colour, pixels of exactly its channels are left as they are; every
        // other pixel becomes mid grey.
        if (t && r == tr && g == tg && b == tb) return;
        r = g = b = 128;
    });
}

gfx::Bitmap GRAYBITMAP(const QString& bmpFileName, std::optional<int> transparentColor) {
    const std::optional<QByteArray> bytes = fs::readAll(bmpFileName);
    // The loaded bitmap is the fallback: when the file's bytes cannot be read, it comes back
    // without greying.
    gfx::Bitmap bitmap = Bitmap(bmpFileName);
    if (!bytes) return bitmap;
    bitmap = fromBmpBytes(bitmap, grayBmpBytes(*bytes));
    if (const std::optional<int> t = transparentColorOf(transparentColor)) {
        int r, g, b;
        channelsOf(*t, r, g, b);
        // The transparent pixels were greyed too, so the transparent colour must become the same
        // grey to still match them.
        bitmap.setTransparentColor(GRAY(grayOf(r, g, b)));
    }
    return bitmap;
}

gfx::Bitmap SHADOWBITMAP(const QString& bmpFileName, std::optional<int> transparentColor) {
    const std::optional<QByteArray> bytes = fs::readAll(bmpFileName);
    gfx::Bitmap bitmap = Bitmap(bmpFileName);
    if (!bytes) return bitmap;
    bitmap = fromBmpBytes(bitmap, shadowBmpBytes(*bytes, transparentColor));
    if (const std::optional<int> t = transparentColorOf(transparentColor)) bitmap.setTransparentColor(*t);
    return bitmap;
}

gfx::Bitmap GRAYBITMAPOBJECT(const gfx::Bitmap& bitmap) {
    if (bitmap.isNull()) return bitmap;
    // Works on a clone encoded as BMP, so the bitmap passed in is not changed; the old transparent
    // colour is cleared because its pixels are now grey.
    gfx::Bitmap out = fromBmpBytes(bitmap.clone(), grayBmpBytes(bitmap.encode(gfx::ImageFormat::Bmp)));
    out.setTransparentColor(std::nullopt);
    if (const std::optional<int> t = transparentColorOf(bitmap.transparentColor())) {
        int r, g, b;
        channelsOf(*t, r, g, b);
        out.setTransparentColor(GRAY(grayOf(r, g, b)));
    }
    return out;
}

gfx::Bitmap SHADOWBITMAPOBJECT(const gfx::Bitmap& bitmap) {
    if (bitmap.isNull()) return bitmap;
    const std::optional<int> t = transparentColorOf(bitmap.transparentColor());
    gfx::Bitmap out = fromBmpBytes(bitmap.clone(), shadowBmpBytes(bitmap.encode(gfx::ImageFormat::Bmp), t));
    out.setTransparentColor(t);
    return out;
}

int GRAY(int intensity) {
    return gfx::rgb(intensity, intensity, intensity);
}

QSize TEXTSIZE(const gfx::PresentationSpace& space, const QString& text) {
    const gfx::TextBox box = space.textBox(text);
    // Width counts both end columns, hence the + 1; height is the distance from the lower-left to
    // the upper-left corner.
    return QSize(static_cast<int>(roundHalfAway(box.upperRight.x() - box.upperLeft.x() + 1)),
                 static_cast<int>(roundHalfAway(box.upperLeft.y() - box.lowerLeft.y())));
}
