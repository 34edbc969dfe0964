/*
 * Each Part is a QObject that stands for one control: it keeps its settings in fields and, once
 * create() has run makeWidget, pushes them into its widget. An event filter on the widget, and on
 * inner widgets given to watchInner, turns Qt key presses into key codes for the keyReceiver's
 * keyboard(). That runs onKeyboard and then defaultKeyboard: Tab moves focus, keys the part uses
 * go back to Qt through passKeyToQt, and the rest go to the parent part. Mouse, focus and resize
 * events become callbacks with toolkit coordinates, and posted events reach handleEvent through
 * event(). destroy() only hides the widget and defers deletion, so code that runs callbacks checks
 * afterwards that the part is still there.
 */
#include "platform/gui/Part.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "platform/gui/AppServices.h"
#include "platform/gui/Desktop.h"
#include "platform/gui/Geometry.h"
#include "platform/gui/KeyCodes.h"

namespace xb {

namespace {

// Widget property that points back to the part; ofWidget reads it.
const char* const kPartProperty = "xbPart";

// The key event that a part is handing to Qt's own handling of its widget, and
// that part. Other parts swallow it, so that Qt does not pass it on to their
// widgets when the target leaves it unused.
QEvent* passThrough = nullptr;
// Both are saved and restored around each send, so a pass-through started inside another leaves
// the outer one in place when it ends.
const Part* passingPart = nullptr;

}  // namespace

// The QObject parent is the parent part, so parts are deleted with their parent and childList
// finds them among its children.
Part::Part(Part* parent, Part* owner, const QPointF& pos, const QSizeF& size, const PresParams& presParams,
           bool visible)
    : QObject(parent),
      parent_(parent),
      owner_(owner),
      pos_(pos),
      size_(size),
      presParams_(presParams),
      visible_(visible) {}

Part::~Part() {
    if (widget_) {
        // The widgets inside this part's widget go with it, and with them the
        // parts they belong to lose their windows: a widget being deleted still
        // sends events (a focus lost), which those parts would handle on a
        // widget already half gone. From here on they leave them alone.
        widgetGone_ = true;
        for (QWidget* w : widget_->findChildren<QWidget*>())
            if (Part* p = ofWidget(w)) p->widgetGone_ = true;
        // The filter is removed first so that events sent during the deletion do not reach
        // eventFilter.
        widget_->removeEventFilter(this);
        delete widget_.data();
    }
}

// --- construction values ---------------------------------------------------------

void Part::setParentPart(Part* parent) {
    // QWidget::setParent hides the widget, so it is shown again if it was not hidden. The window
    // flags are kept so a top-level stays one, and the geometry is recomputed for the new parent's
    // area height.
    parent_ = parent;
    QObject::setParent(parent);
    if (!widget_) return;
    const bool wasVisible = !widget_->isHidden();
    widget_->setParent(parent ? parent->childArea() : nullptr, widget_->windowFlags());
    applyGeometry();
    if (wasVisible) widget_->show();
}

void Part::setPresParams(const PresParams& presParams) {
    presParams_ = presParams;
    if (widget_) applyPresParams();
}

void Part::setPresParam(int key, const Value& value) {
    presParams_.set(key, value);
    if (widget_) applyPresParams();
}

// --- life cycle --------------------------------------------------------------------

void Part::create() {
    // Does nothing once created or destroyed. The parent must be created first, since a child's
    // widget goes into the parent's childArea; makeWidget may give null, which leaves the part
    // uncreated.
    if (widget_ || destroyed_) return;
    QWidget* parentWidget = nullptr;
    if (parent_) {
        if (!parent_->isCreated()) {
            qWarning("xb: %s created before its parent %s", qPrintable(className()),
                     qPrintable(parent_->className()));
            return;
        }
        parentWidget = parent_->childArea();
    }
    QWidget* w = makeWidget(parentWidget);
    if (!w) return;
    widget_ = w;
    // Set before any other setting so that ofWidget and the filter work for the events the
    // settings cause.
    w->setProperty(kPartProperty, QVariant::fromValue<QObject*>(this));
    w->setAttribute(Qt::WA_NoMousePropagation);
    w->setMouseTracking(true);  // motion callbacks without a pressed button
    w->installEventFilter(this);
    w->setFocusPolicy(focusPolicyFor(tabStop_));
    if (!parent_ && !font_)
        if (const std::optional<QFont> f = windowFont()) w->setFont(*f);
    // Presentation parameters come before font_, so a font given by setFont wins over a font
    // parameter.
    applyPresParams();
    if (font_) w->setFont(*font_);
    applySettings();
    applyGeometry();
    // Recorded after the geometry so that a Resize event for this first size finds no change and
    // runs no resize().
    lastSize_ = w->size();
    if (disabled_) disable();
    // visible_ is the construction value and hidden_ the result of hide(); both must allow the
    // widget to show.
    if (visible_ && !hidden_)
        w->show();
    else
        w->hide();
}

void Part::configure() {
    if (!widget_) return;
    // Reparents only a child widget whose parent area changed; a top-level window stays where it
    // is.
    QWidget* parentWidget = parent_ && parent_->isCreated() ? parent_->childArea() : nullptr;
    if (widget_->parentWidget() != parentWidget && !widget_->isWindow()) {
        const bool wasVisible = !widget_->isHidden();
        widget_->setParent(parentWidget);
        if (wasVisible) widget_->show();
    }
    applyPresParams();
    applySettings();
    applyGeometry();
}

void Part::destroy() {
    // Runs once; deletion waits for the event loop, so callbacks further up the stack still find
    // the object, with destroyed_ set.
    if (destroyed_) return;
    destroyed_ = true;
    if (widget_) widget_->hide();
    deleteLater();
    emit destroying();
}

bool Part::isGone() const {
    // A part counts as gone when it or any ancestor has been destroyed.
    for (const Part* p = this; p; p = p->parent_)
        if (p->destroyed_) return true;
    return false;
}

Part* Part::ofWidget(const QWidget* widget) {
    if (!widget) return nullptr;
    return qobject_cast<Part*>(widget->property(kPartProperty).value<QObject*>());
}

Part* Part::containing(const QWidget* widget) {
    // Walks up to the nearest widget that belongs to a part, so an inner widget such as a list's
    // viewport finds its part.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (Part* p = ofWidget(w)) return p;
    return nullptr;
}

// --- geometry ------------------------------------------------------------------------

QPoint Part::currentPos() const {
    // Positions and sizes are kept as floating values and rounded only when read.
    return QPoint(roundHalfAway(pos_.x()), roundHalfAway(pos_.y()));
}

QSize Part::currentSize() const {
    return QSize(roundHalfAway(size_.width()), roundHalfAway(size_.height()));
}

void Part::setPos(const QPointF& pos) {
    pos_ = pos;
    if (widget_) applyGeometry();
}

void Part::setSize(const QSizeF& size) {
    size_ = size;
    if (widget_) applyGeometry();
}

void Part::setPosAndSize(const QPointF& pos, const QSizeF& size) {
    pos_ = pos;
    size_ = size;
    if (widget_) applyGeometry();
}

// The height of the area the part sits in, which the conversion of its geometry needs. That is the
// screen for a top-level part, otherwise the parent's child area, or the parent's stored size
// before that area exists.
int Part::parentAreaHeight() const {
    if (!parent_) return screenSize().height();
    if (QWidget* area = parent_->childArea()) return area->height();
    return parent_->currentSize().height();
}

QRect Part::qtGeometry(const QPointF& pos, const QSizeF& size, int areaHeight) const {
    return toQtRect(pos, size, areaHeight);
}

void Part::applyGeometry() {
    if (!widget_) return;
    // The Qt rectangle depends on the area height, so it is recomputed whenever that height
    // changes (see relayoutChildren).
    widget_->setGeometry(qtGeometry(pos_, size_, parentAreaHeight()));
}

void Part::syncFromWidget() {
    if (!widget_) return;
    // The reverse of applyGeometry, for a widget that Qt moved or sized.
    size_ = widget_->size();
    pos_ = fromQtRect(widget_->geometry(), parentAreaHeight());
}

void Part::relayoutChildren() {
    // Child windows are skipped, as their geometry is not relative to this area.
    for (Part* child : childList())
        if (child->isCreated() && !child->widget()->isWindow()) child->applyGeometry();
}

// --- state -----------------------------------------------------------------------------

void Part::show() {
    hidden_ = false;
    if (widget_) widget_->show();
}

void Part::hide() {
    hidden_ = true;
    if (widget_) widget_->hide();
}

bool Part::isVisible() const {
    return widget_ && !widget_->isHidden();
}

void Part::enable() {
    disabled_ = false;
    if (widget_) widget_->setEnabled(true);
}

void Part::disable() {
    disabled_ = true;
    if (widget_) widget_->setEnabled(false);
}

bool Part::isEnabled() const {
    // Once created, the widget's state also reflects a disabled ancestor.
    return widget_ ? widget_->isEnabled() : !disabled_;
}

void Part::setFocus() {
    // Delegates to the part that should take the focus instead, as long as that one has a widget;
    // otherwise the window is brought forward before the widget takes focus.
    if (Part* receiver = focusReceiver(); receiver && receiver != this && receiver->isCreated()) {
        receiver->setFocus();
        return;
    }
    if (!widget_) return;
    activateAndRaise(widget_);
    widget_->setFocus(Qt::OtherFocusReason);
}

bool Part::hasInputFocus() const {
    return widget_ && widget_->hasFocus();
}

bool Part::containsFocus() const {
    QWidget* focus = QApplication::focusWidget();
    return widget_ && focus && (focus == widget_ || widget_->isAncestorOf(focus));
}

QSize Part::preferredSize() const {
    return widget_ ? widget_->sizeHint() : QSize();
}

void Part::toFront() {
    if (widget_) widget_->raise();
}

void Part::toBack() {
    if (widget_) widget_->lower();
}

QList<Part*> Part::childList() const {
    QList<Part*> out;
    for (QObject* o : children())
        if (Part* p = qobject_cast<Part*>(o); p && !p->destroyed_) out.append(p);
    return out;
}

void Part::setTabStop(bool on) {
    tabStop_ = on;
    updateFocusPolicy();
}

Qt::FocusPolicy Part::focusPolicyFor(bool tabStop) const {
    // A tab stop takes focus by Tab and by click; any other focusable part takes it by click only.
    if (!focusable()) return Qt::NoFocus;
    return tabStop ? Qt::StrongFocus : Qt::ClickFocus;
}

void Part::updateFocusPolicy() {
    if (widget_) widget_->setFocusPolicy(focusPolicyFor(tabStop_));
}

void Part::setFont(const QFont& font) {
    font_ = font;
    if (widget_) widget_->setFont(font);
}

QFont Part::font() const {
    if (widget_) return widget_->font();
    // Before creation, the font given by setFont, else the application's font.
    return font_.value_or(QApplication::font());
}

void Part::captureMouse(bool on) {
    if (!widget_) return;
    if (on)
        widget_->grabMouse();
    else
        widget_->releaseMouse();
}

void Part::invalidate() {
    if (widget_) widget_->update();
}

void Part::invalidate(const QPointF& pos, const QSizeF& size) {
    // The rectangle is converted with the widget's own height, as it lies within the part.
    if (widget_) widget_->update(toQtRect(pos, size, widget_->height()));
}

void Part::applyPresParams() {
    if (!widget_) return;
    // Starts from the current palette so parameters that are not set leave their colours alone.
    QPalette pal = widget_->palette();
    auto setRoles = [&pal](QPalette::ColorGroup group, std::initializer_list<QPalette::ColorRole> roles,
                           const QColor& c) {
        for (QPalette::ColorRole r : roles) {
            if (group == QPalette::All)
                pal.setColor(r, c);
            else
                pal.setColor(group, r, c);
        }
    };
    if (auto c = presParams_.color(pp::Foreground)) {
        // A disabled control keeps the greyed text of the application's
        // palette, so that it shows it is disabled.
        const QPalette standard = QApplication::palette();
        for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            pal.setColor(QPalette::Active, r, qColorOf(*c));
            pal.setColor(QPalette::Inactive, r, qColorOf(*c));
            // Disabled text keeps the application's colour unless DisabledForeground, applied
            // below, sets its own.
            pal.setColor(QPalette::Disabled, r, standard.color(QPalette::Disabled, r));
        }
    }
    if (auto c = presParams_.color(pp::Background)) {
        setRoles(QPalette::All, {QPalette::Window, QPalette::Base, QPalette::Button}, qColorOf(*c));
        // Auto fill makes the widget paint its Window colour behind itself.
        widget_->setAutoFillBackground(true);
    }
    if (auto c = presParams_.color(pp::HiliteForeground))
        setRoles(QPalette::All, {QPalette::HighlightedText}, qColorOf(*c));
    if (auto c = presParams_.color(pp::HiliteBackground))
        setRoles(QPalette::All, {QPalette::Highlight}, qColorOf(*c));
    if (auto c = presParams_.color(pp::DisabledForeground))
        setRoles(QPalette::Disabled, {QPalette::WindowText, QPalette::Text, QPalette::ButtonText},
                 qColorOf(*c));
    if (auto c = presParams_.color(pp::DisabledBackground))
        setRoles(QPalette::Disabled, {QPalette::Window, QPalette::Base, QPalette::Button}, qColorOf(*c));
    widget_->setPalette(pal);
    // A font parameter counts only when it is text.
    if (auto f = presParams_.get(pp::Font); f && f->isText())
        widget_->setFont(fontFromCompoundName(f->toText()));
}

