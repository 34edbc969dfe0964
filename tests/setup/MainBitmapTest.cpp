// The picture behind the wizard: gradient, bevel strokes and the two texts.

#include <QImage>

#include "setup/MainBitmap.h"
#include "setup/SetupTestSupport.h"

namespace {

// The colour of the pixel (x, y), y counted from the bottom.
QColor at(const gfx::Bitmap& b, int x, int y) {
    return QColor(b.image().pixel(x, b.height() - 1 - y));
}

// The box of the pixels (from the bottom) in which two pictures differ.
QRect difference(const gfx::Bitmap& a, const gfx::Bitmap& b) {
    QRect box;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (at(a, x, y) != at(b, x, y)) box |= QRect(x, y, 1, 1);
    return box;
}

}  // namespace

TEST(MainBitmap, GradientBandsFromRedToBlue) {
    const gfx::Bitmap b = MAINBITMAP(QSize(1024, 768), QString(), QString());
    ASSERT_EQ(b.width(), 1025);
    ASSERT_EQ(b.height(), 769);
    // Step 0 paints rows 0 to 3; the row shared with step 1 keeps the later colour.
    for (int y = 0; y <= 2; ++y) EXPECT_EQ(at(b, 512, y), QColor(191, 0, 0)) << y;
    EXPECT_EQ(at(b, 512, 3), QColor(190, 0, 0));
    // Step 128 starts at row 385.5: red 63, blue 64.
    EXPECT_EQ(at(b, 512, 386), QColor(63, 0, 64));
    EXPECT_EQ(at(b, 512, 387), QColor(63, 0, 64));
    // Step 64 (red 127, blue 0) and step 191 (red 0, blue 127).
    EXPECT_EQ(at(b, 512, 194), QColor(127, 0, 0));
    EXPECT_EQ(at(b, 512, 576), QColor(0, 0, 127));
    // Only step 255 reaches the top row.
    EXPECT_EQ(at(b, 512, 768), QColor(0, 0, 191));
}

TEST(MainBitmap, BevelStrokesAreOredOntoTheCorners) {
    const gfx::Bitmap b = MAINBITMAP(QSize(1024, 768), QString(), QString());
    // The last stroke of the lower-right fan (white) runs up the right edge,
    // the first of the upper-left fan along the top row to x = 255.
    EXPECT_EQ(at(b, 1024, 100), QColor(255, 255, 255));
    EXPECT_EQ(at(b, 0, 768), QColor(255, 255, 255));
    EXPECT_EQ(at(b, 255, 768), QColor(255, 255, 255));
    EXPECT_EQ(at(b, 300, 768), QColor(0, 0, 191));
    // Inside the fans the strokes (grey 128 to 255) only add bits to the
    // gradient of their row, which the middle column shows untouched.
    int changed = 0;
    for (int y = 0; y < 256; ++y) {
        for (const int x0 : {1024 - 255, 0}) {
            const int row = x0 == 0 ? 768 - y : y;
            const QColor gradient = at(b, 512, row);
            for (int x = x0; x <= x0 + 255; ++x) {
                const QColor c = at(b, x, row);
                if (c == gradient) continue;
                ++changed;
                ASSERT_GE(c.green(), 128) << x << "," << row;
                ASSERT_EQ(c.red() & gradient.red(), gradient.red()) << x << "," << row;
                ASSERT_EQ(c.blue() & gradient.blue(), gradient.blue()) << x << "," << row;
            }
        }
    }
    EXPECT_GT(changed, 20000);
}

TEST(MainBitmap, TheTextsStandInTheirCornersOnly) {
    const QSize area(1024, 768);
    const gfx::Bitmap bare = MAINBITMAP(area, QString(), QString());
    const QRect title = difference(bare, MAINBITMAP(area, QStringLiteral("НУВ Документи"), QString()));
    ASSERT_FALSE(title.isEmpty());
    EXPECT_GE(title.left(), 38);
    EXPECT_LT(title.right(), 512);
    EXPECT_GT(title.top(), 768 / 2);
    const QRect maker = difference(bare, MAINBITMAP(area, QString(), QStringLiteral("Тиверон ООД")));
    ASSERT_FALSE(maker.isEmpty());
    EXPECT_GT(maker.left(), 512);
    EXPECT_LE(maker.right(), 1024 - 40);
    EXPECT_GE(maker.top(), 20);  // the descenders of "Д" reach below the line at 40
    EXPECT_LT(maker.bottom(), 200);
    // White text over its black shadow, 2 pixels up and left.
    bool white = false, black = false;
    const gfx::Bitmap titled = MAINBITMAP(area, QString(), QStringLiteral("Тиверон ООД"));
    for (int y = maker.top(); y <= maker.bottom(); ++y)
        for (int x = maker.left(); x <= maker.right(); ++x) {
            white = white || at(titled, x, y) == QColor(255, 255, 255);
            black = black || at(titled, x, y) == QColor(0, 0, 0);
        }
    EXPECT_TRUE(white);
    EXPECT_TRUE(black);
}

TEST(MainBitmap, ASmallAreaStillGetsEveryStroke) {
    const gfx::Bitmap b = MAINBITMAP(QSize(100, 80), QString(), QString());
    EXPECT_EQ(b.width(), 101);
    EXPECT_EQ(b.height(), 81);
    EXPECT_EQ(at(b, 0, 80), QColor(255, 255, 255));
    EXPECT_EQ(at(b, 100, 0), QColor(255, 255, 255));
}
