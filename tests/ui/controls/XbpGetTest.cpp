// The entry field: typing through each kind of picture, insert and overwrite,
// deleting at the edges, marked text, the clipboard keys, the keys handed to
// the owner, and the data flow between the bound variable, value and screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>

#include "InputControlsSupport.h"
#include "platform/expr/Expression.h"
#include "platform/text/XbaseString.h"
#include "platform/vars/Store.h"

namespace {

using guitest::settle;
using inputtest::Field;
using inputtest::InsertMode;
using vars::Value;
namespace key = xb::key;

// Tests the entry field XbpGet, mostly through the inputtest::Field helper. Each test builds a
// field from an initial Value and an optional picture. It then feeds keys straight to Keyboard, or
// sends real key presses and clicks through the window. Last, it checks the shown text, the value,
// the caret and mark, the bound variable and the keys handed to the owner. Each case sets insert
// or overwrite mode by constructing an InsertMode, and one field's Ins key switches the mode of
// every field. The constants below are the ASCII control codes that Ctrl with a letter gives, the
// letter's place in the alphabet, so Ctrl+C is 3 and Ctrl+Z is 26.
constexpr int kCtrlC = 3;
constexpr int kCtrlU = 21;
constexpr int kCtrlV = 22;
constexpr int kCtrlX = 24;
constexpr int kCtrlZ = 26;

// Evaluates an expression text and takes its result as text, so a case can give its picture as the
// expression that builds it.
QString picture(const char* expression) {
    return expr::evaluate(QString::fromUtf8(expression)).value.toText();
}

// The paste keys read the system clipboard, so each test sets it just before it presses them.
void setClipboard(const QString& text) {
    QApplication::clipboard()->setText(text);
}

// The two keys that paste, as a keyboard sends them.
const struct {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifier modifier;
} pasteKeys[] = {{"Ctrl+V", Qt::Key_V, Qt::ControlModifier}, {"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier}};

// Every case runs twice, first in insert mode and then in overwrite mode, each time in a new
// Field. Worked rows: "1a2b3" into a 999 picture drops the letters and gives "123". "010124" into
// @D shows "01.01.24  " and yields 1 January 2024. A comma typed into an amount acts as its
// decimal point. Without a picture, "xy" typed at the start of "abc  " pushes the text right to
// "xyabc" in insert mode, but in overwrite mode it replaces "ab" and gives "xyc  ".
TEST(XbpGetTest, TypingGoesThroughEachKindOfPicture) {
    struct Case {
        const char* what;
        Value initial;
        std::optional<QString> picture;
        QString typed;
        QString shown;
        Value value;
        // When this is empty, overwrite mode must give the same result as insert mode.
        QString shownInOverwrite = QString();  // when it differs
    };
    // A null QDate is the empty date. The "impossible date" row shows "31.02.2024" but keeps this
    // empty value, because no such day exists.
    const Value noDate{QDate()};
    const Case cases[] = {
        {"any characters", Value("     "), picture("Replicate(\"X\",5)"), "Ab 1!x", "Ab 1!", Value("Ab 1!")},
        {"digits only", Value("   "), picture("Replicate(\"9\",3)"), "1a2b3", "123", Value("123")},
        {"letters only", Value("   "), picture("Replicate(\"A\",3)"), "b1гN", "bгN", Value("bгN")},
        {"date typed without points", noDate, "@D", "010124", "01.01.24  ", Value(QDate(2024, 1, 1))},
        {"date typed with points", noDate, "@D", "01.01.2024", "01.01.2024", Value(QDate(2024, 1, 1))},
        {"date refuses letters", noDate, "@D", "1x5.03.2o024", "15.03.2024", Value(QDate(2024, 3, 15))},
        {"impossible date", noDate, "@D", "31022024", "31.02.2024", noDate},
        {"amount", Value(0), "99999999.99", "1234.5", "    1234.5", Value(1234.5)},
        {"amount with a comma", Value(0), "99999999.99", "12,05", "      12.05", Value(12.05)},
        {"first key replaces a number", Value(25), "999", "7", "7", Value(7)},
        {"two digits, no more", Value(5), "99", "123", "12", Value(12)},
        {"leading minus", Value(0), "9999999999", "-45", "-45", Value(-45)},
        {"minus only in front", Value(0), "9999999999", "4-5", "45", Value(45)},
        {"letters refused by a number", Value(25), "999", "ab", " 25", Value(25)},
        {"no picture", Value("abc  "), std::nullopt, "xy", "xyabc", Value("xyabc"), "xyc  "},
    };
    for (bool insert : {true, false}) {
        for (const Case& c : cases) {
            InsertMode mode(insert);
            Field f(c.initial, c.picture);
            f.type(c.typed);
            const std::string what = std::string(c.what) + (insert ? " (insert)" : " (overwrite)");
            // A row with its own overwrite text checks only what is shown in overwrite mode. Value
            // and bound variable are left unchecked for it.
            if (!insert && !c.shownInOverwrite.isEmpty()) {
                EXPECT_EQ(f.shown(), c.shownInOverwrite) << what;
                continue;
            }
            EXPECT_EQ(f.shown(), c.shown) << what;
            EXPECT_EQ(f.get->value, c.value) << what;
            // Typing changes only the field's value. The bound variable keeps its initial value
            // until GetData writes it.
            EXPECT_EQ(f.bound, c.initial) << "the bound variable waits for GetData: " << what;
        }
    }
}

// Focus is moved to a second field, and the owner's kill-focus handler records what the field
// shows at that moment. This proves the number or date is tidied before the owner hears of it. For
// example, the date typed as "010124" is shown as "01.01.2024", with its year in full.
TEST(XbpGetTest, LeavingAFieldTidiesNumbersAndDatesBeforeTheOwnerHearsOfIt) {
    InsertMode mode(true);
    struct Case {
        Value initial;
        QString picture;
        QString typed;
        QString shownOnLeave;
    };
    const Case cases[] = {
        {Value(0), QStringLiteral("99999999.99"), QStringLiteral("123"), QStringLiteral("     123.")},
        {Value(QDate()), QStringLiteral("@D"), QStringLiteral("010124"), QStringLiteral("01.01.2024")},
        {Value("          "), QString(10, u'X'), QStringLiteral("ab"), QStringLiteral("ab        ")},
    };
    for (const Case& c : cases) {
        Field f(c.initial, c.picture);
        // This second field only takes the focus away from the field under test.
        auto* other = new XbpGet(f.dialog.area(), nullptr, QPointF(10, 50), QSizeF(100, 24));
        Value otherValue("x");
        other->dataLink = xb::bindTo(otherValue);
        other->create();
        QString seenByOwner;
        // The lambda captures f by reference, so it reads the text shown when the focus-loss
        // notice fires.
        f.get->onKillInputFocus = [&](xb::Part*) { seenByOwner = f.shown(); };
        f.type(c.typed);
        other->widget()->setFocus(Qt::OtherFocusReason);
        settle();
        // Get is the field's editing engine. After the focus moves, it no longer has focus.
        EXPECT_FALSE(f.get->Get->hasFocus());
        EXPECT_EQ(seenByOwner, c.shownOnLeave) << c.typed.toStdString();
        EXPECT_EQ(f.shown(), c.shownOnLeave);
    }
}

// Leaving a field marks where its engine stands, and the focus coming back
// goes on there: a text where the user left it, also after blanks typed or
// moved over last (they are the user's, not fill); a number at its decimal
// point. A full field stands past its end and stays full.
TEST(XbpGetTest, LeavingAFieldMarksWhereItsEngineStandsAndTypingGoesOnThere) {
    // Positions are 1-based: "Yug" left the caret at 4, and "Yug " at 5, because the trailing
    // blank counts as typed. Home and Right give 2. There, insert mode pushes "ug" right to
    // "Yabcug    ", while overwrite mode replaces "ug" and one blank. A full "Yugoslavia" stands
    // at 11 and refuses "x". The amount comes back at 10, just after the point in "     123.".
    const QString ten(10, u'X');
    const Value blank(QString(10, u' '));
    const struct {
        bool insert;
        Value initial;
        QString picture;
        QString typed;
        QList<int> moves;  // keys after the typing
        int marked;        // the caret when the field has been left
        QString typedAfter;
        QString shownAfter;
    } cases[] = {
        {true, blank, ten, "Yug", {}, 4, "abc", "Yugabc    "},
        {false, blank, ten, "Yug", {}, 4, "abc", "Yugabc    "},
        {true, blank, ten, "Yug ", {}, 5, "abc", "Yug abc   "},
        {false, blank, ten, "Yug ", {}, 5, "abc", "Yug abc   "},
        {true, blank, ten, "Yug", {key::Right, key::Right, key::Right}, 7, "abc", "Yug   abc "},
        {false, blank, ten, "Yug", {key::Right, key::Right, key::Right}, 7, "abc", "Yug   abc "},
        {true, blank, ten, "Yug", {key::Home, key::Right}, 2, "abc", "Yabcug    "},
        {false, blank, ten, "Yug", {key::Home, key::Right}, 2, "abc", "Yabc      "},
        {true, blank, ten, "Yugoslavia", {}, 11, "x", "Yugoslavia"},
        {false, blank, ten, "Yugoslavia", {}, 11, "x", "Yugoslavia"},
        {true, Value(0), "99999999.99", "123", {}, 10, QString(), "     123."},
    };
    // Each row builds its own field and a second field to take the focus away.
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.typed.toStdString() + "\"" + (c.insert ? " insert " : " overwrite ") +
                     std::to_string(c.moves.size()) + " moves");
        InsertMode mode(c.insert);
        Field f(c.initial, c.picture);
        auto* other = new XbpGet(f.dialog.area(), nullptr, QPointF(10, 50), QSizeF(100, 24));
        Value otherValue("x");
        other->dataLink = xb::bindTo(otherValue);
        other->create();
        f.type(c.typed);
        for (int k : c.moves) f.get->Keyboard(k);
        other->widget()->setFocus(Qt::OtherFocusReason);
        settle();
        // marked() gives the mark's two ends. Equal ends mean a plain caret with nothing marked.
        EXPECT_EQ(f.marked(), QPoint(c.marked, c.marked));
        // Taking the focus back must put the caret where the field stood when it was left.
        f.takeFocus();
        EXPECT_EQ(f.pos(), c.marked);
        f.type(c.typedAfter);
        EXPECT_EQ(f.shown(), c.shownAfter);
    }
}

// In the rows, insert mode into a full "abcde" changes nothing, because the last character would
// be pushed out. In "abc  ", Z at 2 gives "aZbc ", and one trailing blank is dropped. A date
// always overwrites: "23" typed at 2 over "01.01.2024" replaces the day's 1, skips the point, and
// replaces the month's 0, giving "02.31.2024".
TEST(XbpGetTest, InsertAndOverwriteModes) {
    struct Case {
        bool insert;
        Value initial;
        QString picture;
        int at;
        QString typed;
        QString shown;
    };
    const QString five(5, u'X');
    const Case cases[] = {
        {false, Value("abcde"), five, 2, "Z", "aZcde"},
        {true, Value("abcde"), five, 2, "Z", "abcde"},  // nothing may be pushed out
        {true, Value("abc  "), five, 2, "Z", "aZbc "},
        {false, Value("abc  "), five, 2, "Z", "aZc  "},
        {true, Value(QDate(2024, 1, 1)), "@D", 1, "1", "11.01.2024"},  // dates always overwrite
        {false, Value(QDate(2024, 1, 1)), "@D", 2, "23", "02.31.2024"},
        {true, Value(1234.5, 2), "99999999.99", 1, "9", "9       ."},  // first key replaces the number
    };
    for (const Case& c : cases) {
        InsertMode mode(c.insert);
        Field f(c.initial, c.picture);
        // A new field starts at position 1, so only a later position needs a move.
        if (c.at > 1) f.cursorTo(c.at);
        f.type(c.typed);
        EXPECT_EQ(f.shown(), c.shown)
            << c.initial.display().toStdString() << (c.insert ? " insert" : " overwrite");
    }
}

// Overwrite mode marks the one character under the cursor, while insert mode shows a plain caret.
// The second field shows that insert mode, set by Ins in the first field, holds for it too. Ins
// pressed there switches every field back to overwrite.
TEST(XbpGetTest, TheCursorShowsTheModeAndInsTogglesItForEveryField) {
    InsertMode mode(false);
    Field f(Value("abcde"), QString(5, u'X'));
    auto* second = new XbpGet(f.dialog.area(), nullptr, QPointF(10, 50), QSizeF(100, 24));
    Value secondValue("12345");
    second->dataLink = xb::bindTo(secondValue);
    second->create();
    // SetData fills the second field's buffer from its bound variable. Before that call the buffer
    // is empty.
    second->SetData();

    f.cursorTo(3);
    EXPECT_EQ(f.marked(), QPoint(3, 4));  // overwrite: the character under the cursor is marked
    f.keys({key::Ins});
    EXPECT_TRUE(InvisibleGet::insertMode());
    EXPECT_EQ(f.marked(), QPoint(3, 3));  // insert: a plain caret

    second->widget()->setFocus(Qt::OtherFocusReason);
    settle();
    // Right moves from 1 to 2. The empty mark (2,2) shows the field is in insert mode.
    second->Keyboard(key::Right);
    EXPECT_EQ(second->queryMarked(), QPoint(2, 2));  // the other field is in insert mode too
    second->Keyboard(key::Ins);
    EXPECT_FALSE(InvisibleGet::insertMode());
    EXPECT_EQ(second->queryMarked(), QPoint(2, 3));
}

// Positions are 1-based. End stops after the last non-blank character, or at 6, past the last
// place, when all five are filled. In overwrite mode, Backspace deletes the character before the
// marked one, and Del deletes the marked one. In a date, deleting next to the point blanks the
// day's second digit, and the point stays.
TEST(XbpGetTest, BackspaceAndDelAtTheEdges) {
    struct Case {
        const char* what;
        bool insert;
        Value initial;
        QString picture;
        QList<int> keys;
        QString shown;
        int pos;
    };
    const QString five(5, u'X');
    const Case cases[] = {
        {"Backspace at the start", true, Value("abc  "), five, {key::Home, key::Backspace}, "abc  ", 1},
        {"Del at the start", true, Value("abc  "), five, {key::Home, key::Del}, "bc   ", 1},
        {"Del past the text", true, Value("abc  "), five, {key::End, key::Del}, "abc  ", 4},
        {"Del past the last place", true, Value("abcde"), five, {key::End, key::Del}, "abcde", 6},
        {"Backspace past the last place", true, Value("abcde"), five, {key::End, key::Backspace}, "abcd ", 5},
        {"Backspace after type-out",
         false,
         Value("abcde"),
         five,
         {key::Home, key::Right, key::Right, key::Right, key::Right, key::Right, key::Backspace},
         "abcd ",
         5},
        {"Backspace deletes before the marked cursor",
         false,
         Value("abcde"),
         five,
         {key::Home, key::Right, key::Right, key::Backspace},
         "acde ",
         2},
        {"Del deletes the marked cursor",
         false,
         Value("abcde"),
         five,
         {key::Home, key::Right, key::Del},
         "acde ",
         2},
        {"Backspace over a literal",
         true,
         Value(QDate(2024, 1, 1)),
         "@D",
         {key::Home, key::Right, key::Right, key::Backspace},
         "0 .01.2024",
         2},
        {"Del at the last place of the day",
         true,
         Value(QDate(2024, 1, 1)),
         "@D",
         {key::Home, key::Right, key::Del},
         "0 .01.2024",
         2},
    };
    // Keys go straight to Keyboard, not through the window.
    for (const Case& c : cases) {
        InsertMode mode(c.insert);
        Field f(c.initial, c.picture);
        for (int k : c.keys) f.get->Keyboard(k);
        EXPECT_EQ(f.shown(), c.shown) << c.what;
        EXPECT_EQ(f.pos(), c.pos) << c.what;
    }
}

// A text field lets the caret go one place past its last character. A logical field has one place,
// and the caret stays on it. Typing "n" there gives F and the value false.
TEST(XbpGetTest, RightAtTheEndLeavesTheCursorPastTheLastCharacterExceptInALogicalField) {
    InsertMode mode(true);
    Field text(Value("abc"), QStringLiteral("XXX"));
    text.keys({key::Right, key::Right, key::Right, key::Right});
    EXPECT_EQ(text.pos(), 4);
    EXPECT_EQ(text.marked(), QPoint(4, 4));

    // Value(true) with no picture makes a logical field.
    Field logical(Value(true), std::nullopt);
    logical.keys({key::Right});
    EXPECT_EQ(logical.pos(), 1);
    logical.type(QStringLiteral("n"));
    EXPECT_EQ(logical.shown(), QStringLiteral("F"));
    EXPECT_EQ(logical.get->value, Value(false));
}

// The cursor starts at 2 on "abcde". Two Shift+Right in insert mode mark "bc" as (2,4), and Z
// replaces them. In overwrite mode, one Shift+Right widens the cursor's own (2,3) to (2,4).
// Shift+Left in overwrite mode anchors at 3, the mark's far end, so (3,1) marks "ab". Shift+End
// marks to 6, and Z replaces all that follows it. An empty typed text leaves the field unchanged.
TEST(XbpGetTest, MarkingWithShiftAndTypingOverMarkedText) {
    struct Case {
        const char* what;
        bool insert;
        QList<int> keys;
        QPoint marked;
        QString typed;
        QString shown;
    };
    const Case cases[] = {
        {"insert: Shift+Right twice", true, {key::ShiftRight, key::ShiftRight}, {2, 4}, "Z", "aZde "},
        {"overwrite: Shift+Right widens the cursor mark", false, {key::ShiftRight}, {2, 4}, "Z", "aZde "},
        {"overwrite: one marked character is overwritten", false, {}, {2, 3}, "Z", "aZcde"},
        {"insert: Shift+Left marks leftwards", true, {key::ShiftLeft}, {2, 1}, "Z", "Zbcde"},
        {"overwrite: Shift+Left turns the mark round", false, {key::ShiftLeft}, {3, 1}, "Z", "Zcde "},
        {"insert: Shift+End", true, {key::ShiftEnd}, {2, 6}, "Z", "aZ   "},
        {"insert: Shift+Home", true, {key::ShiftHome}, {2, 1}, "", "abcde"},
    };
    for (const Case& c : cases) {
        InsertMode mode(c.insert);
        Field f(Value("abcde"), QString(5, u'X'));
        f.cursorTo(2);
        for (int k : c.keys) f.get->Keyboard(k);
        // The first value is the mark's anchor and the second is where the caret went. So (3,1)
        // and (2,1) differ in direction and width.
        EXPECT_EQ(f.marked(), c.marked) << c.what;
        f.type(c.typed);
        EXPECT_EQ(f.shown(), c.shown) << c.what;
    }
}

// The test marks "bc" from 2, copies and cuts it, then pastes it at End into the trailing blanks.
// Ctrl+Z then goes back past both edits to the original "abcde", and isChanged is false again. The
// second half repeats the same steps with the other names of these keys, Ctrl+Ins, Shift+Del and
// Shift+Ins, and undoes with code 21.
TEST(XbpGetTest, ClipboardKeysCopyCutPasteAndUndo) {
    InsertMode mode(true);
    Field f(Value("abcde"), QString(5, u'X'));
    f.cursorTo(2);
    f.keys({key::ShiftRight, key::ShiftRight});
    f.keys({kCtrlC});
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("bc"));
    EXPECT_EQ(f.marked(), QPoint(2, 4));  // copying leaves the mark
    f.keys({kCtrlX});
    EXPECT_EQ(f.shown(), QStringLiteral("ade  "));
    EXPECT_EQ(f.get->value, Value("ade  "));
    EXPECT_TRUE(f.get->isChanged());
    // End stops after "ade", so "bc" lands in the blanks and gives "adebc".
    f.keys({key::End, kCtrlV});
    EXPECT_EQ(f.shown(), QStringLiteral("adebc"));
    f.keys({kCtrlZ});
    EXPECT_EQ(f.shown(), QStringLiteral("abcde"));
    EXPECT_EQ(f.get->value, Value("abcde"));
    EXPECT_FALSE(f.get->isChanged());

