/*
 * Checks gfx colour numbers: RGB colours are stored above a base of 16777216 and split back, while
 * smaller numbers and system colour constants are not RGB, and toQColor resolves each kind to a
 * screen colour, black when none applies.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>

#include "platform/gfx/Color.h"

using namespace gfx;

TEST(Color, RgbNumbersCarryTheBaseAndSplitBack) {
    // 16777216 is 0x1000000, so rgb(192, 192, 192) is that base plus 0xC0C0C0 = 12632256, giving
    // 29409472.
    EXPECT_EQ(rgb(0, 0, 0), 16777216);
    EXPECT_EQ(rgb(192, 192, 192), 29409472);
    EXPECT_EQ(rgb(255, 255, 255), 16777216 + 0xFFFFFF);
    EXPECT_EQ(rgb(300, -5, 12), rgb(255, 0, 12));  // channels clamp
    EXPECT_EQ(splitRgb(rgb(10, 20, 30)), (Rgb{10, 20, 30}));
    // Palette and system colours are not RGB colours.
    EXPECT_FALSE(splitRgb(0));
    EXPECT_FALSE(splitRgb(15));
    EXPECT_FALSE(splitRgb(SysMenu));
    EXPECT_EQ(fromQColor(QColor(1, 2, 3)), rgb(1, 2, 3));
}

// System colours follow the application palette, so their expectations are read from it at run
// time.
TEST(Color, NumbersResolveToScreenColours) {
    struct Case {
        int number;
        QColor expected;
    } cases[] = {
        {rgb(255, 224, 224), QColor(255, 224, 224)},
        {White, QColor(255, 255, 255)},
        {Blue, QColor(0, 0, 255)},
        {DarkGray, QColor(128, 128, 128)},
        {DarkRed, QColor(128, 0, 0)},
        {PaleGray, QColor(204, 204, 204)},
        {SysHighlight, QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight)},
        {SysMenu, QGuiApplication::palette().color(QPalette::Active, QPalette::Window)},
        {16, QColor(0, 0, 0)},    // no colour: black
        {-999, QColor(0, 0, 0)},  // unknown system colour: black
    };
    for (const auto& c : cases) EXPECT_EQ(toQColor(c.number), c.expected) << c.number;
}
