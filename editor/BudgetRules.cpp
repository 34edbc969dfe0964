#include "editor/BudgetRules.h"

#include "editor/AmountInWords.h"
#include "editor/RuleDocument.h"
#include "editor/RuleTerms.h"
#include "editor/SharedRules.h"
#include "editor/Validators.h"
#include "platform/text/XbaseString.h"

namespace {

const QString kLeva = QStringLiteral("ЛЕВА");
const QString kStotinki = QStringLiteral("СТОТИНКИ");
const QString kPaymentSystem = QStringLiteral("Платежна");
const QString kBulstat = QStringLiteral("БУЛСТАТ");
const QString kEgn = QStringLiteral("ЕГН");
const QString kLnch = QStringLiteral("ЛНЧ");
const QString kIban = QStringLiteral("IBAN");
const QString kIbanOur = QStringLiteral("IBAN_OUR");
const QString kRecipientKind = QStringLiteral("ВИД_ПЛАЩ1");

// Payment lines of the multi-line order, their fields named by a stem and the
// digit of the line.
constexpr int kLines = 4;
// The total prints in the ten digit cells of "ЛЕВА".
constexpr qint64 kLargestTotal = 9999999999LL * 100 + 99;

// The fields of the document a budget payment is made on, with the period it
// concerns.
struct PaidDocument {
    QString kind;
    QString number;
    QString date;
    QString from;
    QString to;
    bool shortDate = false;  // the document date has six date cells, not eight
    QString part;            // the digit of the payment line; empty in the single-line order
};

PaidDocument singleLineDocument() {
    return {QStringLiteral("ВИД*"),
            QStringLiteral("НОМЕР"),
            QStringLiteral("ДАТА_ДК"),
            QStringLiteral("ДАТА_ОТ"),
            QStringLiteral("ДАТА_ДО"),
            false,
            QString()};
}

QString lineField(const char16_t* stem, int line) {
    return QString::fromUtf16(stem) + QString::number(line);
}

PaidDocument paymentLineDocument(int line) {
    return {lineField(u"ВИД_ДК*", line), lineField(u"НОМЕР", line),   lineField(u"ДАТА_ДК", line),
            lineField(u"ДАТА_ОТ", line), lineField(u"ДАТА_ДО", line), true,
            QString::number(line)};
}

QString documentMessage(const PaidDocument& d, const QString& text) {
    return d.part.isEmpty() ? text + u'#' : text + QStringLiteral(" в Част ") + d.part + u'#';
}

// A date the user typed into a date field: whether anything is typed (judged
// by the cells it prints in) and whether what is typed is a valid date.
struct TypedDate {
    QString text;
    bool typed = false;
    bool invalid = false;
};

TypedDate typedDate(const RuleDocument& doc, const QString& fieldName, bool shortCells) {
    TypedDate d;
    d.text = doc.typed(fieldName);
    d.typed = !isEmptyText(shortCells ? shortDateText(d.text) : longDateText(d.text));
    d.invalid = d.typed && dateOfText(d.text).isNull();
    return d;
}

// The kind of the document paid on asks for its date and number (2, 3, 6) or
// for the period (1, 2, 4, 5); an invalid date counts as no date, and a period
// that ends before it begins is reported.
void checkPaidDocument(RuleDocument& doc, const PaidDocument& d) {
    if (!doc.has({d.kind, d.number, d.date, d.from, d.to})) return;
    const QString kind = text::allTrim(doc.typed(d.kind));
    const bool needsDocument = kind == u"2" || kind == u"3" || kind == u"6";
    const bool needsPeriod = kind == u"1" || kind == u"2" || kind == u"4" || kind == u"5";
    const auto fail = [&](const char16_t* text) { doc.fail(documentMessage(d, QString::fromUtf16(text))); };

    const TypedDate date = typedDate(doc, d.date, d.shortDate);
    if (date.invalid) fail(u"Невалидна дата в поле 'Дата на документа'");
    if (needsDocument && (!date.typed || date.invalid))
        fail(u"Поле 'Дата на документа' не може да бъде празно! (когато поле 'Вид' е 2,3 или 6)");
    if (needsDocument && isEmptyText(doc.typed(d.number)))
        fail(u"Поле 'Номер на документа' не може да бъде празно! (когато поле 'Вид' е 2,3 или 6)");

    const TypedDate from = typedDate(doc, d.from, false);
    if (from.invalid) fail(u"Невалидна дата в поле 'От дата'");
    if (needsPeriod && (!from.typed || from.invalid))
        fail(u"Поле 'От дата' не може да бъде празно! (когато поле 'Вид' е 1,2,4 или 5)");

    const TypedDate to = typedDate(doc, d.to, false);
    if (to.invalid) fail(u"Невалидна дата в поле 'До дата'");
    if (needsPeriod && (!to.typed || to.invalid))
        fail(u"Поле 'До дата' не може да бъде празно! (когато поле 'Вид' е 1,2,4 или 5)");

    // A to-date not typed is the empty date, earlier than every date, so a
    // from-date without a to-date is reported too.
    if (!from.invalid && !to.invalid && isLaterDate(dateOfText(from.text), dateOfText(to.text)))
        fail(u"Датата в поле 'До дата' е по-малка от тази в поле 'От дата'");
}

// The obliged person is named by one identifier only.
void checkIdentifiers(RuleDocument& doc) {
    if (!doc.has({kBulstat, kEgn, kLnch})) return;
    const bool bulstat = !isEmptyText(doc.printed(kBulstat));
    const bool egn = !isEmptyText(doc.printed(kEgn));
    const bool lnch = !isEmptyText(doc.printed(kLnch));
    if (bulstat) {
        if (egn) doc.fail(QStringLiteral("Поле 'БУЛСТАТ' и поле 'ЕГН' са попълнени едновременно#"));
        if (lnch) doc.fail(QStringLiteral("Поле 'БУЛСТАТ' и поле 'ЛНЧ' са попълнени едновременно#"));
    } else if (egn && lnch) {
        doc.fail(QStringLiteral("Поле 'ЕГН' и поле 'ЛНЧ' са попълнени едновременно#"));
    }
}

void checkBulstat(RuleDocument& doc) {
    if (!doc.has({kBulstat})) return;
    const QString bulstat = doc.printed(kBulstat);
    if (!isEmptyText(bulstat) && !VALIDBULSTAT(bulstat))
        doc.fail(QStringLiteral("Поле 'БУЛСТАТ' - невалидно#"));
}

// An account of the budget (the account-type digit, character 13 of a
// Bulgarian IBAN, is 8) needs the kind of the payment.
void checkAccountKind(RuleDocument& doc, const QString& ibanField, const QString& kindField,
                      const QString& message) {
    if (!doc.has({ibanField, kindField})) return;
    const QString iban = doc.printed(ibanField);
    if (iban.size() >= 13 && iban.at(12) == u'8' && isEmptyText(doc.printed(kindField))) doc.fail(message);
}

void checkAccountKinds(RuleDocument& doc, const QString& orderersKindField) {
    checkAccountKind(doc, kIban, kRecipientKind,
                     QStringLiteral(" Идентификаторът на вида на сметката е 8, поле 'Вид плащане'(на "
                                    "получателя) НЕ може да е празно!#"));
    checkAccountKind(doc, kIbanOur, orderersKindField,
                     QStringLiteral(" Идентификаторът на вида на сметката е 8, поле 'Вид плащане'(на "
                                    "наредителя) НЕ може да е празно!#"));
}

void checkObligedPerson(RuleDocument& doc) {
    const QString obliged = QStringLiteral("ЗАДЪЛЖЕНО");
    const QString orderer = QStringLiteral("НАРЕДИТЕЛ");
    if (!doc.has({obliged, orderer})) return;
    const QString name = text::allTrim(doc.printed(obliged));
    if (!name.isEmpty() && name == text::allTrim(doc.printed(orderer)))
        doc.fail(
            QStringLiteral("'Задължено лице' и 'Наредител' са еднакви. Попълненете само поле 'Наредител'#"));
}

// The sum of the payment lines in hundredths, from their printed texts.
qint64 sumOfLines(const RuleDocument& doc) {
    qint64 sum = 0;
    for (int line = 1; line <= kLines; ++line)
        sum +=
            amountInHundredths(doc.printed(lineField(u"СУМА", line)), doc.printed(lineField(u"СТОТ", line)));
    return sum;
}

// The total of the lines becomes the order's amount, in its entry fields and
// its printed texts. A total beyond the ten digits of "ЛЕВА" is not written:
// the amount then stays as typed and differs from the lines.
void writeTotal(RuleDocument& doc, qint64 sum) {
    if (!doc.has({kLeva, kStotinki}) || sum > kLargestTotal) return;
    const qint64 leva = sum / 100;
    const qint64 stotinki = sum % 100;
    doc.setEntry(kLeva, vars::Value(double(leva), 0));
    doc.setEntry(kStotinki, vars::Value(double(stotinki), 0));
    doc.setPrinted(kLeva, QString::number(leva));
    doc.setPrinted(kStotinki, zeroFilled(QString::number(stotinki), 2));
}

void checkTotal(RuleDocument& doc, qint64 amount, qint64 sum) {
    if (doc.has({kLeva, kStotinki}) && amount != sum)
        doc.fail(
            QStringLiteral("Поле 'Обща сума' е различно от сумата на полетата 'Сума' в четирите части!#"));
}

void writeLineTexts(RuleDocument& doc, int line) {
    for (const char16_t* stem : {u"ДАТА_ОТ", u"ДАТА_ДО"}) {
        const QString field = lineField(stem, line);
        doc.setPrinted(field, longDateText(doc.typed(field)));
    }
    const QString date = lineField(u"ДАТА_ДК", line);
    doc.setPrinted(date, text::allTrim(shortDateText(doc.typed(date))));
    const QString leva = lineField(u"СУМА", line);
    doc.setPrinted(leva, SECURESUM(doc.printed(leva), 10));
    const QString stotinki = lineField(u"СТОТ", line);
    doc.setPrinted(stotinki, zeroFilled(doc.printed(stotinki), 2));
}

// The obliged person's numbers and the IBANs of the order, alike in both orders.
void checkPersonAndIbans(RuleDocument& doc) {
    checkIdentifiers(doc);
    checkBulstat(doc);
    checkEgn(doc);
    checkIban(doc, kIbanOur, QStringLiteral("Поле 'IBAN на наредителя' - невалидно#"));
    checkIban(doc, kIban, QStringLiteral("Поле 'IBAN на получателя' - невалидно#"));
}

// From the payment system on, alike in both orders but for the field of the
// orderer's payment kind.
void completeOrder(RuleDocument& doc, qint64 amount, const QString& orderersKindField) {
    checkPaymentSystem(doc, kPaymentSystem, amount);
    protectAmount(doc);
    padHundredths(doc);
    checkExecutionDate(doc);
    checkAccountKinds(doc, orderersKindField);
    checkObligedPerson(doc);
}

// The leva and the stotinki of each payment line, reported when negative and
// named by the line; true when one is.
bool checkLineSigns(RuleDocument& doc) {
    bool negative = false;
    for (int line = 1; line <= kLines; ++line) {
        const QString part = QStringLiteral(" в Част ") + QString::number(line) + u'#';
        negative |= checkNotNegative(doc, lineField(u"СУМА", line), negativeLevaMessage() + part);
        negative |= checkNotNegative(doc, lineField(u"СТОТ", line), negativeStotinkiMessage() + part);
    }
    return negative;
}

}  // namespace

