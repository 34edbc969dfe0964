// The pictures of menu items: caption texts, the layout of a normal, hilited,
// disabled and separator picture, icons, and the drawing callbacks.

#include <QSet>
#include <cstdlib>

#include "MenuTestSupport.h"
#include "ui/Bitmaps.h"
#include "ui/ColorArithmetic.h"
#include "ui/SharedColors.h"

namespace {

struct CaptionCase {
    const char16_t* text;
    const char16_t* caption;
    const char16_t* accelerator;
    const char16_t* beforeHot;
    const char16_t* throughHot;
};

// The colour at a point of a picture, (0, 0) being its lower-left pixel.
QRgb at(const gfx::Bitmap& picture, int x, int y) {
    return picture.image().pixel(x, picture.height() - 1 - y) | 0xFF000000u;
}

QRgb rgbOf(int color) {
    return gfx::toQColor(color).rgb() | 0xFF000000u;
}

// The colours of a rectangle of a picture (corners inclusive).
QSet<QRgb> colorsIn(const gfx::Bitmap& picture, int x0, int y0, int x1, int y1) {
    QSet<QRgb> out;
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y) out.insert(at(picture, x, y));
    return out;
}

// Whether a rectangle holds a pixel close to a colour (texts are smoothed, so
// few of their pixels have the text colour exactly).
bool holdsNear(const gfx::Bitmap& picture, int x0, int y0, int x1, int y1, int color) {
    const QColor c = gfx::toQColor(color);
    for (QRgb p : colorsIn(picture, x0, y0, x1, y1))
        if (std::abs(qRed(p) - c.red()) + std::abs(qGreen(p) - c.green()) + std::abs(qBlue(p) - c.blue()) <
            60)
            return true;
    return false;
}

int shade(int color) {
    return LIGHTORDARK(color) ? HILITEDCOLOR(color) : DISABLEDCOLOR(color);
}

// A created menu with the shared colours, whose items are drawn on demand.
struct DrawnMenu : menutest::MenuWindow {
    XMenu* m;
    DrawnMenu() {
        m = menu(QStringLiteral("Menu"), QStringLiteral("m"));
        SETMENUPRESPARAM(m);
    }
};

}  // namespace

TEST(MenuCaption, SplitsAcceleratorAndHotLetter) {
    const CaptionCase cases[] = {
        {u"Печат\tCtrl-P", u"Печат", u"Ctrl-P", u"", u""},
        {u"A\tB\tC", u"A\tB", u"C", u"", u""},                // only the last Tab starts the accelerator
        {u"A\tX\tX", u"A", u"X", u"", u""},                   // every Tab + accelerator text leaves
        {u"&Open", u"Open", u"", u"", u"O"},                  // hot letter first: nothing before it
        {u"E&xit\tAlt+&X", u"Exit", u"Alt+&X", u"E", u"Ex"},  // "&" stays in the accelerator
        {u"Save&", u"Save", u"", u"Save", u"Save"},           // underline of zero length at the end
        {u"a&&b", u"ab", u"", u"a", u"a"},                    // no literal "&"
        {u"&a&b", u"ab", u"", u"", u"a"},
        {u"Plain", u"Plain", u"", u"", u""},
    };
    for (const CaptionCase& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        const CaptionTexts t = splitCaption(text);
        EXPECT_EQ(t.caption, QString::fromUtf16(c.caption));
        EXPECT_EQ(t.accelerator, QString::fromUtf16(c.accelerator));
        EXPECT_EQ(t.beforeHot, QString::fromUtf16(c.beforeHot));
        EXPECT_EQ(t.throughHot, QString::fromUtf16(c.throughHot));
    }
}

