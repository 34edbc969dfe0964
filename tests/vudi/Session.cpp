/*
 * Runs a scenario coroutine from a 10 ms QTimer. start() resumes the Task up to its first
 * suspended wait. wait() stores that handle together with its condition, timeout and description.
 * Each tick, poll() resumes the handle once the condition holds. After the timeout, poll() records
 * a failure, sets stopping_ and resumes the handle so the awaiter throws Stopped. Once the
 * scenario has ended, poll() reports any exception other than Stopped, then either keeps closing
 * dialogs (when stopping) or stops the timer. finish() runs after the program's loop has returned
 * and turns a scenario still waiting into a failure.
 */
#include "Session.h"

#include <QApplication>
#include <QWidget>
#include <cstdio>

#include "platform/gui/Toolkit.h"

namespace journey {

Session::Session(QString name) : name_(std::move(name)) {
    timer_.setInterval(10);
    // The timer is served by whichever event loop runs at the moment, so poll() also runs inside
    // the loops of boxes and modal dialogs.
    connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
}

Session::~Session() {
    timer_.stop();
}

void Session::start(Task scenario) {
    // Move assignment destroys the frame of any earlier scenario before taking the new one.
    scenario_ = std::move(scenario);
    stopping_ = false;
    waiting_ = {};
    timer_.start();
    scenario_.resume();
    // Handles a scenario that ended without ever suspending, so the timer is stopped or the
    // closing begins at once.
    poll();
}

void Session::finish() {
    timer_.stop();
    // The program may end with the very input the scenario waited for (the
    // last window closed): what the scenario waited for is asked once more.
    while (!stopping_ && !scenario_.done() && waiting_ && condition_()) std::exchange(waiting_, {}).resume();
    // The scenario is still suspended even after the last check, so the program ended under it.
    if (!scenario_.done()) {
        fail(QStringLiteral("the program ended while the scenario waited until %1").arg(what_));
        // The handle is cleared before the frame is destroyed, so nothing can later resume freed
        // memory.
        waiting_ = {};
        scenario_ = Task();
    } else if (const std::exception_ptr error = scenario_.error()) {
        // poll() reports the exception (Stopped is silent) and releases the finished frame.
        poll();
    }
    // No event loop runs any more, so deletions queued by deleteLater() are delivered here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Session::step(const QString& text) {
    step_ = text;
    ++stepNumber_;
    // Step numbers start at 1; stdout is flushed so the steps interleave with the program's own
    // output.
    std::printf("[%s] step %d: %s\n", qPrintable(name_), stepNumber_, qPrintable(text));
    std::fflush(stdout);
}

bool Session::check(bool ok, const QString& what) {
    if (!ok) fail(what);
    return ok;
}

void Session::require(bool ok, const QString& what) {
    if (ok) return;
    fail(what);
    stopping_ = true;
    // The throw happens inside the coroutine, so promise_type::unhandled_exception() stores it and
    // poll() later swallows it.
    throw Stopped();
}

void Session::fail(const QString& what) {
    const QString line =
        QStringLiteral("%1, step %2 \"%3\": %4").arg(name_).arg(stepNumber_).arg(step_, what);
    failures_.append(line);
    std::fprintf(stderr, "FAILED: %s\n", qPrintable(line));
    std::fflush(stderr);
}

Session::Wait Session::pause(int ms) {
    // Shared, because every copy of the std::function must read the same start time.
    auto since = std::make_shared<QElapsedTimer>();
    since->start();
    // The timeout lies 60 s past the pause itself, so pause(550) fails only after 60550 ms.
    return Wait(this, [since, ms] { return since->elapsed() >= ms; }, QStringLiteral("%1 ms passed").arg(ms),
                ms + 60000, {});
}

void Session::wait(std::coroutine_handle<> h, std::function<bool()> condition, const QString& what,
                   int timeoutMs, std::function<QString()> seen) {
    // Only one waiter is held at a time; a second wait replaces the first.
    waiting_ = h;
    seen_ = std::move(seen);
    condition_ = std::move(condition);
    what_ = what;
    timeoutMs_ = timeoutMs;
    // The timeout counts from the moment of suspension, not from the step's start.
    waited_.start();
}

void Session::poll() {
    if (scenario_.done()) {
        if (const std::exception_ptr error = scenario_.error()) {
            try {
                std::rethrow_exception(error);
            } catch (const Stopped&) {
            } catch (const std::exception& e) {
                fail(QStringLiteral("the scenario ended by an exception: %1")
                         .arg(QString::fromUtf8(e.what())));
                stopping_ = true;
            }
            // Destroys the finished frame, so its error is not reported again on the next tick.
            scenario_ = Task();
        }
        // While stopping, the timer keeps running, so every window is closed again every 10 ms
        // until the program returns.
        if (stopping_)
            closeEverything();
        else
            timer_.stop();
        return;
    }
    if (!waiting_) return;
    if (!stopping_ && condition_()) {
        std::exchange(waiting_, {}).resume();
        // The resumed scenario may have ended, or reached a wait that is already due; handle that
        // now rather than one tick later.
        poll();
        return;
    }
    // Still within the time limit; ask again on the next tick.
    if (!stopping_ && waited_.elapsed() <= timeoutMs_) return;
    if (!stopping_) {
        // A timeout of 20000 ms reads as "20 s".
        QString failure = QStringLiteral("%1 did not happen within %2 s").arg(what_).arg(timeoutMs_ / 1000.0);
        if (seen_) failure += QStringLiteral("; instead: ") + seen_();
        fail(failure);
        stopping_ = true;
    }
    // The awaiter sees `stopping_` and unwinds.
    std::exchange(waiting_, {}).resume();
    poll();
}

void Session::closeEverything() {
    // Boxes and prompts first (newest on top), then the windows under them;
    // one round every 10 ms until the program has ended.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible()) continue;
        // Only parts that are a live xb::Dialog get a Close; the event is posted, never sent, like
        // all other input.
        if (auto* dialog = qobject_cast<xb::Dialog*>(xb::Part::ofWidget(w)); dialog && !dialog->isDestroyed())
            xb::postAppEvent(xb::event::Close, {}, {}, dialog);
    }
}

}  // namespace journey
