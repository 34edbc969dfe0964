// The direct debit consent ("Съгласие за директен дебит"), 15.0 x 9.55 cm: a bank
// block above a framed letter laid out on cells 0.3409 cm wide.

#include "templates/SlipParts.h"
#include "templates/TemplateElements.h"
#include "templates/TemplateGenerators.h"

using namespace tpl;

namespace {

// Captions of the three bank-block rows, read as kLabels[row - 1] by the loop below.
constexpr const char16_t* kLabels[] = {u"До", u"Клон", u"Адрес"};
// Seven letter lines, read as kLetterRows[row - 1]. Each entry is both the text and the tail of
// the element's name, so the lone blank still gives row 6 a name of its own.
constexpr const char16_t* kLetterRows[] = {
    u"на ",
    u"при условие на директен дебит до размер на ",
    u"срещу наша сметка при вас № ",
    u"Срок на валидност: ",
    u"Условия: ",
    u" ",
    u"Платец - име",
};

// Placed on the writing lines of addSlipBankLines(b, 9.05): y = 9.05 - 0.85 i + 0.3 gives 8.5,
// 7.65 and 6.8, and the date sits on the right-hand line at 8.5.
constexpr FieldRow kBankFields[] = {
    {u"ДО БАНКА", u"T", u"BANK", u"Replicate(\"X\",30)", 30, 2.5, 8.5, 5.0, ALIGN_LEFT},
    {u"КЛОН", nullptr, nullptr, u"Replicate(\"X\",30)", 30, 2.5, 7.65, 5.0, ALIGN_LEFT},
    {u"АДРЕС", nullptr, nullptr, u"Replicate(\"X\",30)", 30, 2.5, 6.8, 5.0, ALIGN_LEFT},
    {u"ДАТА", u"D", nullptr, u"\"@D\"", 10, 10.5, 8.5, 2.0, ALIGN_CENTER},
};
// Positions follow 0.3409 cm cells counted from x 1.5: 6.6135 = 1.5 + 15 cells and 2.1818 = 1.5 +
// 2 cells. The IBAN width 7.4998 is 22 cells for its 22 characters.
constexpr FieldRow kLetterFields[] = {
    {u"ИМЕ", u"T", u"CONTRACTOR", u"Replicate(\"X\",35)", 35, 2.1818, 4.6, 12.0, ALIGN_LEFT},
    {u"ЛЕВА", u"N", nullptr, u"\"99999999.99\"", 12, 6.6135, 4.0, 2.5, ALIGN_RIGHT},
    {u"ВИД ВАЛУТА", u"T", u"CURRENCY", u"Replicate(\"A\",3)", 3, 9.1135, 4.0, 2.5, ALIGN_LEFT},
    {u"IBAN", nullptr, nullptr, u"Replicate(\"X\",22)", 22, 6.6135, 3.4, 7.4998, ALIGN_SPREAD},
    {u"СРОК", nullptr, nullptr, u"Replicate(\"X\",40)", 40, 3.8863, 2.8, 10.227, ALIGN_SPREAD},
    {u"УСЛОВИЯ 1", nullptr, nullptr, u"Replicate(\"X\",40)", 40, 3.2045, 2.2, 10.9088, ALIGN_SPREAD},
    {u"УСЛОВИЯ 2", nullptr, nullptr, u"Replicate(\"X\",40)", 40, 2.1818, 1.6, 11.9315, ALIGN_SPREAD},
    {u"ПЛАТЕЦ", nullptr, nullptr, u"Replicate(\"X\",35)", 35, 2.8636, 0.7, 11.2497, ALIGN_SPREAD},
};

}  // namespace

