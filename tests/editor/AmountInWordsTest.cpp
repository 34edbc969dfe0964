// Amounts in words and protected amounts.
//
// Expected texts keep the Latin letters of the printed forms, written as escapes:
// \u0061 is a Latin "a" ("левa", "хилядa", "доларa", "еднa"), \u006F a Latin "o" ("еднo").

#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "common/QtPrinters.h"
#include "editor/AmountInWords.h"

using namespace Qt::StringLiterals;

namespace {

struct Currency {
    const char* name;
    QString one, many, centOne, centMany, gender;
};

// The lev is the default words; the euro and the dollar as their currency records hold them.
const Currency kEuro{"euro", u"евро"_s, u"евро"_s, u"евроцент"_s, u"евроцента"_s, u"среден"_s};
const Currency kDollar{"dollar", u"долар"_s, u"долар\u0061"_s, u"цент"_s, u"цента"_s, u"мъжки"_s};

QString inWords(double amount, bool capital, const Currency* c) {
    if (!c) return SUMADUMI(amount, capital);
    return SUMADUMI(amount, capital, c->one, c->many, c->centOne, c->centMany, c->gender);
}

// The same text as written without capital: small first letter, no closing point.
QString withoutCapital(const QString& capitalText) {
    QString s = capitalText.chopped(1);
    s[0] = s.at(0).toLower();
    return s;
}

TEST(SUMADUMI, AmountsInThreeCurrencies) {
    const struct {
        double amount;
        QString lev, euro, dollar;
    } rows[] = {
        {0, u"Нула лев\u0061 и 0 ст."_s, u"Нула евро и 0 евроцента."_s, u"Нула долар\u0061 и 0 цента."_s},
        {0.01, u"Нула лев\u0061 и 1 ст."_s, u"Нула евро и 1 евроцент."_s, u"Нула долар\u0061 и 1 цент."_s},
        {0.05, u"Нула лев\u0061 и 5 ст."_s, u"Нула евро и 5 евроцента."_s, u"Нула долар\u0061 и 5 цента."_s},
        {1, u"Един лев и 0 ст."_s, u"Едн\u006F евро и 0 евроцента."_s, u"Един долар и 0 цента."_s},
        {1.01, u"Един лев и 1 ст."_s, u"Едн\u006F евро и 1 евроцент."_s, u"Един долар и 1 цент."_s},
        {2, u"Два лев\u0061 и 0 ст."_s, u"Две евро и 0 евроцента."_s, u"Два долар\u0061 и 0 цента."_s},
        {2.01, u"Два лев\u0061 и 1 ст."_s, u"Две евро и 1 евроцент."_s, u"Два долар\u0061 и 1 цент."_s},
        {11.99, u"Единадесет лев\u0061 и 99 ст."_s, u"Единадесет евро и 99 евроцента."_s,
         u"Единадесет долар\u0061 и 99 цента."_s},
        {21, u"Двадесет и един лев\u0061 и 0 ст."_s, u"Двадесет и едн\u006F евро и 0 евроцента."_s,
         u"Двадесет и един долар\u0061 и 0 цента."_s},
        {120, u"Сто и двадесет лев\u0061 и 0 ст."_s, u"Сто и двадесет евро и 0 евроцента."_s,
         u"Сто и двадесет долар\u0061 и 0 цента."_s},
        {121, u"Сто двадесет и един лев\u0061 и 0 ст."_s, u"Сто двадесет и едн\u006F евро и 0 евроцента."_s,
         u"Сто двадесет и един долар\u0061 и 0 цента."_s},
        {220, u"Двеста и двадесет лев\u0061 и 0 ст."_s, u"Двеста и двадесет евро и 0 евроцента."_s,
         u"Двеста и двадесет долар\u0061 и 0 цента."_s},
        {221, u"Двеста двадесет и един лев\u0061 и 0 ст."_s,
         u"Двеста двадесет и едн\u006F евро и 0 евроцента."_s,
         u"Двеста двадесет и един долар\u0061 и 0 цента."_s},
        {417, u"Четиристотин и седемнадесет лев\u0061 и 0 ст."_s,
         u"Четиристотин и седемнадесет евро и 0 евроцента."_s,
         u"Четиристотин и седемнадесет долар\u0061 и 0 цента."_s},
        {920, u"Деветстотин и двадесет лев\u0061 и 0 ст."_s, u"Деветстотин и двадесет евро и 0 евроцента."_s,
         u"Деветстотин и двадесет долар\u0061 и 0 цента."_s},
        {921, u"Деветстотин двадесет и един лев\u0061 и 0 ст."_s,
         u"Деветстотин двадесет и едн\u006F евро и 0 евроцента."_s,
         u"Деветстотин двадесет и един долар\u0061 и 0 цента."_s},
        // The thousand alone: Cyrillic "а"; in a longer amount: Latin "a".
        {1000.50, u"Хиляда лев\u0061 и 50 ст."_s, u"Хиляда евро и 50 евроцента."_s,
         u"Хиляда долар\u0061 и 50 цента."_s},
        {1001.50, u"Хиляд\u0061 и един лев\u0061 и 50 ст."_s,
         u"Хиляд\u0061 и едн\u006F евро и 50 евроцента."_s, u"Хиляд\u0061 и един долар\u0061 и 50 цента."_s},
        {1100, u"Хиляд\u0061 и сто лев\u0061 и 0 ст."_s, u"Хиляд\u0061 и сто евро и 0 евроцента."_s,
         u"Хиляд\u0061 и сто долар\u0061 и 0 цента."_s},
        {2001, u"Две хиляди и един лев\u0061 и 0 ст."_s, u"Две хиляди и едн\u006F евро и 0 евроцента."_s,
         u"Две хиляди и един долар\u0061 и 0 цента."_s},
        {2002, u"Две хиляди и два лев\u0061 и 0 ст."_s, u"Две хиляди и две евро и 0 евроцента."_s,
         u"Две хиляди и два долар\u0061 и 0 цента."_s},
        {21000, u"Двадесет и една хиляди лев\u0061 и 0 ст."_s,
         u"Двадесет и една хиляди евро и 0 евроцента."_s, u"Двадесет и една хиляди долар\u0061 и 0 цента."_s},
        {101000, u"Сто и една хиляди лев\u0061 и 0 ст."_s, u"Сто и една хиляди евро и 0 евроцента."_s,
         u"Сто и една хиляди долар\u0061 и 0 цента."_s},
        {1001000, u"Един милион и хиляд\u0061 лев\u0061 и 0 ст."_s,
         u"Един милион и хиляд\u0061 евро и 0 евроцента."_s,
         u"Един милион и хиляд\u0061 долар\u0061 и 0 цента."_s},
        {1000001, u"Един милион и един лев\u0061 и 0 ст."_s, u"Един милион и едн\u006F евро и 0 евроцента."_s,
         u"Един милион и един долар\u0061 и 0 цента."_s},
        {2000000, u"Два милиона лев\u0061 и 0 ст."_s, u"Два милиона евро и 0 евроцента."_s,
         u"Два милиона долар\u0061 и 0 цента."_s},
        {21000000, u"Двадесет и един милиона лев\u0061 и 0 ст."_s,
         u"Двадесет и един милиона евро и 0 евроцента."_s,
         u"Двадесет и един милиона долар\u0061 и 0 цента."_s},
        {1000000000, u"Един милиард лев\u0061 и 0 ст."_s, u"Един милиард евро и 0 евроцента."_s,
         u"Един милиард долар\u0061 и 0 цента."_s},
        {2500000000, u"Два милиарда и петстотин милиона лев\u0061 и 0 ст."_s,
         u"Два милиарда и петстотин милиона евро и 0 евроцента."_s,
         u"Два милиарда и петстотин милиона долар\u0061 и 0 цента."_s},
        {999999999999.99,
         u"Деветстотин деветдесет и девет милиарда деветстотин деветдесет и девет милиона деветстотин "
         u"деветдесет и девет хиляди деветстотин деветдесет и девет лев\u0061 и 99 ст."_s,
         u"Деветстотин деветдесет и девет милиарда деветстотин деветдесет и девет милиона деветстотин "
         u"деветдесет и девет хиляди деветстотин деветдесет и девет евро и 99 евроцента."_s,
         u"Деветстотин деветдесет и девет милиарда деветстотин деветдесет и девет милиона деветстотин "
         u"деветдесет и девет хиляди деветстотин деветдесет и девет долар\u0061 и 99 цента."_s},
    };
    for (const auto& row : rows) {
        const std::pair<const Currency*, QString> expected[] = {
            {nullptr, row.lev}, {&kEuro, row.euro}, {&kDollar, row.dollar}};
        for (const auto& [currency, text] : expected) {
            const char* name = currency ? currency->name : "lev";
            EXPECT_EQ(inWords(row.amount, true, currency), text) << row.amount << " " << name;
            EXPECT_EQ(inWords(row.amount, false, currency), withoutCapital(text))
                << row.amount << " " << name;
        }
    }
}

TEST(SUMADUMI, WithoutCapitalAndWithDefaults) {
    EXPECT_EQ(SUMADUMI(21), u"двадесет и един лев\u0061 и 0 ст"_s);
    EXPECT_EQ(SUMADUMI(1, false, u"евро"_s, u"евро"_s, u"евроцент"_s, u"евроцента"_s, u"среден"_s),
              u"едн\u006F евро и 0 евроцента"_s);
    // "хиляда" alone ends in the Cyrillic letter, "хилядa" in a longer amount in the Latin one.
    EXPECT_EQ(SUMADUMI(1000).at(5), QChar(0x0430));
    EXPECT_EQ(SUMADUMI(1100).at(5), QChar(u'a'));
    // The default plural of the lev ends in a Latin "a" too.
    EXPECT_TRUE(SUMADUMI(5).contains(u"лев\u0061 "_s));
}

// The units group agrees with the unit's gender in its last word: a final
// "един" becomes the gender's word for one, a final "два" becomes "две" in the
// feminine and the neuter. Teens, tens, hundreds and the higher groups keep
// their words, and the masculine is as it always was. The joining "и" before
// the last group is the same in every gender.
TEST(SUMADUMI, TheUnitsGroupAgreesWithTheGender) {
    const struct {
        double amount;
        QString masculine, feminine, neuter;
    } rows[] = {
        {1, u"Един"_s, u"Едн\u0061"_s, u"Едн\u006F"_s},
        {2, u"Два"_s, u"Две"_s, u"Две"_s},
        {12, u"Дванадесет"_s, u"Дванадесет"_s, u"Дванадесет"_s},
        {21, u"Двадесет и един"_s, u"Двадесет и едн\u0061"_s, u"Двадесет и едн\u006F"_s},
        {22, u"Двадесет и два"_s, u"Двадесет и две"_s, u"Двадесет и две"_s},
        {101, u"Сто и един"_s, u"Сто и едн\u0061"_s, u"Сто и едн\u006F"_s},
        {102, u"Сто и два"_s, u"Сто и две"_s, u"Сто и две"_s},
        {1021, u"Хиляд\u0061 двадесет и един"_s, u"Хиляд\u0061 двадесет и едн\u0061"_s,
         u"Хиляд\u0061 двадесет и едн\u006F"_s},
        {3001, u"Три хиляди и един"_s, u"Три хиляди и едн\u0061"_s, u"Три хиляди и едн\u006F"_s},
        {2000002, u"Два милиона и два"_s, u"Два милиона и две"_s, u"Два милиона и две"_s},
        {21021000, u"Двадесет и един милиона двадесет и една хиляди"_s,
         u"Двадесет и един милиона двадесет и една хиляди"_s,
         u"Двадесет и един милиона двадесет и една хиляди"_s},
        {10, u"Десет"_s, u"Десет"_s, u"Десет"_s},
        // "и" before the last part of a compound numeral: of two or more groups,
        // the last one takes it when its words hold none of their own (1 to 20, a
        // whole ten, a whole hundred, and so "хилядa" and "един милион").
        {2002, u"Две хиляди и два"_s, u"Две хиляди и две"_s, u"Две хиляди и две"_s},
        {2020, u"Две хиляди и двадесет"_s, u"Две хиляди и двадесет"_s, u"Две хиляди и двадесет"_s},
        {2100, u"Две хиляди и сто"_s, u"Две хиляди и сто"_s, u"Две хиляди и сто"_s},
        {1100, u"Хиляд\u0061 и сто"_s, u"Хиляд\u0061 и сто"_s, u"Хиляд\u0061 и сто"_s},
        {1015, u"Хиляд\u0061 и петнадесет"_s, u"Хиляд\u0061 и петнадесет"_s, u"Хиляд\u0061 и петнадесет"_s},
        {1000020, u"Един милион и двадесет"_s, u"Един милион и двадесет"_s, u"Един милион и двадесет"_s},
        {1001000, u"Един милион и хиляд\u0061"_s, u"Един милион и хиляд\u0061"_s,
         u"Един милион и хиляд\u0061"_s},
        {2100000, u"Два милиона и сто хиляди"_s, u"Два милиона и сто хиляди"_s,
         u"Два милиона и сто хиляди"_s},
        {1001000000, u"Един милиард и един милион"_s, u"Един милиард и един милион"_s,
         u"Един милиард и един милион"_s},
        {2500000000, u"Два милиарда и петстотин милиона"_s, u"Два милиарда и петстотин милиона"_s,
         u"Два милиарда и петстотин милиона"_s},
        // Unchanged: the last group has an "и" of its own, or is a units group of one.
        {2120, u"Две хиляди сто и двадесет"_s, u"Две хиляди сто и двадесет"_s,
         u"Две хиляди сто и двадесет"_s},
        {2121, u"Две хиляди сто двадесет и един"_s, u"Две хиляди сто двадесет и едн\u0061"_s,
         u"Две хиляди сто двадесет и едн\u006F"_s},
        {1021000, u"Един милион двадесет и една хиляди"_s, u"Един милион двадесет и една хиляди"_s,
         u"Един милион двадесет и една хиляди"_s},
        {2001, u"Две хиляди и един"_s, u"Две хиляди и едн\u0061"_s, u"Две хиляди и едн\u006F"_s},
        // Unchanged: one group only.
        {21000, u"Двадесет и една хиляди"_s, u"Двадесет и една хиляди"_s, u"Двадесет и една хиляди"_s},
        {120, u"Сто и двадесет"_s, u"Сто и двадесет"_s, u"Сто и двадесет"_s},
        {2000000, u"Два милиона"_s, u"Два милиона"_s, u"Два милиона"_s},
        {1000, u"Хиляда"_s, u"Хиляда"_s, u"Хиляда"_s},
    };
    const QString one = u"бр"_s, many = u"бр."_s;
    for (const auto& row : rows) {
        const std::pair<QString, QString> genders[] = {
            {u"мъжки"_s, row.masculine}, {u"женски "_s, row.feminine}, {u"среден"_s, row.neuter}};
        for (const auto& [gender, words] : genders) {
            const QString unit = row.amount == 1 ? one : many;
            EXPECT_EQ(SUMADUMI(row.amount, true, one, many, u"ст"_s, u"ст"_s, gender),
                      words + u' ' + unit + u" и 0 ст."_s)
                << row.amount << " " << gender.toStdString();
        }
    }
    // The Latin letters of the word for one, as the lone one prints them.
    EXPECT_EQ(SUMADUMI(21, false, u"евро"_s, u"евро"_s, u"ц"_s, u"ц"_s, u"среден"_s).at(14), QChar(u'o'));
    EXPECT_EQ(SUMADUMI(21, false, u"лира"_s, u"лири"_s, u"ц"_s, u"ц"_s, u"женски"_s).at(14), QChar(u'a'));
    // Any other gender text, or none, is masculine.
    for (const QString& gender : {u"друг"_s, QString()})
        EXPECT_EQ(SUMADUMI(22, true, u"лира"_s, u"лири"_s, u"ст"_s, u"ст"_s, gender),
                  u"Двадесет и два лири и 0 ст."_s);
    EXPECT_EQ(SUMADUMI(1, true, u"лира"_s, u"лири"_s, u"ст"_s, u"ст"_s), u"Един лира и 0 ст."_s);
}

TEST(SUMADUMI, WordsOfCurrencyRecordsAreTrimmed) {
    // CURRENCY fields are 10 characters (ROD 6), blank-filled.
    EXPECT_EQ(
        SUMADUMI(2.01, true, u"евро      "_s, u"  евро    "_s, u"евроцент  "_s, u"евроцента "_s, u"среден"_s),
        u"Две евро и 1 евроцент."_s);
    EXPECT_EQ(SUMADUMI(1, true, u"долар     "_s, u"долар\u0061    "_s, u"цент      "_s, u"цента     "_s,
                       u"мъжки "_s),
              u"Един долар и 0 цента."_s);
}

TEST(SUMADUMI, EmptyWordsStayEmpty) {
    // A passed empty text is not replaced by the default.
    EXPECT_EQ(SUMADUMI(2.5, true, u""_s, u""_s, u""_s, u""_s, u""_s), u"Два  и 50 ."_s);
}

// One hundredth takes the singular sub-unit word in the tail only, even where the
// plural occurs inside the number words ("шест", "шестстотин" contain "ст").
TEST(SUMADUMI, SingularSubUnitOnlyInTheTail) {
    const struct {
        double amount;
        QString text;
    } cases[] = {
        {6.01, u"Шест лев\u0061 и 1 стотинка."_s},
        {600.01, u"Шестстотин лев\u0061 и 1 стотинка."_s},
        {6.02, u"Шест лев\u0061 и 2 ст."_s},
        {1.01, u"Един лев и 1 стотинка."_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SUMADUMI(c.amount, true, u"лев"_s, u"лев\u0061"_s, u"стотинка"_s, u"ст"_s), c.text)
            << c.amount;
    // An empty plural sub-unit word: the singular still goes into the tail only.
    EXPECT_EQ(SUMADUMI(7.01, true, u"лев"_s, u"лев\u0061"_s, u"стотинка"_s, u""_s),
              u"Седем лев\u0061 и 1 стотинка."_s);
}

TEST(SUMADUMI, RoundsToTheNearestHundredth) {
    const struct {
        double amount;
        QString text;
    } cases[] = {
        {0.999, u"Един лев и 0 ст."_s},
        {0.294, u"Нула лев\u0061 и 29 ст."_s},
        {2.675, u"Два лев\u0061 и 68 ст."_s},
        {0.29, u"Нула лев\u0061 и 29 ст."_s},  // 0.29 * 100 is 28.999...
        {12345678901.23,
         u"Дванадесет милиарда триста четиридесет и пет милиона шестстотин седемдесет и осем "
         u"хиляди деветстотин и един лев\u0061 и 23 ст."_s},
    };
    for (const auto& c : cases) EXPECT_EQ(SUMADUMI(c.amount, true), c.text) << c.amount;
}

TEST(SUMADUMI, AmountsWithoutWordsGiveEmptyText) {
    for (double amount : {-0.01, -1.0, 1e12, 1e15, std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity()})
        EXPECT_EQ(SUMADUMI(amount, true), QString()) << amount;
}

// Blank problems anywhere in the range: no double blank, no trailing blank.
::testing::AssertionResult wellSpaced(const QString& text) {
    if (text.isEmpty() || text.contains(u"  "_s) || text.endsWith(u' ') || text.startsWith(u' '))
        return ::testing::AssertionFailure() << '"' << text.toStdString() << '"';
    return ::testing::AssertionSuccess();
}

TEST(SUMADUMI, EveryWholeAmountUpToOneMillion) {
    int failures = 0;
    for (int n = 0; n <= 1000000 && failures < 10; ++n) {
        const QString text = SUMADUMI(n, true);
        const auto spaced = wellSpaced(text);
        if (!spaced || !text.endsWith(n == 1 ? u" лев и 0 ст."_s : u" лев\u0061 и 0 ст."_s)) {
            ++failures;
            ADD_FAILURE() << n << ": " << spaced.message() << " " << text.toStdString();
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST(SUMADUMI, SampleOfAmountsWithHundredths) {
    std::mt19937_64 engine(7);
    const Currency* currencies[] = {nullptr, &kEuro, &kDollar};
    int failures = 0;
    for (int i = 0; i < 200000 && failures < 10; ++i) {
        // Magnitudes spread evenly over 1 to 14 digits of hundredths.
        const int digits = 1 + static_cast<int>(engine() % 14);
        long long limit = 1;
        for (int d = 0; d < digits; ++d) limit *= 10;
        const long long cents = static_cast<long long>(engine() % static_cast<unsigned long long>(limit));
        const Currency* currency = currencies[i % 3];
        const QString text = inWords(static_cast<double>(cents) / 100.0, i % 2 == 0, currency);
        const int hundredths = static_cast<int>(cents % 100);
        const QString sub = hundredths == 1 ? (currency ? currency->centOne : u"ст"_s)
                                            : (currency ? currency->centMany : u"ст"_s);
        const QString tail = u" и %1 %2"_s.arg(hundredths).arg(sub) + (i % 2 == 0 ? u"."_s : QString());
        const auto spaced = wellSpaced(text);
        if (!spaced || !text.endsWith(tail)) {
            ++failures;
            ADD_FAILURE() << cents << ": " << text.toStdString();
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST(SECURESUM, FillsOnTheLeft) {
    const struct {
        QString text;
        int width;
        QString result;
    } cases[] = {
        {u"1234"_s, 10, u"<<<<<<1234"_s},    {u"1234567890"_s, 10, u"1234567890"_s},
        {u""_s, 10, u"<<<<<<<<<<"_s},        {u"12345678901"_s, 10, u"12345678901"_s},  // longer: unchanged
        {u"  12.50"_s, 10, u"<<<  12.50"_s},
    };
    for (const auto& c : cases) EXPECT_EQ(SECURESUM(c.text, c.width), c.result) << c.text.toStdString();
}

}  // namespace