    // The other names of the same keys.
    f.cursorTo(1);
    f.keys({key::ShiftRight, key::CtrlIns});
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("a"));
    f.keys({key::ShiftDel});
    EXPECT_EQ(f.shown(), QStringLiteral("bcde "));
    f.keys({key::End, key::ShiftIns});
    EXPECT_EQ(f.shown(), QStringLiteral("bcdea"));
    f.keys({kCtrlU});
    EXPECT_EQ(f.shown(), QStringLiteral("abcde"));
}

// A paste takes at most as many characters as the mark or the free places hold. Three marked from
// 2 take "abc" from "abcdef", and the caret ends at 5. At 9 of "abcdefgh  " only "12" fits,
// leaving the caret at 11. Breaks become one blank each, so the 17-character name leaves the caret
// at 18. The marked range "bcd" takes "1 2" from "1 2 3".
TEST(XbpGetTest, PastingTakesAsManyCharactersAsTheMarkAndThePictureAllow) {
    struct Case {
        const char* what;
        bool insert;
        Value initial;
        std::optional<QString> picture;
        int at;
        int marked;  // characters marked rightwards from `at`
        QString clipboard;
        QString shown;
        int pos;
    };
    const QString ten(10, u'X');
    const QString name = QStringLiteral("Иван Петров ул. 1");
    const Case cases[] = {
        {"six over three marked", false, Value("0123456789"), ten, 2, 3, "abcdef", "0abc456789", 5},
        {"six over the cursor mark", false, Value("ab        "), ten, 3, 1, "abcdef", "ababcdef  ", 9},
        {"six at a caret", true, Value("ab        "), ten, 3, 0, "abcdef", "ababcdef  ", 9},
        {"more than fits: cursor past the end", true, Value("abcdefgh  "), ten, 9, 0, "123456", "abcdefgh12",
         11},
        {"characters the picture refuses", true, Value("      "), "999999", 1, 0, "1a2.3", "123   ", 4},
        // A tab, a line break and CR LF each become one blank: in a document's
        // field, in the new firm's name (no picture) and over a marked range.
        {"breaks in a text field", true, Value(QString(26, u' ')), QString(26, u'X'), 1, 0,
         QStringLiteral("Иван\tПетров\r\nул. 1"), text::padR(name, 26), 18},
        {"breaks in a field without picture", true, Value(QString(50, u' ')), std::nullopt, 1, 0,
         QStringLiteral("Иван\tПетров\r\nул. 1"), text::padR(name, 50), 18},
        {"breaks in overwrite mode", false, Value(QString(26, u' ')), QString(26, u'X'), 1, 1,
         QStringLiteral("Иван\rПетров\nул. 1"), text::padR(name, 26), 18},
        {"breaks over a marked range", true, Value("abcdefgh  "), ten, 2, 3, QStringLiteral("1\r\n2\t3"),
         "a1 2efgh  ", 5},
        // Refused as before: what no key types.
        {"characters outside the code page", true, Value(QString(10, u' ')), ten, 1, 0,
         QStringLiteral("a中b😀c"), "abc       ", 4},
        {"other control characters", true, Value(QString(10, u' ')), ten, 1, 0,
         QStringLiteral("a\x01"
                        "b\x7f"
                        "c"),
         "abc       ", 4},
        {"an empty text deletes the mark", true, Value("abcde"), "XXXXX", 2, 2, "", "ade  ", 2},
    };
    for (const Case& c : cases) {
        InsertMode mode(c.insert);
        Field f(c.initial, c.picture);
        f.cursorTo(c.at);
        // In overwrite mode a single marked character is the cursor's own mark, so a mark is set
        // only when it is wider, or in insert mode.
        if (c.marked > 1 || (c.insert && c.marked == 1)) {
            f.get->setMarked(c.at, c.at + c.marked);
        }
        setClipboard(c.clipboard);
        f.keys({kCtrlV});
        EXPECT_EQ(f.shown(), c.shown) << c.what;
        EXPECT_EQ(f.pos(), c.pos) << c.what;
    }
}

