#pragma once
// Code page 1251 (Windows Cyrillic) <-> Unicode.
//
// Every one of the 256 bytes maps to one character and back, so any byte string
// survives a round trip (the one byte the code page leaves undefined, 0x98, maps to
// the C1 control U+0098, as web browsers decode it). A character outside the code
// page encodes as '?' (0x3F).

#include <QByteArray>
#include <QChar>
#include <QString>

namespace text {

inline constexpr char kUnmappable = '?';

// The Unicode character of one 1251 byte.
QChar fromCp1251(unsigned char byte);
// The 1251 byte of one character; `ok` (when given) tells whether it was mapped.
unsigned char toCp1251(QChar ch, bool* ok = nullptr);
// Whether the character exists in code page 1251.
bool inCp1251(QChar ch);

QString fromCp1251(const QByteArray& bytes);
QString fromCp1251(const char* bytes, qsizetype length);
QByteArray toCp1251(const QString& text);

}  // namespace text
