/*
 * Draws the installer's pictures into bitmaps through a presentation space. There is a 128 x 400
 * product picture with a gradient, the name and a computer, 32 x 32 button pictures, and a 32 x 32
 * icon. Small helpers fill boxes and discs and draw a text sheet that several pictures share.
 * drawSetupPicture picks by value: Product and Icon have their own drawings, and every other value
 * goes to button(). Each 32 x 32 picture starts fully magenta, the colour that setupPicture loads
 * as transparent.
 */
#include "setup/SetupPictures.h"

#include "platform/gfx/PresentationSpace.h"

namespace {

using gfx::rgb;

// The transparent colour of the small pictures; setupPicture passes the same value when loading
// them.
const int kMagenta = rgb(255, 0, 255);

void fillBox(gfx::PresentationSpace& ps, QPointF a, QPointF b, int color) {
    ps.setColor(color);
    ps.box(a, b, gfx::Fill::Fill);
}

void fillDisc(gfx::PresentationSpace& ps, QPointF centre, double radius, int color) {
    ps.setColor(color);
    ps.ellipse(centre, radius, radius, gfx::Fill::Fill);
}

// A sheet with a blue heading and lines of text, its lower-left corner at (x, y).
void sheet(gfx::PresentationSpace& ps, double x, double y, double w, double h) {
    // A white fill first, then the outline, then the heading band between 3 and 5 units below the
    // top.
    fillBox(ps, QPointF(x, y), QPointF(x + w, y + h), rgb(255, 255, 255));
    ps.setColor(rgb(90, 100, 120));
    ps.box(QPointF(x, y), QPointF(x + w, y + h));
    fillBox(ps, QPointF(x + 2, y + h - 5), QPointF(x + w - 2, y + h - 3), rgb(40, 90, 170));
    ps.setColor(rgb(150, 160, 180));
    // Text lines are drawn every 3 units, starting 8 below the top, while they stay above y + 2.
    // For the product's sheet (y 162, h 58) that gives 16 lines, from 212 down to 167.
    for (double ly = y + h - 8; ly > y + 2; ly -= 3) ps.line(QPointF(x + 2, ly), QPointF(x + w - 3, ly));
}

gfx::Bitmap product() {
    gfx::Bitmap b = gfx::Bitmap::create(128, 400);
    gfx::PresentationSpace ps(b);
    for (int y = 0; y < 400; ++y) {
        // t runs from 0 to 255 across the rows. With integer division, row 0 gets (10, 40, 110)
        // and row 399 gets (52, 125, 237).
        const int t = y * 255 / 399;
        ps.setColor(rgb(10 + t / 6, 40 + t / 3, 110 + t / 2));
        ps.line(QPointF(0, y), QPointF(127, y));
    }
    // The product's name.
    gfx::Font big = gfx::Font::ofHeight(QStringLiteral("DejaVu Sans"), 34);
    big.setBold(true);
    ps.setFont(big);
    ps.setTextAlignment(gfx::HAlign::Center, gfx::VAlign::Middle);
    ps.setColor(rgb(255, 255, 255));
    // Both name lines are centred at x 64, half the bitmap's width.
    ps.text(QPointF(64, 350), QStringLiteral("НУВ"));
    gfx::Font small = gfx::Font::ofHeight(QStringLiteral("DejaVu Sans"), 17);
    small.setBold(true);
    ps.setFont(small);
    ps.text(QPointF(64, 318), QStringLiteral("Документи"));
    // A computer: the screen with a form on it, the stand and the keyboard.
    fillBox(ps, QPointF(18, 150), QPointF(110, 232), rgb(205, 210, 218));
    fillBox(ps, QPointF(24, 158), QPointF(104, 226), rgb(30, 60, 110));
    sheet(ps, 44, 162, 40, 58);
    fillBox(ps, QPointF(56, 132), QPointF(72, 150), rgb(170, 176, 186));
    fillBox(ps, QPointF(38, 126), QPointF(90, 132), rgb(190, 196, 206));
    fillBox(ps, QPointF(14, 92), QPointF(114, 112), rgb(215, 220, 228));
    ps.setColor(rgb(150, 156, 166));
    // Key separators every 8 units from 18 to 106 give 12 vertical lines, crossed by one line
    // across the middle.
    for (double x = 18; x < 110; x += 8) ps.line(QPointF(x, 96), QPointF(x, 108));
    ps.line(QPointF(16, 102), QPointF(112, 102));
    return b;
}

gfx::Bitmap button(SetupPicture picture) {
    gfx::Bitmap b = gfx::Bitmap::create(32, 32);
    gfx::PresentationSpace ps(b);
    // The whole 32 x 32 area is filled with magenta first, so anything not drawn over stays
    // transparent.
    fillBox(ps, QPointF(0, 0), QPointF(31, 31), kMagenta);
    if (picture == SetupPicture::Program) {
        fillDisc(ps, QPointF(15.5, 15.5), 15, rgb(150, 150, 150));
        sheet(ps, 9, 5, 14, 21);
    } else if (picture == SetupPicture::Warning) {
        // A yellow triangle with a black edge, drawn row by row, and an
        // exclamation mark.
        for (int y = 1; y <= 30; ++y) {
            // The half-width shrinks linearly from 15 at row 1 to 0 at row 30. The yellow inner
            // line is 2.5 narrower on each side, so yellow appears only on rows 3 to 25, where
            // inner is still positive, leaving a black edge.
            const double half = 15.0 * (30 - y) / 29.0;
            ps.setColor(rgb(0, 0, 0));
            ps.line(QPointF(15.5 - half, y), QPointF(15.5 + half, y));
            const double inner = half - 2.5;
            if (y >= 3 && inner > 0) {
                ps.setColor(rgb(255, 215, 0));
                ps.line(QPointF(15.5 - inner, y), QPointF(15.5 + inner, y));
            }
        }
        // The exclamation mark's bar, then its dot below it.
        fillBox(ps, QPointF(14, 11), QPointF(17, 21), rgb(0, 0, 0));
        fillBox(ps, QPointF(14, 6), QPointF(17, 8), rgb(0, 0, 0));
    } else {
        // Help, and any value not named above, gets the question mark.
        fillDisc(ps, QPointF(15.5, 15.5), 15, rgb(255, 215, 0));
        gfx::Font font = gfx::Font::ofHeight(QStringLiteral("DejaVu Sans"), 26);
        font.setBold(true);
        ps.setFont(font);
        ps.setTextAlignment(gfx::HAlign::Center, gfx::VAlign::Middle);
        ps.setColor(rgb(0, 0, 0));
        ps.text(QPointF(16, 15), QStringLiteral("?"));
    }
    return b;
}

gfx::Bitmap icon() {
    gfx::Bitmap b = gfx::Bitmap::create(32, 32);
    gfx::PresentationSpace ps(b);
    fillBox(ps, QPointF(0, 0), QPointF(31, 31), kMagenta);
    // The second sheet, shifted by (6, 3), is drawn over the first so they overlap.
    sheet(ps, 3, 2, 20, 26);
    sheet(ps, 9, 5, 20, 26);
    return b;
}

}  // namespace

gfx::Bitmap drawSetupPicture(SetupPicture picture) {
    switch (picture) {
        case SetupPicture::Product:
            return product();
        case SetupPicture::Icon:
            return icon();
        // Program, Help and Warning all reach button(), which tells them apart.
        default:
            return button(picture);
    }
}
