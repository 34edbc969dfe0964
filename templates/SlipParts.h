#pragma once
// Parts of the cash forms laid out on rows 0.85 cm high and cells 0.5 cm wide (the
// deposit slip and the payment receipt order; the direct debit consent shares the
// bank block's lines). Internal to the templates folder.

#include <span>

#include "templates/TemplateElements.h"

namespace tpl {

struct SlipMark {
    int column;
    int row;  // body row, 1 to 8 from the top
};

struct SlipCaption {
    int column;
    int line;  // caption line from the top of the form
    const char16_t* text;
};

// The framed body of a 15.0 x 10.35 cm slip: the seven rows from the bottom up
// (the lowest one firstRowCut shorter on the right; row 5, the amount in words,
// only a base line), the two short lines of rows 2 and 4, the vertical lines
// (thick and shorter at every fourth cell) and the three thick frames.
void addSlipBody(FormBuilder& b, double firstRowCut, std::span<const SlipMark> verticals);
// The writing lines of the bank block, 0.3 cm above the lower edges of the three
// rows below `top`; the right column has none in the middle row.
void addSlipBankLines(FormBuilder& b, double top);
// The labels "банка" and "място и дата на подаване" under the bank block's lines.
void addSlipBankLabels(FormBuilder& b);
// Captions "Текст - " + text: the first three right-aligned beside the bank
// block's lines, the others at the top left of their line.
void addSlipCaptions(FormBuilder& b, std::span<const SlipCaption> captions);
// The data fields of the upper part, 0.85 cm high: the bank block's five, `name`,
// the account, the bank, currency and amount, then the empty text "С ДУМИ".
void addSlipFields(FormBuilder& b, std::span<const FieldRow> name);

}  // namespace tpl
