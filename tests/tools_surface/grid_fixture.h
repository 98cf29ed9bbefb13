#pragma once

// Small grids made from a function of the node indexes, and the SAGA
// command-line tools run on the same surface for comparison.

#include <QProcess>
#include <QStringList>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "modeling/grid/grd.h"

namespace surface_test {

inline constexpr double Null = -1E27;

// X by Y nodes at spacing 1 from (0, 0); z(x, y) gives each node.
inline TGrd Make_Grid(std::int32_t X, std::int32_t Y, const std::function<double(std::int32_t, std::int32_t)>& z,
                      double spacing = 1) {
  TGrd g;
  g.X_Nodes = X;
  g.Y_Nodes = Y;
  g.x_spacing = g.y_spacing = spacing;
  g.X_Max = (X - 1) * spacing;
  g.Y_Max = (Y - 1) * spacing;
  g.data.Resize(X, Y, 0.0);
  g.Reset_Range();
  for (std::int32_t x = 0; x < X; ++x)
    for (std::int32_t y = 0; y < Y; ++y) g.Save_Node(x, y, z(x, y));
  return g;
}

// Every interior node that is not null has a strictly lower or a null
// neighbour: water can leave it.
inline std::vector<std::pair<int, int>> Interior_Sinks(const TGrd& g) {
  std::vector<std::pair<int, int>> sinks;
  for (std::int32_t x = 1; x < g.X_Nodes - 1; ++x)
    for (std::int32_t y = 1; y < g.Y_Nodes - 1; ++y) {
      const double c = g.data[x][y];
      if (c < -9.99999E26) continue;
      bool drains = false;
      for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j)
          if ((i || j) && g.data[x + i][y + j] < c) drains = true;
      if (!drains) sinks.emplace_back(x, y);
    }
  return sinks;
}

// The grid as an ESRI ASCII grid (north row first), nulls as -99999.
inline void Write_Ascii_Grid(const TGrd& g, const std::filesystem::path& file) {
  std::ofstream out(file);
  out.precision(17);
  out << "ncols " << g.X_Nodes << "\nnrows " << g.Y_Nodes << "\nxllcorner " << g.X_Min - g.x_spacing / 2
      << "\nyllcorner " << g.Y_Min - g.y_spacing / 2 << "\ncellsize " << g.x_spacing << "\nNODATA_value -99999\n";
  for (std::int32_t y = g.Y_Nodes - 1; y >= 0; --y) {
    for (std::int32_t x = 0; x < g.X_Nodes; ++x) {
      const double v = g.data[x][y];
      out << (x ? " " : "") << (v < -9.99999E26 ? -99999.0 : v);
    }
    out << "\n";
  }
}

// A SAGA grid's single-precision cells (south row first), as node (x, y)
// at index x * Y + y.
inline std::vector<double> Read_Saga_Grid(const std::filesystem::path& sdat, std::int32_t X, std::int32_t Y) {
  std::ifstream in(sdat, std::ios::binary);
  std::vector<float> cells(static_cast<std::size_t>(X) * Y);
  in.read(reinterpret_cast<char*>(cells.data()), static_cast<std::streamsize>(cells.size() * sizeof(float)));
  std::vector<double> nodes(cells.size());
  if (!in) return {};
  for (std::int32_t y = 0; y < Y; ++y)
    for (std::int32_t x = 0; x < X; ++x)
      nodes[static_cast<std::size_t>(x) * Y + y] = cells[static_cast<std::size_t>(y) * X + x];
  return nodes;
}

// saga_cmd with the arguments; its exit code.
inline int Run_Saga(const QStringList& arguments) {
  QProcess saga;
  saga.start("saga_cmd", QStringList{"-f=q"} + arguments);
  if (!saga.waitForFinished(300000)) return -1;
  return saga.exitStatus() == QProcess::NormalExit ? saga.exitCode() : -1;
}

// An ESRI ASCII grid as GDAL writes it: node (x, y) at index x * Y + y
// (its rows run north to south), its no-data cells as Null; empty when the
// file does not read or its size differs.
inline std::vector<double> Read_Ascii_Grid(const std::filesystem::path& file, std::int32_t X, std::int32_t Y) {
  std::ifstream in(file);
  std::int32_t columns = 0, rows = 0;
  bool has_nodata = false;
  double nodata = 0;
  std::string key;
  // Header lines are a word and a number; the first number begins the cells.
  while (in >> key && !(std::isdigit(static_cast<unsigned char>(key[0])) || key[0] == '-' || key[0] == '.')) {
    double value = 0;
    in >> value;
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (key == "ncols") columns = static_cast<std::int32_t>(value);
    if (key == "nrows") rows = static_cast<std::int32_t>(value);
    if (key == "nodata_value") has_nodata = true, nodata = value;
  }
  if (columns != X || rows != Y) return {};
  std::vector<double> nodes(static_cast<std::size_t>(X) * Y);
  for (std::int32_t row = 0; row < Y; ++row)
    for (std::int32_t x = 0; x < X; ++x) {
      double v = 0;
      if (row == 0 && x == 0)
        v = std::stod(key);
      else if (!(in >> v))
        return {};
      nodes[static_cast<std::size_t>(x) * Y + (Y - 1 - row)] = has_nodata && v == nodata ? Null : v;
    }
  return nodes;
}

// gdaldem with the arguments (the mode first); its exit code.
inline int Run_Gdaldem(const QStringList& arguments) {
  QProcess gdal;
  gdal.start("gdaldem", arguments + QStringList{"-q"});
  if (!gdal.waitForFinished(300000)) return -1;
  return gdal.exitStatus() == QProcess::NormalExit ? gdal.exitCode() : -1;
}

}  // namespace surface_test
