// The rules of every document type over its generated template: the messages
// they give, in order, and the texts they print.

#include <gtest/gtest.h>

#include "FilledDocument.h"
#include "RulesFixture.h"
#include "editor/DocumentRules.h"

namespace {

using rulestest::FilledDocument;

// One scenario for run: a fresh document of the given type gets each typed pair in turn, then its
// rule output, its printed texts and its set entry fields are checked. Only the fields named in
// printed are compared. The entries list must match in size as well as value, so an empty list
// asserts that the rules set no entry field.
struct Case {
    const char* name;
    QList<std::pair<QString, QString>> typed;    // entry field, what the user typed
    QStringList messages;                        // in the order the rules give them
    QList<std::pair<QString, QString>> printed;  // field or element, its text afterwards
    QList<std::pair<QString, double>> entries;   // entry fields the rules set
};

// The messages, each as the error text holds it.
const QString kIbanBad = "Поле 'IBAN' - невалидно#";
// Each message ends in '#', and that sign is the only separator, because run joins the expected
// list with an empty string and compares it with the rules' whole output.
const QString kEgnBad = "Поле 'ЕГН' - невалидно#";
const QString kRings = "Суми над и равни на 100 000 лв. се плащат през РИНГС!#";
const QString kExecutionInvalid = "Невалидна дата в поле 'Дата на изпълнение'#";
const QString kExecutionEarly = "'Дата на представяне' > 'Дата на изпълнение' ?#";
const QString kOrdererIbanBad = "Поле 'IBAN на наредителя' - невалидно#";
const QString kRecipientIbanBad = "Поле 'IBAN на получателя' - невалидно#";
const QString kBulstatAndEgn = "Поле 'БУЛСТАТ' и поле 'ЕГН' са попълнени едновременно#";
const QString kBulstatAndLnch = "Поле 'БУЛСТАТ' и поле 'ЛНЧ' са попълнени едновременно#";
const QString kEgnAndLnch = "Поле 'ЕГН' и поле 'ЛНЧ' са попълнени едновременно#";
const QString kBulstatBad = "Поле 'БУЛСТАТ' - невалидно#";
// The leading space is part of the text; these two messages are compared character for character
// like the rest.
const QString kRecipientKind =
    " Идентификаторът на вида на сметката е 8, поле 'Вид плащане'(на получателя) НЕ може да е празно!#";
const QString kOrdererKind =
    " Идентификаторът на вида на сметката е 8, поле 'Вид плащане'(на наредителя) НЕ може да е празно!#";
const QString kSamePerson = "'Задължено лице' и 'Наредител' са еднакви. Попълненете само поле 'Наредител'#";
const QString kTotalDiffers = "Поле 'Обща сума' е различно от сумата на полетата 'Сума' в четирите части!#";

// The steps of the budget document rule; the multi-line order names the line.
enum Step { A, B, C, D, E, F, G, H };
QString step(Step s, int line = 0) {
    static const char* const texts[] = {
        "Невалидна дата в поле 'Дата на документа'",
        "Поле 'Дата на документа' не може да бъде празно! (когато поле 'Вид' е 2,3 или 6)",
        "Поле 'Номер на документа' не може да бъде празно! (когато поле 'Вид' е 2,3 или 6)",
        "Невалидна дата в поле 'От дата'",
        "Поле 'От дата' не може да бъде празно! (когато поле 'Вид' е 1,2,4 или 5)",
        "Невалидна дата в поле 'До дата'",
        "Поле 'До дата' не може да бъде празно! (когато поле 'Вид' е 1,2,4 или 5)",
        "Датата в поле 'До дата' е по-малка от тази в поле 'От дата'",
    };
    // The array holds UTF-8 char literals with Cyrillic text, so they are decoded as UTF-8 rather
    // than Latin-1.
    const QString text = QString::fromUtf8(texts[s]);
    return line == 0 ? text + u'#' : text + QStringLiteral(" в Част ") + QString::number(line) + u'#';
}

// IBANs: valid, with a wrong check, and accounts of the budget (account type 8).
const QString kIban = "BG80BNBG96611020345678";
// Differs from kIban only in its last digit, so the layout is kept and only the check fails.
const QString kIbanWrong = "BG80BNBG96611020345679";
// The last case of BudgetPaymentOrder types these two with their last digit changed. Both IBAN
// messages then appear, and both payment-kind messages still follow them.
const QString kBudgetIban = "BG40BUIB98888592829700";
const QString kBudgetIban2 = "BG42BUIB98888892830100";
const QString kEgn = "7501020018";
// Differs from kEgn only in its last digit.
const QString kEgnWrong = "7501020017";
const QString kBulstat = "100000086";
const QString kBulstatWrong = "123456789";

// What an empty date prints as: eight spaces in the cells that hold ddMMyyyy, for example ДАТА_ДК
// "15032024", and six in those that hold ddMMyy, for example ДАТА_ИЗП "200324".
const QString kNoDate8 = "        ";
const QString kNoDate6 = "      ";

class DocumentRulesTest : public rulestest::RulesTest {
  protected:
    // The cases share one fixture but not one document. A new FilledDocument per case keeps typed
    // values and derived entries from leaking into the next case.
    void run(const QString& type, const QList<Case>& cases) {
        for (const Case& c : cases) {
            // The trace names the type and the case, because one TEST runs many cases through this
            // loop.
            SCOPED_TRACE(type.toStdString() + ": " + c.name);
            FilledDocument doc(type);
            // ASSERT in this helper returns from run only, so a template that fails to load skips
            // every remaining case of the list.
            ASSERT_TRUE(doc.loaded());
            for (const auto& [field, text] : c.typed) doc.typeIn(field, text);
            // The rules run once per case, and printed and entries are read only afterwards, so
            // they show what the rules wrote.
            EXPECT_EQ(runDocumentRules(doc), c.messages.join(QString()));
            for (const auto& [name, text] : c.printed) EXPECT_EQ(doc.printed(name), text) << name;
            // The count check catches entry fields that the rules set but the case did not list.
            EXPECT_EQ(doc.entries.size(), c.entries.size());
            for (const auto& [field, value] : c.entries)
                EXPECT_EQ(doc.entries.value(field), vars::Value(value, 0)) << field;
        }
    }
};

// Every type's list begins with the document's own date "ДАТА": typed with
// any digit, it must be a calendar date with a four-digit year; the rest of
// the list runs as it would without it.
TEST_F(DocumentRulesTest, TheDocumentDateOfEveryTypeComesFirst) {
    const QString kDateInvalid = "Невалидна дата в поле 'Дата'#";
    // Each of these is rejected: 31 February, 29 February of the non-leap 2023, month 13, day 00,
    // a two-digit year, a missing year, a single digit, and a blank day. 29.02.2024 passes because
    // 2024 is a leap year. An empty date is not checked at all.
    const struct {
        const char* typed;
        bool invalid;
    } dates[] = {
        {"31.02.2026", true},  {"29.02.2023", true},  {"15.13.2024", true}, {"00.03.2024", true},
        {"15.03.24", true},    {"15.03.", true},      {"1", true},          {"  .03.2024", true},
        {"15.03.2024", false}, {"29.02.2024", false}, {"", false},
    };
    // The seven types whose rule lists this test exercises.
    for (const char* type : {"vb", "nr", "sdd", "pnkp", "pndd", "pnvb", "pnvbm"}) {
        // Builds a new document for each call, so one date never carries over to the next.
        const auto errors = [type](const QString& date) {
            FilledDocument doc(type);
            EXPECT_TRUE(doc.loaded());
            doc.typeIn("ДАТА", date);
            doc.typeIn("IBAN", kIbanWrong);  // so that the list has a message of its own
            return runDocumentRules(doc);
        };
        // The baseline with no date must hold some other message and not the date one. Prepending
        // kDateInvalid to it then shows both that the date message comes first and that the rest
        // of the list is unchanged.
        const QString withoutDate = errors("");
        ASSERT_FALSE(withoutDate.isEmpty()) << type;
        ASSERT_FALSE(withoutDate.contains(kDateInvalid)) << type;
        for (const auto& d : dates) {
            SCOPED_TRACE(std::string(type) + " " + d.typed);
            EXPECT_EQ(errors(d.typed), d.invalid ? kDateInvalid + withoutDate : withoutDate);
        }
    }
    // A type without rules checks nothing.
    FilledDocument other("xx", "vb");
    // The same impossible date is rejected by each listed type, so an empty result here shows that
    // the date check belongs to a type's rule list and not to the document.
    other.typeIn("ДАТА", "31.02.2026");
    EXPECT_EQ(runDocumentRules(other), QString());
}

// The credit transfer and the direct debit order share their rules.
const QList<Case> kTransferOrderCases = {
    {"an order with nothing to report",
     {{"IBAN", ""}, {"ТАКСИ", "2"}, {"ЛЕВА", "99999"}, {"СТОТИНКИ", "99"}},
     {},
     {{"ТАКСИ", "002"}, {"ДАТА_ИЗП", kNoDate6}, {"ЛЕВА", "<<<<<99999"}, {"СТОТИНКИ", "99"}}},
    {"100,000.00 without a payment system",
     {{"ЛЕВА", "100000"}},
     {kRings},
     {{"ЛЕВА", "<<<<100000"}, {"СТОТИНКИ", "00"}}},
    {"100,000.00 with a payment system", {{"ЛЕВА", "100000"}, {"ПЛАТЕЖНА", "РИНГС"}}, {}, {}},
    {"fees of two digits and hundredths of one",
     {{"ТАКСИ", "12"}, {"СТОТИНКИ", "5"}},
     {},
     {{"ТАКСИ", "012"}, {"СТОТИНКИ", "05"}}},
    {"blank fees", {{"ТАКСИ", ""}}, {}, {{"ТАКСИ", "   "}}},
    {"execution before presentation",
     {{"ДАТА", "16.03.2024"}, {"ДАТА_ИЗП", "15.03.2024"}},
     {kExecutionEarly},
     {{"ДАТА_ИЗП", "150324"}}},
    {"execution on the day of presentation", {{"ДАТА", "15.03.2024"}, {"ДАТА_ИЗП", "15.03.2024"}}, {}, {}},
    {"execution without a presentation date", {{"ДАТА", ""}, {"ДАТА_ИЗП", "15.03.2024"}}, {}, {}},
    {"an impossible execution date: no order test",
     {{"ДАТА", "16.03.2024"}, {"ДАТА_ИЗП", "31.02.2024"}},
     {kExecutionInvalid},
     {{"ДАТА_ИЗП", "310224"}}},
    {"an execution year of two digits",
     {{"ДАТА", "16.03.2024"}, {"ДАТА_ИЗП", "15.03.24"}},
     {kExecutionInvalid},
     {{"ДАТА_ИЗП", "1503  "}}},
    {"execution day and month only", {{"ДАТА_ИЗП", "15.03."}}, {kExecutionInvalid}, {{"ДАТА_ИЗП", "1503  "}}},
    {"a bad IBAN; the firm's own IBAN is not checked",
     {{"IBAN", kIbanWrong}, {"IBAN_OUR", "BG00"}},
     {kIbanBad},
     {}},
    {"a valid IBAN", {{"IBAN", kIban}}, {}, {}},
    {"messages in the order of the list",
     {{"IBAN", kIbanWrong}, {"ДАТА_ИЗП", "31.02.2024"}, {"ЛЕВА", "150000"}},
     {kIbanBad, kExecutionInvalid, kRings},
     {}},
};

// Shares kTransferOrderCases with DirectDebitOrder, so a change to either type's rules must
// satisfy both tests.
TEST_F(DocumentRulesTest, CreditTransferOrder) {
    run("pnkp", kTransferOrderCases);
}

TEST_F(DocumentRulesTest, DirectDebitOrder) {
    run("pndd", kTransferOrderCases);
}

// No '<' padding, no two-digit stotinki, no RINGS message above 100,000 and no ddMMyy date: the
// amount prints as a number ("150000.50" becomes "150000.5", nothing becomes "0"), and the date
// prints as typed.
TEST_F(DocumentRulesTest, DirectDebitConsentHasOnlyTheIbanCheck) {
    run("sdd", {
                   {"nothing typed", {}, {}, {{"ЛЕВА", "0"}}},
                   {"a large amount, no payment system, a date: nothing derived",
                    {{"ЛЕВА", "150000.50"}, {"ДАТА", "16.03.2024"}},
                    {},
                    {{"ЛЕВА", "150000.5"}, {"ДАТА", "16.03.2024"}}},
                   {"a bad IBAN", {{"IBAN", kIbanWrong}}, {kIbanBad}, {}},
                   {"a valid IBAN", {{"IBAN", kIban}}, {}, {}},
               });
}

TEST_F(DocumentRulesTest, DepositSlip) {
    run("vb", {
                  {"nothing typed: the lev's words of nought",
                   {},
                   {},
                   {{"ЛЕВА", "<<<<<<<<<0"}, {"СТОТИНКИ", "00"}, {"С ДУМИ", "Нула лев\u0061 и 0 ст."}}},
                  {"a currency of the table",
                   {{"ВИД ВАЛУТА", "EUR"}, {"ЛЕВА", "2"}, {"СТОТИНКИ", "1"}},
                   {},
                   {{"ЛЕВА", "<<<<<<<<<2"}, {"СТОТИНКИ", "01"}, {"С ДУМИ", "Две евро и 1 евроцент."}}},
                  {"one in the neuter",
                   {{"ВИД ВАЛУТА", "EUR"}, {"ЛЕВА", "1"}},
                   {},
                   {{"С ДУМИ", "Едн\u006f евро и 0 евроцента."}}},
                  {"a code the table lacks: the lev's words",
                   {{"ВИД ВАЛУТА", "XYZ"}, {"ЛЕВА", "21"}},
                   {},
                   {{"С ДУМИ", "Двадесет и един лев\u0061 и 0 ст."}}},
                  {"the lev's own record: its words",
                   {{"ВИД ВАЛУТА", "BGN"}, {"ЛЕВА", "21"}},
                   {},
                   {{"С ДУМИ", "Двадесет и един лева и 0 ст."}}},
                  {"the units agree with the neuter euro",
                   {{"ВИД ВАЛУТА", "EUR"}, {"ЛЕВА", "22"}},
                   {},
                   {{"С ДУМИ", "Двадесет и две евро и 0 евроцента."}}},
                  {"and the masculine lev keeps its words",
                   {{"ВИД ВАЛУТА", "BGN"}, {"ЛЕВА", "102"}},
                   {},
                   {{"С ДУМИ", "Сто и два лева и 0 ст."}}},
                  {"codes compare without regard to letter case",
                   {{"ВИД ВАЛУТА", "eur"}, {"ЛЕВА", "121"}},
                   {},
                   {{"С ДУМИ", "Сто двадесет и едн\u006f евро и 0 евроцента."}}},
                  {"a bad IBAN", {{"IBAN", kIbanWrong}, {"ЛЕВА", "5"}}, {kIbanBad}, {{"ЛЕВА", "<<<<<<<<<5"}}},
              });
}

// Shows the IBAN message before the ЕГН message whatever order the fields were typed in, and the
// dollar's words with their cent unit.
TEST_F(DocumentRulesTest, PaymentReceiptOrder) {
    run("nr", {
                  {"a bad IBAN and a bad ЕГН: the IBAN first",
                   {{"ЕГН", kEgnWrong}, {"IBAN", kIbanWrong}},
                   {kIbanBad, kEgnBad},
                   {}},
                  {"a valid ЕГН", {{"ЕГН", kEgn}}, {}, {}},
                  {"the words of the dollar",
                   {{"ВИД ВАЛУТА", "USD"}, {"ЛЕВА", "1"}, {"СТОТИНКИ", "1"}},
                   {},
                   {{"ЛЕВА", "<<<<<<<<<1"}, {"СТОТИНКИ", "01"}, {"С ДУМИ", "Един долар и 1 цент."}}},
              });
}

// Kinds 2, 3 and 6 need the document number and date, and kinds 1, 2, 4 and 5 need the period.
// Kind 9 needs nothing, yet the period test H still runs when only a from-date is present. An
// impossible date gives its own message, also counts as empty for the required-field step, and
// skips the order test that would use it. A to-date without a from-date passes.
TEST_F(DocumentRulesTest, BudgetPaymentOrder) {
    // With all three identifiers typed, only the two БУЛСТАТ pairs are reported, and each
    // identifier's own check still runs. Here IBAN is the recipient's and IBAN_OUR the orderer's.
    // The same-person test ignores leading spaces and stays silent when both names are empty.
    // RINGS starts at exactly 100,000.00. The document date prints as ddMMyyyy and the execution
    // date as ddMMyy.
    run("pnvb",
        {
            {"kind 2 alone needs the document and the period",
             {{"ВИД*", "2"}},
             {step(B), step(C), step(E), step(G)}},
            {"kind 6 with an impossible document date",
             {{"ВИД*", "6"}, {"НОМЕР", "12"}, {"ДАТА_ДК", "30.02.2024"}},
             {step(A), step(B)}},
            {"kind 3 with its document", {{"ВИД*", "3"}, {"НОМЕР", "12"}, {"ДАТА_ДК", "15.03.2024"}}, {}},
            {"kind 1 with its period",
             {{"ВИД*", "1"}, {"ДАТА_ОТ", "01.01.2024"}, {"ДАТА_ДО", "31.01.2024"}},
             {}},
            {"kind 9 alone needs nothing", {{"ВИД*", "9"}}, {}},
            {"kind 9 with a from-date and no to-date", {{"ВИД*", "9"}, {"ДАТА_ОТ", "01.01.2024"}}, {step(H)}},
            {"a to-date and no from-date", {{"ДАТА_ДО", "01.01.2024"}}, {}},
            {"a period that ends before it begins",
             {{"ДАТА_ОТ", "01.02.2024"}, {"ДАТА_ДО", "01.01.2024"}},
             {step(H)}},
            {"a period of one day", {{"ДАТА_ОТ", "01.02.2024"}, {"ДАТА_ДО", "01.02.2024"}}, {}},
            {"an impossible from-date: no period test",
             {{"ВИД*", "4"}, {"ДАТА_ОТ", "31.02.2024"}, {"ДАТА_ДО", "01.01.2024"}},
             {step(D), step(E)}},
            {"all three identifiers",
             {{"БУЛСТАТ", kBulstat}, {"ЕГН", kEgn}, {"ЛНЧ", "1234567890"}},
             {kBulstatAndEgn, kBulstatAndLnch}},
            {"ЕГН and ЛНЧ", {{"ЕГН", kEgn}, {"ЛНЧ", "1234567890"}}, {kEgnAndLnch}},
            {"a valid БУЛСТАТ alone", {{"БУЛСТАТ", kBulstat}}, {}},
            {"a bad БУЛСТАТ", {{"БУЛСТАТ", kBulstatWrong}}, {kBulstatBad}},
            {"a bad ЕГН", {{"ЕГН", kEgnWrong}}, {kEgnBad}},
            {"two bad IBANs: the orderer's first",
             {{"IBAN", kIbanWrong}, {"IBAN_OUR", kIbanWrong}},
             {kOrdererIbanBad, kRecipientIbanBad}},
            {"budget accounts without payment kinds",
             {{"IBAN", kBudgetIban}, {"IBAN_OUR", kBudgetIban2}},
             {kRecipientKind, kOrdererKind}},
            {"budget accounts with payment kinds",
             {{"IBAN", kBudgetIban},
              {"IBAN_OUR", kBudgetIban2},
              {"ВИД_ПЛАЩ1", "110000"},
              {"ВИД_ПЛАЩ2", "110000"}},
             {}},
            {"an IBAN shorter than 13 characters", {{"IBAN", "BG80BNBG9661"}}, {kRecipientIbanBad}},
            {"the obliged person is the orderer",
             {{"ЗАДЪЛЖЕНО", "  Фирма ООД"}, {"НАРЕДИТЕЛ", "Фирма ООД"}},
             {kSamePerson}},
            {"neither the obliged person nor the orderer", {{"ЗАДЪЛЖЕНО", ""}, {"НАРЕДИТЕЛ", ""}}, {}},
            {"100,000.00 without a payment system", {{"ЛЕВА", "100000"}}, {kRings}},
            {"99,999.99 without a payment system", {{"ЛЕВА", "99999"}, {"СТОТИНКИ", "99"}}, {}},
            {"the printed dates, amount and words",
             {{"ВИД*", "3"},
              {"НОМЕР", "12"},
              {"ДАТА_ДК", "15.03.2024"},
              {"ДАТА_ОТ", "01.01.2024"},
              {"ДАТА_ДО", "31.03.2024"},
              {"ДАТА", "15.03.2024"},
              {"ДАТА_ИЗП", "20.03.2024"},
              {"ВИД ВАЛУТА", "BGN"},
              {"ЛЕВА", "120"}},
             {},
             {{"ДАТА_ДК", "15032024"},
              {"ДАТА_ОТ", "01012024"},
              {"ДАТА_ДО", "31032024"},
              {"ДАТА_ИЗП", "200324"},
              {"ЛЕВА", "<<<<<<<120"},
              {"СТОТИНКИ", "00"},
              {"С ДУМИ", "Сто и двадесет лева и 0 ст."}}},
            {"no dates typed",
             {},
             {},
             {{"ДАТА_ДК", kNoDate8}, {"ДАТА_ОТ", kNoDate8}, {"ДАТА_ДО", kNoDate8}, {"ДАТА_ИЗП", kNoDate6}}},
            {"every rule in the order of the list",
             {{"ВИД*", "2"},
              {"БУЛСТАТ", kBulstatWrong},
              {"ЕГН", kEgnWrong},
              {"IBAN", "BG40BUIB98888592829701"},
              {"IBAN_OUR", "BG42BUIB98888892830101"},
              {"ЛЕВА", "100000"},
              {"ДАТА_ИЗП", "31.02.2024"},
              {"ЗАДЪЛЖЕНО", "Фирма"},
              {"НАРЕДИТЕЛ", "Фирма"}},
             {step(B), step(C), step(E), step(G), kBulstatAndEgn, kBulstatBad, kEgnBad, kOrdererIbanBad,
              kRecipientIbanBad, kRings, kExecutionInvalid, kRecipientKind, kOrdererKind, kSamePerson}},
        });
}

TEST_F(DocumentRulesTest, MultiLineBudgetPaymentOrder) {
    // Builds a per-line field name from a UTF-8 stem and a line number, for example "СУМА" and 3
    // give "СУМА3".
    const auto line = [](const char* stem, int n) { return QString::fromUtf8(stem) + QString::number(n); };
    QList<std::pair<QString, QString>> fourFullLines;
    // Four lines of 9,999,999,999.99 add up to 39,999,999,999.96, whose eleven digits of leva do
    // not fit the order's ten-character amount.
    for (int n = 1; n <= 4; ++n) fourFullLines += {{line("СУМА", n), "9999999999"}, {line("СТОТ", n), "99"}};
    // The line sums replace whatever ЛЕВА held: 100.50 plus 20.75 gives ЛЕВА 121 and СТОТИНКИ 25,
    // written as entries even when every line is empty. A 100,000.00 total made of 60,000 and
    // 40,000 still brings the RINGS message. Lines are judged 1 to 4 whatever order they were
    // typed in, and only then come the order-wide rules. A line's document date prints as six
    // digits, and empty as "". In this type the orderer's payment kind is ВИД_ПЛ, not ВИД_ПЛАЩ2.
    // When the total cannot be derived, the amount is left untouched and no entry is set.
    run("pnvbm", {
                     {"two lines make the total, whatever the total held",
                      {{"СУМА1", "100"}, {"СТОТ1", "50"}, {"СУМА2", "20"}, {"СТОТ2", "75"}, {"ЛЕВА", "5"}},
                      {},
                      {{"ЛЕВА", "<<<<<<<121"},
                       {"СТОТИНКИ", "25"},
                       {"СУМА1", "<<<<<<<100"},
                       {"СТОТ1", "50"},
                       {"СУМА2", "<<<<<<<<20"},
                       {"СТОТ2", "75"},
                       {"СУМА3", "<<<<<<<<<0"},
                       {"СТОТ3", "00"},
                       {"С ДУМИ", "Сто двадесет и един лев\u0061 и 25 ст."}},
                      {{"ЛЕВА", 121}, {"СТОТИНКИ", 25}}},
                     {"nothing typed in any line",
                      {},
                      {},
                      {{"ЛЕВА", "<<<<<<<<<0"},
                       {"СТОТИНКИ", "00"},
                       {"ДАТА_ДК1", ""},
                       {"ДАТА_ОТ1", kNoDate8},
                       {"ДАТА_ДО4", kNoDate8},
                       {"С ДУМИ", "Нула лев\u0061 и 0 ст."}},
                      {{"ЛЕВА", 0}, {"СТОТИНКИ", 0}}},
                     {"lines of 100,000.00 without a payment system",
                      {{"СУМА1", "60000"}, {"СУМА4", "40000"}},
                      {kRings},
                      {{"ЛЕВА", "<<<<100000"}},
                      {{"ЛЕВА", 100000}, {"СТОТИНКИ", 0}}},
                     {"the printed dates of the lines",
                      {{"ВИД_ДК*1", "6"},
                       {"НОМЕР1", "7"},
                       {"ДАТА_ДК1", "15.03.2024"},
                       {"ДАТА_ОТ1", "01.01.2024"},
                       {"ДАТА_ДО1", "31.01.2024"},
                       {"ДАТА_ИЗП", "20.03.2024"}},
                      {},
                      {{"ДАТА_ДК1", "150324"},
                       {"ДАТА_ОТ1", "01012024"},
                       {"ДАТА_ДО1", "31012024"},
                       {"ДАТА_ДК2", ""},
                       {"ДАТА_ИЗП", "200324"}},
                      {{"ЛЕВА", 0}, {"СТОТИНКИ", 0}}},
                     {"an invalid document date in line 2 only",
                      {{"ВИД_ДК*1", "6"},
                       {"НОМЕР1", "12"},
                       {"ДАТА_ДК1", "15.03.2024"},
                       {"ВИД_ДК*2", "3"},
                       {"НОМЕР2", "13"},
                       {"ДАТА_ДК2", "31.02.2024"}},
                      {step(A, 2), step(B, 2)},
                      {},
                      {{"ЛЕВА", 0}, {"СТОТИНКИ", 0}}},
                     {"kind 2 alone in line 3",
                      {{"ВИД_ДК*3", "2"}},
                      {step(B, 3), step(C, 3), step(E, 3), step(G, 3)},
                      {},
                      {{"ЛЕВА", 0}, {"СТОТИНКИ", 0}}},
                     {"lines judged in turn, then the order",
                      {{"ДАТА_ОТ4", "02.01.2024"},
                       {"ДАТА_ОТ2", "02.01.2024"},
                       {"ДАТА_ДО2", "01.01.2024"},
                       {"ЕГН", kEgn},
                       {"ЛНЧ", "1234567890"}},
                      {step(H, 2), step(H, 4), kEgnAndLnch},
                      {},
                      {{"ЛЕВА", 0}, {"СТОТИНКИ", 0}}},
                     {"the orderer's payment kind is ВИД_ПЛ",
                      {{"IBAN_OUR", kBudgetIban2}, {"ВИД_ПЛАЩ2", "110000"}},
                      {kOrdererKind},
                      {},
                      {{"ЛЕВА", 0}, {"СТОТИНКИ", 0}}},
                     {"budget accounts with their payment kinds",
                      {{"IBAN", kBudgetIban},
                       {"ВИД_ПЛАЩ1", "110000"},
                       {"IBAN_OUR", kBudgetIban2},
                       {"ВИД_ПЛ", "110000"}},
                      {},
                      {},
                      {{"ЛЕВА", 0}, {"СТОТИНКИ", 0}}},
                     {"a total beyond the ten digits of the order's amount stays as typed",
                      fourFullLines,
                      {kTotalDiffers},
                      {{"ЛЕВА", "<<<<<<<<<0"}, {"СТОТИНКИ", "00"}, {"СУМА4", "9999999999"}},
                      {}},
                 });
}

// Every date the rules read needs its year in all four places; a year of two
// digits would print wrongly in the date cells.
TEST_F(DocumentRulesTest, DatesNeedFourDigitYears) {
    // A two-digit year counts as invalid and as empty, so step A comes with B, and D and F come
    // with E and G. The invalid dates skip the period test H. The cell still shows the typed
    // digits padded with spaces, as in "010124  ".
    run("pnvb",
        {
            {"a document date of two-digit year",
             {{"ВИД*", "2"},
              {"НОМЕР", "12"},
              {"ДАТА_ДК", "01.01.24"},
              {"ДАТА_ОТ", "01.01.2024"},
              {"ДАТА_ДО", "31.01.2024"}},
             {step(A), step(B)},
             {{"ДАТА_ДК", "010124  "}}},
            {"a period of two-digit years: no period test",
             {{"ВИД*", "1"}, {"ДАТА_ОТ", "01.02.24"}, {"ДАТА_ДО", "01.01.24"}},
             {step(D), step(E), step(F), step(G)}},
            {"a to-date of two-digit year", {{"ДАТА_ОТ", "01.01.2024"}, {"ДАТА_ДО", "31.01.24"}}, {step(F)}},
        });
    // A year typed as "  24" is rejected as well, because every one of the four year places must
    // be a digit.
    run("pnvbm", {{"a document date whose year is typed at the end",
                   {{"ВИД_ДК*1", "6"}, {"НОМЕР1", "12"}, {"ДАТА_ДК1", "15.03.  24"}},
                   {step(A, 1), step(B, 1)},
                   {},
                   {{"ЛЕВА", 0}, {"СТОТИНКИ", 0}}}});
    // The cell prints "150324" here, yet the message still appears, so the validity check does not
    // depend on what the six-character cell shows.
    run("pnkp", {{"an execution date whose year is typed at the end",
                  {{"ДАТА_ИЗП", "15.03.  24"}},
                  {kExecutionInvalid},
                  {{"ДАТА_ИЗП", "150324"}}}});
}

}  // namespace
