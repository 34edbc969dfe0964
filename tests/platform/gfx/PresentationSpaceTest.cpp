#include <gtest/gtest.h>

#include "common/QtPrinters.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QWidget>
#include <functional>
#include <limits>
#include <thread>

#include "GfxTestSupport.h"
#include "platform/gfx/DeviceMapping.h"
#include "platform/gfx/PresentationSpace.h"
#include "platform/gfx/PrimitivePainter.h"

using namespace gfx;
using gfxtest::at;

namespace {

const int kBlack = rgb(0, 0, 0);
const int kWhite = rgb(255, 255, 255);

int columnCount(const Bitmap& b, int x, int color) {
    int n = 0;
    for (int y = 0; y < b.height(); ++y) n += at(b, x, y) == color ? 1 : 0;
    return n;
}

}  // namespace

TEST(PresentationSpace, PixelUnitsAddressPixelsFromTheBottomLeftAndIncludeBothEnds) {
    const int W = 40, H = 20;
    Bitmap b = Bitmap::create(W, H);
    PresentationSpace ps(b);
    // Two filled boxes that share column 18: the second covers it again.
    ps.setColor(rgb(10, 10, 10));
    EXPECT_TRUE(ps.box({0, 0}, {18, H}, Fill::Fill));
    ps.setColor(rgb(200, 200, 200));
    ps.box({18, 0}, {W, H}, Fill::Fill);
    EXPECT_EQ(at(b, 17, 0), rgb(10, 10, 10));
    EXPECT_EQ(at(b, 17, H - 1), rgb(10, 10, 10));
    EXPECT_EQ(at(b, 18, 5), rgb(200, 200, 200));

    // y grows upwards: pixel (0, 0) is the bottom-left one.
    ps.setColor(kBlack);
    ps.box({0, 0}, {0, 0}, Fill::Fill);
    EXPECT_EQ(b.image().pixel(0, H - 1), qRgb(0, 0, 0));

    // A line includes both end points.
    ps.line({23, 4}, {30, 4});
    EXPECT_EQ(at(b, 22, 4), rgb(200, 200, 200));
    EXPECT_EQ(at(b, 23, 4), kBlack);
    EXPECT_EQ(at(b, 30, 4), kBlack);
    EXPECT_EQ(at(b, 31, 4), rgb(200, 200, 200));
    EXPECT_EQ(at(b, 26, 5), rgb(200, 200, 200));

    // The sub-menu arrow: one pixel at its tip, seven at its base.
    ps.setColor(rgb(0, 0, 255));
    for (int i = 0; i < 4; ++i)
        ps.line({double(W - 9 - i), H / 2.0 + 1 - i}, {double(W - 9 - i), H / 2.0 + 1 + i});
    EXPECT_EQ(columnCount(b, W - 9, rgb(0, 0, 255)), 1);
    EXPECT_EQ(at(b, W - 9, 11), rgb(0, 0, 255));
    EXPECT_EQ(columnCount(b, W - 12, rgb(0, 0, 255)), 7);
    EXPECT_EQ(at(b, W - 12, 8), rgb(0, 0, 255));
    EXPECT_EQ(at(b, W - 12, 14), rgb(0, 0, 255));
}

// Page places far off the device (a margin of 1e300 from a settings file)
// reach the device as pixels far off it, never as whole numbers out of the
// range of an int: the box between two of them keeps its order and a width
// an int holds, and drawing it fills the device.
TEST(PresentationSpace, PlacesFarOffTheDeviceStayWholeNumbers) {
    DeviceMapping m;
    m.device = QSize(40, 20);
    m.scaleX = m.scaleY = 100;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double far : {1e300, 1e18, 2147483648.0, 1e9, std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(far);
        EXPECT_GT(m.column(far), 1000);
        EXPECT_LT(m.column(-far), -1000);
        EXPECT_LT(m.row(far), -1000);
        EXPECT_GT(m.row(-far), 1000);
        const QRect r = m.box({-far, -far}, {far, far});
        EXPECT_TRUE(r.contains(QRect(QPoint(0, 0), m.device)));
        EXPECT_GT(r.width(), 0);
        EXPECT_GT(r.height(), 0);
    }
    EXPECT_LT(m.column(nan), 0);
    EXPECT_EQ(m.column(0.1), 10);  // near places as before
    EXPECT_EQ(m.row(0.1), 9);

    Bitmap b = Bitmap::create(40, 20);
    PresentationSpace ps(b);
    ps.setColor(kBlack);
    EXPECT_TRUE(ps.box({-1e300, -1e300}, {1e300, 1e300}, Fill::Fill));
    EXPECT_EQ(at(b, 0, 0), kBlack);
    EXPECT_EQ(at(b, 39, 19), kBlack);
}

