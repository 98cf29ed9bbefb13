// The Theis drawdown of one well at one node: a drawdown surface asks it
// for every node times every well.
#include <benchmark/benchmark.h>

#include "well_tools/drawdown.h"

static void BM_Theis_Drawdown_Metric(benchmark::State& state) {
  TTheis_Notices notices;
  double x = 0;
  for (auto _ : state) {
    double s = 0;
    Theis_Drawdown_Metric(s, x, 250, 100, 100, 0.4, 500, 50, 30, 0.001, 20, 10, notices);
    benchmark::DoNotOptimize(s);
    x = x < 1000 ? x + 1.5 : 0;
  }
}
BENCHMARK(BM_Theis_Drawdown_Metric);
BENCHMARK_MAIN();
