#pragma once
// A radio button with a caption. Radio buttons of one parent exclude each
// other. The user choosing one runs selected(true). It uses Space alone; other
// keys go on to its parent.

#include "platform/gui/CheckableButton.h"

namespace xb {

class RadioButton : public CheckableButton {
    Q_OBJECT
  public:
    RadioButton(Part* parent, Part* owner, const QPointF& pos, const QSizeF& size,
                const PresParams& presParams = {}, bool visible = true);
    QString className() const override { return QStringLiteral("RadioButton"); }

  protected:
    QAbstractButton* makeButton(QWidget* parentWidget) override;
};

}  // namespace xb
