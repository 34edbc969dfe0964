/*
 * Checks the functions that expr::registerBuiltins installs by evaluating expression texts through
 * expr::evaluate. Each test compares either the Result's value and type, or its error text. The
 * fixture builds a private Registry in SetUp and points a Context at it and at a FakeRecord that
 * supplies the fields. Variables are left null, so names resolve only to record fields. The last
 * test turns to the process-wide Registry::global() and to the evaluate overload that takes no
 * Context.
 */
#include <gtest/gtest.h>

#include "FakeRecord.h"
#include "platform/expr/Expression.h"

using expr::Context;
using expr::Registry;
using expr::Result;
using vars::Value;

namespace {

class BuiltinsTest : public ::testing::Test {
  protected:
    // The registry must be filled and the context pointers set before any eval call. The context
    // holds pointers into this fixture's own members, so it is only usable while the fixture
    // lives.
    void SetUp() override {
        expr::registerBuiltins(registry);
        context.registry = &registry;
        // With no variable store, a name that is not a field of the record cannot resolve to
        // anything else.
        context.variables = nullptr;
        context.fields = &record;
    }
    Result eval(const char* text) { return expr::evaluate(QString::fromUtf8(text), context); }

    Registry registry;
    // D is an ordinary date. NODATE is a null QDate, which the date functions treat as empty (Day
    // gives 0, DToS gives eight spaces). OLD has a year below 1000, so DToS must zero-pad it to
    // "09870605". NAME carries two spaces on each side for the trim functions.
    FakeRecord record{{"D", Value(QDate(2024, 3, 5))},
                      {"NODATE", Value(QDate())},
                      {"OLD", Value(QDate(987, 6, 5))},
                      {"NAME", Value(u"  Иван  ")}};
    Context context;
};

// Rows cover the edge cases of each builtin. Trim cuts only trailing spaces, like RTrim. A count
// of 2.9 in Replicate truncates to 2. Negative counts and lengths give "". Str defaults to width
// 10, so Str(5) is nine spaces then "5". Str(2.5,3) gives "  3", so a half rounds up. A number
// wider than the width fills with "*". CToD maps two-digit years 24 to 2024 and 85 to 1985. An
// impossible date such as 31.02 gives a null date.
TEST_F(BuiltinsTest, Results) {
    struct Row {
        const char* text;
        Value expected;
    };
    const Row rows[] = {
        {"Upper(\"abc Жив\")", Value(u"ABC ЖИВ")},
        {"Lower(\"ABC Жив\")", Value(u"abc жив")},
        {"Trim(NAME)", Value(u"  Иван")},
        {"RTrim(NAME)", Value(u"  Иван")},
        {"LTrim(NAME)", Value(u"Иван  ")},
        {"AllTrim(NAME)", Value(u"Иван")},
        {"Trim(\"\")", Value("")},
        {"Replicate(\"ab\",3)", Value("ababab")},
        {"Replicate(\"X\",0)", Value("")},
        {"Replicate(\"X\",-5)", Value("")},
        {"Replicate(\"\",100000000000000000)", Value("")},
        {"Replicate(\"X\",2.9)", Value("XX")},
        {"Space(3)", Value("   ")},
        {"Space(-1)", Value("")},
        {"PadR(\"ab\",4)", Value("ab  ")},
        {"PadR(\"abcdef\",4)", Value("abcd")},
        {"PadR(\"ab\",4,\"*\")", Value("ab**")},
        {"PadL(\"ab\",4)", Value("  ab")},
        {"PadL(\"ab\",4,\"0\")", Value("00ab")},
        {"PadR(\"ab\",-1000000000000000)", Value("")},
        {"PadR(\"ab\",-4294967295)", Value("")},
        {"Len(\"Банка\")", Value(5)},
        {"Len(\"\")", Value(0)},
        {"SubStr(\"abcdef\",2,3)", Value("bcd")},
        {"SubStr(\"abcdef\",4)", Value("def")},
        {"SubStr(\"abcdef\",0,2)", Value("ab")},
        {"SubStr(\"abcdef\",-2)", Value("ef")},
        {"SubStr(\"abcdef\",-10,2)", Value("ab")},
        {"SubStr(\"abcdef\",7)", Value("")},
        {"SubStr(\"abcdef\",2,-1)", Value("")},
        {"SubStr(\"abcdef\",2,100)", Value("bcdef")},
        {"Left(\"abcdef\",2)", Value("ab")},
        {"Left(\"ab\",5)", Value("ab")},
        {"Left(\"ab\",-1)", Value("")},
        {"Right(\"abcdef\",2)", Value("ef")},
        {"Right(\"ab\",9)", Value("ab")},
        {"Str(5)", Value("         5")},
        {"Str(-12,5)", Value("  -12")},
        {"Str(3.14159,6,2)", Value("  3.14")},
        {"Str(2.5,3)", Value("  3")},
        {"Str(1234,3)", Value("***")},
        {"Str(7,0)", Value("")},
        {"Val(\"20x4\")", Value(20)},
        {"Val(\"abc\")", Value(0)},
        {"Val(\" -1.5\")", Value(-1.5)},
        {"DToS(D)", Value("20240305")},
        {"DToS(NODATE)", Value("        ")},
        {"DToS(OLD)", Value("09870605")},
        {"DToC(D)", Value("05.03.2024")},
        {"DToC(NODATE)", Value("  .  .    ")},
        {"SToD(\"20240229\")", Value(QDate(2024, 2, 29))},
        {"SToD(\"garbage\")", Value(QDate())},
        {"CToD(\"05.03.24\")", Value(QDate(2024, 3, 5))},
        {"CToD(\"31.02.2024\")", Value(QDate())},
        {"CToD(\"01.01.85\")", Value(QDate(1985, 1, 1))},
        {"Day(D)", Value(5)},
        {"Month(D)", Value(3)},
        {"Year(D)", Value(2024)},
        {"Day(NODATE)", Value(0)},
        {"Year(NODATE)", Value(0)},
        {"Empty(\"  \")", Value(true)},
        {"Empty(0)", Value(true)},
        {"Empty(NODATE)", Value(true)},
        {"Empty(NIL)", Value(true)},
        {"Empty(.F.)", Value(true)},
        {"Empty(\"a\")", Value(false)},
        {"Empty(D)", Value(false)},
        {"Date()", Value(QDate::currentDate())},
        {"DToS(CToD(DToC(D)))", Value("20240305")},
        {"upper(trim(\"pnvb  \"))", Value("PNVB")},
    };
    // Each row is checked for success, for equal value and for equal type. The type check fails
    // if, for example, a character result comes back where a numeric one was expected.
    for (const Row& row : rows) {
        const Result r = eval(row.text);
        EXPECT_TRUE(r.ok()) << row.text << ": " << r.error.toStdString();
        EXPECT_EQ(r.value, row.expected) << row.text;
        EXPECT_EQ(r.value.type(), row.expected.type()) << row.text;
    }
    // Val keeps the decimals written in its text, so "12.50" yields 2 decimals. Str without a
    // width then gives 10 integer places plus the point and 2 decimals: 8 spaces and "12.50", 13
    // characters.
    EXPECT_EQ(eval("Val(\"12.50\")").value.decimals(), 2);
    EXPECT_EQ(eval("Str(Val(\"12.50\"))").value, Value("        12.50"));
}

// Each row gives the exact message text. Messages take the form "<Name>: argument N must be
// <type>, not <type>" or "wrong number of arguments (given, expected min[ to max])". The length
// limit depends on the resulting text, not on the count alone. Replicate of "" with a huge count
// succeeds in the Results test, but Space(100000) repeated that often fails with "text too long".
TEST_F(BuiltinsTest, WrongArgumentsAreErrors) {
    struct Row {
        const char* text;
        const char* error;
    };
    const Row rows[] = {
        {"Upper(1)", "Upper: argument 1 must be character, not numeric"},
        {"Trim(D)", "Trim: argument 1 must be character, not date"},
        {"Replicate(\"X\",\"3\")", "Replicate: argument 2 must be numeric, not character"},
        {"Replicate(3,3)", "Replicate: argument 1 must be character, not numeric"},
        {"Replicate(\"X\")", "Replicate: wrong number of arguments (1, expected 2)"},
        {"Replicate()", "Replicate: wrong number of arguments (0, expected 2)"},
        {"Upper(\"a\",\"b\")", "Upper: wrong number of arguments (2, expected 1)"},
        {"SubStr(\"a\")", "SubStr: wrong number of arguments (1, expected 2 to 3)"},
        {"SubStr(\"a\",1,\"2\")", "SubStr: argument 3 must be numeric, not character"},
        {"Str(\"1\")", "Str: argument 1 must be numeric, not character"},
        {"Str(1,\"5\")", "Str: argument 2 must be numeric, not character"},
        {"Str(1,1000)", "Str: text too long"},
        {"Val(1)", "Val: argument 1 must be character, not numeric"},
        {"DToS(\"20240101\")", "DToS: argument 1 must be date, not character"},
        {"Day(1)", "Day: argument 1 must be date, not numeric"},
        {"CToD(D)", "CToD: argument 1 must be character, not date"},
        {"Len(1)", "Len: argument 1 must be character or array, not numeric"},
        {"PadR(\"a\",NIL)", "PadR: argument 2 must be numeric, not NIL"},
        {"PadL(\"a\",3,1)", "PadL: argument 3 must be character, not numeric"},
        {"PadR(\"a\",5000000)", "PadR: text too long"},
        {"Replicate(Space(100000),100000000000000000)", "Replicate: text too long"},
        {"Date(1)", "Date: wrong number of arguments (1, expected 0)"},
    };
    // A failed Result is expected to carry exactly the listed message, including the function name
    // the registry reports.
    for (const Row& row : rows) {
        const Result r = eval(row.text);
        EXPECT_FALSE(r.ok()) << row.text;
        EXPECT_EQ(r.error, QString::fromUtf8(row.error)) << row.text;
    }
}

// All 25 listed builtins must be present in the process-wide registry, without this fixture's
// SetUp having registered them there.
TEST_F(BuiltinsTest, TheProcessRegistryHoldsTheBuiltins) {
    for (const char* name :
         {"Replicate", "Space",  "Upper", "Lower", "Trim", "RTrim", "LTrim", "AllTrim", "Str",
          "Val",       "DToS",   "DToC",  "CToD",  "SToD", "Day",   "Month", "Year",    "Date",
          "Len",       "SubStr", "Left",  "Right", "PadR", "PadL",  "Empty"})
        EXPECT_TRUE(Registry::global().has(QString::fromLatin1(name))) << name;
    // This evaluate overload takes no Context, so the Replicate call has to be resolved through
    // the global registry.
    EXPECT_EQ(expr::evaluate("Replicate(\"X\",30)").value, Value(QString(30, u'X')));
}

}  // namespace
