/*
 * Reduces an image to a palette and writes it as a single-frame GIF through giflib. quantize first
 * tries an exact palette and gives up as soon as a colour beyond maxColors appears. It then builds
 * a 6-bit-per-channel histogram, median-cuts the occupied bins into boxes, and maps each bin, not
 * each pixel, to the palette entry nearest the bin's mean colour. encodeGif pads the palette to a
 * power of two and has giflib append its output to a QByteArray through a callback, rows top
 * first.
 */
#include "platform/gfx/GifEncoder.h"

#include <gif_lib.h>

#include <QHash>
#include <algorithm>
#include <array>

namespace gfx {

namespace {

// Median cut works on a histogram of 6 bits per channel; the palette colours
// are the pixel-weighted means of the real colours that fall into each box.
constexpr int kBits = 6;
constexpr int kSide = 1 << kBits;
constexpr int kBins = kSide * kSide * kSide;

// Packs the top 6 bits of each channel into an 18-bit index with red highest; for example, red 255
// alone gives 63 << 12.
int binOf(QRgb c) {
    const int shift = 8 - kBits;
    return ((qRed(c) >> shift) << (2 * kBits)) | ((qGreen(c) >> shift) << kBits) | (qBlue(c) >> shift);
}

struct Histogram {
    std::vector<uint32_t> count = std::vector<uint32_t>(kBins, 0);
    std::vector<uint64_t> sum = std::vector<uint64_t>(size_t(kBins) * 3, 0);
};

// Rounded mean of the real colours in one bin; callers pass only bins with a non-zero count, since
// n is the divisor.
QRgb meanOf(const Histogram& h, int bin) {
    const uint64_t n = h.count[size_t(bin)];
    const auto* s = &h.sum[size_t(bin) * 3];
    return qRgb(int((s[0] + n / 2) / n), int((s[1] + n / 2) / n), int((s[2] + n / 2) / n));
}

int channel(int bin, int c) {
    switch (c) {
        case 0:
            return bin >> (2 * kBits);
        case 1:
            return (bin >> kBits) & (kSide - 1);
        default:
            return bin & (kSide - 1);
    }
}

struct Box {
    std::vector<int> bins;
    uint64_t pixels = 0;
    int longest = 0;  // channel with the widest range
    int range = 0;

