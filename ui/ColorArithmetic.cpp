/*
 * Derives colours channel by channel: each function splits its colour numbers into red, green and
 * blue, computes new channel values as doubles, and RGB rounds, clamps and packs them back.
 */
#include "ui/ColorArithmetic.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/Color.h"

namespace {

double roundHalfAway(double v) {
    return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
}

gfx::Rgb channels(int color) {
    return gfx::splitRgb(color).value_or(gfx::Rgb{});
}

}  // namespace

int RGB(double red, double green, double blue) {
    // Rounding comes before clamping: 255.4 gives 255, and -0.6 gives -1, clamped to 0.
    auto channel = [](double v) { return static_cast<int>(std::clamp(roundHalfAway(v), 0.0, 255.0)); };
    return gfx::rgb(channel(red), channel(green), channel(blue));
}

int DISABLEDCOLOR(int color) {
    const gfx::Rgb c = channels(color);
    // Example: channel 255 gives 191.5, rounded to 192; channel 0 gives 64.
    return RGB((c.red + 128) / 2.0, (c.green + 128) / 2.0, (c.blue + 128) / 2.0);
}

int HILITEDCOLOR(int color) {
    const gfx::Rgb c = channels(color);
    return RGB((c.red + 510) / 3.0, (c.green + 510) / 3.0, (c.blue + 510) / 3.0);
}

int BLENDCOLOR(int color1, int color2, double share1, double share2) {
    const gfx::Rgb a = channels(color1);
    const gfx::Rgb b = channels(color2);
    return RGB(share1 * a.red + share2 * b.red, share1 * a.green + share2 * b.green,
               share1 * a.blue + share2 * b.blue);
}

bool LIGHTORDARK(int color) {
    const gfx::Rgb c = channels(color);
    // Integer division truncates: grey 127 sums to 127000 / 1000 = 127 and is dark, while grey 128
    // is light.
    return (222 * c.red + 707 * c.green + 71 * c.blue) / 1000 > 127;
}
