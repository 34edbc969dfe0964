/*
 * Tests two helpers: TXTLINE_5 splits text into lines at CR LF pairs only, and RSPACE returns
 * blanks depending on the global flag lSaveFileReadable. The RSPACE test changes that shared flag
 * and sets it back at its end.
 */
#include <gtest/gtest.h>

#include "common/QtPrinters.h"
#include "report/TemplateLines.h"

using namespace Qt::StringLiterals;

namespace {

TEST(TXTLINE_5, SplitsAtCrLfPairsOnly) {
    struct Case {
        QString text;
        QStringList lines;
    };
    // A single trailing CR LF adds no empty line: "a\r\n" gives one line and "\r\n" one empty
    // line, while empty text gives none.
    const Case cases[] = {
        {u"a\r\nb"_s, {u"a"_s, u"b"_s}},
        {u"a\r\n"_s, {u"a"_s}},
        {u"a\r\n\r\nb"_s, {u"a"_s, u""_s, u"b"_s}},
        {u"a"_s, {u"a"_s}},
        {u""_s, {}},
        {u"\r\n"_s, {u""_s}},
        {u"a\rb\nc"_s, {u"a\rb\nc"_s}},  // CR or LF alone does not split
        {u"a\r\r\nb\n"_s, {u"a\r"_s, u"b\n"_s}},
        {u"Вносна\r\nбележка"_s, {u"Вносна"_s, u"бележка"_s}},
    };
    for (const Case& c : cases) EXPECT_EQ(TXTLINE_5(c.text), c.lines) << c.text.toStdString();
}

TEST(TXTLINE_5, LongTextsKeepEveryLine) {
    // Counts on both sides of 100 and 600 must come back whole, with or without a trailing CR LF.
    for (int count : {99, 100, 101, 600, 601, 1250}) {
        QStringList expected;
        for (int i = 1; i <= count; ++i) expected << QString::number(i);
        EXPECT_EQ(TXTLINE_5(expected.join(u"\r\n"_s)), expected) << count;
        EXPECT_EQ(TXTLINE_5(expected.join(u"\r\n"_s) + u"\r\n"_s), expected) << count;
    }
}

TEST(RSPACE, GivesBlanksOnlyInReadableMode) {
    // The flag must start false, and it is reset afterwards so later tests see that default.
    ASSERT_FALSE(lSaveFileReadable);
    EXPECT_EQ(RSPACE(4), QString());
    lSaveFileReadable = true;
    EXPECT_EQ(RSPACE(4), u"    "_s);
    EXPECT_EQ(RSPACE(0), QString());
    lSaveFileReadable = false;
}

}  // namespace
