/*
 * Tests the expression language end to end: literals, operator precedence, text comparison under
 * the process-wide EXACT flag, date arithmetic, short-circuit logic, and name resolution (fields
 * first, then variables, then alias fields). It also covers index key helpers, caching of field
 * positions per layout stamp, calls to registered command functions, and syntax and evaluation
 * errors. The fixture fills a private Registry with the builtins and binds a per-test vars::Store
 * as the variables. Field sources are passed per call on a copy of the context. Parsed Expression
 * objects are evaluated repeatedly against changing records to show that parsing and evaluation
 * are separate steps.
 */
#include <gtest/gtest.h>

#include "FakeRecord.h"
#include "platform/expr/Comparison.h"
#include "platform/expr/Expression.h"
#include "platform/expr/IndexKey.h"
#include "platform/vars/Store.h"

using expr::Context;
using expr::Expression;
using expr::Registry;
using expr::Result;
using vars::Value;

namespace {

// Expected results are compared both by value and by type, so a numeric 12 and a character "12"
// never pass for each other.
struct Case {
    const char* text;
    Value expected;
};

class ExpressionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        expr::registerBuiltins(registry);
        context.registry = &registry;
        context.variables = &store;
    }
    // setExact changes process-wide state, so it is switched back off after every test to keep
    // EXACT from leaking into later tests.
    void TearDown() override { expr::setExact(false); }

    // The context is copied so that the fixture's own context keeps null fields. Each call decides
    // for itself whether a record is visible.
    Result eval(const QString& text, const expr::FieldSource* fields = nullptr) {
        Context c = context;
        c.fields = fields;
        return expr::evaluate(text, c);
    }
    void expectCases(const std::vector<Case>& cases, const expr::FieldSource* fields = nullptr) {
        for (const Case& c : cases) {
            const Result r = eval(QString::fromUtf8(c.text), fields);
            EXPECT_TRUE(r.ok()) << c.text << ": " << r.error.toStdString();
            EXPECT_EQ(r.value, c.expected) << c.text;
            EXPECT_EQ(r.value.type(), c.expected.type()) << c.text;
        }
    }

    Registry registry;
    vars::Store store;
    Context context;
};

// Either quote character delimits text, and the other may appear inside it. Leading zeros do not
// make "007" anything but 7. .T., .F. and NIL are accepted in any letter case. Surrounding spaces
// are ignored.
TEST_F(ExpressionTest, Literals) {
    expectCases({
        {"'abc'", Value("abc")},
        {"\"abc\"", Value("abc")},
        {"\"it's\"", Value("it's")},
        {"'say \"hi\"'", Value("say \"hi\"")},
        {"\"\"", Value("")},
        {"\"Банка\"", Value(u"Банка")},
        {"12", Value(12)},
        {"0.3", Value(0.3)},
        {"14.98", Value(14.98)},
        {".5", Value(0.5)},
        {"16777216", Value(16777216)},
        {"007", Value(7)},
        {".T.", Value(true)},
        {".t.", Value(true)},
        {".F.", Value(false)},
        {"NIL", Value()},
        {"nil", Value()},
        {"  12  ", Value(12)},
    });
}

// A literal keeps the decimals it was written with. A product adds the decimals of its operands
// (1+2 gives 3), while a sum keeps the larger count (2).
TEST_F(ExpressionTest, NumberLiteralsKeepTheirDecimals) {
    EXPECT_EQ(eval("12").value.decimals(), 0);
    EXPECT_EQ(eval("12.50").value.decimals(), 2);
    EXPECT_EQ(eval("12.50").value.display(), "12.50");
    EXPECT_EQ(eval("1.5*2.25").value.decimals(), 3);
    EXPECT_EQ(eval("1.5+2.25").value.decimals(), 2);
}

