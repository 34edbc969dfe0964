/*
 * Checks how a document splits a field element's key into its parts. GetFieldProperties finds the
 * element whose key holds the field name padded to ten characters, and returns each
 * colon-separated part of that key as an optional text, plus a length read from the digits before
 * the closing percent sign. The cases cover a fresh result, keys in the form the field maker
 * writes, names that are no field key, and cut-off or odd keys that must still yield every member.
 */
#include <gtest/gtest.h>

#include "common/QtPrinters.h"
#include "report/ReportEngineDocument.h"

using namespace Qt::StringLiterals;

namespace {

// Wraps a text as an engaged optional so it can be compared with the optional members of
// FieldProperties; an empty text still counts as present here.
std::optional<QString> t(const QString& s) {
    return s;
}

// A result counts as empty only when no member, the length included, tests true.
void expectEmpty(const FieldProperties& p) {
    EXPECT_FALSE(p.Name || p.Type || p.Options || p.Picture || p.Align || p.Length);
}

TEST(FieldProperties, NewObjectHasNoMember) {
    expectEmpty(FieldProperties());
}

TEST(FieldProperties, ParsesTheKeysTheFieldMakerWrites) {
    struct Case {
        QString field;
        QString key;
        QString name, type, options, picture, align;
        int length;
    };
    const Case cases[] = {
        {u"ДАТА"_s, u"%FIELD:ДАТА      :D::\"@D\":L:10%"_s, u"ДАТА      "_s, u"D"_s, u""_s, u"\"@D\""_s,
         u"L"_s, 10},
        {u"ЛЕВА"_s, u"%FIELD:ЛЕВА      :N::\"9999999999\":R:10%"_s, u"ЛЕВА      "_s, u"N"_s, u""_s,
         u"\"9999999999\""_s, u"R"_s, 10},
        {u"ИМЕ"_s, u"%FIELD:ИМЕ       :T:CONTRACTOR:Replicate(\"X\",26):L:26%"_s, u"ИМЕ       "_s, u"T"_s,
         u"CONTRACTOR"_s, u"Replicate(\"X\",26)"_s, u"L"_s, 26},
        {u"ВИД ВАЛУТА"_s, u"%FIELD:ВИД ВАЛУТА:T:CURRENCY:Replicate(\"A\",3):L:3%"_s, u"ВИД ВАЛУТА"_s, u"T"_s,
         u"CURRENCY"_s, u"Replicate(\"A\",3)"_s, u"L"_s, 3},
        // A type letter "F" is read as "C"; "C" alignment is known too.
        {u"ПОЛЕ"_s, u"%FIELD:ПОЛЕ      :F::\"X\":C:5%"_s, u"ПОЛЕ      "_s, u"C"_s, u""_s, u"\"X\""_s, u"C"_s,
         5},
        // No digits before the closing "%": length 0.
        {u"IBAN"_s, u"%FIELD:IBAN      :C::Replicate(\"X\",22):L:%"_s, u"IBAN      "_s, u"C"_s, u""_s,
         u"Replicate(\"X\",22)"_s, u"L"_s, 0},
    };
    // Each case gets its own document, so only that one key can match the field name.
    for (const Case& c : cases) {
        ReportEngineDocument doc;
        // The element itself is left blank; only the key text is parsed.
        doc.SetElement(c.key, std::make_shared<ReportEngineElement>());
        const FieldProperties p = doc.GetFieldProperties(c.field);
        // The key is streamed with each failure so that a failing row can be told apart from the
        // others.
        const std::string at = c.key.toStdString();
        EXPECT_EQ(p.Name, t(c.name)) << at;
        EXPECT_EQ(p.Type, t(c.type)) << at;
        EXPECT_EQ(p.Options, t(c.options)) << at;
        EXPECT_EQ(p.Picture, t(c.picture)) << at;
        EXPECT_EQ(p.Align, t(c.align)) << at;
        // In the IBAN row nothing stands between the last colon and the percent sign, and this
        // still gives a length of 0.
        EXPECT_EQ(p.Length, c.length) << at;
    }
}

TEST(FieldProperties, NoFieldGivesTheEmptyResult) {
    ReportEngineDocument doc;
    // The name carries "ОПИС" at characters 8 to 17 but is no field key.
    doc.SetElement(u"1234567ОПИС      :C::\"X\":L:4%"_s, std::make_shared<ReportEngineElement>());
    // A name that sits in a key of the wrong form and a name that is absent altogether both give
    // the empty result.
    expectEmpty(doc.GetFieldProperties(u"ОПИС"_s));
    expectEmpty(doc.GetFieldProperties(u"ДАТА"_s));
}

TEST(FieldProperties, KeysWithMissingPartsNeverBreakTheParse) {
    // No key the system writes looks like these; the parse must only stay safe.
    for (const QString& key :
         {u"%FIELD:ABC       "_s, u"%FIELD:ABC       :"_s, u"%FIELD:ABC       :C"_s,
          u"%FIELD:ABC       :C::"_s, u"%FIELD:ABC       :C:::"_s, u"%FIELD:ABC       :C::::"_s,
          u"%FIELD:ABC       :C:::::99999999999999999999%"_s, u"%FIELD:ABC       :C:::::-5%"_s}) {
        ReportEngineDocument doc;
        doc.SetElement(key, std::make_shared<ReportEngineElement>());
        const FieldProperties p = doc.GetFieldProperties(u"ABC"_s);
        // Even with parts cut off, or with a length that overflows or is negative, every member
        // comes back present; only presence is checked here, not the values.
        EXPECT_TRUE(p.Name && p.Type && p.Options && p.Picture && p.Align && p.Length) << key.toStdString();
    }
}

}  // namespace
