#include "platform/os/ProcessRunning.h"

#include <signal.h>
#include <sys/types.h>
#include <QByteArray>
#include <QFile>
#include <cerrno>
#include <limits>

namespace os {

namespace {

// The state letter of a process as /proc tells it ("R", "S", "Z", ...); 0
// when it cannot be read. The name in parentheses may hold anything, blanks
// and parentheses among it: the state follows the last ")".
char stateOf(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    const QByteArray line = stat.read(4096);
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0 || close + 2 >= line.size() || line.at(close + 1) != ' ') return 0;
    return line.at(close + 2);
}

}  // namespace

bool processRunning(qint64 pid) {
    // 0 and negative ids stand for process groups in kill(), never for one
    // process.
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return false;
    // Signal 0 only asks: ESRCH means no such process; EPERM means one that
    // belongs to another user. Any other answer is taken as running, so that
    // nothing of a live writer is taken.
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH) return false;
    // A process that has ended but whose parent has not yet collected it (a
    // zombie, or one being torn down) still has its id, yet writes nothing.
    const char state = stateOf(pid);
    return state != 'Z' && state != 'X';
}

}  // namespace os