TEST(PresentationSpace, OutlineBoxRunsOnTheOutermostPixels) {
    Bitmap b = Bitmap::create(12, 8);
    PresentationSpace ps(b);
    ps.box({1, 1}, {10, 6});  // the default fill mode is the outline
    for (int x = 1; x <= 10; ++x) {
        EXPECT_EQ(at(b, x, 1), kBlack) << x;
        EXPECT_EQ(at(b, x, 6), kBlack) << x;
    }
    for (int y = 1; y <= 6; ++y) {
        EXPECT_EQ(at(b, 1, y), kBlack) << y;
        EXPECT_EQ(at(b, 10, y), kBlack) << y;
    }
    EXPECT_EQ(at(b, 2, 2), kWhite);
    EXPECT_EQ(at(b, 0, 0), kWhite);
    EXPECT_EQ(at(b, 11, 7), kWhite);
    EXPECT_EQ(gfxtest::countPixels(b.image(), [](QRgb c) { return qGray(c) < 128; }), 2 * 10 + 2 * 4);
}

TEST(PresentationSpace, PageUnitsAndViewportScaleTheDrawing) {
    // Pixel page units stretched onto a quarter-size bitmap, as the report
    // preview does: the whole page box fills the whole bitmap.
    Bitmap b = Bitmap::create(210, 297);
    PresentationSpace ps(b);
    ps.setPage(QSizeF(2100, 2970), Units::Pixels);
    ps.setViewport({0, 0}, {210, 297});
    EXPECT_DOUBLE_EQ(ps.mapping().scaleX, 0.1);
    ps.setColor(rgb(1, 2, 3));
    ps.box({0, 0}, {2100, 2970}, Fill::Fill);
    EXPECT_EQ(gfxtest::countPixels(b.image(), [](QRgb c) { return c == qRgb(1, 2, 3); }), 210 * 297);
    ps.setColor(kBlack);
    ps.box({1000, 1000}, {1009, 1009}, Fill::Fill);  // ten units are one pixel
    EXPECT_EQ(gfxtest::countPixels(b.image(), [](QRgb c) { return c == qRgb(0, 0, 0); }), 1);
    EXPECT_EQ(at(b, 100, 100), kBlack);

    // Independent stretching in x and y.
    Bitmap wide = Bitmap::create(40, 10);
    PresentationSpace stretched(wide);
    stretched.setPage(QSizeF(20, 20), Units::Pixels);
    stretched.setViewport({0, 0}, {40, 10});
    stretched.box({0, 0}, {9.9, 9.9}, Fill::Fill);
    EXPECT_EQ(gfxtest::inkBounds(wide.image()), QRect(QPoint(0, 0), QPoint(19, 4)));

    // Tenths of a millimetre without a viewport: the device's resolution
    // (a bitmap has 96 dpi, so 25.4 mm are 96 pixels).
    Bitmap mm = Bitmap::create(120, 120);
    PresentationSpace metric(mm);
    metric.setPage(QSizeF(), Units::TenthMillimetres);
    metric.box({0, 0}, {254, 254}, Fill::Fill);
    EXPECT_EQ(gfxtest::inkBounds(mm.image()), QRect(QPoint(0, 0), QPoint(96, 96)));
}

TEST(PresentationSpace, RoundedBoxesLeaveTheirCornersOut) {
    Bitmap b = Bitmap::create(20, 12);
    PresentationSpace ps(b);
    ps.box({0, 0}, {19, 11}, Fill::Fill, QSizeF(8, 8));  // corners rounded by an ellipse 8 x 8
    const int w = 19, h = 11;
    // Mirror the corner test to all four corners.
    auto check = [&](int x, int y, int expected) {
        EXPECT_EQ(at(b, x, y), expected) << x << "," << y;
        EXPECT_EQ(at(b, w - x, y), expected) << w - x << "," << y;
        EXPECT_EQ(at(b, x, h - y), expected) << x << "," << h - y;
        EXPECT_EQ(at(b, w - x, h - y), expected) << w - x << "," << h - y;
    };
    check(0, 0, kWhite);
    check(1, 0, kWhite);
    check(0, 1, kWhite);
    check(1, 1, kBlack);
    check(2, 0, kBlack);
    check(0, 2, kBlack);
    EXPECT_EQ(at(b, 10, 6), kBlack);

    // The outline follows the rounding; without rounding the corner is drawn.
    Bitmap o = Bitmap::create(20, 12);
    PresentationSpace ops(o);
    ops.box({0, 0}, {19, 11}, Fill::Outline, QSizeF(8, 8));
    EXPECT_EQ(at(o, 0, 0), kWhite);
    EXPECT_EQ(at(o, 0, 6), kBlack);
    EXPECT_EQ(at(o, 10, 0), kBlack);
    EXPECT_EQ(at(o, 10, 6), kWhite);
    ops.box({0, 0}, {19, 11});
    EXPECT_EQ(at(o, 0, 0), kBlack);
}

