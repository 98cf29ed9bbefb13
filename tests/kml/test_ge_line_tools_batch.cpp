// The Google Earth line, polyline, polygon and pipeline tools run by the
// built program from scripts; their packages read back by OGR and checked
// by value.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "kml/ge_tool_batch_fixture.h"

namespace {

namespace fs = std::filesystem;
using kml_test::GeToolBatchTest;
using kml_test::Kml_Blocks;
using kml_test::TOgrFeature;

const std::vector<kml_test::TSheetColumn> lonlat = {{"Lon", ctXY, XY_DD}, {"Lat", ctXY, XY_DD}};

std::vector<TOgrFeature> of_kind(const std::vector<TOgrFeature>& features, const std::string& kind) {
  std::vector<TOgrFeature> found;
  for (const TOgrFeature& f : features)
    if (f.geometry_kind == kind) found.push_back(f);
  return found;
}

void expect_points(const TOgrFeature& feature, const std::vector<xyz_type>& points) {
  ASSERT_EQ(feature.points.size(), points.size()) << feature.name;
  for (std::size_t k = 0; k < points.size(); ++k) {
    EXPECT_NEAR(feature.points[k].X, points[k].X, 1e-9) << feature.name << " " << k;
    EXPECT_NEAR(feature.points[k].Y, points[k].Y, 1e-9) << feature.name << " " << k;
    EXPECT_NEAR(feature.points[k].Z, points[k].Z, 1e-9) << feature.name << " " << k;
  }
}

// The three line commands on one sheet: the 2D form lays both ends on the
// ground whatever the sheet's elevations, the 3D form writes them (feet as
// metres) relative to the ground, and the advanced form takes each row's
// name, colour and width at its opacity.
TEST_F(GeToolBatchTest, lines_run_in_two_three_and_advanced_forms) {
  // Columns: 2 name, 3 X1, 4 Y1, 5 X2, 6 Y2, 7 colour, 8 width, 9 Z1, 10 Z2.
  write_sheet("Lines.ovDat",
              {{"Name"}, {"X1", ctXY, XY_DD}, {"Y1", ctXY, XY_DD}, {"X2", ctXY, XY_DD}, {"Y2", ctXY, XY_DD},
               {"Colour"}, {"Width"}, {"Z1", ctZValue, Linear_Feet}, {"Z2", ctZValue, Linear_Feet}},
              {{"Fence", "-105", "40", "-104.9", "40.1", "255", "3", "100", "200"},
               {"Road", "-104.8", "40", "-104.7", "39.9", "65280", "0.5", "0", "50"}});
  const std::string ends = "X1_COLUMN 3\r\nDEFINE: {S} Y1_COLUMN 4\r\nDEFINE: {S} X2_COLUMN 5\r\nDEFINE: {S} Y2_COLUMN 6\r\n";
  auto lines_for = [&](const std::string& section) {
    std::string text = "DEFINE: {S} " + ends;
    if (section != "GE_LINES_2D") text += "DEFINE: {S} Z1_COLUMN 9\r\nDEFINE: {S} Z2_COLUMN 10\r\n";
    for (std::size_t at = text.find("{S}"); at != std::string::npos; at = text.find("{S}")) text.replace(at, 3, section);
    return text;
  };
  ov_test::batch_result result =
      run("Lines.ovDat", lines_for("GE_LINES_2D") + "DEFINE: GE_LINES_2D COLOR 16711680\r\nDEFINE: GE_LINES_2D WIDTH 4\r\n",
          "ge_lines_2d_simple");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  auto features = of_kind(kml_test::Read_With_Ogr(package()), "LINESTRING");
  ASSERT_EQ(features.size(), 2u);
  expect_points(features[0], {{-105, 40, 0}, {-104.9, 40.1, 0}});
  expect_points(features[1], {{-104.8, 40, 0}, {-104.7, 39.9, 0}});
  std::string kml = document();
  EXPECT_EQ(Kml_Blocks(kml, "LineStyle")[0],
            "\r\n<color>FFFF0000</color>\r\n<width>4</width>\r\n");
  EXPECT_EQ(Kml_Blocks(kml, "altitudeMode"), std::vector<std::string>(2, "clampToGround"));

  result = run("Lines.ovDat", lines_for("GE_LINES_3D") + "DEFINE: GE_LINES_3D RELATIVE_ELEVATION Yes\r\n",
               "ge_lines_3d_simple");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  features = of_kind(kml_test::Read_With_Ogr(package(1)), "LINESTRING");
  ASSERT_EQ(features.size(), 2u);
  expect_points(features[0], {{-105, 40, 30.48}, {-104.9, 40.1, 60.96}});
  expect_points(features[1], {{-104.8, 40, 0}, {-104.7, 39.9, 15.24}});
  EXPECT_EQ(Kml_Blocks(document(1), "altitudeMode"), std::vector<std::string>(2, "relativeToGround"));

  result = run("Lines.ovDat",
               lines_for("GE_LINES") +
                   "DEFINE: GE_LINES NAME_COLUMN 2\r\nDEFINE: GE_LINES FIXED_COLOR No\r\nDEFINE: GE_LINES COLOR_COLUMN 7\r\n"
                   "DEFINE: GE_LINES FIXED_WIDTH No\r\nDEFINE: GE_LINES WIDTH_COLUMN 8\r\nDEFINE: GE_LINES OPACITY 50\r\n"
                   "DEFINE: GE_LINES CLAMPED_TO_GROUND No\r\nDEFINE: GE_LINES RELATIVE_ELEVATION No\r\n"
                   "DEFINE: GE_LINES FIXED_ELEVATIONS Yes\r\nDEFINE: GE_LINES FIXED_ELEVATION 2500\r\n",
               "ge_lines_advanced");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  features = of_kind(kml_test::Read_With_Ogr(package(2)), "LINESTRING");
  ASSERT_EQ(features.size(), 2u);
  EXPECT_EQ(features[0].name, "Fence");
  EXPECT_EQ(features[1].name, "Road");
  expect_points(features[0], {{-105, 40, 2500}, {-104.9, 40.1, 2500}});
  kml = document(2);
  // Red at width 3 and green at width 1 (a line is never thinner), both at 50 %.
  EXPECT_EQ(Kml_Blocks(kml, "LineStyle"),
            (std::vector<std::string>{"\r\n<color>800000FF</color>\r\n<width>3</width>\r\n",
                                      "\r\n<color>8000FF00</color>\r\n<width>1</width>\r\n"}));
  EXPECT_EQ(Kml_Blocks(kml, "altitudeMode"), std::vector<std::string>(2, "absolute"));
}

// One polyline through the rows' points in row order at one elevation; a
// sheet of a single point has no line to draw: the command fails and writes
// no package.
TEST_F(GeToolBatchTest, one_polyline_through_the_rows_and_none_from_one_row) {
  write_sheet("Track.ovDat", lonlat, {{"-105", "40"}, {"-104.9", "40.05"}, {"-104.8", "40.02"}});
  const std::string lines =
      "DEFINE: GE_POLYLINE X_COLUMN 2\r\nDEFINE: GE_POLYLINE Y_COLUMN 3\r\nDEFINE: GE_POLYLINE CLAMPED_TO_GROUND No\r\n"
      "DEFINE: GE_POLYLINE FIXED_ELEVATIONS Yes\r\nDEFINE: GE_POLYLINE FIXED_ELEVATION 75\r\n"
      "DEFINE: GE_POLYLINE RELATIVE_ELEVATION Yes\r\nDEFINE: GE EXTRUDE Yes\r\nDEFINE: GE LINE_COLOR 255\r\n"
      "DEFINE: GE LINE_THICKNESS 3\r\nDEFINE: GE_POLYLINE FILL_COLOR 65535\r\nDEFINE: GE_POLYLINE OPACITY 40\r\n";
  ov_test::batch_result result = run("Track.ovDat", lines, "ge_polyline");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const auto features = kml_test::Read_With_Ogr(package());
  ASSERT_EQ(features.size(), 1u);
  expect_points(features[0], {{-105, 40, 75}, {-104.9, 40.05, 75}, {-104.8, 40.02, 75}});
  const std::string kml = document();
  // The curtain down to the ground is filled in yellow at 40 %.
  EXPECT_NE(kml.find("<PolyStyle>\r\n<color>6600FFFF</color>\r\n<outline>1</outline>\r\n<fill>1</fill>"),
            std::string::npos);
  EXPECT_NE(kml.find("<extrude>1</extrude>\r\n<tessellate>1</tessellate>\r\n<altitudeMode>relativeToGround"),
            std::string::npos);

  write_sheet("Alone.ovDat", lonlat, {{"-105", "40"}});
  result = run("Alone.ovDat", lines, "ge_polyline");
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.errors.find("Nothing was drawn for Google Earth: none of the datasheet's 1 enabled rows of data "
                               "gave anything to draw"),
            std::string::npos)
      << result.errors;
  EXPECT_FALSE(fs::exists(package(1)));
}

