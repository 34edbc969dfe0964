// The validators against an independent implementation of the public rules: the
// Debian package python3-stdnum where it has a module, and a short transcription
// of the public rule where it has none (the thirteen-digit БУЛСТАТ). Inputs are
// generated in the domain where our checks and the public rules agree; one table
// asserts every place where our checks deliberately differ.

#include <gtest/gtest.h>

#include <QProcess>
#include <random>

#include "common/QtPrinters.h"
#include "editor/Validators.h"

using namespace Qt::StringLiterals;

namespace {

// Reads lines "<kind>\t<text>" and answers one line "1" or "0" per input, by the
// public rule of that kind.
const char* const kOracle = R"PY(
import sys
from stdnum import iban
from stdnum.bg import egn, vat

def bulstat(number):
    # Nine digits: the check digit of legal entities. Thirteen digits: the first
    # nine must pass, then weights 2, 7, 3, 5 on digits 9..12, again 4, 9, 5, 7
    # when the remainder is 10, and 0 when it is 10 again.
    if len(number) == 13 and number.isdigit():
        if not vat.is_valid(number[:9]):
            return False
        digits = [int(c) for c in number[8:12]]
        check = sum(w * d for w, d in zip((2, 7, 3, 5), digits)) % 11
        if check == 10:
            check = sum(w * d for w, d in zip((4, 9, 5, 7), digits)) % 11
        return str(check % 10) == number[12]
    return vat.is_valid(number)

def dan(number):
    return (len(number) == 10 and number.isdigit()
            and vat.calc_check_digit_other(number[:9]) == number[9])

rules = {
    'egn': egn.is_valid,
    'bulstat': bulstat,
    'dan': dan,
    'iban': iban.is_valid,
}
out = []
for line in sys.stdin.read().split('\n'):
    if not line:
        continue
    kind, text = line.split('\t', 1)
    out.append('1' if rules[kind](text) else '0')
sys.stdout.write('\n'.join(out) + '\n')
)PY";

struct Probe {
    QString kind;
    QString text;
};

// Runs the oracle once over all probes; fails the test when it cannot run.
QList<bool> publicVerdicts(const QList<Probe>& probes) {
    QByteArray input;
    for (const Probe& p : probes) input += (p.kind + u'\t' + p.text + u'\n').toUtf8();
    QProcess python;
    python.start(u"/usr/bin/python3"_s, {u"-c"_s, QString::fromUtf8(kOracle)});
    if (!python.waitForStarted()) {
        ADD_FAILURE() << "cannot start /usr/bin/python3";
        return {};
    }
    python.write(input);
    python.closeWriteChannel();
    python.waitForFinished(120000);
    const QByteArray err = python.readAllStandardError();
    if (python.exitCode() != 0) {
        ADD_FAILURE() << "python3-stdnum oracle failed: " << err.toStdString();
        return {};
    }
    QList<bool> verdicts;
    for (const QByteArray& line : python.readAllStandardOutput().split('\n'))
        if (!line.isEmpty()) verdicts.append(line == "1");
    EXPECT_EQ(verdicts.size(), probes.size());
    return verdicts;
}

bool ourVerdict(const Probe& p) {
    if (p.kind == u"egn") return TESTEGN(p.text);
    if (p.kind == u"bulstat") return VALIDBULSTAT(p.text);
    if (p.kind == u"dan") return VALIDDAN(p.text);
    return ValidIBAN(p.text).ok;
}

// Checks every probe against the oracle; returns how many the public rule accepts.
int compareWithPublicRule(const QList<Probe>& probes) {
    const QList<bool> verdicts = publicVerdicts(probes);
    if (verdicts.size() != probes.size()) return 0;
    int accepted = 0, mismatches = 0;
    for (qsizetype i = 0; i < probes.size(); ++i) {
        accepted += verdicts[i];
        if (ourVerdict(probes[i]) != verdicts[i] && ++mismatches <= 10)
            ADD_FAILURE() << probes[i].kind.toStdString() << " " << probes[i].text.toStdString()
                          << ": public rule says " << verdicts[i];
    }
    EXPECT_EQ(mismatches, 0);
    return accepted;
}

class Generator {
  public:
    QString digits(int count) {
        QString s;
        for (int i = 0; i < count; ++i) s += QChar(u'0' + pick(0, 9));
        return s;
    }
    QString upper(int count) {
        QString s;
        for (int i = 0; i < count; ++i) s += QChar(u'A' + pick(0, 25));
        return s;
    }
    QString upperOrDigits(int count) {
        QString s;
        for (int i = 0; i < count; ++i) {
            const int v = pick(0, 35);
            s += v < 10 ? QChar(u'0' + v) : QChar(u'A' + v - 10);
        }
        return s;
    }
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }

  private:
    std::mt19937 engine_{20240613};
};

// Every last character 0..9 after a prefix: exactly one of them carries the right
// check digit, so each batch holds valid and invalid numbers alike.
void addAllCheckDigits(QList<Probe>& probes, const QString& kind, const QString& prefix) {
    for (int d = 0; d < 10; ++d) probes.append({kind, prefix + QChar(u'0' + d)});
}

