// The progress bar: its model (bounds, positions, style, colours), the
// gradient and block geometry, the pictures of paint passes, and the paint
// thread's life, also under a busy owner (run these under ThreadSanitizer).
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPointer>
#include <chrono>
#include <thread>

#include "InputControlsSupport.h"
#include "platform/gfx/Color.h"
#include "ui/controls/ProgressBar.h"

namespace {

using gfx::rgb;
using guitest::settle;
using vars::Value;

// Makes the protected colour array visible to the tests and inherits every constructor.
class TestBar : public ProgressBar {
  public:
    using ProgressBar::colorArray;
    using ProgressBar::ProgressBar;
};

// Sets the process-wide Windows XP flag for one scope and turns it off again, so later tests see a
// system that is no Windows XP.
struct WindowsXp {
    explicit WindowsXp(bool on) { ProgressBar::setOsIsWindowsXp(on); }
    ~WindowsXp() { ProgressBar::setOsIsWindowsXp(false); }
};

// The four XP foreground colours in the order fgColor(1) to fgColor(4). create() fills unset
// colours with these values.
const std::array<int, 4> kXpColors{rgb(149, 179, 142), rgb(195, 227, 186), rgb(131, 174, 118),
                                   rgb(152, 200, 140)};

// A created bar whose thread pauses for a very long time, so that the test
// runs the paint passes itself with display().
TestBar* quietBar(xb::Part* parent, QSize size, int style) {
    // The huge wait keeps the paint thread from painting by itself. Each pass then happens only
    // when the test calls display(), and the counts stay exact.
    auto* bar = new TestBar(parent, nullptr, QPointF(8, 48), QSizeF(size));
    bar->setMaxWait(1000000);
    bar->setStyle(style);
    bar->create();
    return bar;
}

// The colour of a bitmap pixel, (0, 0) being the bottom-left one.
int pixel(const QImage& image, int x, int y) {
    // QImage rows run top-down, so y is flipped: in a 24-pixel-high image, y = 12 is row 11.
    return gfx::fromQColor(image.pixelColor(x, image.height() - 1 - y));
}

// Runs of consecutive pixels of a colour along row y between x0 and x1.
QList<QPair<int, int>> runs(const QImage& image, int y, int x0, int x1, int color) {
    // Consecutive matches extend the last run. Matches at x 8 to 14 and 17 to 23 give the runs
    // (8,14) and (17,23).
    QList<QPair<int, int>> out;
    for (int x = x0; x <= x1; ++x) {
        if (pixel(image, x, y) != color) continue;
        if (!out.isEmpty() && out.last().second == x - 1)
            out.last().second = x;
        else
            out.append({x, x});
    }
    return out;
}

// Polls the condition, serving events through settle(1) and sleeping 5 ms between tries. It gives
// up with false once `ms` milliseconds have passed.
bool waitFor(const std::function<bool()>& condition, int ms = 3000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms) return false;
        settle(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(ProgressBarTest, BoundsAndPositionsFollowTheirSetters) {
    ProgressBar bar;
    EXPECT_EQ(bar.minimum(), 0);
    EXPECT_EQ(bar.maximum(), 100);
    EXPECT_EQ(bar.current(), 0);
    EXPECT_EQ(bar.displayed(), 0);
    EXPECT_EQ(bar.style(), 1);
    EXPECT_EQ(bar.maxWait(), 25);
    EXPECT_FALSE(bar.percent());
    EXPECT_FALSE(bar.terminated());
    EXPECT_FALSE(bar.isCreated());
    EXPECT_FALSE(bar.threadRunning());

    struct Case {
        const char* what;
        std::function<void(ProgressBar&)> step;
        double minimum, maximum, current, displayed;
    };
    // Swapping bounds also moves the position: after setMinimum(150), both bounds and the position
    // are at 100 or 150. Increments change only displayed, not current: 1 + 1 + 2.5 - 1 gives 3.5,
    // and 250 goes unchecked past the maximum.
    const Case cases[] = {
        {"minimum above the maximum swaps", [](ProgressBar& b) { b.setMinimum(150); }, 100, 150, 100, 100},
        {"maximum below the minimum swaps", [](ProgressBar& b) { b.setMaximum(-5); }, -5, 0, -5, -5},
        {"maximum moves the position to the minimum",
         [](ProgressBar& b) {
             b.setCurrent(Value(40));
             b.increment(Value(3));
             b.setMaximum(23);
         },
         0, 23, 0, 0},
        {"a text is no current value",
         [](ProgressBar& b) {
             b.setCurrent(Value(7));
             b.setCurrent(Value("12"));
         },
         0, 100, 7, 7},
        {"increments: text and nothing count 1, fractions as they are",
         [](ProgressBar& b) {
             b.increment(Value("x"));
             b.increment();
             b.increment(Value(2.5));
             b.increment(Value(-1));
         },
         0, 100, 0, 3.5},
        {"no bound is checked by increment", [](ProgressBar& b) { b.increment(Value(250)); }, 0, 100, 0, 250},
    };
    for (const Case& c : cases) {
        // A fresh bar for each case, so no case sees another's state.
        ProgressBar b;
        c.step(b);
        EXPECT_EQ(b.minimum(), c.minimum) << c.what;
        EXPECT_EQ(b.maximum(), c.maximum) << c.what;
        EXPECT_EQ(b.current(), c.current) << c.what;
        EXPECT_EQ(b.displayed(), c.displayed) << c.what;
    }
}

TEST(ProgressBarTest, CreateSettlesTheStyleFromTheShapeAndTheSystem) {
    struct Case {
        int style, w, h;
        int onXp, elsewhere;
    };
    // Read from the rows: plain 1 becomes look 2 on XP and 4 elsewhere, and it drops 8 and 16.
    // Wider than tall adds 32, square or taller adds 64. Given with both looks, 2 stays. Given
    // with both orientations, the shape decides. A single orientation that is given stays as it
    // is.
    const Case cases[] = {
        {1, 400, 24, 2 + 32, 4 + 32},
        {1, 24, 24, 2 + 64, 4 + 64},  // a square bar is vertical
        {1 + 8 + 16, 400, 24, 2 + 32, 4 + 32},
        {1 + 8 + 16, 24, 200, 2 + 64, 4 + 64},
        {2 + 4 + 32, 400, 24, 2 + 32, 2 + 32},
        {16, 400, 24, 16 + 32 + 2, 16 + 32 + 4},
        {2 + 32 + 64, 400, 24, 2 + 32, 2 + 32},
        {2 + 32 + 64, 24, 200, 2 + 64, 2 + 64},
        {4 + 8 + 64, 400, 24, 4 + 8 + 64, 4 + 8 + 64},  // an explicit orientation stays
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProgressBarPainter::settleStyle(c.style, c.w, c.h, true), c.onXp)
            << c.style << " " << c.w << "x" << c.h;
        EXPECT_EQ(ProgressBarPainter::settleStyle(c.style, c.w, c.h, false), c.elsewhere) << c.style;
    }

    guitest::ShownDialog d;
    TestBar* here = quietBar(d.area(), QSize(400, 24), 1);
    // This bar is created before the XP guard, so it takes the look other systems get.
    EXPECT_EQ(here->style(), 4 + 32);  // this system is no Windows XP
    // From here to the end of the test, create() takes the XP path.
    WindowsXp xp(true);
    TestBar* there = quietBar(d.area(), QSize(400, 24), 1);
    EXPECT_EQ(there->style(), 2 + 32);
    here->destroy();
    there->destroy();
}

TEST(ProgressBarTest, CreateFillsTheUnsetColours) {
    guitest::ShownDialog d;
    d.area()->setColorBG(rgb(10, 20, 30));

    auto* classic = new TestBar(d.area(), nullptr, QPointF(8, 48), QSizeF(400, 24));
    classic->setMaxWait(1000000);
    // A colour of 0 is filled like an unset one, here with navy.
    classic->setFgColor(1, 0);  // zero counts as unset
    classic->create();
    EXPECT_EQ(classic->fgColor(1), rgb(0, 0, 128));
    EXPECT_EQ(classic->bgColor(), rgb(10, 20, 30));  // the parent's background
    EXPECT_EQ(classic->fgColor(2), 0);
    EXPECT_TRUE(classic->colorArray().empty());

    auto* xp = new TestBar(d.area(), nullptr, QPointF(8, 48), QSizeF(400, 24));
    xp->setMaxWait(1000000);
    xp->setStyle(2);
    xp->setFgColor(2, rgb(1, 2, 3));
    xp->create();
    EXPECT_EQ(xp->fgColor(1), rgb(149, 179, 142));
    EXPECT_EQ(xp->fgColor(2), rgb(1, 2, 3));  // a colour that is set stays
    EXPECT_EQ(xp->fgColor(3), rgb(131, 174, 118));
    EXPECT_EQ(xp->fgColor(4), rgb(152, 200, 140));
    EXPECT_EQ(xp->bgColor(), rgb(255, 255, 255));
    // The XP bar gets an 18-entry colour array, its 24-pixel thickness less 6, as in the gradient
    // test. The classic bar gets none.
    EXPECT_EQ(xp->colorArray().size(), 18u);
    classic->destroy();
    xp->destroy();
}

TEST(ProgressBarTest, TheXpGradientDarkensLightensAndFades) {
    const std::vector<int> plain{
        rgb(146, 193, 134), rgb(141, 187, 129), rgb(136, 180, 123), rgb(131, 174, 118), rgb(131, 174, 118),
        rgb(131, 174, 118), rgb(131, 174, 118), rgb(131, 174, 118), rgb(131, 174, 118), rgb(131, 174, 118),
        rgb(131, 174, 118), rgb(147, 187, 135), rgb(163, 200, 152), rgb(179, 213, 169), rgb(195, 227, 186),
        rgb(179, 211, 171), rgb(164, 195, 156), rgb(148, 179, 142)};
    // A 24-pixel XP bar yields 18 entries. Three steps darken to fgColor(3), which holds for eight
    // entries. Four steps then lighten to fgColor(2) at entry 14, and the last entries return near
    // fgColor(1).
    EXPECT_EQ(ProgressBarPainter::gradient(24, 2 + 32, kXpColors, rgb(255, 255, 255)), plain);

    const std::vector<int> faded{
        rgb(236, 244, 234), rgb(217, 232, 213), rgb(195, 217, 189), rgb(172, 201, 163), rgb(151, 187, 140),
        rgb(131, 174, 118), rgb(131, 174, 118), rgb(131, 174, 118), rgb(131, 174, 118), rgb(131, 174, 118),
        rgb(131, 174, 118), rgb(147, 187, 135), rgb(163, 200, 152), rgb(191, 220, 183), rgb(215, 236, 209),
        rgb(217, 233, 213), rgb(224, 235, 222), rgb(237, 242, 236)};
    // Adding flag 8 blends the outer entries towards the white background, and the middle entries
    // stay the same.
    EXPECT_EQ(ProgressBarPainter::gradient(24, 2 + 8 + 32, kXpColors, rgb(255, 255, 255)), faded);

    EXPECT_TRUE(ProgressBarPainter::gradient(24, 4 + 32, kXpColors, rgb(255, 255, 255)).empty());  // classic
    // The classic look yields no gradient, and neither does a thickness of 6 or less.
    EXPECT_TRUE(ProgressBarPainter::gradient(6, 2 + 32, kXpColors, rgb(255, 255, 255)).empty());
    for (int thickness = 7; thickness <= 11; ++thickness)  // segments without entries add nothing
        EXPECT_EQ(ProgressBarPainter::gradient(thickness, 2 + 32, kXpColors, 0).size(),
                  size_t(thickness - 6));
}

TEST(ProgressBarTest, TheFirstPaintComputesTheBlockValuesOnce) {
    struct Case {
        QSize size;
        int style;
        int count, blockSize, gap;
        QPoint firstBlockPixel;  // the first pixel of the first block along the bar
        int fill;                // its colour
    };
    const int green = rgb(131, 174, 118);
    const int navy = rgb(0, 0, 128);
    // Each row gives a size and style, then the block count, size and gap expected after the first
    // paint. It also gives the first block's first pixel and colour: XP blocks start at x 8 and
    // classic ones at x 5 on a 400-wide bar. The 40-wide bar cannot fit gaps, so its 33 blocks are
    // one pixel each.
    const Case cases[] = {
        {{400, 24}, 2, 43, 7, 2, {8, 12}, green},
        {{400, 24}, 4, 23, 15, 2, {5, 12}, navy},
        {{448, 24}, 2, 44, 8, 2, {5, 12}, green},
        {{448, 24}, 4, 23, 17, 2, {6, 12}, navy},
        {{24, 200}, 2, 48, 2, 2, {12, 5}, green},
        {{40, 24}, 2, 33, 1, 0, {3, 12}, green},  // shorter than the count: no gaps
    };
    guitest::ShownDialog d(QSizeF(600, 400));
    for (const Case& c : cases) {
        TestBar* bar = quietBar(d.area(), c.size, c.style);
        bar->setMaximum(10);
        bar->setCurrent(Value(10));
        bar->display();
        EXPECT_EQ(bar->blockCount(), c.count)
            << c.size.width() << "x" << c.size.height() << " style " << c.style;
        EXPECT_EQ(bar->blockSize(), c.blockSize);
        EXPECT_EQ(bar->blockDist(), c.gap);
        const QImage picture = bar->newestPicture();
        ASSERT_EQ(picture.size(), c.size);
        // The pixel just before that point along the bar must differ: to the left on a horizontal
        // bar (flag 32), below on a vertical one. This pins the first block's exact start.
        const QPoint before =
            bar->style() & 32 ? c.firstBlockPixel - QPoint(1, 0) : c.firstBlockPixel - QPoint(0, 1);
        EXPECT_EQ(pixel(picture, c.firstBlockPixel.x(), c.firstBlockPixel.y()), c.fill) << c.size.width();
        EXPECT_NE(pixel(picture, before.x(), before.y()), c.fill) << c.size.width();

        // A new size rebuilds the gradient but keeps the block values.
        bar->setSize(QSizeF(c.size.width(), c.size.height() + 6));
        EXPECT_EQ(bar->blockSize(), c.blockSize);
        EXPECT_EQ(bar->blockCount(), c.count);
        if (c.style == 2 && c.size.width() > c.size.height()) EXPECT_EQ(bar->colorArray().size(), 24u);
        bar->destroy();
    }
}

TEST(ProgressBarTest, AnXpBarShowsWholeBlocksForItsShare) {
    guitest::ShownDialog d(QSizeF(600, 400));
    TestBar* bar = quietBar(d.area(), QSize(400, 24), 2);
    const int green = rgb(131, 174, 118);  // gradient entry 9, row 12
    bar->setMaximum(10);
    bar->setCurrent(Value(10));
    bar->display();
    QList<QPair<int, int>> blocks = runs(bar->newestPicture(), 12, 5, 395, green);
    ASSERT_EQ(blocks.size(), 43);
    // Each block is 7 pixels wide and the next starts 9 pixels later, after a gap of 2. Block 0
    // covers 8 to 14, and block 42 covers 386 to 392.
    for (int k = 0; k < 43; ++k) EXPECT_EQ(blocks[k], qMakePair(8 + 9 * k, 14 + 9 * k)) << k;

    bar->setCurrent(Value(5));
    bar->display();
    // At half the range, 43 × 0.5 = 21.5 blocks round to 22.
    EXPECT_EQ(runs(bar->newestPicture(), 12, 5, 395, green).size(), 22);  // Round(21.5)
    bar->destroy();
}

TEST(ProgressBarTest, PaintPassesStopAtTheMaximumAndBelowTheMinimum) {
    guitest::ShownDialog d(QSizeF(600, 400));
    // A classic bar, painted only by the test's display() calls.
    TestBar* bar = quietBar(d.area(), QSize(400, 24), 4);
    bar->setMaximum(10);
    for (int i = 0; i < 10; ++i) bar->increment(Value(1));
    bar->display();
    EXPECT_EQ(bar->paintedPasses(), 1u);  // the full bar, once
    // After the pass at the maximum, displayed stands one past it. That is why the next increment
    // and display adds no pass.
    EXPECT_EQ(bar->displayed(), 11);
    bar->increment();
    bar->display();
    EXPECT_EQ(bar->paintedPasses(), 1u);

    // A jump from 9 past the maximum leaves the picture of 9.
    bar->setCurrent(Value(9));
    bar->display();
    const QImage nine = bar->newestPicture();
    bar->increment(Value(2));
    bar->display();
    EXPECT_EQ(bar->paintedPasses(), 2u);
    EXPECT_EQ(bar->newestPicture(), nine);
    EXPECT_EQ(bar->displayed(), 11);

    // Below the minimum nothing is painted; a current value in range resumes.
    bar->setMinimum(5);
    bar->setCurrent(Value(3));
    bar->display();
    EXPECT_EQ(bar->paintedPasses(), 2u);
    bar->setCurrent(Value(7));
    bar->display();
    EXPECT_EQ(bar->paintedPasses(), 3u);
    bar->destroy();
}

TEST(ProgressBarTest, ThePercentageIsWrittenOverTheBarInTwoColours) {
    struct Case {
        double share;
        const char* text;
    };
    // Percentages round to whole numbers: 0.333 gives 33%, and 0.005 gives 1%.
    const Case cases[] = {{0.5, "50%"}, {0.333, "33%"}, {1, "100%"}, {0, "0%"}, {0.005, "1%"}};
    for (const Case& c : cases)
        EXPECT_EQ(ProgressBarPainter::percentText(c.share), QString::fromUtf8(c.text));

    guitest::ShownDialog d(QSizeF(600, 400));
    auto* bar = new TestBar(d.area(), nullptr, QPointF(8, 48), QSizeF(400, 24));
    bar->setMaxWait(1000000);
    bar->setStyle(4 + 16 + 32);
    bar->setPercent(true);
    bar->create();
    bar->setCurrent(Value(50));
    bar->display();
    const QImage picture = bar->newestPicture();
    // Filled up to x = 200: white text over the navy part, grey text beyond it.
    int light = 0;
    int dark = 0;
    // The rows are flipped by hand, as in pixel(). Over rows 3 to 20, the test counts light pixels
    // in the filled half up to x = 200 and dark pixels beyond x = 202. It asks only that both
    // counts are non-zero.
    for (int y = 3; y <= 20; ++y) {
        for (int x = 150; x <= 200; ++x) light += picture.pixelColor(x, 23 - y).lightness() > 200;
        for (int x = 202; x <= 250; ++x) dark += picture.pixelColor(x, 23 - y).lightness() < 150;
    }
    EXPECT_GT(light, 0);
    EXPECT_GT(dark, 0);
    bar->destroy();
}

TEST(ProgressBarTest, ThePaintThreadPaintsByItselfAndDestroyWaitsForIt) {
    guitest::ShownDialog d(QSizeF(600, 400));
    auto* bar = new TestBar(d.area(), nullptr, QPointF(8, 48), QSizeF(400, 24));
    // No wait is set, so the thread runs with its default of 25 and paints without display().
    bar->create();
    EXPECT_TRUE(bar->threadRunning());
    EXPECT_TRUE(bar->picture().isNull());  // nothing before the first pass
    bar->increment(Value(30));
    // The first increment must lead to a picture within waitFor's three seconds. No display() call
    // is made, so the thread alone produced it.
    ASSERT_TRUE(waitFor([bar] { return !bar->picture().isNull(); }));
    EXPECT_EQ(bar->picture(), bar->newestPicture());
    // destroy() returns only after the thread has stopped: right afterwards, terminated() is true
    // and threadRunning() is false.
    bar->destroy();
    EXPECT_TRUE(bar->terminated());
    EXPECT_FALSE(bar->threadRunning());
}

TEST(ProgressBarTest, ABusyOwnerSeesProgressWithoutServingEvents) {
    guitest::ShownDialog d(QSizeF(600, 400));
    auto* bar = new TestBar(d.area(), nullptr, QPointF(8, 48), QSizeF(400, 24));
    // A wait of 1 lets the thread repaint about every step while this loop blocks the event loop.
    bar->setMaxWait(1);
    bar->create();
    bar->setMaximum(200);
    QList<QImage> shown;
    for (int step = 0; step < 200; ++step) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));  // a step of work, no events served
        bar->increment();
        // Only a picture that differs from the last one kept is recorded. This counts distinct
        // pictures the owner could see, not loop steps.
        if (shown.isEmpty() || shown.last() != bar->picture()) shown << bar->picture();
        bar->setPercent(step % 2 == 0);  // settings change while the thread paints
        // Percent mode changes on every step, and the size changes once mid-run. Any race with the
        // painting thread is what ThreadSanitizer is meant to catch here.
        if (step == 100) bar->setSize(QSizeF(400, 30));
    }
    EXPECT_GT(shown.size(), 3);  // the window's picture kept changing during the busy loop
    bar->destroy();
}

