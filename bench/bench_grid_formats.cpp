// Reading and writing large grids through the exchange formats: a
// 2,000 x 2,000 grid (4 million nodes) written and read back as an ESRI
// ASCII grid (text) and as a Surfer 7 grid (binary).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench_settings.h"
#include "grid_formats/grid_formats.h"
#include "grid_formats/grid_import.h"
#include "grid_formats/surfer7_grid.h"
#include "core/zardoz.h"

namespace {

constexpr std::int32_t side = 2000;

// The lambda runs at the first call only; later calls from both writers return the same grid,
// which stays in memory until the process ends.
const TGrd& large_grid() {
  static const TGrd grid = [] {
    TGrd g;
    // For each axis: minimum, maximum, spacing, node count. 2,000 nodes have 1,999 gaps of 10, so
    // the maximum is 19,990.
    g.AllocateNewGrid({0, (side - 1) * 10.0, 10, side, 0, (side - 1) * 10.0, 10, side});
    for (std::int32_t x = 0; x < side; ++x)
      for (std::int32_t y = 0; y < side; ++y) g.data[x][y] = (x % 97) * 1.25 + y * 0.5 - 300;
    g.data[5][5] = -1E27;
    // The range is set by hand, not scanned. Apart from node (5, 5) the values run from -300 to 96
    // * 1.25 + 1999 * 0.5 - 300 = 819.5, inside these limits.
    g.z_min = -300;
    g.z_max = 1500;
    return g;
  }();
  return grid;
}

// Writers and readers share nothing but these file names; no code here deletes the files
// afterwards.
std::string bench_file(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

void BM_Esri_Ascii_Write(benchmark::State& state) {
  Bench_Settings_Setup();
  TGridExportOptions options;
  options.output_file = bench_file("ov_bench_grid.asc");
  options.z_decimals = 3;
  for (auto _ : state) Write_Esri_Ascii_Grid(large_grid(), options);
  // Items are nodes, 4,000,000 per pass, so the reported rate is nodes per second.
  state.SetItemsProcessed(state.iterations() * side * side);
}

// Needs the file BM_Esri_Ascii_Write leaves behind; run alone through a filter, it depends on one
// from an earlier run.
void BM_Esri_Ascii_Read(benchmark::State& state) {
  Bench_Settings_Setup();
  TGridImportOptions options;
  options.input_file = bench_file("ov_bench_grid.asc");
  options.output_file = bench_file("ov_bench_grid_read.OvGrd");
  options.input_format = gifEsriAscii;
  // A script does not ask whether a grid this large should be imported.
  if (!Zardoz_Exists()) Zardoz_Create("", "");
  Zardoz_Set_Batch_Mode(true);
  for (auto _ : state) {
    grid_import_object importer(options);
    // The importer gets its empty grid here, before the reader is called.
    importer.grid = std::make_unique<TGrd>();
    benchmark::DoNotOptimize(Read_Esri_Ascii_Grid(importer));
  }
  state.SetItemsProcessed(state.iterations() * side * side);
}

void BM_Surfer7_Write(benchmark::State& state) {
  Bench_Settings_Setup();
  for (auto _ : state) Save_Surfer7_File(large_grid(), bench_file("ov_bench_grid.grd"));
  state.SetItemsProcessed(state.iterations() * side * side);
}

void BM_Surfer7_Read(benchmark::State& state) {
  Bench_Settings_Setup();
  for (auto _ : state) {
    TSurfer7_grid grid;
    benchmark::DoNotOptimize(grid.load_surfer_grid(bench_file("ov_bench_grid.grd")));
  }
  state.SetItemsProcessed(state.iterations() * side * side);
}

}  // namespace

// Benchmarks run in registration order by default, so each write must stay ahead of its read.
BENCHMARK(BM_Esri_Ascii_Write)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Esri_Ascii_Read)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Surfer7_Write)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Surfer7_Read)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
