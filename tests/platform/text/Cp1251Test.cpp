/*
 * Checks the conversion between Unicode text and the single-byte Cyrillic code page. All 256 bytes
 * decode to distinct characters and encode back, and chosen letters map both ways. Characters the
 * page lacks encode as '?' with the ok flag cleared.
 */
#include <gtest/gtest.h>

#include "common/QtPrinters.h"

#include <QSet>

#include "platform/text/Cp1251.h"

using namespace text;

TEST(Cp1251, EveryByteRoundTrips) {
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(char(b));
    const QString decoded = fromCp1251(all);
    ASSERT_EQ(decoded.size(), 256);
    EXPECT_EQ(toCp1251(decoded), all);
    // Distinct bytes give distinct characters.
    QSet<QChar> seen(decoded.begin(), decoded.end());
    EXPECT_EQ(seen.size(), 256);
}

TEST(Cp1251, KnownLetters) {
    struct Case {
        unsigned char byte;
        char16_t unicode;
    } cases[] = {{0xC0, u'А'}, {0xDF, u'Я'}, {0xE0, u'а'}, {0xFF, u'я'}, {0xCC, u'М'},
                 {0xA8, u'Ё'}, {0xB9, u'№'}, {0x88, u'€'}, {0x41, u'A'}, {0x98, 0x0098}};
    for (const auto& c : cases) {
        EXPECT_EQ(fromCp1251(c.byte).unicode(), c.unicode) << int(c.byte);
        bool ok = false;
        EXPECT_EQ(toCp1251(QChar(c.unicode), &ok), c.byte);
        EXPECT_TRUE(ok);
    }
}

TEST(Cp1251, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    // ok starts true so the test shows that toCp1251 clears it.
    bool ok = true;
    EXPECT_EQ(toCp1251(QChar(u'ü'), &ok), '?');
    EXPECT_FALSE(ok);
    EXPECT_FALSE(inCp1251(QChar(u'中')));
    // The emoji is two UTF-16 units, so it yields two '?' after the one for 中, five bytes in all.
    EXPECT_EQ(toCp1251(QStringLiteral("Aб中😀")), QByteArray("A\xE1???"));
    EXPECT_EQ(fromCp1251(QByteArray("\xCD\xD3\xC2")), QStringLiteral("НУВ"));
}
