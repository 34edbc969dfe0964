#include "platform/os/ProcessRunning.h"

#include <signal.h>
#include <sys/types.h>
#include <cerrno>
#include <limits>

namespace os {

bool processRunning(qint64 pid) {
    // 0 and negative ids stand for process groups in kill(), never for one
    // process.
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return false;
    // Signal 0 only asks: ESRCH means no such process; EPERM means one that
    // belongs to another user. Any other answer is taken as running, so that
    // nothing of a live writer is taken.
    if (::kill(pid_t(pid), 0) == 0) return true;
    return errno != ESRCH;
}

}  // namespace os
