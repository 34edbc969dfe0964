// Each generated form, read back from its template file, against its layout
// written out element by element.

#include <gtest/gtest.h>

#include <QSet>

#include "ExpectedElement.h"
#include "NrExpected.h"
#include "PnddExpected.h"
#include "PnkpExpected.h"
#include "PnvbExpected.h"
#include "PnvbmExpected.h"
#include "SddExpected.h"
#include "TemplateFixture.h"
#include "VbExpected.h"
#include "common/QtPrinters.h"
#include "templates/TemplateGenerators.h"

namespace {

// One form per row: its generator, its layout written out by hand, its Type, Width and Height
// properties as the exact strings the template holds, and the number of data fields it has.
struct FormCase {
    const char* code;
    void (*generator)();
    ExpectedForm (*expected)();
    const char16_t* type;
    const char* width;
    const char* height;
    int fields;
};

const FormCase kForms[] = {
    {"vb", &GENVB, &vbExpected, u"Вносна бележка", "15.0", "10.35", 13},
    {"sdd", &GENSDD, &sddExpected, u"Съгласие за директен дебит", "15.0", "9.55", 12},
    {"pnvbm", &GENPNVBM, &pnvbmExpected, u"Пр.нар./вн.бел. за пл. към бюджета(многоредово)", "13.90",
     "17.71470", 62},
    {"pnvb", &GENPNVB, &pnvbExpected, u"Пр. нареждане/вн.бележка за плащане към бюджета", "13.90", "11.48210",
     29},
    {"nr", &GENNR, &nrExpected, u"Нареждане разписка", "15.0", "10.35", 14},
    {"pndd", &GENPNDD, &pnddExpected, u"Преводно нареждане за директен дебит", "13.90", "12.61530", 31},
    {"pnkp", &GENPNKP, &pnkpExpected, u"Преводно нареждане за кредитен превод", "13.90", "12.61530", 27},
};

void PrintTo(const FormCase& form, std::ostream* os) {
    *os << form.code;
}

class FormTemplateTest : public TemplateFolderTest, public ::testing::WithParamInterface<FormCase> {};

TEST_P(FormTemplateTest, MatchesItsLayoutElementByElement) {
    const FormCase& form = GetParam();
    auto doc = generateAndLoad(form.generator, QString::fromLatin1(form.code));
    // The layout is compared with Arial, the family used while N_FontName is unset.
    expectForm(*doc, form.expected(), QStringLiteral("Arial"));

    // Width and Height are compared as text, so values such as "15.0" and "17.71470" must keep
    // their trailing zeros exactly as written.
    const ReportEngineDocument::PropertyList properties = {
        {u"Type"_qs, QString::fromUtf16(form.type)},
        {u"Width"_qs, QString::fromLatin1(form.width)},
        {u"Height"_qs, QString::fromLatin1(form.height)},
        {u"OffsetX"_qs, u"0"_qs},
        {u"OffsetY"_qs, u"0"_qs},
    };
    EXPECT_EQ(doc->GetProperties(), properties);

    // If any element name repeats, the set ends up smaller than the element list.
    QSet<QString> names;
    int fields = 0;
    for (const auto& [name, element] : doc->GetElements()) {
        names.insert(name);
        // Only elements whose name is a field key count towards the total, for example 13 for vb.
        if (name.startsWith(u"%FIELD:")) ++fields;
    }
    EXPECT_EQ(names.size(), doc->GetElements().size()) << "element names repeat";
    EXPECT_EQ(fields, form.fields);
}

// With the setting declared, the same expected list must still match with only the font family
// changed, so the setting moves, resizes and alters nothing else.
TEST_P(FormTemplateTest, TakesTheFontFamilyOfTheSettingAndChangesNothingElse) {
    const FormCase& form = GetParam();
    vars::Store::global().declare(u"N_FontName"_qs, u"DejaVu Serif"_qs);
    auto doc = generateAndLoad(form.generator, QString::fromLatin1(form.code));
    expectForm(*doc, form.expected(), QStringLiteral("DejaVu Serif"));
}

INSTANTIATE_TEST_SUITE_P(Forms, FormTemplateTest, ::testing::ValuesIn(kForms),
                         [](const auto& info) { return std::string(info.param.code); });

using FormLookupTest = TemplateFolderTest;

// The consent has a grid named "IBAN" beside the field "IBAN": the element name
// finds the grid, the field name finds the field.
TEST_F(FormLookupTest, ConsentGridAndFieldOfTheSameNameStayApart) {
    // Element names and field keys are looked up separately. GetElement finds the grid by its
    // plain name, while GetField finds the IBAN field through its key, whose length reads back as
    // 22.
    auto doc = generateAndLoad(&GENSDD, u"sdd"_qs);
    ASSERT_TRUE(doc->GetElement(u"IBAN"_qs));
    EXPECT_EQ(doc->GetElement(u"IBAN"_qs)->Type, ELEMENT_GRID);
    ASSERT_TRUE(doc->GetField(u"IBAN"_qs));
    EXPECT_EQ(doc->GetField(u"IBAN"_qs)->Type, ELEMENT_TEXT);
    EXPECT_EQ(doc->GetFieldProperties(u"IBAN"_qs).Length, 22);
}

}  // namespace