TEST(PresentationSpace, FillAndOutlineUseTheAreaAndTheLineColours) {
    Bitmap b = Bitmap::create(10, 10);
    PresentationSpace ps(b);
    ps.setColor(rgb(224, 192, 192));
    AreaAttributes area = ps.areaAttributes();
    area.color = kWhite;
    ps.setAreaAttributes(area);
    LineAttributes line = ps.lineAttributes();
    EXPECT_EQ(line.color, rgb(224, 192, 192));  // setColor reached the line bundle
    line.color = rgb(128, 128, 128);
    ps.setLineAttributes(line);
    ps.setColor(rgb(0, 0, 200));
    ps.box({1, 1}, {8, 8}, Fill::Fill);
    ps.setAreaAttributes(area);
    ps.setLineAttributes(line);
    ps.box({2, 2}, {7, 7}, Fill::FillAndOutline);
    EXPECT_EQ(at(b, 1, 1), rgb(0, 0, 200));
    EXPECT_EQ(at(b, 2, 2), rgb(128, 128, 128));
    EXPECT_EQ(at(b, 4, 4), kWhite);
}

TEST(PresentationSpace, HatchPatternsDrawTheirLinesAndLeaveTheSpaces) {
    struct Case {
        AreaPattern pattern;
        int dx, dy;    // the next pixel of the same line
        int perMille;  // share of the pixels on a line
    } cases[] = {
        {AreaPattern::HatchRising, 1, 1, 125},
        {AreaPattern::HatchFalling, 1, -1, 125},
        {AreaPattern::ShallowRising, 2, 1, 250},
        {AreaPattern::ShallowFalling, 2, -1, 250},
    };
    const int green = rgb(0, 200, 0);
    for (const auto& c : cases) {
        Bitmap b = Bitmap::create(32, 32);
        PresentationSpace ps(b);
        ps.setColor(green);
        ps.box({0, 0}, {31, 31}, Fill::Fill);
        ps.setAreaAttributes({kBlack, c.pattern, Mix::Overpaint});
        ps.box({0, 0}, {31, 31}, Fill::Fill);
        int black = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const int p = at(b, x, y);
                ASSERT_TRUE(p == kBlack || p == green) << int(c.pattern);
                if (p != kBlack) continue;
                ++black;
                const int nx = x + c.dx, ny = y + c.dy;
                if (nx < 32 && ny >= 0 && ny < 32)
                    EXPECT_EQ(at(b, nx, ny), kBlack) << int(c.pattern) << " " << x << "," << y;
            }
        EXPECT_EQ(black * 1000 / (32 * 32), c.perMille) << int(c.pattern);
        // The shallow lines climb one pixel for every two across, not for one.
        if (c.dx == 2) {
            bool steep = true;
            for (int y = 1; y + 1 < 32 && steep; ++y)
                for (int x = 0; x + 1 < 32; ++x)
                    if (at(b, x, y) == kBlack && at(b, x + 1, y + c.dy) != kBlack) steep = false;
            EXPECT_FALSE(steep) << int(c.pattern);
        }
    }
}