// --- events ------------------------------------------------------------------------------

void Part::handleEvent(int code, const Value& mp1, const Value& mp2) {
    // Codes not listed are ignored.
    switch (code) {
        case event::Keyboard:
            keyboard(static_cast<int>(mp1.toNumber()));
            break;
        case event::Activate:
            activate();
            break;
        case event::KillInputFocus:
            killInputFocus();
            break;
        case event::SetInputFocus:
            setInputFocus();
            break;
        case event::Close:
            close();
            break;
        case event::ItemMarked:
            itemMarked();
            break;
        case event::ItemSelected:
            itemSelected();
            break;
        case event::Selected:
            selected(mp1.toLogical());
            break;
        case event::SetDisplayFocus:
            setDisplayFocus();
            break;
        case event::KillDisplayFocus:
            killDisplayFocus();
            break;
        case event::Scroll:
            scroll(static_cast<int>(mp1.toNumber()), static_cast<int>(mp2.toNumber()));
            break;
        case event::Changed:
            changed();
            break;
        case event::TabActivate:
            tabActivate();
            break;
        default:
            break;
    }
}

void Part::keyboard(int key) {
    // The callback may delete or destroy the part; in that case the default handling is skipped.
    QPointer<Part> self(this);
    if (onKeyboard) onKeyboard(key, this);
    if (!self || destroyed_) return;
    defaultKeyboard(key);
}

