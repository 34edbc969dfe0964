#include "editor/FieldIcon.h"

#include <QHash>
#include <QPainter>

#include "platform/gui/Geometry.h"
#include "platform/gui/PresParams.h"
#include "ui/Bitmaps.h"
#include "ui/ColorArithmetic.h"

namespace {

// A picture of the program's resources with magenta as its transparent
// colour, as it is drawn; each is read once, as every form shows them many
// times.
QImage iconPicture(int resource) {
    static QHash<int, QImage> pictures;
    auto it = pictures.find(resource);
    if (it == pictures.end())
        it = pictures.insert(resource, ::Bitmap(resource, RGB(255, 0, 255)).drawableImage());
    return *it;
}

}  // namespace

FieldIcon::FieldIcon(const QPointF& pos, int normal, int hover)
    : pos_(pos), normal_(iconPicture(normal)), hover_(iconPicture(hover)) {}

QPoint FieldIcon::currentPos() const {
    return QPoint(xb::roundHalfAway(pos_.x()), xb::roundHalfAway(pos_.y()));
}

QRect FieldIcon::qtRect(int pageHeight) const {
    return xb::toQtRect(pos_, QSizeF(currentSize()), pageHeight);
}

int FieldIcon::colorBG() const {
    return highlighted_ ? RGB(204, 204, 255) : 0;
}

bool FieldIcon::setMouseOn(bool on) {
    if (on == mouseOn_) return false;
    mouseOn_ = on;
    if (highlighted_ == on) return false;
    highlighted_ = on;
    return true;
}

bool FieldIcon::clicked() {
    if (!highlighted_) return false;
    highlighted_ = false;
    return true;
}

void FieldIcon::paint(QPainter& painter, int pageHeight) const {
    // As a picture static paints: its background, then the picture from its
    // lower-left corner.
    const QRect r = qtRect(pageHeight);
    painter.fillRect(r, xb::qColorOf(colorBG()));
    const QImage& p = picture();
    painter.drawImage(QPoint(r.left(), r.bottom() + 1 - p.height()), p);
}