// Multiplication binds before addition, and both associate to the left (10-4-3 is 3). Text minus
// text moves the left side's trailing spaces to the end: "ab  "-"cd" gives "abcd  ". .NOT. binds
// looser than a comparison, so ".NOT. 1=2" is true. .AND. binds tighter than .OR.. An empty left
// side of "$" is never contained.
TEST_F(ExpressionTest, OperatorsAndPrecedence) {
    expectCases({
        {"1+2*3", Value(7)},
        {"(1+2)*3", Value(9)},
        {"10-4-3", Value(3)},
        {"24/4/2", Value(3)},
        {"10/4", Value(2.5)},
        {"7%3", Value(1)},
        {"-2*3", Value(-6)},
        {"- -2", Value(2)},
        {"+5", Value(5)},
        {"2*-3", Value(-6)},
        {"10*20+3", Value(203)},
        {"\"ab\"+\"cd\"", Value("abcd")},
        {"\"ab  \"-\"cd\"", Value("abcd  ")},
        {"\"ab\"-\"cd \"", Value("abcd ")},
        {".NOT. .F.", Value(true)},
        {"!.T.", Value(false)},
        {".NOT. 1=2", Value(true)},
        {".T. .OR. .F. .AND. .F.", Value(true)},
        {"(.T. .OR. .F.) .AND. .F.", Value(false)},
        {".t. .and. .not. .f.", Value(true)},
        {"1+2=3", Value(true)},
        {"1+2=3 .AND. 2*2=4", Value(true)},
        {"2<3", Value(true)},
        {"3<=3", Value(true)},
        {"3>3", Value(false)},
        {"3>=3", Value(true)},
        {"3!=3", Value(false)},
        {"3<>4", Value(true)},
        {"3#4", Value(true)},
        {"3==3", Value(true)},
        {"\"bc\"$\"abcd\"", Value(true)},
        {"\"x\"$\"abcd\"", Value(false)},
        {"\"\"$\"abcd\"", Value(false)},
        {".F. < .T.", Value(true)},
        {"NIL == NIL", Value(true)},
        {"NIL = 1", Value(false)},
        {"\"a\" != NIL", Value(true)},
    });
}

// With EXACT off, "=" compares the left text only over the right's length, so "ABC"="AB" and
// anything="" are true, while a shorter left fails. With EXACT on, trailing spaces are ignored but
// lengths must otherwise match. "==" ignores the flag and does not forgive trailing spaces.
// Ordering follows code page 1251.
TEST_F(ExpressionTest, TextComparisonFollowsExact) {
    struct Row {
        const char* text;
        bool exactOff;
        bool exactOn;
    };
    const Row rows[] = {
        {"\"ABC\"=\"AB\"", true, false},
        {"\"AB\"=\"ABC\"", false, false},
        {"\"ABC\"=\"\"", true, false},
        {"\"\"=\"\"", true, true},
        {"\"AB \"=\"AB\"", true, true},
        {"\"AB\"=\"AB \"", false, true},
        {"\"ABC\"!=\"AB\"", false, true},
        {"\"ABC\"==\"AB\"", false, false},
        {"\"AB\"==\"AB \"", false, false},
        {"\"AB\"==\"AB\"", true, true},
        {"\"ABC\">\"AB\"", false, true},
        {"\"ABC\">=\"AB\"", true, true},
        {"\"AB\"<\"ABC\"", true, true},
        {"\"PNVBM\"=\"PNVB\"", true, false},
        // Code page 1251 order: capitals before small letters, Latin before Cyrillic.
        {"\"B\"<\"a\"", true, true},
        {"\"z\"<\"А\"", true, true},
        {"\"Я\"<\"а\"", true, true},
        {"\"Ж\"<\"З\"", true, true},
    };
    // The flag is set before each evaluation because it is global and read at evaluation time, not
    // stored in the parsed expression.
    for (const Row& row : rows) {
        expr::setExact(false);
        EXPECT_EQ(eval(QString::fromUtf8(row.text)).value, Value(row.exactOff)) << row.text << " EXACT off";
        expr::setExact(true);
        EXPECT_EQ(eval(QString::fromUtf8(row.text)).value, Value(row.exactOn)) << row.text << " EXACT on";
    }
    expr::setExact(false);
    EXPECT_FALSE(expr::exact());
}