// Mime data holding no text means there is nothing to paste. The field and its value stay as they
// were.
TEST(XbpGetTest, PastingWithNoTextOnTheClipboardChangesNothing) {
    InsertMode mode(true);
    Field f(Value("abcde"), QString(5, u'X'));
    f.cursorTo(2);
    f.get->setMarked(2, 4);
    QApplication::clipboard()->setMimeData(new QMimeData);
    f.keys({kCtrlV});
    EXPECT_EQ(f.shown(), QStringLiteral("abcde"));
    EXPECT_EQ(f.get->value, Value("abcde"));
}

// A number pasted into a numeric field replaces the field's number whole, as
// typing its text into the emptied field gives it, or is refused whole with a
// tone and the field stays as it was. Both clipboard keys, through the window:
// after a click into the field (the number it shows waits to be replaced) and
// with the caret moved inside that number.
TEST(XbpGetTest, APastedNumberGivesTheNumberItsTextSaysOrNothing) {
    // Every row runs four times: clicked or with the caret inside the number, each with both paste
    // keys. An accepted paste sounds no tone. Digit groups parted by a blank are joined, as "1
    // 234" gives 1234. "12 345 678 901" is still refused, because its 11 digits do not fit ten
    // places.
    InsertMode mode(true);
    const QString amount = QStringLiteral("99999999.99");
    const QString whole(10, u'9');
    const struct {
        QString clipboard;
        QString picture;
        std::optional<Value> value;  // nothing: refused
    } cases[] = {
        {"1234.56", amount, Value(1234.56)},
        {"1234,56", amount, Value(1234.56)},
        {"1234.5", amount, Value(1234.5)},
        {"1234", amount, Value(1234)},
        {"1234", whole, Value(1234)},
        {"\r\n1234.56\r\n", amount, Value(1234.56)},  // a copied cell brings its line break
        {"-45", whole, Value(-45)},                   // a minus in front, as it is typed
        {"1234.56", whole, std::nullopt},             // decimals in a whole number
        {"12a34", amount, std::nullopt},
        {"12a34", whole, std::nullopt},
        {"12中34", amount, std::nullopt},     // a character no key types is a sign as well
        {"123456789", amount, std::nullopt},  // nine digits for eight places
        {"12345678901", whole, std::nullopt},
        {"1234.567", amount, std::nullopt},       // three decimals for two places
        {"1.234,56", amount, std::nullopt},       // two decimal points
        {"1 234", amount, Value(1234)},           // digit groups apart: the blank is left out
        {"12 345 678 901", whole, std::nullopt},  // still eleven digits for ten places
        {"1 234,5 6", amount, std::nullopt},      // a blank among the decimals
        {"1 ,5", amount, std::nullopt},           // a blank between no two digits
        {"+12", amount, std::nullopt},
        {"4-5", whole, std::nullopt},
        {".", amount, std::nullopt},  // no digit at all
    };
    for (const auto& c : cases) {
        for (bool clicked : {true, false}) {
            for (const auto& k : pasteKeys) {
                SCOPED_TRACE("\"" + c.clipboard.toStdString() + "\" into " + c.picture.toStdString() +
                             (clicked ? ", clicked into, " : ", caret inside, ") + k.name);
                // The field starts at 75.0. Each branch below gives it focus in its own way before
                // pasting.
                Field f(Value(75.0), c.picture, false);
                QWidget* window = f.dialog.window();
                if (clicked) {
                    guitest::clickThroughWindow(f.get->widget());
                    ASSERT_TRUE(f.get->Get->hasFocus());
                    // A click sets clearFlag, meaning the shown number waits to be replaced whole.
                    // A caret moved by keys clears the flag.
                    EXPECT_TRUE(f.get->Get->clearFlag());
                } else {
                    f.takeFocus();
                    // Between the "7" and the "5".
                    guitest::keyboardKey(window, Qt::Key_Home);
                    // indexOf is 0-based, so adding 2 gives the 1-based position of the "5", the
                    // place between the 7 and the 5. Home puts the caret at 1, so five minus one
                    // Right presses reach it.
                    const int five = int(f.shown().indexOf(QStringLiteral("75"))) + 2;
                    for (int i = 1; i < five; ++i) guitest::keyboardKey(window, Qt::Key_Right);
                    ASSERT_EQ(f.pos(), five);
                    EXPECT_FALSE(f.get->Get->clearFlag());
                }
                const QString before = f.shown();
                const int tones = xb::tonesSounded();
                setClipboard(c.clipboard);
                guitest::keyboardKey(window, k.key, k.modifier);
                if (c.value) {
                    EXPECT_EQ(f.get->value, *c.value);
                    EXPECT_EQ(xb::tonesSounded(), tones);
                    continue;
                }
                EXPECT_EQ(f.shown(), before);
                EXPECT_EQ(f.get->value, Value(75.0));
                // A refused paste leaves the text and value unchanged and sounds exactly one tone.
                EXPECT_EQ(xb::tonesSounded(), tones + 1) << "the refusal is heard";
                if (clicked) {
                    // The next key still replaces the number, as it would have.
                    guitest::keyboardType(window, "9");
                    // The refusal keeps clearFlag set, so "9" replaces 75 whole and gives 9.
                    EXPECT_EQ(f.get->value, Value(9));
                }
            }
        }
    }
}

