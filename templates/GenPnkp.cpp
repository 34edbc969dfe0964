// The credit transfer order ("Преводно нареждане за кредитен превод"), 13.9 x
// 12.6153 cm: the order-form grid with a shaded box behind the field СИВО3, a fee
// legend with the footer in row 13 and the supplementary section for transfers
// abroad below.

#include "templates/TemplateElements.h"
#include "templates/TemplateGenerators.h"
#include "templates/TransferOrderParts.h"

using namespace tpl;

namespace {

constexpr double kCell = 0.34;
constexpr double kRow = 0.5666;

// Lower edge of row n (1 to 20, from the top) and left edge of cell column c.
double rowY(int n) {
    return 11.832 - kRow * n;
}
double columnX(int c) {
    return 1.5 + kCell * c;
}

struct Caption {
    int column;
    int row;
    const char16_t* text;
    double fontSize;  // 0: none, 0.25 is used
};
constexpr Caption kCaptions[] = {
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

struct ColumnRow {
    int column;
    int row;  // counted from the top of the main block (row + 3 of the form)
};
// Thick group marks: both IBANs in fours, leva from stotinki, the execution date,
// the central bank number 1-3-4-2.
constexpr ColumnRow kMarks[] = {{4, 2},  {8, 2},  {12, 2}, {16, 2}, {20, 2}, {33, 4},  {4, 8},   {8, 8},
                                {12, 8}, {16, 8}, {20, 8}, {31, 9}, {33, 9}, {26, 17}, {29, 17}, {33, 17}};

struct FieldRow {
    const char16_t* name;
    const char16_t* type;
    const char16_t* table;
    const char16_t* picture;
    int length;
    double x;
    double y;
    double width;
    int align;
};
constexpr FieldRow kFields[] = {
    {u"ДО БАНКА", u"T", u"BANK", u"Replicate(\"X\",30)", 30, 2.52, 11.5654, 4.42, ALIGN_LEFT},
    {u"КЛОН", nullptr, nullptr, u"Replicate(\"X\",30)", 30, 2.52, 10.9988, 4.42, ALIGN_LEFT},
    {u"АДРЕС", nullptr, nullptr, u"Replicate(\"X\",30)", 30, 2.52, 10.4322, 4.42, ALIGN_LEFT},
    {u"ДАТА", u"D", nullptr, u"\"@D\"", 10, 10.34, 10.9988, 1.36, ALIGN_CENTER},
    {u"ИМЕ", u"T", u"CONTRACTOR", u"Replicate(\"X\",35)", 35, 1.5, 9.5656, 11.9, ALIGN_SPREAD},
    {u"IBAN", nullptr, nullptr, u"Replicate(\"X\",22)", 22, 1.5, 8.999, 7.48, ALIGN_SPREAD},
    {u"BIC ПОЛ", nullptr, nullptr, u"Replicate(\"X\",8)", 8, 9.66, 8.999, 2.72, ALIGN_SPREAD},
    {u"СИВО3", nullptr, nullptr, u"Replicate(\"X\",3)", 3, 12.38, 8.999, 1.02, ALIGN_SPREAD},
    {u"ПРИ БАНКА", nullptr, nullptr, u"Replicate(\"X\",35)", 35, 1.5, 8.4324, 11.9, ALIGN_SPREAD},
    {u"ВИД ВАЛУТА", u"T", u"CURRENCY", u"Replicate(\"A\",3)", 3, 8.3, 7.8658, 1.02, ALIGN_SPREAD},
    {u"ЛЕВА", u"N", nullptr, u"\"9999999999\"", 10, 9.32, 7.8658, 3.4, ALIGN_SPREAD},
    {u"СТОТИНКИ", u"N", nullptr, u"\"99\"", 2, 12.72, 7.8658, 0.68, ALIGN_SPREAD},
    {u"ОСНОВАНИЕ", u"T", u"REASON", u"Replicate(\"X\",50)", 50, 1.5, 7.2992, 11.9, ALIGN_LEFT},
    {u"ОЩЕ", nullptr, nullptr, u"Replicate(\"X\",50)", 50, 1.5, 6.7326, 11.9, ALIGN_LEFT},
    {u"НАРЕДИТЕЛ", nullptr, nullptr, u"Replicate(\"X\",35)", 35, 1.5, 6.166, 11.9, ALIGN_SPREAD},
    {u"IBAN_OUR", nullptr, nullptr, u"Replicate(\"X\",22)", 22, 1.5, 5.5994, 7.48, ALIGN_SPREAD},
    {u"BIC_OUR", nullptr, nullptr, u"Replicate(\"X\",8)", 8, 10.68, 5.5994, 2.72, ALIGN_SPREAD},
    {u"ПЛАТЕЖНА", nullptr, nullptr, u"Replicate(\"X\",17)", 17, 1.5, 5.0328, 5.78, ALIGN_SPREAD},
    {u"ТАКСИ", nullptr, nullptr, u"Replicate(\"9\",3)", 3, 7.28, 5.0328, 1.02, ALIGN_SPREAD},
    {u"ДАТА_ИЗП", u"D", nullptr, u"\"@D\"", 6, 11.36, 5.0328, 2.04, ALIGN_SPREAD},
    {u"ДЪРЖ_НАР", nullptr, nullptr, u"Replicate(\"X\",18)", 18, 1.5, 2.7664, 6.12, ALIGN_SPREAD},
    {u"АДР_НАР", nullptr, nullptr, u"Replicate(\"X\",30)", 30, 1.5, 2.1998, 6.12, ALIGN_SPREAD},
    {u"ДЪРЖ_ПОЛ", nullptr, nullptr, u"Replicate(\"X\",17)", 17, 7.62, 2.7664, 5.78, ALIGN_SPREAD},
    {u"АДР_ПОЛ", nullptr, nullptr, u"Replicate(\"X\",29)", 29, 7.62, 2.1998, 5.78, ALIGN_SPREAD},
    {u"ИК_С", nullptr, nullptr, u"Replicate(\"X\",35)", 35, 1.5, 1.6332, 11.9, ALIGN_SPREAD},
    {u"ИК_С2", nullptr, nullptr, u"Replicate(\"X\",35)", 35, 1.5, 1.0666, 11.9, ALIGN_SPREAD},
    {u"НОМЕР_БНБ", nullptr, nullptr, u"Replicate(\"X\",10)", 10, 10.0, 0.5, 3.4, ALIGN_SPREAD},
};

QString optionalText(const char16_t* text) {
    return text ? QString::fromUtf16(text) : QString();
}

}  // namespace

std::unique_ptr<ReportEngineDocument> buildPnkpTemplate() {
    FormBuilder b(QStringLiteral("Преводно нареждане за кредитен превод"), QStringLiteral("13.90"),
                  QStringLiteral("12.61530"));

    for (int i = 1; i <= 3; ++i) {
        const double y = rowY(i) + 0.3;
        b.line(QStringLiteral("Хоризонтална линия горе ляво ") + num(i), 2.52, y, 4.42, 0);
        b.line(QStringLiteral("Хоризонтална линия горе дясно ") + num(i), 8.3, y, 5.1, 0);
    }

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
        b.grid(QStringLiteral("Ред на документа ") + num(++i), 1.5, 0.5 + (17 - a) * kRow, 11.9, 0.2833,
               kCell);
    for (i = 1; i <= 9; ++i)
        b.line(QStringLiteral("Ред на документа") + num(i), 1.5, 4.4662 + kRow * i, 11.9, 0);

    b.text(QStringLiteral("Текст - банка"), QStringLiteral("банка"), 3.2, 11.0988, 3.4, kRow, 0.25,
           ALIGN_CENTER, ALIGN_TOP, 0.1);
    b.text(QStringLiteral("Текст - уникален регистрационен номер"),
           QStringLiteral("уникален регистрационен номер"), 8.98, 11.0988, 4.08, kRow, 0.25, ALIGN_CENTER,
           ALIGN_TOP, 0.1);
    b.text(QStringLiteral("Текст - дата на представяне"), QStringLiteral("дата на представяне"), 8.98,
           10.5322, 4.08, kRow, 0.25, ALIGN_CENTER, ALIGN_TOP, 0.1);
    b.text(QStringLiteral("Текст - подпис на наредителя"), QStringLiteral("подпис на наредителя"), 8.98,
           9.9656, 4.08, kRow, 0.25, ALIGN_CENTER, ALIGN_TOP, 0.1);

    i = 0;
    for (const Caption& c : kCaptions) {
        ++i;
        const QString text = QString::fromUtf16(c.text);
        const double fontSize = c.fontSize > 0 ? c.fontSize : 0.25;
        if (i <= 3) {
            b.text(QStringLiteral("Текст - ") + text, text, columnX(c.column), rowY(c.row) + 0.2, 1.02, kRow,
                   fontSize, ALIGN_RIGHT, ALIGN_MIDDLE, 0.1);
        } else {
            const bool amount = i == 9;
            b.text(QStringLiteral("Текст - ") + text, text, columnX(c.column), rowY(c.row) + 0.1,
                   amount ? 1.02 : 2.04, kRow, fontSize, amount ? ALIGN_CENTER : ALIGN_LEFT, ALIGN_TOP, 0.1);
        }
    }

    i = 0;
    for (const ColumnRow& m : kMarks)
        b.line(QStringLiteral("Вертикалная линия толстая") + num(++i), columnX(m.column),
               0.5 + (17 - m.row) * kRow, 0, 0.33996, thick());

    b.grid(QStringLiteral("Грид на ред 2 1"), 1.5, 8.999, 7.48, 0.2833, kCell);
    b.grid(QStringLiteral("Грид на ред 2 2"), 9.66, 8.999, 3.74, 0.2833, kCell);
    b.frame(QStringLiteral("Плътна рамка IBAN получател"), 1.5, 8.999, 7.48, kRow);
    b.frame(QStringLiteral("Плътна рамка БИК получател"), 9.66, 8.999, 2.72, kRow);
    b.text(QStringLiteral("Текст - PNVB"), QStringLiteral("ПРЕВОДНО НАРЕЖДАНЕ\r\nза кредитен превод"), 1.5,
           7.8658, 6.8, kRow, 0.3, ALIGN_CENTER, ALIGN_MIDDLE, 0, true);
    b.grid(QStringLiteral("Грид на ред 4"), 8.3, 7.8658, 5.1, 0.2833, kCell);
    b.frame(QStringLiteral("Плътна вид валута"), 8.3, 7.8658, 1.02, kRow);
    b.frame(QStringLiteral("Плътна рамка Сума"), 9.32, 7.8658, 4.08, kRow);
    b.grid(QStringLiteral("Грид на ред 8 1"), 1.5, 5.5994, 7.48, 0.2833, kCell);
    b.grid(QStringLiteral("Грид на ред 8 2"), 10.68, 5.5994, 2.72, 0.2833, kCell);
    b.frame(QStringLiteral("Плътна рамка IBAN наредител"), 1.5, 5.5994, 7.48, kRow);
    b.frame(QStringLiteral("Плътна рамка БИК наредител"), 10.68, 5.5994, 2.72, kRow);
    b.grid(QStringLiteral("Грид на ред 9 1"), 1.5, 5.0328, 6.8, 0.2833, kCell);
    b.grid(QStringLiteral("Грид на ред 9 2"), 11.36, 5.0328, 2.04, 0.2833, kCell);
    b.frame(QStringLiteral("Плътна рамка платежна"), 1.5, 5.0328, 5.78, kRow);
    b.frame(QStringLiteral("Плътна рамка такси"), 7.28, 5.0328, 1.02, kRow);
    b.frame(QStringLiteral("Плътна рамка дата на изпълнение"), 11.36, 5.0328, 2.04, kRow);

    // The footer between the main block and the supplementary section.
    b.footer(1.5, 4.4662, 11.9, 0.3, 0.2);

    addSupplementarySection(b);

    for (const FieldRow& f : kFields)
        b.field(QString::fromUtf16(f.name), QString::fromUtf16(f.picture), f.length, f.x, f.y, f.width,
                0.39662, f.align, optionalText(f.type), optionalText(f.table));

    addLiabilityDeclaration(b);
    b.cutFrame(13.9, 12.6153);
    return b.take();
}

void GENPNKP() {
    saveTemplate(buildPnkpTemplate(), QStringLiteral("PNKP"));
}
