#pragma once
// Switching the keyboard layout on Linux: when the X keyboard map of the
// display has a group for the requested layout, that group is locked, so the
// keys type in that layout. When there is no X display, no xkb, or no group for
// the layout, nothing happens (and false is returned).
//
// The groups come from `setxkbmap -query` ("layout: us,bg"), started with an
// argument list (never a shell); the group is locked through the X keyboard
// extension of libX11, loaded at run time, so nothing links against X11.

#include <QString>
#include <QStringList>
#include <functional>

namespace os {

// The X layout name ("bg", "us") of a Windows layout identifier ("00000402",
// "00000409"); "" for an identifier we do not know.
QString xkbLayoutOf(const QString& windowsLayoutId);

// The layouts of the X keyboard map in group order, parsed from the output of
// `setxkbmap -query`; empty when there is none.
QStringList parseXkbLayouts(const QString& queryOutput);

// Locks the group of the layout ("bg"). True when a group was locked.
bool lockKeyboardLayout(const QString& xkbLayout);

// Test seams: the query (returns the text `setxkbmap -query` prints, "" when
// unavailable) and the group lock (returns success).
struct KeyboardBackend {
    std::function<QString()> query;
    std::function<bool(int group)> lockGroup;
};
void setKeyboardBackend(KeyboardBackend backend);  // an empty backend restores the real one

}  // namespace os