void Part::defaultKeyboard(int key) {
    // Tab and Shift+Tab move the focus before usesKey is asked, so no part receives them as input.
    if (key == key::Tab) {
        focusNextTabStop(true);
        return;
    }
    if (key == key::ShiftTab) {
        focusNextTabStop(false);
        return;
    }
    if (usesKey(key)) {
        passKeyToQt(key);
        return;
    }
    // A key no part uses climbs the parts until one uses it or the top part drops it.
    if (parent_ && !parent_->destroyed_) parent_->keyboard(key);
}

bool Part::usesKey(int) const {
    return false;
}

void Part::passKeyToQt(int key) {
    QWidget* target = keyTarget();
    if (!target) return;
    QKeyEvent* copy = nullptr;
    // When the code is the one of the real event being handled, the copy keeps its native codes,
    // text and repeat state. A code with no real event behind it is rebuilt by qtKeyOf, and one
    // qtKeyOf cannot map is dropped.
    if (realKey_ && realKeyCode_ == key) {
        copy = new QKeyEvent(QEvent::KeyPress, realKey_->key(), realKey_->modifiers(),
                             realKey_->nativeScanCode(), realKey_->nativeVirtualKey(),
                             realKey_->nativeModifiers(), realKey_->text(), realKey_->isAutoRepeat(),
                             realKey_->count());
    } else {
        const QtKeyPress press = qtKeyOf(key);
        if (press.qtKey == 0) return;
        copy = new QKeyEvent(QEvent::KeyPress, press.qtKey, press.modifiers, press.text);
    }
    QEvent* const previousEvent = passThrough;
    const Part* const previousPart = passingPart;
    passThrough = copy;
    passingPart = this;
    // sendEvent returns after handling, so the copy can be deleted right after it.
    QCoreApplication::sendEvent(target, copy);
    passThrough = previousEvent;
    passingPart = previousPart;
    delete copy;
}

