/*
 * Holds an image as opaque RGB32 pixels plus an optional transparent colour, behind a shared
 * pointer to Data; without Data a Bitmap reads as null. Every way in, whether create, fromImage,
 * load, setImage or setPackedDib, stores RGB32. The transparent colour is applied only when
 * drawing: drawableImage() builds and caches a copy with that colour cleared. encode() and save()
 * write the plain pixels.
 */
#include "platform/gfx/Bitmap.h"

#include "platform/gfx/Color.h"
#include "platform/gfx/GifEncoder.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QSaveFile>
#include <QtEndian>
#include <mutex>

namespace gfx {

struct Bitmap::Data {
    QImage image;  // Format_RGB32
    std::optional<int> transparent;
    // The drawable form is made once per content and transparent colour.
    std::mutex cacheMutex;
    // Holds the QImage::cacheKey() of the image the cache was built from. The key changes when the
    // image is altered, and that forces a rebuild.
    qint64 cacheKey = 0;
    std::optional<int> cacheTransparent;
    QImage cache;
};

namespace {

QImage flatten(const QImage& image) {
    if (image.isNull()) return {};
    // Images with alpha are painted over white, so a half-transparent pixel keeps the colour it
    // shows on white paper.
    if (!image.hasAlphaChannel()) return image.convertToFormat(QImage::Format_RGB32);
    QImage out(image.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, image);
    p.end();
    return out;
}

}  // namespace

Bitmap Bitmap::create(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    Bitmap b;
    b.d_ = std::make_shared<Data>();
    b.d_->image = QImage(width, height, QImage::Format_RGB32);
    if (b.d_->image.isNull()) return {};
    b.d_->image.fill(Qt::white);
    return b;
}

Bitmap Bitmap::fromImage(const QImage& image, std::optional<int> transparentColor) {
    if (image.isNull()) return {};
    Bitmap b;
    b.d_ = std::make_shared<Data>();
    b.d_->image = flatten(image);
    b.d_->transparent = transparentColor;
    return b;
}

Bitmap Bitmap::load(const QString& path, std::optional<int> transparentColor) {
    QImageReader reader(path);
    // Orientation data in the file is ignored, so pixels come out as stored. A file that cannot be
    // read gives a null Bitmap.
    reader.setAutoTransform(false);
    const QImage image = reader.read();
    return fromImage(image, transparentColor);
}

bool Bitmap::isNull() const {
    return !d_ || d_->image.isNull();
}
int Bitmap::width() const {
    return d_ ? d_->image.width() : 0;
}
int Bitmap::height() const {
    return d_ ? d_->image.height() : 0;
}

std::optional<int> Bitmap::transparentColor() const {
    return d_ ? d_->transparent : std::nullopt;
}

void Bitmap::setTransparentColor(std::optional<int> color) {
    if (!d_) d_ = std::make_shared<Data>();
    d_->transparent = color;
}

QImage Bitmap::image() const {
    return d_ ? d_->image : QImage();
}

void Bitmap::setImage(const QImage& image) {
    if (!d_) d_ = std::make_shared<Data>();
    d_->image = flatten(image);
}

bool Bitmap::setPackedDib(const QByteArray& dib) {
    // A packed DIB is BMP data without the 14-byte file header, so one is built in front of it for
    // Qt's BMP reader. These checks keep every field read inside dib: 16 bytes cover the small
    // header, and a larger header lies wholly within dib.
    if (dib.size() < 16) return false;
    const auto* p = reinterpret_cast<const uchar*>(dib.constData());
    const quint32 headerSize = qFromLittleEndian<quint32>(p);
    if (headerSize < 12 || headerSize > quint32(dib.size())) return false;
    quint32 tableBytes = 0;
    if (headerSize >= 40) {
        const quint16 bitCount = qFromLittleEndian<quint16>(p + 14);
        const quint32 compression = qFromLittleEndian<quint32>(p + 16);
        quint32 used = qFromLittleEndian<quint32>(p + 32);
        // At 8 bits or fewer with no count given, the table is full. For example, 8 bits gives 256
        // entries of 4 bytes, so the pixels start at 14 + 40 + 1024 = 1078.
        if (bitCount <= 8 && used == 0) used = 1u << bitCount;
        tableBytes = used * 4;
        // With these two compression values, a 40-byte header is followed by 12 or 16 more bytes
        // before the pixels.
        if (headerSize == 40 && (compression == 3 || compression == 6))
            tableBytes += compression == 3 ? 12 : 16;
    } else {
        const quint16 bitCount = qFromLittleEndian<quint16>(p + 10);
        if (bitCount <= 8) tableBytes = (1u << bitCount) * 3;
    }
    QByteArray file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    qToLittleEndian<quint32>(quint32(14 + dib.size()), file.data() + 2);
    qToLittleEndian<quint32>(14 + headerSize + tableBytes, file.data() + 10);
    file += dib;
    QImage image;
    if (!image.loadFromData(file, "BMP")) return false;
    setImage(image);
    return true;
}

Bitmap Bitmap::clone() const {
    if (!d_) return {};
    Bitmap b;
    b.d_ = std::make_shared<Data>();
    b.d_->image = d_->image.copy();
    b.d_->transparent = d_->transparent;
    return b;
}

QByteArray Bitmap::encode(ImageFormat format, int quality) const {
    if (isNull()) return {};
    if (format == ImageFormat::Gif) return encodeGif(d_->image);
    const char* name = format == ImageFormat::Bmp ? "BMP" : format == ImageFormat::Jpeg ? "JPEG" : "PNG";
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const int q = format == ImageFormat::Jpeg ? quality : -1;
    if (!d_->image.save(&buffer, name, q)) return {};
    return bytes;
}

bool Bitmap::save(const QString& path, ImageFormat format, int quality) const {
    const QByteArray bytes = encode(format, quality);
    // An empty encoding counts as failure. QSaveFile puts the file in place only on commit(), so a
    // failed write leaves any old file as it was.
    if (bytes.isEmpty()) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QImage Bitmap::drawableImage() const {
    if (isNull()) return {};
    if (!d_->transparent) return d_->image;
    std::lock_guard lock(d_->cacheMutex);
    if (d_->cacheKey == d_->image.cacheKey() && d_->cacheTransparent == d_->transparent &&
        !d_->cache.isNull())
        return d_->cache;
    QImage out = d_->image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Only the RGB bits are compared. Opaque RGB32 pixels keep an alpha of 0xFF after conversion,
    // and a matching pixel becomes 0, which is fully transparent.
    const QRgb key = toQColor(*d_->transparent).rgb() & 0x00FFFFFFu;
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((row[x] & 0x00FFFFFFu) == key) row[x] = 0;
    }
    d_->cache = out;
    d_->cacheKey = d_->image.cacheKey();
    d_->cacheTransparent = d_->transparent;
    return out;
}

QImage* Bitmap::paintTarget() const {
    if (isNull()) return nullptr;
    // Detaching gives this Data its own pixel buffer, so painting through the pointer does not
    // alter QImages handed out earlier by image() or drawableImage().
    d_->image.detach();
    return &d_->image;
}

}  // namespace gfx
