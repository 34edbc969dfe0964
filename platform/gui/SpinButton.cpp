/*
 * Wraps a QSpinBox subclass that can pad numbers with zeros and exposes its line edit. SpinButton
 * mirrors the limits and the value in members, so they can be set and read before the widget
 * exists; setters store them and call applySettings() once the widget is created. A user change
 * updates value_ and runs changed(). Programmatic writes block the widget's signals, so they do
 * not run changed(). The data link is read by setData() and written by getData().
 */
#include "platform/gui/SpinButton.h"

#include <QLineEdit>
#include <QSpinBox>

namespace xb {

namespace {

class SpinWidget : public QSpinBox {
  public:
    using QSpinBox::lineEdit;
    using QSpinBox::QSpinBox;
    bool pad = false;
    QString textOf(int value) const { return textFromValue(value); }

  protected:
    QString textFromValue(int value) const override {
        if (!pad) return QSpinBox::textFromValue(value);
        // The width comes from the larger magnitude of the two limits; with limits 0 to 120 it is
        // 3, so 7 shows as "007".
        const int digits = int(QString::number(qMax(qAbs(minimum()), qAbs(maximum()))).size());
        return QStringLiteral("%1").arg(value, digits, 10, QLatin1Char('0'));
    }
};

}  // namespace

SpinButton::SpinButton(Part* parent, Part* owner, const QPointF& pos, const QSizeF& size,
                       const PresParams& presParams, bool visible)
    : Part(parent, owner, pos, size, presParams, visible) {}

QSpinBox* SpinButton::spinBox() const {
    return static_cast<QSpinBox*>(widget());
}

void SpinButton::setNumLimits(int minimum, int maximum) {
    min_ = minimum;
    max_ = qMax(minimum, maximum);
    // Keeps the value inside the new limits; setNumLimits(10, 5) gives the range 10 to 10.
    value_ = qBound(min_, value_, max_);
    if (isCreated()) applySettings();
}

void SpinButton::setFastSpin(bool on) {
    fastSpin_ = on;
    if (isCreated()) applySettings();
}

void SpinButton::setPadWithZeros(bool on) {
    padWithZeros_ = on;
    if (isCreated()) applySettings();
}

int SpinButton::value() const {
    return isCreated() ? spinBox()->value() : value_;
}

void SpinButton::setData(int value) {
    value_ = qBound(min_, value, max_);
    if (isCreated()) {
        // Blocking signals keeps a programmatic set from running changed().
        const QSignalBlocker block(spinBox());
        spinBox()->setValue(value_);
    }
}

void SpinButton::setData() {
    // Calling the link with no value reads it; the number is truncated and then clamped by
    // setData(int).
    if (dataLink) setData(static_cast<int>(dataLink(std::nullopt).toNumber()));
}

int SpinButton::getData() {
    if (isCreated()) {
        // Commits any typed but uncommitted text so that the value is current; this can emit
        // valueChanged and so run changed().
        spinBox()->interpretText();
        value_ = spinBox()->value();
    }
    if (dataLink) dataLink(Value(value_));
    return value_;
}

void SpinButton::setMarked(int start, int end) {
    if (!isCreated()) return;
    QLineEdit* e = static_cast<SpinWidget*>(spinBox())->lineEdit();
    const int length = int(e->text().size());
    // 1-based positions are clamped to 1 through length+1; with the text "123", setMarked(2, 4)
    // selects "23", and equal positions only place the cursor.
    start = qBound(1, start, length + 1);
    end = qBound(1, end, length + 1);
    if (start == end)
        e->setCursorPosition(end - 1);
    else
        e->setSelection(start - 1, end - start);
}

QPoint SpinButton::queryMarked() const {
    if (!isCreated()) return QPoint(1, 1);
    QLineEdit* e = static_cast<SpinWidget*>(spinBox())->lineEdit();
    const int cursor = e->cursorPosition();
    if (!e->hasSelectedText()) return QPoint(cursor + 1, cursor + 1);
    // The anchor is the end of the selection opposite the cursor, so a selection made backwards
    // gives a start greater than the end.
    const int anchor = cursor == e->selectionStart() ? e->selectionEnd() : e->selectionStart();
    return QPoint(anchor + 1, cursor + 1);
}

QString SpinButton::editBuffer() const {
    return isCreated() ? spinBox()->text() : QString::number(value_);
}

QWidget* SpinButton::makeWidget(QWidget* parentWidget) {
    auto* s = new SpinWidget(parentWidget);
    s->setRange(min_, max_);
    s->setValue(value_);
    watchInner(s->lineEdit());
    QObject::connect(s, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) {
        value_ = v;
        if (!isDestroyed()) changed();
    });
    return s;
}

void SpinButton::applySettings() {
    auto* s = static_cast<SpinWidget*>(spinBox());
    const QSignalBlocker block(s);
    s->setRange(min_, max_);
    s->setValue(value_);
    s->setAccelerated(fastSpin_);
    s->pad = padWithZeros_;
    s->setValue(value_);
    // Rewrites the shown text through textOf() so that it follows the current padding setting.
    s->lineEdit()->setText(s->textOf(s->value()));
}

// Every key is used here, so none passes on to the parent.
bool SpinButton::usesKey(int) const {
    return true;
}

}  // namespace xb
