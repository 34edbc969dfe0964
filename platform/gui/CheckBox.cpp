/*
 * Supplies a Qt check box as the button of CheckableButton, which keeps the caption, the checked
 * state and the key handling.
 */
#include "platform/gui/CheckBox.h"

#include <QCheckBox>

namespace xb {

CheckBox::CheckBox(Part* parent, Part* owner, const QPointF& pos, const QSizeF& size,
                   const PresParams& presParams, bool visible)
    : CheckableButton(parent, owner, pos, size, presParams, visible) {}

QAbstractButton* CheckBox::makeButton(QWidget* parentWidget) {
    return new QCheckBox(parentWidget);
}

}  // namespace xb
