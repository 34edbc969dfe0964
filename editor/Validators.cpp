#include "editor/Validators.h"

#include <array>

#include "platform/text/Cp1251.h"
#include "platform/text/XbaseDate.h"
#include "platform/text/XbaseString.h"

namespace {

const QString kTenNines = QStringLiteral("9999999999");

// The value of one character in the weighted sums: a digit is its value, any
// other character counts as 0.
int digitValue(QChar c) {
    return (c >= u'0' && c <= u'9') ? c.unicode() - u'0' : 0;
}

ValidationResult result(bool ok, const QString& message) {
    return ok ? ValidationResult{true, QString()} : ValidationResult{false, message};
}

// Adds the decimal digits of `number` to a running remainder modulo 97.
int feedMod97(int remainder, int number) {
    // A negative number keeps its minus sign in the digit string, where it counts as 0.
    if (number < 0) {
        remainder = (remainder * 10) % 97;
        number = -number;
    }
    char digits[8];
    int count = 0;
    do {
        digits[count++] = static_cast<char>(number % 10);
        number /= 10;
    } while (number > 0);
    while (count > 0) remainder = (remainder * 10 + digits[--count]) % 97;
    return remainder;
}

// The remainder modulo 97 of the digit string of an IBAN: the text from its fifth
// character on, then its first four; digits stay, any other character becomes its
// code page 1251 code minus 55 (A..Z give 10..35). The remainder is taken digit by
// digit, so the number itself is never formed.
int ibanRemainder(const QString& compact) {
    const QString rearranged = compact.mid(4) + compact.left(4);
    int remainder = 0;
    for (QChar c : rearranged) {
        if (c >= u'0' && c <= u'9')
            remainder = (remainder * 10 + (c.unicode() - u'0')) % 97;
        else
            remainder = feedMod97(remainder, int(text::toCp1251(c)) - 55);
    }
    return remainder;
}

// The remainder of a weighted sum modulo 11, with a second set of weights when the
// first leaves 10, and 0 when the second leaves 10 too.
template <std::size_t N>
int bulstatCheck(const int* digits, const std::array<int, N>& first, const std::array<int, N>& second) {
    int sum = 0;
    for (std::size_t i = 0; i < N; ++i) sum += first[i] * digits[i];
    int r = sum % 11;
    if (r == 10) {
        sum = 0;
        for (std::size_t i = 0; i < N; ++i) sum += second[i] * digits[i];
        r = sum % 11;
        if (r == 10) r = 0;
    }
    return r;
}

}  // namespace

ValidationResult ValidIBAN(const QString& text) {
    static const QString kNotBulgarian = QStringLiteral("Въведеното не е валиден български IBAN");
    static const QString kNotValid = QStringLiteral("Въведеното не е валиден IBAN");
    QString compact = text;
    compact.remove(u' ');
    if (!text.startsWith(QStringLiteral("BG")) || compact.size() < 22) return result(false, kNotBulgarian);
    return result(ibanRemainder(compact) == 1, kNotValid);
}

ValidationResult VALIDDATE(const QString& text) {
    const bool ok = text.startsWith(text::emptyDateText()) || text::isValidDateText(text);
    return result(ok, QStringLiteral("Въведената дата е грешна!"));
}

bool TESTEGN(const QString& text) {
    if (text.size() != 10) return false;
    if (text == kTenNines) return true;
    static constexpr int kWeights[9] = {2, 4, 8, 5, 10, 9, 7, 3, 6};
    int sum = 0;
    for (int i = 0; i < 9; ++i) sum += kWeights[i] * digitValue(text.at(i));
    return (sum % 11) % 10 == digitValue(text.at(9));
}

ValidationResult ValidEGN(QString& text) {
    text = text::allTrim(text);
    return result(TESTEGN(text), QStringLiteral("Въведеният ЕГН не е валиден!"));
}

ValidationResult ValidEGN(const QString& text) {
    QString copy = text;
    return ValidEGN(copy);
}

bool VALIDBULSTAT(const QString& text) {
    const QString trimmed = text::allTrim(text);
    int digits[14];
    int count = 0;
    for (QChar c : trimmed) {
        if (c >= u'0' && c <= u'9') {
            digits[count++] = c.unicode() - u'0';
            if (count == 14) break;
        }
    }
    if (count != 9 && count != 13) return false;
    static constexpr std::array<int, 8> kFirst9 = {1, 2, 3, 4, 5, 6, 7, 8};
    static constexpr std::array<int, 8> kSecond9 = {3, 4, 5, 6, 7, 8, 9, 10};
    if (digits[8] != bulstatCheck(digits, kFirst9, kSecond9)) return false;
    if (count == 9) return true;
    static constexpr std::array<int, 4> kFirst13 = {2, 7, 3, 5};
    static constexpr std::array<int, 4> kSecond13 = {4, 9, 5, 7};
    return digits[12] == bulstatCheck(digits + 8, kFirst13, kSecond13);
}

ValidationResult TESTBULSTAT(const QString& text) {
    const bool ok = VALIDBULSTAT(text) || text::isBlank(text) || text == kTenNines;
    return result(ok, QStringLiteral("Въведеният БУЛСТАТ не е валиден!"));
}

ValidationResult TestID(QString& text) {
    text = text::allTrim(text);
    const bool ok = VALIDBULSTAT(text) || TESTEGN(text) || text.isEmpty();
    return result(ok, QStringLiteral("Въведеният идентификационен номер не е валиден!"));
}

ValidationResult TestID(const QString& text) {
    QString copy = text;
    return TestID(copy);
}

bool VALIDDAN(const QString& text) {
    if (text == kTenNines) return true;
    if (text.size() != 10) return false;
    static constexpr int kWeights[9] = {4, 3, 2, 7, 6, 5, 4, 3, 2};
    int sum = 0;
    for (int i = 0; i < 9; ++i) sum += kWeights[i] * digitValue(text.at(i));
    const int r = 11 - sum % 11;
    if (r == 10) return false;
    const int last = digitValue(text.at(9));
    return r == 11 ? last == 0 : last == r;
}

ValidationResult TESTDANNOM(const QString& text) {
    return result(VALIDDAN(text) || TESTEGN(text),
                  QStringLiteral("Въведеното не е валиден номер от НДР; и не е валиден ЕГН!"));
}
