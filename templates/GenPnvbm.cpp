// The multi-line budget payment order ("Пр.нар./вн.бел. за пл. към бюджета
// (многоредово)"), 13.9 x 17.7147 cm: 29 rows of 0.5666 cm, 35 cells of 0.34 cm,
// four payment parts of four rows each. Most of the layout comes from five
// tables walked in loops.

#include "templates/TemplateElements.h"
#include "templates/TemplateGenerators.h"
#include "templates/TransferOrderParts.h"

using namespace tpl;

namespace {

// Aliases of the shared cell and row sizes. Computed positions use them, and the literal field
// positions match 0.34 and 0.5666.
constexpr double kCell = kOrderCell;
constexpr double kRow = kOrderRow;

// Lower edge of form row r (1 to 29, from the top) and of body row g (1 to 26).
double formRowY(int r) {
    // Form rows count from the top; row 29 gives 16.9314 − 29 × 0.5666 = 0.5, the bottom of the
    // body frame.
    return 16.9314 - r * kRow;
}
// Body row g is form row g + 3: bodyRowY(1) = 0.5 + 25 × 0.5666 = 14.665 = formRowY(4). kGrids and
// kFrames use body rows, while ticks, captions and texts use form rows.
double bodyRowY(int g) {
    return 0.5 + (26 - g) * kRow;
}

// The row comes before the column here, unlike in Caption and Block.
struct Span {
    int row;
    int column;
    int cells;
};

// Cell strips, {body row, column, cells}.
constexpr Span kGrids[] = {{1, 0, 30},  {2, 0, 22},   {2, 27, 8},  {3, 0, 35},   {4, 20, 15}, {6, 17, 18},
                           {9, 0, 35},  {10, 17, 18}, {13, 0, 35}, {14, 17, 18}, {17, 0, 35}, {18, 17, 18},
                           {21, 0, 35}, {22, 0, 30},  {23, 0, 13}, {23, 15, 20}, {24, 0, 35}, {25, 0, 22},
                           {25, 27, 8}, {26, 0, 24},  {26, 29, 6}};

// Thick frames, {body row, column, cells}.
constexpr Span kFrames[] = {
    {1, 30, 5},   {2, 0, 22},   {2, 27, 8},   {3, 29, 6},   {4, 20, 3},   {4, 23, 12},  {6, 0, 1},
    {6, 17, 6},   {6, 23, 12},  {9, 0, 2},    {9, 13, 6},   {9, 19, 16},  {10, 0, 1},   {10, 17, 6},
    {10, 23, 12}, {13, 0, 2},   {13, 13, 6},  {13, 19, 16}, {14, 0, 1},   {14, 17, 6},  {14, 23, 12},
    {17, 0, 2},   {17, 13, 6},  {17, 19, 16}, {18, 0, 1},   {18, 17, 6},  {18, 23, 12}, {21, 0, 2},
    {21, 13, 6},  {21, 19, 16}, {22, 30, 5},  {23, 0, 13},  {23, 15, 10}, {23, 25, 10}, {25, 0, 22},
    {25, 27, 8},  {26, 0, 15},  {26, 15, 3},  {26, 18, 6},  {26, 29, 6},
};

// Thick ticks, {form row, column, length in rows}.
struct Tick {
    int row;
    int column;
    // Length as a fraction of a row: 0.5 draws 0.2833 and 0.6 draws 0.34.
    double rows;
};
// Rows 12, 16, 20 and 24 repeat one column pattern on each payment part's document row. Rows 5 and
// 28 split the IBANs into fours. Column 33 in rows 7, 9, 13, 17 and 21 marks the stotinki field
// (12.72 = 1.5 + 33 × 0.34) of the total and of each part's amount.
constexpr Tick kTicks[] = {
    {5, 4, 0.5},   {5, 8, 0.5},   {5, 12, 0.5},  {5, 16, 0.5},  {5, 20, 0.5},  {7, 33, 0.6},  {9, 33, 0.5},
    {12, 15, 0.5}, {12, 17, 0.5}, {12, 21, 0.5}, {12, 23, 0.5}, {12, 27, 0.6}, {12, 29, 0.5}, {12, 31, 0.5},
    {13, 33, 0.5}, {16, 15, 0.5}, {16, 17, 0.5}, {16, 21, 0.5}, {16, 23, 0.5}, {16, 27, 0.6}, {16, 29, 0.5},
    {16, 31, 0.5}, {17, 33, 0.5}, {20, 15, 0.5}, {20, 17, 0.5}, {20, 21, 0.5}, {20, 23, 0.5}, {20, 27, 0.6},
    {20, 29, 0.5}, {20, 31, 0.5}, {21, 33, 0.5}, {24, 15, 0.5}, {24, 17, 0.5}, {24, 21, 0.5}, {24, 23, 0.5},
    {24, 27, 0.6}, {24, 29, 0.5}, {24, 31, 0.5}, {28, 4, 0.5},  {28, 8, 0.5},  {28, 12, 0.5}, {28, 16, 0.5},
    {28, 20, 0.5}, {29, 20, 0.5}, {29, 22, 0.5},
};

// Captions, {column, form row, text, font size (0: none, 0.25 is used)}.
struct Caption {
    int column;
    int row;
    const char16_t* text;
    // 0 selects the default size of 0.25 in the caption loop.
    double fontSize;
};
// Position matters: the loop gives special layout to entries 1 to 3 and to entry 9 ("Вид валута")
// by index. Inserting or reordering entries above them moves that layout onto other captions.
constexpr Caption kCaptions[] = {
    {0, 1, u"До", 0},
    {0, 2, u"Клон", 0},
    {0, 3, u"Адрес", 0},
    {0, 4, u"Платете на - име на получателя", 0},
    {0, 5, u"IBAN на получателя", 0},
    {27, 5, u"BIC на получателя", 0},
    {0, 6, u"При банка - име на банката на получателя", 0},
    {29, 6, u"Вид плащане***", 0},
    {20, 7, u"Вид валута", 0.2},
    {23, 7, u"Обща сума", 0},
    {0, 8, u"Сума с думи", 0},
    {17, 9, u"Вид плащане***", 0},
    {23, 9, u"Сума", 0},
    {17, 13, u"Вид плащане***", 0},
    {23, 13, u"Сума", 0},
    {17, 17, u"Вид плащане***", 0},
    {23, 17, u"Сума", 0},
    {17, 21, u"Вид плащане***", 0},
    {23, 21, u"Сума", 0},
    {0, 10, u"Основание за плащане", 0},
    {0, 11, u"Още пояснения", 0},
    {2, 12, u"№ на документа", 0},
    {13, 12, u"Дата на документа", 0.24},
    {0, 14, u"Основание за плащане", 0},
    {0, 15, u"Още пояснения", 0},
    {2, 16, u"№ на документа", 0},
    {13, 16, u"Дата на документа", 0.24},
    {0, 18, u"Основание за плащане", 0},
    {0, 19, u"Още пояснения", 0},
    {2, 20, u"№ на документа", 0},
    {13, 20, u"Дата на документа", 0.24},
    {0, 22, u"Основание за плащане", 0},
    {0, 23, u"Още пояснения", 0},
    {2, 24, u"№ на документа", 0},
    {13, 24, u"Дата на документа", 0.24},
    {0, 12, u"Вид док.*", 0.19},
    {0, 16, u"Вид док.*", 0.19},
    {0, 20, u"Вид док.*", 0.19},
    {0, 24, u"Вид док.*", 0.19},
    {0, 25, u"Задължено лице - наименование на юридическото лице/трите имена на физическото лице", 0},
    {0, 26, u"БУЛСТАТ", 0},
    {15, 26, u"ЕГН", 0},
    {25, 26, u"ЛНЧ", 0},
    {0, 27, u"Наименование/име на наредителя/вносителя", 0},
    {0, 28, u"IBAN на наредителя", 0},
    {27, 28, u"BIC на наредителя", 0},
    {0, 29, u"Платежна система", 0},
    {15, 29, u"Такси**", 0},
    {18, 29, u"Дата на изпълнение", 0.24},
    {29, 29, u"Вид плащане***", 0},
};

// Texts, {column, form row, cells, text, font size (0: none, 0.25 is used)}.
struct Block {
    int column;
    int row;
    int cells;
    const char16_t* text;
    // 0 selects the default size of 0.25 in the text loop.
    double fontSize;
};
// The title is the second entry; the loop passes true as the last text argument only for index 2,
// so its position must stay.
constexpr Block kTexts[] = {
    {30, 4, 5, u"Чуждестранно лице\r\nпо смисъла на\r\nВалутния закон", 0.21},
    {0, 7, 20, u"ПРЕВОДНО НАРЕЖДАНЕ / ВНОСНА БЕЛЕЖКА\r\nза плащане от/към бюджета", 0.28},
    {0, 9, 1, u"1", 0.35},
    {0, 13, 1, u"2", 0.35},
    {0, 17, 1, u"3", 0.35},
    {0, 21, 1, u"4", 0.35},
    {19, 12, 2, u"от дата", 0.2},
    {33, 12, 2, u"до дата", 0.2},
    {19, 16, 2, u"от дата", 0.2},
    {33, 16, 2, u"до дата", 0.2},
    {19, 20, 2, u"от дата", 0.2},
    {33, 20, 2, u"до дата", 0.2},
    {19, 24, 2, u"от дата", 0.2},
    {33, 24, 2, u"до дата", 0.2},
    {19, 12, 16, u"Период, за който се отнася плащането", 0},
    {19, 16, 16, u"Период, за който се отнася плащането", 0},
    {19, 20, 16, u"Период, за който се отнася плащането", 0},
    {19, 24, 16, u"Период, за който се отнася плащането", 0},
    {30, 25, 5, u"Чуждестранно лице\r\nпо смисъла на\r\nВалутния закон", 0.21},
};

// Fields of one payment part: the name stem (followed by the part's digit), the
// row constant k (y = 0.5 + (k - 4 part) x row height) and the rest of EDITFIELD.
struct PartField {
    // Each entry is drawn once per payment part, four times in all, with the part's digit appended
    // to stem.
    const char16_t* stem;
    int length;
    double x;
    // The row constant k is turned into y = 0.5 + (k − 4 × part) × 0.5666.
    int k;
    double width;
    int align;
    const char16_t* type;
    const char16_t* table;
    const char16_t* picture;
};
// СУМА (k 24) lands at 11.832 = formRowY(9) for part 1 and at 5.0328 = formRowY(21) for part 4. k
// 23, 22 and 21 step down one row each, so the document fields sit on the part's fourth row.
constexpr PartField kPartFields[] = {
    {u"ВИД_ПЛАЩ", 6, 7.28, 24, 2.04, ALIGN_SPREAD, u"T", u"PAYMENT", u"Replicate(\"X\",6)"},
    {u"СУМА", 10, 9.32, 24, 3.4, ALIGN_SPREAD, u"N", nullptr, u"\"9999999999\""},
    {u"СТОТ", 2, 12.72, 24, 0.68, ALIGN_SPREAD, u"N", nullptr, u"\"99\""},
    {u"ОСН", 50, 1.5, 23, 11.9, ALIGN_LEFT, u"T", u"REASON", u"Replicate(\"X\",50)"},
    {u"ОЩЕ", 50, 1.5, 22, 11.9, ALIGN_LEFT, nullptr, nullptr, u"Replicate(\"X\",50)"},
    {u"ВИД_ДК*", 1, 1.5, 21, 0.68, ALIGN_LEFT, u"T", u"TDOC", u"Replicate(\"9\",1)"},
    {u"НОМЕР", 11, 2.18, 21, 3.74, ALIGN_SPREAD, nullptr, nullptr, u"Replicate(\"X\",10)"},
    {u"ДАТА_ДК", 6, 5.92, 21, 2.04, ALIGN_SPREAD, u"D", nullptr, u"\"@D\""},
    {u"ДАТА_ОТ", 8, 7.96, 21, 2.72, ALIGN_SPREAD, u"D", nullptr, u"\"@D\""},
    {u"ДАТА_ДО", 8, 10.68, 21, 2.72, ALIGN_SPREAD, u"D", nullptr, u"\"@D\""},
};

// Fields above the payment parts and below them.
constexpr FieldRow kHeadFields[] = {
    {u"ДО БАНКА", u"T", u"BANK", u"Replicate(\"X\",30)", 30, 2.52, 16.6648, 4.42, ALIGN_LEFT},
    {u"КЛОН", nullptr, nullptr, u"Replicate(\"X\",30)", 30, 2.52, 16.0982, 4.42, ALIGN_LEFT},
    {u"АДРЕС", nullptr, nullptr, u"Replicate(\"X\",30)", 30, 2.52, 15.5316, 4.42, ALIGN_LEFT},
    {u"ДАТА", u"D", nullptr, u"\"@D\"", 10, 10.34, 16.0982, 1.36, ALIGN_CENTER},
    {u"ИМЕ", u"T", u"BUDGET", u"Replicate(\"X\",30)", 30, 1.5, 14.665, 10.2, ALIGN_SPREAD},
    {u"IBAN", nullptr, nullptr, u"Replicate(\"X\",22)", 22, 1.5, 14.0984, 7.48, ALIGN_SPREAD},
    {u"BIC ПОЛ", nullptr, nullptr, u"Replicate(\"X\",8)", 8, 10.68, 14.0984, 2.72, ALIGN_SPREAD},
    {u"ПРИ БАНКА", nullptr, nullptr, u"Replicate(\"X\",29)", 29, 1.5, 13.5318, 9.86, ALIGN_SPREAD},
    {u"ВП_СЛУЖ", nullptr, nullptr, u"Replicate(\"X\",6)", 6, 11.36, 13.5318, 2.04, ALIGN_SPREAD},
    {u"ВИД ВАЛУТА", u"T", u"CURRENCY", u"Replicate(\"A\",3)", 3, 8.3, 12.9652, 1.02, ALIGN_SPREAD},
    {u"ЛЕВА", u"N", nullptr, u"\"9999999999\"", 10, 9.32, 12.9652, 3.4, ALIGN_SPREAD},
    {u"СТОТИНКИ", u"N", nullptr, u"\"99\"", 2, 12.72, 12.9652, 0.68, ALIGN_SPREAD},
};
// Fields from form row 25 (ЗАДЪЛЖЕНО at 2.7664 = formRowY(25)) down to row 29 at 0.5, the frame's
// bottom.
constexpr FieldRow kTailFields[] = {
    {u"ЗАДЪЛЖЕНО", nullptr, nullptr, u"Replicate(\"X\",30)", 30, 1.5, 2.7664, 10.2, ALIGN_SPREAD},
    {u"БУЛСТАТ", nullptr, nullptr, u"Replicate(\"X\",13)", 13, 1.5, 2.1998, 4.42, ALIGN_SPREAD},
    {u"ЕГН", nullptr, nullptr, u"Replicate(\"X\",10)", 10, 6.6, 2.1998, 3.4, ALIGN_SPREAD},
    {u"ЛНЧ", nullptr, nullptr, u"Replicate(\"X\",10)", 10, 10.0, 2.1998, 3.4, ALIGN_SPREAD},
    {u"НАРЕДИТЕЛ", nullptr, nullptr, u"Replicate(\"X\",35)", 35, 1.5, 1.6332, 11.9, ALIGN_SPREAD},
    {u"IBAN_OUR", nullptr, nullptr, u"Replicate(\"X\",22)", 22, 1.5, 1.0666, 7.48, ALIGN_SPREAD},
    {u"BIC_OUR", nullptr, nullptr, u"Replicate(\"X\",8)", 8, 10.68, 1.0666, 2.72, ALIGN_SPREAD},
    {u"Платежна", nullptr, nullptr, u"Replicate(\"X\",15)", 15, 1.5, 0.5, 5.1, ALIGN_SPREAD},
    {u"ДАТА_ИЗП", u"D", nullptr, u"\"@D\"", 6, 7.62, 0.5, 2.04, ALIGN_SPREAD},
    {u"ВИД_ПЛ", nullptr, nullptr, u"Replicate(\"X\",6)", 6, 11.36, 0.5, 2.04, ALIGN_SPREAD},
};

}  // namespace

