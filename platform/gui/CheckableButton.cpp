/*
 * Keeps the caption and the checked state in fields while no widget exists, and copies them into
 * the Qt button that makeWidget() builds. Once the widget exists, selection() reads the checked
 * state from the widget itself.
 */
#include "platform/gui/CheckableButton.h"

#include <QAbstractButton>

#include "platform/gui/KeyCodes.h"

namespace xb {

CheckableButton::CheckableButton(Part* parent, Part* owner, const QPointF& pos, const QSizeF& size,
                                 const PresParams& presParams, bool visible)
    : Part(parent, owner, pos, size, presParams, visible) {}

QAbstractButton* CheckableButton::button() const {
    Q_ASSERT(qobject_cast<QAbstractButton*>(widget()));
    return static_cast<QAbstractButton*>(widget());
}

void CheckableButton::setCaption(const QString& caption) {
    caption_ = caption;
    if (isCreated()) applySettings();
}

void CheckableButton::setTransparent(bool on) {
    transparent_ = on;
    if (isCreated()) applyPresParams();
}

bool CheckableButton::selection() const {
    return isCreated() ? button()->isChecked() : checked_;
}

// The widget's signals are blocked, so setting the state from code does not notify anything
// connected to the widget.
void CheckableButton::setData(bool checked) {
    checked_ = checked;
    if (isCreated()) {
        const QSignalBlocker block(widget());
        button()->setChecked(checked);
    }
}

void CheckableButton::setData() {
    if (dataLink) setData(dataLink(std::nullopt).toLogical());
}

// The widget's state is copied into checked_ first, so the field and the value written through the
// data link agree.
bool CheckableButton::getData() {
    checked_ = selection();
    if (dataLink) dataLink(Value(checked_));
    return checked_;
}

QWidget* CheckableButton::makeWidget(QWidget* parentWidget) {
    QAbstractButton* b = makeButton(parentWidget);
    b->setChecked(checked_);
    // Only the user clicking the button reaches here, not setChecked(). selected() is skipped once
    // the part is destroyed.
    QObject::connect(b, &QAbstractButton::clicked, this, [this](bool on) {
        checked_ = on;
        if (!isDestroyed()) selected(on);
    });
    return b;
}

void CheckableButton::applySettings() {
    button()->setText(caption_);
}

// This runs after the base class sets the palette, so a transparent button's background fill is
// switched off again each time.
void CheckableButton::applyPresParams() {
    Part::applyPresParams();
    if (widget() && transparent_) widget()->setAutoFillBackground(false);
}

bool CheckableButton::usesKey(int key) const {
    return key == key::Space;
}

}  // namespace xb
