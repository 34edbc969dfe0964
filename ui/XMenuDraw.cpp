// The pictures of the menu items: drawn once per item and change, then only
// switched while the menu is open.
//
// The look: an icon column 18 pixels wide in the menu's background colour, a
// lighter (or darker) text area to its right, the caption at x 23, the
// accelerator text at AccelPos, a small arrow at the right of an item that
// opens a sub-menu, two-tone separator lines, embossed texts for disabled
// items; the hilited picture has a one-pixel frame and a raised icon that casts
// a shadow. Coordinates are pixels from the lower-left corner of the picture.

#include "platform/gfx/PresentationSpace.h"
#include "ui/Bitmaps.h"
#include "ui/ColorArithmetic.h"
#include "ui/SharedColors.h"
#include "ui/XMenu.h"

namespace {

constexpr int kTransparent = gfx::rgb(255, 0, 255);

// The text area is a shade of the background: lighter when the colour is
// light, greyer when it is dark.
int areaShade(int color) {
    return LIGHTORDARK(color) ? HILITEDCOLOR(color) : DISABLEDCOLOR(color);
}

// The icon of an item, when it loads (a picture of more than one pixel each way).
std::optional<gfx::Bitmap> loadIcon(int number) {
    gfx::Bitmap icon = Bitmap(number, kTransparent);
    if (icon.isNull() || icon.width() <= 1 || icon.height() <= 1) return std::nullopt;
    return icon;
}

void filledBox(gfx::PresentationSpace& ps, int color, QPointF a, QPointF b) {
    ps.setColor(color);
    ps.box(a, b, gfx::Fill::Fill);
}

// The right-pointing arrow of a sub-menu item: four vertical lines growing to
// the left from its tip at (tipX, midY).
void arrow(gfx::PresentationSpace& ps, double tipX, double midY) {
    for (int i = 0; i < 4; ++i) ps.line(QPointF(tipX - i, midY - i), QPointF(tipX - i, midY + i));
}

// Caption, hot-letter underline and accelerator text, the caption starting at
// x and the baseline at y.
void texts(gfx::PresentationSpace& ps, const CaptionTexts& t, double x, double y, double accelX) {
    ps.text(QPointF(x, y), t.caption);
    if (t.hasUnderline()) {
        const int before = TEXTSIZE(ps, t.beforeHot).width();
        const int through = TEXTSIZE(ps, t.throughHot).width();
        ps.line(QPointF(x + before, y - 1), QPointF(x + through, y - 1));
    }
    if (!t.accelerator.isEmpty()) ps.text(QPointF(accelX, y), t.accelerator);
}

}  // namespace

void XMenu::Prepare() {
    if (Prepared) return;
    NormalBitmaps.clear();
    HilitedBitmaps.clear();
    const int width = Base ? Base->currentSize().width() - 4 : 0;
    for (int i = 0; i < Elements.size(); ++i) {
        NormalBitmaps.append(DrawNormal(Elements[i]));
        HilitedBitmaps.append(DrawHilited(Elements[i]));
        if (xb::Static* s = itemStatic(i + 1)) {
            s->setSize(QSizeF(width, itemHeight(Elements[i])));
            s->setPicture(NormalBitmaps.last());
        }
    }
    Prepared = true;
}

gfx::Bitmap XMenu::DrawNormal(const MenuItem& item) const {
    return drawItem(item, NormalDrawBlock, false);
}

gfx::Bitmap XMenu::DrawHilited(const MenuItem& item) const {
    return drawItem(item, HilitedDrawBlock, true);
}

gfx::Bitmap XMenu::drawItem(const MenuItem& item, const DrawCallback& block, bool hilited) const {
    const int w = Base ? Base->currentSize().width() - 4 : 0;
    const int h = itemHeight(item);
    gfx::Bitmap picture = gfx::Bitmap::create(w, h);
    if (picture.isNull()) return picture;
    gfx::PresentationSpace ps(picture);
    // A new space draws in the menu font: the disabled texts, which select no
    // font of their own, then look like the others.
    if (const gfx::Font* font = SystemFont()) ps.setFont(*font);
    if (block)
        block(ps, QSize(w, h), item);
    else if (item.isSeparator())
        paintSeparator(ps, w);
    else if (hilited)
        paintHilited(ps, w, h, item);
    else
        paintNormal(ps, w, h, item);
    ps.unbind();
    return picture;
}

void XMenu::paintSeparator(gfx::PresentationSpace& ps, int w) const {
    filledBox(ps, ColorBG, QPointF(0, 0), QPointF(18, 10));
    filledBox(ps, areaShade(ColorBG), QPointF(18, 0), QPointF(w, 10));
    ps.setColor(ColorSepLight);
    ps.line(QPointF(23, 4), QPointF(w, 4));
    ps.setColor(ColorSepDark);
    ps.line(QPointF(23, 5), QPointF(w, 5));
}

void XMenu::paintNormal(gfx::PresentationSpace& ps, int w, int h, const MenuItem& item) const {
    const CaptionTexts t = splitCaption(item.text());
    const double ty = ElemHeight / 4.0;
    filledBox(ps, ColorBG, QPointF(0, 0), QPointF(18, h));
    filledBox(ps, areaShade(ColorBG), QPointF(18, 0), QPointF(w, h));
    const std::optional<gfx::Bitmap> icon = loadIcon(item.bitmap);
    const QPointF iconAt = icon ? QPointF(2, (h - icon->height()) / 2.0 + 1) : QPointF();
    if (icon) ps.drawBitmap(*icon, iconAt);
    if (!item.disabled) {
        ps.setColor(ColorFG);
        if (const gfx::Font* font = SystemFont()) ps.setFont(*font);
        texts(ps, t, 23, ty, AccelPos);
        if (item.isSubMenu()) arrow(ps, w - 9, h / 2.0 + 1);
        return;
    }
    // Disabled: a grey icon over the coloured one, and every text and the arrow
    // embossed, light one pixel right and down, dark on top.
    if (icon) ps.drawBitmap(GRAYBITMAPOBJECT(*icon), iconAt);
    ps.setColor(ColorDisFGLight);
    texts(ps, t, 24, ty - 1, AccelPos + 1);
    if (item.isSubMenu()) arrow(ps, w - 8, h / 2.0);
    ps.setColor(ColorDisFGDark);
    texts(ps, t, 23, ty, AccelPos);
    if (item.isSubMenu()) arrow(ps, w - 9, h / 2.0 + 1);
}

void XMenu::paintHilited(gfx::PresentationSpace& ps, int w, int h, const MenuItem& item) const {
    const CaptionTexts t = splitCaption(item.text());
    const double ty = ElemHeight / 4.0;
    filledBox(ps, ColorBG, QPointF(1, 1), QPointF(w - 2, h - 2));
    ps.setColor(areaShade(ColorHiBG));
    ps.box(QPointF(0, 0), QPointF(w - 1, h - 1), gfx::Fill::Outline);
    if (const std::optional<gfx::Bitmap> icon = loadIcon(item.bitmap)) {
        const double y = (h - icon->height()) / 2.0;
        ps.drawBitmap(SHADOWBITMAPOBJECT(*icon), QPointF(3, y));
        if (const std::optional<gfx::Bitmap> again = loadIcon(item.bitmap))
            ps.drawBitmap(*again, QPointF(1, y + 2));
    }
    ps.setColor(ColorHiBG);
    if (const gfx::Font* font = SystemFont()) ps.setFont(*font);
    texts(ps, t, 23, ty, AccelPos);
    if (item.isSubMenu()) arrow(ps, w - 9, h / 2.0 + 1);
}
