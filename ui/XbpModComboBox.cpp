/*
 * Hands Esc, Enter, Right and Left first to the parent part and then to the combo box itself; the
 * spin button uses the same key test.
 */
#include "ui/XbpModComboBox.h"

#include "platform/gui/KeyCodes.h"

bool isHandedOnKey(int code, const xb::Value& mp1) {
    if (code != xb::event::Keyboard || !mp1.isNumber()) return false;
    const double key = mp1.toNumber();
    return key == xb::key::Esc || key == xb::key::Enter || key == xb::key::Right || key == xb::key::Left;
}

XbpModComboBox::XbpModComboBox(xb::Part* parent, xb::Part* owner, const QPointF& pos, const QSizeF& size,
                               const xb::PresParams& presParams, bool visible)
    : xb::ComboBox(parent, owner, pos, size, presParams, visible) {
    setEntryPresParams(presParams);
}

void XbpModComboBox::handleEvent(int code, const xb::Value& mp1, const xb::Value& mp2) {
    // The parent's handling may destroy this control, so the guarded pointer checks that it still
    // lives before the base handler runs.
    QPointer<XbpModComboBox> self(this);
    if (isHandedOnKey(code, mp1))
        if (xb::Part* parent = parentPart()) parent->handleEvent(code, mp1, mp2);
    if (self && !isDestroyed()) xb::ComboBox::handleEvent(code, mp1, mp2);
}
