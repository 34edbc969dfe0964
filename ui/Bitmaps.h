#pragma once
// Bitmaps of the windows: loading a picture by resource number or file name,
// the grey and the shadow variant of a picture (computed in memory), a grey
// colour and the extent of a text.
//
// Picture resources are the program's own pictures, found by number among the
// compiled-in resources (":/vudi/bitmaps/<number>.xpm"); GIF pictures of the
// library are found by name (":/vudi/pictures/<NAME>.gif").
//
// The grey and shadow helpers work on the bytes of an uncompressed 24-bit BMP
// file (three bytes a pixel, blue, green, red; rows padded to whole 32-bit
// words, the last row first), as the pictures are kept on disk.

#include <QByteArray>
#include <QSize>
#include <QString>
#include <optional>

#include "platform/gfx/Bitmap.h"

namespace gfx {
class PresentationSpace;
}

// A transparent colour "not given": nothing, -6 or 0 (0 counts as empty).
std::optional<int> transparentColorOf(std::optional<int> color);

// A picture resource by number, or a picture file by name; with a transparent
// colour when one is given. A picture that cannot be loaded gives a null bitmap.
gfx::Bitmap Bitmap(int resourceNumber, std::optional<int> transparentColor = std::nullopt);
gfx::Bitmap Bitmap(const QString& fileName, std::optional<int> transparentColor = std::nullopt);
// A picture of the library by name ("BACKGROUND", "ABOUTBOX"): GIF, PNG, BMP
// or XPM, whichever the library holds.
gfx::Bitmap ResourcePicture(const QString& name);

// The grey picture of a BMP file: every pixel becomes
// Min(Round((222 red + 707 green + 71 blue) / 800), 255) in all three channels;
// a given transparent colour becomes the grey of that colour.
gfx::Bitmap GRAYBITMAP(const QString& bmpFileName, std::optional<int> transparentColor = std::nullopt);
// The shadow of a BMP file: every pixel that is not of the transparent colour
// becomes 128, 128, 128 (every pixel, without one); the transparent colour stays.
gfx::Bitmap SHADOWBITMAP(const QString& bmpFileName, std::optional<int> transparentColor = std::nullopt);
// The same for a bitmap object, in memory (no file is written). A null bitmap
// is returned unchanged.
gfx::Bitmap GRAYBITMAPOBJECT(const gfx::Bitmap& bitmap);
gfx::Bitmap SHADOWBITMAPOBJECT(const gfx::Bitmap& bitmap);

// The colour with red, green and blue equal to the intensity (clamped to 0..255).
int GRAY(int intensity);
// {width, height} of a text in a presentation space's units.
QSize TEXTSIZE(const gfx::PresentationSpace& space, const QString& text);

// The pixel rewriting on the bytes of a BMP file (exposed for the tests): the
// file's bytes with the pixel data rewritten; the header is kept.
QByteArray grayBmpBytes(const QByteArray& bmp);
QByteArray shadowBmpBytes(const QByteArray& bmp, std::optional<int> transparentColor);
// The grey that a colour turns into.
int grayOf(int red, int green, int blue);