TEST(MenuPictures, NormalTextItemLayout) {
    DrawnMenu d;
    d.m->AddItem({QStringLiteral("HIT\tF2")});
    d.m->AddItem({QStringLiteral("&HIT")});
    const gfx::Bitmap plain = d.m->DrawNormal(d.m->GetItem(1));
    const int w = d.m->Base->currentSize().width() - 4;
    ASSERT_EQ(plain.width(), w);
    ASSERT_EQ(plain.height(), 20);
    // Icon column in the background colour, text area in its shade.
    EXPECT_EQ(colorsIn(plain, 0, 0, 17, 19), QSet<QRgb>{rgbOf(d.m->ColorBG)});
    EXPECT_EQ(at(plain, 18, 0), rgbOf(shade(d.m->ColorBG)));
    EXPECT_EQ(at(plain, w - 1, 19), rgbOf(shade(d.m->ColorBG)));
    // The caption starts at x 23 on the baseline y 5; the accelerator text at AccelPos.
    EXPECT_EQ(colorsIn(plain, 19, 0, 22, 19), QSet<QRgb>{rgbOf(shade(d.m->ColorBG))});
    EXPECT_TRUE(holdsNear(plain, 23, 5, 24, 15, d.m->ColorFG));
    EXPECT_TRUE(holdsNear(plain, d.m->AccelPos, 5, d.m->AccelPos + 1, 15, d.m->ColorFG));
    EXPECT_FALSE(holdsNear(plain, d.m->AccelPos - 4, 0, d.m->AccelPos - 1, 19, d.m->ColorFG));
    EXPECT_EQ(colorsIn(plain, 23, 0, w - 1, 4), QSet<QRgb>{rgbOf(shade(d.m->ColorBG))});

    // "&HIT" underlines the H on y 4, from 23 + the extent of the empty text
    // before it (1) to 23 + the extent of "H".
    const gfx::Bitmap hot = d.m->DrawNormal(d.m->GetItem(2));
    gfx::PresentationSpace ps;
    ps.setFont(*SystemFont());
    const int wB = TEXTSIZE(ps, QString()).width();
    const int wH = TEXTSIZE(ps, QStringLiteral("H")).width();
    ASSERT_EQ(wB, 1);
    EXPECT_EQ(colorsIn(hot, 23 + wB, 4, 23 + wH, 4), QSet<QRgb>{rgbOf(d.m->ColorFG)});
    EXPECT_EQ(at(hot, 23, 4), rgbOf(shade(d.m->ColorBG)));
    EXPECT_EQ(at(hot, 24 + wH, 4), rgbOf(shade(d.m->ColorBG)));
}

TEST(MenuPictures, SeparatorAndSubMenuArrow) {
    DrawnMenu d;
    XMenu* sub = d.menu(QStringLiteral("Sub"), QStringLiteral("sub"));
    d.m->AddItem({QStringLiteral("Some caption")});
    d.m->AddItem({});
    d.m->AddItem({sub});
    const int w = d.m->Base->currentSize().width() - 4;

    const gfx::Bitmap sep = d.m->DrawNormal(d.m->GetItem(2));
    ASSERT_EQ(sep.height(), 10);
    EXPECT_EQ(colorsIn(sep, 23, 4, w - 1, 4), QSet<QRgb>{rgbOf(d.m->ColorSepLight)});
    EXPECT_EQ(colorsIn(sep, 23, 5, w - 1, 5), QSet<QRgb>{rgbOf(d.m->ColorSepDark)});
    EXPECT_EQ(at(sep, 22, 4), rgbOf(shade(d.m->ColorBG)));
    EXPECT_EQ(at(sep, 10, 4), rgbOf(d.m->ColorBG));
    EXPECT_EQ(sep.image(), d.m->DrawHilited(d.m->GetItem(2)).image());

    // The arrow: tip (W - 9, 11), base from (W - 12, 8) to (W - 12, 14).
    const gfx::Bitmap item = d.m->DrawNormal(d.m->GetItem(3));
    const QRgb fg = rgbOf(d.m->ColorFG);
    EXPECT_EQ(at(item, w - 9, 11), fg);
    EXPECT_NE(at(item, w - 9, 12), fg);
    EXPECT_NE(at(item, w - 8, 11), fg);
    EXPECT_EQ(colorsIn(item, w - 12, 8, w - 12, 14), QSet<QRgb>{fg});
    EXPECT_NE(at(item, w - 12, 7), fg);
}

