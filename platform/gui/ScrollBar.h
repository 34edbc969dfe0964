#pragma once
// A scroll bar, horizontal or vertical. A move by the user (arrows, page
// areas, dragging, keys) runs scroll(position, command) once the bar holds its
// new position; the command is what moved it (SingleStepAdd 1, SingleStepSub 2,
// PageStepAdd 3, PageStepSub 4, ToMinimum 5, ToMaximum 6, Move 7). A scroll
// event handed to it without a position reports its current position.

#include "platform/gui/Part.h"

class QScrollBar;

namespace xb {

class ScrollBar : public Part {
    Q_OBJECT
  public:
    enum Orientation { Horizontal = 1, Vertical = 2 };

    ScrollBar(Part* parent, Part* owner, const QPointF& pos, const QSizeF& size,
              const PresParams& presParams = {}, bool visible = true);
    QString className() const override { return QStringLiteral("ScrollBar"); }

    void setOrientation(int orientation);
    int orientation() const { return orientation_; }
    void setRange(int minimum, int maximum);
    int minimum() const { return min_; }
    int maximum() const { return max_; }
    // Length of the scroll box in units (the page step).
    void setScrollBoxSize(int units);
    int scrollBoxSize() const { return page_; }

    int getData() const;
    void setData(int position);

    void handleEvent(int code, const Value& mp1 = Value(), const Value& mp2 = Value()) override;

  protected:
    QWidget* makeWidget(QWidget* parentWidget) override;
    void applySettings() override;
    bool usesKey(int key) const override;

  private:
    int orientation_ = Vertical;
    int min_ = 0;
    int max_ = 100;
    int page_ = 10;
    int value_ = 0;
    int lastAction_ = 0;
};

}  // namespace xb
