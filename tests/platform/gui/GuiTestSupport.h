#pragma once
// Helpers of the toolkit tests: a shown top-level dialog on a fixed desktop,
// event processing, and synthesised key presses.

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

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

// A fixed desktop: screen 1024 x 768, work area without a 30-pixel panel at
// the bottom, frame 4 / caption 19.
struct FixedDesktop {
    FixedDesktop() {
        xb::setDesktopOverride(QSize(1024, 768), QRect(0, 0, 1024, 738));
        xb::setFrameMetrics({4, 4, 19});
    }
    ~FixedDesktop() { xb::setDesktopOverride(std::nullopt, std::nullopt); }
};

// A visible, active top-level dialog with a drawing area of 400 x 300.
struct ShownDialog {
    xb::Dialog* dialog;
    explicit ShownDialog(QSizeF area = QSizeF(400, 300)) {
        const QSize frame = xb::borderSize();
        dialog = new xb::Dialog(nullptr, nullptr, QPointF(100, 100),
                                QSizeF(area.width() + frame.width(), area.height() + frame.height()));
        dialog->setTitle(QStringLiteral("test"));
        dialog->create();
        activate();
    }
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
