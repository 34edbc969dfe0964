#include "editor/AmountInWords.h"

#include <array>
#include <cmath>
#include <optional>

#include "platform/text/XbaseString.h"

namespace {

// Several words below end in a Latin letter where a Cyrillic one would be expected
// ("хилядa", "еднa", "еднo"); they are written as escapes so that the exact texts
// of the printed forms survive any editor. They print like the Cyrillic words.

enum Group { Units, Thousands, Millions, Billions, GroupCount };

// The grammatical gender of the currency's unit word.
enum Gender { Masculine, Feminine, Neuter, GenderCount };

Gender genderOf(const QString& text) {
    if (text == QStringLiteral("среден")) return Neuter;
    if (text == QStringLiteral("женски")) return Feminine;
    return Masculine;  // "мъжки", and any other text
}

// The word for one that agrees with the unit: "един", "еднa", "еднo".
QString oneWord(Gender gender) {
    switch (gender) {
        case Neuter:
            return QStringLiteral("едн\u006F");
        case Feminine:
            return QStringLiteral("едн\u0061");
        default:
            return QStringLiteral("един");
    }
}

// The words of every group value 0..999, each followed by one blank; built once.
// The units group stands right before the unit word and agrees with its gender
// in its last word: a final "един" becomes the gender's word for one, a final
// "два" becomes "две" (двадесет и две евро). Teens, tens and hundreds keep their
// form, and so do the thousands (always feminine), millions and billions.
struct GroupWords {
    std::array<std::array<QString, 1000>, GenderCount> units;
    std::array<std::array<QString, 1000>, GroupCount> words;  // the groups above the units

    GroupWords() {
        std::array<QString, 1000> masculine;
        std::array<QString, 1000> feminine;
        for (int n = 0; n < 1000; ++n) {
            masculine[n] = numberWord(n, false);
            feminine[n] = numberWord(n, true);
        }
        for (int g = Masculine; g < GenderCount; ++g) {
            const Gender gender = static_cast<Gender>(g);
            units[g][1] = QStringLiteral("и ") + oneWord(gender) + u' ';
            for (int v = 2; v < 1000; ++v) units[g][v] = agreeing(masculine[v], gender) + u' ';
        }
        for (int v = 1; v < 1000; ++v) {
            words[Thousands][v] =
                v == 1 ? QStringLiteral("хиляд\u0061 ") : feminine[v] + QStringLiteral(" хиляди ");
            words[Millions][v] =
                v == 1 ? QStringLiteral("един милион ") : masculine[v] + QStringLiteral(" милиона ");
            words[Billions][v] =
                v == 1 ? QStringLiteral("един милиард ") : masculine[v] + QStringLiteral(" милиарда ");
        }
    }

    // The masculine words of a number with their last word in the gender.
    static QString agreeing(const QString& words, Gender gender) {
        if (gender == Masculine) return words;
        const auto replaceLast = [&words](const QString& last, const QString& by) -> std::optional<QString> {
            if (words != last && !words.endsWith(u' ' + last)) return std::nullopt;
            return words.chopped(last.size()) + by;
        };
        if (auto one = replaceLast(QStringLiteral("един"), oneWord(gender))) return *one;
        if (auto two = replaceLast(QStringLiteral("два"), QStringLiteral("две"))) return *two;
        return words;
    }

    static QString unitWord(int n, bool feminine) {
        static const QString kUnits[] = {
            QStringLiteral("нула"),  QStringLiteral("един"),   QStringLiteral("два"),
            QStringLiteral("три"),   QStringLiteral("четири"), QStringLiteral("пет"),
            QStringLiteral("шест"),  QStringLiteral("седем"),  QStringLiteral("осем"),
            QStringLiteral("девет"), QStringLiteral("десет")};
        if (feminine && n == 1) return QStringLiteral("една");
        if (feminine && n == 2) return QStringLiteral("две");
        return kUnits[n];
    }

