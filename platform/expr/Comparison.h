#pragma once
// Comparison of texts as expressions compare them, and the EXACT setting.
//
// With EXACT off (the default), "=" is the plain xBase comparison: two texts are
// equal when the left one begins with the right one, so an empty right-hand text
// matches anything; "<", ">" and the others compare only as many characters as
// the right text has when it is the shorter one. With EXACT on, "=" and the
// orderings compare whole texts with trailing blanks ignored. "==" always needs
// the same length and the same characters. Characters are ordered by their code
// page 1251 byte (the order of the index files).

#include <QString>

namespace expr {

// The process-wide EXACT setting (the table engine switches it).
void setExact(bool on);
bool exact();

// -1, 0 or 1 for left <, =, > right under the given EXACT setting.
int compareText(const QString& left, const QString& right, bool exact);
// The "==" of two texts.
inline bool exactlyEqual(const QString& left, const QString& right) {
    return left == right;
}

}  // namespace expr
