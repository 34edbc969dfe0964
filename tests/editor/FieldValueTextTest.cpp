// The field value text of a stored document: every kind of value written and
// read back, the reading of a field element's text by its type letter, and
// damaged texts read as far as they can be.

#include <gtest/gtest.h>

#include "editor/FieldValueText.h"

using vars::Value;

static std::ostream& operator<<(std::ostream& os, const QString& s) {
    return os << s.toStdString();
}

TEST(FieldValueText, EachKindOfValueIsWrittenAndReadBackAsItWas) {
    const struct {
        Value value;
        const char* type;
        const char16_t* text;
    } cases[] = {
        {Value(QStringLiteral("  Банка ДСК  ")), "C", u"  Банка ДСК  "},  // blanks at both ends stay
        {Value(QStringLiteral("BG80BNBG96611020345678")), "T", u"BG80BNBG96611020345678"},
        {Value(QDate(2024, 3, 15)), "D", u"20240315"},
        {Value(QDate()), "D", u"        "},   // the empty date: 8 blanks
        {Value(0), "N", u"0"},                // a number never filled
        {Value(1250.0, 0), "N", u"1250"},     // a whole-number picture
        {Value(1234.5, 2), "N", u"1234.50"},  // a picture with two decimals
        {Value(-7.25, 2), "N", u"-7.25"},
        {Value(true), "L", u".T."},
        {Value(false), "L", u".F."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text));
        const QString line = fieldValueLine(QStringLiteral("ПОЛЕ"), c.value);
        EXPECT_EQ(line,
                  QStringLiteral("[FIELD:ПОЛЕ      ]") + QString::fromUtf16(c.text) + QStringLiteral("\r\n"));
        const QList<StoredField> back = readFieldValueText(line);
        ASSERT_EQ(back.size(), 1);
        EXPECT_EQ(back[0].name, QStringLiteral("ПОЛЕ      "));
        EXPECT_EQ(back[0].valueText, QString::fromUtf16(c.text));
        if (QLatin1String(c.type) != u"L") {
            const Value read = fieldValueOf(back[0].valueText, QLatin1String(c.type));
            EXPECT_EQ(read, c.value);
            EXPECT_EQ(fieldValueText(read), QString::fromUtf16(c.text)) << "written again the same";
        }
    }
}

TEST(FieldValueText, AnElementTextBecomesTheValueOfItsType) {
    const struct {
        const char16_t* text;
        const char* type;
        Value value;
    } cases[] = {
        {u"", "C", Value(QString())},
        {u"    ", "T", Value(QString())},  // blanks alone are the empty text
        {u" x", "C", Value(QStringLiteral(" x"))},
        {u"", "N", Value(0)},
        {u"1250", "N", Value(1250.0)},
        {u"1234.50", "N", Value(1234.5)},
        {u"", "D", Value(QDate())},
        {u"20240315", "D", Value(QDate(2024, 3, 15))},
        {u"20240315 and more", "D", Value(QDate(2024, 3, 15))},  // beyond the eighth: ignored
        {u"2024031x", "D", Value(QDate(2024, 3, 10))},           // not a digit counts as 0
        {u"202403", "D", Value(QDate())},                        // day 0: no date
        {u"20240230", "D", Value(QDate())},                      // no such day
        {u"text", "X", Value(QStringLiteral("text"))},           // an unknown letter reads as text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text) + u'/' + QLatin1String(c.type));
        EXPECT_EQ(fieldValueOf(QString::fromUtf16(c.text), QLatin1String(c.type)), c.value);
    }
}

TEST(FieldValueText, ADamagedTextGivesTheLinesThatCanStillBeRead) {
    const QString text = QStringLiteral(
        "[FIELD:ИМЕ       ]Алфа ЕООД\r\n"
        "garbage without the mark\r\n"
        "[FIELD:КРАТКО]\r\n"                 // shorter than a whole name
        "[FIELD:КЛОН      Пловдив\r\n"       // no "]" after the name
        "[FIELD:ЛЕВА      ]1250\n"           // a bare LF still ends the line
        "[FIELD:МЯСТО     ]Со\x01фия\x98\r"  // control characters are left out
        "\r\n\r\n"
        "[FIELD:ДАТА      ]20240315");  // the last line without its line end
    const QList<StoredField> read = readFieldValueText(text);
    ASSERT_EQ(read.size(), 4);
    EXPECT_EQ(read[0].name, QStringLiteral("ИМЕ       "));
    EXPECT_EQ(read[0].valueText, QStringLiteral("Алфа ЕООД"));
    EXPECT_EQ(read[1].valueText, QStringLiteral("1250"));
    EXPECT_EQ(read[2].valueText, QStringLiteral("София"));
    EXPECT_EQ(read[3].valueText, QStringLiteral("20240315"));
    EXPECT_TRUE(readFieldValueText(QString()).isEmpty());
}

TEST(FieldValueText, PrintedTextOfEachKind) {
    EXPECT_EQ(printedFieldText(Value(QDate(2024, 3, 15))), QStringLiteral("15.03.2024"));
    EXPECT_EQ(printedFieldText(Value(QDate())), QStringLiteral("  .  .    "));
    EXPECT_EQ(printedFieldText(Value(1234.5, 2)), QStringLiteral("1234.50"));
    EXPECT_EQ(printedFieldText(Value(QStringLiteral(" a "))), QStringLiteral(" a "));
}
