/*
 * Shows a text in a QPlainTextEdit made by makeWidget. The text is kept in pendingText_ and the
 * settings in their fields, so both can be set before the widget exists; each setter pushes its
 * setting through applySettings only once the widget is created. Every change of the text, typed
 * or set, runs changed(), and getData runs the text through the data link.
 */
#include "platform/gui/MultiLineEdit.h"

#include <QPlainTextEdit>

#include "platform/gui/KeyCodes.h"

namespace xb {

MultiLineEdit::MultiLineEdit(Part* parent, Part* owner, const QPointF& pos, const QSizeF& size,
                             const PresParams& presParams, bool visible)
    : Part(parent, owner, pos, size, presParams, visible) {}

QPlainTextEdit* MultiLineEdit::textEdit() const {
    return static_cast<QPlainTextEdit*>(widget());
}

void MultiLineEdit::setEditable(bool on) {
    editable_ = on;
    if (isCreated()) applySettings();
}

void MultiLineEdit::setHorizontalScroll(bool on) {
    horizontalScroll_ = on;
    if (isCreated()) applySettings();
}

void MultiLineEdit::setVerticalScroll(bool on) {
    verticalScroll_ = on;
    if (isCreated()) applySettings();
}

QWidget* MultiLineEdit::makeWidget(QWidget* parentWidget) {
    auto* e = new QPlainTextEdit(parentWidget);
    e->setContextMenuPolicy(Qt::NoContextMenu);
    // Tab moves the focus instead of typing a tab, in line with the parts' own Tab handling.
    e->setTabChangesFocus(true);
    e->setPlainText(pendingText_);
    watchInner(e->viewport());
    // setPlainText also emits textChanged, so setData runs changed() just as typing does.
    QObject::connect(e, &QPlainTextEdit::textChanged, this, [this] { changed(); });
    return e;
}

void MultiLineEdit::applySettings() {
    QPlainTextEdit* e = textEdit();
    e->setReadOnly(!editable_);
    // A read-only text still takes the keyboard so that it can be scrolled.
    e->setTextInteractionFlags(editable_ ? Qt::TextEditorInteraction
                                         : Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    // Without a horizontal scroll bar, lines wrap at the field's width and the bar is switched
    // off; with it, lines never wrap.
    e->setLineWrapMode(horizontalScroll_ ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    e->setHorizontalScrollBarPolicy(horizontalScroll_ ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    e->setVerticalScrollBarPolicy(verticalScroll_ ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void MultiLineEdit::setData() {
    if (dataLink) setData(dataLink(std::nullopt).toText());
}

void MultiLineEdit::setData(const QString& text) {
    // Kept after creation too, so text() and a widget made later start from the text last set.
    pendingText_ = text;
    if (isCreated()) textEdit()->setPlainText(text);
}

QString MultiLineEdit::getData() {
    // With a data link, the text is passed to it and what it returns is what getData gives.
    Value v(text());
    if (dataLink) v = dataLink(v);
    return v.toText();
}

QString MultiLineEdit::text() const {
    return isCreated() ? textEdit()->toPlainText() : pendingText_;
}

bool MultiLineEdit::usesKey(int key) const {
    switch (key) {
        case key::Up:
        case key::Down:
        case key::PgUp:
        case key::PgDn:
        case key::Home:
        case key::End:
        case key::Home + kKeyCtrl:
        case key::End + kKeyCtrl:
            return true;
        default:
            break;
    }
    // A read-only field passes editing keys on, so Enter there reaches the parent.
    if (!editable_) return false;
    if (key >= 32 && key <= 255) return true;
    switch (key) {
        case key::Enter:
        case key::Backspace:
        case key::Del:
        case key::Left:
        case key::Right:
            return true;
        default:
            return false;
    }
}

}  // namespace xb
