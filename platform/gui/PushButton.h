#pragma once
// A push button: a text or a picture caption; pressing it (click, Space, or an
// activate event) runs activate(). It uses Space alone; Enter, Esc, the arrows
// and every other key go on to its parent (in a dialog: the drawing area's
// keyboard callback).

#include <QImage>

#include "platform/gfx/Bitmap.h"
#include "platform/gui/Part.h"

namespace xb {

class PushButton : public Part {
    Q_OBJECT
  public:
    PushButton(Part* parent, Part* owner, const QPointF& pos, const QSizeF& size,
               const PresParams& presParams = {}, bool visible = true);
    QString className() const override { return QStringLiteral("XbpPushButton"); }

    void setCaption(const QString& caption);
    void setCaption(const gfx::Bitmap& picture);
    const QString& caption() const { return caption_; }
    // Whether a click gives the button the input focus (default true).
    void setPointerFocus(bool on);
    bool pointerFocus() const { return pointerFocus_; }
    // Shown as the default button of its window.
    void setDefault(bool on);

  protected:
    QWidget* makeWidget(QWidget* parentWidget) override;
    void applySettings() override;
    bool usesKey(int key) const override;
    Qt::FocusPolicy focusPolicyFor(bool tabStop) const override;

  private:
    QString caption_;
    QImage picture_;
    bool pointerFocus_ = true;
    bool default_ = false;
};

using XbpPushButton = PushButton;

}  // namespace xb
