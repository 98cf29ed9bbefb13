// Inverse-distance block model (closest 8 points, exponent 2) of 100,000
// points on 200 x 200 x 100 nodes: level by level on one thread (Arg 1) and
// the levels in parallel on every core (Arg 0). The time includes building
// the octree.

#include <benchmark/benchmark.h>

#include <thread>

#include "block_bench.h"

namespace {

void BM_Block_IDW_100k_Points_200x200x100(benchmark::State& state) {
  static const std::vector<xyzg_type> points = Bench_Block_Points(100000, 11);
  const bool parallel = state.range(0) == 0;
  for (auto _ : state) {
    TSolid solid;
    benchmark::DoNotOptimize(Bench_Block_IDW(points, Bench_Block_Lattice, parallel, solid));
  }
  state.SetItemsProcessed(state.iterations() * 200 * 200 * 100);
  state.counters["threads"] = parallel ? std::thread::hardware_concurrency() : 1;
}
BENCHMARK(BM_Block_IDW_100k_Points_200x200x100)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
BENCHMARK_MAIN();
