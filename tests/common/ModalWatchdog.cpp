/*
 * Runs watch on the modal windows of a test program. A timer calls check() repeatedly, even from
 * inside the modal windows' own event loops. check() keeps the visible modal top-level windows in
 * the order they appeared and times the innermost one. Once that window has stood for the
 * deadline, the running test fails and the window is asked to close. If it is still the innermost
 * window after the grace, the process exits at once.
 */
#include "common/ModalWatchdog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <cstdio>
#include <cstdlib>

namespace guitest {

namespace {

bool isModal(QWidget* window) {
    const ModalProbe& probe = modalProbe();
    return probe.isModal ? probe.isModal(window) : window->isModal();
}

// Used when the probe gives no text function: the non-empty texts of all the window's labels, one
// per line, or an empty text when there are none.
QString textOf(QWidget* window) {
    const ModalProbe& probe = modalProbe();
    if (probe.text) return probe.text(window);
    QStringList texts;
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (!label->text().isEmpty()) texts << label->text();
    return texts.join(u'\n');
}

}  // namespace

// A value that is not a number, or is zero or negative, falls back to kDeadline.
std::chrono::milliseconds ModalWatchdog::deadlineFromEnvironment() {
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("VUDI_TEST_MODAL_DEADLINE_MS", &ok);
    return ok && ms > 0 ? std::chrono::milliseconds(ms) : kDeadline;
}

// The timer ticks every twentieth of the deadline, held within 10 to 250 ms. A 2000 ms deadline
// gives 100 ms ticks and a 333 ms grace; a 60000 ms deadline gives 3000 ms, held to 250.
ModalWatchdog::ModalWatchdog(std::chrono::milliseconds deadline) : deadline_(deadline), grace_(deadline / 6) {
    // The modal loops process timers: the check runs inside them.
    timer_.setInterval(qBound(std::chrono::milliseconds(10), deadline / 20, std::chrono::milliseconds(250)));
    connect(&timer_, &QTimer::timeout, this, &ModalWatchdog::check);
    timer_.start();
}

void ModalWatchdog::check() {
    QList<QWidget*> now;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && isModal(w)) now << w;
    // Windows that were destroyed, hidden or stopped being modal leave the list; the others keep
    // their order, and new ones are added at the end.
    modal_.removeIf([&now](const QPointer<QWidget>& w) { return !w || !now.contains(w.data()); });
    for (QWidget* w : now)
        if (!modal_.contains(w)) modal_ << w;

    QWidget* innermost = modal_.isEmpty() ? nullptr : modal_.last().data();
    // A new innermost window, or none at all, restarts the clock and returns, so no window is
    // judged on the tick where it first becomes innermost.
    if (innermost != innermost_) {
        // Another window is the one the program waits for: its time begins.
        innermost_ = innermost;
        standing_.start();
        closing_ = false;
        return;
    }
    if (!innermost) return;

    const QString title = innermost->windowTitle();
    if (!closing_ && standing_.elapsed() >= deadline_.count()) {
        ADD_FAILURE() << "the modal window \"" << title.toStdString() << "\" stood for "
                      << deadline_.count() / 1000.0 << " s without an answer; it says \""
                      << textOf(innermost).toStdString() << "\". It is closed with its close box.";
        closing_ = true;
        closed_.start();
        innermost->close();
    } else if (closing_ && closed_.elapsed() >= grace_.count()) {
        std::fprintf(stderr,
                     "The modal window \"%s\" did not close with its close box; the test program ends "
                     "rather than wait for it.\n",
                     title.toUtf8().constData());
        // _Exit runs no destructors or exit handlers, so both streams are flushed first.
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
}

}  // namespace guitest
