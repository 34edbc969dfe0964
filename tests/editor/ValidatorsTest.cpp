// The validators, one table of cases each.

#include <gtest/gtest.h>

#include "common/QtPrinters.h"
#include "editor/Validators.h"

using namespace Qt::StringLiterals;

namespace {

const QString kNotBulgarianIban = QStringLiteral("Въведеното не е валиден български IBAN");
const QString kNotValidIban = QStringLiteral("Въведеното не е валиден IBAN");
const QString kBadDate = QStringLiteral("Въведената дата е грешна!");
const QString kBadEgn = QStringLiteral("Въведеният ЕГН не е валиден!");
const QString kBadId = QStringLiteral("Въведеният идентификационен номер не е валиден!");
const QString kBadBulstat = QStringLiteral("Въведеният БУЛСТАТ не е валиден!");
const QString kBadDan = QStringLiteral("Въведеното не е валиден номер от НДР; и не е валиден ЕГН!");

struct ResultCase {
    QString input;
    bool ok;
    QString message;  // expected message when not ok
};

struct LogicalCase {
    QString input;
    bool ok;
};

void expectResult(const ValidationResult& actual, const ResultCase& c) {
    EXPECT_EQ(actual.ok, c.ok) << "input: " << c.input.toStdString();
    EXPECT_EQ(actual.message, c.ok ? QString() : c.message) << "input: " << c.input.toStdString();
}

TEST(ValidIBAN, Cases) {
    const ResultCase cases[] = {
        {u"BG80BNBG96611020345678"_s, true, {}},
        {u"BG81BNBG96611020345678"_s, false, kNotValidIban},
        {u"BG80 BNBG 9661 1020 3456 78"_s, true, {}},
        {u"BG80BNBG96611020345678   "_s, true, {}},
        {u"bg80bnbg96611020345678"_s, false, kNotBulgarianIban},
        {u" BG80BNBG96611020345678"_s, false, kNotBulgarianIban},
        {u"BG80BNBG9661102034567"_s, false, kNotBulgarianIban},       // last character missing
        {u"BG80 BNBG 9661 1020 3456 7"_s, false, kNotBulgarianIban},  // 21 without its blanks
        {u""_s, false, kNotBulgarianIban},
        {u"B"_s, false, kNotBulgarianIban},
        {u"DE89370400440532013000"_s, false, kNotBulgarianIban},
        // Longer than 22: checked over the whole length.
        {u"BG42BNBG9661102034567890"_s, true, {}},
        {u"BG43BNBG9661102034567890"_s, false, kNotValidIban},
        // Any other character counts by its code page 1251 code minus 55: the
        // Cyrillic "Б" (193) as 138, the slash (47) as "-8" whose minus is a 0.
        {u"BG23БNBG96611020345678"_s, true, {}},
        {u"BG60BNBG96611020345/78"_s, true, {}},
        {u"BG80bnbg96611020345678"_s, false, kNotValidIban},
    };
    for (const auto& c : cases) expectResult(ValidIBAN(c.input), c);
}

TEST(VALIDDATE, Cases) {
    const ResultCase cases[] = {
        {u"  .  .    "_s, true, {}},
        {u"  .  .    and more"_s, true, {}},  // begins with the empty mask
        {u"29.02.2024"_s, true, {}},
        {u"01.01.1980"_s, true, {}},
        {u""_s, false, kBadDate},
        {u"          "_s, false, kBadDate},
        {u"31.02.2024"_s, false, kBadDate},
        {u"29.02.2023"_s, false, kBadDate},
        {u"01.13.2024"_s, false, kBadDate},
        {u"ab.cd.efgh"_s, false, kBadDate},
        {u" .  .    "_s, false, kBadDate},  // one blank short of the mask
    };
    for (const auto& c : cases) expectResult(VALIDDATE(c.input), c);
}

TEST(TESTEGN, Cases) {
    const LogicalCase cases[] = {
        {u"0000000000"_s, true},    // sum 0
        {u"ABCDEFGHI0"_s, true},    // letters count as 0
        {u"7501010010"_s, true},    //
        {u"7501010011"_s, false},   // wrong check digit
        {u"7501010010 "_s, false},  // eleven characters: not trimmed
        {u" 7501010010"_s, false},
        {u"999999999"_s, false},  // nine nines
        {u"9999999999"_s, true},  // whatever the weights give
        {u""_s, false},
        // Remainder 10 of the sum gives the check digit 0: 2*5 = 10.
        {u"5000000000"_s, true},
        {u"5000000001"_s, false},
    };
    for (const auto& c : cases) EXPECT_EQ(TESTEGN(c.input), c.ok) << c.input.toStdString();
}

TEST(ValidEGN, TrimsAndWritesBack) {
    const struct {
        QString input;
        bool ok;
        QString trimmed;
    } cases[] = {
        {u"7501010010 "_s, true, u"7501010010"_s},
        {u"  7501010010  "_s, true, u"7501010010"_s},
        {u"7501010011"_s, false, u"7501010011"_s},
        {u""_s, false, u""_s},
        {u"   "_s, false, u""_s},
    };
    for (const auto& c : cases) {
        QString text = c.input;
        expectResult(ValidEGN(text), {c.input, c.ok, kBadEgn});
        EXPECT_EQ(text, c.trimmed);
        // By value: the caller's text stays as it was.
        const QString constant = c.input;
        expectResult(ValidEGN(constant), {c.input, c.ok, kBadEgn});
        EXPECT_EQ(constant, c.input);
    }
}

TEST(VALIDBULSTAT, Cases) {
    const LogicalCase cases[] = {
        {u"000000000"_s, true},
        {u"0000000000000"_s, true},
        {u"123456789"_s, false},  // first sum 204 leaves 6
        {u"100000086"_s, true},   // first sum leaves 10, second 83 leaves 6
        {u"082041610"_s, true},   // both sums leave 10: check digit 0
        {u"082041611"_s, false},
        {u"175074752"_s, true},
        {u"175074751"_s, false},
        {u"12345678"_s, false},               // eight digits
        {u"1000000860"_s, false},             // ten
        {u"100000086000"_s, false},           // twelve
        {u"10000008600000"_s, false},         // fourteen
        {u"000000000000000000000"_s, false},  // more than fourteen
        {u"BG 000000000"_s, true},            // digits picked out of any text
        {u"175-074-752"_s, true},
        {u"  ЕИК 175 074 752  "_s, true},
        {u"1750747520004"_s, true},  // thirteen digits: 2*2 = 4
        {u"1750747520005"_s, false},
        {u"1750747510004"_s, false},  // the first nine must pass too
        {u"1750747520154"_s, true},   // second weights
        {u"1750747520360"_s, true},   // both sums leave 10
        {u"9999999999"_s, false},     // no special meaning here
        {u""_s, false},
    };
    for (const auto& c : cases) EXPECT_EQ(VALIDBULSTAT(c.input), c.ok) << c.input.toStdString();
}

TEST(TESTBULSTAT, Cases) {
    const ResultCase cases[] = {
        {u""_s, true, {}},
        {u"    "_s, true, {}},
        {u"9999999999"_s, true, {}},
        {u"9999999999 "_s, false, kBadBulstat},  // ten digits for VALIDBULSTAT
        {u" 100000086 "_s, true, {}},
        {u"123456789"_s, false, kBadBulstat},
    };
    for (const auto& c : cases) expectResult(TESTBULSTAT(c.input), c);
}

TEST(TestID, TrimsAndWritesBack) {
    const struct {
        QString input;
        bool ok;
        QString trimmed;
    } cases[] = {
        {u"  0000000000"_s, true, u"0000000000"_s},  // an ЕГН after trimming
        {u""_s, true, u""_s},
        {u"   "_s, true, u""_s},
        {u" 175074752"_s, true, u"175074752"_s},  // a БУЛСТАТ
        {u"7501010010"_s, true, u"7501010010"_s},
        {u"7501010011 "_s, false, u"7501010011"_s},
        {u"12345"_s, false, u"12345"_s},
    };
    for (const auto& c : cases) {
        QString text = c.input;
        expectResult(TestID(text), {c.input, c.ok, kBadId});
        EXPECT_EQ(text, c.trimmed);
        const QString constant = c.input;
        expectResult(TestID(constant), {c.input, c.ok, kBadId});
        EXPECT_EQ(constant, c.input);
    }
}

TEST(VALIDDAN, Cases) {
    const LogicalCase cases[] = {
        {u"9999999999"_s, true},  {u"123456789"_s, false},    // nine characters
        {u"         "_s, false},  {u"0000000000"_s, true},    // sum 0: r = 11, last digit 0
        {u"0000000001"_s, false}, {u"A000000000"_s, true},    // a letter counts as 0
        {u"1000000007"_s, true},                              // sum 4: r = 7
        {u"1000000006"_s, false}, {u"10000000070"_s, false},  // eleven characters
    };
    for (const auto& c : cases) EXPECT_EQ(VALIDDAN(c.input), c.ok) << c.input.toStdString();
    // A sum that leaves 1 gives r = 10: false whatever the last digit.
    for (QChar last = u'0'; last <= u'9'; last = QChar(last.unicode() + 1))
        EXPECT_FALSE(VALIDDAN(u"300000000"_s + last)) << last.toLatin1();
}

TEST(TESTDANNOM, Cases) {
    const ResultCase cases[] = {
        {u"7501010010"_s, true, {}},  // a valid ЕГН that is no valid НДР number
        {u"1000000007"_s, true, {}},  // a valid НДР number that is no valid ЕГН
        {u"9999999999"_s, true, {}},
        {u"1000000006"_s, false, kBadDan},
        {u" 7501010010"_s, false, kBadDan},  // not trimmed
        {u""_s, false, kBadDan},
    };
    for (const auto& c : cases) expectResult(TESTDANNOM(c.input), c);
}

}  // namespace
