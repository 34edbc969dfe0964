// The deposit slip ("Вносна бележка"), 15.0 x 10.35 cm: a bank block above a
// thick frame of eight rows 0.85 cm high with character cells 0.5 cm wide.

#include "templates/SlipParts.h"
#include "templates/TemplateElements.h"
#include "templates/TemplateGenerators.h"

using namespace tpl;

namespace {

// Vertical lines {cell column, body row}: the IBAN groups, the dividers of row 4
// and of the signature row.
constexpr SlipMark kVerticals[] = {{4, 2}, {8, 2},  {12, 2}, {16, 2}, {20, 2},
                                   {6, 4}, {11, 4}, {24, 4}, {13, 8}};

constexpr SlipCaption kCaptions[] = {
    {0, 1, u"До"},
    {0, 2, u"Клон"},
    {0, 3, u"Адрес"},
    {0, 4, u"В полза на - име"},
    {0, 5, u"IBAN на получателя"},
    {0, 6, u"При банка - банка, клон"},
    {11, 7, u"Вид валута"},
    {14, 7, u"Сума"},
    {0, 8, u"С думи"},
    {0, 9, u"Вносител - име"},
    {0, 10, u"Основание за внасяне"},
    {0, 11, u"Счетоводител"},
    {13, 11, u"Касиер"},
};

// The payee's name, between the bank block's fields and the account.
constexpr FieldRow kNameField[] = {
    {u"ИМЕ", u"T", u"CONTRACTOR", u"Replicate(\"X\",26)", 26, 1.5, 6.45, 13.0, ALIGN_SPREAD},
};
constexpr FieldRow kDepositorFields[] = {
    {u"ВНОСИТЕЛ", u"T", u"PEOPLE", u"Replicate(\"X\",26)", 26, 1.5, 2.2, 13.0, ALIGN_SPREAD},
    {u"ОСНОВАНИЕ", u"T", u"REASON", u"Replicate(\"X\",26)", 26, 1.5, 1.35, 13.0, ALIGN_SPREAD},
};

}  // namespace

std::unique_ptr<ReportEngineDocument> buildVbTemplate() {
    FormBuilder b(QStringLiteral("Вносна бележка"), QStringLiteral("15.0"), QStringLiteral("10.35"));

    addSlipBody(b, 0.0, kVerticals);
    addSlipBankLines(b, 9.85);
    addSlipBankLabels(b);
    b.text(QStringLiteral("Текст - подпис на вносителя"), QStringLiteral("подпис на вносителя"), 8.5, 6.75,
           6.0, 0.85, 0.2, ALIGN_CENTER, ALIGN_TOP, 0.1);
    addSlipCaptions(b, kCaptions);
    addSlipFields(b, kNameField);
    b.fields(kDepositorFields, 0.85);

    b.text(QStringLiteral("Текст - ВНОСНА БЕЛЕЖКА"), QStringLiteral("ВНОСНА\r\nБЕЛЕЖКА"), 1.5, 3.9, 3.0, 0.85,
           0.4, ALIGN_CENTER, ALIGN_MIDDLE, 0, true);
    b.text(QStringLiteral("Текст - Внесохме в брой"), QStringLiteral("Внесохме\r\nв брой"), 4.5, 3.9, 2.5,
           0.85, 0.4, ALIGN_CENTER, ALIGN_MIDDLE, 0, true);

    b.footer(1.5, 0.2, 13.0, 0.3, 0.23);
    b.cutFrame(15.0, 10.35);
    return b.take();
}

void GENVB() {
    saveTemplate(buildVbTemplate(), QStringLiteral("VB"));
}
