// The editor's public entries as the expression engine calls them by name.

#include <gtest/gtest.h>

#include "common/QtPrinters.h"
#include "editor/EditorFunctions.h"
#include "platform/expr/Expression.h"
#include "platform/expr/Registry.h"

using namespace Qt::StringLiterals;
using vars::Value;

namespace {

// Each test gets its own registry with only the editor's functions registered in the constructor,
// so the calls by name below reach them and nothing else.
class EditorFunctions : public ::testing::Test {
  protected:
    EditorFunctions() { registerEditorFunctions(registry); }

    // Calls a function by name and reports a failed call as a test failure, still returning its
    // value; the arguments are taken by reference so that a function writing back into one can be
    // checked by the caller.
    Value call(const QString& name, QList<Value>& args) {
        const expr::Result r = registry.call(name, args);
        EXPECT_TRUE(r.ok()) << name.toStdString() << ": " << r.error.toStdString();
        return r.value;
    }
    // Lets a test pass a braced list of arguments it does not look at afterwards.
    Value call(const QString& name, QList<Value>&& args) { return call(name, args); }

    // The answer of the validators that explain themselves: a list {ok, message}, with an empty
    // message when ok.
    static Value pair(bool ok, const QString& message = QString()) {
        return Value(QList<Value>{Value(ok), Value(message)});
    }

