#pragma once
// Events of the toolkit. An event is a code with two parameters; posting it
// puts a custom QEvent on Qt's queue for the target part, and Qt's event loop
// (or a modal window's own loop) later hands it to the part's handleEvent.
// Sending it hands it over at once.
//
// Codes: keyboard 1048580 (first parameter the key code), activate 1048609
// (presses a push button), focus lost 1048629, close 1048632 and scroll
// 1048944; the others are this toolkit's own.

#include <QEvent>

#include "platform/vars/Value.h"

namespace xb {

class Part;
using vars::Value;

namespace event {
inline constexpr int Keyboard = 1048580;
inline constexpr int Activate = 1048609;
inline constexpr int KillInputFocus = 1048629;
inline constexpr int Close = 1048632;
inline constexpr int Scroll = 1048944;
// Our own.
inline constexpr int SetInputFocus = 1049601;
inline constexpr int ItemMarked = 1049602;
inline constexpr int ItemSelected = 1049603;
inline constexpr int Selected = 1049604;
inline constexpr int SetDisplayFocus = 1049605;
inline constexpr int KillDisplayFocus = 1049606;
inline constexpr int TabActivate = 1049607;
inline constexpr int Changed = 1049608;
}  // namespace event

// The QEvent that carries a posted toolkit event. Keyboard events have a QEvent
// type of their own, so that pending keys can be dropped alone.
class PostedEvent : public QEvent {
  public:
    PostedEvent(int code, const Value& mp1, const Value& mp2);
    int code() const { return code_; }
    const Value& mp1() const { return mp1_; }
    const Value& mp2() const { return mp2_; }

    static QEvent::Type keyboardType();
    static QEvent::Type otherType();
    static bool isPosted(const QEvent* e);

  private:
    int code_;
    Value mp1_;
    Value mp2_;
};

// Puts an event on the queue for a part (it is dropped if the part is gone
// before it is delivered).
void postAppEvent(int code, const Value& mp1, const Value& mp2, Part* target);
// Has the part handle the event at once.
void sendAppEvent(int code, const Value& mp1, const Value& mp2, Part* target);

// Waits until an event has been handled or the time (in hundredths of a
// second; negative: no limit) has passed. True when something was handled.
bool waitForEvent(int hundredths = -1);

// Whether Qt events of this type are input from the user: keys, the mouse
// and its wheel, context-menu requests, touch and tablet events. A window that
// refuses input and the dropping of pending input both go by this list.
bool isUserInput(QEvent::Type type);

// Drops pending keyboard and mouse input: posted keyboard events and the input
// events waiting in the window system (every kind isUserInput names). Every other event (paint, timers,
// deferred deletes, other posted events) is kept and handled as usual.
void dropPendingInput();

// A beep (Qt has no tone of its own; frequency and duration are not heard).
void tone(int frequency, int hundredths = 1);
// How many tones have sounded in the process: a refusal that is only heard
// can be counted.
int tonesSounded();

}  // namespace xb
