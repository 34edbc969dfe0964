#pragma once
// Checks of the identifiers typed into payment documents and nomenclatures:
// Bulgarian IBANs, dates, personal numbers (ЕГН), company numbers (БУЛСТАТ, nine
// digits or the thirteen-digit extended form), identifiers that may be either, and
// numbers of the tax register (НДР). Pure functions: they keep nothing between
// calls and never show anything.
//
// The checks are deliberately lenient in the places where the forms have always
// been: a character that is not a digit counts as 0 in an ЕГН or НДР number, the
// digits of a БУЛСТАТ are picked out of any text, an IBAN must only be at least 22
// characters long, and the ten nines "9999999999" stand for "no number" in the
// ЕГН, НДР and БУЛСТАТ checks.
//
// ValidEGN and TestID trim their text; the overloads taking a QString& write the
// trimmed text back, the ones taking a const QString& leave the caller's text alone.

#include <QString>

#include "editor/ValidationResult.h"

// A Bulgarian IBAN: prefix "BG", at least 22 characters without blanks, ISO 7064
// MOD 97-10 check over the whole text.
ValidationResult ValidIBAN(const QString& text);

// A date in the form "dd.mm.yyyy", or the empty date mask "  .  .    ".
ValidationResult VALIDDATE(const QString& text);

// The ЕГН check digit over exactly ten characters (no trimming).
bool TESTEGN(const QString& text);
// TESTEGN of the trimmed text, with a message.
ValidationResult ValidEGN(QString& text);
ValidationResult ValidEGN(const QString& text);

// A БУЛСТАТ of nine or thirteen digits picked out of the text.
bool VALIDBULSTAT(const QString& text);
// VALIDBULSTAT, or an empty text, or exactly "9999999999".
ValidationResult TESTBULSTAT(const QString& text);

// An identifier that is a БУЛСТАТ or an ЕГН, or empty; the text is trimmed first.
ValidationResult TestID(QString& text);
ValidationResult TestID(const QString& text);

// A number of the tax register: ten characters with its own check digit, or "9999999999".
bool VALIDDAN(const QString& text);
// VALIDDAN or TESTEGN, with a message.
ValidationResult TESTDANNOM(const QString& text);
