#include "platform/gui/Dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMoveEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "platform/gui/Desktop.h"
#include "platform/gui/Events.h"
#include "platform/gui/Geometry.h"

namespace xb {

namespace {

const char* const kRefusedProperty = "xbRefused";

}  // namespace

// Drops the input of windows that refuse it. Installed on the application once.
class DialogInputGate : public QObject {
  public:
    static void install() {
        static DialogInputGate* gate = nullptr;
        if (gate || !QCoreApplication::instance()) return;
        gate = new DialogInputGate;
        gate->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(gate);
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        // The close box is input too; a close asked for by the program is not.
        const bool close = e->type() == QEvent::Close;
        const bool input = close ? e->spontaneous() : isUserInput(e->type());
        if (!input) return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w) return false;
        QWidget* window = w->window();
        if (!window || !window->property(kRefusedProperty).toBool()) return false;
        if (close) {
            // A close event starts accepted, and Qt closes the window after
            // an accepted one even when a filter has stopped it: refused, it
            // is marked ignored, so that the window stays. The window that
            // holds it comes to the front, as after a click on the held one.
            e->ignore();
            if (auto* dialog = qobject_cast<Dialog*>(Part::ofWidget(window)); dialog && dialog->refused_)
                dialog->bringDisablingWindowForward();
        }
        return true;
    }
};

namespace {

// Moves a window by as much as its owner's window moves.
class OwnerFollower : public QObject {
  public:
    OwnerFollower(QWidget* window, QWidget* ownerWindow)
        : QObject(window), window_(window), owner_(ownerWindow) {
        ownerWindow->installEventFilter(this);
    }
    ~OwnerFollower() override {
        if (owner_) owner_->removeEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == owner_ && e->type() == QEvent::Move && window_) {
            auto* move = static_cast<QMoveEvent*>(e);
            window_->move(window_->pos() + move->pos() - move->oldPos());
        }
        return false;
    }

  private:
    QPointer<QWidget> window_;
    QPointer<QWidget> owner_;
};

class DialogWindow : public QWidget {
  public:
    using QWidget::QWidget;
};

}  // namespace

Dialog::Dialog(Part* parent, Part* owner, const QPointF& pos, const QSizeF& size,
               const PresParams& presParams, bool visible)
    : Part(parent, owner, pos, size, presParams, visible) {
    area_ = new DrawingArea(this, this, QPointF(0, 0), QSizeF(0, 0));
}

Dialog::~Dialog() {
    // The widget goes with the part from here on: its going ends nothing more.
    disconnect(widgetGone_);
    if (loop_) loop_->quit();
}

void Dialog::setTitle(const QString& title) {
    title_ = title;
    if (widget()) widget()->setWindowTitle(title);
}

void Dialog::setBorder(int border) {
    border_ = border;
    if (widget()) {
        updateFlags();
        applyGeometry();
    }
}

void Dialog::setMinButton(bool on) {
    minButton_ = on;
    if (widget()) updateFlags();
}

void Dialog::setMaxButton(bool on) {
    maxButton_ = on;
    if (widget()) updateFlags();
}

void Dialog::setSysMenu(bool on) {
    sysMenu_ = on;
    if (widget()) updateFlags();
}

void Dialog::setAlwaysOnTop(bool on) {
    alwaysOnTop_ = on;
    if (widget()) updateFlags();
}

void Dialog::setIcon(const QIcon& icon) {
    icon_ = icon;
    if (widget()) widget()->setWindowIcon(icon);
}

void Dialog::setMinSize(const QSize& size) {
    minSize_ = size;
    if (widget() && border_ != DialogFrame && border_ != Fixed) widget()->setMinimumSize(size);
}

QSize Dialog::frameSize() const {
    if (!topLevel() || border_ == None) return QSize(0, 0);
    return borderSize();
}