// A paste puts in what typing its text would. Into a date or a text it stops
// where the keys would stop, at the field's last place, and what is left over
// is refused with a tone; a whole date replaces the date wherever a click
// left the caret in it; a letter written with a combining mark comes in as
// the letter; an amount's digit groups may stand apart. Every row through
// both clipboard keys, delivered to the window.
TEST(XbpGetTest, APasteGivesWhatTypingItsTextWouldAndAWholeDateReplacesTheDate) {
    InsertMode mode(true);
    // Home: focus, then End and Home to reach place 1. ClickedInside: a mouse click inside the old
    // date, at place 5. Clicked: a click through the window. MarkedWhole: the date marked from 1
    // to 11.
    enum class Caret { Home, ClickedInside, Clicked, MarkedWhole };
    const QString date = QStringLiteral("@D");
    const QString text30(30, u'X');
    const QString amount = QStringLiteral("99999999.99");
    const Value blank30(QString(30, u' '));
    const Value newYear(QDate(2026, 1, 1));
    const Value dec15(QDate(2026, 12, 15));
    const Value dec20(QDate(2026, 12, 20));
    const QString name = QStringLiteral("Ivan Petrov Ivanov, gr. Sofia ul. Vitosha 1");
    // These checks pin down the name so that a 30-place cut falls right after a blank, with
    // characters left over to refuse.
    ASSERT_EQ(name.size(), 43);
    ASSERT_EQ(name.at(29), u' ');  // the thirtieth place takes a blank, and more follows
    // Worked rows: "15.12.2026 10:30" at Home takes the date and refuses the time with one tone. A
    // whole date replaces the old one from the click at 5 without a tone. "31.02.2026" keeps the
    // old date and sounds one tone. "И" followed by a combining breve comes in as "Й". No-break
    // spaces may part an amount's digit groups.
    const struct {
        const char* what;
        Value initial;
        QString picture;
        Caret caret;
        QString clipboard;
        Value value;
        int tones;
    } rows[] = {
        {"a date and a time, at Home", newYear, date, Caret::Home, "15.12.2026 10:30", dec15, 1},
        {"a table's row, at Home", newYear, date, Caret::Home, "20.12.2026\t1234.50", dec20, 1},
        {"ten digits, at Home", newYear, date, Caret::Home, "1512202699", dec15, 1},
        {"43 characters into 30 places", blank30, text30, Caret::Clicked, name, Value(name.left(30)), 1},
        {"a whole date, the caret inside the old one", newYear, date, Caret::ClickedInside, "20.12.2026",
         dec20, 0},
        {"a whole date without points", newYear, date, Caret::ClickedInside, "15122026", dec15, 0},
        {"a whole date with slashes", newYear, date, Caret::ClickedInside, "15/12/2026", dec15, 0},
        {"a whole date of a two-digit year, blanks around", newYear, date, Caret::ClickedInside,
         " 15.12.26\r\n", dec15, 0},
        {"a whole date the calendar lacks", newYear, date, Caret::ClickedInside, "31.02.2026", newYear, 1},
        {"decomposed letters", blank30, text30, Caret::Clicked, QStringLiteral("\u0418\u0306ордан"),
         Value(text::padR(QStringLiteral("Йордан"), 30)), 0},
        {"an amount in digit groups", Value(75.0), amount, Caret::Clicked, "1 234,56", Value(1234.56), 0},
        {"digit groups apart by no-break spaces", Value(75.0), amount, Caret::Clicked,
         QStringLiteral("1\u00a0234\u00a0567,89"), Value(1234567.89), 0},
        // As before: a date marked whole, and an amount whose separators say
        // two things.
        {"the date marked whole", newYear, date, Caret::MarkedWhole, "15.12.2026", dec15, 0},
        {"a point and a comma", Value(75.0), amount, Caret::Clicked, "1.234,56", Value(75.0), 1},
    };
    for (const auto& r : rows) {
        for (const auto& k : pasteKeys) {
            SCOPED_TRACE(std::string(r.what) + ", " + k.name);
            Field f(r.initial, r.picture, false);
            QWidget* window = f.dialog.window();
            auto* line = static_cast<QLineEdit*>(f.get->widget());
            switch (r.caret) {
                case Caret::Home:
                    f.takeFocus();
                    // End and then Home put the caret on place 1, wherever taking the focus left
                    // it.
                    guitest::keyboardKey(window, Qt::Key_End);
                    guitest::keyboardKey(window, Qt::Key_Home);
                    ASSERT_EQ(f.pos(), 1);
                    break;
                case Caret::ClickedInside: {
                    // Between "01.0" and "1.2026".
                    const QPoint at(line->contentsRect().left() + line->textMargins().left() + 2 +
                                        line->fontMetrics().horizontalAdvance(QStringLiteral("01.0")),
                                    line->height() / 2);
                    // The click goes to the window's handle at the line's mapped point, so it
                    // takes the same path as a real click.
                    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, line->mapTo(window, at));
                    settle();
                    ASSERT_TRUE(f.get->Get->hasFocus());
                    ASSERT_EQ(f.pos(), 5);
                    break;
                }
                case Caret::Clicked:
                    guitest::clickThroughWindow(line);
                    ASSERT_TRUE(f.get->Get->hasFocus());
                    break;
                case Caret::MarkedWhole:
                    f.takeFocus();
                    guitest::keyboardKey(window, Qt::Key_Home);
                    guitest::keyboardKey(window, Qt::Key_End, Qt::ShiftModifier);
                    ASSERT_EQ(f.marked(), QPoint(1, 11));
                    break;
            }
            const int tones = xb::tonesSounded();
            setClipboard(r.clipboard);
            guitest::keyboardKey(window, k.key, k.modifier);
            EXPECT_EQ(f.get->value, r.value);
            // What the field shows is what it holds.
            const QString shown = InvisibleGet::transform(r.value, r.picture);
            // A number's shown text is compared without trailing blanks, and a date or text is
            // compared as transform gives it.
            EXPECT_EQ(f.shown(), r.value.isNumber() ? text::rTrim(shown) : shown);
            EXPECT_EQ(xb::tonesSounded() - tones, r.tones);
            // A paste that filled the field leaves the caret where typing
            // would: past the last place, where the next key is refused.
            const bool full = (r.value.isDate() && r.value != r.initial) || r.clipboard == name;
            if (full) {
                guitest::keyboardType(window, "7");
                EXPECT_EQ(f.shown(), shown) << "the field is full";
            }
        }
    }
}

