/*
 * Runs the program on a batch script that grids survey data and writes a map and its DXF, then
 * checks the results with independent readers. The saved map is loaded again and drawn on a
 * recording surface, and those recorded lines are the reference for the contours in each exported
 * format. The shapefile and MapInfo exports are made in this process from the same loaded map, so
 * they depend on the batch run having succeeded. The first shapefile point, converted by GDAL, in
 * turn gives the position expected in the MapInfo file.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "export_options.h"
#include "ogr_reader.h"
#include "plot2d/plot_fixture.h"
#include "plot2d/render/qt_text_measurer.h"
#include "plot2d_exchange/mapinfo_surface.h"
#include "plot2d_exchange/shape_surface.h"
#include "plot2d/recording_surface.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;

// The demo's grid-based contour map with its survey points, drawn by the
// program in batch mode and exported to DXF by the same script.
const char* const demo_map_to_dxf = R"(SQL:
UPDATE [ProjectInfo] SET [Value] = 'XY_UTM_Meters' WHERE [Category] = 'DBUnits' AND [Item] = 'Coordinate Type'
SQL-END:
SQL:
UPDATE [ProjectInfo] SET [Value] = 'XY_UTM_Meters' WHERE [Category] = 'Units' AND [Item] = 'Output Units'
SQL-END:
EXECUTE: refresh_database
DIMENSIONS: 500000 501000 20 4000000 4001000 20 0 400 10
DEFINE: PROJECT HARDWIRE_DIMENSIONS Yes
DATASHEET: Survey.ovDat
DEFINE: GRIDDING METHOD 2
DEFINE: GRIDMAP CREATE_NEW_GRID Yes
DEFINE: GRIDMAP NEW_GRID_NAME Demo_Elevation.OvGrd
DEFINE: GRIDMAP DATAGRID_BASED Yes
DEFINE: MAP X_COLUMN 2
DEFINE: MAP Y_COLUMN 3
DEFINE: MAP Z_COLUMN 4
DEFINE: GRIDMAP 2D Yes
DEFINE: GRIDMAP 3D No
DEFINE: GRIDMAP REPORT No
DEFINE: CONTOURS INCLUDE_CONTOURS Yes
DEFINE: CONTOURS CONTOURING_STYLE 1
DEFINE: CONTOURS INCLUDE_LABELS No
DEFINE: COLORFILL INCLUDE_COLORFILL No
DEFINE: 2D_COLOR_LEGEND ACTIVE No
DEFINE: SYMAP PLOT_SYMBOLS Yes
DEFINE: RADLAB PLOT_LABELS No
DEFINE: MAP_BORDER PLOT_BORDER No
DEFINE: GENERAL 2D_OUTPUT Demo_Map.Ov2D
EXECUTE: gridmap
DEFINE: ORV2DXF INPUT_FILE Demo_Map.Ov2D
DEFINE: ORV2DXF OUTPUT_FILE Demo_Map.dxf
EXECUTE: orv2dxf
)";

// Returns the reader script's standard output line by line. The exit code goes back through the
// reference, and the caller checks it before relying on the lines.
std::vector<std::string> Run_Ezdxf(const fs::path& file, int& exit_code) {
  QProcess python;
  python.start("/usr/bin/python3", {QString::fromLatin1(OV_DXF_READER), QString::fromStdString(file.string())});
  python.waitForFinished(60000);
  exit_code = python.exitCode();
  std::vector<std::string> lines;
  std::istringstream text(python.readAllStandardOutput().toStdString());
  std::string line;
  while (std::getline(text, line)) lines.push_back(line);
  return lines;
}

class DxfBatchTest : public ov_test::PlotTest {};

}  // namespace

// Longitude and latitude of WGS 84 UTM metres of zone 13 north, by GDAL.
xy_type Utm13_To_Degrees(const xy_type& utm) {
  QProcess gdal;
  gdal.start("gdaltransform", {"-s_srs", "EPSG:32613", "-t_srs", "EPSG:4326", "-output_xy"});
  gdal.waitForStarted();
  // Six decimals of a metre are far finer than the 1e-6 degree tolerance used on the result, which
  // is about a tenth of a metre on the ground.
  gdal.write(QString::asprintf("%.6f %.6f\n", utm.x, utm.y).toLatin1());
  // gdaltransform reads points until its input ends; without closing the channel it would keep
  // waiting and the call below would run into its timeout.
  gdal.closeWriteChannel();
  gdal.waitForFinished(60000);
  // If the output can't be parsed the zeros remain, and the search for the point in the MapInfo
  // file then finds no match.
  xy_type degrees{0, 0};
  std::sscanf(gdal.readAllStandardOutput().constData(), "%lf %lf", &degrees.x, &degrees.y);
  return degrees;
}

TEST_F(DxfBatchTest, demo_map_exports_to_dxf_shapefiles_and_mapinfo) {
  const fs::path project = file("Demo");
  fs::create_directories(project);
  // The script names its data and output files without a folder, so the data sits beside the
  // script, and the results are looked for there too.
  fs::copy_file(fs::path(OV_SAMPLES_FOLDER) / "Survey.ovDat", project / "Survey.ovDat");
  ov_test::write_file(project / "run.ocl", demo_map_to_dxf);
  QProcess program;
  QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
  // Without these variables the child process inherits neither a display nor a choice of Qt
  // platform, so the batch run has to manage without them.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) variables.remove(name);
  program.setProcessEnvironment(variables);
  program.start(ORVANE16_PROGRAM, {QString::fromStdString((project / "run.ocl").string())});
  ASSERT_TRUE(program.waitForFinished(120000));
  ASSERT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();

  // What the plot draws, read back here through a recording surface.
  auto* surface = new ov_test::TRecordingSurface(std::make_shared<ov_test::TFixedMeasurer>(), symbol_file());
  TGPrime map(surface, true);
  ASSERT_TRUE(map.LoadFromFile((project / "Demo_Map.Ov2D").string()));
  map.DrawObjects();
  std::vector<std::vector<xy_type>> contours;
  // Symbols also arrive as "line" calls, but with two points per stroke; more than two points
  // marks a contour. The DXF side below uses the same limit, and the two must stay alike for the
  // counts to agree.
  for (const auto& call : surface->Of("line"))
    if (call.points.size() > 2) contours.push_back(call.points);
  // Keeps the comparisons below from passing on a map that drew no contours.
  ASSERT_GE(contours.size(), 5u);

  int code = -1;
  const auto lines = Run_Ezdxf(project / "Demo_Map.dxf", code);
  ASSERT_EQ(code, 0);
  std::vector<std::vector<xy_type>> dxf_contours;
  std::size_t symbol_strokes = 0;
  for (const std::string& line : lines) {
    std::vector<std::string> fields;
    std::istringstream parts(line);
    std::string part;
    while (std::getline(parts, part, '|')) fields.push_back(part);
    // Field 0 is the entity kind, 1 the layer and 5 the vertices as "x,y" pairs parted by blanks.
    // Shorter lines are skipped before field 5 is read.
    if (fields.size() < 6 || fields[0] != "POLYLINE") continue;
    std::vector<xy_type> points;
    std::istringstream pairs(fields[5]);
    std::string pair;
    while (pairs >> pair) {
      xy_type p{0, 0};
      std::sscanf(pair.c_str(), "%lf,%lf", &p.x, &p.y);
      points.push_back(p);
    }
    if (fields[1] == "Grid-Based_Contours" && points.size() > 2) dxf_contours.push_back(points);
    // Counted on whatever layer the stroke is, unlike the contours, which must be on their own
    // layer.
    if (points.size() == 2) ++symbol_strokes;
  }
  ASSERT_EQ(dxf_contours.size(), contours.size());
  // Contours are paired by index, so this also requires the DXF to keep the drawing order.
  // Checking the first vertex at one end and the last at the other shows up a reversed line as
  // well.
  for (std::size_t k = 0; k < contours.size(); ++k) {
    ASSERT_EQ(dxf_contours[k].size(), contours[k].size());
    EXPECT_NEAR(dxf_contours[k].front().x, contours[k].front().x, 1e-6);
    EXPECT_NEAR(dxf_contours[k].back().y, contours[k].back().y, 1e-6);
  }
  // Each of the 60 survey points is a symbol of at least one stroke.
  EXPECT_GE(symbol_strokes, 60u);

  // The viewer's shapefile export of the same map.
  SetVarString("SC2D_SHAPE_EXPORT", "PATH", project.string());
  // Root and kind name are joined with an underscore: "Demo" and "Points" give the Demo_Points.shp
  // read below.
  SetVarString("SC2D_SHAPE_EXPORT", "ROOT", "Demo");
  SetVarString("SC2D_SHAPE_EXPORT", "POINT_NAME", "Points");
  SetVarString("SC2D_SHAPE_EXPORT", "POLYLINE_NAME", "Contours");
  SetVarString("SC2D_SHAPE_EXPORT", "POLYGON_NAME", "Areas");
  for (const char* kind : {"POINTS", "POLYLINES", "POLYGONS"}) SetVarBool("SC2D_SHAPE_EXPORT", kind, true);
  ASSERT_TRUE(Export_Plot_To_Shapefiles(map, Read_Shape_Export_Options(), Qt_Text_Measurer()));
  const auto shape_points = exchange_test::Read_With_Ogr(project / "Demo_Points.shp");
  ASSERT_EQ(shape_points.size(), 60u);
  EXPECT_EQ(shape_points[0].geometry, "Point");
  EXPECT_EQ(shape_points[0].attributes.at("TEXT"), "Symbol");
  EXPECT_EQ(shape_points[0].attributes.count("LAYER"), 1u);
  const auto shape_lines = exchange_test::Read_With_Ogr(project / "Demo_Contours.shp");
  ASSERT_EQ(shape_lines.size(), contours.size());
  EXPECT_EQ(shape_lines[0].geometry, "LineString");
  // The layer name keeps its point here, where the DXF has an underscore.
  EXPECT_EQ(shape_lines[0].attributes.at("LAYER"), "Grid-Based.Contours");
  EXPECT_NEAR(shape_lines[0].points[0].X, contours[0][0].x, 1e-6);
  EXPECT_NEAR(shape_lines[0].points[0].Y, contours[0][0].y, 1e-6);

  // MapInfo: the map is converted to degrees on a copy, with the shipped datums.
  DNA->Datums_File_Path = (ov_test::tables_folder() / "Datums.xml").string();
  ASSERT_TRUE(Export_Plot_To_MapInfo(map, exchange_test::MapInfo_Options(project / "Demo.MIF"), Qt_Text_Measurer()));
  // In degrees this edge would be near -105, the central meridian of zone 13, so a conversion done
  // on the map itself would fail here.
  EXPECT_NEAR(map.Header().X_Min, 500000, 1000) << "the viewer's map stays in UTM";
  std::string errors;
  const auto mif = exchange_test::Read_With_Ogr(project / "Demo.MIF", &errors);
  std::size_t mif_points = 0, mif_lines = 0;
  for (const auto& f : mif) {
    if (f.geometry == "Point") ++mif_points;
    if (f.geometry == "LineString") ++mif_lines;
  }
  EXPECT_EQ(mif_points, 60u) << errors;
  EXPECT_EQ(mif_lines, contours.size());
  // Converted from the shapefile's UTM position by a separate GDAL run, so the expected degrees
  // don't come from the exporter under test.
  const xy_type expected = Utm13_To_Degrees({shape_points[0].points[0].X, shape_points[0].points[0].Y});
  bool found = false;
  // Searches all points, so the test doesn't depend on the order in which the MapInfo file lists
  // them.
  for (const auto& f : mif)
    if (f.geometry == "Point" && std::fabs(f.points[0].X - expected.x) < 1e-6 &&
        std::fabs(f.points[0].Y - expected.y) < 1e-6)
      found = true;
  EXPECT_TRUE(found) << expected.x << " " << expected.y;
}
