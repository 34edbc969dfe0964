#pragma once
// The program's spin button: Esc, Enter, Right and Left (the exact codes) go
// only to its parent's event handling, so that the dialog's keyboard
// navigation sees them; every other event (Up and Down among them) is the spin
// button's own.

#include "platform/gui/SpinButton.h"

class XbpModSpinButton : public xb::SpinButton {
    Q_OBJECT
  public:
    XbpModSpinButton(xb::Part* parent, xb::Part* owner, const QPointF& pos, const QSizeF& size,
                     const xb::PresParams& presParams = {}, bool visible = true);
    QString className() const override { return QStringLiteral("XbpModSpinButton"); }

    void handleEvent(int code, const xb::Value& mp1 = xb::Value(),
                     const xb::Value& mp2 = xb::Value()) override;
};
