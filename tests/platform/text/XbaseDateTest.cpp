/*
 * Checks the date helpers: dtoc shows a date as dd.mm.yyyy, dtos stores it as yyyymmdd, and stod
 * and ctod read those forms back. An empty date is blanks in both forms rather than an error.
 */
#include <gtest/gtest.h>

#include "common/QtPrinters.h"

#include "platform/text/XbaseDate.h"

using namespace text;

TEST(XbaseDate, ShowAndStore) {
    EXPECT_EQ(dtoc(QDate(2024, 1, 5)), u"05.01.2024"_qs);
    EXPECT_EQ(dtoc(QDate()), u"  .  .    "_qs);
    EXPECT_EQ(dtos(QDate(2024, 1, 5)), u"20240105"_qs);
    EXPECT_EQ(dtos(QDate()), u"        "_qs);
    EXPECT_EQ(stod(u"20240105"_qs), QDate(2024, 1, 5));
    bool ok = true;
    // A letter among the digits gives an invalid date and clears ok, while eight blanks give the
    // empty date with ok left true.
    EXPECT_FALSE(stod(u"2024013x"_qs, &ok).isValid());
    EXPECT_FALSE(ok);
    EXPECT_FALSE(stod(u"        "_qs, &ok).isValid());
    EXPECT_TRUE(ok);
}

TEST(XbaseDate, ReadTypedDates) {
    struct Case {
        const char16_t* in;
        QDate out;
        bool ok;
    } cases[] = {
        {u"01.01.2024", QDate(2024, 1, 1), true},
        {u"1.2.2024", QDate(2024, 2, 1), true},
        {u"01.01.24", QDate(2024, 1, 1), true},
        {u"01.01.80", QDate(1980, 1, 1), true},
        {u"31.12.79", QDate(2079, 12, 31), true},
        {u"29.02.2024", QDate(2024, 2, 29), true},
        {u"31.02.2024", QDate(), false},
        {u"29.02.2023", QDate(), false},
        {u"ab.cd.efgh", QDate(), false},
        {u"  .  .    ", QDate(), true},
        {u"", QDate(), true},
        {u"01/02/2024", QDate(2024, 2, 1), true},
        {u"00.01.2024", QDate(), false},
        {u"01.13.2024", QDate(), false},
        {u"01.01.202", QDate(), false},
        {u"01.01.2024.5", QDate(), false},
    };
    // Two-digit years pivot at 80: "24" reads as 2024, "80" as 1980, "79" as 2079. One-digit day
    // and month and a '/' separator are read too, while a three-digit year or a fourth part is
    // rejected.
    for (const auto& c : cases) {
        // ok starts opposite to the expected flag, so each case shows that ctod writes it either
        // way.
        bool ok = !c.ok;
        EXPECT_EQ(ctod(QString::fromUtf16(c.in), &ok), c.out) << QString::fromUtf16(c.in).toStdString();
        EXPECT_EQ(ok, c.ok) << QString::fromUtf16(c.in).toStdString();
    }
    EXPECT_EQ(expandYear(79), 2079);
    EXPECT_EQ(expandYear(80), 1980);
    EXPECT_TRUE(isValidDateText(u"28.02.2023"_qs));
    // A blank date reads with ok true in ctod, yet it is not valid date text here.
    EXPECT_FALSE(isValidDateText(u"  .  .    "_qs));
}