// Polylines and polygons from the files the rows name: each in a folder of
// the row's name; a file of two points makes a polyline but no polygon
// (its folder stays empty); the polygons take each row's colours and
// elevations are overridden when asked.
TEST_F(GeToolBatchTest, polylines_and_polygons_come_from_the_files_the_rows_name) {
  write_sheet("Square.ovDat", {{"X", ctXY, XY_DD}, {"Y", ctXY, XY_DD}, {"Z", ctZValue, Linear_Meters}},
              {{"-105", "40", "5"}, {"-104.99", "40", "6"}, {"-104.99", "40.01", "7"}, {"-105", "40.01", "8"}});
  write_sheet("Pair.ovDat", {{"X", ctXY, XY_DD}, {"Y", ctXY, XY_DD}, {"Z", ctZValue, Linear_Meters}},
              {{"-104.5", "40", "1"}, {"-104.4", "40.1", "2"}});
  write_sheet("Files.ovDat", {{"Name"}, {"File"}, {"Outline"}, {"Fill"}},
              {{"Field", "Square.ovDat", "255", "65280"}, {"Strip", "Pair.ovDat", "0", "0"}});
  ov_test::batch_result result =
      run("Files.ovDat",
          "DEFINE: GE_POLYLINES NAME_COLUMN 2\r\nDEFINE: GE_POLYLINES FILE_COLUMN 3\r\n"
          "DEFINE: GE ALTITUDE_MODE 3\r\nDEFINE: GE_POLYLINES OVERRIDE_ELEVATIONS No\r\n",
          "ge_polylines");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  auto features = kml_test::Read_With_Ogr(package());
  ASSERT_EQ(features.size(), 2u);
  EXPECT_EQ(features[0].name, "Field");
  expect_points(features[0], {{-105, 40, 5}, {-104.99, 40, 6}, {-104.99, 40.01, 7}, {-105, 40.01, 8}});
  EXPECT_EQ(features[1].name, "Strip");
  expect_points(features[1], {{-104.5, 40, 1}, {-104.4, 40.1, 2}});

  result = run("Files.ovDat",
               "DEFINE: GE_POLYGONS NAME_COLUMN 2\r\nDEFINE: GE_POLYGONS FILE_NAME_COLUMN 3\r\n"
               "DEFINE: GE_POLYGONS PERIMETER_COLOR_COLUMN 4\r\nDEFINE: GE_POLYGONS FILL_COLOR_COLUMN 5\r\n"
               "DEFINE: GE_POLYGONS FILL_OPACITY 60\r\nDEFINE: GE ALTITUDE_MODE 2\r\n"
               "DEFINE: GE_POLYGONS OVERRIDE_ELEVATIONS Yes\r\nDEFINE: GE_POLYGONS ELEVATION 12\r\n"
               "DEFINE: GE_HOTLINK INCLUDE No\r\n",
               "ge_polygons");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  features = kml_test::Read_With_Ogr(package(1));
  ASSERT_EQ(features.size(), 1u);
  EXPECT_EQ(features[0].name, "Field");
  expect_points(features[0],
                {{-105, 40, 12}, {-104.99, 40, 12}, {-104.99, 40.01, 12}, {-105, 40.01, 12}, {-105, 40, 12}});
  const std::string kml = document(1);
  EXPECT_NE(kml.find("<Folder>\r\n<name>Strip</name>\r\n</Folder>"), std::string::npos) << "an empty folder";
  EXPECT_NE(kml.find("<LineStyle>\r\n<color>FF0000FF</color>"), std::string::npos);
  EXPECT_NE(kml.find("<color>9900FF00</color>"), std::string::npos);
}

