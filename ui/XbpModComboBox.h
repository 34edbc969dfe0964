#pragma once
// The program's combo box: it gives its entry part the same presentation
// parameters as the whole control, and hands Esc, Enter, Right and Left (the
// exact codes, no modifier) first to its parent's event handling - so that the
// dialog's keyboard navigation sees them - and then handles them itself.

#include "platform/gui/ComboBox.h"

class XbpModComboBox : public xb::ComboBox {
    Q_OBJECT
  public:
    XbpModComboBox(xb::Part* parent, xb::Part* owner, const QPointF& pos, const QSizeF& size,
                   const xb::PresParams& presParams = {}, bool visible = true);
    QString className() const override { return QStringLiteral("XbpModComboBox"); }

    void handleEvent(int code, const xb::Value& mp1 = xb::Value(),
                     const xb::Value& mp2 = xb::Value()) override;
};

// Whether a keyboard event carries one of the keys handed to the parent.
bool isHandedOnKey(int code, const xb::Value& mp1);
