/*
 * Draws and shapes a page that carries a tab along its top edge. makeWidget builds a PageWidget,
 * which paints through paint(), and a BodyWidget child that childArea() hands out as the parent of
 * the page's controls. The offsets and the tab height fix tabRect(), and updateMask() masks the
 * page widget to the tab plus, when maximized, the body. Pages that share one rectangle therefore
 * show one another's tabs and pass clicks outside their shape through. minimize(), maximize() and
 * tabActivate() switch that state, and widgetEvent re-masks on resize and activates the page on a
 * left click in the tab.
 */
#include "platform/gui/TabPage.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QWidget>

namespace xb {

namespace {

class PageWidget : public QWidget {
  public:
    // The page is held by QPointer, so a paint event that arrives after the page object is deleted
    // draws nothing instead of calling into it.
    PageWidget(TabPage* part, QWidget* parent) : QWidget(parent), part_(part) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (part_) part_->paint(painter, rect());
    }

  private:
    QPointer<TabPage> part_;
};

// The body holds the controls; it lets the tab row through to the page.
class BodyWidget : public QWidget {
  public:
    using QWidget::QWidget;
};

}  // namespace

TabPage::TabPage(Part* parent, Part* owner, const QPointF& pos, const QSizeF& size,
                 const PresParams& presParams, bool visible)
    : Part(parent, owner, pos, size, presParams, visible) {}

void TabPage::setCaption(const QString& caption) {
    caption_ = caption;
    // Text and picture exclude each other: an empty picture makes paint() draw the caption text.
    picture_ = QImage();
    invalidate();
}

void TabPage::setCaption(const gfx::Bitmap& picture) {
    caption_.clear();
    picture_ = picture.drawableImage();
    invalidate();
}

void TabPage::setPreOffset(double percent) {
    pre_ = percent;
    // Before create there is no widget to mask; applySettings calls updateMask itself.
    if (isCreated()) updateMask();
}

void TabPage::setPostOffset(double percent) {
    post_ = percent;
    if (isCreated()) updateMask();
}

void TabPage::setTabHeight(int height) {
    tabHeight_ = height;
    if (isCreated()) updateMask();
}

QWidget* TabPage::childArea() const {
    return body_;
}

QRect TabPage::tabRect() const {
    const QWidget* w = widget();
    // Without a widget the width comes from the part's current size.
    const int width = w ? w->width() : currentSize().width();
    // Example: width 400, pre 25, post 50 gives left 100, right 200, a tab at x 100 that is 100
    // wide; offsets summing past 100 give width 0 through the qMax.
    const int left = qRound(width * pre_ / 100.0);
    const int right = qRound(width * (100.0 - post_) / 100.0);
    return QRect(left, 0, qMax(0, right - left), tabHeight_);
}

QWidget* TabPage::makeWidget(QWidget* parentWidget) {
    auto* page = new PageWidget(this, parentWidget);
    body_ = new BodyWidget(page);
    // The body first covers the whole page; updateMask then cuts the tab row out of it, so clicks
    // on the tab reach the page widget and not the body.
    body_->setGeometry(page->rect());
    watchInner(body_);
    return page;
}

void TabPage::applySettings() {
    if (body_) body_->setVisible(!minimized_);
    updateMask();
    // Raising puts a maximized page's body in front of its siblings in the shared rectangle.
    if (!minimized_) widget()->raise();
}

void TabPage::updateMask() {
    QWidget* w = widget();
    if (!w || !body_) return;
    body_->setGeometry(w->rect());
    // Example: a 300x200 page with tab height 24 has its body at (0,24) sized 300x176.
    const QRect body(0, tabHeight_, w->width(), qMax(0, w->height() - tabHeight_));
    body_->setMask(QRegion(body));
    QRegion shape(tabRect());
    // A minimized page keeps only its tab, so the body of the page beneath it shows and takes
    // clicks there.
    if (!minimized_) shape += body;
    w->setMask(shape);
    w->update();
}

void TabPage::minimize() {
    minimized_ = true;
    if (!isCreated()) return;
    body_->hide();
    updateMask();
}