TEST(MenuPictures, HilitedFrameAndRaisedIcon) {
    DrawnMenu d;
    d.m->AddItem({QStringLiteral("Open"), {}, 10101});
    d.m->AddItem({QStringLiteral("Plain")});
    const gfx::Bitmap icon = Bitmap(10101, gfx::rgb(255, 0, 255));
    ASSERT_FALSE(icon.isNull()) << "the test needs the picture resource 10101";
    const gfx::Bitmap hi = d.m->DrawHilited(d.m->GetItem(1));
    const int w = hi.width();
    const QRgb frame = rgbOf(shade(d.m->ColorHiBG));
    EXPECT_EQ(at(hi, 0, 0), frame);
    EXPECT_EQ(at(hi, w - 1, 19), frame);
    EXPECT_EQ(at(hi, 0, 19), frame);
    EXPECT_EQ(at(hi, 18, 1), rgbOf(d.m->ColorBG));  // no separate icon column
    // The raised icon at (1, 4) and its grey shadow down and to the right.
    const gfx::Bitmap normal = d.m->DrawNormal(d.m->GetItem(1));
    EXPECT_NE(colorsIn(normal, 2, 3, 17, 18), QSet<QRgb>{rgbOf(d.m->ColorBG)});
    EXPECT_TRUE(colorsIn(hi, 1, 2, 19, 19).contains(qRgb(128, 128, 128)));

    // Without a loaded icon the icon column shows only the background.
    const gfx::Bitmap bare = d.m->DrawNormal(d.m->GetItem(2));
    EXPECT_EQ(colorsIn(bare, 0, 0, 17, 19), QSet<QRgb>{rgbOf(d.m->ColorBG)});
}

TEST(MenuPictures, DisabledTextIsEmbossed) {
    DrawnMenu d;
    d.m->AddItem({QStringLiteral("HIT"), {}, 10101, true});
    const gfx::Bitmap pic = d.m->DrawNormal(d.m->GetItem(1));
    // Dark on top at the enabled place; the light copy one pixel right and
    // lower shows below the dark one (on this background it matches the text
    // area's shade).
    EXPECT_TRUE(holdsNear(pic, 23, 5, 24, 15, d.m->ColorDisFGDark));
    EXPECT_FALSE(holdsNear(pic, 23, 0, pic.width() - 1, 19, d.m->ColorFG));
    d.m->ColorDisFGLight = gfx::rgb(0, 0, 255);
    const gfx::Bitmap blue = d.m->DrawNormal(d.m->GetItem(1));
    EXPECT_TRUE(holdsNear(blue, 24, 4, 26, 4, d.m->ColorDisFGLight));
    EXPECT_FALSE(holdsNear(blue, 23, 4, 23, 19, d.m->ColorDisFGLight));
    // The icon is grey: every pixel of the icon area has equal channels.
    for (QRgb c : colorsIn(pic, 2, 3, 17, 18)) {
        EXPECT_EQ(qRed(c), qGreen(c));
        EXPECT_EQ(qGreen(c), qBlue(c));
    }
}

TEST(MenuPictures, DrawCallbacksReplaceTheDrawing) {
    DrawnMenu d;
    d.m->AddItem({QStringLiteral("Anything")});
    QSize seen;
    QString caption;
    d.m->NormalDrawBlock = [&](gfx::PresentationSpace& ps, QSize size, const MenuItem& item) {
        seen = size;
        caption = item.text();
        ps.setColor(gfx::rgb(0, 200, 0));
        ps.line(QPointF(0, 0), QPointF(0, 0));
    };
    const gfx::Bitmap pic = d.m->DrawNormal(d.m->GetItem(1));
    EXPECT_EQ(seen, QSize(pic.width(), 20));
    EXPECT_EQ(caption, QStringLiteral("Anything"));
    EXPECT_EQ(at(pic, 0, 0), qRgb(0, 200, 0));
    // Nothing else, not even the background.
    EXPECT_EQ(colorsIn(pic, 1, 0, pic.width() - 1, 19), QSet<QRgb>{qRgb(255, 255, 255)});
}

TEST(MenuPictures, PrepareDrawsOnlyWhenOutOfDate) {
    DrawnMenu d;
    d.m->AddItem({QStringLiteral("One")});
    d.m->AddItem({});
    EXPECT_FALSE(d.m->Prepared);
    d.m->Prepare();
    ASSERT_TRUE(d.m->Prepared);
    ASSERT_EQ(d.m->NormalBitmaps.size(), 2);
    const gfx::Bitmap first = d.m->NormalBitmaps[0];
    EXPECT_EQ(d.m->Statics[0]->picture(), first.drawableImage());
    EXPECT_EQ(d.m->Statics[1]->currentSize(), QSize(d.m->Base->currentSize().width() - 4, 10));
    d.m->Prepare();
    EXPECT_TRUE(d.m->NormalBitmaps[0].sameAs(first));
    // New colours ask for new pictures.
    SETMENUPRESPARAM(d.m);
    d.m->Prepare();
    EXPECT_FALSE(d.m->NormalBitmaps[0].sameAs(first));
}