// Each passed key reaches the owner alone. The value the owner sees already holds the typed "42"
// padded to "42 ", so the value is updated before the hand-off. None of the used keys reaches the
// owner. The clipboard holds "9" so that Ctrl+V has a digit the 999 picture accepts.
TEST(XbpGetTest, KeysTheFieldDoesNotUseReachTheOwnerAfterValueIsUpdated) {
    InsertMode mode(true);
    const QList<int> passed = {key::Enter,  key::Esc, key::Up,    key::Down,     key::PgDn,     key::F1,
                               key::CtrlF1, key::F2,  key::AltF9, key::CtrlLeft, key::CtrlRight};
    for (int k : passed) {
        Field f(Value("   "), QStringLiteral("999"));
        f.type(QStringLiteral("42"));
        f.keys({k});
        ASSERT_EQ(f.ownerKeys, QList<int>{k}) << xb::keyName(k).toStdString();
        EXPECT_EQ(f.ownerValues.first(), Value("42 ")) << xb::keyName(k).toStdString();
    }
    const QList<int> used = {
        '7',      key::Left,         key::Right, key::Home, key::End, key::Del, key::Backspace,
        key::Ins, key::ShiftLeft,    kCtrlC,     kCtrlV,    kCtrlX,   kCtrlZ,   20,
        25,       key::CtrlBackspace};
    for (int k : used) {
        Field f(Value("123"), QStringLiteral("999"));
        setClipboard(QStringLiteral("9"));
        f.keys({k});
        EXPECT_TRUE(f.ownerKeys.isEmpty()) << xb::keyName(k).toStdString();
    }
}