TEST(PresentationSpace, AndMixCombinesWithWhatIsDrawn) {
    Bitmap b = Bitmap::create(16, 8);
    PresentationSpace ps(b);
    ps.setColor(rgb(0x80, 0xFF, 0x0F));
    ps.box({0, 0}, {7, 7}, Fill::Fill);
    ps.setColor(kBlack);
    ps.line({0, 3}, {15, 3});
    const int pink = rgb(255, 224, 224);
    ps.setColor(pink);
    AreaAttributes kept = ps.setAreaAttributes({pink, AreaPattern::Solid, Mix::And});
    ps.box({0, 0}, {15, 7}, Fill::Fill);
    ps.setAreaAttributes(kept);
    EXPECT_EQ(at(b, 2, 1), rgb(0x80, 0xE0, 0x00));  // coloured ground AND pink
    EXPECT_EQ(at(b, 12, 1), pink);                  // white ground AND pink
    EXPECT_EQ(at(b, 2, 3), kBlack);                 // drawn content stays visible
    EXPECT_EQ(at(b, 12, 3), kBlack);

    // A hatch mixed by AND: its lines AND the ground, its spaces leave it.
    Bitmap plain = Bitmap::create(16, 16), mixed = Bitmap::create(16, 16);
    for (Bitmap* t : {&plain, &mixed}) {
        PresentationSpace p(*t);
        p.setColor(rgb(0x80, 0xFF, 0x0F));
        p.box({0, 0}, {15, 15}, Fill::Fill);
        p.setAreaAttributes({pink, AreaPattern::HatchRising, t == &mixed ? Mix::And : Mix::Overpaint});
        p.box({0, 0}, {15, 15}, Fill::Fill);
    }
    int lines = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool onLine = at(plain, x, y) == pink;
            lines += onLine;
            EXPECT_EQ(at(mixed, x, y), onLine ? rgb(0x80, 0xE0, 0x00) : rgb(0x80, 0xFF, 0x0F))
                << x << "," << y;
        }
    EXPECT_EQ(lines, 32);
}

TEST(PresentationSpace, TextStandsAtItsAnchorByTheAlignment) {
    // A height of 30 is the height of the character cell (ascent + descent).
    const Font font = Font::ofHeight("Arial", 30);
    QFont big("Arial");
    big.setPixelSize(1000);
    const QFontMetricsF bm(big);
    const double em = 30 * 1000 / (bm.ascent() + bm.descent());
    QImage probe(1, 1, QImage::Format_RGB32);
    QFont qf("Arial");
    qf.setPointSizeF(em * 72.0 / probe.logicalDpiY());
    const QFontMetricsF fm(qf, &probe);
    EXPECT_NEAR(fm.ascent() + fm.descent(), 30, 0.5);
    const double w = fm.horizontalAdvance("H"), a = fm.ascent(), d = fm.descent();
    const int ax = 100, ay = 50;

    auto draw = [&](HAlign h, VAlign v) {
        Bitmap b = Bitmap::create(200, 100);
        PresentationSpace ps(b);
        ps.setFont(font);
        ps.setTextAlignment(h, v);
        ps.text({double(ax), double(ay)}, "H");
        return gfxtest::inkBounds(b.image());
    };
    // The lowest ink row of "H" sits on the baseline.
    struct VCase {
        VAlign align;
        double lowestRow;
    } vcases[] = {
        {VAlign::Baseline, ay},                    // baseline on the anchor row
        {VAlign::Top, ay + 1 - a},                 // cell top at the anchor row's top
        {VAlign::Bottom, ay + d},                  // cell bottom at the anchor row's bottom
        {VAlign::Middle, ay + 0.5 - (a - d) / 2},  // cell centred on the anchor pixel
    };
    struct HCase {
        HAlign align;
        double inkCentre;  // "H" is symmetric in its advance
    } hcases[] = {
        {HAlign::Left, ax + w / 2},
        {HAlign::Center, ax + 0.5},
        {HAlign::Right, ax + 1 - w / 2},
    };
    for (const auto& v : vcases)
        for (const auto& h : hcases) {
            const QRect ink = draw(h.align, v.align);
            ASSERT_TRUE(ink.isValid());
            EXPECT_NEAR(ink.top(), v.lowestRow, 1.0)
                << int(h.align) << "/" << int(v.align);  // top(): lowest y
            EXPECT_NEAR((ink.left() + ink.right() + 1) / 2.0, h.inkCentre, 1.5)
                << int(h.align) << "/" << int(v.align);
        }

    // The text box reports the cell around the anchor in page units.
    PresentationSpace unbound;
    unbound.setFont(font);
    const TextBox box = unbound.textBox("H");
    EXPECT_NEAR(box.width(), w, 0.01);
    EXPECT_NEAR(box.height(), a + d, 0.01);
    EXPECT_NEAR(box.lowerLeft.y(), -d, 0.01);
    EXPECT_NEAR(box.upperLeft.x(), 0, 0.01);
    unbound.setTextAlignment(HAlign::Right, VAlign::Top);
    EXPECT_NEAR(unbound.textBox("H").upperRight.x(), 1, 0.01);  // ends at the anchor pixel's right edge
    EXPECT_NEAR(unbound.textBox("H").upperRight.y(), 1, 0.01);
}

