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

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "block_bench.h"
#include "core/program_variables.h"

int main(int argc, char** argv) {
  if (argc < 5 || (std::string(argv[4]) != "idw" && std::string(argv[4]) != "krig") ||
      (std::string(argv[4]) == "idw" && argc < 6)) {
    std::cerr << "usage: block_peer_run POINTS.csv THREADS OUT.bin idw NEIGHBOURS\n"
                 "       block_peer_run POINTS.csv THREADS OUT.bin krig [NUGGET]\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  std::vector<xyzg_type> points;
  std::string line;
  while (std::getline(in, line)) {
    double v[4];
    const char* p = line.data();
    const char* end = p + line.size();
    int k = 0;
    for (; k < 4 && p < end; ++k) {
      const auto r = std::from_chars(p, end, v[k]);
      if (r.ec != std::errc()) break;
      p = r.ptr < end ? r.ptr + 1 : r.ptr;
    }
    if (k == 4) points.push_back({v[0], v[1], v[2], v[3]});
  }
  const int threads = std::max(1, std::atoi(argv[2]));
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
  std::ofstream out(argv[3], std::ios::binary);
  for (std::int32_t z = 0; z < solid.Z_Nodes; ++z)
    for (std::int32_t y = 0; y < solid.Y_Nodes; ++y)
      for (std::int32_t x = 0; x < solid.X_Nodes; ++x) {
        const float value = solid.model[x][y][z];
        out.write(reinterpret_cast<const char*>(&value), sizeof value);
      }
  return out ? 0 : 1;
}