TEST(ProgressBarTest, DestroyingTheParentStopsTheThread) {
    auto* dialog = new guitest::ShownDialog(QSizeF(600, 400));
    auto* bar = new TestBar(dialog->area(), nullptr, QPointF(8, 48), QSizeF(400, 24));
    // A wait of 0 makes the thread paint back to back, so it is surely busy when the dialog goes.
    bar->setMaxWait(0);  // painting all the time
    bar->create();
    QPointer<TestBar> alive(bar);
    // More than two passes prove the thread is running before the parent is deleted.
    ASSERT_TRUE(waitFor([bar] { return bar->paintedPasses() > 2; }));
    delete dialog;  // destroys the dialog with the bar still in it
    // The guarded pointer being null shows that deleting the dialog deleted the bar too. Returning
    // here at all shows that the bar's thread did not keep the teardown waiting.
    EXPECT_TRUE(alive.isNull());
}

}  // namespace

// The painter alone: no bar, no window, no thread.

TEST(ProgressBarPainterTest, BlockValuesFollowTheLengthAndKeepTheOnesGiven) {
    using BV = ProgressBarPainter::BlockValues;
    struct Case {
        QSize size;
        int style;
        BV given;
        int blockSize, gap, count;
    };
    // The given values are optional size, gap and count. A given count of 10 is replaced: the
    // result is 9 blocks of 38. A given size of 10 gives 24 blocks, and a given gap of 0 gives 23
    // blocks of 17.
    const Case cases[] = {
        {{400, 24}, 2 + 32, {}, 7, 2, 43},
        {{400, 24}, 4 + 32, {}, 15, 2, 23},
        {{448, 24}, 2 + 32, {}, 8, 2, 44},
        {{448, 24}, 4 + 32, {}, 17, 2, 23},
        {{24, 200}, 2 + 64, {}, 2, 2, 48},
        {{40, 24}, 2 + 32, {}, 1, 0, 33},  // shorter than twice the count: no gaps
        {{400, 24}, 4 + 32, {std::nullopt, std::nullopt, 10}, 38, 2, 9},   // the count is settled anew
        {{400, 24}, 4 + 32, {10, std::nullopt, std::nullopt}, 10, 2, 24},  // a given size keeps the count
        {{400, 24}, 4 + 32, {std::nullopt, 0, std::nullopt}, 17, 0, 23},   // a gap of 0 is kept
    };
    for (const Case& c : cases) {
        const BV v = ProgressBarPainter::settleBlockValues(c.style, c.size, c.given);
        EXPECT_EQ(v.size, c.blockSize) << c.size.width() << "x" << c.size.height() << " style " << c.style;
        EXPECT_EQ(v.dist, c.gap) << c.size.width() << " style " << c.style;
        EXPECT_EQ(v.count, c.count) << c.size.width() << " style " << c.style;
    }
    // A default QSize is invalid, and every block value comes back empty.
    const BV none = ProgressBarPainter::settleBlockValues(4 + 32, QSize(), {});
    EXPECT_FALSE(none.size || none.dist || none.count) << "an empty bar settles nothing";
}