TEST(PresentationSpace, TextMeasuresFollowTheDeviceAndTheApplicationFont) {
    // A text is measured once and its measure kept: whatever changes the
    // measure must give a new one, the same as a fresh measuring gives.
    const QString text = QStringLiteral("Сума 1234,56 AV");
    auto layout = [&](QPaintDevice* device, const Font& font) {
        const DeviceMapping m;  // one mapping: only the device tells the two apart
        return PrimitivePainter::layoutText(m, device, font, TextAttributes{}, QPointF(0, 0), text);
    };
    auto fresh = [&](QPaintDevice* device, const QFont& font) {
        return QFontMetricsF(font, device).horizontalAdvance(text);
    };
    QImage screen(10, 10, QImage::Format_RGB32), paper(screen);
    paper.setDotsPerMeterX(11811);  // 300 dpi
    paper.setDotsPerMeterY(11811);
    const Font arial = Font::ofPoints(QStringLiteral("Arial"), 10);
    for (int pass = 0; pass < 2; ++pass) {  // measured, then taken from what was kept
        const TextLayout onScreen = layout(&screen, arial), onPaper = layout(&paper, arial);
        EXPECT_EQ(onScreen.width, fresh(&screen, onScreen.font));
        EXPECT_EQ(onPaper.width, fresh(&paper, onPaper.font));
        EXPECT_GT(onPaper.width, 2.5 * onScreen.width);
    }

    // A font without a family or a size is the application's font.
    const QFont saved = QGuiApplication::font();
    const double before = layout(&screen, Font{}).width;
    QFont larger = saved;
    larger.setPointSizeF(saved.pointSizeF() * 2);
    QGuiApplication::setFont(larger);
    const TextLayout after = layout(&screen, Font{});
    EXPECT_EQ(after.width, fresh(&screen, larger));
    EXPECT_GT(after.width, 1.5 * before);
    QGuiApplication::setFont(saved);
    EXPECT_EQ(layout(&screen, Font{}).width, before);
}

TEST(PresentationSpace, FontHeightFollowsThePageScaleAndPointSizesDoNot) {
    auto inkHeight = [](double scale, const Font& font) {
        Bitmap b = Bitmap::create(200, 100);
        PresentationSpace ps(b);
        ps.setPage(QSizeF(200 / scale, 100 / scale), Units::TenthMillimetres);
        ps.setViewport({0, 0}, {200, 100});
        ps.setFont(font);
        ps.text({10 / scale, 20 / scale}, "H");
        return gfxtest::inkBounds(b.image()).height();
    };
    const int reference = inkHeight(1, Font::ofHeight("Arial", 40));
    EXPECT_GT(reference, 20);
    EXPECT_NEAR(inkHeight(0.5, Font::ofHeight("Arial", 80)), reference, 1);
    EXPECT_NEAR(inkHeight(0.5, Font::ofPoints("Arial", 20)), inkHeight(1, Font::ofPoints("Arial", 20)), 1);

    // Styles: underline reaches below the baseline, bold is wider.
    auto ink = [](const Font& font) {
        Bitmap b = Bitmap::create(200, 60);
        PresentationSpace ps(b);
        ps.setFont(font);
        ps.text({10, 20}, "mmm");
        return gfxtest::inkBounds(b.image());
    };
    Font plain = Font::ofHeight("Arial", 30), underlined = plain, bold = plain;
    underlined.underline = true;
    bold.setBold(true);
    EXPECT_EQ(ink(plain).top(), 20);
    EXPECT_LT(ink(underlined).top(), 20);
    EXPECT_GT(ink(bold).width(), ink(plain).width());
}

TEST(PresentationSpace, ClipPathLimitsDrawingToItsBoxes) {
    Bitmap b = Bitmap::create(20, 10);
    PresentationSpace ps(b);
    ps.addClipBox({2, 2}, {5, 5});
    ps.addClipBox({12, 0}, {12, 9});
    ps.box({0, 0}, {19, 9}, Fill::Fill);
    EXPECT_EQ(gfxtest::countPixels(b.image(), [](QRgb c) { return qGray(c) < 128; }), 16 + 10);
    EXPECT_EQ(at(b, 2, 2), kBlack);
    EXPECT_EQ(at(b, 6, 2), kWhite);
    EXPECT_EQ(at(b, 12, 9), kBlack);
    ps.clearClip();
    ps.box({0, 0}, {19, 9}, Fill::Fill);
    EXPECT_EQ(at(b, 19, 9), kBlack);
}