// A number may be added to a date on either side. Date minus date gives a day count (March 5 minus
// February 28, 2024 is 6, since 2024 is a leap year). A null date plus a number stays null and
// sorts before any real date. Adding two dates is a type mismatch.
TEST_F(ExpressionTest, DateArithmetic) {
    const QDate d(2024, 2, 28);
    FakeRecord rec{{"D", Value(d)}, {"E", Value(QDate(2024, 3, 5))}, {"NODATE", Value(QDate())}};
    expectCases(
        {
            {"D+1", Value(QDate(2024, 2, 29))},
            {"2+D", Value(QDate(2024, 3, 1))},
            {"D-28", Value(QDate(2024, 1, 31))},
            {"E-D", Value(6)},
            {"D-E", Value(-6)},
            {"NODATE+1", Value(QDate())},
            {"D<E", Value(true)},
            {"NODATE<D", Value(true)},
            {"D=D+0", Value(true)},
        },
        &rec);
    EXPECT_FALSE(eval("D+1e", &rec).ok());
    EXPECT_NE(eval("D+999999999", &rec).error.indexOf("date out of range"), -1);
    EXPECT_NE(eval("D+E", &rec).error.indexOf("type mismatch"), -1);
}

// The right operand is never evaluated once the left decides the result, so Boom is not called and
// even an unknown function on the skipped side does not fail. Both operands must be logical, or
// the result is a type mismatch.
TEST_F(ExpressionTest, LogicalOperatorsShortCircuit) {
    int calls = 0;
    registry.add("Boom", [&](QList<Value>&) {
        ++calls;
        return Result::success(Value(true));
    });
    EXPECT_EQ(eval(".F. .AND. Boom()").value, Value(false));
    EXPECT_EQ(eval(".T. .OR. Boom()").value, Value(true));
    EXPECT_EQ(calls, 0);
    // The skipped side is not even checked for known names.
    EXPECT_TRUE(eval(".F. .AND. Unknown()").ok());
    EXPECT_EQ(eval(".T. .AND. Boom()").value, Value(true));
    EXPECT_EQ(eval(".F. .OR. Boom()").value, Value(true));
    EXPECT_EQ(calls, 2);
    EXPECT_NE(eval("1 .AND. .T.").error.indexOf("type mismatch"), -1);
    EXPECT_NE(eval(".T. .AND. 1").error.indexOf("type mismatch"), -1);
}

// Name lookup ignores letter case, and a record field hides a variable of the same name.
// clas+n_rate is 2+1.5=3.5, and N_Rate*2 is 3.
TEST_F(ExpressionTest, NamesAreFieldsFirstThenVariables) {
    store.declare("N_RATE", Value(1.5, 1));
    store.declare("CLAS", Value(99));
    FakeRecord rec{{"CLAS", Value(2)}, {"NUMBER", Value(7)}};
    expectCases({{"CLAS", Value(2)}, {"clas+n_rate", Value(3.5)}, {"N_Rate*2", Value(3)}}, &rec);
    // Without a record the variable of that name answers.
    EXPECT_EQ(eval("CLAS").value, Value(99));
    const Result unknown = eval("MISSING+1", &rec);
    EXPECT_FALSE(unknown.ok());
    EXPECT_EQ(unknown.error, "unknown name \"MISSING\"");
    // No variables at all: still an error, never a crash.
    Context bare;
    bare.registry = &registry;
    bare.variables = nullptr;
    EXPECT_EQ(expr::evaluate("X", bare).error, "unknown name \"X\"");
}

// Without a Context the global store supplies variables. After release the name no longer
// resolves.
TEST_F(ExpressionTest, VariablesOfTheProcessStoreByDefault) {
    vars::Store::global().declare("N_EXPRTEST", Value("from store"));
    EXPECT_EQ(expr::evaluate("Upper(N_ExprTest)").value, Value("FROM STORE"));
    vars::Store::global().release("N_EXPRTEST");
    EXPECT_FALSE(expr::evaluate("N_EXPRTEST").ok());
}

