/*
 * Wraps the editor's validators and two text functions as engine functions that take an argument
 * list and return a Result, and registers them under the names tables use. A validator that gives
 * a ValidationResult becomes a two-element array through pair, and one that gives a plain value is
 * wrapped as it is. The trimming validators also write their text back into the list.
 * validatorRegistry builds a registry of the validators alone, once. registerEditorFunctions adds
 * the same validators, then SUMADUMI and SECURESUM, to a caller's registry.
 */
#include "editor/EditorFunctions.h"

#include <QList>

#include "editor/AmountInWords.h"
#include "editor/Validators.h"
#include "platform/expr/Registry.h"

namespace {

using expr::Result;
using vars::Value;

// The logical always comes first and the message second, so callers can read the result by
// position.
Value pair(const ValidationResult& r) {
    return Value(QList<Value>{Value(r.ok), Value(r.message)});
}

QString firstText(const QList<Value>& args) {
    return args.isEmpty() ? QString() : args.at(0).toText();
}

// A validator that reads its text by value.
template <class Check>
expr::Registry::Function byValue(Check check) {
    return [check](QList<Value>& args) { return Result::success(Value(check(firstText(args)))); };
}

template <class Check>
expr::Registry::Function pairByValue(Check check) {
    return [check](QList<Value>& args) { return Result::success(pair(check(firstText(args)))); };
}

// A validator that trims its text and hands the trimmed text back to the caller.
expr::Registry::Function pairByReference(ValidationResult (*check)(QString&)) {
    // The check gets a local copy, so the trimmed text reaches the caller only through the
    // write-back below.
    return [check](QList<Value>& args) {
        QString text = firstText(args);
        const ValidationResult r = check(text);
        // Only an existing text argument is replaced, so a number or NIL passed in keeps its type.
        if (!args.isEmpty() && args.at(0).isText()) args[0] = Value(text);
        return Result::success(pair(r));
    };
}

// Argument `index` of SUMADUMI as a text: its default when missing or NIL.
bool textArgument(const QList<Value>& args, int index, QString& out) {
    // A missing or NIL argument leaves `out` untouched, so the default already in it stays; false
    // only for a present value that is not a text.
    if (index >= args.size() || args.at(index).isNil()) return true;
    if (!args.at(index).isText()) return false;
    out = args.at(index).toText();
    return true;
}

Result sumaDumi(QList<Value>& args) {
    if (args.isEmpty() || !args.at(0).isNumber())
        return Result::failure(QStringLiteral("SUMADUMI: the amount must be a number"));
    bool capital = false;
    if (args.size() > 1 && !args.at(1).isNil()) {
        if (!args.at(1).isLogical())
            return Result::failure(QStringLiteral("SUMADUMI: argument 2 must be a logical"));
        capital = args.at(1).toLogical();
    }
    // The defaults are the words of the lev; "левa" ends in a Latin "a".
    QString words[5] = {QStringLiteral("лев"), QStringLiteral("лев\u0061"), QStringLiteral("ст"),
                        QStringLiteral("ст"), QStringLiteral("мъжки")};
    // words[i] comes from args[i + 2], counted from 0, and is reported counted from 1: for i = 0
    // it is args[2], named "argument 3".
    for (int i = 0; i < 5; ++i)
        if (!textArgument(args, i + 2, words[i]))
            return Result::failure(QStringLiteral("SUMADUMI: argument %1 must be a text").arg(i + 3));
    return Result::success(
        Value(SUMADUMI(args.at(0).toNumber(), capital, words[0], words[1], words[2], words[3], words[4])));
}

Result secureSum(QList<Value>& args) {
    if (!args.at(0).isText() || !args.at(1).isNumber())
        return Result::failure(QStringLiteral("SECURESUM: expects a text and a width"));
    // The width is cut toward zero by the cast, so 12.9 becomes 12.
    return Result::success(Value(SECURESUM(args.at(0).toText(), static_cast<int>(args.at(1).toNumber()))));
}

void registerValidators(expr::Registry& registry) {
    using ByRef = ValidationResult (*)(QString&);
    registry.add(QStringLiteral("ValidIBAN"), pairByValue(&ValidIBAN), 1);
    registry.add(QStringLiteral("VALIDDATE"), pairByValue(&VALIDDATE), 1);
    // The cast to ByRef picks the overload that takes the text by reference, which pairByReference
    // needs.
    registry.add(QStringLiteral("ValidEGN"), pairByReference(static_cast<ByRef>(&ValidEGN)), 1);
    registry.add(QStringLiteral("TestID"), pairByReference(static_cast<ByRef>(&TestID)), 1);
    registry.add(QStringLiteral("TESTBULSTAT"), pairByValue(&TESTBULSTAT), 1);
    registry.add(QStringLiteral("TESTDANNOM"), pairByValue(&TESTDANNOM), 1);
    registry.add(QStringLiteral("TESTEGN"), byValue(&TESTEGN), 1);
    registry.add(QStringLiteral("VALIDBULSTAT"), byValue(&VALIDBULSTAT), 1);
    registry.add(QStringLiteral("VALIDDAN"), byValue(&VALIDDAN), 1);
}

}  // namespace

const expr::Registry& validatorRegistry() {
    // A function-local static is built on first use only, and the language makes that once. It
    // uses the same registerValidators, so both registries hold the same validator names.
    static const expr::Registry registry = [] {
        expr::Registry r;
        registerValidators(r);
        return r;
    }();
    return registry;
}

void registerEditorFunctions(expr::Registry& registry) {
    registerValidators(registry);
    registry.add(QStringLiteral("SUMADUMI"), &sumaDumi, 1, 7);
    registry.add(QStringLiteral("SECURESUM"), &secureSum, 2, 2);
}
