// Runs the benchmark's inverse-distance block model on a point file for the
// comparison with R's gstat (bench/block_peer_comparison.R):
//
//   block_peer_run POINTS.csv PARALLEL OUT.bin [krig [NUGGET]]
//
// The points are "x,y,z,g" lines (a header line is skipped); the lattice is
// Bench_Block_Lattice, or with "krig" the ordinary kriging of
// Bench_Block_Kriging on Bench_Kriging_Lattice. PARALLEL 0 runs the levels one after another on one
// thread, 1 in parallel on the thread pool. Prints the seconds the
// interpolation took and writes the nodes as little-endian floats, x fastest,
// then y, then z.

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "block_bench.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: block_peer_run POINTS.csv PARALLEL OUT.bin [krig [NUGGET]]\n";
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
  TSolid solid;
  const auto start = std::chrono::steady_clock::now();
  const bool parallel = std::atoi(argv[2]) != 0;
  const bool kriging = argc > 4 && std::string(argv[4]) == "krig";
  const double nugget = argc > 5 ? std::atof(argv[5]) : 0;
  if (!(kriging ? Bench_Block_Kriging(points, Bench_Kriging_Lattice, parallel, true, solid, nullptr, nugget)
                : Bench_Block_IDW(points, Bench_Block_Lattice, parallel, solid)))
    return 1;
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
