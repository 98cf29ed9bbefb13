// Inverse-distance block model (closest 8 points, exponent 2) of 100,000
// points on 200 x 200 x 100 nodes: level by level on one thread (Arg 1) and
// the levels in parallel on every core (Arg 0). The time includes building
// the octree.
//
// One Release run on the shared 8-core build machine (load average about 25,
// so 8 busy threads got about 1.3 cores between them): 73 s on one thread,
// 77 s on all threads. bench/block_peer_comparison.R in the same conditions:
// 93 s and 75 s against 210 s for gstat's 3D inverse distance (nmax 8,
// power 2), a ratio of 2.3 and 2.8; the two loops gave identical models and
// gstat agreed to 1E-3 on all but 3 of the 4,000,000 nodes.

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