QWidget* Dialog::makeWidget(QWidget* parentWidget) {
    DialogInputGate::install();
    QWidget* qtParent = parentWidget;
    if (topLevel() && owner() && owner()->widget()) qtParent = owner()->widget()->window();
    auto* w = new DialogWindow(qtParent);
    if (topLevel()) w->setWindowFlag(Qt::Window, true);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    return w;
}

void Dialog::updateFlags() {
    QWidget* w = widget();
    if (!w || !topLevel()) return;
    const bool wasVisible = w->isVisible();
    Qt::WindowFlags f = (above_ ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint;
    if (border_ == None) {
        f |= Qt::FramelessWindowHint;
    } else {
        f |= Qt::WindowTitleHint;
        if (sysMenu_) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (minButton_) f |= Qt::WindowMinimizeButtonHint;
        if (maxButton_ && border_ != DialogFrame && border_ != Fixed) f |= Qt::WindowMaximizeButtonHint;
        if (border_ == DialogFrame || border_ == Fixed) f |= Qt::MSWindowsFixedSizeDialogHint;
    }
    if (alwaysOnTop_) f |= Qt::WindowStaysOnTopHint;
    w->setWindowFlags(f);
    if (wasVisible) w->show();
}

void Dialog::applySettings() {
    QWidget* w = widget();
    w->setWindowTitle(title_);
    if (!icon_.isNull()) w->setWindowIcon(icon_);
    updateFlags();
    if (minSize_.isValid() && border_ != DialogFrame && border_ != Fixed) w->setMinimumSize(minSize_);
}

void Dialog::applyGeometry() {
    QWidget* w = widget();
    if (!w) return;
    applyingGeometry_ = true;
    if (!topLevel()) {
        Part::applyGeometry();
    } else {
        const QRect outer = toQtRect(requestedPos(), requestedSize(), screenSize().height());
        const QSize frame = frameSize();
        const QSize client(qMax(0, outer.width() - frame.width()), qMax(0, outer.height() - frame.height()));
        if (border_ == DialogFrame || border_ == Fixed)
            w->setFixedSize(client);
        else
            w->resize(client);
        w->move(outer.topLeft());
    }
    applyingGeometry_ = false;
    fitDrawingArea();
}

QRect Dialog::outerRect() const {
    QWidget* w = widget();
    if (const QMargins frame = drawnFrame(w); !frame.isNull()) return w->geometry().marginsAdded(frame);
    return QRect(w->frameGeometry().topLeft(), w->size() + frameSize());
}

void Dialog::fitDrawingArea() {
    if (!area_ || !widget()) return;
    area_->setPosAndSize(QPointF(0, 0), QSizeF(widget()->size()));
}

void Dialog::create() {
    if (isCreated() || isDestroyed()) return;
    // The drawing area must exist before the window shows.
    const bool wantVisible = visibleOnCreate();
    setVisibleOnCreate(false);
    Part::create();
    setVisibleOnCreate(wantVisible);
    if (!isCreated()) return;
    area_->create();
    fitDrawingArea();
    // A window deleted from outside (with its owner's window) ends its loop.
    widgetGone_ = connect(widget(), &QObject::destroyed, this, &Dialog::endModal);
    if (moveWithOwner_ && topLevel() && owner() && owner()->widget())
        new OwnerFollower(widget(), owner()->widget()->window());
    if (wantVisible) show();
}

void Dialog::destroy() {
    if (isDestroyed()) return;
    endModal();
    QWidget* w = widget();
    const bool wasActive = w && w->isActiveWindow();
    Part::destroy();
    if (wasActive && owner() && owner()->widget()) activateAndRaise(owner()->widget());
}

void Dialog::enable() {
    if (!topLevel()) {
        Part::enable();
        return;
    }
    refused_ = false;
    disabledBy_ = nullptr;
    if (widget()) widget()->setProperty(kRefusedProperty, false);
}

void Dialog::disableWindow(Part* window) {
    if (!window || window == this) return;
    window->disable();
    auto* dialog = qobject_cast<Dialog*>(window);
    if (!dialog || !dialog->topLevel() || !topLevel()) return;
    dialog->disabledBy_ = this;
    if (above_) return;
    above_ = window;
    // The window this one serves going (the application ending while this
    // one runs over it) ends its loop.
    connect(window, &Part::destroying, this, &Dialog::endModal);
    connect(window, &QObject::destroyed, this, &Dialog::endModal);
    if (widget()) {
        updateFlags();
        applyGeometry();
    }
}

void Dialog::applyTransientParent() {
    QWidget* w = widget();
    if (!w || !topLevel() || !above_ || !above_->widget()) return;
    QWindow* own = w->windowHandle();
    QWidget* target = above_->widget()->window();
    if (own && target != w && target->windowHandle()) own->setTransientParent(target->windowHandle());
}

void Dialog::bringDisablingWindowForward() {
    Dialog* front = disabledBy_;
    for (int guard = 0; front && front->refused_ && front->disabledBy_ && guard < 32; ++guard)
        front = front->disabledBy_;
    if (!front || front->refused_ || front->isDestroyed() || !front->widget()) return;
    // After the activation at hand is over: the window manager may still be
    // finishing the click that activated this window.
    const QPointer<Dialog> refused(this);
    const QPointer<QWidget> window(front->widget());
    QMetaObject::invokeMethod(
        window,
        [refused, window] {
            if (refused && refused->refused_ && window) activateAndRaise(window);
        },
        Qt::QueuedConnection);
}

void Dialog::disable() {
    if (!topLevel()) {
        Part::disable();
        return;
    }
    refused_ = true;
    DialogInputGate::install();
    if (widget()) widget()->setProperty(kRefusedProperty, true);
}

void Dialog::close() {
    if (onClose)
        onClose(this);
    else
        destroy();
}

void Dialog::runModal() {
    if (loopEnded_ || isDestroyed()) return;
    QEventLoop loop;
    loop_ = &loop;
    QPointer<Dialog> self(this);
    loop.exec(QEventLoop::DialogExec);
    if (self) loop_ = nullptr;
}

void Dialog::endModal() {
    loopEnded_ = true;
    if (loop_) loop_->quit();
}

bool Dialog::widgetEvent(QObject* watched, QEvent* e) {
    if (watched != widget()) return false;
    // Once the window manager has framed a dialog window, every window is
    // reckoned with that frame.
    if (topLevel() && (border_ == DialogFrame || border_ == Fixed) &&
        (e->type() == QEvent::Move || e->type() == QEvent::Resize || e->type() == QEvent::WindowActivate))
        if (const QMargins frame = drawnFrame(widget()); !frame.isNull()) windowFrameSeen(frame);
    switch (e->type()) {
        case QEvent::Close: {
            e->ignore();
            if (!refused_) handleEvent(event::Close);
            return true;
        }
        case QEvent::WindowActivate:
            if (topLevel() && refused_) bringDisablingWindowForward();
            setDisplayFocus();
            return false;
        case QEvent::Show:
            // The native window exists now and is not yet mapped: the stacking
            // hint goes with the mapping.
            applyTransientParent();
            return false;
        case QEvent::WindowDeactivate:
            killDisplayFocus();
            return false;
        case QEvent::Resize:
            if (topLevel() && !applyingGeometry_)
                // The user (or the window manager) sized the window.
                storeGeometry(requestedPos(), QSizeF(outerRect().size()));
            fitDrawingArea();
            return false;
        case QEvent::Move:
            if (topLevel() && !applyingGeometry_) {
                // Moved by the user or the window manager: the frame's
                // lower-left corner, as it stands.
                const QRect outer = outerRect();
                storeGeometry(QPointF(fromQtRect(outer, screenSize().height())), QSizeF(outer.size()));
            }
            return false;
        default:
            return false;
    }
}

}  // namespace xb
