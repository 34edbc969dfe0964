/*
 * Turns Qt key presses into the toolkit's single-number key codes and back, and names codes for
 * messages. keyCode first picks out the fixed codes (Shift+Tab, Ctrl+Backspace, Enter and the
 * like), then a typed character's code page 1251 byte. Otherwise it finds a Windows virtual-key
 * code from the keypad, kVkTable or, under X, the key's scan code, and adds the modifier flags to
 * it. qtKeyOf walks the same cases backwards, and keyName follows the same layout of bits.
 */
#include "platform/gui/KeyCodes.h"

#include <QGuiApplication>
#include <QHash>

#include "platform/text/Cp1251.h"

namespace xb {

namespace {

// One pair of kVkTable; a virtual-key code may appear in several pairs, since a key gives
// different Qt keys with and without Shift.
struct VkEntry {
    int qtKey;
    int vk;
};

// Qt keys and the Windows virtual-key codes of the same keys (US layout for
// punctuation: a shifted character has the code of its key).
const VkEntry kVkTable[] = {
    {Qt::Key_Backspace, 0x08},    {Qt::Key_Tab, 0x09},        {Qt::Key_Backtab, 0x09},
    {Qt::Key_Clear, 0x0C},        {Qt::Key_Return, 0x0D},     {Qt::Key_Enter, 0x0D},
    {Qt::Key_Pause, 0x13},        {Qt::Key_Escape, 0x1B},     {Qt::Key_Space, 0x20},
    {Qt::Key_PageUp, 0x21},       {Qt::Key_PageDown, 0x22},   {Qt::Key_End, 0x23},
    {Qt::Key_Home, 0x24},         {Qt::Key_Left, 0x25},       {Qt::Key_Up, 0x26},
    {Qt::Key_Right, 0x27},        {Qt::Key_Down, 0x28},       {Qt::Key_Select, 0x29},
    {Qt::Key_Print, 0x2C},        {Qt::Key_Insert, 0x2D},     {Qt::Key_Delete, 0x2E},
    {Qt::Key_Help, 0x2F},         {Qt::Key_Menu, 0x5D},       {Qt::Key_Sleep, 0x5F},
    {Qt::Key_Semicolon, 0xBA},    {Qt::Key_Colon, 0xBA},      {Qt::Key_Equal, 0xBB},
    {Qt::Key_Plus, 0xBB},         {Qt::Key_Comma, 0xBC},      {Qt::Key_Less, 0xBC},
    {Qt::Key_Minus, 0xBD},        {Qt::Key_Underscore, 0xBD}, {Qt::Key_Period, 0xBE},
    {Qt::Key_Greater, 0xBE},      {Qt::Key_Slash, 0xBF},      {Qt::Key_Question, 0xBF},
    {Qt::Key_QuoteLeft, 0xC0},    {Qt::Key_AsciiTilde, 0xC0}, {Qt::Key_BracketLeft, 0xDB},
    {Qt::Key_BraceLeft, 0xDB},    {Qt::Key_Backslash, 0xDC},  {Qt::Key_Bar, 0xDC},
    {Qt::Key_BracketRight, 0xDD}, {Qt::Key_BraceRight, 0xDD}, {Qt::Key_Apostrophe, 0xDE},
    {Qt::Key_QuoteDbl, 0xDE},     {Qt::Key_Exclam, 0x31},     {Qt::Key_At, 0x32},
    {Qt::Key_NumberSign, 0x33},   {Qt::Key_Dollar, 0x34},     {Qt::Key_Percent, 0x35},
    {Qt::Key_AsciiCircum, 0x36},  {Qt::Key_Ampersand, 0x37},  {Qt::Key_Asterisk, 0x38},
    {Qt::Key_ParenLeft, 0x39},    {Qt::Key_ParenRight, 0x30}, {Qt::Key_NumLock, 0x90},
    {Qt::Key_ScrollLock, 0x91},
};

// Keys of the numeric keypad that have codes of their own.
int keypadVk(int qtKey) {
    // With the keypad modifier, digit keys give the keypad's own range, so Key_5 gives 0x60 + 5 =
    // 0x65; Comma and Period share one code. 0 means the key has no keypad code, and the caller
    // falls back to virtualKeyOf.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return 0x60 + (qtKey - Qt::Key_0);
    switch (qtKey) {
        case Qt::Key_Asterisk:
            return 0x6A;
        case Qt::Key_Plus:
            return 0x6B;
        case Qt::Key_Minus:
            return 0x6D;
        case Qt::Key_Period:
        case Qt::Key_Comma:
            return 0x6E;
        case Qt::Key_Slash:
            return 0x6F;
        default:
            return 0;
    }
}

// The X keycodes (evdev) of the letter and digit keys, for keys that type a
// non-Latin character.
int scanCodeVk(quint32 scanCode) {
    // Indexed by scanCode - 10, so the comment ranges give the keycodes of each row; the zeros
    // fill the keycodes between rows and make them give 0, as do keycodes below 10 or above 58.
    static const char letters[] = {// 10..19: digit row
                                   '1', '2', '3', '4', '5', '6', '7', '8', '9', '0', 0, 0, 0, 0,
                                   // 24..33
                                   'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', 0, 0, 0, 0,
                                   // 38..46
                                   'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L', 0, 0, 0, 0, 0,
                                   // 52..58
                                   'Z', 'X', 'C', 'V', 'B', 'N', 'M'};
    if (scanCode < 10 || scanCode > 58) return 0;
    return letters[scanCode - 10];
}

// Keys that only change other keys: keyCode gives them 0, so pressing Ctrl or Shift alone reaches
// no part.
bool isModifierKey(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_Hyper_L:
        case Qt::Key_Hyper_R:
        case Qt::Key_CapsLock:
        case Qt::Key_Mode_switch:
            return true;
        default:
            return false;
    }
}

// Scan codes are read as X keycodes only on the xcb platform; the platform name is fixed for the
// run, so it is looked up once.
bool scanCodesAreXkb() {
    static const bool xcb = QGuiApplication::platformName() == QLatin1String("xcb");
    return xcb;
}

}  // namespace

