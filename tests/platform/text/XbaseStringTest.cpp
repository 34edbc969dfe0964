/*
 * Checks the Xbase-style string helpers: padding and trimming to a width, and repetition. It also
 * checks reading the leading number of a text with its decimal count. Numbers are written
 * right-aligned, zero-filled or in shortest form, rounding half away from zero.
 */
#include <gtest/gtest.h>

#include "common/QtPrinters.h"

#include "platform/text/XbaseString.h"

using namespace text;

TEST(XbaseString, PadAndTrim) {
    EXPECT_EQ(padR(u"абв"_qs, 5), u"абв  "_qs);
    EXPECT_EQ(padR(u"абвгд"_qs, 3), u"абв"_qs);
    EXPECT_EQ(padL(u"7"_qs, 3, u'0'), u"007"_qs);
    // padC puts the odd blank on the right: "ab" in 5 gets one blank before and two after.
    EXPECT_EQ(padC(u"ab"_qs, 5), u" ab  "_qs);
    // A width of zero or less gives an empty string.
    EXPECT_EQ(padR(u"x"_qs, 0), QString());
    EXPECT_EQ(padR(u"x"_qs, -3), QString());
    EXPECT_EQ(rTrim(u"  a b  "_qs), u"  a b"_qs);
    EXPECT_EQ(lTrim(u"  a b  "_qs), u"a b  "_qs);
    EXPECT_EQ(allTrim(u"  a b  "_qs), u"a b"_qs);
    EXPECT_EQ(allTrim(u"\ta\t"_qs), u"\ta\t"_qs);  // only blanks are trimmed
    EXPECT_EQ(replicate(u"X"_qs, 3), u"XXX"_qs);
    EXPECT_EQ(replicate(u"X"_qs, -1), QString());
    EXPECT_TRUE(isBlank(u"   "_qs));
    EXPECT_FALSE(isBlank(u" a "_qs));
}

TEST(XbaseString, ValReadsTheLeadingNumber) {
    struct Case {
        const char16_t* in;
        double out;
        int decimals;
    } cases[] = {{u"20x4", 20, 0},        {u"junk", 0, 0},    {u"", 0, 0},        {u"  12.50", 12.5, 2},
                 {u"-3.25abc", -3.25, 2}, {u"+7", 7, 0},      {u"1.2.3", 1.2, 1}, {u"-", 0, 0},
                 {u".5", 0.5, 1},         {u"2024", 2024, 0}, {u"1e5", 1, 0}};
    // val stops at the first character that cannot continue the number and reads no exponent, so
    // "1.2.3" gives 1.2 with 1 decimal and "1e5" gives 1. No digits at all give 0.
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(val(QString::fromUtf16(c.in)), c.out) << QString::fromUtf16(c.in).toStdString();
        EXPECT_EQ(valDecimals(QString::fromUtf16(c.in)), c.decimals);
    }
}

TEST(XbaseString, StrWritesRightAligned) {
    // The width defaults to 10 with no decimals.
    EXPECT_EQ(str(12), u"        12"_qs);
    EXPECT_EQ(str(12.345, 8, 2), u"   12.35"_qs);
    // -0.004 rounds to zero and shows no minus sign; a number too wide for its width shows as
    // asterisks filling it.
    EXPECT_EQ(str(-0.004, 6, 2), u"  0.00"_qs);
    EXPECT_EQ(str(123456, 3), u"***"_qs);
    // Halves round away from zero: 2.675 gives 2.68, and 1.005 to two places gives 1.01.
    EXPECT_EQ(str(2.675, 5, 2), u" 2.68"_qs);
    EXPECT_EQ(str(12345678901.23, 15, 2), u" 12345678901.23"_qs);
    EXPECT_EQ(str(999999999999.99, 15, 2), u"999999999999.99"_qs);
    EXPECT_DOUBLE_EQ(roundHalfAway(1.005, 2), 1.01);
    EXPECT_DOUBLE_EQ(roundHalfAway(-2.5, 0), -3);
    EXPECT_EQ(strZero(7, 4), u"0007"_qs);
    // The minus sign takes one place of the width: -7 in 4 is "-007".
    EXPECT_EQ(strZero(-7, 4), u"-007"_qs);
    EXPECT_EQ(numberText(12.5), u"12.5"_qs);
    EXPECT_EQ(numberText(12.0), u"12"_qs);
    EXPECT_EQ(numberText(1e15), u"1000000000000000"_qs);
    EXPECT_EQ(numberText(3.14159, 2), u"3.14"_qs);
    EXPECT_EQ(numberText(-0.0), u"0"_qs);
}
