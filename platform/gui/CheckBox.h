#pragma once
// A check box with a caption. The user checking or unchecking it runs
// selected(new state). It uses Space alone; other keys go on to its parent.

#include "platform/gui/CheckableButton.h"

namespace xb {

class CheckBox : public CheckableButton {
    Q_OBJECT
  public:
    CheckBox(Part* parent, Part* owner, const QPointF& pos, const QSizeF& size,
             const PresParams& presParams = {}, bool visible = true);
    QString className() const override { return QStringLiteral("CheckBox"); }

  protected:
    QAbstractButton* makeButton(QWidget* parentWidget) override;
};

}  // namespace xb
