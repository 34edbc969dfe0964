// The decision on a key in the journal's date fields, taken after the field
// has taken the key: taken back, or standing (the list rebuilt) with a move of
// the focus.

#include <gtest/gtest.h>

#include "nomenclature/DateControl.h"
#include "platform/gui/KeyCodes.h"

namespace {

using Kind = DateKeyOutcome::Kind;

// One row of the decision table, with the row's description printed when a check fails.
struct Case {
    const char* what;
    DatePart part;
    // Either a character code or an xb::key constant; the rows describe 22 as a paste and 24 as a
    // cut.
    int key;
    // UTF-8, converted with QString::fromUtf8 before the call.
    const char* before;  // the text of the field that got the key, before it
    // In day, month, year order, whichever field took the key.
    DateTexts now;       // the three texts after it
    Kind kind;
    // Expected focus move: 1 on to the next field, -1 back to the one before, 0 stays.
    int move;
};

}  // namespace

TEST(DateControl, DecisionTable) {
    using xb::key::Backspace;
    using xb::key::Del;
    // Short aliases keep each row on one line.
    const auto D = DatePart::Day;
    const auto M = DatePart::Month;
    const auto Y = DatePart::Year;
    // The rows show a rejected key never moves the focus. The whole date is judged only once the
    // year has four digits: "31", "02" with year "202" stands, but with "2024" the fourth digit is
    // taken back. A second day or month digit moves on, as "1" then "2" giving "12" does.
    const QList<Case> cases = {
        {"a first digit of the day stands", D, '4', "", {"4", "", ""}, Kind::Accepted, 0},
        {"45 is no day: the 5 is taken back", D, '5', "4", {"45", "", ""}, Kind::Rejected, 0},
        {"the second digit of the day moves on", D, '2', "1", {"12", "", ""}, Kind::Accepted, 1},
        {"13 is no month", M, '3', "1", {"4", "13", ""}, Kind::Rejected, 0},
        {"the second digit of the month moves on", M, '2', "1", {"4", "12", ""}, Kind::Accepted, 1},
        {"a digit typed over one of a full day moves on", D, '3', "12", {"13", "", ""}, Kind::Accepted, 1},
        {"a digit typed over one of a full month moves on", M, '1', "12", {"4", "11", ""}, Kind::Accepted, 1},
        {"the same digit typed over itself moves on", D, '1', "12", {"12", "", ""}, Kind::Accepted, 1},
        {"31.02. with a fourth year digit", Y, '4', "202", {"31", "02", "2024"}, Kind::Rejected, 0},
        {"29.02. of a leap year", Y, '4', "202", {"29", "02", "2024"}, Kind::Accepted, 0},
        {"29.02. of another year", Y, '3', "202", {"29", "02", "2023"}, Kind::Rejected, 0},
        {"31.02. with three year digits: no year yet", Y, '2', "20", {"31", "02", "202"}, Kind::Accepted, 0},
        {"the fourth year digit stays in the year", Y, '4', "202", {"", "", "2024"}, Kind::Accepted, 0},
        {"a letter is taken back", D, 'a', "1", {"1a", "", ""}, Kind::Rejected, 0},
        {"a Cyrillic letter (1251) is taken back", M, 0xC0, "", {"", "\u0410", ""}, Kind::Rejected, 0},
        {"a blank is taken back", Y, ' ', "20", {"", "", "20 "}, Kind::Rejected, 0},
        {"a letter into a full field is still refused", D, 'x', "12", {"12", "", ""}, Kind::Rejected, 0},
        {"Backspace emptying the year goes back", Y, Backspace, "2", {"", "5", ""}, Kind::Accepted, -1},
        {"Backspace emptying the month goes back", M, Backspace, "5", {"", "", ""}, Kind::Accepted, -1},
        {"Backspace in the empty day stays", D, Backspace, "", {"", "", ""}, Kind::Accepted, 0},
        {"Delete emptying the year stays", Y, Del, "2", {"", "", ""}, Kind::Accepted, 0},
        {"Delete at the end of a full day stays", D, Del, "12", {"12", "", ""}, Kind::Accepted, 0},
        {"an arrow is the field's own", D, xb::key::Left, "12", {"12", "", ""}, Kind::Ignored, 0},
        {"Esc is the window's", M, xb::key::Esc, "1", {"", "1", ""}, Kind::Ignored, 0},
        {"pasted digits are an edit", D, 22, "", {"15", "", ""}, Kind::Accepted, 1},
        {"a pasted condition is taken back", Y, 22, "", {"", "", "1=1"}, Kind::Rejected, 0},
        {"a cut is an edit", M, 24, "11", {"", "", ""}, Kind::Accepted, 0},
    };
    for (const Case& c : cases) {
        // Both texts are passed because rows with the same result differ only by the text before,
        // as "12" typed over to "13" still moving on.
        const DateKeyOutcome o = dateKeyOutcome(c.part, c.key, QString::fromUtf8(c.before), c.now);
        EXPECT_EQ(o.kind, c.kind) << c.what;
        EXPECT_EQ(o.focusMove, c.move) << c.what;
    }
}
