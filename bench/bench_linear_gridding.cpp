// Linear (triangulation) gridding of 100,000 and 1,000,000 random points
// onto 1000 x 1000 nodes, timed in its two steps and whole, each on 1 and
// on 4 threads:
//   - the triangle network (Triangulate_Points, with its network stream;
//     the insertions stay on one thread, the Hilbert keys, the points' copy
//     and the network's grouping, sorting and records take the threads),
//   - the grid fill from a ready network,
//   - both together, as the gridding command runs them.
// Run pinned, e.g. taskset -c 4-7 build/bin/bench_linear_gridding.
//
// Figures of 1,000,000 points, ms, before -> after the threaded network
// steps and the Hilbert keys without branches (the fill is unchanged); both
// builds in turns, one thread on core 0, four on cores 0-3, medians (minima)
// of 3 at load 2.5-3.5 on the 8 cores:
//               1 thread                    4 threads
//   network     1077 (1026) ->  789 (764)    1266 (993) ->  622 (573)
//   gridding    1117 (1113) -> 1092 (986)    1323 (934) ->  779 (727)
//   fill         161 (160)  ->  166 (165)      51 (49)  ->   63 (53)
// The fill's own scaling there: 2.6 to 3.3 times on four threads. At load
// 8-10 the four-thread medians were 1355 -> 970 (network) and 1494 -> 965
// (gridding), and the fill scaled 2.5 times or less.
// Tried and left out: listing the fill's triangles by rows as well as
// columns (the listing cost more than the fill saved), copying each band's
// records into runs that stay in the cache (the bands' nodes then left the
// cache between rounds), and eight bands or more per worker (no gain).

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>

#include "bench_settings.h"
#include "core/ov_memory_stream.h"
#include "modeling/grid/grd.h"
#include "modeling/grid/triangulation.h"
#include "modeling/gridding/interpolation_methods.h"
#include "modeling/points/particles.h"

namespace {

const TParticles& linear_bench_points(int count) {
  static std::map<int, std::unique_ptr<TParticles>> sets;
  auto& set = sets[count];
  if (!set) {
    std::mt19937_64 generator(7);
    std::uniform_real_distribution<double> coordinate(0, 100000);
    set = std::make_unique<TParticles>();
    set->Initialize(XYZ_Particles);
    set->Reserve(count);
    for (int i = 0; i < count; ++i) {
      const double x = coordinate(generator), y = coordinate(generator);
      set->Add_XYZ(i, x, y, std::sin(x / 7000) * 100 + std::cos(y / 5000) * 50 + x / 1000);
    }
    set->Finalize(0, false);
  }
  return *set;
}

TGrd linear_bench_lattice() {
  TGrd grid;
  Set_Grid_Lattice(grid, 50, 50, 1000, 1000, 100, 100);
  return grid;
}

// 100,000 and 1,000,000 points, each on one and on four threads.
void Linear_Thread_Cases(benchmark::internal::Benchmark* b) {
  for (const int points : {100000, 1000000})
    for (const int threads : {1, 4}) b->Args({points, threads});
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}

// The insertions run on one thread; the ordering of the points and the
// network's records take the threads.
void BM_Linear_Triangulate_Points(benchmark::State& state) {
  Bench_Settings_Setup();
  const TParticles& points = linear_bench_points(static_cast<int>(state.range(0)));
  const auto threads = static_cast<int>(state.range(1));
  for (auto _ : state) {
    TOVMemoryStream stream("bench", "network");
    Triangulate_Points(points, stream, threads);
    benchmark::DoNotOptimize(stream.Get_Size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["threads"] = threads;
}
BENCHMARK(BM_Linear_Triangulate_Points)->Apply(Linear_Thread_Cases);

void BM_Linear_Fill(benchmark::State& state) {
  Bench_Settings_Setup();
  const TParticles& points = linear_bench_points(static_cast<int>(state.range(0)));
  TOVMemoryStream stream("bench", "network");
  Triangulate_Points(points, stream);
  const auto threads = static_cast<int>(state.range(1));
  for (auto _ : state) {
    TGrd grid = linear_bench_lattice();
    benchmark::DoNotOptimize(triangulation_grid(grid, stream, "", No_Data_Value, false, TFault_Options{}, threads));
  }
  state.counters["threads"] = threads;
}
BENCHMARK(BM_Linear_Fill)->Apply(Linear_Thread_Cases);

void BM_Linear_Gridding(benchmark::State& state) {
  Bench_Settings_Setup();
  const TParticles& points = linear_bench_points(static_cast<int>(state.range(0)));
  const auto threads = static_cast<int>(state.range(1));
  for (auto _ : state) {
    TOVMemoryStream stream("bench", "network");
    Triangulate_Points(points, stream, threads);
    TGrd grid = linear_bench_lattice();
    benchmark::DoNotOptimize(triangulation_grid(grid, stream, "", No_Data_Value, false, TFault_Options{}, threads));
  }
  state.counters["threads"] = threads;
}
BENCHMARK(BM_Linear_Gridding)->Apply(Linear_Thread_Cases);

}  // namespace

BENCHMARK_MAIN();