// Qt's codes for A..Z and 0..9 already equal their virtual-key codes, and F1..F24 are consecutive
// in both, so F9 gives 0x70 + 8 = 0x78; everything else is looked up in kVkTable, hashed once on
// first use.
int virtualKeyOf(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey;  // 'A'..'Z'
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return qtKey;  // '0'..'9'
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 0x70 + (qtKey - Qt::Key_F1);
    static const QHash<int, int> table = [] {
        QHash<int, int> t;
        for (const VkEntry& e : kVkTable) t.insert(e.qtKey, e.vk);
        return t;
    }();
    return table.value(qtKey, 0);
}

// Order matters: Shift+Tab and Ctrl+Backspace come first, the keys named in key:: and typed
// characters are taken only without Ctrl and Alt, and the rest become virtual-key codes. Shift
// alone therefore leaves Enter as 13 and makes Shift+A the character 'A' (65), while Ctrl+A
// becomes 1 and Alt+F9 becomes 65536 + 0x78 + 262144 = 327800.
int keyCode(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text, quint32 nativeScanCode) {
    // A key Qt cannot name still counts when it typed text; without text it has no code.
    if (qtKey == 0 || qtKey == Qt::Key_unknown) {
        if (text.isEmpty()) return 0;
    }
    if (isModifierKey(qtKey)) return 0;
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool alt = modifiers & Qt::AltModifier;
    const bool keypad = modifiers & Qt::KeypadModifier;

    if (qtKey == Qt::Key_Backtab || (qtKey == Qt::Key_Tab && shift && !ctrl && !alt)) return key::ShiftTab;
    if (ctrl && !alt && qtKey == Qt::Key_Backspace) return key::CtrlBackspace;
    if (!ctrl && !alt) {
        switch (qtKey) {
            case Qt::Key_Backspace:
                return key::Backspace;
            case Qt::Key_Tab:
                return key::Tab;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                return key::Enter;
            case Qt::Key_Escape:
                return key::Esc;
            default:
                break;
        }
        if (!text.isEmpty()) {
            const QChar c = text.at(0);
            // Control characters and 127 go on to the virtual-key path instead; a character
            // outside code page 1251 has no code.
            if (c.unicode() >= 32 && c.unicode() != 127) {
                bool ok = false;
                const unsigned char byte = text::toCp1251(c, &ok);
                return ok ? byte : 0;
            }
        }
    }

    // The keypad's own codes win over the main ones, then the general table is tried. After that,
    // only with Ctrl or Alt under X, the physical key's Latin letter or digit is used, so Ctrl
    // with a Cyrillic letter on the A key still gives 1.
    int vk = keypad ? keypadVk(qtKey) : 0;
    if (vk == 0) vk = virtualKeyOf(qtKey);
    if (vk == 0 && (ctrl || alt) && nativeScanCode != 0 && scanCodesAreXkb()) vk = scanCodeVk(nativeScanCode);
    if (vk == 0) return 0;
    // Ctrl+letter becomes 1..26 and drops Shift, so Ctrl+Shift+C gives 3; with Alt as well the key
    // stays a virtual-key code carrying both flags.
    if (ctrl && !alt && vk >= 'A' && vk <= 'Z') return vk - 'A' + 1;
    // Each flag is its own bit above the low byte: Ctrl+Left is 65536 + 0x25 + 524288 = 589861.
    return kKeyVirtual + vk + (shift ? kKeyShift : 0) + (alt ? kKeyAlt : 0) + (ctrl ? kKeyCtrl : 0);
}

int keyCode(const QKeyEvent& event) {
    return keyCode(event.key(), event.modifiers(), event.text(), event.nativeScanCode());
}

