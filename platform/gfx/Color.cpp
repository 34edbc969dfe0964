/*
 * Turns colour numbers into Qt colours and back. RGB numbers are split into channels by
 * subtracting the base, palette numbers index a 16-entry table, and negative numbers are looked up
 * in the running application's palette at the moment of conversion, so system colours follow the
 * current scheme.
 */
#include "platform/gfx/Color.h"

#include <QGuiApplication>
#include <QPalette>
#include <array>

namespace gfx {

namespace {

// Indexed by palette number, so the order must match the Palette enum: entry 0 is white and entry
// 7 is black.
constexpr std::array<QRgb, 16> kPalette = {
    qRgb(255, 255, 255),  // White
    qRgb(0, 0, 255),      // Blue
    qRgb(255, 0, 0),      // Red
    qRgb(255, 0, 255),    // Pink
    qRgb(0, 255, 0),      // Green
    qRgb(0, 255, 255),    // Cyan
    qRgb(255, 255, 0),    // Yellow
    qRgb(0, 0, 0),        // Black
    qRgb(128, 128, 128),  // DarkGray
    qRgb(0, 0, 128),      // DarkBlue
    qRgb(128, 0, 0),      // DarkRed
    qRgb(128, 0, 128),    // DarkPink
    qRgb(0, 128, 0),      // DarkGreen
    qRgb(0, 128, 128),    // DarkCyan
    qRgb(128, 128, 0),    // Brown
    qRgb(204, 204, 204),  // PaleGray
};

QColor systemColor(int color) {
    // Without a QGuiApplication there is no palette to read, so every system colour comes out
    // black; an unknown negative number also falls to the default case and gives black.
    if (!qGuiApp) return QColor(Qt::black);
    const QPalette pal = QGuiApplication::palette();
    switch (color) {
        case SysMenuText:
            return pal.color(QPalette::Active, QPalette::WindowText);
        case SysMenu:
            return pal.color(QPalette::Active, QPalette::Window);
        case SysHighlight:
            return pal.color(QPalette::Active, QPalette::Highlight);
        case SysHighlightText:
            return pal.color(QPalette::Active, QPalette::HighlightedText);
        case SysDisabledText:
            return pal.color(QPalette::Disabled, QPalette::WindowText);
        case SysShadow:
            return pal.color(QPalette::Active, QPalette::Dark);
        case SysDarkLine:
            return pal.color(QPalette::Active, QPalette::Mid);
        case SysLightEdge:
            return pal.color(QPalette::Active, QPalette::Midlight);
        case SysLightLine:
            return pal.color(QPalette::Active, QPalette::Light);
        default:
            return QColor(Qt::black);
    }
}

}  // namespace

std::optional<Rgb> splitRgb(int color) {
    if (!isRgb(color)) return std::nullopt;
    // Example: rgb(1, 2, 3) is 16777216 + 1 + 512 + 196608; subtracting the base leaves 197121,
    // whose low byte is 1, next byte 2 and third byte 3.
    const int v = color - kRgbBase;
    return Rgb{v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF};
}

int fromQColor(const QColor& color) {
    return rgb(color.red(), color.green(), color.blue());
}

QColor toQColor(int color) {
    if (const auto c = splitRgb(color)) return QColor(c->red, c->green, c->blue);
    if (color >= 0 && color < int(kPalette.size())) return QColor(kPalette[size_t(color)]);
    // RGB is tested first, so only numbers from 16 to just below the RGB base, and those at or
    // above twice the base, reach the black fallback.
    if (color < 0) return systemColor(color);
    return QColor(Qt::black);
}

}  // namespace gfx
