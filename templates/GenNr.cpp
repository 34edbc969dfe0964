// The payment receipt order ("Нареждане разписка"), 15.0 x 10.35 cm: the layout
// of the deposit slip with an authorised person, an identity document and the
// bank's signatures in the lower rows.

#include "templates/SlipParts.h"
#include "templates/TemplateElements.h"
#include "templates/TemplateGenerators.h"

using namespace tpl;

namespace {

// Vertical lines {cell column, body row}.
constexpr SlipMark kVerticals[] = {{4, 2},  {8, 2}, {12, 2}, {16, 2}, {20, 2}, {7, 4}, {11, 4},
                                   {24, 4}, {9, 7}, {19, 7}, {9, 8},  {14, 8}, {19, 8}};

// Captions {cell column, caption line from the top of the form, text}.
constexpr SlipCaption kCaptions[] = {
    {0, 1, u"До"},
    {0, 2, u"Клон"},
    {0, 3, u"Адрес"},
    {0, 4, u"Наредител - име"},
    {0, 5, u"IBAN на наредителя"},
    {0, 6, u"При банка - банка, клон"},
    {11, 7, u"Вид валута"},
    {14, 7, u"Сума"},
    {0, 8, u"С думи"},
    {0, 9, u"Упълномощавам - трите имена на лицето, упълномощено да получи сумата"},
    {0, 10, u"Документ за самоличност №"},
    {9, 10, u"ЕГН"},
    {19, 10, u"Получател"},
    {9, 11, u"Контролен подпис"},
    {14, 11, u"Счетоводител"},
    {19, 11, u"Касиер"},
};

// The payee's name, between the bank block's fields and the account.
constexpr FieldRow kNameField[] = {
    {u"ИМЕ", nullptr, nullptr, u"Replicate(\"X\",26)", 26, 1.5, 6.45, 13.0, ALIGN_SPREAD},
};
constexpr FieldRow kAuthorisedFields[] = {
    {u"ЛИЦЕ", u"T", u"PEOPLE", u"Replicate(\"X\",26)", 26, 1.5, 2.2, 13.0, ALIGN_SPREAD},
    {u"ЛК", nullptr, nullptr, u"Replicate(\"9\",9)", 9, 1.5, 1.35, 4.5, ALIGN_SPREAD},
    {u"ЕГН", nullptr, nullptr, u"Replicate(\"9\",10)", 10, 6.0, 1.35, 5.0, ALIGN_SPREAD},
};

}  // namespace

std::unique_ptr<ReportEngineDocument> buildNrTemplate() {
    FormBuilder b(QStringLiteral("Нареждане разписка"), QStringLiteral("15.0"), QStringLiteral("10.35"));

    // The lowest row leaves room for the receipt line on the right.
    addSlipBody(b, 3.5, kVerticals);
    addSlipBankLines(b, 9.85);
    b.line(QStringLiteral("Хоризонтална линия под получател"), 11.0, 1.35, 3.5, 0);

    addSlipBankLabels(b);
    b.text(QStringLiteral("Текст - подписи на лицата, които могат да се разпореждат"),
           QStringLiteral("подписи на лицата, които могат да се разпореждат"), 8.5, 6.75, 6.0, 0.85, 0.2,
           ALIGN_CENTER, ALIGN_TOP, 0.1);
    b.text(QStringLiteral("Текст - Получих сумата"), QStringLiteral("Получих сумата"), 1.5, 0.5, 4.5, 0.85,
           0.35, ALIGN_LEFT, ALIGN_BOTTOM, 0.1, true);

    addSlipCaptions(b, kCaptions);
    addSlipFields(b, kNameField);
    b.fields(kAuthorisedFields, 0.85);

    b.text(QStringLiteral("Текст - НАРЕЖДАНЕ РАЗПИСКА"), QStringLiteral("НАРЕЖДАНЕ\r\nРАЗПИСКА"), 1.5, 3.9,
           3.5, 0.85, 0.4, ALIGN_CENTER, ALIGN_MIDDLE, 0, true);
    b.text(QStringLiteral("Текст - Платете в брой"), QStringLiteral("Платете\r\nв брой"), 5.0, 3.9, 2.0, 0.85,
           0.4, ALIGN_LEFT, ALIGN_MIDDLE, 0.2, true);

    // The footer of the deposit slip, right before the cut frame.
    b.footer(1.5, 0.2, 13.0, 0.3, 0.23);
    b.cutFrame(15.0, 10.35);
    return b.take();
}

void GENNR() {
    saveTemplate(buildNrTemplate(), QStringLiteral("NR"));
}
