// LIDAR points to a grid: a space-delimited file of 2 million X, Y, Z lines
// (about 60 MB, written once to the temporary folder) read in blocks, each
// line cut into fields and binned into a 1000 x 1000 lattice, as the
// command's binning pass does. Reported as points per second.
//
// With --lidar-points=<n> the file holds n points instead; with
// --keep-lidar-file=<file> it is written there and kept, so that other
// binning programs can be timed on it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "maps/lidar_to_grid.h"

namespace {

std::int64_t lidar_points = 2000000;
std::string lidar_file;
bool keep_lidar_file = false;

void write_lidar_cloud() {
  std::FILE* file = std::fopen(lidar_file.c_str(), "wb");
  if (!file) std::abort();
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> x(500000, 501000), y(4000000, 4001000), dz(-0.5, 0.5);
  for (std::int64_t k = 0; k < lidar_points; ++k) {
    const double px = x(random), py = y(random);
    std::fprintf(file, "%.2f %.2f %.3f\n", px, py, 1200 + 0.01 * (px - 500000) + dz(random));
  }
  std::fclose(file);
}

void BM_lidar_binning(benchmark::State& state) {
  const blok_type lattice{500000, 500999, 1, 1000, 4000000, 4000999, 1, 1000};
  std::int64_t binned = 0;
  for (auto _ : state) {
    TLidarBinner binner(lattice);
    Stream_Lidar_Lines(lidar_file, [&](std::string_view line) {
      double px = 0, py = 0, pz = 0;
      if (Parse_Lidar_Line(line, true, 1, 2, 3, px, py, pz)) binner.Add(px, py, pz);
      return true;
    });
    binned = binner.Binned();
    benchmark::DoNotOptimize(binned);
  }
  state.SetItemsProcessed(state.iterations() * lidar_points);
  state.counters["binned"] = static_cast<double>(binned);
}
BENCHMARK(BM_lidar_binning)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  lidar_file = (std::filesystem::temp_directory_path() / "ov_bench_lidar.txt").string();
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--lidar-points=", 15) == 0) lidar_points = std::atoll(argv[i] + 15);
    if (std::strncmp(argv[i], "--keep-lidar-file=", 18) == 0) {
      lidar_file = argv[i] + 18;
      keep_lidar_file = true;
    }
  }
  write_lidar_cloud();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!keep_lidar_file) std::filesystem::remove(lidar_file);
  return 0;
}
