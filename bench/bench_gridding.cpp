// Threaded gridding: inverse distance (nearest 16) of 100,000 and 1,000,000
// points and ordinary kriging (16 neighbours) of 10,000 points, each on one
// thread and on all of the machine's cores. The times include building the
// quadtree and writing the grid file.

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <random>
#include <thread>
#include <vector>

#include "bench_settings.h"
#include "modeling/grid/grd.h"
#include "modeling/gridding/geostat.h"
#include "modeling/gridding/gridding_threads.h"
#include "modeling/gridding/interpolation_methods.h"
#include "modeling/points/particles.h"
#include "modeling/search/nearest_buckets.h"

namespace {

TParticles random_particles(int count, double size, unsigned seed) {
  std::mt19937_64 generator(seed);
  std::uniform_real_distribution<double> coordinate(0, size);
  TParticles set;
  set.Initialize(XYZ_Particles);
  for (int i = 0; i < count; ++i) {
    const double x = coordinate(generator), y = coordinate(generator);
    set.Add_XYZ(i, x, y, std::sin(x / 7000) * 100 + std::cos(y / 5000) * 50 + x / 1000);
  }
  set.Finalize(0, false);
  return set;
}

int threads_of(const benchmark::State& state) {
  return state.range(0) > 0 ? static_cast<int>(state.range(0)) : static_cast<int>(std::thread::hardware_concurrency());
}

void run_inverse_distance(benchmark::State& state, int points) {
  Bench_Settings_Setup();
  static std::map<int, TParticles> sets;
  if (!sets.count(points)) sets[points] = random_particles(points, 100000, 7);
  TGridding_Options options;
  options.NUMBER_PROCESSORS = threads_of(state);
  options.INVERSE_POINTS = 16;
  for (auto _ : state) {
    TGrd grid;
    grid.X_Min = grid.Y_Min = 50;
    grid.x_spacing = grid.y_spacing = 100;
    grid.X_Nodes = grid.Y_Nodes = 1000;
    benchmark::DoNotOptimize(inverse_distance(grid, sets[points], Bench_File("bench_idw.OvGrd"), options, 2));
  }
  state.SetItemsProcessed(state.iterations() * 1000000);
  state.counters["threads"] = threads_of(state);
}

void BM_Inverse_Distance_100k_Points_1000x1000(benchmark::State& state) { run_inverse_distance(state, 100000); }
void BM_Inverse_Distance_1M_Points_1000x1000(benchmark::State& state) { run_inverse_distance(state, 1000000); }
BENCHMARK(BM_Inverse_Distance_100k_Points_1000x1000)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Inverse_Distance_1M_Points_1000x1000)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// Nearest point of 1,000,000 points at 1000 x 1000 nodes, the point set
// filled afresh each time (columns reserved, as a reader that knows the
// count fills them) so that its memory is part of the time, as it is when
// a program reads its points.
void BM_Closest_Point_1M_Points_1000x1000(benchmark::State& state) {
  Bench_Settings_Setup();
  std::mt19937_64 generator(11);
  std::uniform_real_distribution<double> coordinate(0, 100000);
  std::vector<double> xy(2000000);
  for (double& v : xy) v = coordinate(generator);
  for (auto _ : state) {
    TParticles set;
    set.Initialize(XYZ_Particles);
    set.Reserve(1000000);
    for (int i = 0; i < 1000000; ++i) set.Add_XYZ(i, xy[2 * i], xy[2 * i + 1], xy[2 * i] / 1000);
    set.Finalize(0, false);
    TGrd grid;
    grid.X_Min = grid.Y_Min = 50;
    grid.x_spacing = grid.y_spacing = 100;
    grid.X_Nodes = grid.Y_Nodes = 1000;
    benchmark::DoNotOptimize(closest_point(grid, set, Bench_File("bench_closest.OvGrd"), false));
  }
  state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_Closest_Point_1M_Points_1000x1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The look-ups alone of the nearest point above: 1,000,000 lattice nodes
// against the buckets of 1,000,000 points, built once.
void BM_Nearest_Bucket_Lookups_1M_Points_1000x1000(benchmark::State& state) {
  Bench_Settings_Setup();
  static const TParticles set = random_particles(1000000, 100000, 11);
  const auto n = static_cast<std::size_t>(set.Population);
  static const TNearest_Buckets buckets(QTree_Make_Rect(0, 100000, 100000, 0), {set.X3.Dat.data(), n},
                                        {set.Y3.Dat.data(), n}, {set.Z3.Dat.data(), n});
  for (auto _ : state) {
    TXYNode found{};
    double sum = 0;
    std::int64_t decided = 0;
    for (int y = 0; y < 1000; ++y)
      for (int x = 0; x < 1000; ++x)
        if (buckets.Nearest(50 + 100.0 * x, 50 + 100.0 * y, found) == TNearest_Buckets::TAnswer::Found) {
          sum += found.Z;
          ++decided;
        }
    benchmark::DoNotOptimize(sum);
    state.counters["decided"] = static_cast<double>(decided);
  }
  state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_Nearest_Bucket_Lookups_1M_Points_1000x1000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Kriging_10k_Points_16_Neighbours_500x500(benchmark::State& state) {
  Bench_Settings_Setup();
  static const TParticles set = random_particles(10000, 100000, 9);
  static TGeoStat geostat = [] {
    TGeoStat g;
    g.Load_Particles(set);
    g.Variograms[Spherical_With_Nugget] = {"Spherical With Nugget", 10, 5000, 90, 0, 30000, 30000, 1};
    return g;
  }();
  TGridding_Options options;
  options.NUMBER_PROCESSORS = threads_of(state);
  for (auto _ : state) {
    TGrd grid;
    grid.X_Min = grid.Y_Min = 100;
    grid.x_spacing = grid.y_spacing = 200;
    grid.X_Nodes = grid.Y_Nodes = 500;
    benchmark::DoNotOptimize(
        krig_grid(grid, set, geostat, Bench_File("bench_krig.OvGrd"), options, 16, Spherical_With_Nugget));
  }
  state.SetItemsProcessed(state.iterations() * 250000);
  state.counters["threads"] = threads_of(state);
}
BENCHMARK(BM_Kriging_10k_Points_16_Neighbours_500x500)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
BENCHMARK_MAIN();