bool Part::focusNextTabStop(bool forward) {
    if (!widget_) return false;
    QWidget* window = widget_->window();
    QWidget* start = QApplication::focusWidget();
    // Starts from the focus when it is in this window, else from this part's widget.
    if (!start || start->window() != window) start = widget_;
    QWidget* w = start;
    // Follows Qt's focus chain and skips widgets of other windows, hidden or disabled widgets and
    // widgets without a part. It also skips parts that are destroyed, not tab stops or not
    // focusable, stops once back at the start, and the guard bounds the walk.
    for (int guard = 0; guard < 100000; ++guard) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == start) break;
        if (w->window() != window || !w->isVisible() || !w->isEnabled()) continue;
        Part* p = ofWidget(w);
        if (!p || p->destroyed_ || !p->tabStop_ || !p->focusable()) continue;
        w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return false;
}

// Each of these runs its callback only when one is set, with the part as the last argument.
void Part::setInputFocus() {
    if (onSetInputFocus) onSetInputFocus(this);
}
void Part::killInputFocus() {
    if (onKillInputFocus) onKillInputFocus(this);
}
void Part::setDisplayFocus() {
    if (onSetDisplayFocus) onSetDisplayFocus(this);
}
void Part::killDisplayFocus() {
    if (onKillDisplayFocus) onKillDisplayFocus(this);
}
void Part::activate() {
    if (onActivate) onActivate(this);
}
void Part::itemMarked() {
    if (onItemMarked) onItemMarked(this);
}
void Part::itemSelected() {
    if (onItemSelected) onItemSelected(this);
}
void Part::selected(bool state) {
    if (onSelected) onSelected(state, this);
}
void Part::close() {
    if (onClose) onClose(this);
}
void Part::resize(QSize oldSize, QSize newSize) {
    if (onResize) onResize(oldSize, newSize, this);
}
void Part::lbDown(QPoint pos) {
    if (onLbDown) onLbDown(pos, this);
}
void Part::lbUp(QPoint pos) {
    if (onLbUp) onLbUp(pos, this);
}
void Part::lbClick(QPoint pos) {
    if (onLbClick) onLbClick(pos, this);
}
void Part::lbDblClick(QPoint pos) {
    if (onLbDblClick) onLbDblClick(pos, this);
}
void Part::rbDown(QPoint pos) {
    if (onRbDown) onRbDown(pos, this);
}
void Part::rbUp(QPoint pos) {
    if (onRbUp) onRbUp(pos, this);
}
void Part::motion(QPoint pos) {
    if (onMotion) onMotion(pos, this);
}
void Part::wheel(QPoint pos, int delta) {
    if (onWheel) onWheel(pos, delta, this);
}
void Part::scroll(int position, int command) {
    if (onScroll) onScroll(position, command, this);
}
void Part::changed() {
    if (onChanged) onChanged(this);
}
void Part::tabActivate() {
    if (onTabActivate) onTabActivate(this);
}