TEST(PresentationSpace, LineWidthAndTypes) {
    auto drawLine = [](const LineAttributes& attrs) {
        Bitmap b = Bitmap::create(60, 20);
        PresentationSpace ps(b);
        ps.setLineAttributes(attrs);
        ps.line({5, 10}, {54, 10});
        return b;
    };
    const Bitmap wide = drawLine({kBlack, 5, LineType::Solid});
    EXPECT_EQ(columnCount(wide, 30, kBlack), 5);
    EXPECT_EQ(at(wide, 30, 8), kBlack);
    EXPECT_EQ(at(wide, 30, 12), kBlack);

    int solid = 0, dashed = 0, dotted = 0, invisible = 0;
    const Bitmap s = drawLine({kBlack, 0, LineType::Default});
    const Bitmap dash = drawLine({kBlack, 0, LineType::ShortDash});
    const Bitmap dot = drawLine({kBlack, 0, LineType::Dot});
    const Bitmap none = drawLine({kBlack, 0, LineType::Invisible});
    for (int x = 0; x < 60; ++x) {
        solid += at(s, x, 10) == kBlack;
        dashed += at(dash, x, 10) == kBlack;
        dotted += at(dot, x, 10) == kBlack;
        invisible += at(none, x, 10) == kBlack;
    }
    EXPECT_EQ(solid, 50);
    EXPECT_GT(dashed, 25);  // dashes of 4 with gaps of 2
    EXPECT_LT(dashed, 45);
    EXPECT_LT(dotted, dashed);
    EXPECT_GT(dotted, 10);
    EXPECT_EQ(invisible, 0);
}

TEST(PresentationSpace, EllipsesAndArcs) {
    Bitmap b = Bitmap::create(31, 21);
    PresentationSpace ps(b);
    ps.ellipse({15, 10}, 10, 5, Fill::Fill);
    EXPECT_EQ(at(b, 15, 10), kBlack);
    EXPECT_EQ(at(b, 6, 10), kBlack);
    EXPECT_EQ(at(b, 15, 14), kBlack);
    EXPECT_EQ(at(b, 15, 17), kWhite);
    EXPECT_EQ(at(b, 3, 10), kWhite);
    EXPECT_EQ(at(b, 6, 14), kWhite);  // outside near the bounding corner

    Bitmap o = Bitmap::create(31, 21);
    PresentationSpace ops(o);
    ops.ellipse({15, 10}, 10, 5);
    EXPECT_EQ(at(o, 15, 10), kWhite);
    EXPECT_EQ(gfxtest::inkBounds(o.image()), QRect(QPoint(5, 5), QPoint(25, 15)));

    // A quarter arc from 0 to 90 degrees lies in the upper right quadrant.
    Bitmap q = Bitmap::create(31, 21);
    PresentationSpace qps(q);
    qps.arc({15, 10}, 8, 8, 0, 90);
    const QRect ink = gfxtest::inkBounds(q.image());
    EXPECT_GE(ink.left(), 15);
    EXPECT_GE(ink.top(), 10);  // lowest y
    EXPECT_EQ(ink.right(), 23);
    EXPECT_EQ(ink.bottom(), 18);  // highest y
}

TEST(PresentationSpace, BitmapsAtAPointAndStretched) {
    // A 16 x 16 icon drawn at (2, 3) covers x 2..17 and y 3..18.
    const Bitmap icon = Bitmap::create(16, 16);
    {
        PresentationSpace ips(icon);
        ips.box({0, 0}, {15, 15}, Fill::Fill);
    }
    Bitmap row = Bitmap::create(40, 20);
    PresentationSpace ps(row);
    ps.drawBitmap(icon, QPointF(2, 3));
    EXPECT_EQ(gfxtest::inkBounds(row.image()), QRect(QPoint(2, 3), QPoint(17, 18)));

    // Stretched without blending: every pixel is one of the source colours.
    QImage four(2, 2, QImage::Format_RGB32);
    four.setPixel(0, 0, qRgb(255, 0, 0));  // top-left
    four.setPixel(1, 0, qRgb(0, 255, 0));
    four.setPixel(0, 1, qRgb(0, 0, 255));  // bottom-left
    four.setPixel(1, 1, qRgb(255, 255, 0));
    Bitmap target = Bitmap::create(10, 10);
    PresentationSpace tps(target);
    tps.drawBitmap(Bitmap::fromImage(four), QPointF(1, 2), QPointF(4, 7));
    for (int y = 2; y <= 7; ++y)
        for (int x = 1; x <= 4; ++x) {
            const bool left = x <= 2, low = y <= 4;
            EXPECT_EQ(at(target, x, y), low ? (left ? rgb(0, 0, 255) : rgb(255, 255, 0))
                                            : (left ? rgb(255, 0, 0) : rgb(0, 255, 0)))
                << x << "," << y;
        }
    EXPECT_EQ(at(target, 5, 2), kWhite);
    EXPECT_EQ(at(target, 1, 8), kWhite);

    // A source rectangle counted from the bottom-left: the blue pixel alone.
    tps.drawBitmap(Bitmap::fromImage(four), QPointF(6, 6), QPointF(8, 8), QRect(0, 0, 1, 1));
    EXPECT_EQ(at(target, 6, 6), rgb(0, 0, 255));
    EXPECT_EQ(at(target, 8, 8), rgb(0, 0, 255));
}

