/*
 * Checks asTyped, which turns pasted text into what a key of the code page could type. Tabs and
 * line breaks become blanks, and decomposed letters are composed. Anything else no key types is
 * dropped, and leftOut is set whenever something was dropped.
 */
#include <gtest/gtest.h>

#include "common/QtPrinters.h"
#include "platform/text/TypedText.h"

using namespace text;

TEST(TypedText, BreaksBecomeBlanksAndWhatNoKeyTypesIsLeftOut) {
    // Each row gives the pasted text, the text expected and whether anything must be dropped, with
    // the label printed on failure. Breaks are not merged: in "a\rb\nc\r\r\nd" the CR and the LF
    // give one blank each and CR CR LF gives two, so the result is "a b c  d"; blanks at the ends
    // stay.
    const struct {
        const char* what;
        QString pasted;
        QString typed;
        bool leftOut;
    } cases[] = {
        {"tab and CR LF between words", QStringLiteral("Иван\tПетров\r\nул. 1"),
         QStringLiteral("Иван Петров ул. 1"), false},
        {"CR, LF and CR CR LF", QStringLiteral("a\rb\nc\r\r\nd"), QStringLiteral("a b c  d"), false},
        {"breaks at the ends", QStringLiteral("\r\n1234.56\r\n"), QStringLiteral(" 1234.56 "), false},
        {"outside the code page", QStringLiteral("Име 😀中文—€"), QStringLiteral("Име —€"), true},
        {"other control characters",
         QStringLiteral("a\x01"
                        "b\x7f"
                        "c\v\fd") +
             QChar(0x0098),
         QStringLiteral("abcd"), true},
        {"nothing but what a key types", QStringLiteral("Наем № 5 „€“ – ok"),
         QStringLiteral("Наем № 5 „€“ – ok"), false},
        {"a no-break space is typed too", QStringLiteral("1") + QChar(0x00A0) + QStringLiteral("2"),
         QStringLiteral("1") + QChar(0x00A0) + QStringLiteral("2"), false},
        // A letter written as its base letter and a combining mark is the
        // letter a key types; a mark that composes with nothing in the code
        // page is left out.
        {"decomposed letters", QStringLiteral("\u0418\u0306ордан \u0418\u0306овев, \u0435\u0308ж"),
         QStringLiteral("Йордан Йовев, ёж"), false},
        {"a mark with no letter of the code page", QStringLiteral("се\u0301но"), QStringLiteral("сено"),
         true},
        {"empty", QString(), QString(), false},
    };
    for (const auto& c : cases) {
        const TypedText t = asTyped(c.pasted);
        EXPECT_EQ(t.text, c.typed) << c.what;
        EXPECT_EQ(t.leftOut, c.leftOut) << c.what;
    }
}