// "ALIAS->FIELD" reads a field from the source registered under that alias, ignoring case. An
// unknown alias and an unknown field of a known alias produce different messages. Without any
// field source, every alias is unknown.
TEST_F(ExpressionTest, AliasFields) {
    FakeRecord bank{{"BANK_NAME", Value("ОББ")}};
    FakeRecord rec{{"CONTR_BANK", Value("x")}};
    rec.addAlias("BANK", &bank);
    expectCases({{"BANK->BANK_NAME", Value(u"ОББ")}, {"bank->bank_name+CONTR_BANK", Value(u"ОББx")}}, &rec);
    EXPECT_EQ(eval("PEOPLE->PPL_NAME", &rec).error, "unknown alias \"PEOPLE\"");
    EXPECT_EQ(eval("BANK->NOPE", &rec).error, "unknown field \"BANK->NOPE\"");
    EXPECT_EQ(eval("BANK->BANK_NAME").error, "unknown alias \"BANK\"");
}

// names() lists the field names of the expression in order of first appearance. 10*20+3 gives 203,
// then 10*0+5 gives 5 after the fields change.
TEST_F(ExpressionTest, IndexKeysOverARecord) {
    FakeRecord menu{{"CLAS", Value(20.0, 0)}, {"LEVEL", Value(0)}, {"NUMBER", Value(3.0, 0)}};
    const Expression key = Expression::parse("10*CLAS+NUMBER");
    ASSERT_TRUE(key.isValid()) << key.error().toStdString();
    Context c = context;
    c.fields = &menu;
    EXPECT_EQ(key.evaluate(c).value, Value(203));
    menu.set("CLAS", Value(0));
    menu.set("NUMBER", Value(5));
    EXPECT_EQ(key.evaluate(c).value, Value(5));
    EXPECT_EQ(key.names(), QStringList({"CLAS", "NUMBER"}));

    FakeRecord payment{{"PAY_IBAN", Value("BG80BNBG96611020345678")}, {"PAY_TEXT", Value("Данък   ")}};
    const Result r = eval("PAY_IBAN+PAY_TEXT", &payment);
    EXPECT_EQ(r.value, Value(u"BG80BNBG96611020345678Данък   "));

    // Every key of the delivered index registry evaluates over a record with its fields.
    FakeRecord all{
        {"CONTR_NAME", Value("a")}, {"CONTR_IBAN", Value("b")}, {"CONTR_BANK", Value("c")},
        {"BANK_NAME", Value("d")},  {"CURR_CODE", Value("e")},  {"CURR_NAME", Value("f")},
        {"REASON_TXT", Value("g")}, {"PPL_NAME", Value("h")},   {"DOC_DATE", Value(QDate(2024, 1, 2))},
        {"PAY_IBAN", Value("i")},   {"PAY_TEXT", Value("j")},   {"TDOC_CODE", Value("k")}};
    for (const char* k : {"CONTR_NAME", "CONTR_IBAN", "CONTR_BANK", "BANK_NAME", "CURR_CODE", "CURR_NAME",
                          "REASON_TXT", "PPL_NAME", "DOC_DATE^", "PAY_IBAN+PAY_TEXT", "TDOC_CODE"}) {
        QString text = QString::fromLatin1(k);
        // stripDescending removes a "^" marker and reports whether one was there. Only the
        // DOC_DATE key is descending, and the stripped text must still evaluate.
        const bool descending = expr::stripDescending(text);
        EXPECT_EQ(descending, text == "DOC_DATE") << k;
        const Result kr = eval(text, &all);
        EXPECT_TRUE(kr.ok()) << k << ": " << kr.error.toStdString();
    }
    // A marker at both ends is removed from both, leaving "DOC_DATE".
    QString twice = "^DOC_DATE^";
    EXPECT_TRUE(expr::stripDescending(twice));
    EXPECT_EQ(twice, "DOC_DATE");
}

