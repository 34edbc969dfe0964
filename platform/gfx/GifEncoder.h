#pragma once
// GIF writing through giflib (Qt reads GIF but cannot write it).

#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <vector>

namespace gfx {

// An image reduced to a palette: one palette index per pixel, rows top first.
struct Quantized {
    std::vector<QRgb> palette;     // at most 256 entries
    std::vector<uint8_t> indices;  // width * height entries
};

// Reduces an image to at most `maxColors` colours: the exact colours when the
// image has no more than that, otherwise a median-cut palette with every
// pixel mapped to its nearest palette colour.
Quantized quantize(const QImage& image, int maxColors = 256);

// The GIF file of an image (alpha is ignored); empty on failure.
QByteArray encodeGif(const QImage& image);

}  // namespace gfx