    // Recomputes the pixel count and the span of bin coordinates on each channel. longest takes
    // the first channel with the widest span, so ties favour red, then green. A box with one bin
    // gets range 0.
    void measure(const Histogram& h) {
        pixels = 0;
        std::array<int, 3> lo{kSide, kSide, kSide}, hi{-1, -1, -1};
        for (int b : bins) {
            pixels += h.count[size_t(b)];
            for (int c = 0; c < 3; ++c) {
                lo[size_t(c)] = std::min(lo[size_t(c)], channel(b, c));
                hi[size_t(c)] = std::max(hi[size_t(c)], channel(b, c));
            }
        }
        range = -1;
        for (int c = 0; c < 3; ++c) {
            if (hi[size_t(c)] - lo[size_t(c)] > range) {
                range = hi[size_t(c)] - lo[size_t(c)];
                longest = c;
            }
        }
    }
};

std::vector<QRgb> medianCut(const Histogram& h, const std::vector<int>& used, int maxColors) {
    std::vector<Box> boxes(1);
    boxes[0].bins = used;
    boxes[0].measure(h);
    while (int(boxes.size()) < maxColors) {
        // Split the box that holds the most pixels among those that can be split.
        int pick = -1;
        for (int i = 0; i < int(boxes.size()); ++i) {
            // A box with a single bin or no spread cannot be split; when no box can be split the
            // loop stops early and the palette has fewer than maxColors entries.
            if (boxes[size_t(i)].range <= 0 || boxes[size_t(i)].bins.size() < 2) continue;
            // The score is pixels times (span + 1), so of two boxes with equal pixels the wider
            // one is split first.
            if (pick < 0 || boxes[size_t(i)].pixels * uint64_t(boxes[size_t(i)].range + 1) >
                                boxes[size_t(pick)].pixels * uint64_t(boxes[size_t(pick)].range + 1))
                pick = i;
        }
        if (pick < 0) break;
        Box& box = boxes[size_t(pick)];
        const int c = box.longest;
        // Ties on the long channel are broken by bin number, which keeps the split deterministic.
        std::sort(box.bins.begin(), box.bins.end(), [c](int a, int b) {
            return channel(a, c) != channel(b, c) ? channel(a, c) < channel(b, c) : a < b;
        });
        uint64_t half = box.pixels / 2, seen = 0;
        size_t cut = 1;
        // Stops once half the pixels are passed, but the bound leaves at least one bin for the
        // upper box, and cut starts at 1 so the lower box is never empty. Example: counts 10, 1, 1
        // give half 6; the first bin already reaches it, so cut is 1.
        for (size_t i = 0; i + 1 < box.bins.size(); ++i) {
            seen += h.count[size_t(box.bins[i])];
            cut = i + 1;
            if (seen >= half) break;
        }
        Box upper;
        upper.bins.assign(box.bins.begin() + std::ptrdiff_t(cut), box.bins.end());
        box.bins.resize(cut);
        box.measure(h);
        upper.measure(h);
        boxes.push_back(std::move(upper));
    }
    std::vector<QRgb> palette;
    for (const Box& box : boxes) {
        uint64_t n = 0, r = 0, g = 0, b = 0;
        for (int bin : box.bins) {
            n += h.count[size_t(bin)];
            r += h.sum[size_t(bin) * 3];
            g += h.sum[size_t(bin) * 3 + 1];
            b += h.sum[size_t(bin) * 3 + 2];
        }
        // Every box keeps at least one occupied bin, so n is positive here.
        palette.push_back(qRgb(int((r + n / 2) / n), int((g + n / 2) / n), int((b + n / 2) / n)));
    }
    return palette;
}

int nearest(const std::vector<QRgb>& palette, QRgb c) {
    int best = 0;
    int bestDist = INT32_MAX;
    for (int i = 0; i < int(palette.size()); ++i) {
        const int dr = qRed(c) - qRed(palette[size_t(i)]);
        const int dg = qGreen(c) - qGreen(palette[size_t(i)]);
        const int db = qBlue(c) - qBlue(palette[size_t(i)]);
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return best;
}

int writeToArray(GifFileType* gif, const GifByteType* data, int length) {
    // giflib returns the pointer given to EGifOpen in UserData; returning the full length reports
    // that every byte was written.
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

}  // namespace

Quantized quantize(const QImage& source, int maxColors) {
    // Clamped to 1..256 so every index fits in a uint8_t.
    maxColors = std::clamp(maxColors, 1, 256);
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width(), h = image.height();
    Quantized out;
    out.indices.resize(size_t(w) * size_t(h));

    // Exact palette while the image has few enough colours.
    QHash<QRgb, int> exact;
    bool fits = true;
    for (int y = 0; y < h && fits; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            // The high byte is forced to full alpha so that hash keys and palette entries do not
            // depend on it; exact palette entries keep the order in which colours first appear.
            const QRgb c = row[x] | 0xFF000000u;
            auto it = exact.constFind(c);
            if (it == exact.constEnd()) {
                // A new colour with the table already full abandons the exact pass; indices
                // written so far are overwritten by the histogram pass below.
                if (exact.size() == maxColors) {
                    fits = false;
                    break;
                }
                it = exact.insert(c, int(exact.size()));
                out.palette.push_back(c);
            }
            out.indices[size_t(y) * size_t(w) + size_t(x)] = uint8_t(it.value());
        }
    }
    // An empty image also returns here, with an empty palette.
    if (fits) return out;

    Histogram hist;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const int b = binOf(row[x]);
            ++hist.count[size_t(b)];
            hist.sum[size_t(b) * 3] += uint64_t(qRed(row[x]));
            hist.sum[size_t(b) * 3 + 1] += uint64_t(qGreen(row[x]));
            hist.sum[size_t(b) * 3 + 2] += uint64_t(qBlue(row[x]));
        }
    }
    std::vector<int> used;
    for (int b = 0; b < kBins; ++b)
        if (hist.count[size_t(b)]) used.push_back(b);
    out.palette = medianCut(hist, used, maxColors);
    std::vector<int16_t> lookup(kBins, -1);
    // Each occupied bin is mapped once, by its mean colour, so pixels in the same bin always share
    // an index and the per-pixel pass is only a table lookup.
    for (int b : used) lookup[size_t(b)] = int16_t(nearest(out.palette, meanOf(hist, b)));
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            out.indices[size_t(y) * size_t(w) + size_t(x)] = uint8_t(lookup[size_t(binOf(row[x]))]);
    }
    return out;
}

QByteArray encodeGif(const QImage& image) {
    if (image.isNull()) return {};
    const Quantized q = quantize(image, 256);
    // Smallest power of two, at least 2, that covers the palette: 5 colours give 3 bits and an
    // 8-entry map whose extra entries are black.
    int bits = 1;
    while ((1 << bits) < int(q.palette.size())) ++bits;
    const int mapSize = 1 << bits;

    QByteArray out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, writeToArray, &error);
    if (!gif) return {};
    ColorMapObject* map = GifMakeMapObject(mapSize, nullptr);
    if (!map) {
        EGifCloseFile(gif, &error);
        return {};
    }
    for (int i = 0; i < mapSize; ++i) {
        const QRgb c = i < int(q.palette.size()) ? q.palette[size_t(i)] : qRgb(0, 0, 0);
        map->Colors[i].Red = GifByteType(qRed(c));
        map->Colors[i].Green = GifByteType(qGreen(c));
        map->Colors[i].Blue = GifByteType(qBlue(c));
    }
    const int w = image.width(), h = image.height();
    // Screen and image share the full size, with colour resolution 8, background index 0, no
    // interlace and no local map, so the image uses the global map.
    bool ok = EGifPutScreenDesc(gif, w, h, 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
    std::vector<GifPixelType> line(size_t(w), 0);
    for (int y = 0; ok && y < h; ++y) {
        std::copy_n(q.indices.begin() + std::ptrdiff_t(size_t(y) * size_t(w)), w, line.begin());
        ok = EGifPutLine(gif, line.data(), w) == GIF_OK;
    }
    GifFreeMapObject(map);
    // A failed close discards all bytes, even when every line was written.
    if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
    return ok ? out : QByteArray();
}

}  // namespace gfx
