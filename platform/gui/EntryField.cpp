/*
 * Backs an entry field part with a single-line edit. Each setting is kept in a member and pushed
 * to the edit by applySettings once the field is created; before then the text lives in
 * pendingText_, which makeWidget carries into the new edit. The marked-text and scrolling queries
 * translate Qt's 0-based positions into 1-based ones. With paste-as-typed on, text arriving by
 * clipboard keys, pasteMarked, drop, input method or middle button is passed through
 * text::asTyped, and a tone sounds when something is left out.
 */
#include "platform/gui/EntryField.h"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionFrame>

#include "platform/gui/Events.h"
#include "platform/gui/KeyCodes.h"
#include "platform/text/TypedText.h"

namespace xb {

namespace {

// The line edit of an entry field. While the field takes pasted text as typed,
// what comes in by the clipboard keys, by a drop or by the middle button (the
// selection of X) goes in as typing would give it.
class LineEdit : public QLineEdit {
  public:
    explicit LineEdit(QWidget* parent) : QLineEdit(parent) {}

    bool asTyped = false;

    // Puts a text in over the marked text, as Qt's paste does, but as typing
    // would give it; a tone when something was left out.
    void insertTyped(const QString& text) {
        const text::TypedText typed = text::asTyped(text);
        if (typed.leftOut) tone(1000);
        // insert with an empty text still deletes the marked text, so the call is skipped only
        // when there is neither text to put in nor a selection to replace.
        if (!typed.text.isEmpty() || hasSelectedText()) insert(typed.text);
    }

  protected:
    void keyPressEvent(QKeyEvent* e) override {
        // The paste shortcut is caught before the untypeable check, so pasted text is filtered as
        // a whole rather than refused.
        if (asTyped && !isReadOnly() && e->matches(QKeySequence::Paste)) {
            insertTyped(QGuiApplication::clipboard()->text());
            e->accept();
            return;
        }
        // A key that types a character outside the code page (an emoji, a
        // letter of another script) is refused, as no table could store it.
        if (asTyped && !isReadOnly() && text::holdsUntypeable(e->text())) {
            tone(1000);
            e->accept();
            return;
        }
        QLineEdit::keyPressEvent(e);
    }

    // What an input method commits (a composed letter, a character picked
    // from a list) comes in as typing would give it.
    void inputMethodEvent(QInputMethodEvent* e) override {
        // Preedit-only updates and unfiltered fields go to Qt untouched.
        if (!asTyped || isReadOnly() || e->commitString().isEmpty()) return QLineEdit::inputMethodEvent(e);
        const text::TypedText typed = text::asTyped(e->commitString());
        if (!typed.leftOut && typed.text == e->commitString()) return QLineEdit::inputMethodEvent(e);
        if (typed.leftOut) tone(1000);
        // Only the commit is replaced; the preedit string, attributes and replacement range are
        // kept, so the composition display stays as the input method set it.
        QInputMethodEvent taken(e->preeditString(), e->attributes());
        taken.setCommitString(typed.text, e->replacementStart(), e->replacementLength());
        QLineEdit::inputMethodEvent(&taken);
        e->accept();
    }

    void dropEvent(QDropEvent* e) override {
        const QMimeData* data = e->mimeData();
        if (!asTyped || isReadOnly() || !data || !data->hasText()) return QLineEdit::dropEvent(e);
        const QString dropped = data->text();
        const text::TypedText typed = text::asTyped(dropped);
        if (typed.leftOut) tone(1000);
        // An empty result would drop nothing.
        if (typed.text.isEmpty()) {
            // Nothing to drop: the drop caret goes as when the drag leaves.
            QDragLeaveEvent leave;
            QLineEdit::dragLeaveEvent(&leave);
            e->ignore();
            return;
        }
        if (typed.text == dropped) return QLineEdit::dropEvent(e);
        // Qt's own drop (the text goes where it was dropped), with the text as typed.
        QMimeData typedData;
        typedData.setText(typed.text);
        // A copy of the drop with the filtered text, keeping position, actions, buttons and
        // modifiers. The resulting action and acceptance are copied back so the drag source sees
        // what happened.
        QDropEvent drop(e->position(), e->possibleActions(), &typedData, e->buttons(), e->modifiers());
        drop.setDropAction(e->dropAction());
        QLineEdit::dropEvent(&drop);
        e->setDropAction(drop.dropAction());
        e->setAccepted(drop.isAccepted());
    }

