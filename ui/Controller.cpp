/*
 * Maps a dialog's navigation keys to events. Esc, and F10 when asked for, close the owner of the
 * given part. The arrows become Tab or Shift+Tab posted to the focused control. Enter presses a
 * focused push button or moves the focus on.
 */
#include "ui/Controller.h"

#include "platform/gui/KeyCodes.h"
#include "platform/gui/Part.h"
#include "platform/gui/PushButton.h"
#include "platform/vars/Store.h"

namespace {

// Any other class name, a null part included, lets Up and Down move the focus.
bool isToolkitComboBox(const xb::Part* part) {
    return part && part->className() == QLatin1String("XbpComboBox");
}

void postKey(int key, xb::Part* target) {
    // A null target posts nothing, so arrows with no focused control do nothing.
    if (target) xb::postAppEvent(xb::event::Keyboard, vars::Value(key), {}, target);
}

}  // namespace

void Controller(int key, xb::Part* object, bool closeOnF10) {
    xb::Part* focused = xb::focusPart();
    switch (key) {
        case xb::key::Esc:
            if (object && object->owner()) xb::postAppEvent(xb::event::Close, {}, {}, object->owner());
            break;
        case xb::key::Enter: {
            if (!focused) break;
            if (qobject_cast<xb::PushButton*>(focused)) {
                xb::postAppEvent(xb::event::Activate, {}, {}, focused);
                break;
            }
            // Sent rather than posted, so the parent has moved the focus before the N_FastWork
            // check reads focusPart again.
            if (xb::Part* parent = focused->parentPart())
                xb::sendAppEvent(xb::event::Keyboard, vars::Value(xb::key::Tab), {}, parent);
            // The setting is read from the global store on every Enter, so changing it takes
            // effect at once.
            if (vars::Store::global().get(QStringLiteral("N_FastWork")).toLogical()) {
                xb::Part* now = xb::focusPart();
                if (qobject_cast<xb::PushButton*>(now) && now->cargo == vars::Value(true))
                    xb::postAppEvent(xb::event::Activate, {}, {}, now);
            }
            break;
        }
        case xb::key::Left:
            postKey(xb::key::ShiftTab, focused);
            break;
        case xb::key::Right:
            postKey(xb::key::Tab, focused);
            break;
        case xb::key::Up:
            if (!isToolkitComboBox(focused)) postKey(xb::key::ShiftTab, focused);
            break;
        case xb::key::Down:
            if (!isToolkitComboBox(focused)) postKey(xb::key::Tab, focused);
            break;
        case xb::key::F10:
            if (closeOnF10 && object && object->owner())
                xb::postAppEvent(xb::event::Close, {}, {}, object->owner());
            break;
        default:
            break;
    }
}
