#pragma once
// A field icon of the document editor: a 20 x 20 picture on the page at the
// right end of the entry field of a field that is filled from a nomenclature
// table (the load icon, bitmaps 10 and 11, and the save icon, bitmaps 20 and
// 21). The page it lies on draws it and hands it the mouse (DocumentPage.h);
// it is no window of its own, so it takes no focus and is no tab stop.
//
// While the mouse is on it, it shows its highlighted picture on a pale
// lavender background (RGB 204, 204, 255); otherwise its normal picture on the
// toolkit's default background. The look follows the mouse coming onto the
// icon and leaving it, as the page sees them: no event loop of its own, so no
// event of any other window is taken or held back. A click shows the normal
// look again and runs the click callback; the mouse coming onto the icon anew
// highlights it again.

#include <QImage>
#include <QPointF>
#include <QRect>
#include <functional>

class QPainter;

class FieldIcon {
  public:
    // `pos` is the lower-left corner on the page; `normal` and `hover` are
    // resource numbers of the two pictures.
    FieldIcon(const QPointF& pos, int normal, int hover);

    // Lower-left corner on the page and size, as the page's windows have them.
    QPoint currentPos() const;
    QSize currentSize() const { return QSize(20, 20); }
    // The icon's rectangle in Qt's coordinates of a page `pageHeight` high.
    QRect qtRect(int pageHeight) const;

    bool highlighted() const { return highlighted_; }
    // The picture and the background colour shown now.
    const QImage& picture() const { return highlighted_ ? hover_ : normal_; }
    int colorBG() const;

    // What a click runs.
    std::function<void()> onClick;

    // From the page: whether the mouse is on the icon now. The icon lights up
    // when the mouse comes onto it and goes back when the mouse leaves it;
    // true when its look changed.
    bool setMouseOn(bool on);
    // A click: the normal look again (true when it changed).
    bool clicked();
    void paint(QPainter& painter, int pageHeight) const;

  private:
    QPointF pos_;
    QImage normal_;
    QImage hover_;
    bool mouseOn_ = false;
    bool highlighted_ = false;
};
