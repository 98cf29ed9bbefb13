// Runs one of this program's grid filters on a grid of raw nodes for the
// side-by-side comparison with scipy.ndimage (bench/peer_grid_filters.py):
//
//   grid_filter_peer_run FILTER IN.bin [B.bin] NX NY SPACING P1 [P2 [P3]] REPEAT OUT.bin
//
// FILTER is min_area (P1 minimum value, P2 minimum area), limit (B.bin the
// limiting grid; P1 1 for a low pass, 0 for a high pass, P2 truncation type,
// P3 user value) or density (P1 density factor). The nodes are little-endian
// doubles, column after column (x slowest, as the grid holds them), null
// -1E27. Prints the best seconds of REPEAT runs of the filter on nodes
// already in memory (each run on a fresh copy), then writes the result.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "grid_formats/grid_filters.h"
#include "grid_formats/grid_min_area_filter.h"
#include "modeling/grid/grd.h"
#include "modeling/gridding/grid_file_operations.h"

namespace {

bool read_nodes(const std::string& file, TGrd& grid) {
  std::ifstream in(file, std::ios::binary);
  in.read(reinterpret_cast<char*>(grid.data.Data()), static_cast<std::streamsize>(grid.data.Size() * sizeof(double)));
  return static_cast<bool>(in);
}

TGrd lattice(std::int32_t nx, std::int32_t ny, double spacing) {
  TGrd grid;
  grid.AllocateNewGrid(blok_type{0, spacing * (nx - 1), spacing, nx, 0, spacing * (ny - 1), spacing, ny});
  return grid;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> a(argv + 1, argv + argc);
  if (a.size() < 7) {
    std::cerr << "usage: grid_filter_peer_run FILTER IN.bin [B.bin] NX NY SPACING P1 [P2 [P3]] REPEAT OUT.bin\n";
    return 2;
  }
  const std::string filter = a[0];
  std::size_t at = 2;
  const std::string limit_file = filter == "limit" ? a[at++] : std::string();
  const auto nx = static_cast<std::int32_t>(std::stol(a[at++]));
  const auto ny = static_cast<std::int32_t>(std::stol(a[at++]));
  const double spacing = std::stod(a[at++]);
  const std::size_t parameters = filter == "min_area" ? 2 : filter == "limit" ? 3 : 1;
  std::vector<double> p;
  for (std::size_t k = 0; k < parameters; ++k) p.push_back(std::stod(a[at++]));
  const int repeat = std::stoi(a[at++]);
  const std::string output = a[at];

  TGrd input = lattice(nx, ny, spacing), limit;
  if (!read_nodes(a[1], input)) return 1;
  if (!limit_file.empty()) {
    limit = lattice(nx, ny, spacing);
    if (!read_nodes(limit_file, limit)) return 1;
  }
  TGrd work;
  double best = 1E300;
  for (int r = 0; r < repeat; ++r) {
    work = input;
    const auto start = std::chrono::steady_clock::now();
    if (filter == "min_area")
      Min_Area_Filter_Grid(work, p[0], p[1]);
    else if (filter == "limit")
      Limit_Filter_Grid(work, limit, {p[0] != 0, static_cast<std::int32_t>(p[1]), p[2]});
    else if (filter == "density")
      Grid_Density_Nodes(work, p[0]);
    else
      return 2;
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::cout << best << "\n";
  std::ofstream out(output, std::ios::binary);
  out.write(reinterpret_cast<const char*>(work.data.Data()), static_cast<std::streamsize>(work.data.Size() * sizeof(double)));
  return out ? 0 : 1;
}
