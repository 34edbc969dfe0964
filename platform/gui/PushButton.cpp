/*
 * Wraps a QPushButton whose caption is either text or a picture, never both. Setters store their
 * state and, once the widget exists, push all of it again through applySettings(). A click on the
 * widget calls activate().
 */
#include "platform/gui/PushButton.h"

#include <QPixmap>
#include <QPushButton>

#include "platform/gui/KeyCodes.h"

namespace xb {

PushButton::PushButton(Part* parent, Part* owner, const QPointF& pos, const QSizeF& size,
                       const PresParams& presParams, bool visible)
    : Part(parent, owner, pos, size, presParams, visible) {}

void PushButton::setCaption(const QString& caption) {
    caption_ = caption;
    // Clearing the picture makes applySettings() take the text branch.
    picture_ = QImage();
    if (isCreated()) applySettings();
}

void PushButton::setCaption(const gfx::Bitmap& picture) {
    caption_.clear();
    picture_ = picture.drawableImage();
    if (isCreated()) applySettings();
}

void PushButton::setPointerFocus(bool on) {
    pointerFocus_ = on;
    if (isCreated()) applySettings();
}

void PushButton::setDefault(bool on) {
    default_ = on;
    if (isCreated()) applySettings();
}

QWidget* PushButton::makeWidget(QWidget* parentWidget) {
    auto* b = new QPushButton(parentWidget);
    // With auto-default off, the button does not turn into the default button when it gets focus;
    // only setDefault() marks it.
    b->setAutoDefault(false);
    QObject::connect(b, &QPushButton::clicked, this, [this] {
        // A click can still arrive while the part is being torn down, so activate() is skipped
        // then.
        if (!isDestroyed()) activate();
    });
    return b;
}

void PushButton::applySettings() {
    auto* b = static_cast<QPushButton*>(widget());
    if (!picture_.isNull()) {
        b->setText(QString());
        b->setIcon(QIcon(QPixmap::fromImage(picture_)));
        b->setIconSize(picture_.size());
    } else {
        b->setIcon(QIcon());
        b->setText(caption_);
    }
    b->setDefault(default_);
    updateFocusPolicy();
}

Qt::FocusPolicy PushButton::focusPolicyFor(bool tabStop) const {
    // With pointer focus off, a click never takes focus; only tabbing can, and only when the
    // button is a tab stop.
    if (pointerFocus_) return Part::focusPolicyFor(tabStop);
    return tabStop ? Qt::TabFocus : Qt::NoFocus;
}

bool PushButton::usesKey(int key) const {
    return key == key::Space;
}

}  // namespace xb
