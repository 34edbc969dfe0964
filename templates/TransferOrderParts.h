#pragma once
// Parts of the order forms laid out on rows 0.5666 cm high and cells 0.34 cm wide:
// the bank block, the captions and the thick group marks that all of them draw, and
// what the credit transfer order and the direct debit order share: the middle of
// the main block, the data fields and, below the main block, the supplementary
// section for transfers abroad and the declaration of liability at the bottom
// edge. Internal to the templates folder.

#include <span>

#include "templates/TemplateElements.h"

namespace tpl {

inline constexpr double kOrderCell = 0.34;
inline constexpr double kOrderRow = 0.5666;

// Left edge of cell column c.
inline double orderColumnX(int c) {
    return 1.5 + kOrderCell * c;
}

// The form's lower edge of a row, numbered as the form numbers them.
using RowEdge = double (*)(int row);

struct OrderCaption {
    int column;
    int row;
    const char16_t* text;
    double fontSize;  // 0: none, 0.25 is used
};

struct OrderMark {
    int column;
    int row;
};

// The writing lines of the bank block, left and right, 0.3 cm above the lower
// edges of rows 1 to 3.
void addOrderBankLines(FormBuilder& b, RowEdge rowY);
// The four labels under the writing lines: "банка" at bankX, the three on the
// right at the heights given.
void addOrderBankLabels(FormBuilder& b, double bankX, double bankWidth, double firstY, double secondY,
                        double thirdY);
// Captions "Текст - " + text: the first three right-aligned beside the bank
// block's lines, the ninth (the amount) centred over one cell pair, the others
// left-aligned at the top of their row.
void addOrderCaptions(FormBuilder& b, std::span<const OrderCaption> captions, RowEdge rowY);
// Thick marks a little over half a row high between groups of cells.
void addOrderMarks(FormBuilder& b, std::span<const OrderMark> marks, RowEdge rowY);

// The cell strips and frames of rows 5 to 12 of a transfer order, with the title
// "ПРЕВОДНО НАРЕЖДАНЕ" over the second line given; the payee's bank code box
// starts at payeeBicX and its strip is payeeBicStrip wide.
void addTransferOrderBody(FormBuilder& b, double payeeBicX, double payeeBicStrip, const QString& titleLine);
// The data fields of a transfer order, 0.39662 cm high: the bank block's four,
// `payee`, the payee's bank and the amount, `details`, the orderer's account and
// the payment data, and the seven of the supplementary section.
void addTransferOrderFields(FormBuilder& b, std::span<const FieldRow> payee,
                            std::span<const FieldRow> details);

// Heading, frame, the four tick boxes with their captions, the ruling, the note on
// financial credits and the cell strip of the central bank number (20 elements).
void addSupplementarySection(FormBuilder& b);
// The element "Чл.313" at the bottom edge of the form.
void addLiabilityDeclaration(FormBuilder& b);

}  // namespace tpl
