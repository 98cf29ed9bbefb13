// Triangulating fill rings as the DXF export does: a star-shaped ring with
// many reflex corners, so that the leftmost-vertex method cuts often.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "plot2d/poly_to_tri.h"

static void BM_Triangulate_Star(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<xy_type> ring;
  for (int k = 0; k < n; ++k) {
    const double a = 2 * M_PI * k / n, r = k % 2 ? 50 : 100;
    ring.push_back({r * std::cos(a), r * std::sin(a)});
  }
  TfPolyToTri triangulator;
  for (auto _ : state) benchmark::DoNotOptimize(triangulator.Triangulate(ring));
  state.SetComplexityN(n);
}
BENCHMARK(BM_Triangulate_Star)->Arg(100)->Arg(1000)->Arg(4000)->Complexity();

BENCHMARK_MAIN();
