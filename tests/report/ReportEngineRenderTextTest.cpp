#include <gtest/gtest.h>

#include <QFontMetricsF>

#include "RenderTestSupport.h"
#include "common/QtPrinters.h"
#include "platform/gfx/PrimitivePainter.h"

using namespace Qt::StringLiterals;
using namespace rendertest;
using gfx::HAlign;
using gfx::rgb;
using gfx::TextShape;
using gfx::VAlign;

namespace {

// The box of the anchor tests: 4 x 1 cm at (2, 3) with a different margin on
// each side.
ElementPtr boxedText(const QString& s, std::optional<int> horizontal, std::optional<int> vertical) {
    auto e = text(s, 2, 3, 4, 1, 0, 0);
    e->HorizontalAlign = horizontal;
    e->VerticalAlign = vertical;
    e->MarginLeft = 0.1;
    e->MarginRight = 0.2;
    e->MarginTop = 0.3;
    e->MarginBottom = 0.4;
    return e;
}

std::vector<gfx::Primitive> texts(const std::vector<gfx::Primitive>& all) {
    std::vector<gfx::Primitive> out;
    for (const gfx::Primitive& p : all)
        if (p.is<TextShape>()) out.push_back(p);
    return out;
}

TEST(ReportEngineRenderText, TheAlignmentSumSelectsTheAnchor) {
    struct Case {
        int horizontal, vertical;
        QPointF anchor;  // page units: cm x 100
        HAlign h;
        VAlign v;
    };
    const Case cases[] = {
        {ALIGN_LEFT, ALIGN_TOP, {210, 370}, HAlign::Left, VAlign::Top},
        {ALIGN_CENTER, ALIGN_TOP, {400, 370}, HAlign::Center, VAlign::Top},
        {ALIGN_RIGHT, ALIGN_TOP, {580, 370}, HAlign::Right, VAlign::Top},
        {ALIGN_LEFT, ALIGN_MIDDLE, {210, 350}, HAlign::Left, VAlign::Middle},
        {ALIGN_CENTER, ALIGN_MIDDLE, {400, 350}, HAlign::Center, VAlign::Middle},
        {ALIGN_RIGHT, ALIGN_MIDDLE, {580, 350}, HAlign::Right, VAlign::Middle},
        // Bottom: the baseline mb above the lower edge, except centred, where
        // it lies on the edge itself.
        {ALIGN_LEFT, ALIGN_BOTTOM, {210, 340}, HAlign::Left, VAlign::Baseline},
        {ALIGN_CENTER, ALIGN_BOTTOM, {400, 300}, HAlign::Center, VAlign::Baseline},
        {ALIGN_RIGHT, ALIGN_BOTTOM, {580, 340}, HAlign::Right, VAlign::Baseline},
    };
    for (const Case& c : cases) {
        const auto all = drawn({boxedText(u"Text"_s, c.horizontal, c.vertical)});
        ASSERT_EQ(all.size(), 1u) << c.horizontal + c.vertical;
        ASSERT_TRUE(all[0].is<TextShape>());
        EXPECT_TRUE(near(all[0].as<TextShape>().point, c.anchor))
            << c.horizontal + c.vertical << ": " << all[0].as<TextShape>().point.x() << ", "
            << all[0].as<TextShape>().point.y();
        EXPECT_EQ(all[0].as<TextShape>().text, u"Text"_s);
        EXPECT_EQ(all[0].state.text.horizontal, c.h) << c.horizontal + c.vertical;
        EXPECT_EQ(all[0].state.text.vertical, c.v) << c.horizontal + c.vertical;
    }
}

TEST(ReportEngineRenderText, SumsWithoutAnAnchorDrawNothingButStillSetTheAttributes) {
    struct Case {
        std::optional<int> horizontal, vertical;
    };
    const Case cases[] = {{ALIGN_LEFT, 0},           {ALIGN_CENTER, 0},          {ALIGN_RIGHT, 0},
                          {128, ALIGN_TOP},          {128, ALIGN_BOTTOM},        {ALIGN_SPREAD, 0},
                          {std::nullopt, ALIGN_TOP}, {ALIGN_LEFT, std::nullopt}, {3, ALIGN_TOP}};
    for (const Case& c : cases) {
        auto e = boxedText(u"Text"_s, c.horizontal, c.vertical);
        e->ColorFG = rgb(200, 0, 0);
        const auto all = drawn({e, probe()});
        ASSERT_EQ(all.size(), 1u);  // the probe's line only
        EXPECT_EQ(all[0].state.text.color, rgb(200, 0, 0));
        EXPECT_EQ(all[0].state.line.color, rgb(200, 0, 0));
        EXPECT_EQ(all[0].state.font.family, u"Arial"_s);
        EXPECT_TRUE(e->Font.has_value());
    }
    // Multi-line text with such codes draws none of its lines and is restored.
    auto e = boxedText(u"A\r\nB"_s, ALIGN_LEFT, 0);
    EXPECT_TRUE(texts(drawn({e})).empty());
    EXPECT_EQ(e->Text, u"A\r\nB"_s);
    EXPECT_EQ(e->OffsetY, 3);
}

TEST(ReportEngineRenderText, ColourFontAndStylesAreTakenFromTheElement) {
    auto e = boxedText(u"Styled"_s, ALIGN_LEFT, ALIGN_BOTTOM);
    e->ColorFG = rgb(10, 20, 30);
    e->FontFace = u"DejaVu Sans"_s;
    e->FontSize = 0.4;
    e->Bold = e->Italic = e->Underline = true;
    e->Font = std::any(gfx::Font::ofHeight(u"old"_s, 1));
    const auto all = drawn({e});
    ASSERT_EQ(all.size(), 1u);
    const gfx::DrawState& s = all[0].state;
    EXPECT_EQ(s.text.color, rgb(10, 20, 30));
    EXPECT_EQ(s.font.family, u"DejaVu Sans"_s);
    EXPECT_DOUBLE_EQ(s.font.height, 40);  // character height 0.4 cm at 100 units per cm
    EXPECT_TRUE(s.font.bold());
    EXPECT_TRUE(s.font.italic);
    EXPECT_TRUE(s.font.underline);
    // The element keeps the font made for this drawing in place of the old one.
    const auto* kept = std::any_cast<gfx::Font>(&e->Font);
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, s.font);

