#pragma once
// The drawing area of a dialog: the client area that holds the dialog's
// controls and receives the keys no control takes. It fills its dialog, paints
// its background colour (presentation parameter 4) and an optional background
// picture, and hands painting to its paint callback (a QPainter in Qt's
// coordinates, after the background).

#include <QImage>

#include "platform/gui/Part.h"

namespace xb {

class DrawingArea : public Part {
    Q_OBJECT
  public:
    DrawingArea(Part* parent, Part* owner, const QPointF& pos, const QSizeF& size,
                const PresParams& presParams = {}, bool visible = true);
    QString className() const override { return QStringLiteral("DrawingArea"); }

    enum class PictureMode { Stretched, LowerLeft, Centred, Tiled };
    void setBackgroundPicture(const QImage& image, PictureMode mode = PictureMode::Stretched);
    const QImage& backgroundPicture() const { return picture_; }
    PictureMode pictureMode() const { return pictureMode_; }

  protected:
    QWidget* makeWidget(QWidget* parentWidget) override;
    bool focusable() const override { return false; }

  private:
    QImage picture_;
    PictureMode pictureMode_ = PictureMode::Stretched;
};

// Paints a background picture into a rectangle (shared with the statics).
void paintPicture(class QPainter& painter, const QRect& rect, const QImage& image,
                  DrawingArea::PictureMode mode);

}  // namespace xb
