// The geometry of the editor window: worked examples, the edges of the
// fitting rule, and the whole-number scroll range that lets the page's bottom
// reach the canvas's bottom.

#include <gtest/gtest.h>

#include <QString>
#include <algorithm>

#include "editor/EditorLayout.h"

namespace {

const QSize kButtons(80, 24);

EditorLayout layoutOf(QSize workArea, double W, double H) {
    EditorLayout l;
    EXPECT_TRUE(computeEditorLayout(workArea, 17, kButtons, W, H, l));
    return l;
}

}  // namespace

TEST(EditorLayout, ADepositSlipOnASmallScreenIsFittedToTheFreeHeight) {
    const EditorLayout l = layoutOf(QSize(1024, 738), 15, 10.35);
    EXPECT_EQ(l.freeHeight, 594);
    EXPECT_EQ(l.ratio, 111);
    EXPECT_NEAR(l.scale, 594 / 10.35, 1e-9);
    EXPECT_NEAR(l.canvas.width(), 860.87, 0.01);
    EXPECT_EQ(l.canvas.height(), 594);
    EXPECT_NEAR(l.client.width(), 909.87, 0.01);
    EXPECT_EQ(l.client.height(), 666);  // always the work-area height - 72
    EXPECT_TRUE(l.fits);
    EXPECT_EQ(l.scrollMax, 0);
    EXPECT_EQ(l.pageY(0), 0);
}

TEST(EditorLayout, ATallPageScrollsUntilItsBottomReachesTheCanvasBottom) {
    const EditorLayout l = layoutOf(QSize(1280, 994), 13.9, 12.6153);
    EXPECT_NEAR(l.scale, 1215 / 13.9, 1e-9);
    EXPECT_EQ(l.ratio, 130);
    EXPECT_NEAR(l.page.height(), 1102.70, 0.01);
    EXPECT_EQ(l.canvas.height(), 850);
    EXPECT_FALSE(l.fits);
    // The range 0 .. 12.635 of fractional units becomes 0 .. 13: value 12
    // still leaves part of the page below the canvas, 13 shows its bottom.
    EXPECT_EQ(l.scrollMax, 13);
    EXPECT_EQ(l.scrollBox, 43);
    EXPECT_NEAR(l.pageY(0), 850 - 1102.70, 0.01);
    EXPECT_LT(l.pageY(12), 0);
    EXPECT_EQ(l.pageY(13), 0);
    // Every value puts the page at or below the canvas's bottom edge, so a
    // loop that scrolls while the page lies below it ends at the largest one.
    for (int v = 0; v <= l.scrollMax; ++v) EXPECT_LE(l.pageY(v), 0) << v;
}

TEST(EditorLayout, TheFittingRuleTakesRatiosFrom86To114) {
    // Free height 1000 (work area 1144 high, buttons 24); scale 100 px/cm
    // (work area 1565 wide, 15 cm): the ratio is 100 x H / 10.
    const struct {
        double H;
        int ratio;
        bool fitted;
    } cases[] = {
        {8.5, 85, false},  {8.54, 85, false},  {8.55, 86, true},  // 85.5: halves go up
        {11.4, 114, true}, {11.44, 114, true}, {11.46, 115, false}, {11.5, 115, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.H);
        const EditorLayout l = layoutOf(QSize(1565, 1144), 15, c.H);
        EXPECT_EQ(l.ratio, c.ratio);
        // Fitting shrinks a page that is too tall; a shorter one keeps the width rule.
        EXPECT_NEAR(l.scale, c.fitted ? std::min(1000 / c.H, 100.0) : 100, 1e-9);
    }
}

TEST(EditorLayout, NoPageMakesTheWindowWiderThanTheWorkArea) {
    // On a 1280 x 1024 screen the deposit slip's ratio is 95: fitting it to the
    // free height would make the page 1275 pixels wide and the window 1324, its
    // left side (and the check box there) beyond the screen's edge.
    const struct {
        QSize workArea;
        double W, H;
    } cases[] = {
        {{1280, 1024}, 15, 10.35}, {{1280, 994}, 15, 9.55},      {{1565, 1144}, 15, 8.55},
        {{1024, 738}, 15, 10.35},  {{1280, 994}, 13.9, 12.6153},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 x %2, %3 x %4 cm")
                         .arg(c.workArea.width())
                         .arg(c.workArea.height())
                         .arg(c.W)
                         .arg(c.H)
                         .toStdString());
        const EditorLayout l = layoutOf(c.workArea, c.W, c.H);
        EXPECT_LE(l.client.width(), c.workArea.width() - 16 + 1e-9);
        EXPECT_LE(l.client.height(), c.workArea.height() - 72);
        EXPECT_LE(l.page.height(), l.canvas.height() + (l.fits ? 1e-9 : 1e9));
    }
    const EditorLayout slip = layoutOf(QSize(1280, 1024), 15, 10.35);
    EXPECT_EQ(slip.ratio, 95);
    EXPECT_NEAR(slip.scale, (1280 - 48 - 17) / 15.0, 1e-9);
    EXPECT_TRUE(slip.fits);
}

TEST(EditorLayout, APageAsHighAsTheCanvasFits) {
    // Scale 100 (15 cm on 1565 pixels), free height 1000, page 10 cm high:
    // ratio 100 fits it to the free height exactly.
    const EditorLayout l = layoutOf(QSize(1565, 1144), 15, 10);
    EXPECT_EQ(l.page.height(), l.canvas.height());
    EXPECT_TRUE(l.fits);
    EXPECT_EQ(l.scrollMax, 0);
}

TEST(EditorLayout, ATemplateWithoutAPositiveSizeHasNoLayout) {
    EditorLayout l;
    for (const auto& [W, H] : {std::pair{0.0, 10.0}, {15.0, 0.0}, {-1.0, 10.0}, {15.0, std::nan("")}})
        EXPECT_FALSE(computeEditorLayout(QSize(1280, 994), 17, kButtons, W, H, l)) << W << " x " << H;
    // A work area that leaves no room for a page.
    EXPECT_FALSE(computeEditorLayout(QSize(60, 100), 17, kButtons, 15, 10, l));
}
