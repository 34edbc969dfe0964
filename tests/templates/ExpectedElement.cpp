/*
 * Checks a report document's element list against an expected form, in order. The element count is
 * asserted first. Then, for each element, it compares the name, type, position, size, border,
 * radius, font, colours, alignment, margins, style flags and text. Doubles are compared within
 * kTolerance. The expected border kind is turned into a pattern, width and colour by expectBorder.
 * Elements marked as footer are compared with the maker's footer text instead of their own text.
 * An expected text of blanks only needs just a blank actual text.
 */
#include "ExpectedElement.h"

#include <any>
#include <cmath>

#include "common/QtPrinters.h"
#include "platform/text/XbaseString.h"
#include "templates/MakerDetails.h"

namespace {

constexpr double kTolerance = 1e-6;
constexpr int kBlack = 16777216;
constexpr int kGrey = 16777216 + 192 + 192 * 256 + 192 * 65536;

// With Bd::None, the border must be absent. With any other kind it must be present, and its values
// are derived from the kind. Cut gives pattern 2, width 0.02 and kGrey. Thick gives pattern 0,
// width 0.04 and kBlack. Every other kind gives pattern 0, width 0.02 and kBlack. A failed ASSERT
// here leaves only this helper, not expectForm.
void expectBorder(const std::optional<ReportEngineElementBorder>& actual, Bd expected) {
    if (expected == Bd::None) {
        EXPECT_FALSE(actual.has_value()) << "unexpected border";
        return;
    }
    ASSERT_TRUE(actual.has_value()) << "border missing";
    const int pattern = expected == Bd::Cut ? 2 : 0;
    const double width = expected == Bd::Thick ? 0.04 : 0.02;
    const int color = expected == Bd::Cut ? kGrey : kBlack;
    EXPECT_EQ(actual->Pattern, pattern);
    ASSERT_TRUE(actual->Width.has_value());
    EXPECT_NEAR(*actual->Width, width, kTolerance);
    EXPECT_EQ(actual->Color, color);
}

}  // namespace

void expectForm(const ReportEngineDocument& doc, const ExpectedForm& expected, const QString& font) {
    const auto& elements = doc.GetElements();
    // A count mismatch stops the whole check here, so the indexed loop below never reads past
    // either list.
    ASSERT_EQ(elements.size(), qsizetype(expected.size()));
    // Loaded once and used for every element whose expectation sets footer.
    const QString footerText = MakerDetails::load().footerText();
    for (size_t i = 0; i < expected.size(); ++i) {
        const ExpectedElement& x = expected[i];
        const auto& [name, e] = elements[qsizetype(i)];
        // The trace numbers elements from 1, so the first element reads "element 1 <name>".
        SCOPED_TRACE(QStringLiteral("element %1 %2").arg(i + 1).arg(x.name).toStdString());
        ASSERT_TRUE(e);
        EXPECT_EQ(name, x.name);
        EXPECT_EQ(e->Type, x.type);
        EXPECT_NEAR(e->OffsetX, x.x, kTolerance);
        EXPECT_NEAR(e->OffsetY, x.y, kTolerance);
        EXPECT_NEAR(e->Width, x.w, kTolerance);
        EXPECT_NEAR(e->Height, x.h, kTolerance);
        expectBorder(e->Border, x.border);
        // Only the single Border field is checked above; the four side borders must all be absent.
        EXPECT_FALSE(e->BorderTop || e->BorderLeft || e->BorderBottom || e->BorderRight);
        EXPECT_NEAR(e->Radius, x.radius, kTolerance);

        const bool isText = x.type == ELEMENT_TEXT;
        // Every text carries the form's font family and black; nothing else does.
        EXPECT_EQ(e->FontFace, isText ? std::optional<QString>(font) : std::nullopt);
        EXPECT_EQ(e->ColorFG, isText ? std::optional<int>(kBlack) : std::nullopt);
        // A zero colorBG, hAlign or vAlign in the expectation means the value must be absent, so
        // zero can never be expected as a present value.
        EXPECT_EQ(e->ColorBG, x.colorBG ? std::optional<int>(x.colorBG) : std::nullopt);
        // A fontSize of zero or less means the element must carry no size at all.
        if (x.fontSize > 0) {
            ASSERT_TRUE(e->FontSize.has_value());
            EXPECT_NEAR(*e->FontSize, x.fontSize, kTolerance);
        } else {
            EXPECT_FALSE(e->FontSize.has_value());
        }
        EXPECT_EQ(e->HorizontalAlign, x.hAlign ? std::optional<int>(x.hAlign) : std::nullopt);
        EXPECT_EQ(e->VerticalAlign, x.vAlign ? std::optional<int>(x.vAlign) : std::nullopt);
        EXPECT_NEAR(e->Margin, x.margin, kTolerance);
        EXPECT_NEAR(e->MarginBottom, x.marginBottom, kTolerance);
        EXPECT_EQ(e->MarginTop, 0);
        EXPECT_EQ(e->MarginLeft, 0);
        EXPECT_EQ(e->MarginRight, 0);
        EXPECT_EQ(e->Bold, x.bold);
        EXPECT_FALSE(e->Italic);
        EXPECT_FALSE(e->Underline);
        EXPECT_EQ(e->PositionType, 0);
        EXPECT_FALSE(e->Image.has_value());
        const QString wanted = x.footer ? footerText : x.text;
        // The template file leaves out a text of blanks only.
        if (text::isBlank(wanted))
            EXPECT_TRUE(text::isBlank(e->Text)) << e->Text.toStdString();
        else
            EXPECT_EQ(e->Text, wanted);
    }
}
