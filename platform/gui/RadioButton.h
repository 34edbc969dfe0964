#pragma once
// A radio button with a caption. Radio buttons of one parent exclude each
// other. The user choosing one runs selected(true). It uses Space alone; other
// keys go on to its parent.

#include "platform/gui/DataLink.h"
#include "platform/gui/Part.h"

namespace xb {

class RadioButton : public Part {
    Q_OBJECT
  public:
    RadioButton(Part* parent, Part* owner, const QPointF& pos, const QSizeF& size,
                const PresParams& presParams = {}, bool visible = true);
    QString className() const override { return QStringLiteral("RadioButton"); }

    DataLink dataLink;

    void setCaption(const QString& caption);
    const QString& caption() const { return caption_; }
    // No background fill: the parent shows through.
    void setTransparent(bool on);

    bool selection() const;
    void setData(bool checked);
    void setData();  // from the data link
    bool getData();  // written through the data link

  protected:
    QWidget* makeWidget(QWidget* parentWidget) override;
    void applySettings() override;
    void applyPresParams() override;
    bool usesKey(int key) const override;

  private:
    QString caption_;
    bool checked_ = false;
    bool transparent_ = false;
};

}  // namespace xb
