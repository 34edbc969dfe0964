#pragma once
// Key codes of the toolkit. Every key press becomes one number:
// - a printable character: its byte in code page 1251 ("M" 77, Cyrillic "М" 204);
// - Ctrl with a letter: 1 to 26 (Ctrl+A 1 ... Ctrl+Z 26), with or without Shift;
// - Enter 13, Esc 27, Backspace 8, Tab 9 (also with Shift alone, except
//   Shift+Tab 131081), Ctrl+Backspace 524415 (Ctrl with the character 127);
// - every other key: 65536 + its Windows virtual-key code, plus 131072 for
//   Shift, 262144 for Alt and 524288 for Ctrl (F1 65648, Alt+F9 327800,
//   Ctrl+Left 589861, Alt+A 327745).
// A modifier key pressed alone, and a character outside code page 1251, have
// no code (0).

#include <QKeyEvent>
#include <QString>

namespace xb {

inline constexpr int kKeyVirtual = 65536;
inline constexpr int kKeyShift = 131072;
inline constexpr int kKeyAlt = 262144;
inline constexpr int kKeyCtrl = 524288;

namespace key {
inline constexpr int Backspace = 8;
inline constexpr int Tab = 9;
inline constexpr int Enter = 13;
inline constexpr int Esc = 27;
inline constexpr int Space = 32;
inline constexpr int ShiftTab = 131081;
inline constexpr int CtrlBackspace = 524415;
inline constexpr int PgUp = 65569;
inline constexpr int PgDn = 65570;
inline constexpr int End = 65571;
inline constexpr int Home = 65572;
inline constexpr int Left = 65573;
inline constexpr int Up = 65574;
inline constexpr int Right = 65575;
inline constexpr int Down = 65576;
inline constexpr int Ins = 65581;
inline constexpr int Del = 65582;
inline constexpr int F1 = 65648;
inline constexpr int F2 = 65649;
inline constexpr int F3 = 65650;
inline constexpr int F4 = 65651;
inline constexpr int F5 = 65652;
inline constexpr int F6 = 65653;
inline constexpr int F7 = 65654;
inline constexpr int F8 = 65655;
inline constexpr int F9 = 65656;
inline constexpr int F10 = 65657;
inline constexpr int F11 = 65658;
inline constexpr int F12 = 65659;
inline constexpr int ShiftEnd = 196643;
inline constexpr int ShiftHome = 196644;
inline constexpr int ShiftLeft = 196645;
inline constexpr int ShiftRight = 196647;
inline constexpr int ShiftIns = 196653;
inline constexpr int ShiftDel = 196654;
inline constexpr int AltDown = 327720;
inline constexpr int AltA = 327745;
inline constexpr int AltZ = 327770;
inline constexpr int AltF9 = 327800;
inline constexpr int AltF10 = 327801;
inline constexpr int CtrlLeft = 589861;
inline constexpr int CtrlRight = 589863;
inline constexpr int CtrlIns = 589869;
inline constexpr int CtrlF1 = 589936;
}  // namespace key

// The key code of a key press; 0 when it has none.
int keyCode(const QKeyEvent& event);
// The same from its parts. nativeScanCode is the X keycode of the key, used to
// find the Latin letter or digit of a non-Latin key pressed with Ctrl or Alt
// (as Windows reports the key, not the character); 0 when unknown.
int keyCode(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text, quint32 nativeScanCode = 0);

// The Windows virtual-key code of a Qt key (0 when there is none).
int virtualKeyOf(int qtKey);

// A key press that gives a key code, for sending a key to a Qt widget: key,
// modifiers and text. An invalid code gives qtKey 0.
struct QtKeyPress {
    int qtKey = 0;
    Qt::KeyboardModifiers modifiers;
    QString text;
};
QtKeyPress qtKeyOf(int code);

// A readable name for messages and tests ("Shift+Tab", "Alt+F9", "М").
QString keyName(int code);

}  // namespace xb
