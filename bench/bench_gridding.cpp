// Threaded gridding: inverse distance (nearest 16) of 100,000 and 1,000,000
// points and ordinary kriging (16 neighbours) of 10,000, 100,000 and
// 1,000,000 points, each on one thread and on all of the machine's cores
// (pin with taskset to choose how many). The times include building the
// search buckets and writing the grid file.
//
// The same runs through bench/gridding_peer_run, one core against four
// (taskset -c 0 and 0-3), this build and the one before the buckets and
// grids took whole huge pages, interleaved, medians of 5, in-process seconds
// including the file; the shared 8-core machine had a load average of 9-11,
// so the four-core figures are low for both:
//   IDW 1M -> 1000 x 1000        before 1.55 / 0.67   after 1.26 / 0.53
//   IDW 100k -> 1000 x 1000      before 1.45 / 0.62   after 1.45 / 0.66
//   IDW 100k -> 500 x 500        before 0.44 / 0.18   after 0.39 / 0.16
//   kriging 1M -> 250 x 250      before 0.33 / 0.31   after 0.26 / 0.20
//   kriging 100k -> 500 x 500    before 0.88 / 0.36   after 0.83 / 0.42
// A second session at a load average of about 7:
//   IDW 1M -> 1000 x 1000        before 1.53 / 0.80   after 1.42 / 0.51 (2.8x)
//   kriging 1M -> 250 x 250      before 0.61 / 0.17   after 0.43 / 0.13 (3.3x)
// A third session at a load average of 4 to 6:
//   IDW 1M -> 1000 x 1000        before 1.55 / 0.50   after 1.32 / 0.38 (3.5x)
//   IDW 100k -> 1000 x 1000      before 1.32 / 0.49   after 1.24 / 0.40 (3.1x)
//   kriging 1M -> 250 x 250      before 0.43 / 0.16   after 0.34 / 0.12 (2.9x)
//   kriging 100k -> 500 x 500    before 1.03 / 0.27   after 1.08 / 0.25 (4.4x)
// Every grid equal node for node to the earlier build and between one and
// four threads. On one core, interleaved, medians of 5, the plain one-file
// C kernel took 0.385 s on the 100k -> 500 x 500 workload (its whole run,
// reading the points included) and this program 0.388 s.
//
// The buckets are then built over chunks of points and runs of buckets dealt
// to the threads as they ask (each run placing and merging only its own
// points, in its own stretch of memory), and inverse distance over every
// point shares one copy of the points, divided four at a time where the
// processor allows. Google Benchmark in-process figures (the gridding call
// alone), the earlier build against this one, interleaved, medians of 5,
// one core (taskset -c 0) / four (0-3), in milliseconds. At a load average
// of about 2.5 (medians of 3):
//   kriging 1M -> 250 x 250      before 311 / 102 (3.0x)   after 287 / 85 (3.4x)
// At a load average of 9 to 10, other helpers' runs on the same cores (the
// one-core figures then vary by up to 2x between runs):
//   IDW 1M -> 1000 x 1000        before 1424 / 554 (2.6x)  after 1430 / 489 (2.9x)
//   IDW 100k -> 1000 x 1000      before 2725 / 702 (3.9x)  after 2615 / 779 (3.4x)
//   kriging 1M -> 250 x 250      before 848 / 274 (3.1x)   after 762 / 245 (3.1x)
//   kriging 100k -> 500 x 500    before 1637 / 350 (4.7x)  after 1556 / 357 (4.4x)
// At a load average of 7 to 8:
//   IDW 100k -> 1000 x 1000      before 1314 / 512 (2.6x)  after 1289 / 451 (2.9x)
//   kriging 1M -> 250 x 250      before 386 / 130 (3.0x)   after 361 / 127 (2.8x)
// Through bench/gridding_peer_run at a load average of 9 to 10, in seconds:
//   kriging 1M -> 250 x 250      before 0.279 / 0.189      after 0.289 / 0.161
//   IDW 100k -> 1000 x 1000      before 1.116 / 0.440      after 1.085 / 0.409
//   IDW over all 10k -> 200 x 200 before 0.283 / 0.151     after 0.189 / 0.108
//   kriging 100k -> 500 x 500    before 0.795 / 0.492      after 0.818 / 0.470
// and at a load average of about 5, this build alone: IDW 100k -> 1000 x
// 1000 1.28 / 0.34 (3.8x). Whole processes (bench/peer_comparison.py,
// medians of 3, load 8-10): IDW over all 10k points 0.31 s on one thread
// against gdal_grid invdist's 0.37 s (before: 0.37 s against 0.29 s).
// Every grid equal byte for byte to the earlier build's; over every point,
// four threads now give the one-thread grid (before, up to 1.8e-12 apart).

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <random>
#include <vector>

