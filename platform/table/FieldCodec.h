#pragma once
// Field values <-> record bytes. Character data is code page 1251 at this
// boundary; the engine's API speaks QString.

#include <QByteArray>
#include <QString>
#include <optional>

#include "platform/table/FieldDef.h"
#include "platform/vars/Value.h"

namespace dbf {

using vars::Value;

namespace FieldCodec {

// The value of a non-memo field from its bytes (`bytes` points at the field):
// C as text padded to the width, N as a number (blank or unreadable reads as 0),
// D as a date (blank: null date), L as logical.
Value decode(const FieldDef& field, const char* bytes);

// The year, month and day of a date field's bytes ("yyyymmdd"); false, with
// all three 0, for blank or unreadable bytes and for a day the calendar does
// not have (each the empty date).
bool decodeDate(const char* bytes, int* year, int* month, int* day);

// Code page 1251 bytes as text and text as 1251 bytes: the same mapping as
// text::fromCp1251 and text::toCp1251 (one byte per character, "?" for a
// character the code page lacks), made fast for blocks of ASCII and of the
// letters А..я, since every field and memo read and written passes here.
QString decodeText(const char* bytes, qsizetype length);
// The same into `out`, reusing its buffer when nobody else holds it.
void decodeTextInto(QString& out, const char* bytes, qsizetype length);
void encodeText(const QChar* text, qsizetype length, char* out);
QByteArray encodeText(const QString& text);

// The block number of a memo field: 0 when blank, std::nullopt when the
// bytes are not a block number (damage).
std::optional<quint32> memoBlock(const FieldDef& field, const char* bytes);
// The same with damage read as 0 (for reusing an old memo's blocks).
quint32 decodeMemoBlock(const FieldDef& field, const char* bytes);
void encodeMemoBlock(const FieldDef& field, quint32 block, char* out);

// Writes a value into the field's bytes. Text is cut to the width; NIL writes
// the blank value. A value of the wrong type, or a number that does not fit
// the width, leaves the bytes alone and returns false with a message.
bool encode(const FieldDef& field, const Value& value, char* out, QString* error);

// The empty value of a field (what a blank record reads as).
Value blankValue(const FieldDef& field);

}  // namespace FieldCodec

}  // namespace dbf
