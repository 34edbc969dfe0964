#pragma once
// Amounts of money in Bulgarian words, and amounts in digits protected against
// additions in front of them.

#include <QString>

// The amount in words: the integer part in words, the unit word (singular after 1,
// plural otherwise), then " и ", the hundredths in digits and the sub-unit word
// (singular after 1 hundredth). `capital` starts the text with a capital letter and
// ends it with a point. `gender` ("мъжки", "женски" or "среден") is the unit's: the
// last word of the units group agrees with it ("еднa"/"еднo" for "един", "две" for
// "два": двадесет и две евро); any other text counts as "мъжки". Of two or more
// groups, the last one takes "и" before it when its words have none of their own
// (две хиляди и две, един милион и хилядa, два милиарда и петстотин милиона;
// but две хиляди сто и двадесет). The five words are trimmed.
// The defaults are the words of the lev; the plural "левa" ends in a Latin "a".
//
// Amounts from 0 to 999,999,999,999.99 have words; any other amount (negative, not
// a number, 10^12 or more) gives the empty text.
QString SUMADUMI(double amount, bool capital = false, const QString& unitOne = QStringLiteral("лев"),
                 // Latin "a" at the end, as the forms have always printed it.
                 const QString& unitMany = QStringLiteral("лев\u0061"),
                 const QString& centOne = QStringLiteral("ст"),
                 const QString& centMany = QStringLiteral("ст"),
                 const QString& gender = QStringLiteral("мъжки"));

// The text filled on the left with "<" to `width` characters; a text of that width
// or longer is returned unchanged.
QString SECURESUM(const QString& text, int width);
