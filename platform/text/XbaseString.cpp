/*
 * Gives string and number helpers the xBase meaning. Padding either fills to a fixed width or cuts
 * to it, and the trims remove only blanks. val reads the leading number of a text. str, strZero
 * and numberText format numbers through roundHalfAway and fixed, and str yields a row of asterisks
 * when the text does not fit the width.
 */
#include "platform/text/XbaseString.h"

#include <QLocale>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace text {

QString padR(const QString& s, int width, QChar fill) {
    if (width <= 0) return {};
    // Text that is too long keeps its leftmost characters: padR("abcd", 2) gives "ab". padL and
    // padC cut the same way.
    if (s.size() >= width) return s.left(width);
    return s + QString(width - s.size(), fill);
}

QString padL(const QString& s, int width, QChar fill) {
    if (width <= 0) return {};
    if (s.size() >= width) return s.left(width);
    return QString(width - s.size(), fill) + s;
}

QString padC(const QString& s, int width, QChar fill) {
    if (width <= 0) return {};
    if (s.size() >= width) return s.left(width);
    const int total = width - int(s.size());
    // An odd surplus goes to the right: padC("ab", 5) has total 3 and left 1, giving " ab  ".
    const int left = total / 2;
    return QString(left, fill) + s + QString(total - left, fill);
}

QString rTrim(const QString& s) {
    // Only ' ' is removed; tabs and line breaks stay.
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == u' ') --n;
    return s.left(n);
}

QString lTrim(const QString& s) {
    qsizetype i = 0;
    while (i < s.size() && s.at(i) == u' ') ++i;
    return s.mid(i);
}

QString allTrim(const QString& s) { return lTrim(rTrim(s)); }

QString replicate(const QString& s, int count) { return count <= 0 ? QString() : s.repeated(count); }

QString space(int count) { return count <= 0 ? QString() : QString(count, u' '); }

namespace {

// Scans the leading number; returns the characters it consists of.
QString leadingNumber(const QString& s, int* decimals) {
    // The scan skips leading blanks, takes an optional sign, then digits with at most one point,
    // and stops at anything else. "  -12.50abc" gives "-12.50" with decimals 2. Text with no
    // digit, such as "-" or ".", gives an empty string.
    qsizetype i = 0;
    while (i < s.size() && s.at(i) == u' ') ++i;
    QString out;
    if (i < s.size() && (s.at(i) == u'-' || s.at(i) == u'+')) out += s.at(i++);
    bool point = false;
    int dec = 0;
    bool digits = false;
    for (; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c >= u'0' && c <= u'9') {
            out += c;
            digits = true;
            if (point) ++dec;
        } else if (c == u'.' && !point) {
            out += c;
            point = true;
        } else {
            break;
        }
    }
    if (decimals) *decimals = dec;
    return digits ? out : QString();
}

}  // namespace

double val(const QString& s) {
    const QString n = leadingNumber(s, nullptr);
    if (n.isEmpty()) return 0.0;
    bool ok = false;
    const double v = n.toDouble(&ok);  // QString::toDouble is locale independent
    return ok ? v : 0.0;
}

int valDecimals(const QString& s) {
    int dec = 0;
    leadingNumber(s, &dec);
    return dec;
}

double roundHalfAway(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    if (decimals < 0) decimals = 0;
    // A negative decimals counts as 0; above 15 the value comes back unrounded.
    if (decimals > 15) return value;
    const double scale = std::pow(10.0, decimals);
    // Nudge by a few units in the last place so that 2.675 (stored as 2.67499999...)
    // rounds to 2.68; the nudge stays far below one unit of the last decimal even for
    // amounts near a trillion.
    const double scaled = value * scale;
    // copysign pushes the nudge away from zero, so negative halves round away from zero like
    // positive ones do; std::round also rounds halves away from zero.
    const double nudged = scaled + std::copysign(std::fabs(scaled) * 4 * DBL_EPSILON, scaled);
    return std::round(nudged) / scale;
}

namespace {

QString fixed(double value, int decimals) {
    if (!std::isfinite(value)) return {};
    const double r = roundHalfAway(value, decimals);
    char buf[512];
    // The precision is clamped to 0..20. The buffer fits the largest finite double in %f form,
    // about 309 integer digits plus 20 decimals.
    std::snprintf(buf, sizeof buf, "%.*f", decimals < 0 ? 0 : (decimals > 20 ? 20 : decimals), r);
    QString out = QString::fromLatin1(buf);
    // "-0" and "-0.00" read as zero.
    bool allZero = true;
    for (QChar c : out)
        if (c != u'-' && c != u'0' && c != u'.') allZero = false;
    // A tiny negative value such as -0.001 at two decimals rounds to -0.0 and prints "-0.00";
    // removing the sign here makes it "0.00".
    if (allZero && out.startsWith(u'-')) out.remove(0, 1);
    return out;
}

}  // namespace

QString str(double value, int width, int decimals) {
    if (decimals < 0) decimals = 0;
    // A negative width means the default: 10, plus the point and the decimals, so str(x, -1, 2) is
    // 13 wide.
    if (width < 0) width = 10 + (decimals > 0 ? decimals + 1 : 0);
    const QString f = fixed(value, decimals);
    // Both a non-finite value and one too wide for the field fill it with asterisks: str(12345, 3,
    // 0) gives "***".
    if (f.isEmpty() || f.size() > width) return QString(width, u'*');
    return padL(f, width);
}

QString strZero(double value, int width, int decimals) {
    QString s = str(value, width, decimals);
    if (s.startsWith(u'*')) return s;
    // Worked example, strZero(-5, 5, 0): str gives "   -5", removing the sign gives "    5",
    // zero-filling the leading blanks gives "00005", and the minus then replaces the first zero,
    // giving "-0005".
    const bool negative = s.contains(u'-');
    s.replace(u'-', u' ');
    for (int i = 0; i < s.size() && s.at(i) == u' '; ++i) s[i] = u'0';
    if (negative) s[0] = u'-';
    return s;
}

QString numberText(double value, int decimals) {
    if (!std::isfinite(value)) return QStringLiteral("0");
    if (decimals >= 0) return fixed(value, decimals);
    // Shortest text that reads back as the same double, never in exponent form.
    char buf[400];
    // to_chars in fixed form without a precision writes the shortest digits that read back as the
    // same double. The buffer fits the longest such text, and any error falls back to Qt's
    // shortest form.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (ec != std::errc()) return QString::number(value, 'f', QLocale::FloatingPointShortest);
    QString f = QString::fromLatin1(buf, end - buf);
    // Negative zero prints as "-0" and is shown as plain "0".
    if (f == u"-0") f = QStringLiteral("0");
    return f;
}

bool isBlank(const QString& s) {
    // An empty string counts as blank.
    for (QChar c : s)
        if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n') return false;
    return true;
}

}  // namespace text