// With a stamp, field positions are looked up once and reused. X and Y cost 2 lookups on the first
// evaluation and none on the next four, so the total is 2. Record b has another order under stamp
// 8, is looked up afresh (2 lookups), and gives 5*10+3=53.
TEST_F(ExpressionTest, FieldPositionsAreRememberedPerLayoutStamp) {
    FakeRecord a{{"X", Value(1)}, {"Y", Value(2)}};
    a.stamp = 7;
    const Expression e = Expression::parse("Y*10+X");
    Context c = context;
    c.fields = &a;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(e.evaluate(c).value, Value(21));
    EXPECT_EQ(a.lookups, 2);

    // The same source with other fields under a new stamp is looked up again.
    FakeRecord b{{"Y", Value(5)}, {"Z", Value(0)}, {"X", Value(3)}};
    b.stamp = 8;
    c.fields = &b;
    EXPECT_EQ(e.evaluate(c).value, Value(53));
    EXPECT_EQ(b.lookups, 2);

    // Without a stamp every evaluation asks the source.
    FakeRecord plain{{"X", Value(1)}, {"Y", Value(2)}};
    c.fields = &plain;
    e.evaluate(c);
    e.evaluate(c);
    EXPECT_EQ(plain.lookups, 4);

    // A name that is no field is remembered as such and still reaches the variables.
    store.declare("V", Value(4));
    // V misses the record and is cached as a miss. Two evaluations of V+X therefore cost only the
    // first evaluation's 2 lookups, and V still resolves to the store's 4.
    FakeRecord s{{"X", Value(1)}};
    s.stamp = 9;
    c.fields = &s;
    const Expression v = Expression::parse("V+X");
    EXPECT_EQ(v.evaluate(c).value, Value(5));
    EXPECT_EQ(v.evaluate(c).value, Value(5));
    EXPECT_EQ(s.lookups, 2);
}

// callName gives the function's name only when the whole expression is one call. A literal
// argument adds nothing to names(). NomEdit is registered with exactly one argument, so received
// holds the argument of the latest call.
TEST_F(ExpressionTest, MenuCommandsCallRegisteredFunctions) {
    QStringList called;
    QList<Value> received;
    for (const char* name : {"Indx", "Pack", "Setup", "OpenDoc", "PNKP", "NR", "VB", "PNDD", "SDD", "PNVB",
                             "PNVBM", "Help", "About"})
        registry.add(QString::fromLatin1(name), [&called, name](QList<Value>& args) {
            called << QString::fromLatin1(name);
            return Result::success(Value(int(args.size())));
        });
    registry.add(
        "NomEdit",
        [&](QList<Value>& args) {
            called << "NomEdit";
            received = args;
            return Result::success();
        },
        1, 1);

    const Expression nom = Expression::parse("NomEdit(\"BANK\")");
    ASSERT_TRUE(nom.isValid());
    EXPECT_EQ(nom.callName(), "NomEdit");
    EXPECT_TRUE(nom.names().isEmpty());
    Context c = context;
    EXPECT_TRUE(nom.evaluate(c).ok());
    EXPECT_EQ(received, QList<Value>({Value("BANK")}));

    for (const char* text :
         {"Indx()", "Pack()", "Setup()", "OpenDoc()", "PNKP()", "NR()", "VB()", "PNDD()", "SDD()", "PNVB()",
          "PNVBM()", "Help()", "About()", "NomEdit(\"CONTRACTOR\")", "NomEdit(\"CURRENCY\")",
          "NomEdit(\"REASON\")", "NomEdit(\"PEOPLE\")", "NomEdit(\"BUDGET\")", "NomEdit(\"PAYMENT\")"}) {
        const Result r = eval(QString::fromLatin1(text));
        EXPECT_TRUE(r.ok()) << text << ": " << r.error.toStdString();
    }
    // One direct NomEdit call, 13 command calls and 6 more NomEdit calls make 20.
    EXPECT_EQ(called.size(), 20);
    EXPECT_EQ(called.last(), "NomEdit");
    EXPECT_EQ(received, QList<Value>({Value("PAYMENT")}));
    // Letter case of the name does not matter.
    EXPECT_TRUE(eval("pnkp()").ok());
    // A call buried inside a larger expression is not a command call, so callName is empty.
    EXPECT_EQ(Expression::parse("1+PNKP()").callName(), "");
}

