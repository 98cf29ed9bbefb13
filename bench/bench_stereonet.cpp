/*
 * Times stereonet density grids, by counting circle and by exponential weighting, and orientation
 * statistics over generated poles. The poles come from a formula in the index instead of a random
 * generator, so each run works on the same set. Both density benchmarks go through one function
 * and differ in a single option.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "diagrams/stereonet.h"

namespace {

// A clustered and a girdle population of poles, state.range(0) in all.
TParticles pole_cloud(std::int64_t count) {
  TParticles set;
  for (std::int64_t n = 0; n < count; ++n) {
    const double u = static_cast<double>(n) / static_cast<double>(count);
    // Odd poles cluster within 0.3 radians of trend 5.2; even ones go once round the circle, so
    // pole 50,000 of 100,000 lies at 3.14.
    const double trend = n % 2 ? 5.2 + 0.3 * std::sin(n * 12.9898) : 6.2831853 * u;
    const double angle = n % 2 ? 0.5 + 0.2 * std::cos(n * 78.233) : 1.2 + 0.3 * std::sin(n * 3.7);
    set.Azi1.Dat.push_back(std::fmod(trend, 6.2831853));
    set.Dip1.Dat.push_back(angle);
  }
  set.Population = static_cast<std::int32_t>(count);
  return set;
}

void density(benchmark::State& state, bool counting) {
  const TParticles poles = pole_cloud(state.range(0));
  TStereonet_Density_Options options;
  // The one switch between the two methods; the options below are the same for both.
  options.step_function = counting;
  options.search_area = 0.01;
  options.weighting_factor = 100;
  options.min_weight = 0.001;
  // One grid serves all passes, so its construction is not timed.
  TStereonet_Density_Grid grid;
  for (auto _ : state) {
    Stereonet_Density(poles, options, grid);
    benchmark::DoNotOptimize(grid[34][34]);
  }
  // Items are poles, so the rate reads as poles per second.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Counting_Circle(benchmark::State& state) { density(state, true); }
void BM_Exponential_Weighting(benchmark::State& state) { density(state, false); }
void BM_Orientation_Statistics(benchmark::State& state) {
  const TParticles poles = pole_cloud(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(Stereonet_Statistics(poles).S1);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_Counting_Circle)->Arg(100000);
BENCHMARK(BM_Exponential_Weighting)->Arg(100000);
BENCHMARK(BM_Orientation_Statistics)->Arg(1000000);
BENCHMARK_MAIN();
