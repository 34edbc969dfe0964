#pragma once
// The id of a process that has ended and been reaped: a child that exits at
// once. The system hands process ids out in turn, so this id comes round
// again only after it has given out all the others.

#include <sys/wait.h>
#include <unistd.h>
#include <QtGlobal>
#include <cerrno>

inline qint64 endedProcessId() {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    if (pid < 0) return 0;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return pid;
}