// An unknown function is not a parse error: the expression is valid and fails only when evaluated.
// Arguments are evaluated first, so an inner unknown function is the one reported.
TEST_F(ExpressionTest, UnregisteredFunctionIsAnErrorNeverACall) {
    const Expression e = Expression::parse("Foo()");
    ASSERT_TRUE(e.isValid());
    const Result r = e.evaluate(context);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error, "unknown function Foo");
    EXPECT_EQ(eval("1+Foo(2)").error, "unknown function Foo");
    // An argument's failure is reported before the call.
    EXPECT_EQ(eval("Upper(Bar())").error, "unknown function Bar");
}

// The leading-zero literal 05 still equals Day 5. DOC_TYPE is padded, so it is trimmed and
// uppercased before comparing. For a null date, Day gives 0, so the filter is false rather than an
// error.
TEST_F(ExpressionTest, JournalFilterText) {
    FakeRecord rec{{"DOC_DATE", Value(QDate(2024, 3, 5))}, {"DOC_TYPE", Value("pnvb      ")}};
    const QString all = ".T. ";
    const QString filter =
        ".T.  .AND. Day(DOC_DATE)=05  .AND. Month(DOC_DATE)=3  .AND. Year(DOC_DATE)=2024  .AND. "
        "Upper(Trim(DOC_TYPE))=\"PNVB\"";
    EXPECT_EQ(eval(all, &rec).value, Value(true));
    EXPECT_EQ(eval(filter, &rec).value, Value(true));
    rec.set("DOC_DATE", Value(QDate(2024, 3, 6)));
    EXPECT_EQ(eval(filter, &rec).value, Value(false));
    rec.set("DOC_DATE", Value(QDate()));
    EXPECT_EQ(eval(filter, &rec).value, Value(false));
}

// Picture strings are plain character results. The "9", "@D" and "." inside them have no meaning
// to the evaluator.
TEST_F(ExpressionTest, PictureExpressions) {
    expectCases({
        {"Replicate(\"X\",30)", Value(QString(30, u'X'))},
        {"Replicate(\"A\",3)", Value("AAA")},
        {"Replicate(\"9\",1)", Value("9")},
        {"\"@D\"", Value("@D")},
        {"\"9999999999\"", Value("9999999999")},
        {"\"99999999.99\"", Value("99999999.99")},
    });
}

// Positions count from 1. A missing ")" reports both the "(" and what was found instead. Nesting
// past the limit is rejected before evaluation, whether it comes from parentheses, unary
// operators, nested calls, or a long left-associative "+1" chain. An invalid expression's evaluate
// returns its parse error unchanged.
TEST_F(ExpressionTest, SyntaxErrors) {
    struct Row {
        QString text;
        const char* error;
    };
    const std::vector<Row> rows = {
        {"", "empty expression"},
        {"   ", "empty expression"},
        {"\"abc", "unterminated string at position 1"},
        {"1+'abc", "unterminated string at position 3"},
        {"(1+2", "missing \")\" for \"(\" at position 1, found end of text at position 5"},
        {"Upper(\"a\"", "missing \")\" for \"(\" at position 6, found end of text at position 10"},
        {"Left(\"a\" 1)", "missing \")\" for \"(\" at position 5, found number at position 10"},
        {"1+2)", "unbalanced \")\" at position 4"},
        {")", "unbalanced \")\" at position 1"},
        {"1 2", "unexpected number at position 3"},
        {"CLAS NUMBER", "unexpected name \"NUMBER\" at position 6"},
        {"1+", "operand expected at end of text at position 3"},
        {"*2", "operand expected, found \"*\" at position 1"},
        {"1 .X. 2", "unexpected \".\" at position 3"},
        {"1 . 2", "unexpected \".\" at position 3"},
        {"a->", "field name expected after \"->\" at position 4"},
        {"a->1", "field name expected after \"->\" at position 4"},
        {"1 ; 2", "unexpected \";\" at position 3"},
        {"&cMacro", "unexpected \"&\" at position 1"},
        {"{1,2}", "unexpected \"{\" at position 1"},
        {"1" + QString(400, u'0'), "number too large at position 1"},
        {QString(300, u'(') + "1" + QString(300, u')'), "expression nested too deeply"},
        {QString(100000, u'(') + "1", "expression nested too deeply"},
        {QString(100000, u'-') + "1", "expression nested too deeply"},
        {QString(100000, u'!') + ".T.", "expression nested too deeply"},
        {"1" + QString("+1").repeated(100000), "expression nested too deeply"},
        {QString("Upper(").repeated(300) + "\"a\"" + QString(300, u')'), "expression nested too deeply"},
    };
    for (const Row& row : rows) {
        const Expression e = Expression::parse(row.text);
        EXPECT_FALSE(e.isValid()) << row.text.left(40).toStdString();
        EXPECT_EQ(e.error(), QString::fromUtf8(row.error)) << row.text.left(40).toStdString();
        const Result r = e.evaluate(context);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.error, e.error());
    }
    // Nesting within the limit is fine.
    EXPECT_EQ(eval(QString(60, u'(') + "1" + QString(60, u')')).value, Value(1));
    EXPECT_EQ(eval("1" + QString("+1").repeated(150)).value, Value(151));
    // A default-constructed Expression behaves like parsed empty text.
    EXPECT_EQ(Expression().evaluate().error, "empty expression");
}