// Builds the form in one FormBuilder: bank lines, frame, strips, row lines, cell frames, captions,
// texts, ticks, then head, part and tail fields, the fees text, footer and cut frame. take() hands
// the document back.
std::unique_ptr<ReportEngineDocument> buildPnvbmTemplate() {
    FormBuilder b(QStringLiteral("Пр.нар./вн.бел. за пл. към бюджета(многоредово)"), QStringLiteral("13.90"),
                  QStringLiteral("17.71470"));

    addOrderBankLines(b, formRowY);

    // The height 14.7316 is 26 rows, so the frame spans from 0.5 up to 15.2316 = formRowY(3).
    b.frame(QStringLiteral("Плътна рамка 1"), 1.5, 0.5, 11.9, 14.7316);

    int i = 0;
    // 21 strips, named 1 to 21 in table order, each half a row tall above its body row's lower
    // edge.
    for (const Span& s : kGrids)
        b.grid(QStringLiteral("Ред на документа ") + num(++i), orderColumnX(s.column), bodyRowY(s.row),
               s.cells * kCell, 0.2833, kCell);

    // Row lines; the thick ones close each payment part and the row of the amount in words.
    for (i = 1; i <= 26; ++i) {
        // y = 0.5 + i × 0.5666 is the lower edge of body row 26 − i. i = 5 gives 3.333, below form
        // row 24, the last row of part 4; i = 9, 13 and 17 close parts 3, 2 and 1. i = 21 gives
        // 12.3986, below form row 8, the amount in words.
        const bool closing = i == 5 || i == 9 || i == 13 || i == 17 || i == 21;
        b.line(QStringLiteral("Линия на документа") + num(i), 1.5, 0.5 + i * kRow, 11.9, 0,
               closing ? thick() : thin());
    }

    // The counter is reused only to number the element names.
    i = 0;
    // Each cell frame is one full row tall, positioned by body row.
    for (const Span& s : kFrames)
        b.frame(QStringLiteral("Плътна рамка на клетка ") + num(++i), orderColumnX(s.column), bodyRowY(s.row),
                s.cells * kCell, kRow);

    // 16.1982 is formRowY(1) − 0.1666; the next two values lie the same distance below rows 2 and
    // 3.
    addOrderBankLabels(b, 2.52, 4.08, 16.1982, 15.6316, 15.065);

    i = 0;
    for (const Caption& c : kCaptions) {
        ++i;
        const QString text = QString::fromUtf16(c.text);
        // The name joins the text and its 1-based table index, e.g. "Текст - До (1)", so duplicate
        // captions still get distinct names.
        const QString name = QStringLiteral("Текст - ") + text + QStringLiteral(" (") + num(i) + u')';
        const double fontSize = c.fontSize > 0 ? c.fontSize : 0.25;
        // Default layout: 0.1 above the row's lower edge, 6 cells wide, aligned left and top.
        double y = formRowY(c.row) + 0.1;
        double width = 2.04;
        int hAlign = ALIGN_LEFT;
        int vAlign = ALIGN_TOP;
        // The first three entries are the bank-block captions "До", "Клон" and "Адрес"; they are
        // right-aligned in 3 cells and raised 0.2.
        if (i <= 3) {
            y = formRowY(c.row) + 0.2;
            width = 1.02;
            hAlign = ALIGN_RIGHT;
            vAlign = ALIGN_MIDDLE;
        }
        // Entry 9 is "Вид валута". The width 1.02 is three cells, the width of its frame {4, 20,
        // 3}.
        if (i == 9) {
            width = 1.02;
            hAlign = ALIGN_CENTER;
        }
        // This rule is matched by text rather than index, so all four "Вид док.*" captions get
        // 0.68, the two cells of the column-0 frames in body rows 9, 13, 17 and 21.
        if (text == u"Вид док.*") {
            width = 0.68;
            hAlign = ALIGN_CENTER;
        }
        b.text(name, text, orderColumnX(c.column), y, width, kRow, fontSize, hAlign, vAlign, 0.1);
    }

    i = 0;
    for (const Block& t : kTexts) {
        ++i;
        const QString text = QString::fromUtf16(t.text);
        QString name = text;
        // Line breaks become spaces, so a multi-line text yields a one-line name.
        name.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        name = QStringLiteral("Текст - ") + name + QStringLiteral(" (") + num(i) + u')';
        double y = formRowY(t.row);
        // The small period labels are raised by 0.08499, which is 0.15 of a row.
        if (text == u"от дата" || text == u"до дата") y += 0.08499;
        // The period heading spans 16 cells and shares its row with the two-cell labels at its
        // ends; top alignment keeps it at the row's upper part.
        const int vAlign = text == u"Период, за който се отнася плащането" ? ALIGN_TOP : ALIGN_MIDDLE;
        b.text(name, text, orderColumnX(t.column), y, t.cells * kCell, kRow,
               t.fontSize > 0 ? t.fontSize : 0.25, ALIGN_CENTER, vAlign, 0, i == 2);
    }

    i = 0;
    // Ticks rise from the form row's lower edge.
    for (const Tick& t : kTicks)
        b.line(QStringLiteral("Дебела линия на документа") + num(++i), orderColumnX(t.column),
               formRowY(t.row), 0, t.rows * kRow, thick());

    // One field height for all fields: 0.7 × 0.5666.
    const double h = 0.39662;
    b.fields(kHeadFields, h);

    // An element named "С ДУМИ" with empty text on the lower edge of form row 8 (12.3986 =
    // formRowY(8)), below the head fields.
    b.text(QStringLiteral("С ДУМИ"), QString(), 1.5, 12.3986, 11.9, kRow, 0.3, ALIGN_LEFT, ALIGN_BOTTOM, 0.1);

    // 4 parts × 10 entries give 40 fields, named by stem plus digit, e.g. СУМА1 to СУМА4.
    for (int part = 1; part <= 4; ++part) {
        for (const PartField& f : kPartFields) {
            // type and table are nullptr for some entries, and every entry passes through
            // optionalText before the call.
            b.field(QString::fromUtf16(f.stem) + num(part), QString::fromUtf16(f.picture), f.length, f.x,
                    0.5 + (f.k - 4 * part) * kRow, f.width, h, f.align, optionalText(f.type),
                    optionalText(f.table));
        }
    }

    // The fields below the four parts follow, then the fixed fees code in the three cells under
    // "Такси**" at x 6.6.
    b.fields(kTailFields, h);

    // The fixed fees code, one digit per framed cell under "Такси**".
    b.text(QStringLiteral("Такси - 001"), QStringLiteral("001"), 6.6, 0.6, 1.02, kRow, 0.3, ALIGN_SPREAD,
           ALIGN_BOTTOM, 0, true);

    // The footer of the order forms, at the bottom edge below the body frame.
    b.footer(1.5, 0.2, 11.9, 0.3, 0.2);
    // Cut marks at the page size given to the FormBuilder, 13.9 by 17.7147 cm.
    b.cutFrame(13.9, 17.7147);
    return b.take();
}

// Builds the multi-line budget form and saves it under the name "PNVBM".
void GENPNVBM() {
    saveTemplate(buildPnvbmTemplate(), QStringLiteral("PNVBM"));
}
