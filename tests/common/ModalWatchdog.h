#pragma once
// The watchdog of the test programs that show windows: a modal window that
// stands for the deadline (a box nobody answers, a loop nobody ends) fails
// the running test, naming the window's title and text, and is closed with
// its close box, so that its loop ends and the rest of the program runs.
// Should the window not close, the program ends a while later with the
// failure printed, rather than wait for the test runner's own limit.
//
// Which windows run modally, and what they say, the toolkit of the windows
// tells (setModalProbe; GuiTestSupport.h sets the toolkit's). Without a probe,
// Qt's modal windows are watched, with the texts of their labels.

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>

namespace guitest {

struct ModalProbe {
    // Whether a visible top-level window runs modally now.
    std::function<bool(QWidget*)> isModal;
    // What a window says (its messages), for the failure.
    std::function<QString(QWidget*)> text;
};

// The probe of the program (header-only, so that a program without the
// watchdog may set one too).
inline ModalProbe& modalProbe() {
    static ModalProbe probe;
    return probe;
}
inline bool setModalProbe(ModalProbe probe) {
    modalProbe() = std::move(probe);
    return true;
}

class ModalWatchdog : public QObject {
  public:
    // About a minute: far more than any box of a test stands for, well under
    // the limit the test runner gives a whole program.
    static constexpr std::chrono::milliseconds kDeadline{60000};
    // The deadline of the test programs: kDeadline, or the milliseconds of
    // VUDI_TEST_MODAL_DEADLINE_MS when that is set.
    static std::chrono::milliseconds deadlineFromEnvironment();

    // A window still there a sixth of the deadline after its close box
    // ends the program.
    explicit ModalWatchdog(std::chrono::milliseconds deadline);

  private:
    void check();

    std::chrono::milliseconds deadline_;
    std::chrono::milliseconds grace_;
    QTimer timer_;
    // The modal windows in the order they began to run modally: the last is
    // the innermost, the one the program waits for.
    QList<QPointer<QWidget>> modal_;
    QPointer<QWidget> innermost_;
    QElapsedTimer standing_;
    bool closing_ = false;
    QElapsedTimer closed_;
};

}  // namespace guitest