TEST(ProgressBarPainterTest, APictureShowsTheShareInWholeBlocks) {
    const int green = rgb(131, 174, 118);  // XP gradient entry 9, row 12
    const int navy = rgb(0, 0, 128);
    struct Case {
        int style;
        double displayed;  // of 0 .. 10
        int fill;
        int blocks;
    };
    const Case cases[] = {
        {2 + 32, 10, green, 43}, {2 + 32, 5, green, 22},                          // Round(21.5)
        {4 + 32, 10, navy, 23},  {4 + 32, 5, navy, 12},  {4 + 32, 0.2, navy, 0},  // Round(0.46)
    };
    for (const Case& c : cases) {
        // The snapshot is filled by hand with what a bar would pass to the painter, colours chosen
        // by look. The gradient and block values come from the same static functions that the bar
        // uses.
        ProgressBarPainter::Snapshot s;
        s.maximum = 10;
        s.displayed = c.displayed;
        s.style = c.style;
        s.size = QSize(400, 24);
        const bool xp = ProgressBarPainter::hasFlag(c.style, ProgressBarPainter::XpLook);
        s.bgColor = xp ? rgb(255, 255, 255) : rgb(212, 208, 200);
        s.fgColor1 = xp ? kXpColors[0] : navy;
        s.parentBg = rgb(212, 208, 200);
        s.gradient = std::make_shared<const std::vector<int>>(
            ProgressBarPainter::gradient(24, c.style, kXpColors, s.bgColor));
        const ProgressBarPainter::BlockValues v = ProgressBarPainter::settleBlockValues(c.style, s.size, {});
        s.blockSize = *v.size;
        s.blockDist = *v.dist;
        s.blockCount = *v.count;

        const QImage picture = ProgressBarPainter::picture(s);
        ASSERT_EQ(picture.size(), s.size);
        // Row 12 is scanned between x 3 and 396. The loop below requires every run to be exactly
        // one block wide, so no partial block is ever drawn: at 0.2 of 10, 23 × 0.02 = 0.46 rounds
        // to no block at all.
        const QList<QPair<int, int>> found = runs(picture, 12, 3, 396, c.fill);
        EXPECT_EQ(found.size(), c.blocks) << "style " << c.style << " at " << c.displayed;
        for (const QPair<int, int>& run : found)
            EXPECT_EQ(run.second - run.first + 1, s.blockSize) << "style " << c.style;
    }
}
