#pragma once
// Figures of a benchmark that times a case beside its anchor in the same run:
// min / median / max of each over the runs, and the ratio of the medians.

#include <QList>
#include <algorithm>
#include <cstdio>

namespace bench {

struct Spread {
    double min = 0;
    double median = 0;
    double max = 0;
};

inline Spread spreadOf(QList<double> ms) {
    std::sort(ms.begin(), ms.end());
    if (ms.isEmpty()) return {};
    return {ms.first(), ms.at(ms.size() / 2), ms.last()};
}

inline void printBeside(const char* caseName, const QList<double>& caseMs, const char* anchorName,
                        const QList<double>& anchorMs, double goal) {
    const Spread c = spreadOf(caseMs);
    const Spread a = spreadOf(anchorMs);
    std::printf("%d runs each, ms (min / median / max)\n", int(caseMs.size()));
    std::printf("  %-58s %8.1f / %8.1f / %8.1f\n", caseName, c.min, c.median, c.max);
    std::printf("  %-58s %8.1f / %8.1f / %8.1f\n", anchorName, a.min, a.median, a.max);
    const double ratio = a.median > 0 ? c.median / a.median : 0;
    std::printf("  ratio of the medians %.2f (goal: within %.1fx): %s\n", ratio, goal,
                ratio <= goal ? "met" : "not met");
}

}  // namespace bench
