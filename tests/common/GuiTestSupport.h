#pragma once
// Helpers of every test that shows windows: event processing, synthesised key
// presses, input through the top-level windows as a window system delivers
// it, a fixed desktop and a shown top-level dialog; and how the watchdog of
// the test runner sees the toolkit's modal windows.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QWindow>
#include <optional>

#include "common/ModalWatchdog.h"
#include "common/WindowActivation.h"
#include "platform/gui/Toolkit.h"

namespace guitest {

// Processes pending events (posted events included) a few times.
inline void settle(int rounds = 3) {
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// Deletes the parts that were destroyed (their deferred deletes).
inline void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A key press delivered the way the window system delivers it, to the widget
// with the focus (or the active window).
inline void pressKey(QWidget* target, int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier,
                     const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, qtKey, mods, text);
    QSpontaneKeyEvent::setSpontaneous(&press);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, mods, text);
    QSpontaneKeyEvent::setSpontaneous(&release);
    QApplication::sendEvent(target, &release);
}

// The widget keys go to now in a window.
inline QWidget* keyTarget(QWidget* window) {
    QWidget* f = QApplication::focusWidget();
    return f && f->window() == window ? f : window;
}

// ---- input as a window system delivers it ------------------------------------------------
// Mouse input and keys go to a top-level QWindow, which hands them on: a click
// to the widget under the point, a key to the window's focus widget. The keys
// of the keyboard go to the active window; under a window manager a window
// becomes active a little after it shows or asks for it.

// A left click in the middle of a widget, through its top-level window.
inline void clickThroughWindow(QWidget* target) {
    QWidget* top = target->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, target->mapTo(top, target->rect().center()));
    settle();
}

// A text dragged from another program and dropped on a point of a widget (Qt's
// coordinates in it; its middle by default), as the window system hands a
// drag and drop to the top-level QWindow: the drag enters the window there,
// moves there and is dropped. True when the drop was taken.
inline bool dropThroughWindow(QWidget* target, const QString& text, std::optional<QPoint> at = std::nullopt) {
    QWindow* window = target->window()->windowHandle();
    if (!window) return false;
    const QPoint p = target->mapTo(target->window(), at.value_or(target->rect().center()));
    QMimeData data;
    data.setText(text);
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(p, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QDragMoveEvent move(p, actions, &data, Qt::LeftButton, Qt::NoModifier);
    if (enter.isAccepted() && enter.dropAction() != Qt::IgnoreAction) {
        move.setDropAction(enter.dropAction());
        move.accept();
    }
    QCoreApplication::sendEvent(window, &move);
    bool taken = false;
    if (move.isAccepted() && move.dropAction() != Qt::IgnoreAction) {
        QDropEvent drop(p, actions, &data, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &drop);
        taken = drop.isAccepted() && drop.dropAction() != Qt::IgnoreAction;
    } else {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(window, &leave);
    }
    settle();
    return taken;
}

// A window activated as the window system activates it (asked through its
// QWindow), and the answers to that delivered.
inline void activateWindow(QWidget* widget) {
    if (QWindow* w = widget->window()->windowHandle()) w->requestActivate();
    QTest::qWait(100);
    settle();
}

// A window as failures name it: its title in quotes, or "no window".
inline std::string windowName(const QWidget* widget) {
    return widget ? "\"" + widget->window()->windowTitle().toStdString() + "\"" : std::string("no window");
}

// Waits until the window of a widget has the keyboard: it is the active
// window and has a focus widget. Otherwise the test fails, naming the window
// and the one that has the keyboard instead.
inline bool waitForKeyboard(QWidget* widget, int timeoutMs = 5000) {
    const QPointer<QWidget> window(widget ? widget->window() : nullptr);
    const auto hasKeyboard = [&window] {
        return window && QApplication::activeWindow() == window && window->focusWidget() &&
               QGuiApplication::focusWindow() == window->windowHandle();
    };
    if (QTest::qWaitFor(hasKeyboard, timeoutMs)) return true;
    ADD_FAILURE() << "the keys for " << windowName(window)
                  << " were not typed: " << (window ? "it did not get the keyboard" : "it is gone")
                  << "; the keyboard is with " << windowName(QApplication::activeWindow());
    return false;
}

// A key pressed on the keyboard once `window` has it (waitForKeyboard): it
// goes to the active window, as the window system sends it.
inline void keyboardKey(QWidget* window, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    if (!waitForKeyboard(window)) return;
    QTest::keyClick(QGuiApplication::focusWindow(), key, mods);
    settle();
}

// Latin letters, digits and blanks typed on the keyboard, one key each, once
// `window` has it.
inline void keyboardType(QWidget* window, const char* text) {
    if (!waitForKeyboard(window)) return;
    for (const char* c = text; *c; ++c) QTest::keyClick(QGuiApplication::focusWindow(), *c);
    settle();
}

// A visible top-level toolkit dialog with that title, or nullptr.
inline xb::Dialog* visibleDialog(const QString& title) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible()) continue;
        if (auto* d = qobject_cast<xb::Dialog*>(xb::Part::ofWidget(w)))
            if (d->title() == title && !d->isDestroyed()) return d;
    }
    return nullptr;
}

