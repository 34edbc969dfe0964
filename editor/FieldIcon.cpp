#include "editor/FieldIcon.h"

#include <QEvent>

#include "ui/Bitmaps.h"
#include "ui/ColorArithmetic.h"
#include "ui/SharedColors.h"

namespace {

// Magenta is the transparent colour of the program's pictures.
int magenta() {
    return RGB(255, 0, 255);
}

}  // namespace

FieldIcon::FieldIcon(xb::Part* parent, const QPointF& pos, int normal, int hover)
    : xb::Static(parent, nullptr, pos, QSizeF(20, 20), PresArray(QStringLiteral("aStaticPP"))),
      normal_(::Bitmap(normal, magenta())),
      hover_(::Bitmap(hover, magenta())) {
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