    expr::Registry registry;
};

// Names are matched in any letter case; most validators answer a {ok, message} pair, while
// TESTEGN, VALIDBULSTAT and VALIDDAN answer a bare logical value.
TEST_F(EditorFunctions, ValidatorsAnswerByName) {
    const QString egnMessage = u"Въведеният ЕГН не е валиден!"_s;
    const struct {
        QString name;  // as tables write it, any letter case
        QString text;
        Value expected;
    } cases[] = {
        {u"ValidIBAN"_s, u"BG80BNBG96611020345678"_s, pair(true)},
        {u"VALIDIBAN"_s, u"BG81BNBG96611020345678"_s, pair(false, u"Въведеното не е валиден IBAN"_s)},
        {u"validdate"_s, u"31.02.2024"_s, pair(false, u"Въведената дата е грешна!"_s)},
        {u"ValidEGN"_s, u"7501010011"_s, pair(false, egnMessage)},
        {u"TestID"_s, u"175074752"_s, pair(true)},
        {u"TESTBULSTAT"_s, u"9999999999"_s, pair(true)},
        {u"TESTDANNOM"_s, u"1000000006"_s,
         pair(false, u"Въведеното не е валиден номер от НДР; и не е валиден ЕГН!"_s)},
        {u"TESTEGN"_s, u"0000000000"_s, Value(true)},
        {u"VALIDBULSTAT"_s, u"123456789"_s, Value(false)},
        {u"VALIDDAN"_s, u"9999999999"_s, Value(true)},
    };
    for (const auto& c : cases) {
        // Each case is checked twice, with the text alone and with two extra arguments, and both
        // calls must give the same answer.
        EXPECT_EQ(call(c.name, {Value(c.text)}), c.expected) << c.name.toStdString();
        // The grid passes the entry control and the grid as well; they are ignored.
        EXPECT_EQ(call(c.name, {Value(c.text), Value(), Value(1)}), c.expected) << c.name.toStdString();
    }
}

TEST_F(EditorFunctions, TrimmedTextGoesBackIntoTheArgument) {
    for (const QString& name : {u"ValidEGN"_s, u"TestID"_s}) {
        // The blanks around the number are trimmed before the check, and the trimmed text is
        // written back into the first argument.
        QList<Value> args{Value(u"  7501010010 "_s), Value(), Value()};
        EXPECT_EQ(call(name, args), pair(true)) << name.toStdString();
        EXPECT_EQ(args[0], Value(u"7501010010"_s)) << name.toStdString();
    }
    // The other validators leave their argument alone.
    QList<Value> args{Value(u" 100000086 "_s)};
    EXPECT_EQ(call(u"TESTBULSTAT"_s, args), pair(true));
    EXPECT_EQ(args[0], Value(u" 100000086 "_s));
}

// A NIL argument checks as empty text and stays NIL; a number is not read as its digits, so
// 7501010010.0 fails where the same digits as text passed above.
TEST_F(EditorFunctions, ArgumentThatIsNoTextChecksAsEmpty) {
    QList<Value> args{Value()};
    EXPECT_EQ(call(u"TestID"_s, args), pair(true));  // empty is a valid identifier
    EXPECT_EQ(args[0], Value());                     // NIL stays NIL
    EXPECT_EQ(call(u"ValidEGN"_s, {Value(7501010010.0)}), pair(false, u"Въведеният ЕГН не е валиден!"_s));
    // No arguments at all make the call itself fail, rather than answering a failed check.
    EXPECT_FALSE(registry.call(u"ValidIBAN"_s, QList<Value>{}).ok());  // the text itself is required
}

// With .T. as the second argument the words start with a capital and end with a full stop; without
// it they are lower case with no stop.
TEST_F(EditorFunctions, AmountInWords) {
    EXPECT_EQ(call(u"SUMADUMI"_s, {Value(21), Value(true)}), Value(u"Двадесет и един лев\u0061 и 0 ст."_s));
    EXPECT_EQ(call(u"sumadumi"_s, {Value(0.05)}), Value(u"нула лев\u0061 и 5 ст"_s));
    // NIL takes the default, like a missing argument; an empty text stays empty.
    EXPECT_EQ(call(u"SUMADUMI"_s, {Value(2.01), Value(true), Value(u"евро"_s), Value(u"евро"_s),
                                   Value(u"евроцент"_s), Value(u"евроцента"_s), Value(u"среден"_s)}),
              Value(u"Две евро и 1 евроцент."_s));
    // The seventh argument sets the grammatical gender, here the neuter form of one, while the NIL
    // names take their defaults.
    EXPECT_EQ(
        call(u"SUMADUMI"_s, {Value(1), Value(true), Value(), Value(), Value(), Value(), Value(u"среден"_s)}),
        Value(u"Едн\u006F лев и 0 ст."_s));
    // An empty plural currency name stays empty, which leaves two blanks between "три" and "и".
    EXPECT_EQ(call(u"SUMADUMI"_s, {Value(3), Value(), Value(), Value(u""_s)}), Value(u"три  и 0 ст"_s));

    // A text amount, a number as the second argument, or a number as a currency name makes the
    // call fail.
    for (const QList<Value>& bad : {QList<Value>{Value(u"21"_s)}, QList<Value>{Value(21), Value(1)},
                                    QList<Value>{Value(21), Value(true), Value(5)}})
        EXPECT_FALSE(registry.call(u"SUMADUMI"_s, bad).ok());
}

TEST_F(EditorFunctions, SecureSum) {
    // The text is padded on the left with '<' to the given width: 4 characters in 10 places give
    // six marks.
    EXPECT_EQ(call(u"SECURESUM"_s, {Value(u"1234"_s), Value(10)}), Value(u"<<<<<<1234"_s));
    EXPECT_FALSE(registry.call(u"SECURESUM"_s, QList<Value>{Value(1234), Value(10)}).ok());
}

TEST_F(EditorFunctions, ReachableFromExpressions) {
    expr::Context context;
    context.registry = &registry;
    // An IBAN written in groups separated by blanks still validates when given from an expression.
    const expr::Result iban = expr::evaluate(u"ValidIBAN(\"BG80 BNBG 9661 1020 3456 78\")"_s, context);
    ASSERT_TRUE(iban.ok()) << iban.error.toStdString();
    EXPECT_EQ(iban.value, pair(true));
    // The two text results join with +: "12" padded to width 5 gives "<<<12", followed by the
    // words for 1000.
    const expr::Result words = expr::evaluate(u"SECURESUM(\"12\", 5) + SUMADUMI(1000, .T.)"_s, context);
    ASSERT_TRUE(words.ok()) << words.error.toStdString();
    EXPECT_EQ(words.value, Value(u"<<<12Хиляда лев\u0061 и 0 ст."_s));
}

}  // namespace
