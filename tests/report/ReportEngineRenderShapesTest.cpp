/*
 * Checks which drawing primitives the report renderer emits for each element type, and with which
 * line, area and text state: rectangles with fill and outline or single edges, ellipses, lines,
 * grids, framed text, pictures and tables. Most tests build elements with the support helpers,
 * pass them to drawn and compare the returned primitive list by index. Element coordinates are in
 * centimetres, and primitives come out in page units of 100 per cm, with y growing upward. A
 * trailing probe() adds one primitive whose state shows the style in force after the element under
 * test, so each count includes it. The PictureFile fixture writes real PNG files to a temporary
 * directory to follow how a picture named by a path is loaded, shared by clones and released.
 * TableFixture builds a table whose header widths are fractions of the table's own width.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "RenderTestSupport.h"
#include "common/QtPrinters.h"

using namespace Qt::StringLiterals;
using namespace rendertest;
using gfx::ArcShape;
using gfx::BitmapShape;
using gfx::BoxShape;
using gfx::Fill;
using gfx::LineShape;
using gfx::rgb;
using gfx::TextShape;

namespace {

// Default-constructed line attributes: after single edges the probe must find exactly this style,
// colour included.
const gfx::LineAttributes kDefaultLine{};

// Used for every line check. A failed type ASSERT returns from this helper only, so the calling
// test goes on, and the label plus the actual endpoints appear in the failure message.
void expectLine(const gfx::Primitive& p, QPointF from, QPointF to, const std::string& what) {
    ASSERT_TRUE(p.is<LineShape>()) << what;
    EXPECT_TRUE(near(p.as<LineShape>().from, from))
        << what << ": from " << p.as<LineShape>().from.x() << ", " << p.as<LineShape>().from.y();
    EXPECT_TRUE(near(p.as<LineShape>().to, to))
        << what << ": to " << p.as<LineShape>().to.x() << ", " << p.as<LineShape>().to.y();
}

TEST(ReportEngineRenderShapes, RectangleFillsThenOutlinesWithItsBorderAndPutsTheLineStyleBack) {
    auto e = element(ELEMENT_RECTANGLE, 1, 2, 3, 4);
    e->ColorBG = rgb(0, 200, 0);
    // Style 2 at 0.04 cm comes out below as a blue ShortDash line of width 4 units.
    e->Border = border(2, 0.04, rgb(0, 0, 255));
    e->BorderTop = border(0, 0.1, rgb(255, 0, 0));  // ignored beside a whole outline
    // A radius of 0.25 cm gives a rounding of 50 × 50 page units, twice the radius at 100 units
    // per cm, on both the fill and the outline.
    e->Radius = 0.25;
    const auto all = drawn({e, probe()});
    ASSERT_EQ(all.size(), 3u);

    ASSERT_TRUE(all[0].is<BoxShape>());
    const BoxShape& fill = all[0].as<BoxShape>();
    // Offset (1, 2) with size 3 × 4 cm gives corners (100, 200) and (400, 600).
    EXPECT_EQ(fill.corner1, QPointF(100, 200));
    EXPECT_EQ(fill.corner2, QPointF(400, 600));
    EXPECT_EQ(fill.fill, Fill::Fill);
    EXPECT_EQ(fill.rounding, QSizeF(50, 50));  // corners of radius 0.25 cm
    EXPECT_EQ(all[0].state.area.color, rgb(0, 200, 0));

    ASSERT_TRUE(all[1].is<BoxShape>());
    const BoxShape& outline = all[1].as<BoxShape>();
    EXPECT_EQ(outline.corner1, QPointF(100, 200));
    EXPECT_EQ(outline.corner2, QPointF(400, 600));
    EXPECT_EQ(outline.fill, Fill::Outline);
    EXPECT_EQ(outline.rounding, QSizeF(50, 50));
    EXPECT_EQ(all[1].state.line, (gfx::LineAttributes{rgb(0, 0, 255), 4, gfx::LineType::ShortDash}));

    // After the element: the line style of before, the drawing colour of the fill.
    EXPECT_EQ(all[2].state.line.width, 0);
    EXPECT_EQ(all[2].state.line.type, gfx::LineType::Default);
    // Only width and type are restored; the colour is the fill's green, not the blue of the
    // border.
    EXPECT_EQ(all[2].state.line.color, rgb(0, 200, 0));
}

TEST(ReportEngineRenderShapes, SingleEdgesAreStraightLinesInTheirOwnStyle) {
    auto e = element(ELEMENT_RECTANGLE, 1, 2, 3, 4);
    e->BorderTop = border(0, 0.02, rgb(255, 0, 0));
    e->BorderLeft = border(1, 0.04, rgb(0, 0, 255));
    e->Radius = 0.5;  // single edges have no rounding
    auto all = drawn({e, probe()});
    ASSERT_EQ(all.size(), 3u);
    // The top edge lies at y = 2 + 4 = 6 cm, i.e. 600 units, so larger y is higher on the page;
    // left runs from 200 to 600 at x = 100.
    expectLine(all[0], {100, 600}, {400, 600}, "top");
    // 0.02 cm at style 0 gives width 2 and the Default type; style 1 below gives Dot.
    EXPECT_EQ(all[0].state.line, (gfx::LineAttributes{rgb(255, 0, 0), 2, gfx::LineType::Default}));
    expectLine(all[1], {100, 200}, {100, 600}, "left");
    EXPECT_EQ(all[1].state.line, (gfx::LineAttributes{rgb(0, 0, 255), 4, gfx::LineType::Dot}));
    // Unlike after the filled rectangle, the probe finds the complete default line style, colour
    // included.
    EXPECT_EQ(all[2].state.line, kDefaultLine);

    // All four, in the order top, bottom, left, right.
    e->BorderBottom = border(0, 0.03, rgb(1, 1, 1));
    e->BorderRight = border(0, 0.05, rgb(2, 2, 2));
    // No probe this time: exactly the four edges, in a fixed order that does not follow the order
    // the borders were set in.
    all = drawn({e});
    ASSERT_EQ(all.size(), 4u);
    expectLine(all[0], {100, 600}, {400, 600}, "top");
    expectLine(all[1], {100, 200}, {400, 200}, "bottom");
    expectLine(all[2], {100, 200}, {100, 600}, "left");
    expectLine(all[3], {400, 200}, {400, 600}, "right");
    EXPECT_EQ(all[1].state.line.color, rgb(1, 1, 1));
    EXPECT_EQ(all[3].state.line.width, 5);
}

TEST(ReportEngineRenderShapes, ShapesWithNothingSetDrawNothing) {
    auto bare = element(ELEMENT_RECTANGLE, 1, 1, 2, 2);
    auto zeroFill = element(ELEMENT_RECTANGLE, 1, 1, 2, 2);
    zeroFill->ColorBG = 0;  // 0 is no colour
    auto ellipse = element(ELEMENT_ELLIPSE, 1, 1, 2, 2);
    ellipse->BorderTop = border(0, 0.02, rgb(0, 0, 0));  // single edges play no part
    ellipse->Radius = 1;
    auto picture = element(ELEMENT_PICTURE, 1, 1, 2, 2);
    auto table = element(ELEMENT_TABLE, 1, 1, 2, 2);
    // Five elements and no primitive: a bare rectangle, a ColorBG of 0, an ellipse whose only
    // border is a single edge, a picture without an image and a table without headers or rows.
    EXPECT_TRUE(drawn({bare, zeroFill, ellipse, picture, table}).empty());
}

TEST(ReportEngineRenderShapes, FramedTextAndPictureDrawTheirTextOverThemselves) {
    auto framed = element(ELEMENT_FRAMED_TEXT, 1, 1, 4, 1);
    framed->ColorBG = rgb(255, 255, 0);
    framed->Border = border(0, 0.02, rgb(0, 0, 0));
    framed->Text = u"Framed"_s;
    framed->HorizontalAlign = ALIGN_CENTER;
    framed->VerticalAlign = ALIGN_MIDDLE;
    framed->ColorFG = rgb(0, 0, 128);

    auto picture = element(ELEMENT_PICTURE, 1, 3, 4, 1);
    QImage red(2, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    // The bitmap is handed over as a shared pointer; a file name is the other form, used by the
    // PictureFile tests.
    picture->Image = std::make_shared<gfx::Bitmap>(gfx::Bitmap::fromImage(red));
    picture->Text = u"Caption"_s;
    picture->HorizontalAlign = ALIGN_LEFT;
    picture->VerticalAlign = ALIGN_BOTTOM;

    const auto all = drawn({framed, picture});
    // Framed text gives fill, outline and text; the picture gives its bitmap and then its caption.
    ASSERT_EQ(all.size(), 5u);
    EXPECT_TRUE(all[0].is<BoxShape>() && all[0].as<BoxShape>().fill == Fill::Fill);
    EXPECT_TRUE(all[1].is<BoxShape>() && all[1].as<BoxShape>().fill == Fill::Outline);
    ASSERT_TRUE(all[2].is<TextShape>());
    // Centred in the box spanning 1..5 × 1..2 cm, the text point is its middle (3, 1.5) cm, i.e.
    // (300, 150).
    EXPECT_EQ(all[2].as<TextShape>().point, QPointF(300, 150));
    EXPECT_EQ(all[2].state.text.color, rgb(0, 0, 128));
    ASSERT_TRUE(all[3].is<BitmapShape>());
    ASSERT_TRUE(all[4].is<TextShape>());
    EXPECT_EQ(all[4].as<TextShape>().text, u"Caption"_s);
    // The caption has no colour of its own: it takes the colour in force.
    EXPECT_EQ(all[4].state.text.color, rgb(0, 0, 128));
}

TEST(ReportEngineRenderShapes, EllipseIsInscribedInItsBox) {
    auto e = element(ELEMENT_ELLIPSE, 1, 2, 4, 2);
    e->ColorBG = rgb(200, 0, 200);
    e->Border = border(0, 0.03, rgb(0, 0, 0));
    auto outlineOnly = element(ELEMENT_ELLIPSE, 6, 2, 2, 2);
    outlineOnly->Border = border(3, 0.01, rgb(9, 9, 9));
    const auto all = drawn({e, outlineOnly, probe()});
    ASSERT_EQ(all.size(), 4u);
    for (int i : {0, 1}) {
        ASSERT_TRUE(all[i].is<ArcShape>());
        const ArcShape& a = all[i].as<ArcShape>();
        // The box from (1, 2) sized 4 × 2 cm has its centre at (3, 3) cm and half-axes of 2 and 1
        // cm, hence radii 200 and 100.
        EXPECT_EQ(a.center, QPointF(300, 300));
        EXPECT_EQ(a.radiusX, 200);
        EXPECT_EQ(a.radiusY, 100);
        EXPECT_EQ(a.sweepAngle, 360);
        EXPECT_EQ(a.fill, i == 0 ? Fill::Fill : Fill::Outline);
    }
    EXPECT_EQ(all[0].state.area.color, rgb(200, 0, 200));
    EXPECT_EQ(all[1].state.line, (gfx::LineAttributes{rgb(0, 0, 0), 3, gfx::LineType::Default}));
    // Without ColorBG the second ellipse gives only an outline, centred at (6 + 1, 2 + 1) cm;
    // style 3 at 0.01 cm becomes DashDot of width 1.
    EXPECT_EQ(all[2].as<ArcShape>().center, QPointF(700, 300));
    EXPECT_EQ(all[2].as<ArcShape>().fill, Fill::Outline);
    EXPECT_EQ(all[2].state.line, (gfx::LineAttributes{rgb(9, 9, 9), 1, gfx::LineType::DashDot}));
    EXPECT_EQ(all[3].state.line.width, 0);
    EXPECT_EQ(all[3].state.line.type, gfx::LineType::Default);
}

TEST(ReportEngineRenderShapes, LinesRunFromTheOffsetByWidthAndHeight) {
    auto horizontal = element(ELEMENT_LINE, 2, 3, 5, 0);
    horizontal->ColorFG = rgb(255, 0, 0);
    auto leftwards = element(ELEMENT_LINE, 2, 3, -1, 0);  // no colour: the red in force
    auto styled = element(ELEMENT_LINE, 2, 3, 1, 2);
    styled->Border = border(5, 0.05, rgb(0, 0, 255));
    styled->ColorFG = rgb(0, 255, 0);  // a border wins over the colour
    const auto all = drawn({horizontal, leftwards, styled, probe()});
    ASSERT_EQ(all.size(), 4u);
    // Offset (2, 3) plus width 5 and height 0 ends at (7, 3) cm; a ColorFG alone yields a Default
    // line of width 0.
    expectLine(all[0], {200, 300}, {700, 300}, "horizontal");
    EXPECT_EQ(all[0].state.line, (gfx::LineAttributes{rgb(255, 0, 0), 0, gfx::LineType::Default}));
    // A negative width runs the line to the left of its offset: 2 − 1 = 1 cm.
    expectLine(all[1], {200, 300}, {100, 300}, "leftwards");
    EXPECT_EQ(all[1].state.line.color, rgb(255, 0, 0));
    // Offset plus (1, 2) cm ends at (300, 500); the border makes style 5 a blue LongDash of width
    // 5, and the green ColorFG does not appear.
    expectLine(all[2], {200, 300}, {300, 500}, "styled");
    EXPECT_EQ(all[2].state.line, (gfx::LineAttributes{rgb(0, 0, 255), 5, gfx::LineType::LongDash}));
    // After the bordered line the red width-0 style set by the first line is back, not the green
    // of the third.
    EXPECT_EQ(all[3].state.line, (gfx::LineAttributes{rgb(255, 0, 0), 0, gfx::LineType::Default}));
}

TEST(ReportEngineRenderShapes, GridsAreCombsAtWholeMultiplesOfTheCellSize) {
    // The deposit slip's comb: 13 cm, 0.425 cm high, cells of 0.5 cm.
    auto comb = element(ELEMENT_GRID, 1, 2, 13, 0.425);
    comb->Radius = 0.5;
    comb->Border = border(0, 0.02, rgb(0, 0, 0));
    auto all = drawn({comb, probe()});
    // 26 cells of 0.5 cm across 13 cm need 27 ticks; 0.425 cm is less than one cell, so only the
    // base line runs across, followed by the probe.
    ASSERT_EQ(all.size(), 27u + 1u + 1u);
    for (int i = 0; i < 27; ++i) {
        // Tick i stands at 1 + 0.5·i cm and rises the full 0.425 cm, from 200 to 242.5 units.
        expectLine(all[i], {100 + i * 50.0, 200}, {100 + i * 50.0, 242.5}, "tick " + std::to_string(i));
        EXPECT_EQ(all[i].state.line, (gfx::LineAttributes{rgb(0, 0, 0), 2, gfx::LineType::Default}));
    }
    expectLine(all[27], {100, 200}, {1400, 200}, "base line");
    EXPECT_EQ(all[28].state.line.width, 0);  // the border's style is put back

    struct Case {
        double width, height, radius;
        int vertical, horizontal;
    };
    const Case cases[] = {
        {13, 0, 0.5, 27, 0},      // no base line, ticks of no length
        {0.9, 0.425, 0.5, 2, 1},  // the last stroke only on a whole multiple
        {0.6, 0.6, 0.2, 4, 4},    // 0.6 / 0.2 counts as three whole cells
        {0, 1, 0.5, 0, 3},        // no width: no vertical stroke
        {2, 1, 0, 0, 0},          // no cell size: nothing
        {2, 1, 1e-9, 0, 0},       // absurdly many cells: nothing
    };
    // Each case expects its vertical strokes first, one per whole-cell boundary from the left
    // edge, then its horizontal ones, then the probe.
    for (const Case& c : cases) {
        auto g = element(ELEMENT_GRID, 1, 2, c.width, c.height);
        g->Radius = c.radius;
        g->Border = border(0, 0.02, rgb(0, 0, 0));
        all = drawn({g, probe()});
        ASSERT_EQ(all.size(), size_t(c.vertical + c.horizontal + 1))
            << c.width << " x " << c.height << " / " << c.radius;
        for (int i = 0; i < c.vertical; ++i)
            expectLine(all[i], {100 + i * c.radius * 100, 200},
                       {100 + i * c.radius * 100, 200 + c.height * 100}, "vertical");
        // Horizontal strokes are spaced one cell apart upward from the bottom edge, and each spans
        // the full width.
        for (int i = 0; i < c.horizontal; ++i) {
            const double y = 200 + (c.height == 0 ? i + 1 : i) * c.radius * 100;
            expectLine(all[c.vertical + i], {100, y}, {100 + c.width * 100, y}, "horizontal");
        }
        EXPECT_EQ(all.back().state.line.width, 0);
    }

    // A colour of its own colours the strokes, also with a border.
    auto coloured = element(ELEMENT_GRID, 1, 2, 1, 0.4);
    coloured->Radius = 0.5;
    coloured->Border = border(0, 0.02, rgb(0, 0, 0));
    coloured->ColorFG = rgb(0, 128, 0);
    all = drawn({coloured});
    // 1 cm over 0.5 cm cells gives three ticks and 0.4 cm gives only the base line: four strokes,
    // green but with the border's width 2.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].state.line, (gfx::LineAttributes{rgb(0, 128, 0), 2, gfx::LineType::Default}));
}

class PictureFile : public ::testing::Test {
  protected:
    // A 4 x 2 picture: cyan on the left, magenta (transparent) on the right.
    void writePicture(const QColor& left) {
        QImage img(4, 2, QImage::Format_RGB32);
        img.fill(QColor(255, 0, 255));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) img.setPixel(x, y, left.rgb());
        ASSERT_TRUE(img.save(file, "PNG"));
    }
    QTemporaryDir dir;
    // Initialised from dir, which is declared just before it, so the path lies inside the
    // temporary directory; a test may repoint it before calling writePicture.
    QString file = dir.filePath(u"picture.png"_s);
};

TEST_F(PictureFile, PictureIsLoadedOnceStretchedIntoItsBoxAndKeepsMagentaTransparent) {
    writePicture(QColor(0, 255, 255));
    ReportEngineDocument doc;
    auto under = element(ELEMENT_RECTANGLE, 1, 1, 2, 1);
    under->ColorBG = rgb(255, 0, 0);
    auto picture = element(ELEMENT_PICTURE, 1, 1, 2, 1);
    picture->Image = file;
    doc.SetElement(u"under"_s, under);
    doc.SetElement(u"picture"_s, picture);
    auto r = bareRenderer(&doc, 10);  // 50 pixels per cm
    auto page = r->Render();
    ASSERT_TRUE(page);

    const auto all = elementPrimitives(*r);
    // Only the elements' primitives: the red rectangle's fill, then the bitmap stretched over the
    // same box.
    ASSERT_EQ(all.size(), 2u);
    ASSERT_TRUE(all[1].is<BitmapShape>());
    const BitmapShape& b = all[1].as<BitmapShape>();
    EXPECT_TRUE(b.stretched);
    EXPECT_EQ(b.corner1, QPointF(100, 100));
    EXPECT_EQ(b.corner2, QPointF(300, 200));
    // No source part is given, and the bitmap keeps the file's full 4 × 2 size.
    EXPECT_FALSE(b.source);
    EXPECT_EQ(b.image.size(), QSize(4, 2));

    // The element now holds the loaded picture; clones share it.
    const auto* loaded = std::any_cast<std::shared_ptr<gfx::Bitmap>>(&picture->Image);
    ASSERT_TRUE(loaded && *loaded);
    EXPECT_EQ((*loaded)->transparentColor(), rgb(255, 0, 255));
    const auto clone = picture->GetClone();
    // shared_ptr equality compares addresses, so the clone points at the very same Bitmap.
    EXPECT_EQ(std::any_cast<std::shared_ptr<gfx::Bitmap>>(clone->Image), *loaded);

    // Cyan fills the left half of the box, the red below shows through the
    // magenta half, and nothing leaves the box: 101 x 51 pixels, corners inside.
    const QImage img = page->image();
    const QRect cyan = bounds(img, near(rgb(0, 255, 255), 0)), red = bounds(img, near(rgb(255, 0, 0), 0));
    EXPECT_EQ(cyan.united(red), QRect(QPoint(50, 50), QPoint(150, 100)));
    EXPECT_EQ(cyan.left(), 50);
    // Two of the four picture columns stretched over 100 pixels cover about 50, so cyan ends near
    // pixel 99.5.
    EXPECT_NEAR(cyan.right(), 99.5, 1);  // half of the stretched picture
    EXPECT_EQ(red.right(), 150);
    // The magenta columns are not painted at all, which is why the red fill shows through there.
    EXPECT_FALSE(bounds(img, near(rgb(255, 0, 255), 0)).isValid());

    // A changed file is not read again, also by a full pass.
    writePicture(QColor(0, 0, 255));
    // SetDocument forces a full pass, yet the element keeps its loaded bitmap, so the blue file
    // content never appears.
    r->SetDocument(&doc);
    page = r->Render();
    ASSERT_TRUE(page);
    EXPECT_TRUE(bounds(page->image(), near(rgb(0, 255, 255), 0)).isValid());
    EXPECT_FALSE(bounds(page->image(), near(rgb(0, 0, 255), 0)).isValid());

    // The element's Destroy releases the picture.
    picture->Destroy();
    EXPECT_FALSE(picture->Image.has_value());
}

TEST_F(PictureFile, APictureThatCannotBeReadDrawsNothingAndKeepsItsName) {
    auto picture = element(ELEMENT_PICTURE, 1, 1, 2, 1);
    picture->Image = dir.filePath(u"missing.png"_s);
    picture->Text = u"Still captioned"_s;
    picture->HorizontalAlign = ALIGN_LEFT;
    picture->VerticalAlign = ALIGN_BOTTOM;
    // The missing file yields no bitmap, but the caption is still drawn.
    auto all = drawn({picture});
    ASSERT_EQ(all.size(), 1u);
    EXPECT_TRUE(all[0].is<TextShape>());
    // The failed load leaves Image holding the path string, so a later pass can try again.
    ASSERT_TRUE(std::any_cast<QString>(&picture->Image));

    // Once the file is there, the next pass loads it.
    file = dir.filePath(u"missing.png"_s);
    writePicture(QColor(0, 255, 255));
    all = drawn({picture});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_TRUE(all[0].is<BitmapShape>());

    // An int, a blank name and an empty Bitmap each draw nothing; these pictures have no caption
    // to fall back on.
    for (const std::any& odd : {std::any(42), std::any(u"   "_s), std::any(gfx::Bitmap())}) {
        auto p = element(ELEMENT_PICTURE, 1, 1, 2, 1);
        p->Image = odd;
        EXPECT_TRUE(drawn({p}).empty());
    }
}

// A table 8 cm wide whose headers take a quarter and three quarters.
struct TableFixture {
    // Offset (1, 10) and 8 × 3 cm: the box spans (100, 1000) to (900, 1300), with its top edge at
    // 13 cm.
    ElementPtr table = element(ELEMENT_TABLE, 1, 10, 8, 3);
    // Header widths are fractions of the table width: 0.25 × 8 = 2 cm and 0.75 × 8 = 6 cm, each
    // 0.5 cm high.
    ElementPtr h1 = element(ELEMENT_TEXT, 0, 0, 0.25, 0.5);
    ElementPtr h2 = element(ELEMENT_TEXT, 0, 0, 0.75, 0.5);
    TableFixture() {
        table->Border = border(0, 0.02, rgb(0, 0, 0));
        for (const ElementPtr& h : {h1, h2}) {
            h->ColorBG = rgb(220, 220, 220);
            h->ColorFG = rgb(0, 0, 128);
            h->HorizontalAlign = ALIGN_LEFT;
            h->VerticalAlign = ALIGN_BOTTOM;
            h->FontFace = u"DejaVu Sans"_s;
            h->FontSize = 0.3;
            table->Headers.append(h);
        }
        h1->Text = u"No"_s;
        h2->Text = u"Name"_s;
    }
    // A cell with only text and height; its Type stays 0 until the table fills it in.
    static ElementPtr cell(const QString& text, double height = 0) {
        auto c = std::make_shared<ReportEngineElement>();
        c->Text = text;
        c->Height = height;
        return c;
    }
};

TEST(ReportEngineRenderShapes, TableDrawsHeadersThenTheRowsThatFit) {
    TableFixture t;
    auto bare = TableFixture::cell(u"1"_s);  // nothing but a text
    auto tall = TableFixture::cell(u"First"_s, 0.7);
    auto tooLow1 = TableFixture::cell(u"2"_s, 2);
    auto tooLow2 = TableFixture::cell(u"Second"_s, 2);
    auto later = TableFixture::cell(u"3"_s, 0.1);
    // Row 1 fits; row 2's 2 cm cells would run from 11.78 cm down past the table's bottom at 10
    // cm; row 3 is not drawn even though it is short.
    t.table->Rows = {{bare, tall}, {tooLow1, tooLow2}, {later}};

    const auto all = drawn({t.table});
    // Table outline; two headers (fill, text); first row: two framed texts (fill, text).
    ASSERT_EQ(all.size(), 1u + 4u + 4u);
    EXPECT_EQ(all[0].as<BoxShape>().corner1, QPointF(100, 1000));
    EXPECT_EQ(all[0].as<BoxShape>().corner2, QPointF(900, 1300));

    // Headers hang from the top edge, 2 and 6 cm wide.
    EXPECT_TRUE(near(all[1].as<BoxShape>().corner1, QPointF(100, 1250)));
    EXPECT_TRUE(near(all[1].as<BoxShape>().corner2, QPointF(300, 1300)));
    EXPECT_EQ(all[2].as<TextShape>().text, u"No"_s);
    EXPECT_TRUE(near(all[3].as<BoxShape>().corner1, QPointF(300, 1250)));
    EXPECT_TRUE(near(all[3].as<BoxShape>().corner2, QPointF(900, 1300)));
    EXPECT_DOUBLE_EQ(t.h1->Width, 0.25);
    EXPECT_DOUBLE_EQ(t.h2->Width, 0.75);
    // During drawing h1 took OffsetY 13 − 0.5 = 12.5 cm and keeps it, while its Width reverts to
    // the fraction.
    EXPECT_DOUBLE_EQ(t.h1->OffsetY, 12.5);

    // The first row stands one page unit below the header, 0.7 cm high (its
    // tallest cell); every cell stands on the row's lower edge.
    const double y = 13 - 0.5 - 0.01 - 0.7;
    // The bare cell has height 0, so its fill is a flat box with both corners at 1179.
    EXPECT_TRUE(near(all[5].as<BoxShape>().corner1, QPointF(100, y * 100)));
    EXPECT_TRUE(near(all[5].as<BoxShape>().corner2, QPointF(300, y * 100)));
    EXPECT_EQ(all[5].state.area.color, rgb(220, 220, 220));
    ASSERT_TRUE(all[6].is<TextShape>());
    EXPECT_EQ(all[6].as<TextShape>().text, u"1"_s);
    // Left and bottom alignment taken from the header put the text at the cell's lower-left
    // corner.
    EXPECT_TRUE(near(all[6].as<TextShape>().point, QPointF(100, y * 100)));
    EXPECT_EQ(all[6].state.text.color, rgb(0, 0, 128));
    EXPECT_EQ(all[6].state.font.family, u"DejaVu Sans"_s);
    // A font size of 0.3 cm becomes a height of 30 units.
    EXPECT_NEAR(all[6].state.font.height, 30, 1e-9);
    EXPECT_TRUE(near(all[7].as<BoxShape>().corner1, QPointF(300, y * 100)));
    // The tall cell spans 3 to 9 cm across and rises its own 0.7 cm, from 1179 to 1249.
    EXPECT_TRUE(near(all[7].as<BoxShape>().corner2, QPointF(900, (y + 0.7) * 100)));
    EXPECT_EQ(all[8].as<TextShape>().text, u"First"_s);

    // The bare cell took what it lacked from its header and keeps it; widths
    // are fractions again.
    EXPECT_EQ(bare->Type, ELEMENT_FRAMED_TEXT);
    EXPECT_DOUBLE_EQ(bare->Width, 0.25);
    EXPECT_DOUBLE_EQ(tall->Width, 0.75);
    EXPECT_EQ(bare->ColorBG, rgb(220, 220, 220));
    EXPECT_EQ(bare->FontFace, u"DejaVu Sans"_s);
    EXPECT_DOUBLE_EQ(bare->OffsetX, 1);
    // OffsetX is the table's 1 cm plus the 2 cm of the first column.
    EXPECT_DOUBLE_EQ(tall->OffsetX, 3);
    EXPECT_NEAR(tall->OffsetY, y, 1e-12);
    // Rows that do not fit get only their first cell filled in.
    EXPECT_EQ(tooLow1->Type, ELEMENT_FRAMED_TEXT);
    EXPECT_EQ(tooLow2->Type, 0);
    EXPECT_EQ(later->Type, ELEMENT_FRAMED_TEXT);
    // The later row's first cell got only its type; its OffsetX stays 0 because it was never
    // placed.
    EXPECT_DOUBLE_EQ(later->OffsetX, 0);
}

TEST(ReportEngineRenderShapes, TableWithoutHeadersDrawsOnlyItsBox) {
    TableFixture t;
    // Without headers no cell is drawn, even in a row with height.
    t.table->Headers.clear();
    t.table->Rows = {{TableFixture::cell(u"x"_s, 0.5)}};
    const auto all = drawn({t.table});
    ASSERT_EQ(all.size(), 1u);
    EXPECT_TRUE(all[0].is<BoxShape>());
    // A cell beyond the last header takes only its type.
    TableFixture narrow;
    auto extra = TableFixture::cell(u"extra"_s, 0.5);
    // A width of its own, and three cells against two headers.
    extra->Width = 0.1;
    narrow.table->Rows = {{TableFixture::cell(u"a"_s, 0.5), TableFixture::cell(u"b"_s, 0.5), extra}};
    const auto withExtra = drawn({narrow.table});
    EXPECT_EQ(extra->Type, ELEMENT_FRAMED_TEXT);
    // Past the last header nothing but the type is copied, so ColorBG stays 0.
    EXPECT_FALSE(extra->ColorBG);
    ASSERT_FALSE(withExtra.empty());
    ASSERT_TRUE(withExtra.back().is<TextShape>());
    EXPECT_EQ(withExtra.back().as<TextShape>().text, u"b"_s);  // no alignment: no text for "extra"
}

}  // namespace