void TabPage::maximize() {
    minimized_ = false;
    if (!isCreated()) return;
    body_->show();
    updateMask();
    widget()->raise();
}

void TabPage::tabActivate() {
    // A callback replaces the default switching entirely.
    if (onTabActivate) {
        onTabActivate(this);
        return;
    }
    // Only TabPage siblings under the same parent are minimized; other child parts are left alone.
    if (Part* parent = parentPart())
        for (Part* sibling : parent->childList())
            if (auto* page = qobject_cast<TabPage*>(sibling); page && page != this) page->minimize();
    maximize();
}

bool TabPage::widgetEvent(QObject* watched, QEvent* e) {
    // Only events of the page widget itself are looked at, not those of the body.
    if (watched == widget()) {
        if (e->type() == QEvent::Resize) updateMask();
        if (e->type() == QEvent::MouseButtonPress) {
            auto* me = static_cast<QMouseEvent*>(e);
            if (me->button() == Qt::LeftButton && tabRect().contains(me->position().toPoint())) {
                tabActivate();
                // Returning false lets Qt handle the press as well.
                return false;
            }
        }
    }
    return false;
}

void TabPage::paint(QPainter& painter, const QRect& rect) const {
    const QPalette& pal = widget()->palette();
    // A Background presentation parameter wins over the palette's window colour.
    const QColor background = presParams().color(pp::Background)
                                  ? qColorOf(*presParams().color(pp::Background))
                                  : pal.color(QPalette::Window);
    const QColor light = pal.color(QPalette::Light);
    const QColor dark = pal.color(QPalette::Dark);
    const QRect tab = tabRect();
    const QRect body(rect.left(), rect.top() + tabHeight_, rect.width(), rect.height() - tabHeight_);

    // The tab: raised on three sides; an active tab opens into its body.
    const QRect t = tab.adjusted(minimized_ ? 1 : 0, minimized_ ? 3 : 0, minimized_ ? -1 : 0, 0);
    painter.fillRect(t, minimized_ ? background.darker(106) : background);
    painter.setPen(light);
    // Light left and top edges and a dark right edge, with 2-pixel corners cut by single points,
    // give the raised look.
    painter.drawLine(t.left(), t.bottom(), t.left(), t.top() + 2);
    painter.drawLine(t.left() + 2, t.top(), t.right() - 2, t.top());
    painter.drawPoint(t.left() + 1, t.top() + 1);
    painter.setPen(dark);
    painter.drawLine(t.right(), t.top() + 2, t.right(), t.bottom());
    painter.drawPoint(t.right() - 1, t.top() + 1);
    if (!picture_.isNull()) {
        // The picture is centred in the tab; one larger than the tab gets a negative offset and
        // overhangs it.
        painter.drawImage(QPoint(t.left() + (t.width() - picture_.width()) / 2,
                                 t.top() + (t.height() - picture_.height()) / 2),
                          picture_);
    } else {
        painter.setPen(pal.color(QPalette::WindowText));
        painter.setFont(widget()->font());
        painter.drawText(t, Qt::AlignCenter, caption_);
    }
    if (minimized_) {
        painter.setPen(light);
        // The light foot line closes a minimized tab; the body is not drawn since the mask hides
        // it anyway.
        painter.drawLine(t.left(), t.bottom(), t.right(), t.bottom());
        return;
    }

    // The body: filled, with a raised edge that leaves the tab's foot open.
    painter.fillRect(body, background);
    painter.setPen(light);
    // The body's top edge is drawn in two pieces that skip tab.left to tab.right, so the active
    // tab opens into its body.
    painter.drawLine(body.left(), body.top(), tab.left(), body.top());
    painter.drawLine(tab.right(), body.top(), body.right(), body.top());
    painter.drawLine(body.left(), body.top(), body.left(), body.bottom());
    painter.setPen(dark);
    painter.drawLine(body.right(), body.top(), body.right(), body.bottom());
    painter.drawLine(body.left(), body.bottom(), body.right(), body.bottom());
}

}  // namespace xb
