#include "platform/gui/RadioButton.h"

#include <QRadioButton>

#include "platform/gui/KeyCodes.h"

namespace xb {

RadioButton::RadioButton(Part* parent, Part* owner, const QPointF& pos, const QSizeF& size,
                         const PresParams& presParams, bool visible)
    : Part(parent, owner, pos, size, presParams, visible) {}

void RadioButton::setCaption(const QString& caption) {
    caption_ = caption;
    if (isCreated()) applySettings();
}

void RadioButton::setTransparent(bool on) {
    transparent_ = on;
    if (isCreated()) applyPresParams();
}

void RadioButton::applyPresParams() {
    Part::applyPresParams();
    if (widget() && transparent_) widget()->setAutoFillBackground(false);
}

bool RadioButton::selection() const {
    return isCreated() ? static_cast<QRadioButton*>(widget())->isChecked() : checked_;
}

void RadioButton::setData(bool checked) {
    checked_ = checked;
    if (isCreated()) {
        const QSignalBlocker block(widget());
        static_cast<QRadioButton*>(widget())->setChecked(checked);
    }
}

void RadioButton::setData() {
    if (dataLink) setData(dataLink(std::nullopt).toLogical());
}

bool RadioButton::getData() {
    checked_ = selection();
    if (dataLink) dataLink(Value(checked_));
    return checked_;
}

QWidget* RadioButton::makeWidget(QWidget* parentWidget) {
    auto* r = new QRadioButton(parentWidget);
    r->setChecked(checked_);
    QObject::connect(r, &QRadioButton::clicked, this, [this](bool on) {
        checked_ = on;
        if (!isDestroyed()) selected(on);
    });
    return r;
}

void RadioButton::applySettings() {
    static_cast<QRadioButton*>(widget())->setText(caption_);
}

bool RadioButton::usesKey(int key) const {
    return key == key::Space;
}

}  // namespace xb
