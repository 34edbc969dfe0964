// Run time of SUMADUMI: the whole amounts 0 to 1,000,000 in one sweep, and single
// calls across the magnitudes with the padded words of a currency record.

#include <benchmark/benchmark.h>

#include "editor/AmountInWords.h"

namespace {

void sweepOfWholeAmounts(benchmark::State& state) {
    for (auto _ : state) {
        qsizetype total = 0;
        for (int n = 0; n <= 1000000; ++n) total += SUMADUMI(n, true).size();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * 1000001);
}
BENCHMARK(sweepOfWholeAmounts)->Unit(benchmark::kMillisecond);

void oneAmount(benchmark::State& state) {
    const double amount = static_cast<double>(state.range(0)) + 0.01;
    const QString one = QStringLiteral("евро      "), many = QStringLiteral("евро      ");
    const QString centOne = QStringLiteral("евроцент  "), centMany = QStringLiteral("евроцента ");
    const QString gender = QStringLiteral("среден");
    for (auto _ : state)
        benchmark::DoNotOptimize(SUMADUMI(amount, true, one, many, centOne, centMany, gender));
}
BENCHMARK(oneAmount)->Arg(7)->Arg(1001)->Arg(2500000000)->Arg(999999999999);

}  // namespace

BENCHMARK_MAIN();
