// The direct debit order ("Преводно нареждане за директен дебит"), 13.9 x
// 12.6153 cm: 20 rows of 0.5666 cm, 35 cells of 0.34 cm; bank block (rows 1-3),
// framed main body (rows 4-12), legend and footer (rows 13-14) and the framed
// supplementary section (rows 15-20).

#include "templates/TemplateElements.h"
#include "templates/TemplateGenerators.h"
#include "templates/TransferOrderParts.h"

using namespace tpl;

namespace {

constexpr double kRow = kOrderRow;

// Lower edge of row r (1 to 20, from the top).
double rowY(int r) {
    return 11.832 - kRow * r;
}

constexpr OrderCaption kCaptions[] = {
    {0, 1, u"До", 0.3},
    {0, 2, u"Клон", 0.3},
    {0, 3, u"Адрес", 0.3},
    {0, 4, u"Платец - име на платеца", 0},
    {0, 5, u"IBAN на платеца", 0},
    {27, 5, u"BIC на банката на платеца", 0.2},
    {0, 6, u"При банка - име на банката на платеца", 0},
    {20, 7, u"Вид валута", 0.18},
    {23, 7, u"Сума", 0},
    {0, 8, u"Основание за превод - информация за платеца", 0},
    {0, 9, u"Още пояснения", 0},
    {0, 10, u"Получател-име", 0},
    {0, 11, u"IBAN на получателя", 0},
    {27, 11, u"BIC на банката на получателя", 0.2},
    {0, 12, u"Платежна система", 0},
    {17, 12, u"Такси*", 0},
    {29, 12, u"Дата на изпълнение", 0.2},
    {0, 13, u"*Такси: 1 - за сметка на наредителя; 2 - споделена; 3 - за сметка на получателя", 0.2},
    {0, 15, u"Данни за наредителя", 0},
    {18, 15, u"Данни за платеца", 0},
    {0, 16, u"Държава на наредителя", 0.25},
    {18, 16, u"Държава на платеца", 0.25},
    {0, 17, u"Адрес на наредителя", 0.25},
    {18, 17, u"Адрес на платеца", 0.25},
    {0, 18, u"Описание на икономическата същност на превода", 0},
    {25, 20, u"Номер от БНБ", 0.2},
};

// Thick group marks: both IBANs in fours, leva from stotinki, the execution date,
// the central bank number.
constexpr OrderMark kTicks[] = {{4, 5},   {8, 5},   {12, 5},  {16, 5},  {20, 5},  {33, 7},
                                {4, 11},  {8, 11},  {12, 11}, {16, 11}, {20, 11}, {31, 12},
                                {33, 12}, {26, 20}, {29, 20}, {33, 20}};

// Fields of the payee and of the payment details.
constexpr FieldRow kPayeeFields[] = {
    {u"ИМЕ", u"T", u"BUDGET", u"Replicate(\"X\",35)", 35, 1.5, 9.5656, 11.9, ALIGN_SPREAD},
    {u"IBAN", nullptr, nullptr, u"Replicate(\"X\",22)", 22, 1.5, 8.999, 7.48, ALIGN_SPREAD},
    {u"BIC ПОЛ", nullptr, nullptr, u"Replicate(\"X\",8)", 8, 10.68, 8.999, 2.72, ALIGN_SPREAD},
};
constexpr FieldRow kDetailFields[] = {
    {u"ОСН1", nullptr, nullptr, u"Replicate(\"X\",13)", 13, 1.5, 7.2992, 4.42, ALIGN_SPREAD},
    {u"ОСН2", u"T", u"PAYMENT", u"Replicate(\"X\",6)", 6, 6.26, 7.2992, 2.04, ALIGN_SPREAD},
    {u"ОСН3", nullptr, nullptr, u"Replicate(\"X\",14)", 14, 8.64, 7.2992, 4.76, ALIGN_SPREAD},
    {u"ОЩЕ1", nullptr, nullptr, u"Replicate(\"X\",6)", 6, 1.5, 6.7326, 2.04, ALIGN_SPREAD},
    {u"ОЩЕ2", nullptr, nullptr, u"Replicate(\"X\",6)", 6, 3.88, 6.7326, 2.04, ALIGN_SPREAD},
    {u"ОЩЕ3", nullptr, nullptr, u"Replicate(\"X\",5)", 5, 6.26, 6.7326, 1.7, ALIGN_SPREAD},
    {u"ОЩЕ4", nullptr, nullptr, u"Replicate(\"X\",15)", 15, 8.3, 6.7326, 5.1, ALIGN_SPREAD},
    {u"ПОЛУЧАТЕЛ", nullptr, nullptr, u"Replicate(\"X\",35)", 35, 1.5, 6.166, 11.9, ALIGN_SPREAD},
};

}  // namespace

std::unique_ptr<ReportEngineDocument> buildPnddTemplate() {
    FormBuilder b(QStringLiteral("Преводно нареждане за директен дебит"), QStringLiteral("13.90"),
                  QStringLiteral("12.61530"));

    addOrderBankLines(b, rowY);

    b.frame(QStringLiteral("Плътна рамка основна"), 1.5, rowY(12), 11.9, 5.0994);

    int k = 0;
    for (int row : {4, 6, 8, 9, 10})
        b.grid(QStringLiteral("Ред на документа ") + num(++k), 1.5, rowY(row), 11.9, 0.2833, kOrderCell);
    for (int i = 1; i <= 9; ++i)
        b.line(QStringLiteral("Ред на документа") + num(i), 1.5, rowY(13 - i), 11.9, 0);

    addOrderBankLabels(b, 3.2, 3.4, 11.0988, 10.5322, 9.9656);
    addOrderCaptions(b, kCaptions, rowY);
    addOrderMarks(b, kTicks, rowY);
    addTransferOrderBody(b, 10.68, 2.72, QStringLiteral("за директен дебит"));

    // The footer in row 13 below the fee legend, as on the credit transfer order.
    b.footer(1.5, 4.4662, 11.9, 0.3, 0.2);

    addSupplementarySection(b);
    addTransferOrderFields(b, kPayeeFields, kDetailFields);
    addLiabilityDeclaration(b);
    b.cutFrame(13.9, 12.6153);
    return b.take();
}

void GENPNDD() {
    saveTemplate(buildPnddTemplate(), QStringLiteral("PNDD"));
}
