// Inverse-distance block model (closest 8 points, exponent 2) of 100,000
// points on 200 x 200 x 100 nodes: level by level on one thread (Arg 1) and
// the levels in parallel on every core (Arg 0). The time includes building
// the octree.
//
// One Release run on the shared 8-core build machine (load average about 25,
// so 8 busy threads got about 1.3 cores between them): 73 s on one thread,
// 77 s on all threads. The side-by-side gstat run of the time, same conditions:
// 93 s and 75 s against 210 s for gstat's 3D inverse distance (nmax 8,
// power 2), a ratio of 2.3 and 2.8; the two loops gave identical models and
// gstat agreed to 1E-3 on all but 3 of the 4,000,000 nodes.
//
// Inverse distance from 16 points on 100 x 100 x 50 nodes (below), one core
// against four (taskset -c 0 and 0-3), interleaved with the build whose
// octree searched every node, medians of 5 at a load average of 9-11:
// before 13.6 s / 8.1 s, after 1.30 s / 0.71 s, the models equal node for
// node. A second session at a load average of about 7: before 14.1 s /
// 4.45 s, after 1.35 s / 0.415 s (3.3x); on one core the plain one-file C
// kernel took 1.52 s (its whole run) and this program 1.61 s (points,
// lattice and model). A third session at a load average of 4 to 6: before
// 15.1 s / 4.49 s, after 1.40 s / 0.47 s (3.0x); kriging 4.95 s / 1.40 s
// before and 4.97 s / 1.44 s after (3.45x).
// Kriging on the same lattice: 7.7 s / 2.8 s before, 8.4 s / 2.9 s after
// (its code is unchanged; the spread is the machine's load).
//
// Threads of the parallel runs: before, the pool had a worker per core of
// the machine (8 here, even under taskset -c 4-7), the levels were handed
// out one at a time (threads on neighbouring levels write into the same
// cache lines, since a column's levels lie side by side), and about 0.1 s
// of set-up ran on one thread, mostly 4 KB page faults of fresh buffers
// (about 15 us each on this virtual machine). After: the pool and the
// option follow the affinity mask, runs of whole columns are handed out,
// the buckets are built on the run's threads in huge pages (set-up about
// 25 ms on four cores). Inverse distance from 16 points, cores 4 and 4-7,
// interleaved with the build of main, medians of 5: at a load average of
// 5-7, before 1.22 s / 0.40 s (3.0x), after 1.26 s / 0.34 s (3.7x); at a
// load average of about 10 (other builds on every core), before 1.45 s /
// 0.61 s, after 1.30 s / 0.51 s. Kriging through block_peer_run in the
// same session (medians of 3): before 6.47 s / 2.28 s, after 5.42 s /
// 1.90 s. The models equal the build of main's node for node.

#include <benchmark/benchmark.h>

#include <chrono>

#include "block_bench.h"
#include "core/program_variables.h"
#include "modeling/block/layer_loops.h"

namespace {

// The program's processor option as a fresh installation holds it: every
// processor the benchmark may run on (taskset narrows them). The worker
// count of the parallel runs, 1 for the sequential ones.
std::int32_t bench_block_threads(bool parallel) {
  Bench_Settings_Setup();
  SetVarInt("SYS", "NUMBER_PROCESSORS", 0);
  return parallel ? Parallel_Layer_Workers() : 1;
}

void BM_Block_IDW_100k_Points_200x200x100(benchmark::State& state) {
  static const std::vector<xyzg_type> points = Bench_Block_Points(100000, 11);
  const bool parallel = state.range(0) == 0;
  const std::int32_t threads = bench_block_threads(parallel);
  for (auto _ : state) {
    TSolid solid;
    benchmark::DoNotOptimize(Bench_Block_IDW(points, Bench_Block_Lattice, parallel, solid));
  }
  state.SetItemsProcessed(state.iterations() * 200 * 200 * 100);
  state.counters["threads"] = threads;
}
BENCHMARK(BM_Block_IDW_100k_Points_200x200x100)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// Inverse distance from the 16 closest points (16 per location) of the same
// 100,000 points on the kriging lattice, 100 x 100 x 50 nodes: the workload
// of the plain one-file reference kernel.
void BM_Block_IDW_16_100k_Points_100x100x50(benchmark::State& state) {
  static const std::vector<xyzg_type> points = Bench_Block_Points(100000, 11);
  const bool parallel = state.range(0) == 0;
  const std::int32_t threads = bench_block_threads(parallel);
  for (auto _ : state) {
    TSolid solid;
    benchmark::DoNotOptimize(Bench_Block_IDW(points, Bench_Kriging_Lattice, parallel, solid, 16));
  }
  state.SetItemsProcessed(state.iterations() * 100 * 100 * 50);
  state.counters["threads"] = threads;
}
BENCHMARK(BM_Block_IDW_16_100k_Points_100x100x50)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// Ordinary kriging of 100,000 points on 100 x 100 x 50 nodes (closest 3 of
// each octant through the octant search tree; Arg 1 one thread, 0 the levels in
// parallel), checked node by node against the scan of every point on a
// 20 x 20 x 10 corner of the lattice, whose time is reported as scan_s.
//
// On the shared 8-core machine (load about 12): 7.5 s on one thread, 1.5 s
// with the levels in parallel; the scan took 3.2 s for its 4,000 nodes,
// about 400 s for the whole lattice, and gave the same nodes bit for bit.
void BM_Block_Kriging_100k_Points_100x100x50(benchmark::State& state) {
  static const std::vector<xyzg_type> points = Bench_Block_Points(100000, 11);
  const bool parallel = state.range(0) == 0;
  const std::int32_t threads = bench_block_threads(parallel);
  const TIntCube corner{0, 19, 20, 0, 19, 20, 0, 9, 10};
  TSolid scanned;
  const auto start = std::chrono::steady_clock::now();
  Bench_Block_Kriging(points, Bench_Kriging_Lattice, parallel, false, scanned, &corner);
  const std::chrono::duration<double> scan_seconds = std::chrono::steady_clock::now() - start;
  for (auto _ : state) {
    TSolid solid;
    benchmark::DoNotOptimize(Bench_Block_Kriging(points, Bench_Kriging_Lattice, parallel, true, solid));
    state.PauseTiming();
    for (std::int32_t x = 0; x < 20; ++x)
      for (std::int32_t y = 0; y < 20; ++y)
        for (std::int32_t z = 0; z < 10; ++z)
          if (solid.model[x][y][z] != scanned.model[x][y][z]) state.SkipWithError("the search tree and the scan differ");
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 100 * 100 * 50);
  state.counters["scan_s"] = scan_seconds.count();
  state.counters["scan_nodes"] = 20 * 20 * 10;
  state.counters["threads"] = threads;
}
BENCHMARK(BM_Block_Kriging_100k_Points_100x100x50)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
BENCHMARK_MAIN();
