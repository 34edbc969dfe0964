// The budget payment order or deposit slip, single-line form ("Пр.
// нареждане/вн.бележка за плащане към бюджета"), 13.9 x 11.4821 cm: 18 rows of
// 0.5666 cm, 35 cells of 0.34 cm; rows 1 to 3 are the bank block, rows 4 to 18
// the framed body.

#include "templates/TemplateElements.h"
#include "templates/TemplateGenerators.h"
#include "templates/TransferOrderParts.h"

using namespace tpl;

namespace {

// kCell and kRow alias the shared order-form cell and row sizes. Every computed x, width and y
// below is built from them, and the literal positions in the field tables agree with 0.34 and
// 0.5666: for example, BIC ПОЛ at 10.68 = 1.5 + 27 × 0.34.
constexpr double kCell = kOrderCell;
constexpr double kRow = kOrderRow;

// Lower line of row r (1 to 18, from the top).
double rowY(int r) {
    // Rows count down from the top. Row 18 gives 0.5, the bottom of the body frame. Row 4 gives
    // 0.5 + 14 × 0.5666 = 8.4324, the y of the ИМЕ field. Row 3 gives 8.999, the top of that
    // frame.
    return 0.5 + kRow * (18 - r);
}

// Each caption is {column, form row, text, font size} and is placed by addOrderCaptions through
// rowY. Row 12 has no caption here; its period labels are drawn from kBody instead.
constexpr OrderCaption kCaptions[] = {
    {0, 1, u"До", 0.3},
    {0, 2, u"Клон", 0.3},
    {0, 3, u"Адрес", 0.3},
    {0, 4, u"Платете на - име на получателя", 0},
    {0, 5, u"IBAN на получателя", 0},
    {27, 5, u"BIC на банката на получателя", 0.2},
    {0, 6, u"При банка - име на банката на получателя", 0},
    {29, 6, u"Вид плащане***", 0},
    {20, 7, u"Вид валута", 0.2},
    {23, 7, u"Сума", 0},
    {0, 8, u"Сума с думи", 0},
    {0, 9, u"Основание за плащане", 0},
    {0, 10, u"Още пояснения", 0},
    {0, 11, u"Вид* и номер на документа, по който се плаща", 0},
    {27, 11, u"Дата(ддммггг) на документа", 0.2},
    {0, 13, u"Задължено лице - наименование на юридическото лице или трите имена на физическото лице", 0},
    {0, 14, u"БУЛСТАТ на задълженото лице", 0},
    {15, 14, u"ЕГН на задълженото лице", 0},
    {25, 14, u"ЛНЧ на задълженото лице", 0},
    {0, 15, u"Наредител - наименование на юридическото лице или трите имена на физическото лице", 0},
    {0, 16, u"IBAN на наредителя", 0},
    {27, 16, u"BIC на банката на наредителя", 0.2},
    {0, 17, u"Платежна система", 0},
    {15, 17, u"Такси**", 0},
    {18, 17, u"Дата на изпълнение", 0.2},
    {29, 17, u"Вид плащане ***", 0},
    {0, 18, u"Счетоводител", 0},
    {17, 18, u"Касиер", 0},
};

// A column and a form row, used only for the one-row vertical separators.
struct ColumnRow {
    int column;
    int row;
};
// One-row separators and the thick ticks between digit groups.
constexpr ColumnRow kSeparators[] = {{30, 4},  {18, 11}, {27, 11}, {7, 12},
                                     {15, 12}, {27, 12}, {30, 13}, {17, 18}};
// Ticks 4 to 20 in rows 5 and 16 split the 22-character IBANs into groups of four. {33, 7} stands
// where СТОТИНКИ starts (12.72 = 1.5 + 33 × 0.34). {1, 11} divides the one-cell ВИД* field from
// НОМЕР at 1.84.
constexpr OrderMark kTicks[] = {{4, 5},  {8, 5},   {12, 5},  {16, 5},  {20, 5}, {4, 16},
                                {8, 16}, {12, 16}, {16, 16}, {20, 16}, {33, 7}, {1, 11}};

// The body's strips, frames and texts, in drawing order.
enum class Kind { Strip, Frame, Foreigner, Title, PeriodFrom, PeriodTo };
// One drawn element of the body. The loop in buildPnvbTemplate takes x from column, y from
// rowY(row) and width as cells × 0.34; name becomes the element name unchanged.
struct BodyPiece {
    const char16_t* name;
    Kind kind;
    int column;
    int row;
    int cells;
};
// Order matters: every frame comes after the strips of its row, so thick frame lines are drawn
// after the thin cell divisions. For example, "Плътна рамка Сума" at column 23 with 12 cells is
// 4.08 wide from 9.32, covering ЛЕВА (9.32, 3.4) and СТОТИНКИ (12.72, 0.68) exactly.
constexpr BodyPiece kBody[] = {
    {u"Грид на ред 1", Kind::Strip, 0, 4, 30},
    {u"Текст - Чуждестранно лице 1", Kind::Foreigner, 30, 4, 5},
    {u"Грид на ред 2 1", Kind::Strip, 0, 5, 22},
    {u"Грид на ред 2 2", Kind::Strip, 27, 5, 8},
    {u"Плътна рамка ИБАН", Kind::Frame, 0, 5, 22},
    {u"Плътна рамка БИК", Kind::Frame, 27, 5, 8},
    {u"Плътна рамка Вид плащане", Kind::Frame, 29, 6, 6},
    {u"Текст - PNVB", Kind::Title, 0, 7, 20},
    {u"Грид на ред 4", Kind::Strip, 20, 7, 15},
    {u"Плътна вид валута", Kind::Frame, 20, 7, 3},
    {u"Плътна рамка Сума", Kind::Frame, 23, 7, 12},
    {u"Грид на ред 81", Kind::Strip, 0, 11, 18},
    {u"Грид на ред 82", Kind::Strip, 27, 11, 8},
    {u"Текст - Период за който се плаща", Kind::PeriodFrom, 0, 12, 7},
    {u"Грид на ред 91", Kind::Strip, 7, 12, 8},
    {u"Грид на ред 92", Kind::Strip, 27, 12, 8},
    {u"Текст - Период за който се плаща - до дата", Kind::PeriodTo, 20, 12, 7},
    {u"Текст - Чуждестранно лице 2", Kind::Foreigner, 30, 13, 5},
    {u"Грид на ред 10", Kind::Strip, 0, 13, 30},
    {u"Грид на ред 11 1", Kind::Strip, 0, 14, 13},
    {u"Грид на ред 11 2", Kind::Strip, 15, 14, 10},
    {u"Грид на ред 11 3", Kind::Strip, 25, 14, 10},
    {u"Плътна рамка БУЛСТАТ", Kind::Frame, 0, 14, 13},
    {u"Плътна рамка ЕГН", Kind::Frame, 15, 14, 10},
    {u"Плътна рамка ЛНЧ", Kind::Frame, 25, 14, 10},
    {u"Грид на ред 13 1", Kind::Strip, 0, 16, 22},
    {u"Грид на ред 13 2", Kind::Strip, 27, 16, 8},
    {u"Плътна рамка ИБАН 13", Kind::Frame, 0, 16, 22},
    {u"Плътна рамка БИК 13", Kind::Frame, 27, 16, 8},
    {u"Грид на ред 14 1", Kind::Strip, 0, 17, 24},
    {u"Грид на ред 14 2", Kind::Strip, 29, 17, 6},
    {u"Плътна рамка Платежна система", Kind::Frame, 0, 17, 15},
    {u"Плътна рамка Такси", Kind::Frame, 15, 17, 3},
    {u"Плътна рамка Дата на изплълнение", Kind::Frame, 18, 17, 6},
    {u"Плътна рамка Вид плащане долу", Kind::Frame, 29, 17, 6},
};

// The fields above and below the amount in words.
constexpr FieldRow kFieldsAboveWords[] = {
    {u"ДО БАНКА", u"T", u"BANK", u"Replicate(\"X\",30)", 30, 2.52, 10.4322, 4.42, ALIGN_LEFT},
    {u"КЛОН", nullptr, nullptr, u"Replicate(\"X\",30)", 30, 2.52, 9.8656, 4.42, ALIGN_LEFT},
    {u"АДРЕС", nullptr, nullptr, u"Replicate(\"X\",30)", 30, 2.52, 9.299, 4.42, ALIGN_LEFT},
    {u"ДАТА", u"D", nullptr, u"\"@D\"", 10, 10.34, 9.8656, 1.36, ALIGN_CENTER},
    {u"ИМЕ", u"T", u"BUDGET", u"Replicate(\"X\",30)", 30, 1.5, 8.4324, 10.2, ALIGN_SPREAD},
    {u"IBAN", nullptr, nullptr, u"Replicate(\"X\",22)", 22, 1.5, 7.8658, 7.48, ALIGN_SPREAD},
    {u"BIC ПОЛ", nullptr, nullptr, u"Replicate(\"X\",8)", 8, 10.68, 7.8658, 2.72, ALIGN_SPREAD},
    {u"ПРИ БАНКА", nullptr, nullptr, u"Replicate(\"X\",29)", 29, 1.5, 7.2992, 9.86, ALIGN_SPREAD},
    {u"ВИД_ПЛАЩ1", u"T", u"PAYMENT", u"Replicate(\"X\",6)", 6, 11.36, 7.2992, 2.04, ALIGN_SPREAD},
    {u"ВИД ВАЛУТА", u"T", u"CURRENCY", u"Replicate(\"A\",3)", 3, 8.3, 6.7326, 1.02, ALIGN_SPREAD},
    {u"ЛЕВА", u"N", nullptr, u"\"9999999999\"", 10, 9.32, 6.7326, 3.4, ALIGN_SPREAD},
    {u"СТОТИНКИ", u"N", nullptr, u"\"99\"", 2, 12.72, 6.7326, 0.68, ALIGN_SPREAD},
};
// Fields of rows 9 to 18, below the amount in words. Each y is its row's lower line, e.g.
// ОСНОВАНИЕ at 5.5994 = rowY(9). Each x and width follow the cells, e.g. ЕГН at 6.6 = 1.5 + 15
// cells, 10 cells wide.
constexpr FieldRow kFieldsBelowWords[] = {
    {u"ОСНОВАНИЕ", u"T", u"REASON", u"Replicate(\"X\",50)", 50, 1.5, 5.5994, 11.9, ALIGN_LEFT},
    {u"ОЩЕ", nullptr, nullptr, u"Replicate(\"X\",50)", 50, 1.5, 5.0328, 11.9, ALIGN_LEFT},
    {u"ВИД*", u"T", u"TDOC", u"Replicate(\"9\",1)", 1, 1.5, 4.4662, 0.34, ALIGN_SPREAD},
    {u"НОМЕР", nullptr, nullptr, u"Replicate(\"X\",17)", 17, 1.84, 4.4662, 5.78, ALIGN_LEFT},
    {u"ДАТА_ДК", u"D", nullptr, u"\"@D\"", 8, 10.68, 4.4662, 2.72, ALIGN_SPREAD},
    {u"ДАТА_ОТ", u"D", nullptr, u"\"@D\"", 8, 3.88, 3.8996, 2.72, ALIGN_SPREAD},
    {u"ДАТА_ДО", u"D", nullptr, u"\"@D\"", 8, 10.68, 3.8996, 2.72, ALIGN_SPREAD},
    {u"ЗАДЪЛЖЕНО", nullptr, nullptr, u"Replicate(\"X\",30)", 30, 1.5, 3.333, 10.2, ALIGN_SPREAD},
    {u"БУЛСТАТ", nullptr, nullptr, u"Replicate(\"X\",13)", 13, 1.5, 2.7664, 4.42, ALIGN_SPREAD},
    {u"ЕГН", nullptr, nullptr, u"Replicate(\"X\",10)", 10, 6.6, 2.7664, 3.4, ALIGN_SPREAD},
    {u"ЛНЧ", nullptr, nullptr, u"Replicate(\"X\",10)", 10, 10.0, 2.7664, 3.4, ALIGN_SPREAD},
    {u"НАРЕДИТЕЛ", nullptr, nullptr, u"Replicate(\"X\",35)", 35, 1.5, 2.1998, 11.9, ALIGN_SPREAD},
    {u"IBAN_OUR", nullptr, nullptr, u"Replicate(\"X\",22)", 22, 1.5, 1.6332, 7.48, ALIGN_SPREAD},
    {u"BIC_OUR", nullptr, nullptr, u"Replicate(\"X\",8)", 8, 10.68, 1.6332, 2.72, ALIGN_SPREAD},
    {u"Платежна", nullptr, nullptr, u"Replicate(\"X\",15)", 15, 1.5, 1.0666, 5.1, ALIGN_SPREAD},
    {u"ДАТА_ИЗП", u"D", nullptr, u"\"@D\"", 6, 7.62, 1.0666, 2.04, ALIGN_SPREAD},
    {u"ВИД_ПЛАЩ2", nullptr, nullptr, u"Replicate(\"X\",6)", 6, 11.36, 1.0666, 2.04, ALIGN_SPREAD},
};

}  // namespace

