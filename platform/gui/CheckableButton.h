#pragma once
// What a check box and a radio button share: a caption, a checked state that a
// data link reads and writes, a background that can be left unfilled, and
// selected(new state) when the user checks or unchecks the button. The button
// uses Space alone; other keys go on to its parent.

#include "platform/gui/DataLink.h"
#include "platform/gui/Part.h"

class QAbstractButton;

namespace xb {

class CheckableButton : public Part {
    Q_OBJECT
  public:
    DataLink dataLink;

    void setCaption(const QString& caption);
    const QString& caption() const { return caption_; }
    // No background fill: the parent shows through (also while disabled).
    void setTransparent(bool on);

    bool selection() const;
    void setData(bool checked);
    void setData();  // from the data link
    bool getData();  // written through the data link

  protected:
    CheckableButton(Part* parent, Part* owner, const QPointF& pos, const QSizeF& size,
                    const PresParams& presParams, bool visible);
    // The Qt button of the kind (a check box, a radio button).
    virtual QAbstractButton* makeButton(QWidget* parentWidget) = 0;

    QWidget* makeWidget(QWidget* parentWidget) final;
    void applySettings() override;
    void applyPresParams() override;
    bool usesKey(int key) const override;

  private:
    QAbstractButton* button() const;

    QString caption_;
    bool checked_ = false;
    bool transparent_ = false;
};

}  // namespace xb
