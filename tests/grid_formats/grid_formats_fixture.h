#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "grid_formats/grid_export.h"
#include "grid_formats/grid_import.h"
#include "modeling/grid/grd.h"
#include "modeling/modeling_fixture.h"

namespace ov_test {

// What an outside program printed and how it ended.
struct TToolRun {
  int exit_code = -1;
  std::string output;
  std::string errors;
};

// Runs a program with an argument list (never through a shell).
inline TToolRun run_tool(const std::string& program, const std::vector<std::string>& arguments,
                         int timeout_ms = 60000) {
  QProcess process;
  QStringList list;
  for (const std::string& argument : arguments) list << QString::fromStdString(argument);
  process.start(QString::fromStdString(program), list);
  TToolRun run;
  if (!process.waitForFinished(timeout_ms)) return run;
  run.exit_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.output = process.readAllStandardOutput().toStdString();
  run.errors = process.readAllStandardError().toStdString();
  return run;
}

// What GDAL says of a raster: its size, georeference, no-data value and the
// value of every cell by its centre.
struct TGdalRaster {
  int columns = 0, rows = 0;
  double origin_x = 0, origin_y = 0, pixel_x = 0, pixel_y = 0;
  bool has_nodata = false;
  double nodata = 0;
  struct TCell {
    double x, y, z;
  };
  std::vector<TCell> cells;
};

inline TGdalRaster gdal_read(const std::string& file, const std::vector<std::string>& options = {}) {
  TGdalRaster raster;
  std::vector<std::string> info_arguments = options;
  info_arguments.insert(info_arguments.end(), {"-json", "-stats", file});
  const TToolRun info = run_tool("gdalinfo", info_arguments);
  EXPECT_EQ(info.exit_code, 0) << info.errors;
  const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(info.output)).object();
  const QJsonArray size = json["size"].toArray();
  raster.columns = size.at(0).toInt();
  raster.rows = size.at(1).toInt();
  const QJsonArray transform = json["geoTransform"].toArray();
  raster.origin_x = transform.at(0).toDouble();
  raster.pixel_x = transform.at(1).toDouble();
  raster.origin_y = transform.at(3).toDouble();
  raster.pixel_y = transform.at(5).toDouble();
  const QJsonObject band = json["bands"].toArray().at(0).toObject();
  raster.has_nodata = band.contains("noDataValue");
  raster.nodata = band["noDataValue"].toDouble();
  const std::string xyz = file + ".cells.xyz";
  std::vector<std::string> translate = options;
  translate.insert(translate.end(), {"-q", "-of", "XYZ", file, xyz});
  const TToolRun cells = run_tool("gdal_translate", translate);
  EXPECT_EQ(cells.exit_code, 0) << cells.errors;
  std::ifstream in(xyz);
  TGdalRaster::TCell cell{};
  while (in >> cell.x >> cell.y >> cell.z) raster.cells.push_back(cell);
  return raster;
}

// GDAL writes a file of another format from one it reads.
inline void gdal_translate(const std::string& from, const std::string& to, const std::string& format,
                           const std::vector<std::string>& extra = {}) {
  std::vector<std::string> arguments = {"-q", "-of", format};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  arguments.push_back(from);
  arguments.push_back(to);
  const TToolRun run = run_tool("gdal_translate", arguments);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
}

// Grids made, written and compared by the format tests.
class GridFormatsTest : public ModelingTest {
 protected:
  // A 5 x 4 grid over x 100..140 and y 200..230, values exact in single
  // precision, with null nodes at an edge and inside.
  static TGrd reference_grid() {
    TGrd grid;
    grid.AllocateNewGrid({100, 140, 10, 5, 200, 230, 10, 4});
    for (std::int32_t x = 0; x < 5; ++x)
      for (std::int32_t y = 0; y < 4; ++y) grid.Save_Node(x, y, 1.25 * (x + 1) + 10 * y - 7.5);
    grid.Save_Node(4, 0, -1E27);
    grid.Save_Node(1, 2, -1E27);
    return grid;
  }

  std::string save_grid(TGrd grid, const std::string& name) {
    const std::string file = path(name);
    EXPECT_TRUE(grid.Save(file));
    return file;
  }

  TGrd load_grid(const std::string& file) {
    TGrd grid;
    std::string name = file;
    EXPECT_TRUE(grid.Load(name, "")) << file;
    return grid;
  }

