// Runs one of this program's gridding methods on a point file for the
// comparison with other gridding tools (bench/peer_comparison.py):
//
//   gridding_peer_run METHOD POINTS.csv NX NY XMIN YMIN SPACING THREADS OUT.bin [NEIGHBOURS [NUGGET SILL RANGE]]
//
// METHOD is idw (NEIGHBOURS nearest, exponent 2), krig (ordinary kriging,
// spherical model), linear (Delaunay triangulation) or nearest (closest
// point). The points are "x,y,z" lines. Prints the seconds the method took
// (wall clock, including writing its grid file) and writes the nodes as
// little-endian doubles, rows from south to north, x fastest.

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_settings.h"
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
    // The whole file at once and from_chars, as a program reading millions
    // of points should.
    // The buffer is not zero-filled first, and it and the point columns
    // (sized from the point count) take huge pages.
    std::ifstream in(argv[2], std::ios::binary | std::ios::ate);
    const auto size = static_cast<std::size_t>(std::max<std::streamoff>(0, in.tellg()));
    std::unique_ptr<char[]> text(new char[size + 1]);
    platform::Prefer_Huge_Pages(text.get(), size);
    in.seekg(0);
    in.read(text.get(), static_cast<std::streamsize>(size));
    const char* const begin = text.get();
    const char* const end = begin + std::max<std::streamsize>(0, in.gcount());
    // The text is parsed in as many stretches as the run has threads, cut at
    // line ends; the points are then added stretch after stretch, so they take
    // the same order and numbers as from one pass.
    const int stretches = std::max(1, threads);
    std::vector<const char*> cut(static_cast<std::size_t>(stretches) + 1, end);
    cut[0] = begin;
    for (int k = 1; k < stretches; ++k) {
      const char* at = begin + (end - begin) * k / stretches;
      at = std::max(at, cut[static_cast<std::size_t>(k) - 1]);
      const char* line_end = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
      cut[static_cast<std::size_t>(k)] = line_end == nullptr ? end : line_end + 1;
    }
    std::vector<std::vector<double>> values(static_cast<std::size_t>(stretches));
    auto parse = [&](int k) {
      std::vector<double>& out = values[static_cast<std::size_t>(k)];
      const char* at = cut[static_cast<std::size_t>(k)];
      const char* const stop = cut[static_cast<std::size_t>(k) + 1];
      out.reserve(static_cast<std::size_t>(std::count(at, stop, '\n') + 1) * 3);
      while (at < stop) {
        const char* line_end = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(stop - at)));
        if (line_end == nullptr) line_end = stop;
        double v[3];
        const char* p = at;
        int got = 0;
        for (; got < 3; ++got) {
          const auto [next, error] = std::from_chars(p, line_end, v[got]);
          if (error != std::errc()) break;
          p = next;
          if (got < 2) {
            if (p == line_end || *p != ',') break;
            ++p;
          }
        }
        if (got == 3) {
          out.push_back(v[0]);
          out.push_back(v[1]);
          out.push_back(v[2]);
        }
        at = line_end + 1;
      }
    };
    std::vector<std::thread> parsers;
    for (int k = 1; k < stretches; ++k) parsers.emplace_back(parse, k);
    parse(0);
    for (std::thread& parser : parsers) parser.join();
    std::size_t total = 0;
    for (const std::vector<double>& stretch : values) total += stretch.size() / 3;
    points.Reserve(static_cast<std::int32_t>(total));
    int id = 0;
    for (std::vector<double>& stretch : values) {
      for (std::size_t i = 0; i + 3 <= stretch.size(); i += 3)
        points.Add_XYZ(id++, stretch[i], stretch[i + 1], stretch[i + 2]);
      stretch = {};
    }
  }
  points.Finalize(0, false);

  TGrd grid;
  Set_Grid_Lattice(grid, x_min, y_min, nx, ny, spacing, spacing);
  const std::string file = Bench_File("peer_run.OvGrd");
  const auto start = std::chrono::steady_clock::now();
  if (method == "idw") {
    inverse_distance(grid, points, file, options, 2);
  } else if (method == "krig") {
    TGeoStat geostat;
    geostat.Load_Particles(points);
    geostat.Variograms[Spherical_With_Nugget] = {"Spherical With Nugget",
                                                 std::atof(argv[11]),
                                                 std::atof(argv[12]),
                                                 90,
                                                 0,
                                                 std::atof(argv[13]),
                                                 std::atof(argv[13]),
                                                 1};
    krig_grid(grid, points, geostat, file, options, neighbours, Spherical_With_Nugget);
  } else if (method == "linear") {
    TOVMemoryStream stream("peer", "linear");
    Triangulate_Points(points, stream, Gridding_Processor_Count(threads));
    triangulation_grid(grid, stream, file, No_Data_Value, false, false, threads);
  } else if (method == "nearest") {
    closest_point(grid, points, file, false);
  } else {
    std::cerr << "unknown method " << method << "\n";
    return 2;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << seconds << std::endl;
  std::ofstream out(argv[9], std::ios::binary);
  for (int y = 0; y < ny; ++y)
    for (int x = 0; x < nx; ++x) out.write(reinterpret_cast<const char*>(&grid.data[x][y]), sizeof(double));
  return 0;
}