// The elements are listed in call order, so this sequence is the element order of the saved
// template.
std::unique_ptr<ReportEngineDocument> buildSddTemplate() {
    FormBuilder b(QStringLiteral("Съгласие за директен дебит"), QStringLiteral("15.0"),
                  QStringLiteral("9.55"));

    // The box spans 7.65 to 8.5, so with top alignment the label sits directly under the first
    // left-hand line.
    b.text(QStringLiteral("Текст - банка"), QStringLiteral("банка"), 2.5, 7.65, 5.0, 0.85, 0.2, ALIGN_CENTER,
           ALIGN_TOP, 0.1);
    b.text(QStringLiteral("Текст - дата на представяне"), QStringLiteral("дата на представяне"), 8.5, 7.65,
           6.0, 0.85, 0.2, ALIGN_CENTER, ALIGN_TOP, 0.1);
    // Sits under the right-hand line at 6.8, the one drawn for i = 3.
    b.text(QStringLiteral("Текст - подпис на платеца"), QStringLiteral("подпис на платеца"), 8.5, 5.95, 6.0,
           0.85, 0.2, ALIGN_CENTER, ALIGN_TOP, 0.1);

    b.fields(kBankFields, 0.85);

    b.frame(QStringLiteral("Плътна рамка 1"), 1.5, 0.5, 13.0, 6.0);

    b.text(QStringLiteral("Текст - СЪГЛАСИЕ за директен дебит"), QStringLiteral("СЪГЛАСИЕ за директен дебит"),
           1.7, 5.75, 1.7045, 0.85, 0.4, ALIGN_LEFT, ALIGN_MIDDLE, 0, true);
    b.line(QStringLiteral("Под текста съгласие"), 1.5, 5.9, 13.0, 0);

    addSlipBankLines(b, 9.05);

    for (int row = 1; row <= 3; ++row) {
        const QString text = QString::fromUtf16(kLabels[row - 1]);
        // y = 9.05 - 0.85 row + 0.3 matches the writing line, e.g. 8.5 for row 1. The 1.0 cm box
        // ends at x 2.5 where the line starts, so right and bottom alignment set the caption
        // against it.
        b.text(QStringLiteral("Текст - ") + text, text, 1.5, 9.05 - 0.85 * row + 0.3, 1.0, 0.85, 0.25,
               ALIGN_RIGHT, ALIGN_BOTTOM, 0.1);
    }

    b.text(QStringLiteral("Текст - С настоящото се съгласяваме да плащаме по искане"),
           QStringLiteral("С настоящото се съгласяваме да плащаме по искане"), 1.5, 5.4, 2.0454, 0.6, 0.25,
           ALIGN_LEFT, ALIGN_MIDDLE, 0.1);

    // The letter rows; names and texts keep their trailing blanks.
    for (int row = 1; row <= 7; ++row) {
        const QString text = QString::fromUtf16(kLetterRows[row - 1]);
        // y = 6.5 - 0.6 row - 1.6 counts down from the frame top at 6.5: row 1 lands at 4.3 and
        // row 7 at 0.7, the y of the ПЛАТЕЦ field.
        b.text(QStringLiteral("Текст - ") + text, text, 1.5, 6.5 - 0.6 * row - 0.6 - 1.0, 12.5, 0.6, 0.25,
               ALIGN_LEFT, ALIGN_TOP, 0.1);
    }

    b.text(QStringLiteral("Текст - име на получателя по директен дебит"),
           QStringLiteral("име на получателя по директен дебит"), 5.5, 4.2, 2.0454, 0.6, 0.2, ALIGN_LEFT,
           ALIGN_MIDDLE, 0.1);
    b.line(QStringLiteral("Хоризонтална на"), 2.0, 4.6, 12.0, 0);
    b.grid(QStringLiteral("IBAN"), 6.6135, 3.4, 7.4998, 0.3, 0.3409);
    // x 10.0225 = 6.6135 + 10 cells, under the IBAN grid at 3.4.
    b.text(QStringLiteral("Текст - IBAN"), QStringLiteral("IBAN"), 10.0225, 3.0, 2.0454, 0.6, 0.2, ALIGN_LEFT,
           ALIGN_MIDDLE, 0.1);
    // These four lines all end at 14.1133 (1.5 + 37 cells), e.g. 6.6135 + 7.4998 and 1.8409 +
    // 12.2724.
    b.line(QStringLiteral("Хоризонтална при размер на"), 6.6135, 4.0, 7.4998, 0);
    b.line(QStringLiteral("Хоризонтална при срок"), 3.8863, 2.8, 10.227, 0);
    b.line(QStringLiteral("Хоризонтална при условия 1"), 3.2045, 2.2, 10.9088, 0);
    b.line(QStringLiteral("Хоризонтална при условия 2"), 1.8409, 1.6, 12.2724, 0);
    b.line(QStringLiteral("Над платец"), 1.5, 1.3, 13.0, 0);

    b.fields(kLetterFields, 0.85);

    // The footer of the deposit slip, right before the cut frame.
    b.footer(1.5, 0.2, 13.0, 0.3, 0.23);
    // Same size as the one given to the builder.
    b.cutFrame(15.0, 9.55);
    return b.take();
}

void GENSDD() {
    // The save result is dropped here; GENERATERED builds through buildSddTemplate and reports
    // failures itself.
    saveTemplate(buildSddTemplate(), QStringLiteral("SDD"));
}
