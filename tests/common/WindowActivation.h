#pragma once
// Waiting for a window to become active. Under a window manager a window
// becomes active a little after it shows or asks for it; the keys of the
// keyboard go to it only then. (Needs QtCore and QtWidgets only, so that the
// demo programs can share the test worlds that use it.)

#include <QtCore/qtestsupport_core.h>
#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace guitest {

// Waits until the window of a widget is the active window; false when it
// does not become active within the time. (QTest::qWaitForWindowActive takes
// a window whose transient parent is active for active itself.)
inline bool waitActive(QWidget* widget, int timeoutMs = 5000) {
    if (!widget) return false;
    QPointer<QWidget> window(widget->window());
    return QTest::qWaitFor([&] { return window && QApplication::activeWindow() == window; }, timeoutMs);
}

}  // namespace guitest