    void mouseReleaseEvent(QMouseEvent* e) override {
        if (asTyped && !isReadOnly() && e->button() == Qt::MiddleButton &&
            QGuiApplication::clipboard()->supportsSelection()) {
            // Deselecting first makes the selection's text go in at the caret without replacing
            // the marked text.
            deselect();
            insertTyped(QGuiApplication::clipboard()->text(QClipboard::Selection));
            e->accept();
            return;
        }
        QLineEdit::mouseReleaseEvent(e);
    }
};

// QLineEdit works out its horizontal scrolling when it paints; have it paint
// now so that the scrolling follows the caret at once.
void updateScrolling(QLineEdit* e) {
    // grab renders a hidden widget offscreen, so its paint, and with it the scroll computation,
    // still runs.
    if (e->isVisible())
        e->repaint();
    else
        (void)e->grab();
}

}  // namespace

EntryField::EntryField(Part* parent, Part* owner, const QPointF& pos, const QSizeF& size,
                       const PresParams& presParams, bool visible)
    : Part(parent, owner, pos, size, presParams, visible) {}

QLineEdit* EntryField::lineEdit() const {
    return static_cast<QLineEdit*>(widget());
}

void EntryField::setBufferLength(int length) {
    bufferLength_ = length;
    if (isCreated()) applySettings();
}

void EntryField::setAlign(int align) {
    align_ = align;
    if (isCreated()) applySettings();
}

void EntryField::setEditable(bool on) {
    editable_ = on;
    if (isCreated()) applySettings();
}

void EntryField::setPasteAsTyped(bool on) {
    pasteAsTyped_ = on;
    if (isCreated()) applySettings();
}

void EntryField::setUnreadable(bool on) {
    unreadable_ = on;
    if (isCreated()) applySettings();
}

QWidget* EntryField::makeWidget(QWidget* parentWidget) {
    auto* e = new LineEdit(parentWidget);
    e->setFrame(true);
    e->setContextMenuPolicy(Qt::NoContextMenu);
    e->setText(pendingText_);
    // textEdited fires for user edits only, not for setText, so setEditBuffer and setData leave
    // changed_ false.
    QObject::connect(e, &QLineEdit::textEdited, this, [this] {
        changed_ = true;
        changed();
    });
    return e;
}

void EntryField::applySettings() {
    QLineEdit* e = lineEdit();
    // A length of zero or below gives 32767 characters.
    e->setMaxLength(bufferLength_ > 0 ? bufferLength_ : 32767);
    Qt::Alignment a = Qt::AlignVCenter;
    a |= align_ == AlignRight ? Qt::AlignRight : align_ == AlignCentre ? Qt::AlignHCenter : Qt::AlignLeft;
    e->setAlignment(a);
    e->setReadOnly(!editable_);
    e->setEchoMode(unreadable_ ? QLineEdit::Password : QLineEdit::Normal);
    // makeWidget always creates a LineEdit, so the cast holds.
    static_cast<LineEdit*>(e)->asTyped = pasteAsTyped_;
}

void EntryField::keyboard(int key) {
    // A key handler may destroy this field; the guard keeps onKeyTaken from running on a dead
    // part.
    QPointer<Part> self(this);
    Part::keyboard(key);
    if (self && !isDestroyed() && onKeyTaken) onKeyTaken(key, this);
}

void EntryField::setData() {
    if (dataLink) setData(dataLink(std::nullopt));
}

void EntryField::setData(const Value& value) {
    // Text goes in as it is, nil as an empty buffer, and any other value as its display form.
    setEditBuffer(value.isText() ? value.toText() : value.isNil() ? QString() : value.display());
    changed_ = false;
}

Value EntryField::getData() {
    Value v(editBuffer());
    // dataLink may convert the edited text; its result is what getData returns.
    if (dataLink) v = dataLink(v);
    changed_ = false;
    return v;
}

QString EntryField::editBuffer() const {
    return isCreated() ? lineEdit()->text() : pendingText_;
}

void EntryField::setEditBuffer(const QString& text) {
    pendingText_ = text;
    if (isCreated()) lineEdit()->setText(text);
}

QPoint EntryField::queryMarked() const {
    if (!isCreated()) return QPoint(1, 1);
    QLineEdit* e = lineEdit();
    const int cursor = e->cursorPosition();
    if (!e->hasSelectedText()) return QPoint(cursor + 1, cursor + 1);
    const int a = e->selectionStart();
    const int b = e->selectionEnd();
    // The anchor is the selection end the caret is not at. In "hello" with characters 1 to 3
    // selected backwards (caret 1, selection 1..4), the anchor is 4, giving (5, 2).
    const int anchor = cursor == a ? b : a;
    return QPoint(anchor + 1, cursor + 1);
}

void EntryField::setMarked(int start, int end) {
    if (!isCreated()) return;
    QLineEdit* e = lineEdit();
    const int length = int(e->text().size());
    // Both ends are clamped to 1..length+1. In "hello", setMarked(2, 10) gives end 6 and selects 4
    // characters from index 1.
    start = qBound(1, start, length + 1);
    end = qBound(1, end, length + 1);
    if (start == end) {
        e->deselect();
        e->setCursorPosition(end - 1);
    } else {
        e->setSelection(start - 1, end - start);
    }
}

int EntryField::firstChar() const {
    if (!isCreated()) return 1;
    QLineEdit* e = lineEdit();
    updateScrolling(e);
    QStyleOptionFrame option;
    option.initFrom(e);
    option.rect = e->rect();
    // Builds the style option the way the edit sizes its own text rectangle, so the hit test below
    // starts at the real left edge of the text.
    option.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, e) : 0;
    QRect text = e->style()->subElementRect(QStyle::SE_LineEditContents, &option, e);
    text = text.marginsRemoved(e->textMargins());
    // The character under a point one pixel inside that edge, at mid-height, is the first one
    // shown; + 1 makes it 1-based.
    return e->cursorPositionAt(QPoint(text.left() + 1, e->height() / 2)) + 1;
}