void Part::watchInner(QWidget* inner) {
    // The main widget already has this filter from create.
    if (!inner || inner == widget_) return;
    inner->installEventFilter(this);
}

// Lets a derived part handle an event first; returning true swallows it.
bool Part::widgetEvent(QObject*, QEvent*) {
    return false;
}

QPoint Part::toolkitPoint(QWidget* watched, const QPointF& localPos) const {
    QPoint p = localPos.toPoint();
    // Points on inner widgets are mapped into the part's widget before conversion, so callbacks
    // see the part's coordinates.
    if (watched != widget_) p = watched->mapTo(widget_, p);
    return fromQtPoint(p, widget_->height());
}

void Part::runMouse(QEvent* e, QWidget* watched) {
    QPointer<Part> self(this);
    if (e->type() == QEvent::Wheel) {
        auto* we = static_cast<QWheelEvent*>(e);
        // The vertical wheel angle in Qt's eighths of a degree, usually 120 per notch.
        wheel(toolkitPoint(watched, we->position()), we->angleDelta().y());
        return;
    }
    auto* me = static_cast<QMouseEvent*>(e);
    const QPoint pos = toolkitPoint(watched, me->position());
    switch (e->type()) {
        case QEvent::MouseButtonPress:
            if (me->button() == Qt::LeftButton) {
                leftPressed_ = true;
                lbDown(pos);
            } else if (me->button() == Qt::RightButton) {
                rbDown(pos);
            }
            break;
        case QEvent::MouseButtonRelease:
            if (me->button() == Qt::LeftButton) {
                // A click needs a press in this part, the part still alive after lbUp, and the
                // release inside the widget. A press inside followed by a release after dragging
                // out gives lbUp but no lbClick.
                const bool click = leftPressed_;
                leftPressed_ = false;
                lbUp(pos);
                if (self && click && widget_ && widget_->rect().contains(toQtPoint(pos, widget_->height())))
                    lbClick(pos);
            } else if (me->button() == Qt::RightButton) {
                rbUp(pos);
            }
            break;
        case QEvent::MouseButtonDblClick:
            if (me->button() == Qt::LeftButton) lbDblClick(pos);
            break;
        case QEvent::MouseMove:
            motion(pos);
            break;
        default:
            break;
    }
}

