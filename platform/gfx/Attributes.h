#pragma once
// Attribute bundles of a presentation space: one for lines (and outlines), one
// for areas (fills) and one for texts. Each bundle carries its own colour;
// PresentationSpace::setColor() sets the colour of all three at once, the
// bundle setters replace one bundle as a whole and hand back the one in force.

#include "platform/gfx/Color.h"

namespace gfx {

// Line types, by their numeric codes (a border's pattern code is passed on as
// it stands). Dash lengths grow with the line width.
enum class LineType : int {
    Default = 0,  // solid
    Dot = 1,
    ShortDash = 2,
    DashDot = 3,
    DoubleDot = 4,
    LongDash = 5,
    DashDoubleDot = 6,
    Solid = 7,
    Invisible = 8,
};

// How a fill or a line combines with what is already drawn.
enum class Mix : int {
    Overpaint = 0,
    // Bitwise AND of the colours, so that what is drawn stays visible under
    // a light fill. Done on images and widgets (the screen); a printer or a
    // PDF cannot combine with what lies below and overpaints instead.
    And = 1,
    // Bitwise OR of the colours (a line that only lightens what lies below),
    // with the same limits as And.
    Or = 2,
};

struct LineAttributes {
    int color = rgb(0, 0, 0);
    // Width in page units; anything thinner than one device pixel (0 included)
    // is drawn one device pixel wide.
    double width = 0;
    LineType type = LineType::Default;
    Mix mix = Mix::Overpaint;
    friend bool operator==(const LineAttributes&, const LineAttributes&) = default;
};

// Fill patterns. Hatches are 8 x 8 device-pixel cells aligned to the device
// origin (scaled up on devices of more than 96 dpi so that they keep their
// look on paper); the spaces between the lines are left as they are.
enum class AreaPattern : int {
    Solid = 0,
    HatchRising = 1,     // 45 degree lines from lower left to upper right
    HatchFalling = 2,    // 45 degree lines from upper left to lower right
    ShallowRising = 3,   // lines climbing one pixel for every two across
    ShallowFalling = 4,  // the mirror image of ShallowRising
};

struct AreaAttributes {
    int color = rgb(0, 0, 0);
    AreaPattern pattern = AreaPattern::Solid;
    Mix mix = Mix::Overpaint;
    friend bool operator==(const AreaAttributes&, const AreaAttributes&) = default;
};

// Where a text stands relative to the point it is drawn at.
enum class HAlign : int {
    Left = 0,    // the text starts at the point
    Center = 1,  // the text is centred on the point
    Right = 2,   // the text ends at the point
};

enum class VAlign : int {
    Baseline = 0,  // the baseline on the point (descenders reach below it)
    Top = 1,       // the top of the character cell on the point
    Middle = 2,    // the character cell (ascent + descent) centred on the point
    Bottom = 3,    // the bottom of the character cell on the point
};

struct TextAttributes {
    int color = rgb(0, 0, 0);
    HAlign horizontal = HAlign::Left;
    VAlign vertical = VAlign::Baseline;
    friend bool operator==(const TextAttributes&, const TextAttributes&) = default;
};

// How a box or an ellipse is drawn: its numeric codes are those of the
// callers (1 filled, 2 outlined, the default).
enum class Fill : int {
    Fill = 1,            // area colour and pattern, no outline
    Outline = 2,         // line attributes, no fill
    FillAndOutline = 3,  // the fill, then the outline over it
};

}  // namespace gfx
