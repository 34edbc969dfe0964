#pragma once
// The rule lists of the two budget payment orders: the single-line order
// ("pnvb") and the multi-line one ("pnvbm"), whose total is the sum of its four
// payment lines.

class RuleDocument;

void singleBudgetOrderRules(RuleDocument& doc);
void multiLineBudgetOrderRules(RuleDocument& doc);