// One polygon through the rows' corners at the option's elevation, named
// "Polygon", outlined and filled as set.
TEST_F(GeToolBatchTest, one_polygon_through_the_rows) {
  write_sheet("Corners.ovDat", lonlat, {{"-105", "40"}, {"-104.9", "40"}, {"-104.95", "40.1"}});
  const ov_test::batch_result result =
      run("Corners.ovDat",
          "DEFINE: GE_POLYGON X_COLUMN 2\r\nDEFINE: GE_POLYGON Y_COLUMN 3\r\nDEFINE: GE INCLUDE_LINE No\r\n"
          "DEFINE: GE POLYFILL Yes\r\nDEFINE: GE POLYFILL_COLOR 16711680\r\nDEFINE: GE POLYFILL_OPACITY 25\r\n"
          "DEFINE: GE ALTITUDE_MODE 3\r\nDEFINE: GE ALTITUDE 1600\r\n",
          "ge_polygon");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const auto features = kml_test::Read_With_Ogr(package());
  ASSERT_EQ(features.size(), 1u);
  EXPECT_EQ(features[0].name, "Polygon");
  expect_points(features[0],
                {{-105, 40, 1600}, {-104.9, 40, 1600}, {-104.95, 40.1, 1600}, {-105, 40, 1600}});
  EXPECT_NE(document().find("<color>40FF0000</color>\r\n<outline>0</outline>\r\n<fill>1</fill>"), std::string::npos);
}

