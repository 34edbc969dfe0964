/*
 * Checks that Qt key presses and the system's integer key codes convert into each other. keyTable,
 * rebuilt for each test, pairs a Qt key, its modifiers and the text Qt would attach with the
 * expected code. The first test converts each row forward. The second turns each code into a Qt
 * press and back again. The third presses every row's key in a shown dialog and compares what the
 * drawing area's callback receives.
 */
#include <gtest/gtest.h>

#include "common/GuiTestSupport.h"
#include "common/QtPrinters.h"

namespace {

// One table row holds the Qt key and modifiers of a press, the text Qt would attach (empty for
// keys without a character), and the code the system must report.
struct KeyCase {
    int qtKey;
    Qt::KeyboardModifiers mods;
    QString text;
    int code;
};

// Builds a one-character string from a UTF-16 unit, for control characters and Cyrillic letters
// that have no handy literal.
QString ch(char16_t c) {
    return QString(QChar(c));
}

// Every key code the system names, with the Qt key press that makes it.
QList<KeyCase> keyTable() {
    const auto none = Qt::NoModifier;
    const auto shift = Qt::ShiftModifier;
    const auto ctrl = Qt::ControlModifier;
    const auto alt = Qt::AltModifier;
    // The modifier offsets can be read off the rows: Shift adds 131072 (Left 65573 becomes
    // 196645), Alt adds 262144 (F10 65657 becomes 327801) and Ctrl adds 524288 (Left becomes
    // 589861). Shift+Tab is 131072 + 9 and Ctrl+Backspace is 524288 + 127. Alt with a letter uses
    // 65536 plus the capital's code, so Alt+A is 262144 + 65536 + 65. The codes 43, 13 and 26 each
    // appear in two rows.
    QList<KeyCase> t = {
        // printable characters: their byte in code page 1251
        {Qt::Key_M, shift, QStringLiteral("M"), 77},
        {Qt::Key_M, none, QStringLiteral("m"), 109},
        {0x41C, shift, ch(0x41C), 204},  // Cyrillic capital Em
        {0x41C, none, ch(0x43C), 236},   // Cyrillic small em
        {Qt::Key_Plus, shift, QStringLiteral("+"), 43},
        {Qt::Key_Plus, Qt::KeypadModifier, QStringLiteral("+"), 43},
        {Qt::Key_Minus, none, QStringLiteral("-"), 45},
        {Qt::Key_Asterisk, shift, QStringLiteral("*"), 42},
        {Qt::Key_Period, none, QStringLiteral("."), 46},
        {Qt::Key_Comma, none, QStringLiteral(","), 44},
        {Qt::Key_Space, none, QStringLiteral(" "), 32},
        {Qt::Key_5, none, QStringLiteral("5"), 53},
        {0x401, shift, ch(0x401), 168},  // Yo: 0xA8
        // Ctrl with a letter
        {Qt::Key_A, ctrl, ch(1), 1},
        {Qt::Key_C, ctrl, ch(3), 3},
        {Qt::Key_E, ctrl, ch(5), 5},
        {Qt::Key_P, ctrl, ch(16), 16},
        {Qt::Key_T, ctrl, ch(20), 20},
        {Qt::Key_U, ctrl, ch(21), 21},
        {Qt::Key_V, ctrl, ch(22), 22},
        {Qt::Key_X, ctrl, ch(24), 24},
        {Qt::Key_Y, ctrl, ch(25), 25},
        {Qt::Key_Z, ctrl, ch(26), 26},
        {Qt::Key_Z, ctrl | shift, ch(26), 26},
        // keys with character codes
        {Qt::Key_Escape, none, ch(27), 27},
        {Qt::Key_Return, none, QStringLiteral("\r"), 13},
        {Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r"), 13},
        {Qt::Key_Backspace, none, QStringLiteral("\b"), 8},
        {Qt::Key_Tab, none, QStringLiteral("\t"), 9},
        {Qt::Key_Backtab, shift, QString(), 131081},
        {Qt::Key_Backspace, ctrl, ch(127), 524415},
        // other keys: 65536 + virtual-key code (+ modifiers)
        {Qt::Key_Left, none, QString(), 65573},
        {Qt::Key_Up, none, QString(), 65574},
        {Qt::Key_Right, none, QString(), 65575},
        {Qt::Key_Down, none, QString(), 65576},
        {Qt::Key_Home, none, QString(), 65572},
        {Qt::Key_End, none, QString(), 65571},
        {Qt::Key_PageUp, none, QString(), 65569},
        {Qt::Key_PageDown, none, QString(), 65570},
        {Qt::Key_Insert, none, QString(), 65581},
        {Qt::Key_Delete, none, QString(), 65582},
        {Qt::Key_F1, none, QString(), 65648},
        {Qt::Key_F2, none, QString(), 65649},
        {Qt::Key_F3, none, QString(), 65650},
        {Qt::Key_F4, none, QString(), 65651},
        {Qt::Key_F6, none, QString(), 65653},
        {Qt::Key_F10, none, QString(), 65657},
        {Qt::Key_Left, shift, QString(), 196645},
        {Qt::Key_Right, shift, QString(), 196647},
        {Qt::Key_Home, shift, QString(), 196644},
        {Qt::Key_End, shift, QString(), 196643},
        {Qt::Key_Insert, shift, QString(), 196653},
        {Qt::Key_Delete, shift, QString(), 196654},
        {Qt::Key_Left, ctrl, QString(), 589861},
        {Qt::Key_Right, ctrl, QString(), 589863},
        {Qt::Key_Insert, ctrl, QString(), 589869},
        {Qt::Key_F1, ctrl, QString(), 589936},
        {Qt::Key_F9, alt, QString(), 327800},
        {Qt::Key_F10, alt, QString(), 327801},
        {Qt::Key_Down, alt, QString(), 327720},
        {Qt::Key_A, alt, QStringLiteral("a"), 327745},
        {Qt::Key_Z, alt, QStringLiteral("z"), 327770},
        {Qt::Key_F, alt, QStringLiteral("f"), 327750},
    };
    return t;
}

TEST(KeyCodesTest, QtKeyPressesGiveTheSystemsCodes) {
    for (const KeyCase& c : keyTable()) {
        const QKeyEvent e(QEvent::KeyPress, c.qtKey, c.mods, c.text);
        // On failure the message names the expected code through keyName, which is easier to read
        // than the number.
        EXPECT_EQ(xb::keyCode(e), c.code) << "expected " << xb::keyName(c.code).toStdString();
    }
    // A modifier alone, and a character outside code page 1251, have no code.
    EXPECT_EQ(xb::keyCode(QKeyEvent(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier)), 0);
    // A press of Ctrl alone also yields 0, so a modifier pressed by itself produces no code.
    EXPECT_EQ(xb::keyCode(QKeyEvent(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier)), 0);
    // Omega has no byte in code page 1251, so it maps to 0 even though text is attached.
    EXPECT_EQ(xb::keyCode(QKeyEvent(QEvent::KeyPress, 0x3A9, Qt::NoModifier, ch(0x3A9))), 0);  // Omega
}

// qtKeyOf need not give back the row's own key. Rows that share a code, like Shift+Plus and keypad
// Plus for 43, only require that the press it builds converts back to the same code.
TEST(KeyCodesTest, EveryCodeMakesAKeyPressThatGivesItBack) {
    for (const KeyCase& c : keyTable()) {
        const xb::QtKeyPress p = xb::qtKeyOf(c.code);
        // ASSERT ends the test at the first code with no Qt key, because converting a zero key
        // back would only add noise.
        ASSERT_NE(p.qtKey, 0) << c.code;
        EXPECT_EQ(xb::keyCode(p.qtKey, p.modifiers, p.text), c.code) << c.code;
    }
    // Adding 1048576, which is above the largest modifier offset in the table, to Left's 65573
    // gives a value that qtKeyOf must reject with a zero key.
    EXPECT_EQ(xb::qtKeyOf(65536 + 0x25 + 1048576).qtKey, 0);  // not a key code
}

TEST(KeyCodesTest, KeysReachTheDrawingAreaCallbackAsCodes) {
    guitest::ShownDialog d;
    QList<int> seen;
    // The Part pointer is ignored; only the order and count of the codes matter in the comparison
    // below.
    d.area()->onKeyboard = [&](int key, xb::Part*) { seen << key; };
    QList<int> expected;
    for (const KeyCase& c : keyTable()) {
        if (c.code == xb::key::Tab || c.code == xb::key::ShiftTab) continue;  // they move the focus
        // keyTarget picks the focused widget when it lies inside this dialog, otherwise the
        // dialog's window, as the window system would.
        guitest::pressKey(guitest::keyTarget(d.window()), c.qtKey, c.mods, c.text);
        expected << c.code;
    }
    // pressKey sends a press and a release for each row, so equality requires exactly one callback
    // per pair, in table order.
    EXPECT_EQ(seen, expected);
}

}  // namespace