void EntryField::setFirstChar(int n) {
    if (!isCreated()) return;
    QLineEdit* e = lineEdit();
    // Moving the caret to the end first and then back makes the edit scroll left only until the
    // caret is visible, which puts character n at the left edge when the text is wider than the
    // field.
    e->setCursorPosition(int(e->text().size()));
    updateScrolling(e);
    e->setCursorPosition(qMax(0, n - 1));
    updateScrolling(e);
}

void EntryField::copyMarked() {
    if (isCreated()) lineEdit()->copy();
}

void EntryField::cutMarked() {
    if (isCreated()) lineEdit()->cut();
}

void EntryField::pasteMarked() {
    if (!isCreated()) return;
    if (pasteAsTyped_) {
        // A read-only field ignores the paste.
        if (!lineEdit()->isReadOnly())
            static_cast<LineEdit*>(lineEdit())->insertTyped(QGuiApplication::clipboard()->text());
    } else {
        lineEdit()->paste();
    }
}

void EntryField::delMarked() {
    // Without a selection, del would remove the character after the caret, so it runs only when
    // something is marked.
    if (isCreated() && lineEdit()->hasSelectedText()) lineEdit()->del();
}

void EntryField::clear() {
    setEditBuffer(QString());
}

bool EntryField::usesKey(int key) const {
    // Every code from 32 to 255 is a character the field types.
    if (key >= 32 && key <= 255) return true;
    switch (key) {
        case key::Backspace:
        case key::CtrlBackspace:
        // The control codes of Ctrl+letter combinations that the line edit handles itself.
        case 1:   // Ctrl+A
        case 3:   // Ctrl+C
        case 22:  // Ctrl+V
        case 24:  // Ctrl+X
        case 25:  // Ctrl+Y
        case 26:  // Ctrl+Z
        case key::Left:
        case key::Right:
        case key::Home:
        case key::End:
        case key::Del:
        case key::Ins:
        case key::ShiftLeft:
        case key::ShiftRight:
        case key::ShiftHome:
        case key::ShiftEnd:
        case key::CtrlLeft:
        case key::CtrlRight:
        case key::CtrlIns:
        case key::ShiftIns:
        case key::ShiftDel:
        // Ctrl+Shift+arrow is the Ctrl+arrow code plus kKeyShift.
        case key::CtrlLeft + kKeyShift:
        case key::CtrlRight + kKeyShift:
            return true;
        default:
            return false;
    }
}

}  // namespace xb
