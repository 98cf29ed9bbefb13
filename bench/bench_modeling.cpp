// The hot paths of gridding: building the point quadtree, nearest-16
// searches on it, the Delaunay network, and reading and writing a large
// grid file.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "core/ranges.h"
#include "modeling/grid/grd.h"
#include "modeling/grid/triangulation.h"
#include "modeling/gridding/grid_smoothing.h"
#include "modeling/search/qtree.h"

namespace {

std::vector<TXY> random_points(std::size_t count, unsigned seed) {
  std::mt19937_64 generator(seed);
  std::uniform_real_distribution<double> coordinate(0, 100000);
  std::vector<TXY> points(count);
  for (TXY& p : points) p = {coordinate(generator), coordinate(generator)};
  return points;
}

const std::vector<TXY>& million_points() {
  static const std::vector<TXY> points = random_points(1000000, 1);
  return points;
}

void BM_Quadtree_Build_1M(benchmark::State& state) {
  const std::vector<TXY>& points = million_points();
  for (auto _ : state) {
    TQTree tree(QTree_Make_Rect(0, 100000, 100000, 0));
    for (std::size_t i = 0; i < points.size(); ++i) tree.AddPoint(points[i], double(i));
    TXYNodeArray found;
    tree.FindPoints(1, points[0], found);  // includes the one-off reordering
    benchmark::DoNotOptimize(found.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
}
BENCHMARK(BM_Quadtree_Build_1M)->Unit(benchmark::kMillisecond);

void BM_Quadtree_Nearest16_1M_Queries(benchmark::State& state) {
  const std::vector<TXY>& points = million_points();
  TQTree tree(QTree_Make_Rect(0, 100000, 100000, 0));
  for (std::size_t i = 0; i < points.size(); ++i) tree.AddPoint(points[i], double(i));
  const std::vector<TXY> queries = random_points(1000000, 2);
  TXYNodeArray found;
  found.reserve(16);
  for (auto _ : state) {
    double sum = 0;
    for (const TXY& q : queries) {
      tree.FindPoints(16, q, found);
      sum += found[15].Distance;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(queries.size()));
}
BENCHMARK(BM_Quadtree_Nearest16_1M_Queries)->Unit(benchmark::kMillisecond);

// The gridding order: the nodes of a 1000 x 1000 lattice, row after row.
void BM_Quadtree_Nearest16_1M_Lattice_Queries(benchmark::State& state) {
  const std::vector<TXY>& points = million_points();
  TQTree tree(QTree_Make_Rect(0, 100000, 100000, 0));
  for (std::size_t i = 0; i < points.size(); ++i) tree.AddPoint(points[i], double(i));
  TXYNodeArray found;
  found.reserve(16);
  for (auto _ : state) {
    double sum = 0;
    for (int row = 0; row < 1000; ++row)
      for (int column = 0; column < 1000; ++column) {
        tree.FindPoints(16, {column * 100.0 + 50, row * 100.0 + 50}, found);
        sum += found[15].Distance;
      }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_Quadtree_Nearest16_1M_Lattice_Queries)->Unit(benchmark::kMillisecond);

void BM_Delaunay(benchmark::State& state) {
  const std::vector<TXY> source = random_points(static_cast<std::size_t>(state.range(0)), 3);
  std::vector<xy_type> points;
  for (const TXY& p : source) points.push_back({p.x, p.y});
  for (auto _ : state) benchmark::DoNotOptimize(Delaunay_Triangulation(points).size());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Delaunay)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

TGrd& large_grid() {
  static TGrd grid = [] {
    TGrd g;
    g.AllocateNewGrid(blok_type{0, 3999, 1, 4000, 0, 3999, 1, 4000});
    for (std::int32_t x = 0; x < 4000; ++x)
      for (std::int32_t y = 0; y < 4000; ++y) g.data[x][y] = std::sin(x * 0.01) * std::cos(y * 0.02) * 100;
    return g;
  }();
  return grid;
}

std::string grid_file() { return (std::filesystem::temp_directory_path() / "ov_bench_4000.OvGrd").string(); }

void BM_Grid_Save_4000x4000(benchmark::State& state) {
  TGrd& grid = large_grid();
  for (auto _ : state) benchmark::DoNotOptimize(grid.Save(grid_file()));
}
BENCHMARK(BM_Grid_Save_4000x4000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Arg: the decoding threads (the values are the same for any number).
// On the shared 8-core machine (busy, load 9-15), cores 0-3, interleaved
// with the earlier build, medians of 3 runs of 3: 460 ms (329-680) when the
// file was read into fresh memory and parsed whole, the node block zeroed
// before decoding; 174 ms (155-202) mapped, parsed without the node block
// and decoded into unset memory on one thread, 136 ms (110-178) on four.
void BM_Grid_Load_4000x4000(benchmark::State& state) {
  large_grid().Save(grid_file());
  for (auto _ : state) {
    TGrd grid;
    std::string name = grid_file();
    benchmark::DoNotOptimize(grid.Load(name, "", static_cast<std::int32_t>(state.range(0))));
  }
  std::filesystem::remove(grid_file());
}
BENCHMARK(BM_Grid_Load_4000x4000)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

// One pass of the grid smoothing over a 4000 x 4000 grid with 2 % nulls, in
// memory: filter sizes 1, 3 and 8 (windows of 3, 9 and 25 nodes across
// within the radius) on 1 and 3 threads. Its peer, scipy.ndimage with the
// same weights, is timed beside the program's batch run by
// bench/peer_grid_smoothing.py.
void BM_Grid_Smoothing_4000x4000(benchmark::State& state) {
  TGrd grid;
  grid.AllocateNewGrid({0, 3999, 1, 4000, 0, 3999, 1, 4000});
  std::mt19937 random(5);
  std::uniform_real_distribution<double> value(0, 100), chance(0, 1);
  for (std::size_t k = 0; k < grid.data.Size(); ++k)
    grid.data.Data()[k] = chance(random) < 0.02 ? No_Data_Value : value(random);
  const TGrd input = grid;
  for (auto _ : state) {
    state.PauseTiming();
    grid.CopyData(input.data);
    state.ResumeTiming();
    Smooth_Grid_Nodes(grid, static_cast<std::int32_t>(state.range(0)), 1, static_cast<std::int32_t>(state.range(1)));
    benchmark::DoNotOptimize(grid.data.Data());
  }
  state.SetItemsProcessed(state.iterations() * 4000 * 4000);
}
BENCHMARK(BM_Grid_Smoothing_4000x4000)
    ->Args({1, 1})
    ->Args({3, 1})
    ->Args({3, 3})
    ->Args({8, 1})
    ->Args({8, 3})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
