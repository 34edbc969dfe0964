// The credit transfer order ("Преводно нареждане за кредитен превод"), 13.9 x
// 12.6153 cm: the order-form grid with a shaded box behind the field СИВО3, a fee
// legend with the footer in row 13 and the supplementary section for transfers
// abroad below.

#include "templates/TemplateElements.h"
#include "templates/TemplateGenerators.h"
#include "templates/TransferOrderParts.h"

using namespace tpl;

namespace {

constexpr double kRow = kOrderRow;

// Lower edge of row n (1 to 20, from the top).
double rowY(int n) {
    return 11.832 - kRow * n;
}
// Lower edge of row n counted from the top of the main block (row n + 3 of the form).
double blockRowY(int n) {
    return 0.5 + (17 - n) * kRow;
}

constexpr OrderCaption kCaptions[] = {
    {0, 1, u"До", 0.3},
    {0, 2, u"Клон", 0.3},
    {0, 3, u"Адрес", 0.3},
    {0, 4, u"Платете на - име на получателя", 0},
    {0, 5, u"IBAN на получателя", 0},
    {24, 5, u"BIC на банката на получателя", 0.2},
    {0, 6, u"При банка - име на банката на получателя", 0},
    {20, 7, u"Вид валута", 0.18},
    {23, 7, u"Сума", 0},
    {0, 8, u"Основание за превод - информация за получателя", 0},
    {0, 9, u"Още пояснения", 0},
    {0, 10, u"Наредител-име", 0},
    {0, 11, u"IBAN на наредителя", 0},
    {27, 11, u"BIC на банката на наредителя", 0.2},
    {0, 12, u"Платежна система", 0},
    {17, 12, u"Такси*", 0},
    {29, 12, u"Дата на изпълнение", 0.2},
    {0, 13, u"*Такси: 1 - за сметка на наредителя; 2 - споделена; 3 - за сметка на получателя", 0.2},
    {0, 15, u"Данни за наредителя", 0},
    {18, 15, u"Данни за получателя", 0},
    {0, 16, u"Държава на наредителя", 0.25},
    {18, 16, u"Държава на получателя", 0.25},
    {0, 17, u"Адрес на наредителя", 0.25},
    {18, 17, u"Адрес на получателя", 0.25},
    {0, 18, u"Описание на икономическата същност на превода", 0},
    {25, 20, u"Номер от БНБ", 0.2},
};

// Thick group marks: both IBANs in fours, leva from stotinki, the execution date,
// the central bank number 1-3-4-2.
constexpr OrderMark kMarks[] = {{4, 2},  {8, 2},  {12, 2}, {16, 2}, {20, 2}, {33, 4},  {4, 8},   {8, 8},
                                {12, 8}, {16, 8}, {20, 8}, {31, 9}, {33, 9}, {26, 17}, {29, 17}, {33, 17}};

// Fields of the payee and of the payment details.
constexpr FieldRow kPayeeFields[] = {
    {u"ИМЕ", u"T", u"CONTRACTOR", u"Replicate(\"X\",35)", 35, 1.5, 9.5656, 11.9, ALIGN_SPREAD},
    {u"IBAN", nullptr, nullptr, u"Replicate(\"X\",22)", 22, 1.5, 8.999, 7.48, ALIGN_SPREAD},
    {u"BIC ПОЛ", nullptr, nullptr, u"Replicate(\"X\",8)", 8, 9.66, 8.999, 2.72, ALIGN_SPREAD},
    {u"СИВО3", nullptr, nullptr, u"Replicate(\"X\",3)", 3, 12.38, 8.999, 1.02, ALIGN_SPREAD},
};
constexpr FieldRow kDetailFields[] = {
    {u"ОСНОВАНИЕ", u"T", u"REASON", u"Replicate(\"X\",50)", 50, 1.5, 7.2992, 11.9, ALIGN_LEFT},
    {u"ОЩЕ", nullptr, nullptr, u"Replicate(\"X\",50)", 50, 1.5, 6.7326, 11.9, ALIGN_LEFT},
    {u"НАРЕДИТЕЛ", nullptr, nullptr, u"Replicate(\"X\",35)", 35, 1.5, 6.166, 11.9, ALIGN_SPREAD},
};

}  // namespace

std::unique_ptr<ReportEngineDocument> buildPnkpTemplate() {
    FormBuilder b(QStringLiteral("Преводно нареждане за кредитен превод"), QStringLiteral("13.90"),
                  QStringLiteral("12.61530"));

    addOrderBankLines(b, rowY);

    // The grey box of СИВО3: 16 strips from grey level 224 at the bottom to 254 at the top.
    for (int i = 0; i <= 15; ++i) {
        const int level = 224 + 2 * i;
        b.shade(QStringLiteral("Затъмнено поле Бъгав проектант") + num(i), 12.38, 8.999 + (kRow * i) / 16,
                1.02, kRow / 16, rgb(level, level, level));
    }
    b.frame(QStringLiteral("Плътна бъгав проектант"), 12.38, 8.999, 1.02, kRow);
    b.frame(QStringLiteral("Плътна рамка основна"), 1.5, 5.0328, 11.9, 5.0994);

    int i = 0;
    for (int a : {1, 3, 7})
        b.grid(QStringLiteral("Ред на документа ") + num(++i), 1.5, blockRowY(a), 11.9, 0.2833, kOrderCell);
    for (i = 1; i <= 9; ++i)
        b.line(QStringLiteral("Ред на документа") + num(i), 1.5, 4.4662 + kRow * i, 11.9, 0);

    addOrderBankLabels(b, 3.2, 3.4, 11.0988, 10.5322, 9.9656);
    addOrderCaptions(b, kCaptions, rowY);
    addOrderMarks(b, kMarks, blockRowY);
    addTransferOrderBody(b, 9.66, 3.74, QStringLiteral("за кредитен превод"));

    // The footer between the main block and the supplementary section.
    b.footer(1.5, 4.4662, 11.9, 0.3, 0.2);

    addSupplementarySection(b);
    addTransferOrderFields(b, kPayeeFields, kDetailFields);
    addLiabilityDeclaration(b);
    b.cutFrame(13.9, 12.6153);
    return b.take();
}

void GENPNKP() {
    saveTemplate(buildPnkpTemplate(), QStringLiteral("PNKP"));
}
