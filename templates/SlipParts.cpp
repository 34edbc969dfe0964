/*
 * Lays out the pieces shared by the slip forms on rows 0.85 cm high and cells 0.5 cm wide: the
 * framed body, the bank block's writing lines and labels, captions placed from a column/line
 * table, and the standard field tables. Each function appends to the FormBuilder in a fixed order,
 * so the order in which callers invoke them fixes the element order of the template. Coordinates
 * assume a form 15 cm wide whose body frame runs from y 0.5 to 7.3 (0.5 + 8 rows).
 */
#include "templates/SlipParts.h"

namespace tpl {

namespace {

constexpr double kSlipRow = 0.85;

// The y values 9.3, 8.45 and 7.6 are the lines addSlipBankLines draws with top 9.85.
constexpr FieldRow kBankFields[] = {
    {u"ДО БАНКА", u"T", u"BANK", u"Replicate(\"X\",30)", 30, 2.5, 9.3, 5.0, ALIGN_LEFT},
    {u"КЛОН", nullptr, nullptr, u"Replicate(\"X\",30)", 30, 2.5, 8.45, 5.0, ALIGN_LEFT},
    {u"АДРЕС", nullptr, nullptr, u"Replicate(\"X\",30)", 30, 2.5, 7.6, 5.0, ALIGN_LEFT},
    {u"МЯСТО", nullptr, nullptr, u"Replicate(\"X\",30)", 30, 8.5, 9.3, 4.0, ALIGN_LEFT},
    {u"ДАТА", u"D", nullptr, u"\"@D\"", 10, 12.5, 9.3, 2.0, ALIGN_CENTER},
};
// IBAN uses 22 cells of 0.5 in 11.0 cm, the width of frame 2. Leva takes 10 cells from x 8.5 and
// stotinki 2 cells from 13.5.
constexpr FieldRow kAccountFields[] = {
    {u"IBAN", nullptr, nullptr, u"Replicate(\"X\",22)", 22, 1.5, 5.6, 11.0, ALIGN_SPREAD},
    {u"ПРИ БАНКА", nullptr, nullptr, u"Replicate(\"X\",26)", 26, 1.5, 4.75, 13.0, ALIGN_SPREAD},
    {u"ВИД ВАЛУТА", u"T", u"CURRENCY", u"Replicate(\"A\",3)", 3, 7.0, 3.9, 1.5, ALIGN_SPREAD},
    {u"ЛЕВА", u"N", nullptr, u"\"9999999999\"", 10, 8.5, 3.9, 5.0, ALIGN_SPREAD},
    {u"СТОТИНКИ", u"N", nullptr, u"\"99\"", 2, 13.5, 3.9, 1.0, ALIGN_SPREAD},
};

}  // namespace

void addSlipBody(FormBuilder& b, double firstRowCut, std::span<const SlipMark> verticals) {
    const QString rowName = QStringLiteral("Ред на документа ");
    for (int i = 1; i <= 7; ++i) {
        // Row 4 starts 5.5 cm further right, at x 7.0. Row 6 loses 2.0 cm on the right and so ends
        // at 12.5, the width of frame 2. Row 1 loses firstRowCut on the right.
        const double x = 1.5 + (i == 4 ? 5.5 : 0.0);
        const double y = 0.5 + kSlipRow * i;
        const double w = 13.0 - (i == 4 ? 5.5 : 0.0) - (i == 6 ? 2.0 : 0.0) - (i == 1 ? firstRowCut : 0.0);
        if (i == 3) {
            // Row i = 3 at y 3.05 is a plain line, the base of the amount in words drawn at the
            // same y by addSlipFields; names count from the top, so it is named "5" (8 - 3).
            b.line(rowName + num(8 - i), x, y, w, 0)->Radius = 0.5;
        } else {
            // Grid rows are half a row high (0.425) with 0.5 cm cells.
            b.grid(rowName + num(8 - i), x, y, w, 0.425, 0.5);
        }
    }
    // These two short lines finish rows 6 and 4 where the grids stop: 12.5 to 14.5 at 5.6, and 1.5
    // to 7.0 at 3.9.
    b.line(QStringLiteral("Ред на документа 21"), 12.5, 5.6, 2.0, 0);
    b.line(QStringLiteral("Ред на документа 41"), 1.5, 3.9, 5.5, 0);

    int k = 0;
    for (const SlipMark& v : verticals) {
        ++k;
        const bool group = v.column % 4 == 0;
        b.line(QStringLiteral("Вертикална линия ") + num(k), 1.5 + 0.5 * v.column,
               0.5 + kSlipRow * (8 - v.row), 0, group ? 0.51 : kSlipRow, group ? thick() : thin());
    }

    b.frame(QStringLiteral("Плътна рамка 1"), 1.5, 0.5, 13.0, 6.8);
    b.frame(QStringLiteral("Плътна рамка 2"), 1.5, 5.6, 11.0, kSlipRow);
    b.frame(QStringLiteral("Плътна рамка 3"), 8.5, 3.9, 6.0, kSlipRow);
}

void addSlipBankLines(FormBuilder& b, double top) {
    for (int i = 1; i <= 3; ++i) {
        // With top 9.85 this gives y 9.3, 8.45 and 7.6 for i = 1 to 3.
        const double y = top - kSlipRow * i + 0.3;
        b.line(QStringLiteral("Хоризонтална линия горе ляво ") + num(i), 2.5, y, 5.0, 0);
        if (i != 2) b.line(QStringLiteral("Хоризонтална линия горе дясно ") + num(i), 8.5, y, 6.0, 0);
    }
}

void addSlipBankLabels(FormBuilder& b) {
    b.text(QStringLiteral("Текст - банка"), QStringLiteral("банка"), 2.5, 8.45, 5.0, kSlipRow, 0.2,
           ALIGN_CENTER, ALIGN_TOP, 0.1);
    b.text(QStringLiteral("Текст - място и дата на подаване"), QStringLiteral("място и дата на подаване"),
           8.5, 8.45, 6.0, kSlipRow, 0.2, ALIGN_CENTER, ALIGN_TOP, 0.1);
}

void addSlipCaptions(FormBuilder& b, std::span<const SlipCaption> captions) {
    int k = 0;
    for (const SlipCaption& c : captions) {
        ++k;
        const QString text = QString::fromUtf16(c.text);
        const double x = 1.5 + 0.5 * c.column;
        const double y = 9.85 - kSlipRow * c.line;
        if (k <= 3) {
            b.text(QStringLiteral("Текст - ") + text, text, x, y + 0.3, 1.0, kSlipRow, 0.25, ALIGN_RIGHT,
                   ALIGN_BOTTOM, 0.1);
        } else {
            b.text(QStringLiteral("Текст - ") + text, text, x, y, 3.0, kSlipRow, 0.25, ALIGN_LEFT, ALIGN_TOP,
                   0.1);
        }
    }
}

void addSlipFields(FormBuilder& b, std::span<const FieldRow> name) {
    // Order: the bank block, the caller's name row, the account block, then the text "С ДУМИ".
    b.fields(kBankFields, kSlipRow);
    b.fields(name, kSlipRow);
    b.fields(kAccountFields, kSlipRow);
    // The amount in words, written by the editor's rules before printing.
    b.text(QStringLiteral("С ДУМИ"), QString(), 1.5, 3.05, 13.0, kSlipRow, 0.3, ALIGN_LEFT, ALIGN_BOTTOM,
           0.1);
}

}  // namespace tpl
