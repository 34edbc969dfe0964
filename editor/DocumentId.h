#pragma once
// The 24-digit identifier of a saved document, also printed as the copy number of
// a two-copy print: four random digits, the date as yyyymmdd, four random digits
// and the hundredths of a second since midnight in eight digits (so its 17th
// character is always "0").

#include <QDate>
#include <QString>

// A new identifier for the current date and time of day, both taken from one
// reading of the clock.
QString newDocumentId();

// A new identifier for the given date and the given hundredths of a second since
// midnight (0 to 8,639,999). The random digits come from a generator seeded once
// per process from the system's random source, so workstations that save into one
// shared table draw different digits.
QString newDocumentId(const QDate& date, int hundredthsSinceMidnight);
