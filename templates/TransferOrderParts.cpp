/*
 * Builds the shared parts of the order forms by handing fixed coordinates, in centimetres, to a
 * FormBuilder. The four bank-block and caption helpers place their elements against the caller's
 * RowEdge function, so each form can supply its own row heights. The body, field,
 * supplementary-section and declaration helpers use fixed positions that line up with one another:
 * each spread field's x and width match a frame drawn by addTransferOrderBody or
 * addSupplementarySection. The helpers share only the constants at the top and keep no state
 * between calls, so each call just adds its elements to `b`.
 */
#include "templates/TransferOrderParts.h"

namespace tpl {

namespace {

constexpr double kRow = kOrderRow;
constexpr double kCell = kOrderCell;
// Lower edge of the first row of the section (row 15 of the form).
constexpr double kSectionTop = 3.333;

// 0.39662 is 0.7 × kOrderRow (0.7 × 0.5666), so each data field takes seven tenths of its row. All
// six fields() calls in addTransferOrderFields use this height.
constexpr double kFieldHeight = 0.39662;

constexpr FieldRow kBankFields[] = {
    {u"ДО БАНКА", u"T", u"BANK", u"Replicate(\"X\",30)", 30, 2.52, 11.5654, 4.42, ALIGN_LEFT},
    {u"КЛОН", nullptr, nullptr, u"Replicate(\"X\",30)", 30, 2.52, 10.9988, 4.42, ALIGN_LEFT},
    {u"АДРЕС", nullptr, nullptr, u"Replicate(\"X\",30)", 30, 2.52, 10.4322, 4.42, ALIGN_LEFT},
    {u"ДАТА", u"D", nullptr, u"\"@D\"", 10, 10.34, 10.9988, 1.36, ALIGN_CENTER},
};
// ЛЕВА (3.4) and СТОТИНКИ (0.68) sit side by side from 9.32. Together they fill the 4.08 cm "Сума"
// frame of addTransferOrderBody, and ВИД ВАЛУТА fills the 1.02 cm currency frame just left of it
// at 8.3.
constexpr FieldRow kAmountFields[] = {
    {u"ПРИ БАНКА", nullptr, nullptr, u"Replicate(\"X\",35)", 35, 1.5, 8.4324, 11.9, ALIGN_SPREAD},
    {u"ВИД ВАЛУТА", u"T", u"CURRENCY", u"Replicate(\"A\",3)", 3, 8.3, 7.8658, 1.02, ALIGN_SPREAD},
    {u"ЛЕВА", u"N", nullptr, u"\"9999999999\"", 10, 9.32, 7.8658, 3.4, ALIGN_SPREAD},
    {u"СТОТИНКИ", u"N", nullptr, u"\"99\"", 2, 12.72, 7.8658, 0.68, ALIGN_SPREAD},
};
// The x, y and width of each entry equal those of the solid frame drawn for it in
// addTransferOrderBody. For example, BIC_OUR is at 10.68 and 5.5994 and is 2.72 wide. ДАТА_ИЗП
// holds 6 characters in 2.04 cm.
constexpr FieldRow kPaymentFields[] = {
    {u"IBAN_OUR", nullptr, nullptr, u"Replicate(\"X\",22)", 22, 1.5, 5.5994, 7.48, ALIGN_SPREAD},
    {u"BIC_OUR", nullptr, nullptr, u"Replicate(\"X\",8)", 8, 10.68, 5.5994, 2.72, ALIGN_SPREAD},
    {u"ПЛАТЕЖНА", nullptr, nullptr, u"Replicate(\"X\",17)", 17, 1.5, 5.0328, 5.78, ALIGN_SPREAD},
    {u"ТАКСИ", nullptr, nullptr, u"Replicate(\"9\",3)", 3, 7.28, 5.0328, 1.02, ALIGN_SPREAD},
    {u"ДАТА_ИЗП", u"D", nullptr, u"\"@D\"", 6, 11.36, 5.0328, 2.04, ALIGN_SPREAD},
};
// The fields of the supplementary section.
constexpr FieldRow kAbroadFields[] = {
    {u"ДЪРЖ_НАР", nullptr, nullptr, u"Replicate(\"X\",18)", 18, 1.5, 2.7664, 6.12, ALIGN_SPREAD},
    {u"АДР_НАР", nullptr, nullptr, u"Replicate(\"X\",30)", 30, 1.5, 2.1998, 6.12, ALIGN_SPREAD},
    {u"ДЪРЖ_ПОЛ", nullptr, nullptr, u"Replicate(\"X\",17)", 17, 7.62, 2.7664, 5.78, ALIGN_SPREAD},
    {u"АДР_ПОЛ", nullptr, nullptr, u"Replicate(\"X\",29)", 29, 7.62, 2.1998, 5.78, ALIGN_SPREAD},
    {u"ИК_С", nullptr, nullptr, u"Replicate(\"X\",35)", 35, 1.5, 1.6332, 11.9, ALIGN_SPREAD},
    {u"ИК_С2", nullptr, nullptr, u"Replicate(\"X\",35)", 35, 1.5, 1.0666, 11.9, ALIGN_SPREAD},
    {u"НОМЕР_БНБ", nullptr, nullptr, u"Replicate(\"X\",10)", 10, 10.0, 0.5, 3.4, ALIGN_SPREAD},
};

}  // namespace

void addOrderBankLines(FormBuilder& b, RowEdge rowY) {
    for (int i = 1; i <= 3; ++i) {
        const double y = rowY(i) + 0.3;
        b.line(QStringLiteral("Хоризонтална линия горе ляво ") + num(i), 2.52, y, 4.42, 0);
        b.line(QStringLiteral("Хоризонтална линия горе дясно ") + num(i), 8.3, y, 5.1, 0);
    }
}

// The three right-hand labels start at 8.98 = orderColumnX(22) and are 4.08 cm (12 cells) wide.
// Only their heights vary with the form.
void addOrderBankLabels(FormBuilder& b, double bankX, double bankWidth, double firstY, double secondY,
                        double thirdY) {
    b.text(QStringLiteral("Текст - банка"), QStringLiteral("банка"), bankX, firstY, bankWidth, kOrderRow,
           0.25, ALIGN_CENTER, ALIGN_TOP, 0.1);
    b.text(QStringLiteral("Текст - уникален регистрационен номер"),
           QStringLiteral("уникален регистрационен номер"), 8.98, firstY, 4.08, kOrderRow, 0.25, ALIGN_CENTER,
           ALIGN_TOP, 0.1);
    b.text(QStringLiteral("Текст - дата на представяне"), QStringLiteral("дата на представяне"), 8.98,
           secondY, 4.08, kOrderRow, 0.25, ALIGN_CENTER, ALIGN_TOP, 0.1);
    b.text(QStringLiteral("Текст - подпис на наредителя"), QStringLiteral("подпис на наредителя"), 8.98,
           thirdY, 4.08, kOrderRow, 0.25, ALIGN_CENTER, ALIGN_TOP, 0.1);
}

// k is the caption's 1-based position in `captions`. The layout depends on that position, not on
// any field of the caption, so callers must pass captions in the form's fixed order.
void addOrderCaptions(FormBuilder& b, std::span<const OrderCaption> captions, RowEdge rowY) {
    int k = 0;
    for (const OrderCaption& c : captions) {
        ++k;
        const QString text = QString::fromUtf16(c.text);
        // A font size of zero or less falls back to 0.25, so a table entry can leave it unset.
        const double fontSize = c.fontSize > 0 ? c.fontSize : 0.25;
        // The first three captions are 3 cells (1.02 cm) wide, placed 0.2 cm above their row's
        // edge, and centred vertically, right-aligned against the bank block's writing lines.
        if (k <= 3) {
            b.text(QStringLiteral("Текст - ") + text, text, orderColumnX(c.column), rowY(c.row) + 0.2, 1.02,
                   kOrderRow, fontSize, ALIGN_RIGHT, ALIGN_MIDDLE, 0.1);
        } else {
            // Only the ninth caption gets the narrow, centred form. All others from the fourth on
            // are 2.04 cm wide, left-aligned at the top, 0.1 cm above the edge.
            const bool amount = k == 9;
            b.text(QStringLiteral("Текст - ") + text, text, orderColumnX(c.column), rowY(c.row) + 0.1,
                   amount ? 1.02 : 2.04, kOrderRow, fontSize, amount ? ALIGN_CENTER : ALIGN_LEFT, ALIGN_TOP,
                   0.1);
        }
    }
}

void addOrderMarks(FormBuilder& b, std::span<const OrderMark> marks, RowEdge rowY) {
    int k = 0;
    for (const OrderMark& m : marks)
        b.line(QStringLiteral("Вертикалная линия толстая") + num(++k), orderColumnX(m.column), rowY(m.row), 0,
               0.33996, thick());
}

// The grids use a 0.2833 height, which is half of kRow, and cells kCell wide. The frames are one
// kRow high and drawn at the same origin as their grids.
void addTransferOrderBody(FormBuilder& b, double payeeBicX, double payeeBicStrip, const QString& titleLine) {
    b.grid(QStringLiteral("Грид на ред 2 1"), 1.5, 8.999, 7.48, 0.2833, kCell);
    // The strip width is the caller's, but the frame at 97 is always 2.72 cm (8 cells) wide from
    // the same payeeBicX.
    b.grid(QStringLiteral("Грид на ред 2 2"), payeeBicX, 8.999, payeeBicStrip, 0.2833, kCell);
    b.frame(QStringLiteral("Плътна рамка IBAN получател"), 1.5, 8.999, 7.48, kRow);
    b.frame(QStringLiteral("Плътна рамка БИК получател"), payeeBicX, 8.999, 2.72, kRow);
    // The title takes 6.8 cm (20 cells) at the amount row's height. \r\n puts the fixed heading on
    // the first line and titleLine on the second.
    b.text(QStringLiteral("Текст - PNVB"), QStringLiteral("ПРЕВОДНО НАРЕЖДАНЕ\r\n") + titleLine, 1.5, 7.8658,
           6.8, kRow, 0.3, ALIGN_CENTER, ALIGN_MIDDLE, 0, true);
    // 5.1 cm covers the currency frame (1.02) and the amount frame (4.08) that follow, as one
    // strip from 8.3.
    b.grid(QStringLiteral("Грид на ред 4"), 8.3, 7.8658, 5.1, 0.2833, kCell);
    b.frame(QStringLiteral("Плътна вид валута"), 8.3, 7.8658, 1.02, kRow);
    b.frame(QStringLiteral("Плътна рамка Сума"), 9.32, 7.8658, 4.08, kRow);
    b.grid(QStringLiteral("Грид на ред 8 1"), 1.5, 5.5994, 7.48, 0.2833, kCell);
    b.grid(QStringLiteral("Грид на ред 8 2"), 10.68, 5.5994, 2.72, 0.2833, kCell);
    b.frame(QStringLiteral("Плътна рамка IBAN наредител"), 1.5, 5.5994, 7.48, kRow);
    b.frame(QStringLiteral("Плътна рамка БИК наредител"), 10.68, 5.5994, 2.72, kRow);
    // This 6.8 cm strip covers both the 5.78 cm payment frame and the 1.02 cm fees frame: 1.5 +
    // 5.78 = 7.28, where the fees frame starts, and 7.28 + 1.02 = 8.3 = 1.5 + 6.8.
    b.grid(QStringLiteral("Грид на ред 9 1"), 1.5, 5.0328, 6.8, 0.2833, kCell);
    b.grid(QStringLiteral("Грид на ред 9 2"), 11.36, 5.0328, 2.04, 0.2833, kCell);
    b.frame(QStringLiteral("Плътна рамка платежна"), 1.5, 5.0328, 5.78, kRow);
    b.frame(QStringLiteral("Плътна рамка такси"), 7.28, 5.0328, 1.02, kRow);
    b.frame(QStringLiteral("Плътна рамка дата на изпълнение"), 11.36, 5.0328, 2.04, kRow);
}

// The fixed tables and the caller's two spans are added in an interleaved sequence, so the payee
// fields come right after the bank block and the details after the amount.
void addTransferOrderFields(FormBuilder& b, std::span<const FieldRow> payee,
                            std::span<const FieldRow> details) {
    b.fields(kBankFields, kFieldHeight);
    b.fields(payee, kFieldHeight);
    b.fields(kAmountFields, kFieldHeight);
    b.fields(details, kFieldHeight);
    b.fields(kPaymentFields, kFieldHeight);
    b.fields(kAbroadFields, kFieldHeight);
}

// Coordinates are measured from the bottom: the section's frame starts at 0.5 and is six rows
// high, so kSectionTop = 0.5 + 5 × 0.5666 = 3.333 is the lower edge of its top row.
void addSupplementarySection(FormBuilder& b) {
    b.text(QStringLiteral("Текст преводи към чужбина"),
           QStringLiteral(
               "Попълва се при преводи към чужбина и между местни и чуждестранни лица в страната, на "
               "стойност равна или\r\nнадвишаваща сумата по чл.2, ал.1, т.1 от Наредба № 27 на БНБ за "
               "статистиката на платежния баланс"),
           1.5, 3.8996, 11.9, kRow, 0.25, ALIGN_CENTER, ALIGN_MIDDLE, 0, true);
    // 3.3996 is exactly 6 × kRow, the six rows that the ruling below divides.
    b.frame(QStringLiteral("Плътна рамка допълнителна"), 1.5, 0.5, 11.9, 3.3996);

    // Tick boxes a third of a row high: the upper pair ("местно лице") 5/9 of a row
    // above the section's first line, the lower pair 1/9; each caption's middle is
    // level with the middle of its box.
    const double boxHeight = kRow / 3;
    // With kRow = 0.5666, upperBox = 3.6478 and its box is 0.1889 high, so its middle is at
    // 3.7422. The caption at upperText = 3.4589 is kRow high, so its middle is also at 3.4589 +
    // 0.2833 = 3.7422.
    const double upperBox = kSectionTop + kRow * 5 / 9;
    const double lowerBox = kSectionTop + kRow * 1 / 9;
    const double upperText = kSectionTop + kRow * 2 / 9;
    const double lowerText = kSectionTop - kRow * 2 / 9;
    const QString local = QStringLiteral("местно лице");
    const QString foreign = QStringLiteral("чуждестранно лице");
    // Each caption starts 0.68 cm (two cells) right of its box: 4.9 → 5.58, 10.34 → 11.02.
    b.frame(QStringLiteral("Квадратче Нар. местно"), 4.9, upperBox, kCell, boxHeight, thin());
    b.frame(QStringLiteral("Квадратче Пол. местно"), 10.34, upperBox, kCell, boxHeight, thin());
    b.text(QStringLiteral("Текст кв. местно"), local, 5.58, upperText, 11.9, kRow, 0.25, ALIGN_LEFT,
           ALIGN_MIDDLE);
    b.text(QStringLiteral("Текст кв. пол. местно"), local, 11.02, upperText, 11.9, kRow, 0.25, ALIGN_LEFT,
           ALIGN_MIDDLE);
    b.text(QStringLiteral("Текст кв. чуждо"), foreign, 5.58, lowerText, 11.9, kRow, 0.25, ALIGN_LEFT,
           ALIGN_MIDDLE);
    b.frame(QStringLiteral("Квадратче Нар. чуждо"), 4.9, lowerBox, kCell, boxHeight, thin());
    b.text(QStringLiteral("Текст кв. пол. чуждо"), foreign, 11.02, lowerText, 11.9, kRow, 0.25, ALIGN_LEFT,
           ALIGN_MIDDLE);
    b.frame(QStringLiteral("Квадратче Пол. чуждо"), 10.34, lowerBox, kCell, boxHeight, thin());

    // No line between the two rows of the economic description.
    for (int i : {1, 3, 4, 5}) b.line(QStringLiteral("Доп.хориз.") + num(i), 1.5, 0.5 + kRow * i, 11.9, 0);

    // A vertical rule in the section: column counts cells from 1.5 cm; row 1 is the top row.
    struct ColumnRow {
        int column;
        int row;  // row of the section, 1 to 6
    };
    // Column 18 gives x = 1.5 + 18 × 0.34 = 7.62, where the payee's country and address fields
    // start. Column 25 gives 10.0, where the central bank number field and its strip start.
    constexpr ColumnRow verticals[] = {{18, 1}, {18, 2}, {18, 3}, {25, 6}};
    int n = 0;
    // A row's lower edge is 0.5 + (6 − row) × kRow. Row 1 gives 3.333 (kSectionTop) and row 6
    // gives 0.5, the frame's bottom, and each line is one row high.
    for (const ColumnRow& v : verticals)
        b.line(QStringLiteral("Доп.вертик.") + num(++n), 1.5 + kCell * v.column, 0.5 + (6 - v.row) * kRow, 0,
               kRow);

    // The name carries the Latin letters "na" as the form has always spelled it.
    b.text(QStringLiteral("Текст превод \u006e\u0061 средства"),
           QStringLiteral(
               "При превод на средства във връзка с вече предоставени от или на чуждестранно \r\nлице "
               "финансов кредит"),
           1.6, 0.5, 11.9, kRow, 0.23, ALIGN_LEFT, ALIGN_MIDDLE);
    // The strip lies under the НОМЕР_БНБ field (10.0, 0.5, 3.4 wide): ten cells for its ten
    // characters.
    b.grid(QStringLiteral("Грид на ред 17"), 10.0, 0.5, 3.4, 0.2833, kCell);
}

// The text box runs from 0.2 to 0.5, ending exactly at the bottom of the supplementary section's
// frame.
void addLiabilityDeclaration(FormBuilder& b) {
    b.text(QStringLiteral("Чл.313"),
           QStringLiteral("Известно ми е, че за посочването на неверни данни нося отговорност по чл.313 от "
                          "Наказателния кодекс"),
           1.5, 0.2, 11.9, 0.3, 0.2, ALIGN_CENTER, ALIGN_MIDDLE);
}

}  // namespace tpl