// A pipeline of n rows is n - 1 tubes (each a folder of its 32 side panels
// and two caps) one radius above the ground; a single row makes none.
// Pipelines from files lie at the elevation asked for, above sea level.
TEST_F(GeToolBatchTest, pipelines_are_chains_of_tubes_between_consecutive_points) {
  write_sheet("Pipe.ovDat", lonlat, {{"-105", "40"}, {"-104.999", "40"}, {"-104.999", "40.001"}});
  const std::string lines = "DEFINE: GE_PIPELINE X_COLUMN 2\r\nDEFINE: GE_PIPELINE Y_COLUMN 3\r\n"
                            "DEFINE: GE_PIPELINE COLOR 255\r\nDEFINE: GE_PIPELINE RADIUS 2\r\n"
                            "DEFINE: GE_PIPELINE SMOOTHING 0\r\n";
  ov_test::batch_result result = run("Pipe.ovDat", lines, "ge_pipeline");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  std::string kml = document();
  // The top folder and one folder per tube.
  EXPECT_EQ(Kml_Blocks(kml, "Folder").size(), 3u);
  auto panels = of_kind(kml_test::Read_With_Ogr(package()), "POLYGON");
  EXPECT_EQ(panels.size(), 2u * 34u);
  double low = 1E300, high = -1E300;
  for (const TOgrFeature& f : panels)
    for (const xyz_type& p : f.points) {
      low = std::min(low, p.Z);
      high = std::max(high, p.Z);
    }
  EXPECT_NEAR(low, 0, 1e-6) << "the pipe rests on the ground";
  EXPECT_NEAR(high, 4, 1e-6);

  // One point makes no tube: nothing to draw, no package.
  write_sheet("One.ovDat", lonlat, {{"-105", "40"}});
  result = run("One.ovDat", lines, "ge_pipeline");
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.errors.find("Nothing was drawn for Google Earth"), std::string::npos) << result.errors;
  EXPECT_FALSE(fs::exists(package(1)));

  write_sheet("Route.ovDat", lonlat, {{"-105", "40"}, {"-104.999", "40"}});
  write_sheet("Lines.ovDat", {{"Name"}, {"File"}, {"Colour"}, {"Radius", ctZValue, Linear_Meters}},
              {{"Main", "Route.ovDat", "65280", "1.5"}});
  result = run("Lines.ovDat",
               "DEFINE: GE_PIPELINES NAME_COLUMN 2\r\nDEFINE: GE_PIPELINES FILE_COLUMN 3\r\n"
               "DEFINE: GE_PIPELINES COLOR_COLUMN 4\r\nDEFINE: GE_PIPELINES RADIUS_COLUMN 5\r\n"
               "DEFINE: GE_PIPELINES SMOOTHING 0\r\nDEFINE: GE_PIPELINES ELEVATION_MODE 1\r\n"
               "DEFINE: GE_PIPELINES ELEVATION 1800\r\n",
               "ge_pipelines");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  kml = document(1);
  EXPECT_NE(kml.find("<Folder>\r\n<name>Main</name>"), std::string::npos);
  panels = of_kind(kml_test::Read_With_Ogr(package(1)), "POLYGON");
  ASSERT_FALSE(panels.empty());
  low = 1E300;
  high = -1E300;
  for (const TOgrFeature& f : panels)
    for (const xyz_type& p : f.points) {
      low = std::min(low, p.Z);
      high = std::max(high, p.Z);
    }
  // A riser from the ground at the first point, then the pipe at 1800 m.
  EXPECT_EQ(Kml_Blocks(kml, "Folder").size(), 4u);
  EXPECT_NEAR(low, 0, 1e-6);
  EXPECT_NEAR(high, 1801.5, 1e-6);
  EXPECT_NE(kml.find("<color>FF00FF00</color>"), std::string::npos);
  EXPECT_EQ(Kml_Blocks(kml, "altitudeMode").front(), "absolute");
}

}  // namespace