// Builds the form in one FormBuilder: bank lines, body frame and rules, captions, separators and
// ticks, the kBody pieces, then data fields, the fixed fees text, footer and cut frame. take()
// hands the finished document to the caller.
std::unique_ptr<ReportEngineDocument> buildPnvbTemplate() {
    // The page size strings, 13.90 by 11.48210 cm, match the cutFrame size given at the end.
    FormBuilder b(QStringLiteral("Пр. нареждане/вн.бележка за плащане към бюджета"), QStringLiteral("13.90"),
                  QStringLiteral("11.48210"));

    addOrderBankLines(b, rowY);

    // The height 8.499 is 15 rows of 0.5666, so the frame runs from 0.5 up to 8.999, the lower
    // line of row 3, and encloses rows 4 to 18.
    b.frame(QStringLiteral("Плътна рамка 1"), 1.5, 0.5, 11.9, 8.499);
    // Full-width cell strips for rows 6 and 15, half a row (0.2833) tall above the row's lower
    // line; other rows get their strips from kBody.
    b.grid(QStringLiteral("Ред на документа 1"), 1.5, rowY(6), 11.9, 0.2833, kCell);
    b.grid(QStringLiteral("Ред на документа 2"), 1.5, rowY(15), 11.9, 0.2833, kCell);
    // For i = 1 to 15, y = rowY(18 − i): the first line falls between rows 17 and 18, and the last
    // at 8.999 coincides with the frame's top edge.
    for (int i = 1; i <= 15; ++i)
        b.line(QStringLiteral("Ред на документа") + num(i), 1.5, 0.5 + kRow * i, 11.9, 0);

    // Labels hanging under the writing lines of the bank block.
    addOrderBankLabels(b, 3.2, 3.4, 9.9656, 9.399, 8.8324);
    addOrderCaptions(b, kCaptions, rowY);

    int i = 0;
    // Each separator is a vertical line one row tall, rising from its row's lower line. For
    // example, {30, 4} splits the row-4 name strip from the foreign-person note in columns 30 to
    // 34.
    for (const ColumnRow& s : kSeparators)
        b.line(QStringLiteral("Вертикална линия ") + num(++i), orderColumnX(s.column), rowY(s.row), 0, kRow);
    addOrderMarks(b, kTicks, rowY);

    // Turns each table entry into one element. The switch names all six Kind values and has no
    // default, so a new Kind added without a case here would draw nothing.
    for (const BodyPiece& p : kBody) {
        const QString name = QString::fromUtf16(p.name);
        const double x = orderColumnX(p.column);
        const double y = rowY(p.row);
        const double w = p.cells * kCell;
        switch (p.kind) {
            case Kind::Strip:
                // Strips are half a row tall, while frames and texts take the full row height.
                b.grid(name, x, y, w, 0.2833, kCell);
                break;
            case Kind::Frame:
                b.frame(name, x, y, w, kRow);
                break;
            case Kind::Foreigner:
                // The same wording serves both Foreigner pieces, rows 4 and 13.
                b.text(name, QStringLiteral("Чуждестранно лице\r\nпо смисъла\r\nВалутния закон"), x, y, w,
                       kRow, 0.2, ALIGN_CENTER, ALIGN_MIDDLE);
                break;
            case Kind::Title:
                b.text(name,
                       QStringLiteral("ПРЕВОДНО НАРЕЖДАНЕ / ВНОСНА БЕЛЕЖКА\r\nза плащане от/към бюджета"), x,
                       y, w, kRow, 0.3, ALIGN_CENTER, ALIGN_MIDDLE, 0, true);
                break;
            case Kind::PeriodFrom:
                b.text(name, QStringLiteral("Период, за който се плаща\r\nОт дата (ддммгггг)"), x, y, w, kRow,
                       0.2, ALIGN_CENTER, ALIGN_MIDDLE);
                break;
            case Kind::PeriodTo:
                b.text(name, QStringLiteral("До дата (ддммгггг)"), x, y, w, kRow, 0.25, ALIGN_CENTER,
                       ALIGN_MIDDLE);
                break;
        }
    }

    // The field height 0.39662 is 0.7 of a row, so each field stands on its row's lower line
    // without reaching the line above.
    b.fields(kFieldsAboveWords, 0.39662);
    // An element named "С ДУМИ" with empty text, on the lower line of row 8 (6.166 = rowY(8)),
    // whose caption is "Сума с думи". Its y lies between the two field tables.
    b.text(QStringLiteral("С ДУМИ"), QString(), 1.5, 6.166, 11.9, kRow, 0.3, ALIGN_LEFT, ALIGN_BOTTOM, 0.1);
    b.fields(kFieldsBelowWords, 0.39662);

    // The fixed fees code, one digit per framed cell of row 17.
    b.text(QStringLiteral("Такси - 001"), QStringLiteral("001"), 6.6, 1.1666, 1.02, kRow, 0.3, ALIGN_SPREAD,
           ALIGN_BOTTOM, 0, true);

    // The footer goes at 0.2, below the frame's bottom edge at 0.5.
    b.footer(1.5, 0.2, 11.9, 0.3, 0.2);
    // Cut marks at the full page size given to the FormBuilder.
    b.cutFrame(13.9, 11.4821);
    return b.take();
}

// Builds the single-line budget form and saves it under the name "PNVB".
void GENPNVB() {
    saveTemplate(buildPnvbTemplate(), QStringLiteral("PNVB"));
}
