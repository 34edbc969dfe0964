#pragma once
// xBase-style text and number helpers. All lengths count characters (QString
// units), never bytes.

#include <QString>

namespace text {

// Pad with `fill` or cut to exactly `width` characters (width <= 0 gives "").
QString padR(const QString& s, int width, QChar fill = u' ');  // text left, filled on the right
QString padL(const QString& s, int width, QChar fill = u' ');  // text right, filled on the left (cut keeps the left part)
QString padC(const QString& s, int width, QChar fill = u' ');  // centred, the odd blank on the right

// Trimming of blanks (space only, as xBase trims; tabs and line ends stay).
QString rTrim(const QString& s);
QString lTrim(const QString& s);
QString allTrim(const QString& s);

QString replicate(const QString& s, int count);
QString space(int count);

// The leading number of a text, as xBase Val reads it: leading blanks skipped,
// an optional sign, digits, one decimal point and digits; everything after the
// first character that cannot continue the number is ignored ("20x4" -> 20,
// "abc" -> 0, "" -> 0, "-1.5e3" -> -1.5). Never fails.
double val(const QString& s);
// Decimals that val() saw after the point (for "12.50" that is 2), 0 without a point.
int valDecimals(const QString& s);

// A number as xBase Str writes it: right-aligned in `width` characters with
// `decimals` digits after the point, rounded half away from zero; a number that
// does not fit is a row of "*" of that width. width < 0 picks the default
// width of 10 (plus decimals + 1 when decimals > 0).
QString str(double value, int width = -1, int decimals = 0);
// Like str(), but leading blanks become zeros (a minus sign stays first).
QString strZero(double value, int width, int decimals = 0);
// The shortest plain text of a number ("12", "12.5", "-0.25"), locale independent,
// never in exponent form.
QString numberText(double value, int decimals = -1);

// Round half away from zero to `decimals` digits (the way amounts are rounded).
double roundHalfAway(double value, int decimals);

// Whether the text is empty or holds only blanks (xBase Empty of a text).
bool isBlank(const QString& s);

}  // namespace text
