#include "platform/table/RecordWindow.h"

#include <ctime>

namespace dbf {

// The kernel's tick, read without asking the time source.
qint64 RecordWindow::coarseMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

qint64 RecordWindow::coarseLagMs() {
    static const qint64 lag = [] {
        timespec res{};
        if (clock_getres(CLOCK_MONOTONIC_COARSE, &res) != 0) return qint64(20);
        // The tick, rounded up, and the milliseconds cut off by coarseMs().
        return qint64(res.tv_sec) * 1000 + (res.tv_nsec + 999999) / 1000000 + 1;
    }();
    return lag;
}

}  // namespace dbf
