#pragma once
// Text that comes into an entry field other than key by key (a paste, a
// drop) taken as typing would give it. A key types one character of code
// page 1251 and never a control character; a tab or a line break of a copied
// text stands between words, so it becomes a blank and the words stay apart.

#include <QChar>
#include <QString>

namespace text {

// Whether a key can type the character: it is in code page 1251 (so a table
// stores it as it is) and is not a control character.
bool typeable(QChar c);

// Whether text that came as typing (a key press, an input method) holds a
// character that no key types: one outside code page 1251. The control
// characters that keys send with Ctrl are commands, not text, and are not
// counted.
bool holdsUntypeable(const QString& text);

struct TypedText {
    QString text;          // what typing the text would give
    bool leftOut = false;  // characters that no key types were left out
};

// The text is composed first (Unicode NFC: a letter and its combining mark
// become the one letter, as "И" with U+0306 becomes "Й"). Then a tab, a line
// feed, a carriage return, and a carriage return with its line feed, become
// one blank each; the characters typeable() refuses are left out; every other
// character stays in its place.
TypedText asTyped(const QString& text);

}  // namespace text