  // Imports a file with a reader code into a project grid and loads it.
  TGrd import(const std::string& file, int code, double default_z = -1E27) {
    TGridImportOptions options;
    options.input_file = file;
    options.output_file = path("imported.OvGrd");
    options.input_format = code;
    options.default_z = default_z;
    grid_import_object importer(options);
    EXPECT_TRUE(importer.import_grid()) << file;
    return load_grid(options.output_file);
  }

  // Imports a file that must be refused: the import fails, shows one error
  // box and writes no grid. The box's text.
  std::string refused_import(const std::string& file, int code) {
    TGridImportOptions options;
    options.input_file = file;
    options.output_file = path("refused.OvGrd");
    options.input_format = code;
    face.boxes.clear();
    face.answers = {mrNo};  // were the grid's size asked about, the import would stop there
    grid_import_object importer(options);
    EXPECT_FALSE(importer.import_grid()) << file;
    EXPECT_FALSE(std::filesystem::exists(options.output_file)) << file;
    EXPECT_EQ(face.boxes.size(), 1u) << file;
    return face.boxes.empty() ? std::string() : face.boxes.back().lines.at(0);
  }

  bool export_grid(int command, const std::string& input, const std::string& output,
                   TGridExportOptions options = {}) {
    options.input_file = input;
    options.output_file = output;
    return Run_Grid_Export(command, options);
  }

  // Same lattice and, node by node, the same value or both null.
  static void expect_same_grid(const TGrd& actual, const TGrd& expected, double tolerance = 0) {
    ASSERT_EQ(actual.X_Nodes, expected.X_Nodes);
    ASSERT_EQ(actual.Y_Nodes, expected.Y_Nodes);
    EXPECT_NEAR(actual.X_Min, expected.X_Min, 1E-6);
    EXPECT_NEAR(actual.Y_Min, expected.Y_Min, 1E-6);
    EXPECT_NEAR(actual.x_spacing, expected.x_spacing, 1E-9);
    EXPECT_NEAR(actual.y_spacing, expected.y_spacing, 1E-9);
    for (std::int32_t x = 0; x < expected.X_Nodes; ++x)
      for (std::int32_t y = 0; y < expected.Y_Nodes; ++y) {
        const double a = actual.data[x][y], e = expected.data[x][y];
        if (e <= -9.99999E26)
          EXPECT_LE(a, -9.99999E26) << "node " << x << ", " << y;
        else
          EXPECT_NEAR(a, e, tolerance) << "node " << x << ", " << y;
      }
  }

  // GDAL's view of a file written from `grid`: same size, cell-centred
  // georeference, no-data value and node values.
  static void expect_gdal_sees(const TGdalRaster& raster, const TGrd& grid, bool nodata_marked = true) {
    EXPECT_EQ(raster.columns, grid.X_Nodes);
    EXPECT_EQ(raster.rows, grid.Y_Nodes);
    EXPECT_NEAR(raster.pixel_x, grid.x_spacing, 1E-9);
    EXPECT_NEAR(raster.pixel_y, -grid.y_spacing, 1E-9);
    EXPECT_NEAR(raster.origin_x, grid.X_Min - grid.x_spacing / 2, 1E-6);
    EXPECT_NEAR(raster.origin_y, grid.Y_Max + grid.y_spacing / 2, 1E-6);
    EXPECT_EQ(raster.has_nodata, nodata_marked);
    ASSERT_EQ(raster.cells.size(), static_cast<std::size_t>(grid.X_Nodes) * grid.Y_Nodes);
    for (const TGdalRaster::TCell& cell : raster.cells) {
      const std::int32_t x = grid.X_Local(cell.x), y = grid.Y_Local(cell.y);
      ASSERT_TRUE(x >= 0 && x < grid.X_Nodes && y >= 0 && y < grid.Y_Nodes) << cell.x << ", " << cell.y;
      const double expected = grid.data[x][y];
      if (expected <= -9.99999E26) {
        if (nodata_marked)
          EXPECT_NEAR(cell.z, raster.nodata, std::fabs(raster.nodata) * 1E-6) << "node " << x << ", " << y;
        else
          EXPECT_LE(cell.z, -9.99999E26) << "node " << x << ", " << y;
      } else {
        EXPECT_NEAR(cell.z, expected, 1E-6) << "node " << x << ", " << y;
      }
    }
  }
};

inline std::string read_text(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::vector<std::string> text_lines(const std::string& file) {
  std::vector<std::string> lines;
  std::istringstream in(read_text(file));
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace ov_test
