#pragma once
// Whether a process runs on this machine, by its id: what a cleanup asks
// before it takes a temporary file whose name carries the id of the process
// that writes it (a file of a writer that still runs is that writer's work).

#include <QtGlobal>

namespace os {

// True while a process (of any user) with this id runs on this machine; false
// for an id no process has, or can have (0, negative, beyond the ids the
// system gives), and for a process that has ended and waits only to be
// collected by its parent (a zombie).
bool processRunning(qint64 pid);

}  // namespace os
