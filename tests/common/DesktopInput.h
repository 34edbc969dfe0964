#pragma once
// Input as a user gives it on a desktop, and how the windows stand there. On
// Qt's xcb platform (a desktop of its own with a window manager,
// scripts/on-desktop.sh) clicks and keys are real X events made with xdotool:
// they go through the window manager as a user's do, which raises and
// activates the window clicked. Offscreen, where no window manager is, a
// click does what a window manager does with it: it activates the window,
// then goes to it through its QWindow.

#include <QGuiApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "common/GuiTestSupport.h"

namespace guitest {

inline bool onX11() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// A left click at a point of a widget (Qt's coordinates in it).
inline void desktopClick(QWidget* target, QPoint at) {
    if (onX11()) {
        const QPoint g = target->mapToGlobal(at);
        QProcess::execute(QStringLiteral("xdotool"),
                          {QStringLiteral("mousemove"), QString::number(g.x()), QString::number(g.y()),
                           QStringLiteral("click"), QStringLiteral("1")});
    } else {
        QWidget* top = target->window();
        top->windowHandle()->requestActivate();
        settle();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, target->mapTo(top, at));
    }
    // The window manager and the program answer the click.
    QTest::qWait(300);
    settle();
}

// A key pressed on the keyboard once `window` has it (waitForKeyboard);
// `x11Name` is its X name ("Escape", "Right"). What it does happens when
// events are next processed (a modal window's own loop may be the one that
// takes it).
inline void desktopKey(QWidget* window, Qt::Key key, const char* x11Name) {
    if (!waitForKeyboard(window)) return;
    if (onX11()) {
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QLatin1String(x11Name)});
    } else {
        QWindow* w = QGuiApplication::focusWindow();
        QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
        QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
    }
}

// A click on the title bar of a window: the window manager activates the
// window (and no click reaches the program). Offscreen the window is asked to
// become the active one, as a window manager would make it.
inline void desktopClickTitle(QWidget* window) {
    window = window->window();
    if (onX11()) {
        const QRect frame = window->frameGeometry();
        const int y = (frame.top() + window->geometry().top()) / 2;
        QProcess::execute(QStringLiteral("xdotool"),
                          {QStringLiteral("mousemove"), QString::number(frame.center().x()),
                           QString::number(y), QStringLiteral("click"), QStringLiteral("1")});
    } else {
        window->windowHandle()->requestActivate();
    }
    QTest::qWait(300);
    settle();
}

// Latin letters typed on the keyboard once `window` has it.
inline void desktopType(QWidget* window, const char* text) {
    if (!onX11())
        keyboardType(window, text);
    else if (waitForKeyboard(window))
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("type"), QLatin1String(text)});
    QTest::qWait(50);
    settle();
}

// A point of a window (Qt's coordinates in it) that another window does not
// cover on the screen: a click there goes to the window.
inline QPoint uncoveredPoint(QWidget* window, QWidget* over) {
    const QRect covered = over->window()->frameGeometry();
    const QPoint corners[] = {{20, 20},
                              {window->width() - 20, 20},
                              {20, window->height() - 20},
                              {window->width() - 20, window->height() - 20}};
    for (const QPoint& p : corners)
        if (!covered.contains(window->mapToGlobal(p))) return p;
    return corners[0];
}

// Whether the window manager stacks one window above another (xcb only:
// the stacking order it publishes on the root window, bottom first).
inline bool stackedAbove(QWidget* upper, QWidget* lower) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    xprop.waitForFinished(10000);
    const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
    QList<WId> order;
    for (const QString& id : out.section(u'#', 1).split(u',', Qt::SkipEmptyParts))
        order << id.trimmed().toULongLong(nullptr, 16);
    const qsizetype up = order.indexOf(upper->window()->winId());
    const qsizetype low = order.indexOf(lower->window()->winId());
    return up >= 0 && low >= 0 && up > low;
}

}  // namespace guitest
