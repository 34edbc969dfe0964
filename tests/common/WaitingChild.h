#pragma once
// A child process that only waits: its id is that of a process that runs,
// until end() kills it. Ended, it stays a zombie (not yet collected by its
// parent) for as long as the object lives; the object kills and collects it
// when it goes, and the child dies with the test process in any case.

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cerrno>

class WaitingChild {
  public:
    WaitingChild() {
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            for (;;) ::pause();
        }
    }
    ~WaitingChild() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    WaitingChild(const WaitingChild&) = delete;
    WaitingChild& operator=(const WaitingChild&) = delete;

    qint64 id() const { return pid_ > 0 ? pid_ : 0; }
    // Killed and left uncollected: true once the system shows it as a zombie
    // (within ten seconds).
    bool end() const {
        if (pid_ <= 0 || ::kill(pid_, SIGKILL) != 0) return false;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000) {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid_));
            if (stat.open(QIODevice::ReadOnly)) {
                const QByteArray line = stat.readAll();
                const qsizetype close = line.lastIndexOf(')');
                if (close >= 0 && line.mid(close + 1, 3) == " Z ") return true;
            }
            QThread::msleep(10);
        }
        return false;
    }

  private:
    pid_t pid_ = -1;
};
