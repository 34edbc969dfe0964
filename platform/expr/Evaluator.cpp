/*
 * Walks a parsed syntax tree recursively, one Evaluator per evaluation. run() dispatches on the
 * node kind to the handlers below, and each handler evaluates its children first and writes its
 * result into `out`. Every handler returns false on error, and fail() keeps only the first
 * message, so error() tells the innermost failure. Names resolve against the context's fields
 * first and then its variables, with field positions cached in the node by fieldPosition().
 * Numbers carry a decimal count through arithmetic, and text comparisons follow the process-wide
 * EXACT setting.
 */
#include "platform/expr/Evaluator.h"

#include <cmath>

#include "platform/expr/Comparison.h"
#include "platform/text/XbaseString.h"

namespace expr {

namespace {

// Stamps must stay below 2^40 so that a stamp shifted left by 24 bits still fits in the 64-bit
// cache word.
constexpr quint64 kStampLimit = quint64(1) << 40;
// The largest index for which index + 1 still fits the 24 low bits of the cache word, whose top
// value is 2^24 - 1.
constexpr int kIndexLimit = (1 << 24) - 2;

QString typeOf(const Value& v) {
    return QString::fromLatin1(vars::typeName(v.type()));
}

// Decimal count of a product is the sum of both counts, capped at 15: 2 and 3 give 5, and 10 and
// 10 give 15. A negative count on either side gives -1.
int sumDecimals(int a, int b) {
    return a < 0 || b < 0 ? -1 : std::min(a + b, 15);
}
// Decimal count of a sum, difference or remainder is the larger of the two counts, or -1 when
// either is negative.
int maxDecimals(int a, int b) {
    return a < 0 || b < 0 ? -1 : std::max(a, b);
}

// An invalid (empty) date maps to the lowest qint64, so in comparisons it orders before every
// valid date; date subtraction instead counts it as day 0.
qint64 dayNumber(const QDate& d) {
    return d.isValid() ? d.toJulianDay() : std::numeric_limits<qint64>::min();
}

}  // namespace

// Reads the packed cache first: when its top 40 bits equal the source's current stamp, the low 24
// bits hold index + 1. For stamp 5 and index 3 the word is (5 << 24) | 4, decoded as 4 - 1 = 3. A
// miss asks fieldIndex() and stores the answer, -1 included, so under the same stamp a name that
// is not a field is not searched for again. The initial 0 never matches, because stamp 0 is not
// cacheable. Relaxed atomics let evaluations sharing one tree read and write the word whole.
int fieldPosition(const Node& node, const FieldSource& source) {
    const quint64 stamp = source.layoutStamp();
    const bool cacheable = stamp != 0 && stamp < kStampLimit;
    if (cacheable) {
        const quint64 cached = node.fieldCache.load(std::memory_order_relaxed);
        if ((cached >> 24) == stamp) return int(cached & 0xFFFFFF) - 1;
    }
    const int index = source.fieldIndex(node.upperName);
    // An index outside -1..kIndexLimit is returned but not cached, because index + 1 would not fit
    // 24 bits.
    if (cacheable && index >= -1 && index <= kIndexLimit)
        node.fieldCache.store((stamp << 24) | quint64(index + 1), std::memory_order_relaxed);
    return index;
}

// Always returns false, so handlers can end with `return fail(...)`; a later failure further out
// does not overwrite the first message.
bool Evaluator::fail(const QString& message) {
    if (error_.isEmpty()) error_ = message;
    return false;
}

bool Evaluator::run(const Node& node, Value& out) {
    switch (node.kind) {
        case NodeKind::Literal:
            out = node.value;
            return true;
        case NodeKind::Name:
            return name(node, out);
        case NodeKind::AliasField:
            return aliasField(node, out);
        case NodeKind::Call:
            return call(node, out);
        case NodeKind::Unary:
            return unary(node, out);
        case NodeKind::Binary:
            return binary(node, out);
        case NodeKind::And:
        case NodeKind::Or:
            return logical(node, out);
    }
    // Reached only for a kind value outside the enumerators handled above.
    return fail(QStringLiteral("unknown node"));
}

// A field of the current record shadows a variable of the same name. With no fields or no
// variables in the context (a file context has no variables), that step is skipped.
bool Evaluator::name(const Node& node, Value& out) {
    if (const FieldSource* fields = context_.fields) {
        const int index = fieldPosition(node, *fields);
        if (index >= 0) {
            out = fields->fieldValue(index);
            return true;
        }
    }
    if (const vars::Store* variables = context_.variables) {
        if (variables->exists(node.name)) {
            out = variables->get(node.name);
            return true;
        }
    }
    return fail(QStringLiteral("unknown name \"%1\"").arg(node.name));
}

// The alias resolves through the context's own field source, so with no fields every ALIAS->FIELD
// fails as an unknown alias. The node's cache then holds the position in the alias's source, under
// that source's stamp.
bool Evaluator::aliasField(const Node& node, Value& out) {
    const FieldSource* source = context_.fields ? context_.fields->aliasSource(node.alias) : nullptr;
    if (!source) return fail(QStringLiteral("unknown alias \"%1\"").arg(node.alias));
    const int index = fieldPosition(node, *source);
    if (index < 0) return fail(QStringLiteral("unknown field \"%1->%2\"").arg(node.alias, node.name));
    out = source->fieldValue(index);
    return true;
}

// Evaluates every argument left to right before the call. The first argument that fails stops the
// rest from being evaluated, and its message stands. With no registry, the call fails as an
// unknown function.
bool Evaluator::call(const Node& node, Value& out) {
    if (!context_.registry) return fail(QStringLiteral("unknown function %1").arg(node.name));
    QList<Value> args;
    args.reserve(qsizetype(node.children.size()));
    for (const auto& child : node.children) {
        Value v;
        if (!run(*child, v)) return false;
        args.append(std::move(v));
    }
    Result r = context_.registry->call(node.upperName, args);
    // On failure, a name the registry does not hold gets the unknown-function message; otherwise
    // the function's own error is kept.
    if (!r.ok()) {
        // Name the function as the text spells it.
        if (!context_.registry->has(node.upperName))
            return fail(QStringLiteral("unknown function %1").arg(node.name));
        return fail(r.error);
    }
    // A text result longer than the context's maxText is refused here, after the function has
    // returned.
    if (r.value.isText() && r.value.toText().size() > context_.maxText)
        return fail(QStringLiteral("%1: text too long").arg(node.name));
    out = std::move(r.value);
    return true;
}

// Only one child is evaluated. .NOT. needs a logical, and unary + and - need a number.
bool Evaluator::unary(const Node& node, Value& out) {
    Value v;
    if (!run(*node.children[0], v)) return false;
    switch (node.op) {
        case Op::Not:
            if (!v.isLogical()) return fail(QStringLiteral("type mismatch: .NOT. %1").arg(typeOf(v)));
            out = Value(!v.toLogical());
            return true;
        case Op::Negate:
        case Op::Plus:
            if (!v.isNumber())
                return fail(QStringLiteral("type mismatch: %1%2")
                                .arg(QString::fromLatin1(opText(node.op)), typeOf(v)));
            // Negation keeps the operand's decimal count; unary plus returns the value unchanged.
            out = node.op == Op::Negate ? Value(-v.toNumber(), v.decimals()) : v;
            return true;
        default:
            break;
    }
    return fail(QStringLiteral("unknown operator"));
}

// The left side decides when it differs from isAnd: a false left for .AND., a true left for .OR.
// The result is then that value, so .F. .AND. X gives .F. without X ever being evaluated or
// type-checked.
bool Evaluator::logical(const Node& node, Value& out) {
    const bool isAnd = node.kind == NodeKind::And;
    const char* word = isAnd ? ".AND." : ".OR.";
    Value a;
    if (!run(*node.children[0], a)) return false;
    if (!a.isLogical())
        return fail(QStringLiteral("type mismatch: %1 %2").arg(typeOf(a), QString::fromLatin1(word)));
    // Short circuit: the right side is not evaluated when the left decides.
    if (a.toLogical() != isAnd) {
        out = Value(a.toLogical());
        return true;
    }
    Value b;
    if (!run(*node.children[1], b)) return false;
    if (!b.isLogical())
        return fail(QStringLiteral("type mismatch: %1 %2").arg(QString::fromLatin1(word), typeOf(b)));
    // When the left side does not decide, the result is the right side's value.
    out = Value(b.toLogical());
    return true;
}

// Both operands are evaluated, left first, before the operator is looked at. Any operator other
// than the five arithmetic ones goes to compare(), which rejects those it does not handle.
bool Evaluator::binary(const Node& node, Value& out) {
    Value a;
    Value b;
    if (!run(*node.children[0], a) || !run(*node.children[1], b)) return false;
    switch (node.op) {
        case Op::Add:
        case Op::Subtract:
        case Op::Multiply:
        case Op::Divide:
        case Op::Modulo:
            return arithmetic(node.op, a, b, out);
        default:
            return compare(node.op, a, b, out);
    }
}

// Numbers give a number with a decimal count, texts join, and dates shift by days or subtract.
// Every other pairing is a type mismatch naming both types and the operator.
bool Evaluator::arithmetic(Op op, const Value& a, const Value& b, Value& out) {
    auto mismatch = [&] {
        return fail(QStringLiteral("type mismatch: %1 %2 %3")
                        .arg(typeOf(a), QString::fromLatin1(opText(op)), typeOf(b)));
    };
    if (a.isNumber() && b.isNumber()) {
        const double x = a.toNumber();
        const double y = b.toNumber();
        double r = 0.0;
        int decimals = -1;
        switch (op) {
            case Op::Add:
                r = x + y;
                decimals = maxDecimals(a.decimals(), b.decimals());
                break;
            case Op::Subtract:
                r = x - y;
                decimals = maxDecimals(a.decimals(), b.decimals());
                break;
            case Op::Multiply:
                r = x * y;
                decimals = sumDecimals(a.decimals(), b.decimals());
                break;
            // Division leaves the decimal count at -1, unlike the other numeric operators.
            case Op::Divide:
                if (y == 0.0) return fail(QStringLiteral("division by zero"));
                r = x / y;
                break;
            case Op::Modulo:
                if (y == 0.0) return fail(QStringLiteral("division by zero"));
                // std::fmod keeps the sign of the left operand: -7 % 3 gives -1.
                r = std::fmod(x, y);
                decimals = maxDecimals(a.decimals(), b.decimals());
                break;
            default:
                return mismatch();
        }
        // Infinite or NaN results, such as 1e308 * 10, become an overflow error instead of a
        // value.
        if (!std::isfinite(r)) return fail(QStringLiteral("numeric overflow"));
        out = Value(r, decimals);
        return true;
    }
    if (a.isText() && b.isText() && (op == Op::Add || op == Op::Subtract)) {
        const QString& x = a.toText();
        const QString& y = b.toText();
        // Both text operators make a result of length x + y, so one check covers both, and it runs
        // before any text is built.
        if (x.size() + y.size() > context_.maxText) return fail(QStringLiteral("text too long"));
        if (op == Op::Add) {
            out = Value(x + y);
        } else {
            // "-" moves the left text's trailing blanks to the end of the result.
            const QString trimmed = text::rTrim(x);
            // For example, "AB  " - "CD" gives "ABCD  ": the trimmed left text, then the right
            // text, then as many blanks as were trimmed.
            QString r;
            r.reserve(x.size() + y.size());
            r += trimmed;
            r += y;
            r += QString(x.size() - trimmed.size(), u' ');
            out = Value(r);
        }
        return true;
    }
    // Dates: date + days, days + date, date - days, date - date.
    auto shift = [&](const QDate& d, double days) {
        // Shifts beyond 1e8 days are refused before addDays. An empty date stays empty whatever
        // the shift. Fractional days truncate toward zero, so 1.9 adds one day and -1.9 subtracts
        // one.
        if (std::fabs(days) > 1e8) return fail(QStringLiteral("date out of range"));
        if (!d.isValid()) {
            out = Value(QDate());
            return true;
        }
        const QDate r = d.addDays(qint64(std::trunc(days)));
        if (!r.isValid()) return fail(QStringLiteral("date out of range"));
        out = Value(r);
        return true;
    };
    if (op == Op::Add && a.isDate() && b.isNumber()) return shift(a.toDate(), b.toNumber());
    if (op == Op::Add && a.isNumber() && b.isDate()) return shift(b.toDate(), a.toNumber());
    // date - days is handled as date + (-days); number - date has no case here and ends in the
    // mismatch.
    if (op == Op::Subtract && a.isDate() && b.isNumber()) return shift(a.toDate(), -b.toNumber());
    if (op == Op::Subtract && a.isDate() && b.isDate()) {
        const QDate x = a.toDate();
        const QDate y = b.toDate();
        // An empty date counts as day 0, as xBase counts it.
        const qint64 dx = x.isValid() ? x.toJulianDay() : 0;
        const qint64 dy = y.isValid() ? y.toJulianDay() : 0;
        // Day differences always carry 0 decimals; an empty date against a valid one yields that
        // date's whole Julian day number, or its negative.
        out = Value(double(dx - dy), 0);
        return true;
    }
    return mismatch();
}

// Type checks run in order: $ needs two texts, then NIL on either side is handled, then both types
// must match.
bool Evaluator::compare(Op op, const Value& a, const Value& b, Value& out) {
    auto mismatch = [&] {
        return fail(QStringLiteral("type mismatch: %1 %2 %3")
                        .arg(typeOf(a), QString::fromLatin1(opText(op)), typeOf(b)));
    };
    if (op == Op::Contains) {
        if (!a.isText() || !b.isText()) return mismatch();
        // a $ b is true when a occurs inside b, so "B" $ "ABC" is .T.; an empty left text is never
        // contained.
        out = Value(!a.toText().isEmpty() && b.toText().contains(a.toText()));
        return true;
    }
    if (a.isNil() || b.isNil()) {
        // NIL is only equal to NIL.
        const bool same = a.isNil() && b.isNil();
        // Ordering against NIL is a type mismatch; only =, == and the not-equal operator give an
        // answer.
        if (op == Op::Equal || op == Op::ExactEqual)
            out = Value(same);
        else if (op == Op::NotEqual)
            out = Value(!same);
        else
            return mismatch();
        return true;
    }
    // Past the NIL case, mixed types never compare: 1 = "1" is a type mismatch.
    if (a.type() != b.type()) return mismatch();
    int c = 0;
    switch (a.type()) {
        case vars::Type::Text:
            // On texts, == ignores EXACT. Every other text operator goes through compareText()
            // with the current process-wide setting, so with EXACT off "ABC" = "AB" is true,
            // because only the right text's two characters are compared.
            if (op == Op::ExactEqual) {
                out = Value(exactlyEqual(a.toText(), b.toText()));
                return true;
            }
            c = compareText(a.toText(), b.toText(), exact());
            break;
        case vars::Type::Number: {
            const double x = a.toNumber();
            const double y = b.toNumber();
            c = x < y ? -1 : (x > y ? 1 : 0);
            break;
        }
        case vars::Type::Date: {
            const qint64 x = dayNumber(a.toDate());
            const qint64 y = dayNumber(b.toDate());
            c = x < y ? -1 : (x > y ? 1 : 0);
            break;
        }
        case vars::Type::Logical:
            // .F. orders before .T., since false converts to 0 and true to 1.
            c = int(a.toLogical()) - int(b.toLogical());
            break;
        // Other types have no order; Value's own == answers the equalities, and the orderings are
        // mismatches.
        default:
            // Arrays and objects: identity for the equalities only.
            if (op == Op::Equal || op == Op::ExactEqual)
                out = Value(a == b);
            else if (op == Op::NotEqual)
                out = Value(!(a == b));
            else
                return mismatch();
            return true;
    }
    // The three-way result c becomes the answer; on numbers, dates and logicals, == means the same
    // as =.
    switch (op) {
        case Op::Equal:
        case Op::ExactEqual:
            out = Value(c == 0);
            break;
        case Op::NotEqual:
            out = Value(c != 0);
            break;
        case Op::Less:
            out = Value(c < 0);
            break;
        case Op::LessEqual:
            out = Value(c <= 0);
            break;
        case Op::Greater:
            out = Value(c > 0);
            break;
        case Op::GreaterEqual:
            out = Value(c >= 0);
            break;
        default:
            return mismatch();
    }
    return true;
}

}  // namespace expr
