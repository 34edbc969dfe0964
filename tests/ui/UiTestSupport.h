#pragma once
// Helpers of the window toolkit tests: event processing, key presses, a fixed
// desktop, the shared variables of a stand-alone run and a small application
// object.

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include "platform/gui/Toolkit.h"
#include "platform/vars/Store.h"
#include "ui/AppWindows.h"
#include "ui/SharedColors.h"

namespace uitest {

inline void settle(int rounds = 3) {
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

inline void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

inline void pressKey(QWidget* target, int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier,
                     const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, qtKey, mods, text);
    QSpontaneKeyEvent::setSpontaneous(&press);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, mods, text);
    QSpontaneKeyEvent::setSpontaneous(&release);
    QApplication::sendEvent(target, &release);
}

// The widget that keys go to in a window.
inline QWidget* keyTarget(QWidget* window) {
    QWidget* f = QApplication::focusWidget();
    return f && f->window() == window ? f : window;
}

struct FixedDesktop {
    explicit FixedDesktop(QRect workArea = QRect(0, 0, 1024, 738)) {
        xb::setDesktopOverride(QSize(1024, 768), workArea);
        xb::setFrameMetrics({4, 4, 19});
    }
    ~FixedDesktop() { xb::setDesktopOverride(std::nullopt, std::nullopt); }
};

// The shared variables of a stand-alone run, released afterwards.
struct StandAlone {
    StandAlone() {
        vars::Store::global().declare(QStringLiteral("D_StandAlone"), vars::Value(true));
        LOADCOLORS();
    }
    ~StandAlone() { vars::Store::global().clear(); }
};

// An application object with a main window and a window queue.
class FakeApp : public AppWindows {
  public:
    xb::Dialog* main = nullptr;
    QList<xb::Dialog*> queue;
    int disables = 0;
    int enables = 0;
    xb::Dialog* AppDialog() const override { return main; }
    void DisableWindows() override {
        ++disables;
        for (xb::Dialog* d : queue) d->disable();
    }
    void EnableWindows() override {
        ++enables;
        for (xb::Dialog* d : queue) d->enable();
    }
};

// A shown top-level dialog with a drawing area of the given size.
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

}  // namespace uitest
