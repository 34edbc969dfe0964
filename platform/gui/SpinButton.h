#pragma once
// A spin button: a number in an entry field with up and down arrows, between
// two limits. Up and Down (and the arrows) change the number, digits are typed
// into it; the spin button uses every key itself (Tab and Shift+Tab move the
// focus), so nothing goes on to its parent. A change by the user runs
// changed().

#include <QPoint>

#include "platform/gui/DataLink.h"
#include "platform/gui/Part.h"

class QSpinBox;

namespace xb {

class SpinButton : public Part {
    Q_OBJECT
  public:
    SpinButton(Part* parent, Part* owner, const QPointF& pos, const QSizeF& size,
               const PresParams& presParams = {}, bool visible = true);
    QString className() const override { return QStringLiteral("SpinButton"); }

    DataLink dataLink;

    void setNumLimits(int minimum, int maximum);
    int minimum() const { return min_; }
    int maximum() const { return max_; }
    // Faster steps while an arrow is held.
    void setFastSpin(bool on);
    void setPadWithZeros(bool on);

    int value() const;
    void setData(int value);
    void setData();  // from the data link
    int getData();   // written through the data link

    // Marked range of the entry part (1-based {start, end}, as in EntryField).
    void setMarked(int start, int end);
    QPoint queryMarked() const;
    QString editBuffer() const;

    QSpinBox* spinBox() const;

  protected:
    QWidget* makeWidget(QWidget* parentWidget) override;
    void applySettings() override;
    bool usesKey(int key) const override;

  private:
    int min_ = 0;
    int max_ = 99;
    int value_ = 0;
    bool fastSpin_ = false;
    bool padWithZeros_ = false;
};

}  // namespace xb