TEST(PresentationSpace, RetainedSegmentsHoldTheDisplayList) {
    Bitmap b = Bitmap::create(20, 20);
    PresentationSpace ps(b);
    ps.setDrawMode(DrawMode::Retain);
    EXPECT_FALSE(ps.line({0, 0}, {5, 5}));  // no open segment: it goes nowhere
    const int id = ps.openSegment();
    EXPECT_EQ(id, 1);
    ps.setColor(rgb(255, 0, 0));
    ps.box({0, 0}, {9, 9}, Fill::Fill, QSizeF(4, 4));
    const LineAttributes before = ps.setLineAttributes({rgb(0, 0, 255), 3, LineType::ShortDash});
    ps.line({0, 15}, {19, 15});
    ps.setLineAttributes(before);
    ps.setFont(Font::ofHeight("Arial", 12));
    ps.setTextAlignment(HAlign::Center, VAlign::Middle);
    ps.text({10, 10}, "A");
    ps.closeSegment();
    EXPECT_EQ(ps.openSegmentId(), 0);
    // Nothing is visible until the segment is drawn.
    EXPECT_EQ(gfxtest::inkBounds(b.image()), QRect());
    EXPECT_EQ(gfxtest::countPixels(b.image(), [](QRgb c) { return c != qRgb(255, 255, 255); }), 0);

    const Segment* s = ps.segment(id);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->primitives.size(), 3u);
    const Primitive& boxP = s->primitives[0];
    ASSERT_TRUE(boxP.is<BoxShape>());
    EXPECT_EQ(boxP.as<BoxShape>().fill, Fill::Fill);
    EXPECT_EQ(boxP.as<BoxShape>().rounding, QSizeF(4, 4));
    EXPECT_EQ(boxP.state.area.color, rgb(255, 0, 0));
    const Primitive& lineP = s->primitives[1];
    ASSERT_TRUE(lineP.is<LineShape>());
    EXPECT_EQ(lineP.state.line, (LineAttributes{rgb(0, 0, 255), 3, LineType::ShortDash}));
    EXPECT_EQ(lineP.as<LineShape>().to, QPointF(19, 15));
    const Primitive& textP = s->primitives[2];
    ASSERT_TRUE(textP.is<TextShape>());
    EXPECT_EQ(textP.as<TextShape>().text, "A");
    EXPECT_EQ(textP.state.font, Font::ofHeight("Arial", 12));
    EXPECT_EQ(textP.state.text.horizontal, HAlign::Center);
    EXPECT_EQ(textP.state.line, LineAttributes{rgb(255, 0, 0)});  // put back after the line

    // Replay draws with the recorded attributes, not the current ones.
    ps.setColor(rgb(0, 255, 0));
    EXPECT_TRUE(ps.drawSegment(id));
    EXPECT_EQ(at(b, 4, 4), rgb(255, 0, 0));
    EXPECT_EQ(at(b, 10, 15), rgb(0, 0, 255));

    // Draw mode draws at once and records nothing; both modes do both.
    ps.openSegment();
    ps.setDrawMode(DrawMode::Draw);
    EXPECT_TRUE(ps.box({15, 0}, {19, 4}, Fill::Fill));
    EXPECT_EQ(at(b, 17, 2), rgb(0, 255, 0));
    EXPECT_TRUE(ps.segment(ps.openSegmentId())->primitives.empty());
    ps.setDrawMode(DrawMode::DrawAndRetain);
    ps.setColor(rgb(9, 9, 9));
    EXPECT_TRUE(ps.box({15, 5}, {19, 6}, Fill::Fill));
    EXPECT_EQ(at(b, 17, 5), rgb(9, 9, 9));
    EXPECT_EQ(ps.segment(ps.openSegmentId())->primitives.size(), 1u);

    EXPECT_TRUE(ps.deleteSegment(id));
    EXPECT_EQ(ps.segment(id), nullptr);
    EXPECT_FALSE(ps.drawSegment(id));
    EXPECT_FALSE(ps.deleteSegment(id));
}