// The captions of a dialog's texts, joined by new lines.
inline QString dialogText(xb::Dialog* d) {
    QStringList texts;
    if (d && d->drawingArea())
        for (xb::Part* p : d->drawingArea()->childList())
            if (auto* s = qobject_cast<xb::Static*>(p); s && !s->caption().isEmpty()) texts << s->caption();
    return texts.join(u'\n');
}

// The toolkit's modal windows, as the watchdog of the test runner sees them:
// a top-level dialog whose own modal loop runs, saying the captions of its
// texts.
inline const bool toolkitModalsWatched = setModalProbe({
    [](QWidget* window) {
        auto* d = qobject_cast<xb::Dialog*>(xb::Part::ofWidget(window));
        return d && !d->isDestroyed() && d->isModalRunning();
    },
    [](QWidget* window) { return dialogText(qobject_cast<xb::Dialog*>(xb::Part::ofWidget(window))); },
});

// How a window manager is asked to stack a window: the type of its native
// window and its transient parent, by title and identity ("dialog above
// \"title\" #id", "window").
inline QString stackingOf(QWidget* widget) {
    QWindow* w = widget ? widget->window()->windowHandle() : nullptr;
    if (!w) return QStringLiteral("no native window");
    QString s = w->type() == Qt::Dialog   ? QStringLiteral("dialog")
                : w->type() == Qt::Window ? QStringLiteral("window")
                                          : QStringLiteral("type %1").arg(int(w->type()));
    if (const QWindow* p = w->transientParent())
        s += QStringLiteral(" above \"%1\" #%2").arg(p->title(), QString::number(quintptr(p), 16));
    return s;
}

// What stackingOf says of a dialog-type window kept above `below`'s window.
inline QString dialogAbove(QWidget* below) {
    const QWindow* p = below->window()->windowHandle();
    return QStringLiteral("dialog above \"%1\" #%2")
        .arg(p ? p->title() : QString(), QString::number(quintptr(p), 16));
}

// Records whether a window of a title was ever shown while it lives.
class ShowWatch : public QObject {
  public:
    explicit ShowWatch(QString title) : title_(std::move(title)) { qApp->installEventFilter(this); }
    ~ShowWatch() override { qApp->removeEventFilter(this); }
    bool shown = false;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show)
            if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow() && w->windowTitle() == title_)
                shown = true;
        return false;
    }

  private:
    QString title_;
};

// A fixed desktop: screen 1024 x 768, by default a work area without a
// 30-pixel panel at the bottom, frame 4 / caption 19.
struct FixedDesktop {
    explicit FixedDesktop(QRect workArea = QRect(0, 0, 1024, 738)) {
        xb::setDesktopOverride(QSize(1024, 768), workArea);
        xb::setFrameMetrics(xb::FrameMetrics{4, 4, 19});
    }
    ~FixedDesktop() {
        xb::setDesktopOverride(std::nullopt, std::nullopt);
        xb::setFrameMetrics(std::nullopt);
    }
};

// A visible, active top-level dialog "test" with a drawing area of the given
// size; the caller destroys it.
inline xb::Dialog* showDialog(QSizeF area = QSizeF(400, 300), QPointF pos = QPointF(100, 100)) {
    const QSize frame = xb::borderSize();
    auto* d = new xb::Dialog(nullptr, nullptr, pos,
                             QSizeF(area.width() + frame.width(), area.height() + frame.height()));
    d->setTitle(QStringLiteral("test"));
    d->create();
    d->widget()->activateWindow();
    QApplication::setActiveWindow(d->widget());
    settle();
    return d;
}

// The same dialog, destroyed at the end of the scope.
struct ShownDialog {
    xb::Dialog* dialog;
    explicit ShownDialog(QSizeF area = QSizeF(400, 300)) : dialog(showDialog(area)) {}
    ~ShownDialog() {
        if (dialog) dialog->destroy();
        flushDeletes();
    }
    xb::DrawingArea* area() const { return dialog->drawingArea(); }
    QWidget* window() const { return dialog->widget(); }
    void activate() {
        window()->activateWindow();
        QApplication::setActiveWindow(window());
        settle();
    }
};

}  // namespace guitest