// The owner sees Tab with the value "5  " first, and only then does the focus move on to the next
// field.
TEST(XbpGetTest, TabMovesOnAfterTheOwnerSawTheValue) {
    InsertMode mode(true);
    Field f(Value("   "), QStringLiteral("999"));
    auto* next = new XbpGet(f.dialog.area(), nullptr, QPointF(10, 50), QSizeF(100, 24));
    Value nextValue("x");
    next->dataLink = xb::bindTo(nextValue);
    next->create();
    f.type(QStringLiteral("5"));
    f.keys({key::Tab});
    EXPECT_EQ(f.ownerKeys, QList<int>{key::Tab});
    EXPECT_EQ(f.ownerValues.first(), Value("5  "));
    EXPECT_TRUE(next->hasInputFocus());
    EXPECT_FALSE(f.get->Get->hasFocus());
}

// With F1_Func set, F1 stores the buffer in the variable named by Get_Var and runs the expression.
// The result then becomes both buffer and value, and F1 does not reach the owner.
TEST(XbpGetTest, F1RunsItsExpressionOnTheBufferWhenOneIsSet) {
    InsertMode mode(true);
    Field f(Value("abc  "), QString(5, u'X'));
    f.get->F1_Func = QStringLiteral("Upper(cTyped)");
    f.get->Get_Var = QStringLiteral("cTyped");
    f.keys({key::F1});
    EXPECT_EQ(vars::Store::global().get(QStringLiteral("cTyped")), Value("abc  "));
    EXPECT_EQ(f.shown(), QStringLiteral("ABC  "));
    EXPECT_EQ(f.get->value, Value("ABC  "));
    EXPECT_TRUE(f.ownerKeys.isEmpty());
    // pSelf exists only while Keyboard runs, so it is gone once F1 has been handled.
    EXPECT_FALSE(vars::Store::global().exists(QStringLiteral("pSelf")));  // only while Keyboard runs
    // The global store outlives the test, so the variable is released here.
    vars::Store::global().release(QStringLiteral("cTyped"));

    // The expression can name the field through pSelf.
    bool sawSelf = false;
    // The registered function checks that pSelf holds this field, and its result replaces the
    // buffer. It is removed at the end so that no other test sees it.
    expr::Registry::global().add(QStringLiteral("TestSeesSelf"), [&](QList<Value>&) {
        sawSelf = vars::Store::global().get(QStringLiteral("pSelf")).objectAs<XbpGet>() == f.get;
        return expr::Result::success(Value("x    "));
    });
    f.get->F1_Func = QStringLiteral("TestSeesSelf()");
    f.keys({key::F1});
    EXPECT_TRUE(sawSelf);
    EXPECT_EQ(f.shown(), QStringLiteral("x    "));
    expr::Registry::global().remove(QStringLiteral("TestSeesSelf"));
}