TEST(PresentationSpace, ASegmentReplaysOntoAnotherSpaceThroughItsMapping) {
    PresentationSpace recorder;  // bound to nothing: it only records
    recorder.setDrawMode(DrawMode::Retain);
    const int id = recorder.openSegment();
    recorder.box({10, 10}, {19, 19}, Fill::Fill);
    recorder.closeSegment();
    EXPECT_FALSE(PresentationSpace().box({0, 0}, {1, 1}));  // nothing to draw on

    const Segment copy = *recorder.segment(id);
    Bitmap twice = Bitmap::create(60, 60);
    PresentationSpace ps(twice);
    ps.setPage(QSizeF(30, 30), Units::Pixels);
    ps.setViewport({0, 0}, {60, 60});
    EXPECT_TRUE(ps.drawSegment(copy));
    // Corners are points: (19, 19) falls into device pixel 38, which is the last one covered.
    EXPECT_EQ(gfxtest::inkBounds(twice.image()), QRect(QPoint(20, 20), QPoint(38, 38)));
}

namespace {

class PaintProbe : public QWidget {
  public:
    std::function<void()> onPaint;

  protected:
    void paintEvent(QPaintEvent*) override {
        if (onPaint) onPaint();
    }
};

}  // namespace

TEST(PresentationSpace, WidgetsAreDrawnOnDuringTheirPaintEvent) {
    PaintProbe widget;
    widget.resize(40, 30);
    widget.setAttribute(Qt::WA_OpaquePaintEvent);
    PresentationSpace ps(&widget);
    EXPECT_EQ(ps.target(), PresentationSpace::Target::Widget);
    EXPECT_EQ(ps.deviceSize(), QSize(40, 30));
    ps.setDrawMode(DrawMode::Retain);
    const int id = ps.openSegment();
    ps.setColor(rgb(0x80, 0xFF, 0x0F));
    ps.box({0, 0}, {39, 29}, Fill::Fill);
    ps.setAreaAttributes({rgb(255, 224, 224), AreaPattern::Solid, Mix::And});
    ps.box({0, 0}, {19, 9}, Fill::Fill);
    ps.closeSegment();

    // Outside the paint event nothing can be drawn.
    EXPECT_FALSE(ps.drawSegment(id));

    bool drawn = false;
    widget.onPaint = [&] { drawn = ps.drawSegment(id); };
    const QImage shot = widget.grab().toImage();
    EXPECT_TRUE(drawn);
    EXPECT_EQ(at(shot, 30, 20), rgb(0x80, 0xFF, 0x0F));
    EXPECT_EQ(at(shot, 5, 5), rgb(0x80, 0xE0, 0x00));  // AND on the widget, too
}

TEST(PresentationSpace, ABitmapCanBePaintedInAThreadOfItsOwn) {
    // The progress bar paints its picture in a paint thread.
    Bitmap b = Bitmap::create(120, 24);
    std::thread painter([b] {
        PresentationSpace ps(b);
        ps.setColor(rgb(0, 0, 128));
        ps.box({0, 0}, {119, 23}, Fill::Fill, QSizeF(8, 8));
        ps.setColor(kWhite);
        ps.setFont(Font::ofPoints("Arial", 8));
        ps.setTextAlignment(HAlign::Center, VAlign::Middle);
        ps.addClipBox({0, 0}, {59, 23});
        ps.text({61, 11}, "50%");
    });
    painter.join();
    EXPECT_EQ(at(b, 10, 12), rgb(0, 0, 128));
    EXPECT_EQ(at(b, 0, 0), kWhite);  // a rounded corner
    // The text shows left of the middle and the clip cut it off right of it.
    const auto light = [](QRgb c) { return qRed(c) > 128; };
    EXPECT_GT(gfxtest::countPixels(b.image().copy(4, 4, 56, 16), light), 10);
    EXPECT_EQ(gfxtest::countPixels(b.image().copy(60, 4, 56, 16), light), 0);
}
