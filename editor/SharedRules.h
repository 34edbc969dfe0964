#pragma once
// The rules that several document types share. Each one reads and rewrites the
// printed texts of its fields and appends its message to the document's error
// text; a rule whose field the template lacks does nothing.

#include <QString>
#include <optional>

class RuleDocument;

// The amount of the order in hundredths, from the printed texts of "ЛЕВА" and
// "СТОТИНКИ" (read before the protected amount rewrites "ЛЕВА").
qint64 documentAmount(const RuleDocument& doc);

// A field holding an IBAN that does not pass ValidIBAN; an empty field passes.
void checkIban(RuleDocument& doc, const QString& fieldName, const QString& message);
// "ТАКСИ", when not empty, printed in three digits ("2" prints "002").
void padFeesCode(RuleDocument& doc);
// "ДАТА", the document's date: typed with any digit yet no calendar date with
// a four-digit year (31.02.2026, 15.03.24), it is reported; the field would
// otherwise print and be saved empty without a word.
void checkDocumentDate(RuleDocument& doc);
// "ДАТА_ИЗП": an invalid typed date, or one before the presentation date
// "ДАТА", is reported; the field prints its short date text.
void checkExecutionDate(RuleDocument& doc);
// An amount of 100,000.00 or more needs the payment system in `fieldName`.
void checkPaymentSystem(RuleDocument& doc, const QString& fieldName, qint64 amount);
// "ЛЕВА" printed filled on the left with "<" to 10 places.
void protectAmount(RuleDocument& doc);
// "СТОТИНКИ" printed in two digits ("5" prints "05").
void padHundredths(RuleDocument& doc);
// The element "С ДУМИ" gets the amount in words of the currency in "ВИД
// ВАЛУТА", or in the words of the lev when the currency table has no such code
// or cannot be opened. Without an amount (a part of it is negative, and words
// would disagree with its figures) it gets no words.
void writeSumInWords(RuleDocument& doc, std::optional<qint64> amount);
// A field of an amount whose printed number is negative is reported with
// `message`; true when it is. A missing field is no fault.
bool checkNotNegative(RuleDocument& doc, const QString& fieldName, const QString& message);
// "ЛЕВА" and "СТОТИНКИ", the amount of the order (the consent has "ЛЕВА"
// alone), each reported when negative; true when one is.
bool checkAmountSigns(RuleDocument& doc);
// The messages of a negative leva and stotinki field, by the name the form
// gives the amount, without the "#" that ends them (a payment line of the
// multi-line budget order names its part before it).
QString negativeLevaMessage();
QString negativeStotinkiMessage();
// "ЕГН" that does not pass ValidEGN; an empty field passes.
void checkEgn(RuleDocument& doc);

// `text` without surrounding blanks, filled on the left with "0" to `width`.
QString zeroFilled(const QString& text, int width);
