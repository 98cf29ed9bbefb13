// Picking the boreholes of a projected section: a winding traverse of many
// vertices and a project of many collars, each tested against the swath and
// its cells.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "model_building/section_engines/polyline_profile.h"

namespace {

void BM_Swath_Picks(benchmark::State& state) {
  const int vertices = static_cast<int>(state.range(0));
  const int collars = static_cast<int>(state.range(1));
  std::vector<xy_type> traverse;
  for (int i = 0; i < vertices; ++i) traverse.push_back({i * 100.0, 300 * std::sin(i * 0.7)});
  std::mt19937 random(7);
  std::uniform_real_distribution<double> x(0, (vertices - 1) * 100.0), y(-400, 400);
  std::vector<xy_type> points;
  for (int i = 0; i < collars; ++i) points.push_back({x(random), y(random)});
  std::int64_t picked = 0;
  for (auto _ : state) {
    std::vector<xy_type> swath;
    std::vector<TPolySwath> cells;
    Build_Swath_Cells(traverse, 60, swath, cells);
    for (const xy_type& p : points) {
      double distance = 0, offset = 0;
      picked += Pick_In_Swath(traverse, swath, cells, p, distance, offset);
    }
  }
  benchmark::DoNotOptimize(picked);
  state.SetItemsProcessed(state.iterations() * collars);
}
BENCHMARK(BM_Swath_Picks)->Args({20, 10000})->Args({200, 100000})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