void singleBudgetOrderRules(RuleDocument& doc) {
    const bool negative = checkAmountSigns(doc);
    const qint64 amount = documentAmount(doc);
    checkPaidDocument(doc, singleLineDocument());
    checkPersonAndIbans(doc);
    completeOrder(doc, amount, QStringLiteral("ВИД_ПЛАЩ2"));
    for (const char16_t* field : {u"ДАТА_ОТ", u"ДАТА_ДО", u"ДАТА_ДК"}) {
        const QString name = QString::fromUtf16(field);
        doc.setPrinted(name, longDateText(doc.typed(name)));
    }
    writeSumInWords(doc, negative ? std::nullopt : std::optional<qint64>(amount));
}

void multiLineBudgetOrderRules(RuleDocument& doc) {
    bool negative = checkLineSigns(doc);
    for (int line = 1; line <= kLines; ++line) checkPaidDocument(doc, paymentLineDocument(line));
    checkPersonAndIbans(doc);
    const qint64 sum = sumOfLines(doc);
    writeTotal(doc, sum);
    // The total replaces what was typed in "ЛЕВА" and "СТОТИНКИ"; only a
    // total too wide to be written leaves them as typed (a message says so).
    negative = negative || numberOf(doc.printed(kLeva)) < 0 || numberOf(doc.printed(kStotinki)) < 0;
    const qint64 amount = documentAmount(doc);
    completeOrder(doc, amount, QStringLiteral("ВИД_ПЛ"));
    for (int line = 1; line <= kLines; ++line) writeLineTexts(doc, line);
    checkTotal(doc, amount, sum);
    writeSumInWords(doc, negative ? std::nullopt : std::optional<qint64>(amount));
}
