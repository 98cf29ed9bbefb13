// Block-model volumetrics by level on a large model: every voxel of a
// 200 x 200 x 100 model (4 million voxels) counted into three grade ranges
// over 13 benches of 7.5 that cut the 5 m layers.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "modeling/block/solid.h"
#include "modeling/grid/grd.h"
#include "tools/volumetrics/solid_volumetrics.h"
#include "tools/volumetrics/strata_volumetrics.h"

static void BM_Volumetrics_By_Level(benchmark::State& state) {
  TSolid solid;
  solid.X_Nodes = solid.Y_Nodes = 200;
  solid.Z_Nodes = 100;
  solid.x_spacing = solid.y_spacing = 10;
  solid.z_spacing = 5;
  solid.Initialize(0);
  std::mt19937 random(3);
  std::uniform_real_distribution<float> grade(0, 10);
  for (std::int32_t x = 0; x < solid.X_Nodes; ++x)
    for (std::int32_t y = 0; y < solid.Y_Nodes; ++y)
      for (std::int32_t z = 0; z < solid.Z_Nodes; ++z) solid.Save_Node(x, y, z, grade(random));
  TSolid_Volumetrics_Options o;
  o.top_elevation = 500;
  o.base_elevation = 400;
  o.bench_height = 7.5;
  o.threads = static_cast<std::int32_t>(state.range(0));
  for (auto _ : state) {
    Solid_Volumetrics_Object engine(o);
    engine.Add_Component("Low", 0, 3, 2.5);
    engine.Add_Component("Mid", 2.5, 6, 2.6);
    engine.Add_Component("High", 6, 10, 2.7);
    engine.levels = Solid_Volumetrics_Object::Levels(solid, o);
    engine.Measure(solid, nullptr);
    benchmark::DoNotOptimize(engine.table);
  }
  state.SetItemsProcessed(state.iterations() * solid.X_Nodes * solid.Y_Nodes * solid.Z_Nodes);
}
// On 1 and 3 threads (the levels shared out among them).
BENCHMARK(BM_Volumetrics_By_Level)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

// Every layer a level: each voxel is counted once.
static void BM_Volumetrics_All_Layers(benchmark::State& state) {
  TSolid solid;
  solid.X_Nodes = solid.Y_Nodes = 200;
  solid.Z_Nodes = 100;
  solid.x_spacing = solid.y_spacing = 10;
  solid.z_spacing = 5;
  solid.Initialize(1);
  TSolid_Volumetrics_Options o;
  o.all_layers = true;
  for (auto _ : state) {
    Solid_Volumetrics_Object engine(o);
    engine.Add_Component("One", 0.5, 1.5, 2.5);
    engine.levels = Solid_Volumetrics_Object::Levels(solid, o);
    engine.Measure(solid, nullptr);
    benchmark::DoNotOptimize(engine.table);
  }
  state.SetItemsProcessed(state.iterations() * solid.X_Nodes * solid.Y_Nodes * solid.Z_Nodes);
}
BENCHMARK(BM_Volumetrics_All_Layers)->Unit(benchmark::kMillisecond);
// A unit between two 2000 x 2000 grid surfaces in 12 benches of 10 m, one
// pass over the nodes (bench/peer_volumetrics.py times it beside numpy in
// the program's batch run).
static void BM_Volumetrics_Between_Grids(benchmark::State& state) {
  const blok_type lattice{0, 19990, 10, 2000, 0, 19990, 10, 2000};
  TGrd top, base;
  top.AllocateNewGrid(lattice);
  base.AllocateNewGrid(lattice);
  for (std::int32_t x = 0; x < 2000; ++x)
    for (std::int32_t y = 0; y < 2000; ++y) {
      const double t = 60 + 40 * std::sin(x / 310.0) * std::cos(y / 230.0);
      top.data[x][y] = t;
      base.data[x][y] = t - 25 - 30 * std::cos(x / 170.0) * std::cos(x / 170.0);
    }
  std::vector<std::pair<double, double>> benches;
  for (int k = 0; k < 12; ++k) benches.emplace_back(120 - 10.0 * k, 110 - 10.0 * k);
  std::vector<double> volumes;
  for (auto _ : state) {
    Strata_Bench_Volumes(top, base, benches, nullptr, 1, volumes);
    benchmark::DoNotOptimize(volumes.data());
  }
  state.SetItemsProcessed(state.iterations() * 2000 * 2000);
}
BENCHMARK(BM_Volumetrics_Between_Grids)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
