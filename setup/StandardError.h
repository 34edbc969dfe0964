#pragma once
// The system's own words for a failure (in English, as the system gives
// them) go to standard error; the user is told in Bulgarian.

#include <QString>

// Writes "<what>: <detail>" as one line to standard error.
void toStandardError(const QString& what, const QString& detail);