#include "bench_settings.h"
#include "modeling/grid/grd.h"
#include "modeling/gridding/geostat.h"
#include "modeling/gridding/gridding_threads.h"
#include "modeling/gridding/interpolation_methods.h"
#include "modeling/points/particles.h"
#include "modeling/search/nearest_buckets.h"
#include "platform/processor_count.h"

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

// 0 asks for every processor the process may run on (taskset narrows it).
int threads_of(const benchmark::State& state) {
  return state.range(0) > 0 ? static_cast<int>(state.range(0)) : platform::Usable_Processor_Count();
}

void run_inverse_distance(benchmark::State& state, int points, int nodes = 1000, double spacing = 100) {
  Bench_Settings_Setup();
  static std::map<int, TParticles> sets;
  if (!sets.count(points)) sets[points] = random_particles(points, 100000, 7);
  TGridding_Options options;
  options.NUMBER_PROCESSORS = threads_of(state);
  options.INVERSE_POINTS = 16;
  for (auto _ : state) {
    TGrd grid;
    grid.X_Min = grid.Y_Min = spacing / 2;
    grid.x_spacing = grid.y_spacing = spacing;
    grid.X_Nodes = grid.Y_Nodes = nodes;
    benchmark::DoNotOptimize(inverse_distance(grid, sets[points], Bench_File("bench_idw.OvGrd"), options, 2));
  }
  state.SetItemsProcessed(state.iterations() * nodes * nodes);
  state.counters["threads"] = threads_of(state);
}

void BM_Inverse_Distance_100k_Points_1000x1000(benchmark::State& state) { run_inverse_distance(state, 100000); }
// The workload of the plain one-file reference kernel: 100,000 points on
// 500 x 500 nodes, 200 apart.
void BM_Inverse_Distance_100k_Points_500x500(benchmark::State& state) {
  run_inverse_distance(state, 100000, 500, 200);
}
void BM_Inverse_Distance_1M_Points_1000x1000(benchmark::State& state) { run_inverse_distance(state, 1000000); }
BENCHMARK(BM_Inverse_Distance_100k_Points_1000x1000)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Inverse_Distance_1M_Points_1000x1000)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Inverse_Distance_100k_Points_500x500)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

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
    benchmark::DoNotOptimize(closest_point(grid, set, Bench_File("bench_closest.OvGrd"), TFault_Options{}));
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

// The 16 nearest of 100,000 points at 1000 x 1000 nodes, row by row as the
// inverse-distance workers ask, by rings of buckets (Arg 0) and from each
// node's trail (Arg 1): the look-ups alone, the buckets built once.
void BM_Nearest_K_Bucket_Lookups_100k_Points_1000x1000(benchmark::State& state) {
  Bench_Settings_Setup();
  static const TParticles set = random_particles(100000, 100000, 11);
  const auto n = static_cast<std::size_t>(set.Population);
  static const TNearest_Buckets buckets(QTree_Make_Rect(0, 100000, 100000, 0), {set.X3.Dat.data(), n},
                                        {set.Y3.Dat.data(), n}, {set.Z3.Dat.data(), n});
  const bool with_trail = state.range(0) != 0;
  for (auto _ : state) {
    TXYNodeArray found;
    TNearest_Buckets::TTrail trail;
    double sum = 0;
    std::int64_t decided = 0;
    for (int y = 0; y < 1000; ++y)
      for (int x = 0; x < 1000; ++x) {
        const double px = 50 + 100.0 * x, py = 50 + 100.0 * y;
        const auto answer =
            with_trail ? buckets.Nearest_K(px, py, 16, found, trail) : buckets.Nearest_K(px, py, 16, found);
        if (answer == TNearest_Buckets::TAnswer::Found) {
          sum += found.back().Z;
          ++decided;
        }
      }
    benchmark::DoNotOptimize(sum);
    state.counters["decided"] = static_cast<double>(decided);
  }
  state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_Nearest_K_Bucket_Lookups_100k_Points_1000x1000)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Building the nearest-point buckets alone over 1,000,000 points, on one