TEST(ValidatorsAgainstPublicRule, EgnWithValidBirthDate) {
    Generator g;
    QList<Probe> probes;
    for (int i = 0; i < 400; ++i) {
        // Birth date: month + 20 for the 1800s, + 40 for the 2000s.
        const int century = g.pick(0, 2);
        const int year = (century == 0 ? 1800 : century == 1 ? 1900 : 2000) + g.pick(0, 99);
        const int month = g.pick(1, 12);
        const int day = g.pick(1, QDate(year, month, 1).daysInMonth());
        const int encodedMonth = month + (century == 0 ? 20 : century == 1 ? 0 : 40);
        const QString date = u"%1%2%3"_s.arg(year % 100, 2, 10, QChar(u'0'))
                                 .arg(encodedMonth, 2, 10, QChar(u'0'))
                                 .arg(day, 2, 10, QChar(u'0'));
        addAllCheckDigits(probes, u"egn"_s, date + g.digits(3));
    }
    EXPECT_GE(compareWithPublicRule(probes), 400);
}

TEST(ValidatorsAgainstPublicRule, BulstatNineAndThirteenDigits) {
    Generator g;
    QList<Probe> probes;
    for (int i = 0; i < 500; ++i) addAllCheckDigits(probes, u"bulstat"_s, g.digits(8));
    // Thirteen digits: every ninth digit and every thirteenth, so that some have a
    // valid first nine and a valid or wrong last digit.
    for (int i = 0; i < 60; ++i) {
        const QString first8 = g.digits(8);
        const QString middle = g.digits(3);
        for (int ninth = 0; ninth < 10; ++ninth)
            addAllCheckDigits(probes, u"bulstat"_s, first8 + QChar(u'0' + ninth) + middle);
    }
    EXPECT_GE(compareWithPublicRule(probes), 500 + 60);
}

TEST(ValidatorsAgainstPublicRule, TaxRegisterNumber) {
    Generator g;
    QList<Probe> probes;
    for (int i = 0; i < 400; ++i) {
        const QString prefix = g.digits(9);
        if (prefix != u"999999999") addAllCheckDigits(probes, u"dan"_s, prefix);
    }
    EXPECT_GE(compareWithPublicRule(probes), 300);
}

TEST(ValidatorsAgainstPublicRule, BulgarianIbanLayout) {
    Generator g;
    QList<Probe> probes;
    for (int i = 0; i < 120; ++i) {
        // Bank code of four capital letters, six digits, eight letters or digits;
        // every check number 02..98 (one of them is right).
        const QString bban = g.upper(4) + g.digits(6) + g.upperOrDigits(8);
        for (int check = 2; check <= 98; ++check)
            probes.append({u"iban"_s, u"BG%1"_s.arg(check, 2, 10, QChar(u'0')) + bban});
    }
    EXPECT_EQ(compareWithPublicRule(probes), 120);
}

// Where our checks deliberately differ from the public rule; each row is asserted
// both ways, so a row that stops differing is noticed.
TEST(ValidatorsAgainstPublicRule, DeliberateDifferences) {
    const struct {
        Probe probe;
        bool ours;
        const char* why;
    } rows[] = {
        {{u"egn"_s, u"ABCDEFGHI0"_s}, true, "letters count as 0"},
        {{u"egn"_s, u"0000000000"_s}, true, "birth date not checked"},
        {{u"egn"_s, u"5000000000"_s}, true, "birth date not checked (month 00)"},
        {{u"egn"_s, u"9999999999"_s}, true, "ten nines pass"},
        {{u"dan"_s, u"9999999999"_s}, true, "ten nines pass"},
        {{u"dan"_s, u"A000000000"_s}, true, "letters count as 0"},
        {{u"bulstat"_s, u"ЕИК 175074752"_s}, true, "digits picked out of any text"},
        {{u"bulstat"_s, u"175/074/752"_s}, true, "digits picked out of any text"},
        {{u"iban"_s, u"bg80bnbg96611020345678"_s}, false, "prefix must be capital BG"},
        {{u"iban"_s, u" BG80BNBG96611020345678"_s}, false, "prefix tested before trimming"},
        {{u"iban"_s, u"BG80bnbg96611020345678"_s}, false, "small letters keep their own code"},
        {{u"iban"_s, u"BG80-BNBG-9661-1020-3456-78"_s}, false, "hyphens are characters, not separators"},
        {{u"iban"_s, u"DE89370400440532013000"_s}, false, "only Bulgarian IBANs"},
        {{u"iban"_s, u"BG42BNBG9661102034567890"_s}, true, "no length table: 24 characters pass"},
        {{u"iban"_s, u"BG60BNBG96611020345/78"_s}, true, "any character counts by its code"},
    };
    QList<Probe> probes;
    for (const auto& row : rows) probes.append(row.probe);
    const QList<bool> verdicts = publicVerdicts(probes);
    ASSERT_EQ(verdicts.size(), probes.size());
    for (qsizetype i = 0; i < probes.size(); ++i) {
        const auto& row = rows[i];
        EXPECT_EQ(ourVerdict(row.probe), row.ours) << row.probe.text.toStdString() << ": " << row.why;
        EXPECT_NE(verdicts[i], row.ours) << row.probe.text.toStdString() << ": " << row.why;
    }
}

}  // namespace
