/*
 * Writes and reads the stored field value text and shapes values for print. fieldValueText and
 * fieldValueLine turn values into lines, readFieldValueText splits a stored text back into names
 * and value texts, and fieldValueOf rebuilds a value from such a text by type letter.
 * printedFieldText and paddedFieldText give the text drawn on a printed page.
 */
#include "editor/FieldValueText.h"

#include <algorithm>

#include "platform/text/XbaseDate.h"
#include "platform/text/XbaseString.h"

using vars::Value;

namespace {

const QString kLineStart = QStringLiteral("[FIELD:");
constexpr int kNameLength = 10;
// "[FIELD:" takes 7 characters and the name 10, so index 17 must hold "]".
constexpr int kValueStart = 18;  // 0-based: character 19

// A control character cannot be typed into an entry field, so one in a stored
// value is damage: it is left out.
QString withoutControlCharacters(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (QChar c : s)
        if (c.category() != QChar::Other_Control) out.append(c);
    return out;
}

// Digits of a stored date text as a number; a character that is not a digit,
// or is missing, counts as 0.
int digitsAt(const QString& s, int from, int count) {
    int n = 0;
    for (int i = from; i < from + count; ++i) {
        const QChar c = i < s.size() ? s.at(i) : QChar(u'0');
        // For "20x5" with count 4 the digits are 2, 0, 0, 5, giving 2005.
        n = n * 10 + (c >= u'0' && c <= u'9' ? c.unicode() - u'0' : 0);
    }
    return n;
}

}  // namespace

QString fieldValueText(const Value& value) {
    switch (value.type()) {
        case vars::Type::Text:
            return value.toText();
        case vars::Type::Date:
            return text::dtos(value.toDate());
        case vars::Type::Number:
            return text::numberText(value.toNumber(), value.decimals());
        case vars::Type::Logical:
            return value.toLogical() ? QStringLiteral(".T.") : QStringLiteral(".F.");
        default:
            return QString();
    }
}

QString fieldValueLine(const QString& fieldName, const Value& value) {
    return kLineStart + text::padR(fieldName, kNameLength) + u']' + fieldValueText(value) +
           QStringLiteral("\r\n");
}

QList<StoredField> readFieldValueText(const QString& text) {
    QList<StoredField> fields;
    qsizetype p = 0;
    const qsizetype n = text.size();
    while (p < n) {
        qsizetype end = p;
        while (end < n && text.at(end) != u'\r' && text.at(end) != u'\n') ++end;
        const QStringView line = QStringView(text).mid(p, end - p);
        // A line shorter than 18 characters, or without "]" at index 17, is skipped; a line of
        // exactly 18 characters gives an empty value.
        if (line.size() >= kValueStart && line.startsWith(kLineStart) && line.at(kValueStart - 1) == u']')
            fields.append({line.mid(kLineStart.size(), kNameLength).toString(),
                           withoutControlCharacters(line.mid(kValueStart).toString())});
        // CR LF is one line end; a bare CR or LF ends a line too.
        p = end;
        // CR LF is taken as one end. "\n\r" gives two ends, and the empty line between them is
        // skipped.
        if (p < n && text.at(p) == u'\r') ++p;
        if (p < n && text.at(p) == u'\n') ++p;
    }
    return fields;
}

Value emptyFieldValue(const QString& typeLetter) {
    if (typeLetter == u"N") return Value(0);
    if (typeLetter == u"D") return Value(QDate());
    return Value(QString());
}

Value fieldValueOf(const QString& text, const QString& typeLetter) {
    if (text::isBlank(text)) return emptyFieldValue(typeLetter);
    // val and valDecimals read the same text, so "1234.50" keeps its two decimals.
    if (typeLetter == u"N") return Value(text::val(text), text::valDecimals(text));
    if (typeLetter == u"D") {
        // "20230230" asks for 30 February, which is not a valid date, so the empty date is
        // returned.
        const QDate date(digitsAt(text, 0, 4), digitsAt(text, 4, 2), digitsAt(text, 6, 2));
        return Value(date.isValid() ? date : QDate());
    }
    return Value(text);
}

QString printedFieldText(const Value& value) {
    if (value.isDate()) return text::dtoc(value.toDate());
    return fieldValueText(value);
}

QString paddedFieldText(const QString& text, const QString& typeLetter, const QString& alignLetter,
                        int length) {
    const int width = std::max(length, 0);
    // Date text is not trimmed, so its blanks keep the dots of an empty date in their cells.
    const QString value = typeLetter == u"D" ? text : text::allTrim(text);
    if (alignLetter == u"L") return text::padR(value, width);
    if (alignLetter == u"R") return text::padL(value, width);
    if (alignLetter == u"C") return text::padC(value, width);
    // An unknown alignment returns the text as given, untrimmed.
    return text;
}
