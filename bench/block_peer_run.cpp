// Runs this program's block models on a point file for the side-by-side
// comparison with other tools (bench/peer_comparison.py):
//
//   block_peer_run POINTS.csv THREADS OUT.bin idw NEIGHBOURS
//   block_peer_run POINTS.csv THREADS OUT.bin krig [NUGGET]
//
// The points are "x,y,z,g" lines (a header line is skipped); the lattice is
// Bench_Kriging_Lattice (100 x 100 x 50 nodes 10 apart, nodes at 5, 15, ...).
// idw: inverse distance, exponent 2, from the NEIGHBOURS closest points.
// krig: the ordinary kriging of Bench_Block_Kriging (closest 3 of each
// octant, spherical model of sill 30 and range 150, the nugget given).
// THREADS 1 runs the levels one after another on one thread, more in
// parallel on the thread pool. Prints the seconds the interpolation took and
// writes the nodes as little-endian floats, x fastest, then y, then z.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "block_bench.h"
#include "peer_number_lines.h"
#include "core/program_variables.h"
#include "platform/large_buffers.h"

namespace {

using TPoints_Block_Peer = std::vector<xyzg_type, platform::TUninitialised_Allocator<xyzg_type>>;

// The "x,y,z,g" lines of the points file, in file order.
bool read_points_block_peer(const char* name, int threads, TPoints_Block_Peer& points) {
  TPeer_Numbers numbers;
  if (!Read_Peer_Number_Lines(name, 4, threads, numbers)) return false;
  points.reserve(numbers.size() / 4);
  for (std::size_t i = 0; i + 4 <= numbers.size(); i += 4)
    points.push_back({numbers[i], numbers[i + 1], numbers[i + 2], numbers[i + 3]});
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5 || (std::string(argv[4]) != "idw" && std::string(argv[4]) != "krig") ||
      (std::string(argv[4]) == "idw" && argc < 6)) {
    std::cerr << "usage: block_peer_run POINTS.csv THREADS OUT.bin idw NEIGHBOURS\n"
                 "       block_peer_run POINTS.csv THREADS OUT.bin krig [NUGGET]\n";
    return 2;
  }
  const int threads = std::max(1, std::atoi(argv[2]));
  TPoints_Block_Peer points;
  if (!read_points_block_peer(argv[1], threads, points)) {
    std::cerr << "cannot read " << argv[1] << "\n";
    return 1;
  }
  const bool parallel = threads > 1;
  const bool kriging = std::string(argv[4]) == "krig";
  TSolid solid;
  const auto start = std::chrono::steady_clock::now();
  Bench_Settings_Setup();
  // The processor count as the program's option holds it, for the engines that read it.
  SetVarInt("SYS", "NUMBER_PROCESSORS", threads);
  DNA->NumberOfProcessors = threads;
  const bool done = kriging ? Bench_Block_Kriging(points, Bench_Kriging_Lattice, parallel, true, solid, nullptr,
                                                  argc > 5 ? std::atof(argv[5]) : 0)
                            : Bench_Block_IDW(points, Bench_Kriging_Lattice, parallel, solid, std::atoi(argv[5]));
  if (!done) return 1;
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  std::cout << seconds.count() << "\n";
  // The nodes x fastest, in one write: the model keeps each column's levels
  // side by side.
  const std::int32_t nx = solid.X_Nodes, ny = solid.Y_Nodes, nz = solid.Z_Nodes;
  std::vector<float, platform::TUninitialised_Allocator<float>> values(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny) * static_cast<std::size_t>(nz));
  for (std::int32_t x = 0; x < nx; ++x)
    for (std::int32_t y = 0; y < ny; ++y) {
      const float* column = solid.model[x][y];
      for (std::int32_t z = 0; z < nz; ++z)
        values[(static_cast<std::size_t>(z) * static_cast<std::size_t>(ny) + static_cast<std::size_t>(y)) *
                   static_cast<std::size_t>(nx) +
               static_cast<std::size_t>(x)] = column[z];
    }
  std::ofstream out(argv[3], std::ios::binary);
  out.write(reinterpret_cast<const char*>(values.data()), static_cast<std::streamsize>(values.size() * sizeof(float)));
  return out ? 0 : 1;
}
