#pragma once
// A font as the graphics layer takes it: a plain value, resolved for the device
// each time a text is drawn or measured, so one Font serves every presentation
// space (no font object per space is needed).

#include <QString>

namespace gfx {

struct Font {
    // Family name; fontconfig substitutes an installed family for a missing
    // one ("Arial" -> "Liberation Sans"). Empty: the application's font.
    QString family;
    // Height of the character cell (ascent + descent) in page units; it follows
    // the page scale.
    // When 0, pointSize is used instead.
    double height = 0;
    // Nominal size in points, rendered at the device's resolution regardless of
    // the page scale. When both are 0 the application font's size is used.
    double pointSize = 0;
    int weight = 400;  // 100 .. 900; 400 normal, 700 bold
    bool italic = false;
    bool underline = false;

    bool bold() const { return weight >= 600; }
    void setBold(bool on) { weight = on ? 700 : 400; }

    static Font ofHeight(const QString& family, double height) {
        Font f;
        f.family = family;
        f.height = height;
        return f;
    }
    static Font ofPoints(const QString& family, double points) {
        Font f;
        f.family = family;
        f.pointSize = points;
        return f;
    }
    friend bool operator==(const Font&, const Font&) = default;
};

// The installed family that stands in for a family of the old desktop which
// this system lacks and for which fontconfig would pick a wider face:
// "MS Sans Serif" (the system font of the windows) is drawn in
// "Liberation Sans", whose widths are those of the desktop's sans-serif faces,
// so that captions sized for the system font fit. Any other family is
// returned as it is (fontconfig already maps "Arial" and the like).
QString standInFamily(const QString& family);

}  // namespace gfx
