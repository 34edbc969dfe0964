#pragma once
// A user's session with the program, written as coroutines that run inside
// the program's own event loops.
//
// The program runs its main loop and, for every box, prompt and modal dialog,
// a loop of its own, so a test cannot simply call the program and then look:
// each step must run while the program waits for input. A scenario is
// therefore a coroutine (a Task) that posts input (User.h) and then waits
// for what the input causes:
//
//     Task makeFirm(Session& s, User& u) {
//         s.step("the firm choice: Редакция");
//         QWidget* choice = co_await u.window("Избор на фирма за работа");
//         u.click(u.button(choice, "Редакция"));
//         co_await s.until([&] { return u.find("Редакция на фирми/отчетни години"); },
//                          "the firm editor opens");
//         ...
//     }
//
//     Session session;
//     session.start(makeFirm(session, user));   // runs up to its first wait
//     RODIVIZ();                                // the program, and the scenario in it
//     session.finish();                         // a scenario left waiting is a failure
//
// While the scenario waits, a timer of the session (every 10 ms, served by
// whichever loop runs) asks its condition; when it holds, the scenario goes
// on inside that loop. Input is only posted, never sent, so a step never
// blocks inside a loop that its own input opened.
//
// A condition is always a named lambda, never a lambda written inside the
// co_await expression: GCC 12 destroys such a closure twice when the
// coroutine goes on, and what it captured is then freed twice:
//
//     const auto open = [&] { return menu && menu->isOpen(); };
//     co_await s.until(open, "the menu opens");
//
// Failures name the step in which they happened. A wait that runs out, or a
// failed require(), stops the scenario (the Stopped exception unwinds it) and
// closes every window of the program, so that the program ends and the test
// can report.

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace journey {

// Unwinds a scenario that cannot go on.
struct Stopped {};

// A coroutine of the scenario: it starts when it is awaited (or started by the
// session) and resumes its awaiter when it ends.
class Task {
  public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        std::exception_ptr error;
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct Final {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                const std::coroutine_handle<> next = h.promise().continuation;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        Final final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Task() = default;
    explicit Task(std::coroutine_handle<promise_type> h) : h_(h) {}
    Task(Task&& other) noexcept : h_(std::exchange(other.h_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            if (h_) h_.destroy();
            h_ = std::exchange(other.h_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() {
        if (h_) h_.destroy();
    }

    bool done() const { return !h_ || h_.done(); }
    std::exception_ptr error() const { return h_ ? h_.promise().error : nullptr; }
    void resume() {
        if (h_ && !h_.done()) h_.resume();
    }

    // Awaiting a task runs it; the awaiter goes on when it ends (with its
    // exception, when it ended by one).
    bool await_ready() const { return done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiter) {
        h_.promise().continuation = awaiter;
        return h_;
    }
    void await_resume() {
        if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
    }

  private:
    std::coroutine_handle<promise_type> h_;
};

class Session : public QObject {
  public:
    explicit Session(QString name);
    ~Session() override;

    // Runs the scenario up to its first wait; it goes on inside the program's
    // event loops. One scenario at a time.
    void start(Task scenario);
    // After the program has returned: a scenario that did not run to its end
    // is a failure (the step it waited in is named).
    void finish();
    bool done() const { return scenario_.done(); }

    // The step the scenario is in; printed as it begins, named by failures.
    void step(const QString& text);
    const QString& currentStep() const { return step_; }

    // What failed, each line naming its step; empty while all is well.
    const QStringList& failures() const { return failures_; }
    bool failed() const { return !failures_.isEmpty(); }

    // A check that lets the scenario go on; false when it failed.
    bool check(bool ok, const QString& what);
    // A check without which the scenario cannot go on.
    void require(bool ok, const QString& what);
    // Records a failure of the current step.
    void fail(const QString& what);

    // Awaitable: suspends the scenario until `condition` holds, asked every
    // 10 ms; after `timeoutMs` the step fails with "<what> did not happen"
    // and the scenario stops.
    // `seen`, when given, says what there was instead; the failure shows it.
    class Wait {
      public:
        Wait(Session* s, std::function<bool()> condition, QString what, int timeoutMs,
             std::function<QString()> seen)
            : s_(s),
              condition_(std::move(condition)),
              what_(std::move(what)),
              timeoutMs_(timeoutMs),
              seen_(std::move(seen)) {}
        bool await_ready() { return !s_->stopping_ && condition_(); }
        void await_suspend(std::coroutine_handle<> h) {
            s_->wait(h, std::move(condition_), what_, timeoutMs_, std::move(seen_));
        }
        void await_resume() {
            if (s_->stopping_) throw Stopped();
        }

      private:
        Session* s_;
        std::function<bool()> condition_;
        QString what_;
        int timeoutMs_;
        std::function<QString()> seen_;
    };
    Wait until(std::function<bool()> condition, QString what, int timeoutMs = 20000,
               std::function<QString()> seen = {}) {
        return Wait(this, std::move(condition), std::move(what), timeoutMs, std::move(seen));
    }
    Wait until(std::function<bool()> condition, QString what, std::function<QString()> seen) {
        return until(std::move(condition), std::move(what), 20000, std::move(seen));
    }
    // Lets `ms` milliseconds of the program's time pass.
    Wait pause(int ms);

  private:
    void wait(std::coroutine_handle<> h, std::function<bool()> condition, const QString& what, int timeoutMs,
              std::function<QString()> seen);
    void poll();
    void stop();
    void closeEverything();

    QString name_;
    Task scenario_;
    QString step_;
    int stepNumber_ = 0;
    QStringList failures_;
    bool stopping_ = false;

    QTimer timer_;
    std::coroutine_handle<> waiting_;
    std::function<bool()> condition_;
    QString what_;
    int timeoutMs_ = 0;
    std::function<QString()> seen_;
    QElapsedTimer waited_;
};

}  // namespace journey
