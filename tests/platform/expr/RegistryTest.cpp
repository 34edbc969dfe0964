#include <gtest/gtest.h>

#include <stdexcept>

#include "FakeRecord.h"
#include "platform/expr/Expression.h"
#include "platform/expr/Registry.h"

using expr::Registry;
using expr::Result;
using vars::Value;

namespace {

TEST(RegistryTest, ByReferenceArgumentsReachADirectCaller) {
    Registry r;
    // A validator that normalises its argument in place and reports success.
    r.add(
        "ValidIBAN",
        [](QList<Value>& args) {
            const QString cleaned = args[0].toText().remove(u' ').toUpper();
            const bool ok = cleaned.startsWith(u"BG");
            args[0] = Value(cleaned);
            return Result::success(Value(QList<Value>{Value(ok), Value(ok ? "" : "bad")}));
        },
        1, 3);
    QList<Value> args{Value("bg80 bnbg 9661")};
    const Result res = r.call("validiban", args);
    ASSERT_TRUE(res.ok()) << res.error.toStdString();
    EXPECT_EQ(args[0], Value("BG80BNBG9661"));
    EXPECT_EQ(res.value.items().value(0), Value(true));

    // The const overload leaves the caller's list alone.
    const QList<Value> constant{Value("bg 1")};
    EXPECT_TRUE(r.call("ValidIBAN", constant).ok());
    EXPECT_EQ(constant[0], Value("bg 1"));
}

TEST(RegistryTest, NamesIgnoreCaseAndCanBeReplacedAndRemoved) {
    Registry r;
    EXPECT_FALSE(r.has("Foo"));
    r.add("Foo", [](QList<Value>&) { return Result::success(Value(1)); });
    EXPECT_TRUE(r.has("FOO"));
    EXPECT_TRUE(r.has("foo"));
    EXPECT_EQ(r.call("fOO").value, Value(1));
    r.add("FOO", [](QList<Value>&) { return Result::success(Value(2)); });
    EXPECT_EQ(r.call("Foo").value, Value(2));
    EXPECT_EQ(r.names(), QStringList({"FOO"}));
    r.remove("foo");
    EXPECT_FALSE(r.has("Foo"));
    EXPECT_EQ(r.call("Foo").error, "unknown function Foo");
    // An empty function is as good as none.
    r.add("Empty", Registry::Function());
    EXPECT_EQ(r.call("Empty").error, "unknown function Empty");
}

TEST(RegistryTest, ArgumentCountsAreCheckedBeforeTheCall) {
    Registry r;
    int calls = 0;
    auto f = [&](QList<Value>&) {
        ++calls;
        return Result::success();
    };
    r.add("Two", f, 2, 2);
    r.add("Some", f, 1, 3);
    r.add("Many", f, 1);
    EXPECT_EQ(r.call("Two", {Value(1)}).error, "Two: wrong number of arguments (1, expected 2)");
    EXPECT_EQ(r.call("Some", {}).error, "Some: wrong number of arguments (0, expected 1 to 3)");
    EXPECT_EQ(r.call("Many", {}).error, "Many: wrong number of arguments (0, expected at least 1)");
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(r.call("Many", QList<Value>(10, Value(1))).ok());
    EXPECT_EQ(calls, 1);
}

TEST(RegistryTest, AThrowingFunctionGivesAFailure) {
    Registry r;
    r.add("Bad", [](QList<Value>&) -> Result { throw std::runtime_error("boom"); });
    r.add("Worse", [](QList<Value>&) -> Result { throw 42; });
    EXPECT_EQ(r.call("Bad").error, "Bad failed: boom");
    EXPECT_EQ(r.call("Worse").error, "Worse failed");
}

// What a text read from a file may call: the pure built-ins, and nothing that
// the subsystems register next to them (the commands). The list is the audit:
// every one of these only reads its arguments (Date the clock) and gives a value.
TEST(RegistryTest, FileTextsSeeThePureBuiltinsAloneAndCommandTextsSeeEverything) {
    EXPECT_EQ(
        Registry::pure().names(),
        QStringList({"AllTrim", "CToD",  "Date",   "Day",  "DToC",  "DToS",      "Empty", "Left",  "Len",
                     "Lower",   "LTrim", "Month",  "PadL", "PadR",  "Replicate", "Right", "RTrim", "Space",
                     "SToD",    "Str",   "SubStr", "Trim", "Upper", "Val",       "Year"}));

    int ran = 0;
    Registry::global().add("TestCommand", [&ran](QList<Value>&) {
        ++ran;
        return Result::success(Value(true));
    });
    EXPECT_FALSE(Registry::pure().has("TestCommand"));
    EXPECT_EQ(expr::evaluate("TestCommand()").error, "unknown function TestCommand");
    EXPECT_EQ(expr::evaluate("Upper(\"a\") = \"A\" .AND. TestCommand()").error,
              "unknown function TestCommand");
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(expr::evaluate("TestCommand()", expr::commandContext()).value, Value(true));
    EXPECT_EQ(ran, 1);
    Registry::global().remove("TestCommand");

    // Every call is looked at, also one that a short circuit would skip.
    const struct {
        const char* text;
        const char* outside;
    } cases[] = {
        {"Upper(Trim(NAME)) + Str(1)", ""},
        {"Empty(Pack(1)) .AND. BANK_NAME = BANK_NAME", "Pack"},
        {".F. .AND. Pack(1)", "Pack"},
        {"Upper(Left(Setup(), 1))", "Setup"},
        {"BANK_NAME", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(expr::Expression::parse(c.text).unresolvedCall(Registry::pure()), c.outside) << c.text;
}

}  // namespace
