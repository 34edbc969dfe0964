// The edit engine on its own: picture formatting, the conversion of buffers
// back to values, and the commands that the entry field maps keys to.
#include <gtest/gtest.h>

#include "InputControlsSupport.h"
#include "platform/expr/Expression.h"
#include "ui/controls/InvisibleGet.h"

namespace {

using vars::Value;

// An engine over a variable of the test, focused, with a buffer and cursor set.
struct Engine {
    // The variable that the engine reads and writes through its accessor. It is declared ahead of
    // `get`, so it is constructed before `get` is. Even the constructor body's setFocus()
    // therefore already reads a finished value.
    Value variable;
    InvisibleGet get;
    Engine(const Value& v, const std::optional<QString>& picture)
        : variable(v),
          get(
              [this](const std::optional<Value>& s) {
                  // A call with a value stores it, and every call returns the variable. A call
                  // without a value therefore only reads, and a call with one writes and then
                  // reads back.
                  if (s) variable = *s;
                  return variable;
              },
              QString(), picture) {
        // Focus is what builds the buffer from the variable. Without it, buffer() is empty and the
        // editing commands do nothing, as the last test of this file shows.
        get.setFocus();
    }
    // Puts the engine straight into a chosen edit state, without typing. It returns the engine so
    // that a test can chain the call.
    Engine& at(const QString& buffer, int pos) {
        get.setBuffer(buffer);
        get.setPos(pos);
        // For numbers the clear flag is armed on focus. Left armed, the next accepted character
        // would wipe the given buffer instead of editing it: " 25" plus '7' becomes "7  ".
        get.setClearFlag(false);
        return *this;
    }
};

TEST(InvisibleGetTest, ValuesAreFormattedByTheirPicture) {
    // The 30-place picture comes from the expression evaluator. The assertion below checks it
    // first, so a wrong picture fails there and not in the formatting cases.
    const QString thirty = expr::evaluate(QStringLiteral("Replicate(\"X\",30)")).value.toText();
    ASSERT_EQ(thirty, QString(30, u'X'));
    struct Case {
        Value value;
        std::optional<QString> picture;
        QString text;
    };
    // Text is cut or blank-padded to the picture's width: 5 letters plus 25 blanks make 30, and
    // "abcdefg" over "XXX" gives "abc". Numbers are right-aligned with the picture's decimals, and
    // 123 in two places shows as stars. An empty date keeps only its separators.
    const Case cases[] = {
        {Value("Банка"), thirty, QStringLiteral("Банка") + QString(25, u' ')},
        {Value("abcdefg"), QStringLiteral("XXX"), QStringLiteral("abc")},
        {Value("abc"), std::nullopt, QStringLiteral("abc")},
        {Value("abc  "), QString(), QStringLiteral("abc  ")},
        {Value(1234.5, 2), QStringLiteral("99999999.99"), QStringLiteral("    1234.50")},
        {Value(0), QStringLiteral("99999999.99"), QStringLiteral("       0.00")},
        {Value(5), QStringLiteral("99"), QStringLiteral(" 5")},
        {Value(123), QStringLiteral("99"), QStringLiteral("**")},  // does not fit
        {Value(-5), QStringLiteral("999"), QStringLiteral(" -5")},
        {Value(12.5), std::nullopt, QStringLiteral("        12.5")},  // ten places and the decimals shown
        {Value(QDate(2024, 3, 15)), QStringLiteral("@D"), QStringLiteral("15.03.2024")},
        {Value(QDate()), QStringLiteral("@D"), QStringLiteral("  .  .    ")},
        {Value(true), std::nullopt, QStringLiteral("T")},
        {Value(), std::nullopt, QString()},
    };
    // The value's display text is streamed with each failure, so the failing case can be found.
    for (const Case& c : cases)
        EXPECT_EQ(InvisibleGet::transform(c.value, c.picture), c.text) << c.value.display().toStdString();
}

TEST(InvisibleGetTest, BuffersTurnBackIntoValuesOfTheirType) {
    struct Case {
        Value start;
        QString picture;
        QString buffer;
        Value value;
        int decimals;
    };
    // Picture "99999999.99" reads "    1234.5 " as 1234.5 with 2 decimals. A lone minus or blanks
    // read as 0. Year "24" becomes 2024, and 31 February gives an empty date. A text variable
    // keeps "1 2" as text, even under a numeric picture.
    const Case cases[] = {
        {Value(0), QStringLiteral("99999999.99"), QStringLiteral("    1234.5 "), Value(1234.5), 2},
        {Value(0), QStringLiteral("9999999999"), QStringLiteral("      1250"), Value(1250), 0},
        {Value(0), QStringLiteral("999"), QStringLiteral("-  "), Value(0), 0},
        {Value(0), QStringLiteral("999"), QStringLiteral("   "), Value(0), 0},
        {Value(QDate()), QStringLiteral("@D"), QStringLiteral("15.03.2024"), Value(QDate(2024, 3, 15)), 0},
        {Value(QDate()), QStringLiteral("@D"), QStringLiteral("01.01.24  "), Value(QDate(2024, 1, 1)), 0},
        {Value(QDate()), QStringLiteral("@D"), QStringLiteral("31.02.2024"), Value(QDate()), 0},
        {Value("   "), QStringLiteral("999"), QStringLiteral("1 2"), Value("1 2"), 0},
    };
    for (const Case& c : cases) {
        Engine e(c.start, c.picture);
        e.at(c.buffer, 1);
        EXPECT_EQ(e.get.unTransform(), c.value) << c.buffer.toStdString();
        // Only numbers carry decimals, so the count is checked just for them.
        if (c.value.isNumber()) {
            EXPECT_EQ(e.get.unTransform().decimals(), c.decimals);
        }
        // assign() writes the converted buffer through the accessor. The next line checks that it
        // reached the variable.
        e.get.assign();
        EXPECT_EQ(e.variable, c.value);
    }
}

TEST(InvisibleGetTest, ANumberTooWideToShowKeepsItsValueWhenAssigned) {
    Engine e(Value(123), QStringLiteral("99"));
    // The value 123 does not fit two places, so the buffer shows stars. After assign the variable
    // must still hold 123, and not a value read from the stars.
    EXPECT_EQ(*e.get.buffer(), QStringLiteral("**"));
    e.get.assign();
    EXPECT_EQ(e.variable, Value(123));
}

TEST(InvisibleGetTest, TheClearFlagIsArmedForNumbersAndARefusedCharacterLeavesItArmed) {
    Engine number(Value(25), QStringLiteral("999"));
    EXPECT_TRUE(number.get.clearFlag());
    // Picture "999" refuses 'x'. The buffer stays " 25" and the flag stays armed.
    number.get.insert(u'x');
    EXPECT_TRUE(number.get.clearFlag());
    EXPECT_EQ(*number.get.buffer(), QStringLiteral(" 25"));
    // An accepted digit while armed empties the buffer first and puts the digit in place 1.
    number.get.insert(u'7');
    EXPECT_FALSE(number.get.clearFlag());
    EXPECT_EQ(*number.get.buffer(), QStringLiteral("7  "));

    Engine text(Value("abc"), QStringLiteral("XXX"));
    EXPECT_FALSE(text.get.clearFlag());
    text.get.setClearFlag(true);  // as a field's Clear() arms it
    text.get.right();             // any move disarms it
    EXPECT_FALSE(text.get.clearFlag());
}

TEST(InvisibleGetTest, WordAndEndDeletionsStayInsideTheirRun) {
    struct Case {
        const char* what;
        QString picture;
        Value value;
        QString buffer;
        int pos;
        // A pointer to a chainable engine command; the loop calls it through `.*`.
        InvisibleGet& (InvisibleGet::*command)();
        QString after;
        int posAfter;
    };
    const QString ten = QString(10, u'X');
    const QString date = QStringLiteral("@D");
    const Value noDate{QDate()};
    // Over "ab cd ef  ", delWordRight from place 4 drops "cd " and pads the run's end with blanks.
    // delWordLeft from place 6 drops "cd" and leaves the cursor at 4. In a date, delEnd blanks
    // only the editable places and keeps the dots. delWordLeft just after a dot changes nothing.
    const Case cases[] = {
        {"word right in a word", ten, Value(""), "ab cd ef  ", 4, &InvisibleGet::delWordRight, "ab ef     ",
         4},
        {"word right at the start", ten, Value(""), "ab cd ef  ", 1, &InvisibleGet::delWordRight,
         "cd ef     ", 1},
        {"word right on blanks", ten, Value(""), "ab   cd   ", 3, &InvisibleGet::delWordRight, "abcd      ",
         3},
        {"to the end", ten, Value(""), "ab cd ef  ", 4, &InvisibleGet::delEnd, "ab        ", 4},
        {"to the end keeps literals", date, noDate, "01.01.2024", 4, &InvisibleGet::delEnd, "01.  .    ", 4},
        {"word left after a word", ten, Value(""), "ab cd ef  ", 6, &InvisibleGet::delWordLeft, "ab  ef    ",
         4},
        {"word left over blanks", ten, Value(""), "ab cd ef  ", 7, &InvisibleGet::delWordLeft, "ab ef     ",
         4},
        {"word left at the start", ten, Value(""), "ab cd ef  ", 1, &InvisibleGet::delWordLeft, "ab cd ef  ",
         1},
        {"word left stops at a literal", date, noDate, "01.01.2024", 4, &InvisibleGet::delWordLeft,
         "01.01.2024", 4},
        {"word left within the year", date, noDate, "01.01.2024", 11, &InvisibleGet::delWordLeft,
         "01.01.    ", 7},
    };
    for (const Case& c : cases) {
        Engine e(c.value, c.picture);
        e.at(c.buffer, c.pos);
        (e.get.*c.command)();
        EXPECT_EQ(*e.get.buffer(), c.after) << c.what;
        EXPECT_EQ(e.get.pos(), c.posAfter) << c.what;
    }
}

TEST(InvisibleGetTest, ToDecimalPointReformatsTheIntegerPart) {
    struct Case {
        QString picture;
        QString buffer;
        QString after;
        int pos;
    };
    // The integer part is right-aligned before the point, and the cursor goes to the first decimal
    // place, 10. An empty integer part becomes "0", a lone minus becomes "-0", and leading zeros
    // go. Without a point the whole buffer is right-aligned, and the cursor goes to place 3.
    const Case cases[] = {
        {QStringLiteral("99999999.99"), QStringLiteral("1234    .  "), QStringLiteral("    1234.  "), 10},
        {QStringLiteral("99999999.99"), QStringLiteral("        .5 "), QStringLiteral("       0.5 "), 10},
        {QStringLiteral("99999999.99"), QStringLiteral("-       .  "), QStringLiteral("      -0.  "), 10},
        {QStringLiteral("99999999.99"), QStringLiteral("0012    .  "), QStringLiteral("      12.  "), 10},
        {QStringLiteral("999"), QStringLiteral("7  "), QStringLiteral("  7"), 3},
    };
    for (const Case& c : cases) {
        Engine e(Value(0), c.picture);
        e.at(c.buffer, 1);
        e.get.toDecPos();
        EXPECT_EQ(*e.get.buffer(), c.after) << c.buffer.toStdString();
        EXPECT_EQ(e.get.pos(), c.pos) << c.buffer.toStdString();
    }
}

TEST(InvisibleGetTest, DateBuffersAreTestedAndCompleted) {
    struct Case {
        QString buffer;
        bool bad;
        QString completed;
    };
    // A blank date is not bad, and neither is 29.02 of a leap year. A non-leap 29.02, an
    // impossible day or an incomplete year is bad, and completeDate leaves it as it is. A
    // two-digit year is filled out: 24 becomes 2024 and 80 becomes 1980.
    const Case cases[] = {
        {QStringLiteral("  .  .    "), false, QStringLiteral("  .  .    ")},
        {QStringLiteral("29.02.2024"), false, QStringLiteral("29.02.2024")},
        {QStringLiteral("29.02.2023"), true, QStringLiteral("29.02.2023")},
        {QStringLiteral("31.02.2024"), true, QStringLiteral("31.02.2024")},
        {QStringLiteral("01.01.    "), true, QStringLiteral("01.01.    ")},
        {QStringLiteral("01.01.202 "), true, QStringLiteral("01.01.202 ")},
        {QStringLiteral("01.01.24  "), false, QStringLiteral("01.01.2024")},
        {QStringLiteral("01.01.80  "), false, QStringLiteral("01.01.1980")},
    };
    for (const Case& c : cases) {
        Engine e(Value(QDate()), QStringLiteral("@D"));
        e.at(c.buffer, 1);
        EXPECT_EQ(e.get.badDate(), c.bad) << c.buffer.toStdString();
        e.get.completeDate();
        EXPECT_EQ(*e.get.buffer(), c.completed);
    }
}

TEST(InvisibleGetTest, WithoutFocusThereIsNoBufferAndEditingDoesNothing) {
    Engine e(Value("abc"), QStringLiteral("XXX"));
    e.get.killFocus();
    EXPECT_FALSE(e.get.buffer().has_value());
    // Each command still returns the engine, so the chain runs, but none of them creates a buffer.
    e.get.insert(u'z').deleteChar().backSpace().delEnd();
    EXPECT_FALSE(e.get.buffer().has_value());
    // With no buffer, assign writes nothing, and the variable keeps "abc".
    e.get.assign();
    EXPECT_EQ(e.variable, Value("abc"));
    // Taking the focus again reads the variable afresh.
    e.variable = Value("xyz");
    e.get.setFocus();
    EXPECT_EQ(*e.get.buffer(), QStringLiteral("xyz"));
}

}  // namespace