// A field that is not editable hands typed characters, Del and Ctrl+V to the owner and leaves its
// text as it was. Marking and Ctrl+C still work: from place 1, Shift+Right marks "a", and "a" is
// copied.
TEST(XbpGetTest, AFieldThatIsNotEditablePassesEditingKeysOnButStillCopies) {
    InsertMode mode(true);
    Field f(Value("abc"), QStringLiteral("XXX"));
    f.get->setEditable(false);
    f.type(QStringLiteral("z"));
    f.keys({key::Del, kCtrlV});
    EXPECT_EQ(f.shown(), QStringLiteral("abc"));
    EXPECT_EQ(f.ownerKeys, (QList<int>{'z', key::Del, kCtrlV}));
    f.keys({key::ShiftRight, kCtrlC});
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("a"));
}

// The engine's buffer length comes from the picture once the field is created, so 10 replaces the
// 3 set before. Typed keys change only value. GetData(false) also writes the bound variable but
// leaves original, and GetData() writes both. Undo goes back to original and leaves the caret at
// 1, so the next "x" lands in front.
TEST(XbpGetTest, DataFlowsBetweenTheBoundVariableValueAndOriginal) {
    InsertMode mode(true);
    Value bound("abc");
    guitest::ShownDialog d;
    auto* f = new XbpGet(d.area(), nullptr, QPointF(10, 10), QSizeF(200, 24));
    f->dataLink = xb::bindTo(bound);
    f->setBufferLength(3);
    f->setPicture(Value(QString(10, u'X')));
    f->setPicture(Value(42));  // not a text: ignored
    EXPECT_EQ(f->picture(), QString(10, u'X'));
    f->create();
    EXPECT_EQ(f->bufferLength(), 10);  // the engine's buffer length replaces the owner's
    EXPECT_EQ(f->value, Value("abc"));
    EXPECT_EQ(f->original, Value("abc"));
    EXPECT_TRUE(f->editBuffer().isEmpty());  // nothing is shown before SetData
    f->SetData();
    EXPECT_EQ(f->editBuffer(), QStringLiteral("abc       "));

    f->widget()->setFocus(Qt::OtherFocusReason);
    settle();
    f->Keyboard(key::End);
    // Keyboard takes code page 1251 codes, so the character is converted first.
    f->Keyboard(text::toCp1251(u'd'));
    EXPECT_EQ(f->value, Value("abcd      "));
    EXPECT_EQ(bound, Value("abc"));
    EXPECT_EQ(f->GetData(false), Value("abcd      "));
    EXPECT_EQ(bound, Value("abcd      "));
    EXPECT_EQ(f->original, Value("abc"));  // GetData(false) leaves original
    f->Undo();
    EXPECT_EQ(f->editBuffer(), QStringLiteral("abc       "));
    EXPECT_EQ(f->value, Value("abc"));

    f->Keyboard(text::toCp1251(u'x'));
    EXPECT_EQ(f->GetData(), Value("xabc      "));
    EXPECT_EQ(f->original, Value("xabc      "));
    EXPECT_FALSE(f->isChanged());

    // SetData(x) shows x; with ValidGet false original stays, so Undo goes back past it.
    f->SetData(Value("new"));
    EXPECT_EQ(f->editBuffer(), QStringLiteral("new       "));
    EXPECT_EQ(f->original, Value("xabc      "));
    f->Undo();
    EXPECT_EQ(f->value, Value("xabc      "));
    f->ValidGet = true;
    f->SetData(Value("other"));
    EXPECT_EQ(f->original, Value("other"));

    // SetData() reads the link; SetData(nothing) sets nothing.
    bound = Value("link");
    f->SetData();
    EXPECT_EQ(f->value, Value("link"));
    // An empty Value makes the value nil and never writes the bound variable.
    f->SetData(Value());
    EXPECT_TRUE(f->value.isNil());
    EXPECT_EQ(bound, Value("link"));

    // A picture given after creation takes effect at once.
    f->SetData(Value("abcdef"));
    // A picture set after creation trims the buffer at once to its three places, so "abcdef"
    // becomes "abc".
    f->setPicture(Value(QStringLiteral("999")));
    EXPECT_EQ(*f->Get->buffer(), QStringLiteral("abc"));
}

// Three cases. In the first, "3102" makes a bad date, and postValidate refuses it and undoes it,
// so both value and bound stay empty. In the second, emptying a field that held a date counts as
// bad, and postValidate restores 1 May 2024. In the third, "02" over "01.05.2024" is valid.
// postValidate runs postBlock with the field and writes the bound variable through GetData(false),
// leaving original as it was.
TEST(XbpGetTest, BadDatesAndPostValidation) {
    InsertMode mode(true);
    {
        Field f(Value(QDate()), QStringLiteral("@D"));
        EXPECT_FALSE(f.get->badDate());
        f.type(QStringLiteral("3102"));
        EXPECT_TRUE(f.get->badDate());  // "31.02.    "
        EXPECT_FALSE(f.get->postValidate());
        EXPECT_EQ(f.get->value, Value(QDate()));  // undone
        EXPECT_TRUE(f.bound.toDate().isNull());
    }
    {
        Field f(Value(QDate(2024, 5, 1)), QStringLiteral("@D"), false);
        EXPECT_FALSE(f.get->badDate());
        f.get->SetData(Value(QDate()));  // emptied while it held a date
        EXPECT_TRUE(f.get->badDate());
        EXPECT_FALSE(f.get->postValidate());
        EXPECT_EQ(f.get->value, Value(QDate(2024, 5, 1)));
    }
    {
        Field f(Value(QDate(2024, 5, 1)), QStringLiteral("@D"));
        f.type(QStringLiteral("02"));
        bool blockRan = false;
        f.get->postBlock = [&](XbpGet* field) {
            blockRan = field == f.get;
            return true;
        };
        EXPECT_TRUE(f.get->postValidate());
        EXPECT_TRUE(blockRan);
        EXPECT_EQ(f.bound, Value(QDate(2024, 5, 2)));  // GetData(false): the variable, not original
        EXPECT_EQ(f.get->original, Value(QDate(2024, 5, 1)));
    }
}

