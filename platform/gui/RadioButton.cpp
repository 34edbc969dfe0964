/*
 * Supplies CheckableButton with a QRadioButton, created under the given parent widget, as its
 * button.
 */
#include "platform/gui/RadioButton.h"

#include <QRadioButton>

namespace xb {

RadioButton::RadioButton(Part* parent, Part* owner, const QPointF& pos, const QSizeF& size,
                         const PresParams& presParams, bool visible)
    : CheckableButton(parent, owner, pos, size, presParams, visible) {}

QAbstractButton* RadioButton::makeButton(QWidget* parentWidget) {
    return new QRadioButton(parentWidget);
}

}  // namespace xb
