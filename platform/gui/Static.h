#pragma once
// A static: a part that shows something and takes no input focus. Kinds:
//   Text 1          the caption as text, aligned by the options
//   Bitmap 5        a picture, drawn from its lower-left corner
//   RaisedBox 12    a panel with a raised edge (light top and left, dark bottom
//                   and right), filled with the background colour
//   RecessedBox 13  the same, sunken
//   RecessedLine 17 an etched horizontal line (dark over light)
//   RaisedLine 16   a horizontal line the other way round
//   Frame 9         a one-pixel frame in the foreground colour
//   GroupBox 2      an etched frame with the caption at its top
// Text options (added): horizontal 0 left, 1 centred, 2 right; vertical
// 0 top, 4 centred, 8 bottom; 16 breaks lines at word boundaries. CR LF (or
// LF) in the caption starts a new line in every case.
//
// With automatic sizing on, a text static takes the size of its caption (the
// widest line by the number of lines in its font) whenever the caption or
// the font changes, keeping its lower-left corner.
//
// A line of a text static without word breaks that is wider than the static
// shows its beginning and ends in "…"; such a text is drawn from the left edge,
// whatever its alignment.

#include <QImage>
#include <optional>

#include "platform/gfx/Bitmap.h"
#include "platform/gui/Part.h"

namespace xb {

class Static : public Part {
    Q_OBJECT
  public:
    enum Type {
        Text = 1,
        GroupBox = 2,
        Bitmap = 5,
        Frame = 9,
        RaisedBox = 12,
        RecessedBox = 13,
        RaisedLine = 16,
        RecessedLine = 17
    };
    enum Option { Left = 0, Centred = 1, Right = 2, VCentred = 4, Bottom = 8, WordBreak = 16 };

    Static(Part* parent, Part* owner, const QPointF& pos, const QSizeF& size,
           const PresParams& presParams = {}, bool visible = true);
    QString className() const override { return QStringLiteral("Static"); }

    void setType(int type);
    int type() const { return type_; }
    void setOptions(int options);
    int options() const { return options_; }
    void setCaption(const QString& caption);
    const QString& caption() const { return caption_; }
    // The picture of a Bitmap static; transparent pixels (alpha) are left out.
    void setPicture(const QImage& image);
    void setPicture(const gfx::Bitmap& bitmap);
    const QImage& picture() const { return picture_; }
    void setAutoSize(bool on);
    bool autoSize() const { return autoSize_; }
    // No background fill: the parent shows through.
    void setTransparent(bool on);
    bool transparent() const { return transparent_; }

    // The size the caption needs in the static's font.
    QSize textSize() const;
    // The width of a text in the static's font.
    int textWidth(const QString& text) const;
    // The text shortened to `width` in the static's font, "…" standing for
    // what is left out at the end, in the middle or at the beginning (mode);
    // unchanged when it fits.
    QString elidedText(const QString& text, int width, Qt::TextElideMode mode) const;
    // The caption as it is drawn (lines separated by LF).
    QString shownText() const;

    // Draws the static (used by its widget).
    void paint(class QPainter& painter, const QRect& rect) const;

  protected:
    QWidget* makeWidget(QWidget* parentWidget) override;
    void applySettings() override;
    void applyPresParams() override;
    bool widgetEvent(QObject* watched, QEvent* event) override;
    bool focusable() const override { return false; }

  private:
    void sizeToText();
    QString shownText(int width) const;

    int type_ = Text;
    int options_ = 0;
    QString caption_;
    QImage picture_;
    bool autoSize_ = false;
    bool transparent_ = false;
};

}  // namespace xb
