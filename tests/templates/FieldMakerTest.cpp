// The field maker, the field key and the blank document.

#include <gtest/gtest.h>

#include "TemplateFixture.h"
#include "common/QtPrinters.h"
#include "platform/vars/Store.h"
#include "report/ReportEngineDocument.h"
#include "report/ReportEngineElement.h"
#include "templates/FieldMaker.h"

namespace {

using FieldMakerTest = TemplateFolderTest;

struct KeyCase {
    QString name;
    QString picture;
    int length;
    QString type;
    QString options;
    QString key;
};

// Each case checks the key twice, once from fieldKey directly and once as the element name
// EDITFIELD stores in a fresh document, so the two ways of making a field must produce the same
// key.
TEST_F(FieldMakerTest, BuildsTheFieldKey) {
    // The key is "%FIELD:", the name padded or cut to 10, then type, options, picture, an L or R
    // letter and the length, all joined by colons. The cases show that "n" in lower case still
    // gives L, so only the capital "N" type gives R.
    const KeyCase cases[] = {
        // A short name is padded to 10; an omitted type is "C" and omitted options leave "::".
        {u"КЛОН"_qs,
         u"Replicate(\"X\",30)"_qs,
         30,
         {},
         {},
         u"%FIELD:КЛОН      :C::Replicate(\"X\",30):L:30%"_qs},
        // Only the type "N" is right-aligned; the length is written without blanks.
        {u"СТОТИНКИ"_qs, u"\"99\""_qs, 2, u"N"_qs, {}, u"%FIELD:СТОТИНКИ  :N::\"99\":R:2%"_qs},
        {u"ДАТА"_qs, u"\"@D\""_qs, 10, u"D"_qs, {}, u"%FIELD:ДАТА      :D::\"@D\":L:10%"_qs},
        {u"ЛЕВА"_qs, u"\"9\""_qs, 1, u"n"_qs, {}, u"%FIELD:ЛЕВА      :n::\"9\":L:1%"_qs},
        // A name of exactly 10 characters stays whole, a longer one is cut to 10.
        {u"ВИД ВАЛУТА"_qs, u"Replicate(\"A\",3)"_qs, 3, u"T"_qs, u"CURRENCY"_qs,
         u"%FIELD:ВИД ВАЛУТА:T:CURRENCY:Replicate(\"A\",3):L:3%"_qs},
        {u"НАИМЕНОВАНИЕ"_qs, u"X"_qs, 5, {}, {}, u"%FIELD:НАИМЕНОВАН:C::X:L:5%"_qs},
    };
    for (const auto& c : cases) {
        // The expected key labels any failure, so a failing case can be told apart from the others
        // in the loop.
        SCOPED_TRACE(c.key.toStdString());
        EXPECT_EQ(fieldKey(c.name, c.picture, c.length, c.type, c.options), c.key);
        ReportEngineDocument doc;
        // ALIGN_LEFT is passed for every case, yet the "N" case still expects R. The key's
        // alignment letter therefore follows the type, not this argument.
        EDITFIELD(doc, c.name, c.picture, c.length, {1, 2}, {3, 4}, ALIGN_LEFT, 0.3, c.type, c.options);
        ASSERT_EQ(doc.GetElements().size(), 1);
        EXPECT_EQ(doc.GetElements().first().first, c.key);
    }
}

TEST_F(FieldMakerTest, SetsTheMembersOfAFieldAndItsMargins) {
    // The setting is declared before the fields are made, so both fields take this family rather
    // than the Arial fallback checked in the next test.
    vars::Store::global().declare(u"N_FontName"_qs, u"Liberation Serif"_qs);
    ReportEngineDocument doc;
    EDITFIELD(doc, u"ИМЕ"_qs, u"Replicate(\"X\",26)"_qs, 26, {1.5, 6.45}, {13.0, 0.85}, ALIGN_SPREAD, 0.3,
              u"T"_qs, u"CONTRACTOR"_qs);
    EDITFIELD(doc, u"МЯСТО"_qs, u"Replicate(\"X\",30)"_qs, 30, {8.5, 9.3}, {4.0, 0.85}, ALIGN_LEFT, 0.25);
    ASSERT_EQ(doc.GetElements().size(), 2);

    const auto spread = doc.GetElements()[0].second;
    EXPECT_EQ(spread->Type, ELEMENT_TEXT);
    EXPECT_EQ(spread->OffsetX, 1.5);
    EXPECT_EQ(spread->OffsetY, 6.45);
    EXPECT_EQ(spread->Width, 13.0);
    EXPECT_EQ(spread->Height, 0.85);
    EXPECT_EQ(spread->ColorFG, 16777216);
    EXPECT_EQ(spread->FontFace, u"Liberation Serif"_qs);
    EXPECT_EQ(spread->FontSize, 0.3);
    EXPECT_EQ(spread->HorizontalAlign, ALIGN_SPREAD);
    EXPECT_EQ(spread->VerticalAlign, ALIGN_BOTTOM);
    // A newly made field carries no text; text is set only when the field is filled.
    EXPECT_EQ(spread->Text, QString());
    // A spread field keeps left and right margins at 0 so its cells span the whole box.
    EXPECT_EQ(spread->Margin, 0);
    EXPECT_EQ(spread->MarginBottom, 0.1);
    // The spread field sets only MarginBottom, so the per-side getter gives 0 on the left and
    // right and 0.1 at the bottom.
    EXPECT_EQ(spread->GetMargin(SIDE_LEFT), 0);
    EXPECT_EQ(spread->GetMargin(SIDE_RIGHT), 0);
    EXPECT_EQ(spread->GetMargin(SIDE_BOTTOM), 0.1);

    const auto left = doc.GetElements()[1].second;
    EXPECT_EQ(left->FontSize, 0.25);
    EXPECT_EQ(left->HorizontalAlign, ALIGN_LEFT);
    // The left-aligned field sets the common Margin and leaves MarginBottom at 0, yet the bottom
    // still reads 0.1. A MarginBottom of 0 therefore does not override Margin.
    EXPECT_EQ(left->Margin, 0.1);
    EXPECT_EQ(left->MarginBottom, 0);
    for (int side : {SIDE_LEFT, SIDE_RIGHT, SIDE_TOP, SIDE_BOTTOM}) EXPECT_EQ(left->GetMargin(side), 0.1);

    // The editor reads the key back through the document.
    const FieldProperties p = doc.GetFieldProperties(u"ИМЕ"_qs);
    // The lookup takes the bare name, but Name comes back padded to 10 as the key stores it. Align
    // is "L" although the field is spread, because the key's letter follows the type, not the
    // alignment.
    EXPECT_EQ(p.Name, u"ИМЕ       "_qs);
    EXPECT_EQ(p.Type, u"T"_qs);
    EXPECT_EQ(p.Options, u"CONTRACTOR"_qs);
    EXPECT_EQ(p.Picture, u"Replicate(\"X\",26)"_qs);
    EXPECT_EQ(p.Align, u"L"_qs);
    EXPECT_EQ(p.Length, 26);
}

// No N_FontName is declared here, so the maker falls back to Arial.
TEST_F(FieldMakerTest, FontFallsBackToArialWhileTheSettingIsNotSet) {
    ReportEngineDocument doc;
    EDITFIELD(doc, u"КЛОН"_qs, u"X"_qs, 1, {0, 0}, {1, 1}, ALIGN_LEFT, 0.3);
    EXPECT_EQ(doc.GetElements().first().second->FontFace, u"Arial"_qs);
}

// Making a field again under an existing key overwrites that element where it stands. The document
// keeps two elements: КЛОН stays first with the new OffsetX 5, and АДРЕС stays second.
TEST_F(FieldMakerTest, SameKeyReplacesTheFieldInPlace) {
    ReportEngineDocument doc;
    EDITFIELD(doc, u"КЛОН"_qs, u"X"_qs, 1, {0, 0}, {1, 1}, ALIGN_LEFT, 0.3);
    EDITFIELD(doc, u"АДРЕС"_qs, u"X"_qs, 1, {0, 0}, {1, 1}, ALIGN_LEFT, 0.3);
    EDITFIELD(doc, u"КЛОН"_qs, u"X"_qs, 1, {5, 6}, {1, 1}, ALIGN_LEFT, 0.3);
    ASSERT_EQ(doc.GetElements().size(), 2);
    EXPECT_EQ(doc.GetElements()[0].first, u"%FIELD:КЛОН      :C::X:L:1%"_qs);
    EXPECT_EQ(doc.GetElements()[0].second->OffsetX, 5);
    EXPECT_EQ(doc.GetElements()[1].first, u"%FIELD:АДРЕС     :C::X:L:1%"_qs);
}

// The generator gives a document with these five properties and no elements. Sizes are written in
// shortest form, so 21.0 becomes "21" and 29.7 stays "29.7".
TEST_F(FieldMakerTest, EmptyDocumentHasTheFivePropertiesAndNoElements) {
    const auto zero = GENERATEEMPTYDOCUMENT(0, 0);
    const ReportEngineDocument::PropertyList expected = {
        {u"Type"_qs, u"Празен документ"_qs},
        {u"Width"_qs, u"0"_qs},
        {u"Height"_qs, u"0"_qs},
        {u"OffsetX"_qs, u"0"_qs},
        {u"OffsetY"_qs, u"0"_qs},
    };
    EXPECT_EQ(zero->GetProperties(), expected);
    EXPECT_TRUE(zero->GetElements().isEmpty());

    const auto paper = GENERATEEMPTYDOCUMENT(21.0, 29.7);
    EXPECT_EQ(paper->GetProperty(u"Width"_qs), u"21"_qs);
    EXPECT_EQ(paper->GetProperty(u"Height"_qs), u"29.7"_qs);
}

}  // namespace
