#pragma once
// A bitmap object: a 24-bit image in memory with an optional transparent
// colour.
//
// Bitmap is a handle: copies refer to the same image, so a presentation space
// bound to a bitmap paints into the image every holder sees (use clone() for an
// independent copy). A default-constructed or failed bitmap is null (0 x 0).
// image() is stored top row first, as Qt keeps it; the drawing operations of a
// presentation space address it with (0, 0) at the bottom-left pixel.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <memory>
#include <optional>

namespace gfx {

enum class ImageFormat : int { Bmp = 0, Jpeg = 1, Png = 2, Gif = 3 };

class Bitmap {
  public:
    Bitmap() = default;

    // A new white bitmap; null when a side is not positive.
    static Bitmap create(int width, int height);
    // A bitmap holding a copy of an image; alpha is flattened onto white.
    static Bitmap fromImage(const QImage& image, std::optional<int> transparentColor = {});
    // Loads a picture file (BMP, JPEG, PNG, GIF) or a Qt resource (":/...").
    // Null when it cannot be read.
    static Bitmap load(const QString& path, std::optional<int> transparentColor = {});

    bool isNull() const;
    int width() const;
    int height() const;

    // The colour whose pixels are left out when the bitmap is drawn (a colour
    // number); nothing for none.
    std::optional<int> transparentColor() const;
    void setTransparentColor(std::optional<int> color);

    // The pixels (Format_RGB32, top row first). A null bitmap gives a null image.
    QImage image() const;
    // Replaces the pixels; the size follows the image. Alpha is flattened onto white.
    void setImage(const QImage& image);
    // Replaces the pixels by a packed device-independent bitmap: an info header
    // followed by the colour table, if any, and the pixel rows, as they stand in
    // a BMP file after its 14-byte file header. False (and nothing changed) when
    // the bytes are not such a bitmap.
    bool setPackedDib(const QByteArray& dib);

    // An independent copy (same pixels and transparent colour).
    Bitmap clone() const;
    // Whether two handles refer to the same bitmap.
    bool sameAs(const Bitmap& other) const { return d_ == other.d_; }

    // The picture file in a format; empty on failure. quality (0..100) is used
    // by JPEG only; -1 takes the encoder's default. BMP is written with 24 bits
    // per pixel; GIF with a palette of at most 256 colours.
    QByteArray encode(ImageFormat format, int quality = -1) const;
    // Writes the picture file (through a temporary file renamed over the
    // target). False when the bitmap is null or the file cannot be written.
    bool save(const QString& path, ImageFormat format, int quality = -1) const;

    // The image as it is drawn: transparent-colour pixels made fully
    // transparent (Format_ARGB32_Premultiplied), or the plain image when there
    // is no transparent colour.
    QImage drawableImage() const;

  private:
    friend class PresentationSpace;
    struct Data;
    // The image a presentation space paints into (detached, never null for a
    // non-null bitmap).
    QImage* paintTarget() const;
    std::shared_ptr<Data> d_;
};

}  // namespace gfx
