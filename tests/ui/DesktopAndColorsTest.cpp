/*
 * Tests the desktop geometry helpers, the loading of the shared colours, the colour arithmetic and
 * the reading of the menu font and height from the registry. The desktop tests use a FixedDesktop
 * so that every expected position comes from a known screen and work area. The colour tests fill
 * the global variable store and clear it at the end so later tests start empty. The registry test
 * points the registry store at a file in a temporary directory and points it back at the default
 * file before it returns.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "UiTestSupport.h"
#include "common/QtPrinters.h"
#include "platform/gfx/Color.h"
#include "platform/os/RegistryStore.h"
#include "ui/ColorArithmetic.h"
#include "ui/DesktopGeometry.h"
#include "ui/SharedColors.h"

namespace {

// If splitRgb gives nothing, the result is {-1, -1, -1}, so a comparison with real channels fails
// visibly.
gfx::Rgb channels(int color) {
    return gfx::splitRgb(color).value_or(gfx::Rgb{-1, -1, -1});
}

// The geometry uses lower-left coordinates with the 768-pixel screen height. A work area of height
// 738 at top 0 ends 30 pixels above the bottom, giving y 30. The same area at top 30 gives y 0.
TEST(DesktopGeometryTest, WorkAreaInLowerLeftCoordinates) {
    {
        uitest::FixedDesktop bottomPanel(QRect(0, 0, 1024, 738));
        EXPECT_EQ(DESKTOPPOS(), QPoint(0, 30));
        EXPECT_EQ(DESKTOPSIZE(), QSize(1024, 738));
        EXPECT_EQ(GETDESKTOPSIZE(), QSize(1024, 768));
        EXPECT_EQ(BORDERSIZE(), QSize(8, 25));
    }
    {
        uitest::FixedDesktop topPanel(QRect(0, 30, 1024, 738));
        EXPECT_EQ(DESKTOPPOS(), QPoint(0, 0));
        EXPECT_EQ(DESKTOPSIZE(), QSize(1024, 738));
        // A rectangle given is returned converted (nothing is changed here).
        const WorkArea a = WINDOWSWORKAREA(WinRect{10, 20, 110, 220});
        // The Windows rectangle's bottom 220 becomes y = 768 - 220 = 548, and its size is right
        // minus left by bottom minus top.
        EXPECT_EQ(a.pos, QPoint(10, 548));
        EXPECT_EQ(a.size, QSize(100, 200));
        EXPECT_EQ(DESKTOPSIZE(), QSize(1024, 738));
    }
}

TEST(DesktopGeometryTest, CentreCoordinatesAddTheFrameAndCentreWithoutRounding) {
    uitest::FixedDesktop desktop;
    QPointF pos(999, 999);  // not read
    QSizeF size(300, 200);
    CENTERCOORDS(pos, size);
    // The 8x25 border is added to the size.
    EXPECT_EQ(size, QSizeF(308, 225));
    // x is (1024 - 308) / 2 = 358. The half pixel in y shows that nothing is rounded.
    EXPECT_EQ(pos, QPointF(358, 286.5));
    QPointF wide;
    QSizeF wideSize(1100, 100);
    CENTERCOORDS(wide, wideSize);
    // 1024 - 1108 = -84, giving -42.
    EXPECT_EQ(wide.x(), (1024 - 1108) / 2.0);  // negative: nothing is clamped
}

// With D_StandAlone false, LOADCOLORS leaves the host's arrays as they are and creates none of its
// own. Only after D_StandAlone is set to true does it create them.
TEST(SharedColorsTest, LoadColorsMakesTheArraysOnlyWhenStandingAlone) {
    vars::Store& store = vars::Store::global();
    store.clear();
    store.declare(QStringLiteral("D_StandAlone"), vars::Value(false));
    store.declare(QStringLiteral("aStaticPP"), vars::Value(QStringLiteral("the host's")));
    LOADCOLORS();
    EXPECT_EQ(store.get(QStringLiteral("aStaticPP")), vars::Value(QStringLiteral("the host's")));
    EXPECT_FALSE(store.exists(QStringLiteral("aBUTTONSIZE")));

    store.set(QStringLiteral("D_StandAlone"), vars::Value(true));
    LOADCOLORS();
    // The offset 16777216 is the one RGB adds to every colour, as RGB(0, 0, 0) == 16777216 shows
    // below.
    const int face = GETSYSCOLOR(15) + 16777216;
    const int text = GETSYSCOLOR(8) + 16777216;
    const int window = GETSYSCOLOR(5) + 16777216;
    EXPECT_EQ(GetColor(QStringLiteral("Static")), face);
    EXPECT_EQ(GetColor(QStringLiteral("Static"), false), text);
    EXPECT_EQ(GetColor(QStringLiteral("Dialog"), false), face);  // always the static background
    EXPECT_EQ(GetColor(QStringLiteral("SLE")), window);
    EXPECT_EQ(GetColor(QStringLiteral("Help")), GETSYSCOLOR(24) + 16777216);
    EXPECT_EQ(store.get(QStringLiteral("cFontSystem")).toText(), QStringLiteral("8.MS Sans Serif"));
    EXPECT_EQ(ButtonSize(), QSize(80, 24));
    ASSERT_TRUE(SystemFont());
    EXPECT_EQ(SystemFont()->family, QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(SystemFont()->pointSize, 8);
    EXPECT_EQ(PresArray(QStringLiteral("aSLEPP")).color(xb::pp::Background), window);
    store.clear();
}

TEST(ColorArithmeticTest, WorkedNumbers) {
    const int white = RGB(255, 255, 255);
    const int black = RGB(0, 0, 0);
    EXPECT_EQ(black, 16777216);
    // These expectations mean DISABLEDCOLOR moves each channel halfway toward 128: (255 + 128) / 2
    // = 191.5 rounds to 192, and (0 + 128) / 2 = 64.
    EXPECT_EQ(channels(DISABLEDCOLOR(white)), (gfx::Rgb{192, 192, 192}));  // 191.5 goes up
    EXPECT_EQ(channels(DISABLEDCOLOR(black)), (gfx::Rgb{64, 64, 64}));
    // HILITEDCOLOR moves each channel two thirds of the way toward 255. For 0 that is 170, and for
    // 2 it is 2 + 253 * 2 / 3 = 170.67, which rounds to 171.
    EXPECT_EQ(channels(HILITEDCOLOR(black)), (gfx::Rgb{170, 170, 170}));
    EXPECT_EQ(channels(HILITEDCOLOR(RGB(2, 0, 255))), (gfx::Rgb{171, 170, 255}));
    EXPECT_EQ(HILITEDCOLOR(white), white);
    EXPECT_TRUE(LIGHTORDARK(RGB(128, 128, 128)));
    EXPECT_FALSE(LIGHTORDARK(RGB(127, 127, 127)));
    EXPECT_FALSE(LIGHTORDARK(-21));  // not an RGB colour: black
    EXPECT_EQ(channels(DISABLEDCOLOR(-21)), (gfx::Rgb{64, 64, 64}));
    EXPECT_EQ(channels(BLENDCOLOR(RGB(255, 0, 0), RGB(0, 0, 255))), (gfx::Rgb{128, 0, 128}));
    // The weights apply to the first and second colour: 100 * 0.1 + 200 * 0.9 = 190 and 100 * 0.1
    // + 0 * 0.9 = 10.
    EXPECT_EQ(channels(BLENDCOLOR(RGB(100, 100, 100), RGB(200, 0, 0), 0.1, 0.9)), (gfx::Rgb{190, 10, 10}));
    // Channels are clamped to 0..255 and fractions are rounded, so 12.5 becomes 13.
    EXPECT_EQ(channels(RGB(300, -5, 12.5)), (gfx::Rgb{255, 0, 13}));
}

TEST(SharedColorsTest, MenuFontAndHeightFromTheRegistry) {
    QTemporaryDir dir;
    os::RegistryStore::setGlobalFile(dir.filePath(QStringLiteral("registry.ini")));
    const QString key = QStringLiteral("Control Panel\\Desktop\\WindowMetrics");
    auto logfont = [](int height, int weightLow, int weightHigh, int italic, const QString& face) {
        QByteArray b(92, '\0');
        // The height is a little-endian 32-bit value whose upper three bytes are 0xFF. This only
        // encodes heights from -1 to -256.
        b[0] = char(height & 0xFF);
        b[1] = b[2] = b[3] = char(0xFF);
        // The weight sits at byte 16, the italic flag at byte 20 and the UTF-16 face name from
        // byte 28, as in a wide LOGFONT.
        b[16] = char(weightLow);
        b[17] = char(weightHigh);
        b[20] = char(italic);
        for (int i = 0; i < face.size(); ++i) b[28 + 2 * i] = char(face.at(i).unicode());
        return b;
    };
    struct Case {
        int height, wlo, whi, italic;
        double points;
        bool bold, isItalic;
    };
    // The weights 0x190, 0x2BC and 0x258 are 400, 700 and 600. The points are |height| * 72 / 96
    // rounded, so -11 gives 8.25, which becomes 8.
    const Case cases[] = {
        {-11, 0x90, 0x01, 0, 8, false, false}, {-12, 0xBC, 0x02, 0, 9, true, false},
        {-16, 0x90, 0x01, 1, 12, false, true}, {-24, 0xBC, 0x02, 1, 18, true, true},
        {-8, 0x58, 0x02, 0, 6, false, false},  // weight 600: neither
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(os::RegistryStore::global().setBinary(
            os::kHKeyCurrentUser, key, QStringLiteral("MenuFont"),
            logfont(c.height, c.wlo, c.whi, c.italic, QStringLiteral("Tahoma"))));
        const gfx::Font f = MENUFONT();
        EXPECT_EQ(f.family, QStringLiteral("Tahoma")) << c.height;
        EXPECT_EQ(f.pointSize, c.points) << c.height;
        EXPECT_EQ(f.bold(), c.bold) << c.height;
        EXPECT_EQ(f.italic, c.isItalic) << c.height;
    }
    ASSERT_TRUE(os::RegistryStore::global().setString(os::kHKeyCurrentUser, key, QStringLiteral("MenuHeight"),
                                                      QStringLiteral("-270")));
    // -270 / -15 = 18.
    EXPECT_EQ(MENUHEIGHT(), 18);

    // Without the values: size 192, no style, no family; height 0.
    ASSERT_TRUE(os::RegistryStore::global().deleteKey(os::kHKeyCurrentUser, key));
    const gfx::Font none = MENUFONT();
    EXPECT_EQ(none.pointSize, 192);
    EXPECT_TRUE(none.family.isEmpty());
    EXPECT_FALSE(none.bold());
    EXPECT_EQ(MENUHEIGHT(), 0);
    os::RegistryStore::setGlobalFile(os::RegistryStore::defaultFileName());
}

}  // namespace