bool Part::eventFilter(QObject* watched, QEvent* e) {
    QWidget* w = qobject_cast<QWidget*>(watched);
    if (!w || !widget_ || widgetGone_) return false;
    // Checked before widgetEvent, so a derived part's hook never sees a key being passed through.
    if (e == passThrough) return passingPart != this;
    if (widgetEvent(watched, e)) return true;
    QPointer<Part> self(this);
    switch (e->type()) {
        case QEvent::KeyPress: {
            auto* ke = static_cast<QKeyEvent*>(e);
            const int code = keyCode(*ke);
            // A key without a code, such as a modifier alone, gets Qt's normal handling.
            if (code == 0) return false;
            QPointer<Part> receiver(keyReceiver());
            // Without a receiver the key is swallowed.
            if (!receiver) return true;
            // realKey_ lets passKeyToQt resend the real event; it is cleared afterwards unless the
            // receiver was deleted meanwhile.
            receiver->realKey_ = ke;
            receiver->realKeyCode_ = code;
            receiver->handleEvent(event::Keyboard, Value(code));
            if (receiver) {
                receiver->realKey_ = nullptr;
                receiver->realKeyCode_ = 0;
            }
            // A coded key always stops here; Qt sees it again only through passKeyToQt.
            return true;
        }
        case QEvent::FocusIn:
            // Only the part's own widget counts, so focus moving between inner widgets runs no
            // callback.
            if (w == widget_) setInputFocus();
            return false;
        case QEvent::FocusOut:
            if (w == widget_) killInputFocus();
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
            // If consumed_ is set during the callbacks the event is swallowed, and a deleted part
            // swallows it too.
            consumed_ = false;
            runMouse(e, w);
            if (!self) return true;
            if (consumed_) {
                consumed_ = false;
                return true;
            }
            return false;
        case QEvent::Resize:
            if (w == widget_) {
                const QSize old = lastSize_;
                lastSize_ = widget_->size();
                // Children are re-placed when this widget is their area, as their Qt geometry
                // depends on its height; resize runs only for a real change from a known size.
                if (childArea() == widget_) relayoutChildren();
                if (old != lastSize_ && old.isValid()) resize(old, lastSize_);
            } else if (w == childArea()) {
                relayoutChildren();
            }
            return false;
        default:
            return false;
    }
}

bool Part::event(QEvent* e) {
    // Posted events are handled here unless the part is destroyed, and are always taken as
    // handled.
    if (PostedEvent::isPosted(e)) {
        auto* pe = static_cast<PostedEvent*>(e);
        if (!destroyed_) handleEvent(pe->code(), pe->mp1(), pe->mp2());
        return true;
    }
    return QObject::event(e);
}

Part* focusPart() {
    return Part::containing(QApplication::focusWidget());
}

void activateAndRaise(QWidget* widget) {
    QWidget* window = widget ? widget->window() : nullptr;
    // Nothing to do without a visible window, or when the window is already active.
    if (!window || !window->isVisible() || window->isActiveWindow()) return;
    // The offscreen platform keeps no stacking order (and warns of every raise).
    static const bool stacks = QGuiApplication::platformName() != QLatin1String("offscreen");
    if (stacks) window->raise();
    window->activateWindow();
}

}  // namespace xb
