#pragma once
// Colour numbers of the graphics layer.
//
// One int names a colour:
//   >= 16777216  an RGB colour: 16777216 + red + 256 * green + 65536 * blue
//                (black is 16777216, never 0);
//   0 .. 15      the small palette (0 is the default background, white);
//   < 0          a system colour, turned into the current screen colour of the
//                application palette at the moment it is drawn.
// Any other number is not a colour and draws black.

#include <QColor>
#include <optional>

namespace gfx {

constexpr int kRgbBase = 16777216;

// The small palette.
enum Palette : int {
    White = 0,  // the default background
    Blue = 1,
    Red = 2,
    Pink = 3,
    Green = 4,
    Cyan = 5,
    Yellow = 6,
    Black = 7,
    DarkGray = 8,
    DarkBlue = 9,
    DarkRed = 10,
    DarkPink = 11,
    DarkGreen = 12,
    DarkCyan = 13,
    Brown = 14,
    PaleGray = 15,
};

// System colours: negative numbers that follow the screen's colour scheme.
enum SystemColor : int {
    SysMenuText = -18,       // text of menus and menu bars
    SysMenu = -21,           // background of menus and menu bars
    SysHighlight = -32,      // background of a marked item
    SysHighlightText = -33,  // text of a marked item
    SysDisabledText = -46,   // dark half of an embossed disabled text
    SysShadow = -51,         // dark edge of a raised frame
    SysDarkLine = -52,       // dark line of a two-tone separator
    SysLightEdge = -54,      // light edge of a raised frame
    SysLightLine = -55,      // light half of embossed texts and separators
};

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// An RGB colour number from its channels; each channel is clamped to 0..255.
constexpr int rgb(int red, int green, int blue) {
    auto clamp = [](int c) { return c < 0 ? 0 : (c > 255 ? 255 : c); };
    return kRgbBase + clamp(red) + 256 * clamp(green) + 65536 * clamp(blue);
}

constexpr bool isRgb(int color) {
    return color >= kRgbBase && color < 2 * kRgbBase;
}

// The channels of an RGB colour number; nothing for a palette or system colour.
std::optional<Rgb> splitRgb(int color);

// The colour number of a Qt colour (alpha ignored).
int fromQColor(const QColor& color);

// The colour a number stands for now: RGB as given, palette from the table,
// system colours from the application palette (black when no application runs).
QColor toQColor(int color);

}  // namespace gfx