// thread and on four: the part of a gridding run with many points and few
// nodes that the nodes' threads cannot hide.
// About 35-46 ms on one core and 13-15 ms on four at a load average of 1-2
// (with a division per point to find its run and the runs' buffers copied
// back before merging: 35-43 / 15-17); at a load average of 8-10 both take
// 45-50: its passes are short, and four threads wait on cores the machine
// shares.
void BM_Nearest_Buckets_Build_1M_Points(benchmark::State& state) {
  Bench_Settings_Setup();
  static const TParticles set = random_particles(1000000, 100000, 11);
  const auto n = static_cast<std::size_t>(set.Population);
  for (auto _ : state) {
    const TNearest_Buckets buckets(QTree_Make_Rect(0, 100000, 100000, 0), {set.X3.Dat.data(), n},
                                   {set.Y3.Dat.data(), n}, {set.Z3.Dat.data(), n},
                                   static_cast<std::int32_t>(state.range(0)));
    benchmark::DoNotOptimize(buckets.Position_Count());
  }
  state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_Nearest_Buckets_Build_1M_Points)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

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

// Automatic variography of 100,000 points (the spacing statistics over every
// pair, the lag stream within the cutoff and the eight fits), on one thread
// and on four: before the pair loops were vectorised, cut down to the pairs
// within reach and shared out, 200,000 points took over ten minutes. About
// 2.4 s on one core and 0.8 s on four; gstat's variogram() of a like set
// (100,000 uniform points, cutoff 2530, width 158, two directions) takes
// 150 s on one core.
void BM_Automatic_Variography_100k_Points(benchmark::State& state) {
  Bench_Settings_Setup();
  static const TParticles set = random_particles(100000, 100000, 17);
  for (auto _ : state) {
    TGeoStat geostat;
    geostat.Automatic = true;
    geostat.Load_Particles(set, static_cast<std::int32_t>(state.range(0)));
    benchmark::DoNotOptimize(geostat.Create_Variograms());
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_Automatic_Variography_100k_Points)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// Pre-gridded variography of 5,000 points: the fabric lattice at half the
// average spacing, each node weighing every point, then the spacing, the
// lags and the fits over the lattice's nodes, on one thread and on four:
// 2.31 s and 1.05 s with the lattice worked out a node at a time on one
// thread, 2.13 s and 0.79 s with four nodes at a time on the threads (the
// spacing over the lattice's nodes weighs most here). The lattice step
// alone, 20,000 points on 283 x 283 nodes in a batch run: 4.29 s before,
// 1.59 s now on one thread and 0.45 s on four; gstat's idw() over all
// 20,000 points on as many nodes takes 6.5 s on one core.
void BM_Pre_Gridded_Variography_5k_Points(benchmark::State& state) {
  Bench_Settings_Setup();
  static const TParticles set = random_particles(5000, 100000, 23);
  for (auto _ : state) {
    TGeoStat geostat;
    geostat.Pre_Grid = true;
    geostat.Spoke_Spacing = 90;
    geostat.Spoke_Tolerance = 45;
    geostat.Distance_Increment = 2000;
    geostat.Distance_Tolerance = 1000;
    geostat.Cutoff_Distance = 20000;
    geostat.Load_Particles(set, static_cast<std::int32_t>(state.range(0)));
    benchmark::DoNotOptimize(geostat.Create_Variograms());
  }
  state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_Pre_Gridded_Variography_5k_Points)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// Ordinary kriging (16 neighbours, spherical model with nugget 10, sill
// 5000, range 30000) of many points on few nodes, where building the search
// buckets weighs most: 1,000,000 points on 250 x 250 nodes and 100,000 on
// 500 x 500.
void run_kriging(benchmark::State& state, int points, int nodes, double spacing) {
  Bench_Settings_Setup();
  static std::map<int, TParticles> sets;
  if (!sets.count(points)) sets[points] = random_particles(points, 100000, 13);
  TGeoStat geostat;
  geostat.Variograms[Spherical_With_Nugget] = {"Spherical With Nugget", 10, 5000, 90, 0, 30000, 30000, 1};
  TGridding_Options options;
  options.NUMBER_PROCESSORS = threads_of(state);
  for (auto _ : state) {
    TGrd grid;
    grid.X_Min = grid.Y_Min = spacing / 2;
    grid.x_spacing = grid.y_spacing = spacing;
    grid.X_Nodes = grid.Y_Nodes = nodes;
    benchmark::DoNotOptimize(krig_grid(grid, sets[points], geostat, Bench_File("bench_krig_many.OvGrd"), options,
                                       16, Spherical_With_Nugget));
  }
  state.SetItemsProcessed(state.iterations() * nodes * nodes);
  state.counters["threads"] = threads_of(state);
}
void BM_Kriging_1M_Points_250x250(benchmark::State& state) { run_kriging(state, 1000000, 250, 400); }
void BM_Kriging_100k_Points_500x500(benchmark::State& state) { run_kriging(state, 100000, 500, 200); }
BENCHMARK(BM_Kriging_1M_Points_250x250)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Kriging_100k_Points_500x500)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
BENCHMARK_MAIN();
