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
#include <charconv>
#include <cstring>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "block_bench.h"
#include "core/program_variables.h"
#include "platform/large_buffers.h"

namespace {

// The "x,y,z,g" lines of text[first, last), each starting after a newline
// (or at the start); a line that does not start with four numbers (the
// header) is skipped.
using TPoints_Block_Peer = std::vector<xyzg_type, platform::TUninitialised_Allocator<xyzg_type>>;

void parse_points_block_peer(const char* first, const char* last, TPoints_Block_Peer& points) {
  // Lines of four numbers take some 40 bytes.
  points.reserve(static_cast<std::size_t>(last - first) / 32 + 16);
  while (first < last) {
    const char* end = static_cast<const char*>(std::memchr(first, '\n', static_cast<std::size_t>(last - first)));
    if (end == nullptr) end = last;
    double v[4];
    const char* p = first;
    int k = 0;
    for (; k < 4 && p < end; ++k) {
      const auto r = std::from_chars(p, end, v[k]);
      if (r.ec != std::errc()) break;
      p = r.ptr < end ? r.ptr + 1 : r.ptr;
    }
    if (k == 4) points.push_back({v[0], v[1], v[2], v[3]});
    first = end + 1;
  }
}

// The whole file read at once and parsed in `threads` slices cut at line
// ends, joined in file order.
bool read_points_block_peer(const char* name, int threads, TPoints_Block_Peer& points) {
  std::ifstream in(name, std::ios::binary | std::ios::ate);
  if (!in) return false;
  // Fresh buffers in huge pages: faulting megabytes in 4 KB at a time takes
  // longer than reading and parsing them.
  std::vector<char, platform::TUninitialised_Allocator<char>> text(static_cast<std::size_t>(in.tellg()));
  in.seekg(0);
  if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) return false;
  const char* begin = text.data();
  const char* end = begin + text.size();
  const auto parts = static_cast<std::size_t>(std::clamp<std::size_t>(text.size() >> 20, 1, static_cast<std::size_t>(threads)));
  std::vector<const char*> cuts{begin};
  for (std::size_t k = 1; k < parts; ++k) {
    const char* at = begin + text.size() * k / parts;
    at = std::max(at, cuts.back());
    const void* newline = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
    cuts.push_back(newline ? static_cast<const char*>(newline) + 1 : end);
  }
  cuts.push_back(end);
  std::vector<TPoints_Block_Peer> slices(parts);
  std::vector<std::thread> workers;
  for (std::size_t k = 1; k < parts; ++k)
    workers.emplace_back([&, k] { parse_points_block_peer(cuts[k], cuts[k + 1], slices[k]); });
  parse_points_block_peer(cuts[0], cuts[1], slices[0]);
  for (std::thread& worker : workers) worker.join();
  std::size_t count = 0;
  for (const auto& slice : slices) count += slice.size();
  points.reserve(count);
  for (const auto& slice : slices) points.insert(points.end(), slice.begin(), slice.end());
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
