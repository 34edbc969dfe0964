/*
 * Sends the keys that the combo box's test picks out only to the parent, and every other event to
 * the spin button.
 */
#include "ui/XbpModSpinButton.h"

#include "ui/XbpModComboBox.h"

XbpModSpinButton::XbpModSpinButton(xb::Part* parent, xb::Part* owner, const QPointF& pos, const QSizeF& size,
                                   const xb::PresParams& presParams, bool visible)
    : xb::SpinButton(parent, owner, pos, size, presParams, visible) {}

void XbpModSpinButton::handleEvent(int code, const xb::Value& mp1, const xb::Value& mp2) {
    // The return keeps these keys from the spin button.
    if (isHandedOnKey(code, mp1)) {
        if (xb::Part* parent = parentPart()) parent->handleEvent(code, mp1, mp2);
        return;
    }
    xb::SpinButton::handleEvent(code, mp1, mp2);
}
