// Run time of SUMADUMI beside an anchor measured in the same run: the same
// amounts written as plain numbers ("1234.56") by std::to_chars into a QString,
// the least any text of an amount costs.
//
//   bench_amount_words [runs]        (default 11) rounds of both over 200,000
//                                    amounts from 0.00 to 999,999,999,999.99
//                                    (the order alternating); prints
//                                    min/median/max of the time per call and of
//                                    the per-round ratio, and the time of the
//                                    process's first call, which builds the
//                                    table of number words
//   bench_amount_words instructions  under valgrind --tool=callgrind
//                                    --instr-atstart=no: the instructions of
//                                    the first call, of the next call and of
//                                    each of 1,000 and 100,000 later calls, so
//                                    that a table built on every call would
//                                    show

#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "BenchFigures.h"
#include "Callgrind.h"
#include "editor/AmountInWords.h"

namespace {

// Amounts with hundredths, spread over the magnitudes the forms print.
std::vector<double> amounts(int count) {
    std::mt19937_64 random(7);
    std::vector<double> out;
    out.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const long long whole = static_cast<long long>(random() % 1000000000000ULL) >> (random() % 40);
        out.push_back(double(whole) + double(random() % 100) / 100.0);
    }
    return out;
}

QString words(double amount) {
    return SUMADUMI(amount, true, QStringLiteral("лев       "), QStringLiteral("лева      "),
                    QStringLiteral("стотинка  "), QStringLiteral("стотинки  "), QStringLiteral("мъжки"));
}

QString plain(double amount) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, amount, std::chars_format::fixed, 2);
    return QString::fromLatin1(buffer, end - buffer);
}

template <class F>
double nanosecondsPerCall(const std::vector<double>& list, F&& f) {
    QElapsedTimer timer;
    timer.start();
    qsizetype total = 0;
    for (const double a : list) total += f(a).size();
    const double ns = double(timer.nsecsElapsed()) / double(list.size());
    if (total == 0) std::printf("nothing written\n");
    return ns;
}

int paired(int runs) {
    QElapsedTimer first;
    first.start();
    const QString one = words(1234.56);
    const double firstMs = double(first.nsecsElapsed()) / 1e6;
    const std::vector<double> list = amounts(200000);
    QList<double> inWords, asNumbers, ratio;
    for (int round = 0; round < runs; ++round) {
        double w = 0, n = 0;
        if (round % 2) {
            n = nanosecondsPerCall(list, plain);
            w = nanosecondsPerCall(list, words);
        } else {
            w = nanosecondsPerCall(list, words);
            n = nanosecondsPerCall(list, plain);
        }
        inWords.append(w);
        asNumbers.append(n);
        ratio.append(w / n);
    }
    const bench::Spread w = bench::spreadOf(inWords), n = bench::spreadOf(asNumbers),
                        r = bench::spreadOf(ratio);
    std::printf("first call of the process (builds the word table): %.3f ms\n", firstMs);
    std::printf("%d rounds of %zu amounts (min / median / max)\n", runs, list.size());
    std::printf("SUMADUMI                  %7.1f / %7.1f / %7.1f ns per call\n", w.min, w.median, w.max);
    std::printf("anchor: std::to_chars     %7.1f / %7.1f / %7.1f ns per call\n", n.min, n.median, n.max);
    std::printf("ratio, per round          %7.2f / %7.2f / %7.2f\n", r.min, r.median, r.max);
    return one.isEmpty() ? 1 : 0;
}

// Under callgrind: one dump for each figure.
int instructions() {
    if (!RUNNING_ON_VALGRIND) {
        std::fprintf(stderr, "run under valgrind --tool=callgrind --instr-atstart=no\n");
        return 1;
    }
    const std::vector<double> list = amounts(100000);
    qsizetype total = 0;
    auto measure = [&](const char* what, size_t calls) {
        CALLGRIND_ZERO_STATS;
        CALLGRIND_START_INSTRUMENTATION;
        for (size_t i = 0; i < calls; ++i) total += words(list[i]).size();
        CALLGRIND_STOP_INSTRUMENTATION;
        CALLGRIND_DUMP_STATS_AT(what);
    };
    measure("first call", 1);
    measure("second call", 1);
    measure("1000 calls", 1000);
    measure("100000 calls", list.size());
    std::printf("four dumps: the first call, the second, 1,000 calls, 100,000 calls (%lld characters)\n",
                static_cast<long long>(total));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "instructions") == 0) return instructions();
    return paired(argc > 1 ? std::max(1, std::atoi(argv[1])) : 11);
}