// Undoes keyCode case by case; a code it cannot map leaves qtKey 0, which Part::passKeyToQt treats
// as nothing to send.
QtKeyPress qtKeyOf(int code) {
    QtKeyPress p;
    if (code >= 1 && code <= 26) {
        // Qt::Key_A..Key_Z run consecutively, so code 3 gives Key_C with Ctrl and the control
        // character 3 as text.
        p.qtKey = Qt::Key_A + code - 1;
        p.modifiers = Qt::ControlModifier;
        p.text = QChar(code);
        return p;
    }
    switch (code) {
        case key::Backspace:
            return {Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b")};
        case key::Tab:
            return {Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t")};
        case key::Enter:
            return {Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")};
        case key::Esc:
            return {Qt::Key_Escape, Qt::NoModifier, QString(QChar(27))};
        case key::ShiftTab:
            return {Qt::Key_Backtab, Qt::ShiftModifier, QString()};
        case key::CtrlBackspace:
            return {Qt::Key_Backspace, Qt::ControlModifier, QString(QChar(127))};
        default:
            break;
    }
    if (code >= 32 && code <= 255 && code != 127) {
        const QChar c = text::fromCp1251(static_cast<unsigned char>(code));
        p.text = c;
        // Qt names a letter key by its upper-case form, so a lower-case letter gives the key
        // without Shift and an upper-case one adds Shift; digits and punctuation have no case and
        // get no modifier.
        p.qtKey = c.isLetter() ? c.toUpper().unicode() : c.unicode();
        if (c.isUpper() && c.toLower() != c) p.modifiers = Qt::ShiftModifier;
        return p;
    }
    // A virtual-key code may carry only the low byte and the four flag bits, and must have the
    // kKeyVirtual bit. For example, 327800 = 0x50078 passes as Alt with 0x78 and becomes Alt+F9.
    if (code < kKeyVirtual || (code & ~0xF00FF) != 0 || !(code & kKeyVirtual)) return {};
    const int vk = code & 0xFF;
    if (code & kKeyShift) p.modifiers |= Qt::ShiftModifier;
    if (code & kKeyAlt) p.modifiers |= Qt::AltModifier;
    if (code & kKeyCtrl) p.modifiers |= Qt::ControlModifier;
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) {
        p.qtKey = vk;
    } else if (vk >= 0x70 && vk <= 0x87) {
        p.qtKey = Qt::Key_F1 + (vk - 0x70);
    } else if (vk >= 0x60 && vk <= 0x69) {
        p.qtKey = Qt::Key_0 + (vk - 0x60);
        p.modifiers |= Qt::KeypadModifier;
    } else {
        // The first pair with the code wins: the unshifted key of a punctuation pair, and Key_Tab
        // rather than Key_Backtab. A code found in no pair leaves qtKey 0.
        for (const VkEntry& e : kVkTable)
            if (e.vk == vk) {
                p.qtKey = e.qtKey;
                break;
            }
    }
    return p;
}

// 32 is caught as Space before the character range, and a code below kKeyVirtual that is neither a
// Ctrl letter, a named key nor a character gets its number.
QString keyName(int code) {
    if (code >= 1 && code <= 26) return QStringLiteral("Ctrl+") + QChar('A' + code - 1);
    switch (code) {
        case key::Backspace:
            return QStringLiteral("Backspace");
        case key::Tab:
            return QStringLiteral("Tab");
        case key::Enter:
            return QStringLiteral("Enter");
        case key::Esc:
            return QStringLiteral("Esc");
        case key::Space:
            return QStringLiteral("Space");
        case key::ShiftTab:
            return QStringLiteral("Shift+Tab");
        case key::CtrlBackspace:
            return QStringLiteral("Ctrl+Backspace");
        default:
            break;
    }
    if (code > 32 && code <= 255) return QString(text::fromCp1251(static_cast<unsigned char>(code)));
    if (code < kKeyVirtual) return QString::number(code);
    QString prefix;
    // Modifiers are always written in the order Ctrl, Alt, Shift.
    if (code & kKeyCtrl) prefix += QStringLiteral("Ctrl+");
    if (code & kKeyAlt) prefix += QStringLiteral("Alt+");
    if (code & kKeyShift) prefix += QStringLiteral("Shift+");
    const int vk = code & 0xFF;
    // F keys count from 0x70 as F1, so 0x78 - 0x6F gives "F9". Keys that are neither letters nor
    // digits show their virtual-key code as two hex digits, so Ctrl+Left is "Ctrl+VK25".
    if (vk >= 0x70 && vk <= 0x87) return prefix + QStringLiteral("F%1").arg(vk - 0x6F);
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return prefix + QChar(vk);
    return prefix + QStringLiteral("VK%1").arg(vk, 2, 16, QLatin1Char('0'));
}

}  // namespace xb