    // A plain font after a styled one: nothing of the styles carries over.
    auto plain = boxedText(u"Plain"_s, ALIGN_LEFT, ALIGN_BOTTOM);
    const auto two = drawn({e, plain});
    ASSERT_EQ(two.size(), 2u);
    EXPECT_FALSE(two[1].state.font.bold() || two[1].state.font.italic || two[1].state.font.underline);
    EXPECT_EQ(two[1].state.font.family, u"Arial"_s);
}

TEST(ReportEngineRenderText, BlankTextsDrawNothingAndChangeNoAttribute) {
    auto before = boxedText(u"Before"_s, ALIGN_LEFT, ALIGN_BOTTOM);
    before->ColorFG = rgb(200, 0, 0);
    before->FontFace = u"DejaVu Sans"_s;
    for (const QString& blank : {u""_s, u"   "_s, u"\r\n"_s, u" \t\r\n\r\n "_s, u"\n"_s, u"\r"_s}) {
        auto e = boxedText(blank, ALIGN_LEFT, ALIGN_BOTTOM);
        e->ColorFG = rgb(0, 0, 200);
        e->FontFace = u"Liberation Serif"_s;
        e->Font = std::any(17);
        const auto all = drawn({before, e, probe()});
        ASSERT_EQ(all.size(), 2u);  // "Before" and the probe
        EXPECT_EQ(all[1].state.line.color, rgb(200, 0, 0));
        EXPECT_EQ(all[1].state.text.color, rgb(200, 0, 0));
        EXPECT_EQ(all[1].state.font.family, u"DejaVu Sans"_s);
        ASSERT_TRUE(e->Font.has_value());
        EXPECT_EQ(std::any_cast<int>(e->Font), 17);
        EXPECT_EQ(e->Text, blank);
    }
}