// A controller that records every key it gets and reports it as handled. Its postValidate answers
// with valid.
class RefusingController : public XbpGetController {
  public:
    bool keyboard(int key) override {
        keys << key;
        return true;
    }
    bool postValidate() override { return valid; }
    QList<int> keys;
    bool valid = false;
};

// doPostValidate makes leaving the field ask the controller. While the controller refuses,
// ValidGet stays false, the focus stays, and all three characters are marked as (1,4). Once it
// accepts, the field lets the focus go.
TEST(XbpGetTest, AControllerThatRefusesKeepsTheFieldWithAllItsTextMarked) {
    InsertMode mode(true);
    Field f(Value("abc"), QStringLiteral("XXX"));
    RefusingController controller;
    controller.doPostValidate = true;
    f.get->controller = &controller;
    auto* other = new XbpGet(f.dialog.area(), nullptr, QPointF(10, 50), QSizeF(100, 24));
    Value otherValue("x");
    other->dataLink = xb::bindTo(otherValue);
    other->create();
    other->widget()->setFocus(Qt::OtherFocusReason);
    settle();
    EXPECT_FALSE(f.get->ValidGet);
    EXPECT_TRUE(f.get->hasInputFocus());
    EXPECT_EQ(f.marked(), QPoint(1, 4));

    controller.valid = true;
    other->widget()->setFocus(Qt::OtherFocusReason);
    settle();
    EXPECT_TRUE(f.get->ValidGet);
    EXPECT_FALSE(f.get->Get->hasFocus());
    // Without engine focus the keys go to the controller only.
    f.get->Keyboard('q');
    EXPECT_EQ(controller.keys, QList<int>{'q'});
    EXPECT_TRUE(f.ownerKeys.isEmpty());
    // The controller is a local object that is destroyed before the field, so the field's pointer
    // to it is cleared first.
    f.get->controller = nullptr;
}

// Only the text of a key press edits the field. A character outside the code page sounds one tone.
// Shift alone does nothing, and a digit refused by the AAA picture sounds no tone. The result is
// "bГ ", and Ctrl+Z undoes it back to blanks.
TEST(XbpGetTest, RealKeyPressesReachTheEngineAndNothingElseEditsTheField) {
    InsertMode mode(true);
    Field f(Value("   "), QStringLiteral("AAA"));
    QWidget* w = f.get->widget();
    const int tones = xb::tonesSounded();
    guitest::pressKey(w, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    guitest::pressKey(w, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("中"));  // no key code
    EXPECT_EQ(xb::tonesSounded(), tones + 1) << "a character outside the code page is refused aloud";
    guitest::pressKey(w, Qt::Key_Shift, Qt::ShiftModifier);                // no key code, and no character
    guitest::pressKey(w, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));  // refused by the picture
    guitest::pressKey(w, 0x0413, Qt::NoModifier, QStringLiteral("Г"));
    EXPECT_EQ(f.shown(), QStringLiteral("bГ "));
    EXPECT_EQ(xb::tonesSounded(), tones + 1);
    guitest::pressKey(w, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.shown(), QStringLiteral("   "));
}

// A right click only takes the focus and leaves the text unchanged. A left click at the width of
// "abc", plus the margins and 2, puts the caret at 4, so Del removes the "d".
TEST(XbpGetTest, MouseClicksPlaceTheCursorAndARightClickOnlyTakesTheFocus) {
    InsertMode mode(true);
    Field f(Value("abcdef"), QString(6, u'X'), false);
    auto* line = static_cast<QLineEdit*>(f.get->widget());
    QTest::mouseClick(line, Qt::RightButton, Qt::NoModifier, QPoint(5, 12));
    settle();
    EXPECT_TRUE(f.get->hasInputFocus());
    EXPECT_EQ(f.shown(), QStringLiteral("abcdef"));

    // Between the third and the fourth character.
    const QMargins m = line->textMargins();
    const int x = line->contentsRect().left() + m.left() + 2 +
                  line->fontMetrics().horizontalAdvance(QStringLiteral("abc"));
    QTest::mouseClick(line, Qt::LeftButton, Qt::NoModifier, QPoint(x, line->height() / 2));
    settle();
    EXPECT_EQ(f.pos(), 4);
    f.keys({key::Del});
    EXPECT_EQ(f.shown(), QStringLiteral("abcef "));
}

// A click far into the trailing blanks puts the caret right after the last non-blank character.
// Inner blanks count, so "c" goes after "a b". A full field puts the caret past its end, and
// typing there changes nothing.
TEST(XbpGetTest, AClickInTheBlanksAfterATextPutsTheCursorAfterItsLastCharacter) {
    InsertMode mode(true);
    const struct {
        QString initial;
        QString typed;
        QString shown;
    } cases[] = {
        {QString(20, u' '), QStringLiteral("bc"), QStringLiteral("bc") + QString(18, u' ')},
        {QStringLiteral("a b") + QString(17, u' '), QStringLiteral("c"),
         QStringLiteral("a bc") + QString(16, u' ')},
        // A full field: the cursor after the last character, where nothing more fits.
        {QString(20, u'a'), QStringLiteral("b"), QString(20, u'a')},
    };
    for (const auto& c : cases) {
        Field f(Value(c.initial), std::nullopt, false);
        auto* line = static_cast<QLineEdit*>(f.get->widget());
        // Far to the right of what the field holds.
        QTest::mouseClick(line, Qt::LeftButton, Qt::NoModifier,
                          QPoint(line->width() - 10, line->height() / 2));
        settle();
        // Every press sends the same key code. The character typed comes from the text given with
        // each press.
        for (QChar ch : c.typed) guitest::pressKey(line, Qt::Key_B, Qt::NoModifier, QString(ch));
        settle();
        EXPECT_EQ(f.shown(), c.shown) << c.initial.toStdString();
    }
}

}  // namespace
