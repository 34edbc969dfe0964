#include "platform/gui/CheckBox.h"

#include <QCheckBox>

#include "platform/gui/KeyCodes.h"

namespace xb {

CheckBox::CheckBox(Part* parent, Part* owner, const QPointF& pos, const QSizeF& size,
                   const PresParams& presParams, bool visible)
    : Part(parent, owner, pos, size, presParams, visible) {}

void CheckBox::setCaption(const QString& caption) {
    caption_ = caption;
    if (isCreated()) applySettings();
}

void CheckBox::setTransparent(bool on) {
    transparent_ = on;
    if (isCreated()) applyPresParams();
}

bool CheckBox::selection() const {
    return isCreated() ? static_cast<QCheckBox*>(widget())->isChecked() : checked_;
}

void CheckBox::setData(bool checked) {
    checked_ = checked;
    if (isCreated()) {
        const QSignalBlocker block(widget());
        static_cast<QCheckBox*>(widget())->setChecked(checked);
    }
}

void CheckBox::setData() {
    if (dataLink) setData(dataLink(std::nullopt).toLogical());
}

bool CheckBox::getData() {
    checked_ = selection();
    if (dataLink) dataLink(Value(checked_));
    return checked_;
}

QWidget* CheckBox::makeWidget(QWidget* parentWidget) {
    auto* c = new QCheckBox(parentWidget);
    c->setChecked(checked_);
    QObject::connect(c, &QCheckBox::clicked, this, [this](bool on) {
        checked_ = on;
        if (!isDestroyed()) selected(on);
    });
    return c;
}

void CheckBox::applySettings() {
    static_cast<QCheckBox*>(widget())->setText(caption_);
}

void CheckBox::applyPresParams() {
    Part::applyPresParams();
    if (widget() && transparent_) widget()->setAutoFillBackground(false);
}

bool CheckBox::usesKey(int key) const {
    return key == key::Space;
}

}  // namespace xb
