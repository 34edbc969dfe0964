/*
 * Formats and parses dates in two text forms: day.month.year for display and yyyymmdd for storage.
 * Both parsers return a null QDate for empty input (ok true) and for malformed input (ok false),
 * so only ok tells the two apart. ctod accepts '/', '-' or '.' as separators and expands two-digit
 * years through expandYear.
 */
#include "platform/text/XbaseDate.h"

#include "platform/text/XbaseString.h"

namespace text {

QString emptyDateText() { return QStringLiteral("  .  .    "); }

QString dtoc(const QDate& date) {
    if (!date.isValid()) return emptyDateText();
    return QStringLiteral("%1.%2.%3")
        .arg(date.day(), 2, 10, QChar(u'0'))
        .arg(date.month(), 2, 10, QChar(u'0'))
        .arg(date.year(), 4, 10, QChar(u'0'));
}

int expandYear(int yy, int epoch) {
    // With epoch 1980 the century is 1900. yy=85 gives 1985, which is kept. yy=05 gives 1905,
    // which is below 1980, so it becomes 2005. Every result falls in epoch..epoch+99.
    const int century = epoch / 100 * 100;
    int year = century + yy;
    if (year < epoch) year += 100;
    return year;
}

namespace {

bool allDigits(const QString& s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

}  // namespace

QDate ctod(const QString& input, bool* ok) {
    const QString t = allTrim(input);
    if (ok) *ok = true;
    // The empty forms: nothing but blanks and separators.
    bool onlySeparators = true;
    // Trimmed text made only of separators and blanks, including empty text, counts as the empty
    // date: "  .  .    " and "//" both return null with ok still true.
    for (QChar c : t)
        if (c != u'.' && c != u'/' && c != u'-' && c != u' ') onlySeparators = false;
    if (onlySeparators) return {};

    QString norm = t;
    // Mapping both other separators to '.' lets one split handle "1/2/24", "1-2-2024" and even
    // mixed forms such as "1/2-24".
    norm.replace(u'/', u'.').replace(u'-', u'.');
    const QStringList parts = norm.split(u'.');
    if (parts.size() == 3) {
        const QString d = parts[0].trimmed(), m = parts[1].trimmed(), y = parts[2].trimmed();
        if (allDigits(d) && allDigits(m) && allDigits(y) && d.size() <= 2 && m.size() <= 2 &&
            (y.size() == 2 || y.size() == 4)) {
            int year = y.toInt();
            if (y.size() == 2) year = expandYear(year);
            const QDate date(year, m.toInt(), d.toInt());
            // QDate refuses days that do not exist, such as 31.02; the year check also refuses
            // "0000".
            if (date.isValid() && year >= 1) return date;
        }
    }
    if (ok) *ok = false;
    return {};
}

QString dtos(const QDate& date) {
    if (!date.isValid()) return QString(8, u' ');
    return QStringLiteral("%1%2%3")
        .arg(date.year(), 4, 10, QChar(u'0'))
        .arg(date.month(), 2, 10, QChar(u'0'))
        .arg(date.day(), 2, 10, QChar(u'0'));
}

QDate stod(const QString& input, bool* ok) {
    if (ok) *ok = true;
    // Input made only of blanks, tabs or line breaks is the empty date, with ok true.
    if (isBlank(input)) return {};
    const QString t = allTrim(input);
    // The trimmed text must be exactly eight digits, so "2024013" gives ok false.
    if (t.size() == 8 && allDigits(t)) {
        const QDate date(t.left(4).toInt(), t.mid(4, 2).toInt(), t.mid(6, 2).toInt());
        if (date.isValid()) return date;
    }
    if (ok) *ok = false;
    return {};
}

bool isValidDateText(const QString& t) {
    bool ok = false;
    const QDate d = ctod(t, &ok);
    return ok && d.isValid();
}

}  // namespace text
