#pragma once
// A tab page: a page with a tab along its top edge. Pages of one parent share
// one rectangle; each page's tab takes a part of the top row given by its
// offsets (percent of the width before and after the tab), so the tabs stand
// side by side. A maximized page shows its body in front of the others; a
// minimized page shows only its tab (its controls are hidden).
//
// Children are positioned in the whole page rectangle (lower-left corner,
// y upwards); the top `tabHeight` pixels belong to the tab row. A click on the
// tab runs tabActivate(); without a callback that maximizes this page and
// minimizes its sibling pages.

#include <QImage>

#include "platform/gfx/Bitmap.h"
#include "platform/gui/Part.h"

namespace xb {

class TabPage : public Part {
    Q_OBJECT
  public:
    TabPage(Part* parent, Part* owner, const QPointF& pos, const QSizeF& size,
            const PresParams& presParams = {}, bool visible = true);
    QString className() const override { return QStringLiteral("TabPage"); }

    void setCaption(const QString& caption);
    void setCaption(const gfx::Bitmap& picture);
    const QString& caption() const { return caption_; }
    const QImage& picture() const { return picture_; }
    void setPreOffset(double percent);
    void setPostOffset(double percent);
    double preOffset() const { return pre_; }
    double postOffset() const { return post_; }
    void setTabHeight(int height);
    int tabHeight() const { return tabHeight_; }
    // The state before create: true starts the page minimized.
    void setMinimized(bool on) { minimized_ = on; }

    void minimize();
    void maximize();
    bool isMinimized() const { return minimized_; }

    void tabActivate() override;

    QWidget* childArea() const override;
    // The tab's rectangle in Qt coordinates of the page.
    QRect tabRect() const;
    // Draws the page (used by its widget).
    void paint(class QPainter& painter, const QRect& rect) const;

  protected:
    QWidget* makeWidget(QWidget* parentWidget) override;
    void applySettings() override;
    bool widgetEvent(QObject* watched, QEvent* event) override;
    bool focusable() const override { return false; }

  private:
    void updateMask();

    QString caption_;
    QImage picture_;
    double pre_ = 0;
    double post_ = 0;
    int tabHeight_ = 24;
    bool minimized_ = false;
    QPointer<QWidget> body_;
};

}  // namespace xb
