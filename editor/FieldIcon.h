#pragma once
// A field icon of the document editor: a 20 x 20 picture static at the right
// end of the entry field of a field that is filled from a nomenclature table
// (the load icon, bitmaps 10 and 11, and the save icon, bitmaps 20 and 21).
//
// Under the mouse it shows its highlighted picture on a pale lavender
// background (RGB 204, 204, 255); otherwise its normal picture on the toolkit's
// default background. The look follows the window system's enter and leave
// events of the icon: no event loop of its own, so no event of any other
// window is taken or held back. A click shows the normal look again and runs
// the click callback; the mouse entering the icon anew highlights it again.

#include "platform/gfx/Bitmap.h"
#include "platform/gui/Static.h"

class FieldIcon : public xb::Static {
    Q_OBJECT
  public:
    // `normal` and `hover` are resource numbers of the two pictures.
    FieldIcon(xb::Part* parent, const QPointF& pos, int normal, int hover);
    QString className() const override { return QStringLiteral("FieldIcon"); }

    bool highlighted() const { return highlighted_; }
    void showHighlighted(bool on);

    void lbClick(QPoint pos) override;

  protected:
    bool widgetEvent(QObject* watched, QEvent* event) override;

  private:
    gfx::Bitmap normal_;
    gfx::Bitmap hover_;
    bool highlighted_ = false;
};
