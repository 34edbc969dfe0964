// The built-in functions of expressions: the text, number and date helpers that
// the system's index keys, record filters and picture expressions use.

#include <QDate>
#include <cmath>
#include <limits>

#include "platform/expr/Evaluator.h"
#include "platform/expr/Registry.h"
#include "platform/text/XbaseDate.h"
#include "platform/text/XbaseString.h"

namespace expr {

namespace {

using Args = QList<Value>;

// Builds the failure text from the function name, the 1-based argument position, the expected type
// word and vars::typeName of the value actually received.
Result wrongType(const char* function, int position, const char* expected, const Value& got) {
    return Result::failure(
        QStringLiteral("%1: argument %2 must be %3, not %4")
            .arg(QString::fromLatin1(function))
            .arg(position)
            .arg(QString::fromLatin1(expected), QString::fromLatin1(vars::typeName(got.type()))));
}

// A count or position from a number, clamped into int range (NaN is 0).
qint64 whole(double v) {
    // NaN gives 0, and values beyond ±1e15 stop at ±1e15, so the qint64 cast cannot overflow.
    // Inside that range the fraction is cut toward zero, so -2.7 gives -2.
    if (std::isnan(v)) return 0;
    if (v > 1e15) return qint64(1e15);
    if (v < -1e15) return qint64(-1e15);
    return qint64(std::trunc(v));
}

// This is the shared failure for results that would pass kMaxTextLength. Str also uses it for a
// width over 255.
Result tooLong(const char* function) {
    return Result::failure(QStringLiteral("%1: text too long").arg(QString::fromLatin1(function)));
}

// Fails unless argument `i` (0-based), when given, passes `check`.
#define EXPECT(fn, i, check, expected)                                                               \
    do {                                                                                             \
        if (args.size() > (i) && !args[i].check()) return wrongType(fn, (i) + 1, expected, args[i]); \
    } while (0)

// Each instantiation binds one QString-to-QString function at compile time, so one lambda body
// serves Upper, Lower and the trims. Only the function name is captured, for the error text.
template <QString (*F)(const QString&)>
void textFunction(Registry& r, const char* name) {
    r.add(
        QString::fromLatin1(name),
        [name](Args& args) {
            // EXPECT returns the type failure from the lambda. An argument that is absent is not
            // checked by it.
            EXPECT(name, 0, isText, "character");
            return Result::success(Value(F(args[0].toText())));
        },
        1, 1);
}

QString upper(const QString& s) {
    return s.toUpper();
}
QString lower(const QString& s) {
    return s.toLower();
}

// The QDate member (day, month or year) is a template argument, so one body serves all three
// registrations.
template <int (QDate::*Part)() const>
void datePart(Registry& r, const char* name) {
    r.add(
        QString::fromLatin1(name),
        [name](Args& args) {
            EXPECT(name, 0, isDate, "date");
            const QDate d = args[0].toDate();
            // An invalid date gives 0 rather than calling the member.
            return Result::success(Value(d.isValid() ? (d.*Part)() : 0));
        },
        1, 1);
}

Result pad(const char* name, Args& args, bool right) {
    EXPECT(name, 0, isText, "character");
    EXPECT(name, 1, isNumber, "numeric");
    // The fill may be absent or NIL. Only a value that is neither NIL nor text fails.
    if (args.size() > 2 && !args[2].isNil() && !args[2].isText())
        return wrongType(name, 3, "character", args[2]);
    // A negative or NaN width becomes 0, and the width is checked against kMaxTextLength before
    // any padding is built.
    const qint64 width = std::max<qint64>(whole(args[1].toNumber()), 0);
    if (width > kMaxTextLength) return tooLong(name);
    const QString fill = args.size() > 2 ? args[2].toText() : QString();
    // Only the first character of the fill text is used. An empty or missing fill means a space.
    const QChar f = fill.isEmpty() ? QChar(u' ') : fill.at(0);
    const QString& s = args[0].toText();
    return Result::success(Value(right ? text::padR(s, int(width), f) : text::padL(s, int(width), f)));
}

// "yyyymmdd" without the cost of general formatting (index keys call it per record).
QString dtos(const QDate& d) {
    int y = 0, m = 0, day = 0;
    d.getDate(&y, &m, &day);
    // Invalid dates and years outside 0..9999 go to the general text::dtos, because the fast path
    // writes exactly four year digits.
    if (!d.isValid() || y < 0 || y > 9999) return text::dtos(d);
    QString s(8, Qt::Uninitialized);
    QChar* p = s.data();
    // For example, 2024-03-07 gives the digits 2,0,2,4,0,3,0,7, which are written straight into
    // the uninitialised buffer as "20240307".
    const int digits[8] = {y / 1000, y / 100 % 10, y / 10 % 10, y % 10, m / 10, m % 10, day / 10, day % 10};
    for (int i = 0; i < 8; ++i) p[i] = QChar(u'0' + digits[i]);
    return s;
}

}  // namespace

void registerBuiltins(Registry& r) {
    textFunction<upper>(r, "Upper");
    textFunction<lower>(r, "Lower");
    // Trim and RTrim are registered with the same function, so both cut only trailing blanks.
    textFunction<text::rTrim>(r, "Trim");
    textFunction<text::rTrim>(r, "RTrim");
    textFunction<text::lTrim>(r, "LTrim");
    textFunction<text::allTrim>(r, "AllTrim");

    r.add(
        QStringLiteral("Replicate"),
        [](Args& args) {
            EXPECT("Replicate", 0, isText, "character");
            EXPECT("Replicate", 1, isNumber, "numeric");
            const qint64 count = whole(args[1].toNumber());
            const QString& s = args[0].toText();
            // A zero or negative count, or an empty text, returns "" before the length check. This
            // also keeps s.size() from being a zero divisor below.
            if (count <= 0 || s.isEmpty()) return Result::success(Value(QString()));
            // Dividing instead of multiplying keeps the check itself from overflowing. For
            // example, a 3-character text may repeat at most kMaxTextLength / 3 times.
            if (count > kMaxTextLength / s.size()) return tooLong("Replicate");
            return Result::success(Value(text::replicate(s, int(count))));
        },
        2, 2);
    r.add(
        QStringLiteral("Space"),
        [](Args& args) {
            EXPECT("Space", 0, isNumber, "numeric");
            const qint64 count = whole(args[0].toNumber());
            if (count > kMaxTextLength) return tooLong("Space");
            // A negative count gives no spaces, but only after the upper bound is checked.
            return Result::success(Value(text::space(int(std::max<qint64>(count, 0)))));
        },
        1, 1);
    r.add(
        QStringLiteral("PadR"), [](Args& args) { return pad("PadR", args, true); }, 2, 3);
    r.add(
        QStringLiteral("PadL"), [](Args& args) { return pad("PadL", args, false); }, 2, 3);

    r.add(
        QStringLiteral("Len"),
        [](Args& args) {
            // Len accepts either text or an array, so it checks types itself instead of using
            // EXPECT. An array gives its item count.
            if (args[0].isText()) return Result::success(Value(int(args[0].toText().size())));
            if (args[0].isArray()) return Result::success(Value(int(args[0].items().size())));
            return wrongType("Len", 1, "character or array", args[0]);
        },
        1, 1);
    r.add(
        QStringLiteral("SubStr"),
        [](Args& args) {
            EXPECT("SubStr", 0, isText, "character");
            EXPECT("SubStr", 1, isNumber, "numeric");
            if (args.size() > 2 && !args[2].isNil() && !args[2].isNumber())
                return wrongType("SubStr", 3, "numeric", args[2]);
            const QString& s = args[0].toText();
            const qint64 size = s.size();
            qint64 start = whole(args[1].toNumber());
            // 1 is the first character; 0 reads as 1; a negative start counts from the end.
            if (start < 0) start = std::max<qint64>(size + start + 1, 1);
            if (start == 0) start = 1;
            // Trace for "abcdef" (size 6): start -2 becomes 6 - 2 + 1 = 5, leaving count 2 and the
            // result "ef". Start 0 reads as 1, and start 7 is past the end and gives "". A start
            // of -10 is lifted to 1.
            if (start > size) return Result::success(Value(QString()));
            qint64 count = size - start + 1;
            // Only a numeric third argument limits the count. NIL keeps the rest of the text, and
            // a zero or negative count yields "".
            if (args.size() > 2 && args[2].isNumber()) count = std::min(count, whole(args[2].toNumber()));
            if (count <= 0) return Result::success(Value(QString()));
            return Result::success(Value(s.mid(start - 1, count)));
        },
        2, 3);
    r.add(
        QStringLiteral("Left"),
        [](Args& args) {
            EXPECT("Left", 0, isText, "character");
            EXPECT("Left", 1, isNumber, "numeric");
            const qint64 n = whole(args[1].toNumber());
            // A count beyond the text's length returns the whole text, as QString::left does.
            return Result::success(Value(n <= 0 ? QString() : args[0].toText().left(n)));
        },
        2, 2);
    r.add(
        QStringLiteral("Right"),
        [](Args& args) {
            EXPECT("Right", 0, isText, "character");
            EXPECT("Right", 1, isNumber, "numeric");
            const qint64 n = whole(args[1].toNumber());
            // As with Left, n <= 0 gives "" and a count beyond the length gives the whole text.
            return Result::success(Value(n <= 0 ? QString() : args[0].toText().right(n)));
        },
        2, 2);

    r.add(
        QStringLiteral("Str"),
        [](Args& args) {
            EXPECT("Str", 0, isNumber, "numeric");
            // Width and decimals may each be NIL, which counts as not given.
            for (int i = 1; i < args.size(); ++i)
                if (!args[i].isNil() && !args[i].isNumber())
                    return wrongType("Str", i + 1, "numeric", args[i]);
            const bool hasWidth = args.size() > 1 && args[1].isNumber();
            const bool hasDecimals = args.size() > 2 && args[2].isNumber();
            const qint64 width = hasWidth ? whole(args[1].toNumber()) : -1;
            // A width over 255 fails as too long. A negative width is passed on as 0.
            if (width > 255) return tooLong("Str");
            // Explicit decimals are clamped to 0..15. A width alone means 0 decimals. With
            // neither, the number keeps the decimals it carries, also clamped.
            int decimals = 0;
            if (hasDecimals)
                decimals = int(std::clamp<qint64>(whole(args[2].toNumber()), 0, 15));
            else if (!hasWidth)
                decimals = std::clamp(args[0].decimals(), 0, 15);
            return Result::success(Value(
                text::str(args[0].toNumber(), hasWidth ? int(std::max<qint64>(width, 0)) : -1, decimals)));
        },
        1, 3);
    r.add(
        QStringLiteral("Val"),
        [](Args& args) {
            EXPECT("Val", 0, isText, "character");
            const QString& s = args[0].toText();
            // The result carries the decimals counted in the text, so a later Str without a width
            // shows them.
            return Result::success(Value(text::val(s), text::valDecimals(s)));
        },
        1, 1);

    r.add(
        QStringLiteral("Date"), [](Args&) { return Result::success(Value(QDate::currentDate())); }, 0, 0);
    r.add(
        QStringLiteral("DToS"),
        [](Args& args) {
            EXPECT("DToS", 0, isDate, "date");
            return Result::success(Value(dtos(args[0].toDate())));
        },
        1, 1);
    r.add(
        QStringLiteral("DToC"),
        [](Args& args) {
            EXPECT("DToC", 0, isDate, "date");
            return Result::success(Value(text::dtoc(args[0].toDate())));
        },
        1, 1);
    r.add(
        QStringLiteral("SToD"),
        [](Args& args) {
            EXPECT("SToD", 0, isText, "character");
            return Result::success(Value(text::stod(args[0].toText())));
        },
        1, 1);
    r.add(
        QStringLiteral("CToD"),
        [](Args& args) {
            EXPECT("CToD", 0, isText, "character");
            return Result::success(Value(text::ctod(args[0].toText())));
        },
        1, 1);
    datePart<&QDate::day>(r, "Day");
    datePart<&QDate::month>(r, "Month");
    datePart<&QDate::year>(r, "Year");

    r.add(
        QStringLiteral("Empty"), [](Args& args) { return Result::success(Value(args[0].isEmpty())); }, 1, 1);
}

}  // namespace expr
