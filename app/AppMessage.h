#pragma once
// The message boxes of the application core: every question and message goes
// through appMessage(), which shows a ButtonsBox owned by the given window.
// Tests (and the scripted start) install a responder that answers instead of
// a box and records what would have been shown.

#include <QString>
#include <QStringList>
#include <functional>

namespace xb {
class Part;
}

// Shows the box and returns the 1-based number of the pressed button, 0 for
// Esc or the close box. "#" in the text starts a new line.
int appMessage(xb::Part* owner, const QString& title, const QString& text,
               const QStringList& buttons = {QStringLiteral("ОК")});

// Answers every message instead of a box while set; an empty function shows
// boxes again.
using MessageResponder =
    std::function<int(const QString& title, const QString& text, const QStringList& buttons)>;
void setMessageResponder(MessageResponder responder);
