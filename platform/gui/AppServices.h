#pragma once
// Process-wide services of the toolkit: the clipboard in its text format, the
// process's periodic timer callback and the font of the windows.

#include <QFont>
#include <QString>
#include <functional>
#include <optional>

namespace xb {

// The text on the clipboard; nothing when the clipboard holds no text.
std::optional<QString> clipboardText();
void setClipboardText(const QString& text);

// The periodic timer callback of the process: called every `hundredths`
// hundredths of a second until it is switched off (an empty callback).
void setAppTimer(std::function<void()> callback, int hundredths = 100);
bool appTimerRunning();

// The font that every top-level window made after the call takes (its parts
// inherit it unless they set their own); nothing: the application's font.
void setWindowFont(const std::optional<QFont>& font);
std::optional<QFont> windowFont();
// The application's font: what a part shows its text in when neither it nor
// setWindowFont() names another.
QFont applicationFont();

}  // namespace xb
