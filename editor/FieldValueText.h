#pragma once
// The field value text: how the values of one document are kept in the memo
// column DOC_DATA of its VUDI record, one line per field in element order:
//
//   "[FIELD:" + field name padded to 10 + "]" + value text + CR LF
//
// so characters 1-7 are "[FIELD:", 8-17 the name, 18 "]" and the value text
// runs from character 19 to the end of the line. The value text has no quoting
// and no escape of any kind:
//
//   text     the characters as the entry field holds them, blanks included
//   date     yyyymmdd; the empty date as 8 blanks
//   number   its decimal digits without leading blanks, "-" first when negative,
//            "." and the decimals when the value shows decimals (1234.50 from a
//            picture with two decimals, 1250 from a whole-number picture, 0 for
//            a field never filled)
//   logical  ".T." or ".F."
//
// Stored documents rely on this form: it must never change.

#include <QList>
#include <QString>

#include "platform/vars/Value.h"

// The value text of a value.
QString fieldValueText(const vars::Value& value);
// One line of the field value text, CR LF included; the name is padded or cut to 10.
QString fieldValueLine(const QString& fieldName, const vars::Value& value);

// One stored line as read back: the 10-character name and the value text.
struct StoredField {
    QString name;
    QString valueText;
};

// The lines of a stored field value text. Lines end with CR LF; a damaged
// text may also hold a bare CR or LF, which ends a line as well (a typed value
// never holds one). A line that is not "[FIELD:" + 10 characters + "]" + value
// is skipped, so a damaged text gives what can still be read.
QList<StoredField> readFieldValueText(const QString& text);

// The value of a field from the text of its element (a stored value text or a
// default), by the field's type letter. Empty or blank text gives the empty value
// of the type ("" / 0 / the empty date); "C" and "T" give the text unchanged,
// "N" the decimal number written in it (keeping the decimals it shows), "D" the
// date of characters 1-4 (year), 5-6 (month) and 7-8 (day), a character that is
// not a digit counting as 0 and an impossible date giving the empty date. Any
// other letter is taken as "C".
vars::Value fieldValueOf(const QString& text, const QString& typeLetter);

// The empty value of a type letter.
vars::Value emptyFieldValue(const QString& typeLetter);

// The text a printed field element gets for a value: a date in the display form
// "dd.mm.yyyy" (blanks in place of the digits when empty), a number as its value
// text, a text unchanged.
QString printedFieldText(const vars::Value& value);

// A field element's text as it is drawn on a printed page: trimmed of blanks,
// then brought to the field's length by the field key's alignment letter:
// "L" fills blanks on the right, "R" on the left, "C" centres it between
// blanks; a longer text is cut to the length. With any other letter, or none,
// the text stays as it is, blanks included. So each character of a field
// spread over the cells of a comb lands in its own cell. A date field (type
// letter "D") keeps its blanks: the display form of an empty date has its dots
// in the cells of a typed date, and trimming would move them two cells left.
QString paddedFieldText(const QString& text, const QString& typeLetter, const QString& alignLetter,
                        int length);
