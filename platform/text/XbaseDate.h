#pragma once
// Dates as the system shows and stores them: "dd.mm.yyyy" on screen and in
// settings, "yyyymmdd" in tables and index keys, two-digit years read with the
// epoch 1980 (80..99 -> 1980..1999, 00..79 -> 2000..2079). The empty date is a
// null QDate; it shows as "  .  .    " and stores as eight blanks.

#include <QDate>
#include <QString>

namespace text {

inline constexpr int kEpoch = 1980;

// The empty date as it shows: "  .  .    ".
QString emptyDateText();

// "dd.mm.yyyy", or emptyDateText() for a null date.
QString dtoc(const QDate& date);

// Reads "dd.mm.yyyy", "dd.mm.yy" (epoch 1980), also with "/" or "-" between the
// parts and with one-digit day or month. Blank or "  .  .    " gives a null date;
// anything malformed or impossible ("31.02.2024", "ab.cd.efgh") also gives a null
// date, with `ok` (when given) set to false. The empty forms set ok to true.
QDate ctod(const QString& text, bool* ok = nullptr);

// "yyyymmdd", or eight blanks for a null date.
QString dtos(const QDate& date);
// Reads "yyyymmdd"; blanks or anything malformed give a null date (ok=false for malformed).
QDate stod(const QString& text, bool* ok = nullptr);

// The four-digit year of a two-digit one under the epoch.
int expandYear(int twoDigitYear, int epoch = kEpoch);

// Whether a typed date text is a real date (day exists in that month and year).
bool isValidDateText(const QString& text);

}  // namespace text
