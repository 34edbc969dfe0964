#include "editor/FieldIcon.h"

#include <QEvent>
#include <QHash>

#include "ui/Bitmaps.h"
#include "ui/ColorArithmetic.h"
#include "ui/SharedColors.h"

namespace {

// A picture of the program's resources, with magenta as its transparent
// colour; each is read once, as every form shows them many times.
gfx::Bitmap iconPicture(int resource) {
    static QHash<int, gfx::Bitmap> pictures;
    auto it = pictures.find(resource);
    if (it == pictures.end()) it = pictures.insert(resource, ::Bitmap(resource, RGB(255, 0, 255)));
    return *it;
}

}  // namespace

FieldIcon::FieldIcon(xb::Part* parent, const QPointF& pos, int normal, int hover)
    : xb::Static(parent, nullptr, pos, QSizeF(20, 20), PresArray(QStringLiteral("aStaticPP"))),
      normal_(iconPicture(normal)),
      hover_(iconPicture(hover)) {
    setType(xb::Static::Bitmap);
    setPicture(normal_);
    setColorBG(0);
}

void FieldIcon::showHighlighted(bool on) {
    if (on == highlighted_) return;
    highlighted_ = on;
    setPicture(on ? hover_ : normal_);
    setColorBG(on ? RGB(204, 204, 255) : 0);
    invalidate();
}

void FieldIcon::lbClick(QPoint pos) {
    showHighlighted(false);
    xb::Static::lbClick(pos);
}

bool FieldIcon::widgetEvent(QObject* watched, QEvent* event) {
    if (watched == widget()) {
        if (event->type() == QEvent::Enter)
            showHighlighted(true);
        else if (event->type() == QEvent::Leave)
            showHighlighted(false);
    }
    return xb::Static::widgetEvent(watched, event);
}
