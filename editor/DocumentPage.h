#pragma once
// The page of the document editor (its DrawArea): the picture of the form,
// the parent of the entry fields, and the field icons drawn on it. The page
// draws its icons over the picture and hands them the mouse: an icon lights
// up when the mouse comes onto it (the page's motion), and goes back when the
// mouse leaves it for the page, for an entry field (mouseAway, which the
// editor calls from the fields' motion) or for another window (the page's
// leave). A press and a release on the same icon click it.

#include <memory>
#include <vector>

#include "editor/FieldIcon.h"
#include "platform/gui/Static.h"

class DocumentPage : public xb::Static {
    Q_OBJECT
  public:
    DocumentPage(xb::Part* parent, const QPointF& pos, const QSizeF& size);
    ~DocumentPage() override;

    // A new icon at `pos` (lower-left corner on the page) with the resource
    // numbers of its two pictures; `onClick` runs when it is clicked.
    FieldIcon* addIcon(const QPointF& pos, int normal, int hover, std::function<void()> onClick);
    QList<FieldIcon*> icons() const;
    // The mouse is on none of the icons (it went onto a window on the page).
    void mouseAway();

    void motion(QPoint pos) override;
    void lbDown(QPoint pos) override;
    void lbClick(QPoint pos) override;

  protected:
    bool widgetEvent(QObject* watched, QEvent* event) override;

  private:
    // The height of the page's window, in which the icons are placed.
    int areaHeight() const;
    FieldIcon* iconAt(QPoint pos) const;
    // The mouse is at `pos` (toolkit coordinates), or nowhere on the page.
    void mouseAt(const std::optional<QPoint>& pos);
    void repaint(const FieldIcon& icon);

    std::vector<std::unique_ptr<FieldIcon>> icons_;
    FieldIcon* pressed_ = nullptr;  // the icon a left press went to
};
