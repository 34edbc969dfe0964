/*
 * Implements the shared rules over a RuleDocument. Each rule first asks has() for its fields and
 * returns early when one is lacking. It then reads printed or typed texts, appends a message
 * ending in "#" through fail(), and may rewrite a printed text. Only checkAmountSigns calls
 * another rule, so the caller decides the order, and that order matters because some rules rewrite
 * texts that others read.
 */
#include "editor/SharedRules.h"

#include <algorithm>

#include "editor/AmountInWords.h"
#include "editor/CurrencyWords.h"
#include "editor/RuleDocument.h"
#include "editor/RuleTerms.h"
#include "editor/Validators.h"
#include "platform/text/XbaseString.h"

namespace {

const QString kLeva = QStringLiteral("ЛЕВА");
const QString kStotinki = QStringLiteral("СТОТИНКИ");
const QString kFees = QStringLiteral("ТАКСИ");
const QString kExecutionDate = QStringLiteral("ДАТА_ИЗП");
const QString kPresentationDate = QStringLiteral("ДАТА");
const QString kCurrency = QStringLiteral("ВИД ВАЛУТА");
const QString kWords = QStringLiteral("С ДУМИ");
const QString kEgn = QStringLiteral("ЕГН");

// The widest amount field prints ten digits of leva.
constexpr int kAmountWidth = 10;

}  // namespace

// For example, " 7 " with width 3 is trimmed to "7" and filled to "007".
QString zeroFilled(const QString& text, int width) {
    return text::padL(text::allTrim(text), width, u'0');
}

qint64 documentAmount(const RuleDocument& doc) {
    // For example, ЛЕВА "12" and СТОТИНКИ "5" give llround(12 * 100 + 5), which is 1205.
    return amountInHundredths(doc.printed(kLeva), doc.printed(kStotinki));
}

void checkIban(RuleDocument& doc, const QString& fieldName, const QString& message) {
    if (!doc.has({fieldName})) return;
    const QString iban = doc.printed(fieldName);
    if (!isEmptyText(iban) && !ValidIBAN(iban).ok) doc.fail(message);
}

void padFeesCode(RuleDocument& doc) {
    if (!doc.has({kFees})) return;
    const QString fees = doc.printed(kFees);
    // A blank fees field stays as it is rather than being filled with zeros.
    if (!isEmptyText(fees)) doc.setPrinted(kFees, zeroFilled(fees, 3));
}

void checkDocumentDate(RuleDocument& doc) {
    if (!doc.has({kPresentationDate})) return;
    const QString typed = doc.typed(kPresentationDate);
    // Only a typed text with a digit is checked, so the untouched mask of blanks and dots passes.
    // dateOfText then rejects both an impossible date and a year not typed in all four places.
    const bool anyDigit =
        std::any_of(typed.cbegin(), typed.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (anyDigit && dateOfText(typed).isNull()) doc.fail(QStringLiteral("Невалидна дата в поле 'Дата'#"));
}

void checkExecutionDate(RuleDocument& doc) {
    // Both fields are needed because the execution date is compared with the presentation date.
    if (!doc.has({kExecutionDate, kPresentationDate})) return;
    const QString typed = doc.typed(kExecutionDate);
    const QString shortText = shortDateText(typed);
    // The short text is blank only when the day, the month and the last two year places are all
    // untyped.
    if (!isEmptyText(shortText)) {
        const QDate execution = dateOfText(typed);
        if (execution.isNull())
            doc.fail(QStringLiteral("Невалидна дата в поле 'Дата на изпълнение'#"));
        else if (isLaterDate(dateOfText(doc.printed(kPresentationDate)), execution))
            doc.fail(QStringLiteral("'Дата на представяне' > 'Дата на изпълнение' ?#"));
    }
    // The short text is printed even after an error has been reported.
    doc.setPrinted(kExecutionDate, shortText);
}

void checkPaymentSystem(RuleDocument& doc, const QString& fieldName, qint64 amount) {
    if (!doc.has({fieldName})) return;
    // 100000 * 100 is 100,000 lev in hundredths, so an amount of exactly 100,000.00 already needs
    // the field.
    if (amount >= 100000 * 100 && isEmptyText(doc.printed(fieldName)))
        doc.fail(QStringLiteral("Суми над и равни на 100 000 лв. се плащат през РИНГС!#"));
}

void protectAmount(RuleDocument& doc) {
    if (doc.has({kLeva})) doc.setPrinted(kLeva, SECURESUM(doc.printed(kLeva), kAmountWidth));
}

void padHundredths(RuleDocument& doc) {
    if (doc.has({kStotinki})) doc.setPrinted(kStotinki, zeroFilled(doc.printed(kStotinki), 2));
}

void writeSumInWords(RuleDocument& doc, std::optional<qint64> amount) {
    // Without the element or the currency field, nothing is written, not even an empty text.
    if (!doc.hasElement(kWords) || !doc.has({kCurrency})) return;
    if (!amount) {
        doc.setElementText(kWords, QString());
        return;
    }
    // Hundredths are turned back into lev, so 1205 gives 12.05.
    const double value = double(*amount) / 100.0;
    const std::optional<CurrencyWords> words = findCurrencyWords(doc.printed(kCurrency));
    // The words of the found currency are passed on; otherwise SUMADUMI uses its own defaults.
    doc.setElementText(kWords, words ? SUMADUMI(value, true, words->word1, words->wordN, words->cent1,
                                                words->centN, words->rod)
                                     : SUMADUMI(value, true));
}

QString negativeLevaMessage() {
    return QStringLiteral("Поле 'Сума' (лева) не може да бъде отрицателно!");
}

QString negativeStotinkiMessage() {
    return QStringLiteral("Поле 'Сума' (стотинки) не може да бъде отрицателно!");
}

bool checkNotNegative(RuleDocument& doc, const QString& fieldName, const QString& message) {
    // The result is false both for a missing field and for a number of 0 or more, so true means
    // only that a message was added.
    if (!doc.has({fieldName}) || numberOf(doc.printed(fieldName)) >= 0) return false;
    doc.fail(message);
    return true;
}

bool checkAmountSigns(RuleDocument& doc) {
    // Both checks run before they are combined, so each negative part gets its own message;
    // writing them inside one || would skip the stotinki check whenever leva failed.
    const bool leva = checkNotNegative(doc, kLeva, negativeLevaMessage() + u'#');
    const bool stotinki = checkNotNegative(doc, kStotinki, negativeStotinkiMessage() + u'#');
    return leva || stotinki;
}

void checkEgn(RuleDocument& doc) {
    if (!doc.has({kEgn})) return;
    const QString egn = doc.printed(kEgn);
    // Only a non-blank text goes to ValidEGN.
    if (!isEmptyText(egn) && !ValidEGN(egn).ok) doc.fail(QStringLiteral("Поле 'ЕГН' - невалидно#"));
}