TEST(ReportEngineRenderText, LinesStandOneFontSizeApart) {
    struct Line {
        QString text;
        double y;  // page units
    };
    struct Case {
        QString text;
        int vertical;
        std::vector<Line> lines;
    };
    // Box at y 3 with height 1 and margins 0.3 (top) and 0.4 (bottom); font 0.5 cm.
    const Case cases[] = {
        {u"A\r\nB"_s, ALIGN_TOP, {{u"A"_s, 370}, {u"B"_s, 320}}},
        {u"A\r\nB"_s, ALIGN_BOTTOM, {{u"A"_s, 390}, {u"B"_s, 340}}},
        // A trailing break is an empty last line: it takes the bottom anchor
        // and draws nothing.
        {u"A\r\n"_s, ALIGN_BOTTOM, {{u"A"_s, 390}}},
        {u"1\r\n2\r\n3"_s, ALIGN_MIDDLE, {{u"1"_s, 400}, {u"2"_s, 350}, {u"3"_s, 300}}},
        {u"1\r\n2"_s, ALIGN_MIDDLE, {{u"1"_s, 375}, {u"2"_s, 325}}},
        {u"A\r\n\r\nC"_s, ALIGN_TOP, {{u"A"_s, 370}, {u"C"_s, 270}}},
        // A lone LF or CR is no break.
        {u"A\nB"_s, ALIGN_TOP, {{u"A\nB"_s, 370}}},
        {u"A\rB"_s, ALIGN_TOP, {{u"A\rB"_s, 370}}},
    };
    for (const Case& c : cases) {
        auto e = boxedText(c.text, ALIGN_LEFT, c.vertical);
        const auto all = texts(drawn({e}));
        ASSERT_EQ(all.size(), c.lines.size()) << c.text.toStdString();
        for (size_t i = 0; i < all.size(); ++i) {
            EXPECT_EQ(all[i].as<TextShape>().text, c.lines[i].text) << c.text.toStdString();
            EXPECT_TRUE(near(all[i].as<TextShape>().point, QPointF(210, c.lines[i].y)))
                << c.text.toStdString() << " line " << i << " at " << all[i].as<TextShape>().point.y();
        }
        EXPECT_EQ(e->Text, c.text);
        EXPECT_EQ(e->OffsetY, 3);
    }
}

TEST(ReportEngineRenderText, SpreadTextPutsOneCharacterInTheMiddleOfEachCell) {
    struct Case {
        QString text;
        double width, marginLeft, marginRight;
        int vertical;
        std::vector<double> xs;  // page units
        double y;
    };
    const Case cases[] = {
        {u"AB"_s, 2, 0, 0, ALIGN_BOTTOM, {250, 350}, 340},
        // The blank in the middle cell is drawn too (invisibly).
        {u"A B"_s, 3, 0, 0, ALIGN_BOTTOM, {250, 350, 450}, 340},
        // Side margins narrow the cells: 3.7 cm for two cells of 1.85 cm.
        {u"AB"_s, 4, 0.1, 0.2, ALIGN_BOTTOM, {302.5, 487.5}, 340},
        {u"AB"_s, 2, 0, 0, ALIGN_TOP, {250, 350}, 370},
        {u"AB"_s, 2, 0, 0, ALIGN_MIDDLE, {250, 350}, 350},
        {u"ЖЁ"_s, 2, 0, 0, ALIGN_BOTTOM, {250, 350}, 340},
    };
    for (const Case& c : cases) {
        auto e = text(c.text, 2, 3, c.width, 1, ALIGN_SPREAD, c.vertical);
        e->MarginLeft = c.marginLeft;
        e->MarginRight = c.marginRight;
        e->MarginTop = 0.3;
        e->MarginBottom = 0.4;  // applied by the spread bottom, unlike the centred bottom
        const auto all = drawn({e});
        ASSERT_EQ(all.size(), c.xs.size()) << c.text.toStdString();
        for (size_t i = 0; i < all.size(); ++i) {
            ASSERT_TRUE(all[i].is<TextShape>());
            EXPECT_EQ(all[i].as<TextShape>().text, c.text.mid(qsizetype(i), 1));
            EXPECT_TRUE(near(all[i].as<TextShape>().point, QPointF(c.xs[i], c.y)))
                << c.text.toStdString() << " " << i << ": " << all[i].as<TextShape>().point.x() << ", "
                << all[i].as<TextShape>().point.y();
            EXPECT_EQ(all[i].state.text.horizontal, HAlign::Center);
        }
    }
    // Multi-line spread text spreads every line on its own.
    auto e = text(u"AB\r\nCDE"_s, 2, 3, 3, 1, ALIGN_SPREAD, ALIGN_TOP);
    const auto all = drawn({e});
    ASSERT_EQ(all.size(), 5u);
    EXPECT_TRUE(near(all[0].as<TextShape>().point, QPointF(275, 400)));
    EXPECT_TRUE(near(all[1].as<TextShape>().point, QPointF(425, 400)));
    EXPECT_TRUE(near(all[2].as<TextShape>().point, QPointF(250, 350)));
    EXPECT_TRUE(near(all[4].as<TextShape>().point, QPointF(450, 350)));
}

