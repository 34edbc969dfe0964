/*
 * Tests the element's defaults, its lookups of side values, and its copying and release. GetMargin
 * returns a side's own margin when that margin is non-zero and falls back to the general Margin
 * otherwise; it gives no value for the other side numbers tried. GetBorder does the same with
 * border widths and gives 0 where neither border is set. GetClone copies the values and gives the
 * clone borders of its own while sharing Image and Parent, and Destroy drops a loaded picture, the
 * font and the header and row lists.
 */
#include <gtest/gtest.h>

#include <memory>

#include "common/QtPrinters.h"
#include "report/ReportEngineElement.h"

using namespace Qt::StringLiterals;

namespace {

// The four side constants, walked to check that a new element gives zero margin and zero border on
// each side.
constexpr int kSides[] = {SIDE_LEFT, SIDE_RIGHT, SIDE_TOP, SIDE_BOTTOM};

TEST(ReportEngineElement, NewElementHoldsOnlyDefaults) {
    ReportEngineElement e;
    EXPECT_EQ(e.Type, 0);
    EXPECT_EQ(e.PositionType, 0);
    EXPECT_EQ(e.Text, u""_s);
    EXPECT_FALSE(e.ColorFG || e.ColorBG);
    EXPECT_FALSE(e.BorderTop || e.BorderLeft || e.BorderBottom || e.BorderRight || e.Border);
    // Every length and offset starts at zero.
    for (double m : {e.Margin, e.MarginTop, e.MarginLeft, e.MarginBottom, e.MarginRight, e.Width, e.Height,
                     e.OffsetX, e.OffsetY, e.Radius})
        EXPECT_EQ(m, 0);
    EXPECT_FALSE(e.FontFace || e.FontSize || e.HorizontalAlign || e.VerticalAlign);
    // Font, Image and Parent are std::any values, and they start empty.
    EXPECT_FALSE(e.Font.has_value() || e.Image.has_value() || e.Parent.has_value());
    EXPECT_FALSE(e.Bold || e.Italic || e.Underline);
    EXPECT_TRUE(e.Headers.isEmpty());
    EXPECT_TRUE(e.Rows.isEmpty());
    for (int side : kSides) {
        // With nothing set, GetMargin and GetBorder both give 0, not a missing value, on each of
        // the four sides.
        EXPECT_EQ(e.GetMargin(side), 0.0) << side;
        EXPECT_EQ(e.GetBorder(side), 0.0) << side;
    }
}

TEST(ReportEngineElement, ParentIsTakenWhenGiven) {
    auto owner = std::make_shared<int>(7);
    // The constructor stores the given std::any as Parent, and any_cast gets back the very
    // shared_ptr that was passed.
    ReportEngineElement e{std::any(owner)};
    ASSERT_TRUE(e.Parent.has_value());
    EXPECT_EQ(std::any_cast<std::shared_ptr<int>>(e.Parent), owner);
}

TEST(ReportEngineElement, GetMarginPrefersASetSideMargin) {
    struct Case {
        double margin, top, left, bottom, right;
        int side;
        std::optional<double> expected;
    };
    // A side margin wins only when it is non-zero. With Margin 0.1 and MarginBottom 0.3, the
    // bottom gives 0.3, while the top is still 0 and falls back to 0.1; the numbers 2, 16 and 0
    // are no side and give no value.
    const Case cases[] = {
        {0.1, 0, 0, 0, 0, SIDE_TOP, 0.1},
        {0.1, 0, 0, 0, 0, SIDE_LEFT, 0.1},
        {0.1, 0, 0, 0, 0, SIDE_BOTTOM, 0.1},
        {0.1, 0, 0, 0, 0, SIDE_RIGHT, 0.1},
        {0.1, 0, 0, 0.3, 0, SIDE_BOTTOM, 0.3},
        {0.1, 0, 0, 0.3, 0, SIDE_TOP, 0.1},
        {0, 0, 0, 0.1, 0, SIDE_BOTTOM, 0.1},
        {0, 0, 0, 0.1, 0, SIDE_LEFT, 0.0},
        {0.1, 0.2, 0.3, 0.4, 0.5, SIDE_TOP, 0.2},
        {0.1, 0.2, 0.3, 0.4, 0.5, SIDE_LEFT, 0.3},
        {0.1, 0.2, 0.3, 0.4, 0.5, SIDE_RIGHT, 0.5},
        {0.1, 0, 0, -0.2, 0, SIDE_BOTTOM, -0.2},  // a negative margin is set
        {0.1, 0, 0, 0, 0, 2, std::nullopt},
        {0.1, 0, 0, 0, 0, 16, std::nullopt},
        {0.1, 0, 0, 0, 0, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        ReportEngineElement e;
        e.Margin = c.margin;
        e.MarginTop = c.top;
        e.MarginLeft = c.left;
        e.MarginBottom = c.bottom;
        e.MarginRight = c.right;
        EXPECT_EQ(e.GetMargin(c.side), c.expected) << "margin " << c.margin << " side " << c.side;
    }
}

TEST(ReportEngineElement, GetBorderPrefersTheSideBorder) {
    ReportEngineElement e;
    // With a general width of 0.04 and a top width of 0.02, the top gives 0.02 and the other sides
    // give 0.04, while 2 and 16 give 0 rather than no value.
    e.Border = ReportEngineElementBorder(0, 0.04, 16777216);
    e.BorderTop = ReportEngineElementBorder(0, 0.02, 16777216);
    EXPECT_EQ(e.GetBorder(SIDE_TOP), 0.02);
    EXPECT_EQ(e.GetBorder(SIDE_BOTTOM), 0.04);
    EXPECT_EQ(e.GetBorder(SIDE_LEFT), 0.04);
    EXPECT_EQ(e.GetBorder(2), 0.0);
    EXPECT_EQ(e.GetBorder(16), 0.0);

    ReportEngineElement sideOnly;
    // A side border alone serves only its own side; the other sides fall back to the absent
    // general border and give 0.
    sideOnly.BorderRight = ReportEngineElementBorder(0, 0.03);
    EXPECT_EQ(sideOnly.GetBorder(SIDE_RIGHT), 0.03);
    EXPECT_EQ(sideOnly.GetBorder(SIDE_LEFT), 0.0);
}

TEST(ReportEngineElementBorder, KeepsWhatIsGivenAndNothingElse) {
    // Built from two arguments, the border leaves its colour empty rather than zero.
    const ReportEngineElementBorder b(2, 0.02);
    EXPECT_EQ(b.Pattern, 2);
    EXPECT_EQ(b.Width, 0.02);
    EXPECT_FALSE(b.Color.has_value());
}

TEST(ReportEngineElement, CloneCopiesValuesWithBordersOfItsOwn) {
    auto picture = std::make_shared<int>(1);
    auto parent = std::make_shared<int>(2);
    ReportEngineElement e{std::any(parent)};
    e.Type = ELEMENT_FRAMED_TEXT;
    e.PositionType = 1.5;
    e.Text = u"Текст\r\nред"_s;
    e.ColorFG = 16777216;
    e.ColorBG = 29409472;
    e.BorderTop = ReportEngineElementBorder(0, 0.01, 1);
    e.BorderLeft = ReportEngineElementBorder(0, 0.02, 2);
    e.BorderBottom = ReportEngineElementBorder(0, 0.03, 3);
    e.BorderRight = ReportEngineElementBorder(0, 0.04, 4);
    e.Border = ReportEngineElementBorder(2, 0.05, 5);
    e.Margin = 0.1;
    e.MarginTop = 0.2;
    e.MarginLeft = 0.3;
    e.MarginBottom = 0.4;
    e.MarginRight = 0.5;
    e.Width = 13;
    e.Height = 0.85;
    e.OffsetX = 1.5;
    e.OffsetY = 6.45;
    e.FontFace = u"Arial"_s;
    e.FontSize = 0.3;
    // Font, headers and rows are filled in so that the checks below can show the clone leaves them
    // out.
    e.Font = std::make_shared<int>(3);
    e.Bold = e.Italic = e.Underline = true;
    e.HorizontalAlign = ALIGN_SPREAD;
    e.VerticalAlign = ALIGN_BOTTOM;
    e.Image = picture;
    e.Radius = 0.5;
    e.Headers.append(std::make_shared<ReportEngineElement>());
    e.Rows.append({std::make_shared<ReportEngineElement>()});

    // GetClone returns a new object behind a pointer and leaves the source as it was.
    const auto c = e.GetClone();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Type, e.Type);
    EXPECT_EQ(c->PositionType, e.PositionType);
    EXPECT_EQ(c->Text, e.Text);
    EXPECT_EQ(c->ColorFG, e.ColorFG);
    EXPECT_EQ(c->ColorBG, e.ColorBG);
    EXPECT_EQ(c->BorderTop, e.BorderTop);
    EXPECT_EQ(c->BorderLeft, e.BorderLeft);
    EXPECT_EQ(c->BorderBottom, e.BorderBottom);
    EXPECT_EQ(c->BorderRight, e.BorderRight);
    EXPECT_EQ(c->Border, e.Border);
    EXPECT_EQ(c->Margin, e.Margin);
    EXPECT_EQ(c->MarginTop, e.MarginTop);
    EXPECT_EQ(c->MarginLeft, e.MarginLeft);
    EXPECT_EQ(c->MarginBottom, e.MarginBottom);
    EXPECT_EQ(c->MarginRight, e.MarginRight);
    EXPECT_EQ(c->Width, e.Width);
    EXPECT_EQ(c->Height, e.Height);
    EXPECT_EQ(c->OffsetX, e.OffsetX);
    EXPECT_EQ(c->OffsetY, e.OffsetY);
    EXPECT_EQ(c->FontFace, e.FontFace);
    EXPECT_EQ(c->FontSize, e.FontSize);
    EXPECT_TRUE(c->Bold && c->Italic && c->Underline);
    EXPECT_EQ(c->HorizontalAlign, e.HorizontalAlign);
    EXPECT_EQ(c->VerticalAlign, e.VerticalAlign);
    EXPECT_EQ(c->Radius, e.Radius);
    // Shared: the same picture and parent objects.
    EXPECT_EQ(std::any_cast<std::shared_ptr<int>>(c->Image), picture);
    EXPECT_EQ(std::any_cast<std::shared_ptr<int>>(c->Parent), parent);
    // Not copied.
    EXPECT_FALSE(c->Font.has_value());
    EXPECT_TRUE(c->Headers.isEmpty());
    EXPECT_TRUE(c->Rows.isEmpty());

    // Changing the clone never changes the source.
    c->Border->Width = 0.5;
    c->Text = u"друго"_s;
    c->Width = 1;
    EXPECT_EQ(e.Border->Width, 0.05);
    EXPECT_EQ(e.Text, u"Текст\r\nред"_s);
    EXPECT_EQ(e.Width, 13);
}

TEST(ReportEngineElement, DestroyReleasesLoadedPictureAndFontOnly) {
    auto picture = std::make_shared<int>(1);
    auto font = std::make_shared<int>(2);
    ReportEngineElement drawn;
    drawn.Image = picture;
    drawn.Font = font;
    drawn.Headers.append(std::make_shared<ReportEngineElement>());
    drawn.Rows.append(QList<ReportEngineElement::ElementPtr>());
    drawn.Text = u"остава"_s;
    drawn.Destroy();
    EXPECT_FALSE(drawn.Image.has_value());
    EXPECT_FALSE(drawn.Font.has_value());
    // A use_count of 1 means the element has dropped its share of each object.
    EXPECT_EQ(picture.use_count(), 1);
    EXPECT_EQ(font.use_count(), 1);
    EXPECT_TRUE(drawn.Headers.isEmpty());
    EXPECT_TRUE(drawn.Rows.isEmpty());
    // Destroy leaves the plain values, such as Text, untouched.
    EXPECT_EQ(drawn.Text, u"остава"_s);

    // A picture element never drawn still holds its file name: nothing to release.
    ReportEngineElement named;
    // An Image that holds a file name as a QString is no loaded picture, and Destroy leaves it as
    // it is.
    named.Image = u"logo.bmp"_s;
    named.Destroy();
    ASSERT_TRUE(named.Image.has_value());
    EXPECT_EQ(std::any_cast<QString>(named.Image), u"logo.bmp"_s);
}

}  // namespace