    static QString numberWord(int n, bool feminine) {
        if (n <= 10) return unitWord(n, feminine);
        if (n < 20) {
            QString word = unitWord(n - 10, false) + QStringLiteral("надесет");
            word.replace(QStringLiteral("нн"), QStringLiteral("н"));
            return word;
        }
        if (n < 100) {
            const QString tens = unitWord(n / 10, false) + QStringLiteral("десет");
            return n % 10 == 0 ? tens : tens + QStringLiteral(" и ") + unitWord(n % 10, feminine);
        }
        const int h = n / 100;
        const int rest = n % 100;
        const QString hundreds = h == 1   ? QStringLiteral("сто")
                                 : h == 2 ? QStringLiteral("двеста")
                                 : h == 3 ? QStringLiteral("триста")
                                          : unitWord(h, false) + QStringLiteral("стотин");
        if (rest == 0) return hundreds;
        // "и" joins a rest below 20 or a whole ten; otherwise it stands before the
        // last digit's word only.
        const bool joined = rest < 20 || rest % 10 == 0;
        return hundreds + (joined ? QStringLiteral(" и ") : QStringLiteral(" ")) + numberWord(rest, feminine);
    }
};

const GroupWords& groupWords() {
    static const GroupWords words;  // thread-safe one-time construction
    return words;
}

// Whether the words of a group value hold no "и" of their own: 1 to 20, a
// whole ten or a whole hundred.
bool standsAlone(int v) {
    return v <= 20 || (v < 100 && v % 10 == 0) || v % 100 == 0;
}

constexpr long long kCentsLimit = 100'000'000'000'000LL;  // 10^12 whole units

}  // namespace

QString SUMADUMI(double amount, bool capital, const QString& unitOne, const QString& unitMany,
                 const QString& centOne, const QString& centMany, const QString& gender) {
    if (!std::isfinite(amount)) return {};
    // Nearest hundredth, half away from zero. The nudge of a few units in the last
    // place lets 2.675 (stored as 2.67499999...) round up, yet stays far below half
    // a hundredth for every amount below 10^12.
    const double scaled = amount * 100.0;
    const double cents = std::round(scaled + std::copysign(std::fabs(scaled) * 2e-15, scaled));
    if (cents < 0 || cents >= double(kCentsLimit)) return {};
    const long long total = static_cast<long long>(cents);
    const long long whole = total / 100;
    const int hundredths = static_cast<int>(total % 100);

    const QString one = text::allTrim(unitOne);
    const QString many = text::allTrim(unitMany);
    const Gender sex = genderOf(text::allTrim(gender));

    QString out;
    out.reserve(160);
    if (whole == 0) {
        out += QStringLiteral("нула ");
        out += many;
    } else if (whole == 1) {
        out += oneWord(sex);
        out += u' ';
        out += one;
    } else if (whole == 1000) {
        out += QStringLiteral("хиляда ");  // Cyrillic "а": the thousand alone
        out += many;
    } else {
        const GroupWords& table = groupWords();
        static constexpr long long kScale[GroupCount] = {1, 1000, 1000'000, 1000'000'000};
        int values[GroupCount];
        int groups = 0;
        int last = Units;
        for (int g = Billions; g >= Units; --g) {
            values[g] = static_cast<int>(whole / kScale[g] % 1000);
            if (values[g] == 0) continue;
            ++groups;
            last = g;
        }
        for (int g = Billions; g >= Units; --g) {
            const int v = values[g];
            if (v == 0) continue;
            // "и" stands before the last part of a compound numeral: before the
            // last group when its words hold no "и" of their own (1 to 20, a
            // whole ten or a whole hundred). A units group of one has it already.
            if (g == last && groups > 1 && !(g == Units && v == 1) && standsAlone(v))
                out += QStringLiteral("и ");
            out += g == Units ? table.units[sex][v] : table.words[g][v];
        }
        out += many;
    }

    // The sub-unit word goes only into the tail: replacing it elsewhere would
    // corrupt number words that contain it.
    out += QStringLiteral(" и ");
    out += QString::number(hundredths);
    out += u' ';
    out += text::allTrim(hundredths == 1 ? centOne : centMany);

    if (capital) {
        out[0] = out.at(0).toUpper();
        out += u'.';
    }
    return out;
}

QString SECURESUM(const QString& text, int width) {
    if (text.size() >= width) return text;
    return QString(width - text.size(), u'<') + text;
}
