/*
 * Delivers toolkit events through Qt and handles user input. postAppEvent wraps a code and two
 * values in a PostedEvent on Qt's queue, while sendAppEvent calls the part's handleEvent directly.
 * waitForEvent runs blocking dispatcher passes until something is handled or its own timer fires.
 * dropPendingInput first removes posted keyboard events, then pumps the queue while a filter
 * swallows spontaneous user input. tone counts every beep in a process-wide counter that
 * tonesSounded reports.
 */
#include "platform/gui/Events.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include "platform/gui/Part.h"

namespace xb {

namespace {

// Swallows the input events that arrive while pending input is dropped.
class InputDropper : public QObject {
  public:
    // Events swallowed in the current pumping round; dropPendingInput resets it each round and
    // stops after a round that swallows none.
    int dropped = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        // Only spontaneous events, those coming from the window system, are swallowed; input the
        // program itself sends or posts passes, as does every type isUserInput does not name.
        if (!isUserInput(e->type()) || !e->spontaneous()) return false;
        ++dropped;
        return true;
    }
};

}  // namespace

bool isUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
            return true;
        default:
            return false;
    }
}

// Keyboard codes get a registered type of their own, so removePostedEvents can drop pending keys
// without touching other posted toolkit events.
PostedEvent::PostedEvent(int code, const Value& mp1, const Value& mp2)
    : QEvent(code == event::Keyboard ? keyboardType() : otherType()), code_(code), mp1_(mp1), mp2_(mp2) {}

QEvent::Type PostedEvent::keyboardType() {
    // Registered once, on the first call, so the type stays the same for the life of the process;
    // otherType registers a distinct one the same way.
    static const QEvent::Type t = static_cast<QEvent::Type>(QEvent::registerEventType());
    return t;
}

QEvent::Type PostedEvent::otherType() {
    static const QEvent::Type t = static_cast<QEvent::Type>(QEvent::registerEventType());
    return t;
}

bool PostedEvent::isPosted(const QEvent* e) {
    return e->type() == keyboardType() || e->type() == otherType();
}

void postAppEvent(int code, const Value& mp1, const Value& mp2, Part* target) {
    // A null target gets nothing; once posted, the event object belongs to Qt's queue.
    if (!target) return;
    QCoreApplication::postEvent(target, new PostedEvent(code, mp1, mp2));
}

void sendAppEvent(int code, const Value& mp1, const Value& mp2, Part* target) {
    // The part handles the event before this returns; a destroyed part is skipped.
    if (target && !target->isDestroyed()) target->handleEvent(code, mp1, mp2);
}

bool waitForEvent(int hundredths) {
    QAbstractEventDispatcher* dispatcher = QCoreApplication::eventDispatcher();
    if (!dispatcher) return false;
    // With no limit there is a single blocking pass, and its result says whether anything was
    // handled.
    if (hundredths < 0) return dispatcher->processEvents(QEventLoop::WaitForMoreEvents);
    // The limit is a timer of its own: its firing ends the wait without
    // counting as an event.
    QTimer limit;
    limit.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&limit, &QTimer::timeout, [&] { timedOut = true; });
    // Hundredths to milliseconds: 25 waits up to 250 ms.
    limit.start(hundredths * 10);
    while (!timedOut) {
        const bool handled = dispatcher->processEvents(QEventLoop::WaitForMoreEvents);
        // A pass that handled nothing waits again; a pass that handled only the limit's timeout
        // ends the loop with false.
        if (handled && !timedOut) return true;
    }
    return false;
}

void dropPendingInput() {
    // A null receiver removes posted keyboard events for every part; other posted toolkit events
    // stay queued.
    QCoreApplication::removePostedEvents(nullptr, PostedEvent::keyboardType());
    if (!QCoreApplication::instance()) return;
    InputDropper dropper;
    // Installed on the application, the filter sees the events of every object before they are
    // delivered.
    QCoreApplication::instance()->installEventFilter(&dropper);
    // Take what the window system has queued; repeat while input keeps coming.
    for (int round = 0; round < 50; ++round) {
        dropper.dropped = 0;
        // Each round handles up to 10 ms of events, and non-input events are processed normally;
        // at most 50 rounds run.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (dropper.dropped == 0) break;
    }
    QCoreApplication::instance()->removeEventFilter(&dropper);
}

namespace {
// Process-wide and never reset, so callers compare it before and after an action.
int tones = 0;
}  // namespace

// Both parameters are ignored; every call beeps once and adds one to the count.
void tone(int, int) {
    ++tones;
    QApplication::beep();
}

int tonesSounded() {
    return tones;
}

}  // namespace xb
