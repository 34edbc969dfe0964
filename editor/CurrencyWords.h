#pragma once
// The words a currency is written in when an amount is put in words: its record
// in the firm's currency table.

#include <QString>
#include <optional>

struct CurrencyWords {
    QString word1;  // the unit after 1
    QString wordN;  // the unit after any other number
    QString cent1;  // the sub-unit after 1 hundredth
    QString centN;  // the sub-unit after any other number of hundredths
    QString rod;    // the unit's grammatical gender
};

// The words of the first record of the currency table "CURRENCY", in its
// current order, whose CURR_CODE equals `code`, both without surrounding
// blanks and without regard to letter case ("eur" finds "EUR").
// The table is opened through the engine in `D_DbEngine` and closed again; the
// selected work area is kept. Nothing when no record matches, and also when
// there is no engine or the table cannot be opened.
std::optional<CurrencyWords> findCurrencyWords(const QString& code);