// These texts parse, and every failure is raised only during evaluation, with an operator message
// naming the operand types in order.
TEST_F(ExpressionTest, EvaluationErrors) {
    struct Row {
        const char* text;
        const char* error;
    };
    const Row rows[] = {
        {"1/0", "division by zero"},
        {"5%0", "division by zero"},
        {"\"a\"+1", "type mismatch: character + numeric"},
        {"1-\"a\"", "type mismatch: numeric - character"},
        {"\"a\"*2", "type mismatch: character * numeric"},
        {".T.+1", "type mismatch: logical + numeric"},
        {"-\"a\"", "type mismatch: -character"},
        {".NOT. 1", "type mismatch: .NOT. numeric"},
        {"1<\"a\"", "type mismatch: numeric < character"},
        {"NIL<1", "type mismatch: NIL < numeric"},
        {"1$\"a\"", "type mismatch: numeric $ character"},
        {"Replicate(\"XX\",999999999)", "Replicate: text too long"},
        {"Space(2000000)", "Space: text too long"},
    };
    for (const Row& row : rows) {
        const Expression e = Expression::parse(QString::fromUtf8(row.text));
        ASSERT_TRUE(e.isValid()) << row.text << ": " << e.error().toStdString();
        const Result r = e.evaluate(context);
        EXPECT_FALSE(r.ok()) << row.text;
        EXPECT_EQ(r.error, QString::fromUtf8(row.error)) << row.text;
    }
    // 10^300 squared exceeds the numeric range in either sign.
    const QString huge = "1" + QString(300, u'0');
    EXPECT_EQ(eval(huge + "*" + huge).error, "numeric overflow");
    EXPECT_EQ(eval("-" + huge + "*" + huge).error, "numeric overflow");
    // Concatenation cannot grow past the text limit either.
    store.declare("BIG", Value(QString(600000, u'x')));
    EXPECT_EQ(eval("BIG+BIG").error, "text too long");
}

// text() returns the source unchanged. Each evaluation reads the record's current values, so one
// parse serves every row. Str(i*10,3) pads to width 3, for example " 10" when i is 1.
TEST_F(ExpressionTest, ParsedOnceEvaluatedMany) {
    const Expression e = Expression::parse("Upper(NAME)+\"/\"+Str(N,3)");
    ASSERT_TRUE(e.isValid());
    EXPECT_EQ(e.text(), "Upper(NAME)+\"/\"+Str(N,3)");
    EXPECT_EQ(e.names(), QStringList({"NAME", "N"}));
    FakeRecord rec;
    Context c = context;
    c.fields = &rec;
    for (int i = 0; i < 3; ++i) {
        rec.set("NAME", Value(QStringLiteral("ред%1").arg(i)));
        rec.set("N", Value(i * 10));
        EXPECT_EQ(e.evaluate(c).value, Value(QStringLiteral("РЕД%1/%2").arg(i).arg(i * 10, 3)));
    }
    // A copy shares the parsed tree.
    const Expression copy = e;
    EXPECT_EQ(copy.evaluate(c).value, e.evaluate(c).value);
}

}  // namespace
