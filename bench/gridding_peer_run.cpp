// Runs one of this program's gridding methods on a point file for the
// comparison with other gridding tools (bench/peer_comparison.py):
//
//   gridding_peer_run METHOD POINTS.csv NX NY XMIN YMIN SPACING THREADS OUT.bin [NEIGHBOURS [NUGGET SILL RANGE]]
//
// METHOD is idw (NEIGHBOURS nearest, exponent 2), krig (ordinary kriging,
// spherical model), linear (Delaunay triangulation) or nearest (closest
// point). The points are "x,y,z" lines. Prints the seconds the method took
// (wall clock, including writing its grid file), after a line "method S"
// with the seconds of the method alone, before its file, and for linear a
// line "fill S" with those of filling the nodes from the network; writes the
// nodes as little-endian doubles, rows from south to north, x fastest.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "bench_settings.h"
#include "peer_number_lines.h"
#include "core/ov_memory_stream.h"
#include "core/ranges.h"
#include "modeling/grid/grd.h"
#include "modeling/grid/triangulation.h"
#include "modeling/gridding/geostat.h"
#include "modeling/gridding/gridding_threads.h"
#include "modeling/gridding/interpolation_methods.h"
#include "modeling/points/particles.h"
#include "platform/large_buffers.h"

int main(int argc, char** argv) {
  if (argc < 10) {
    std::cerr << "usage: gridding_peer_run METHOD POINTS NX NY XMIN YMIN SPACING THREADS OUT [N [NUGGET SILL RANGE]]\n";
    return 2;
  }
  const std::string method = argv[1];
  const int nx = std::atoi(argv[3]), ny = std::atoi(argv[4]);
  const double x_min = std::atof(argv[5]), y_min = std::atof(argv[6]), spacing = std::atof(argv[7]);
  const int threads = std::atoi(argv[8]);
  const int neighbours = argc > 10 ? std::atoi(argv[10]) : 16;
  Bench_Settings_Setup();
  TGridding_Options options;
  options.NUMBER_PROCESSORS = threads;
  options.INVERSE_POINTS = neighbours;

  TParticles points;
  points.Initialize(XYZ_Particles);
  {
    TPeer_Numbers numbers;
    if (!Read_Peer_Number_Lines(argv[2], 3, threads, numbers)) {
      std::cerr << "cannot read " << argv[2] << "\n";
      return 1;
    }
    points.Reserve(static_cast<std::int32_t>(numbers.size() / 3));
    int id = 0;
    for (std::size_t i = 0; i + 3 <= numbers.size(); i += 3)
      points.Add_XYZ(id++, numbers[i], numbers[i + 1], numbers[i + 2]);
  }
  points.Finalize(0, false);

  TGrd grid;
  Set_Grid_Lattice(grid, x_min, y_min, nx, ny, spacing, spacing);
  const std::string file = Bench_File("peer_run.OvGrd");
  const auto start = std::chrono::steady_clock::now();
  const auto seconds_since = [](std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
  };
  // The method fills the grid in memory and the grid file is written after
  // it, as the methods write it themselves: the method's own seconds tell
  // how it scales with threads, apart from the file.
  if (method == "idw") {
    inverse_distance(grid, points, "", options, 2);
  } else if (method == "krig") {
    TGeoStat geostat;
    geostat.Load_Particles(points, Gridding_Processor_Count(threads));
    geostat.Variograms[Spherical_With_Nugget] = {"Spherical With Nugget",
                                                 std::atof(argv[11]),
                                                 std::atof(argv[12]),
                                                 90,
                                                 0,
                                                 std::atof(argv[13]),
                                                 std::atof(argv[13]),
                                                 1};
    krig_grid(grid, points, geostat, "", options, neighbours, Spherical_With_Nugget);
  } else if (method == "linear") {
    TOVMemoryStream stream("peer", "linear");
    Triangulate_Points(points, stream, Gridding_Processor_Count(threads));
    // The network is built on one thread; what must scale with threads is
    // the fill of the nodes from it, so its seconds are told apart.
    const auto fill_start = std::chrono::steady_clock::now();
    triangulation_grid(grid, stream, "", No_Data_Value, false, TFault_Options{}, threads);
    std::cout << "fill " << seconds_since(fill_start) << std::endl;
  } else if (method == "nearest") {
    closest_point(grid, points, "", TFault_Options{});
  } else {
    std::cerr << "unknown method " << method << "\n";
    return 2;
  }
  std::cout << "method " << seconds_since(start) << std::endl;
  if (!grid.Save(file, Gridding_Processor_Count(threads))) {
    std::cerr << "cannot write " << file << "\n";
    return 1;
  }
  const double seconds = seconds_since(start);
  std::cout << seconds << std::endl;
  std::ofstream out(argv[9], std::ios::binary);
  for (int y = 0; y < ny; ++y)
    for (int x = 0; x < nx; ++x) out.write(reinterpret_cast<const char*>(&grid.data[x][y]), sizeof(double));
  return 0;
}