// Where the ink of a glyph lands on the preview bitmap, from the font's metrics.
TEST(ReportEngineRenderText, GlyphsLandAtTheirAnchorsOnThePreview) {
    ReportEngineDocument doc;
    auto lowerLeft = boxedText(u"H"_s, ALIGN_LEFT, ALIGN_BOTTOM);
    auto upperRight = boxedText(u"H"_s, ALIGN_RIGHT, ALIGN_TOP);
    upperRight->OffsetX = 8;
    doc.SetElement(u"ll"_s, lowerLeft);
    doc.SetElement(u"ur"_s, upperRight);
    auto r = bareRenderer(&doc, 10);  // 50 pixels per cm
    const auto page = r->Render();
    ASSERT_TRUE(page);
    const QImage img = page->image();

    const QFont font =
        gfx::PrimitivePainter::deviceFont(gfx::Font::ofHeight(u"Arial"_s, 50), r->PS->mapping());
    QImage probeDevice(1, 1, QImage::Format_RGB32);
    const QFontMetricsF fm(font, &probeDevice);
    const double advance = fm.horizontalAdvance(u'H');
    const double lb = fm.leftBearing(u'H'), rb = fm.rightBearing(u'H');
    const double cap = fm.capHeight(), ascent = fm.ascent();
    EXPECT_NEAR(fm.height(), 25, 5);  // about half a centimetre at 50 pixels per cm

    // Lower left: anchor (2.1, 3.4) cm, pixel (105, 170); the glyph starts
    // there and sits on the baseline at the bottom of the anchor pixel.
    // bounds() counts y from the bottom: top() is the lowest row, bottom() the highest.
    const QRect ll = bounds(img.copy(0, 0, 250, img.height()), [](QRgb c) { return qGray(c) < 128; });
    ASSERT_TRUE(ll.isValid());
    EXPECT_NEAR(ll.left(), 105 + lb, 1.5);
    EXPECT_EQ(ll.top(), 170);
    EXPECT_NEAR(ll.bottom() - ll.top() + 1, cap, 1.5);

    // Upper right: anchor (11.8, 3.7) cm, pixel (590, 185); the advance ends at
    // the anchor pixel's right edge and the cell's top is its top edge.
    const QRect ur =
        bounds(img.copy(300, 0, img.width() - 300, img.height()), [](QRgb c) { return qGray(c) < 128; });
    ASSERT_TRUE(ur.isValid());
    EXPECT_NEAR(300 + ur.right() + 1, 591 - rb, 1.5);
    EXPECT_NEAR(300 + ur.left(), 591 - advance + lb, 1.5);
    EXPECT_NEAR(ur.bottom() + 1, 186 - (ascent - cap), 1.5);
}

}  // namespace
