/*
 * Paints a drawing area's widget: the background colour comes from the widget's auto-filled
 * palette, then the optional picture is laid out by paintPicture in the chosen mode, and the
 * part's onPaint callback draws last. setBackgroundPicture only stores the picture and mode and
 * invalidates, so the change shows on the next paint.
 */
#include "platform/gui/DrawingArea.h"

#include <QPainter>
#include <QWidget>

namespace xb {

namespace {

class AreaWidget : public QWidget {
  public:
    AreaWidget(DrawingArea* part, QWidget* parent) : QWidget(parent), part_(part) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // part_ is a QPointer: once the part is gone, the widget paints only its auto-filled
        // background.
        if (!part_) return;
        if (!part_->backgroundPicture().isNull())
            paintPicture(painter, rect(), part_->backgroundPicture(), part_->pictureMode());
        if (part_->onPaint) part_->onPaint(painter, part_);
    }

  private:
    QPointer<DrawingArea> part_;
};

}  // namespace

void paintPicture(QPainter& painter, const QRect& rect, const QImage& image, DrawingArea::PictureMode mode) {
    switch (mode) {
        case DrawingArea::PictureMode::Stretched:
            painter.drawImage(rect, image);
            break;
        case DrawingArea::PictureMode::LowerLeft:
            // The image's bottom row lands on the rectangle's bottom row. For a rectangle at y 0
            // with height 50 (bottom 49) and an image 20 high, y is 49 + 1 - 20 = 30, covering
            // rows 30 to 49.
            painter.drawImage(QPoint(rect.left(), rect.bottom() + 1 - image.height()), image);
            break;
        case DrawingArea::PictureMode::Centred:
            // Integer halves of the spare room: a 100-wide rectangle and a 40-wide image give x =
            // 30. A picture larger than the rectangle gets a negative offset and overhangs both
            // sides.
            painter.drawImage(QPoint(rect.left() + (rect.width() - image.width()) / 2,
                                     rect.top() + (rect.height() - image.height()) / 2),
                              image);
            break;
        case DrawingArea::PictureMode::Tiled:
            painter.drawTiledPixmap(rect, QPixmap::fromImage(image));
            break;
    }
}

DrawingArea::DrawingArea(Part* parent, Part* owner, const QPointF& pos, const QSizeF& size,
                         const PresParams& presParams, bool visible)
    : Part(parent, owner, pos, size, presParams, visible) {}

void DrawingArea::setBackgroundPicture(const QImage& image, PictureMode mode) {
    picture_ = image;
    pictureMode_ = mode;
    invalidate();
}

QWidget* DrawingArea::makeWidget(QWidget* parentWidget) {
    auto* w = new AreaWidget(this, parentWidget);
    // Auto-fill paints the palette background before paintEvent runs, so the picture and the
    // callback draw over it.
    w->setAutoFillBackground(true);
    return w;
}

}  // namespace xb
