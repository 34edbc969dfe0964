#include "platform/text/TypedText.h"

#include <algorithm>

#include "platform/text/Cp1251.h"

namespace text {

bool typeable(QChar c) {
    return c.category() != QChar::Other_Control && inCp1251(c);
}

bool holdsUntypeable(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.category() != QChar::Other_Control && !inCp1251(c); });
}

TypedText asTyped(const QString& given) {
    // A letter may come as its base letter followed by a combining mark ("Й"
    // as "И" and U+0306, as file names and some files write it). Composed
    // first, it is the one character a key types; a mark left over has no
    // character of its own in the code page and is left out.
    const QString text = given.normalized(QString::NormalizationForm_C);
    TypedText typed;
    typed.text.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') continue;  // one blank for the pair
        if (c == u'\t' || c == u'\n' || c == u'\r')
            typed.text += u' ';
        else if (typeable(c))
            typed.text += c;
        else
            typed.leftOut = true;
    }
    return typed;
}

}  // namespace text
