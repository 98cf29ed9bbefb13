// The project perimeter in Google Earth (ge_perimeter_simple,
// ge_perimeter_drape, ge_perimeter_float) run by the built program from
// scripts on a project of 1000 by 500 local metres whose origin lies at
// 105 W, 40 N; the packages read back by OGR and checked by value.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/ranges.h"
#include "kml/ge_tool_batch_fixture.h"

namespace {

using kml_test::GeToolBatchTest;
using kml_test::Kml_Blocks;

// The project's units (local metres from an origin at 105 W, 40 N) and its
// box, 0 to 1000 by 0 to 500 m, from a dimensions file.
std::string project_lines(const std::filesystem::path& site) {
  std::ofstream(site / "Box.dim") << "0\n1000\n10\n0\n500\n10\n0\n100\n10\n";
  std::string lines = ov_test::Metres_Units_Script;
  for (const auto& [item, value] : {std::pair{"LCS Lon", "-105"}, std::pair{"LCS Lat", "40"}})
    lines += std::string("SQL:\r\nDELETE FROM [ProjectInfo] WHERE [Category] = 'DBUnits' AND [Item] = '") + item +
             "'\r\nSQL-END:\r\nSQL:\r\nINSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DBUnits', '" +
             item + "', '" + value + "')\r\nSQL-END:\r\n";
  return lines + "EXECUTE: refresh_database\r\nLOAD_DIMENSIONS: " + (site / "Box.dim").string() +
         "\r\nDEFINE: GE LAUNCH_GOOGLE_EARTH No\r\n";
}

// The names of the features of a package of one kind, in order.
std::vector<std::string> names_of(const std::vector<kml_test::TOgrFeature>& features, const std::string& kind) {
  std::vector<std::string> names;
  for (const auto& f : features)
    if (f.geometry_kind == kind) names.push_back(f.name);
  return names;
}

// The simple frame: the automatic intervals of the diagonal of 1118.03 m in
// 25 parts, a grid line per minor and major tick, exterior ticks, labels at
// the major ticks and the white perimeter starting at the origin.
TEST_F(GeToolBatchTest, the_simple_perimeter_frames_the_project_box) {
  const ov_test::batch_result result =
      run("", project_lines(site) + "DEFINE: GE_PERIMETER XY_DECIMALS 0\r\nDEFINE: GE_PERIMETER FILL Yes\r\n",
          "ge_perimeter_simple");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  double minor = 0, major = 0;
  Nice_Contour_Interval(25, minor, major, 0, std::hypot(1000.0, 500.0));
  ASSERT_GT(minor, 0);
  const auto count = [](double length, double interval) { return std::floor(length / interval + 1e-9) + 1; };
  const auto features = kml_test::Read_With_Ogr(package());
  const std::vector<std::string> lines = names_of(features, "LINESTRING");
  const auto named = [&](const std::string& prefix) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& n) { return n.rfind(prefix, 0) == 0; });
  };
  // Grid lines plus the two perimeter edges of each direction.
  EXPECT_EQ(named("W/E: Y= "), count(500, minor) + count(500, major) + 2);
  EXPECT_EQ(named("S/N: X= "), count(1000, minor) + count(1000, major) + 2);
  // Exterior ticks: on both sides of each axis, minor and major.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string()),
            2 * (count(500, minor) + count(500, major) + count(1000, minor) + count(1000, major)));
  // The simple frame has no fill, whatever the options say: its polygons
  // are the draped labels (OGR reads ground overlays as polygons).
  for (const std::string& name : names_of(features, "POLYGON")) EXPECT_EQ(name, "Label");
  const std::string kml = document();
  EXPECT_EQ(Kml_Blocks(kml, "GroundOverlay").size(), static_cast<std::size_t>(2 * (count(1000, major) + count(500, major))));
  EXPECT_NE(kml.find("<name>Project Perimeter</name>"), std::string::npos);
  // The west edge of the perimeter runs north from the origin.
  const auto west = std::find_if(features.rbegin(), features.rend(),
                                 [](const kml_test::TOgrFeature& f) { return f.name == "S/N: X= 0"; });
  ASSERT_NE(west, features.rend());
  EXPECT_NEAR(west->points.front().X, -105, 1e-7);
  EXPECT_NEAR(west->points.front().Y, 40, 1e-7);
  EXPECT_NEAR(west->points.back().Y, 40 + 500 * 0.0089830557 / 1000, 2e-5);
  EXPECT_GE(west->points.size(), 500u / 30u) << "a vertex every 30 m";
}

// The floating frame repeats the fill and perimeter at the top elevation in
// absolute altitudes, with four legs from the ground; the labels appear once.
TEST_F(GeToolBatchTest, the_floating_perimeter_stands_as_a_box_on_legs) {
  const std::string options =
      "DEFINE: GE_PERIMETER FILL Yes\r\nDEFINE: GE_PERIMETER FILL_COLOR 65280\r\n"
      "DEFINE: GE_PERIMETER FILL_BUFFER No\r\nDEFINE: GE_PERIMETER PERIMETER Yes\r\n"
      "DEFINE: GE_PERIMETER PERIMETER_COLOR 255\r\nDEFINE: GE_PERIMETER GRID No\r\n"
      "DEFINE: GE_PERIMETER EXTERIOR_TICKS No\r\nDEFINE: GE_PERIMETER INTERIOR_TICKS No\r\n"
      "DEFINE: GE_PERIMETER PERIMETER_LABELS Yes\r\nDEFINE: GE_PERIMETER DECIMATION_FACTOR 2\r\n"
      "DEFINE: GE_PERIMETER AUTOMATIC_XY_INTERVALS No\r\nDEFINE: GE_PERIMETER MAJOR_INTERVAL 250\r\n"
      "DEFINE: GE_PERIMETER MINOR_INTERVAL 50\r\nDEFINE: GE_PERIMETER AUTOMATIC_LABEL_HEIGHT No\r\n"
      "DEFINE: GE_PERIMETER LABEL_HEIGHT 20\r\nDEFINE: GE_PERIMETER_FLOAT FLOAT_MIN_ELEVATION 0\r\n"
      "DEFINE: GE_PERIMETER_FLOAT FLOAT_MAX_ELEVATION 300\r\nDEFINE: GE_PERIMETER_FLOAT PLOT_LEGS Yes\r\n"
      "DEFINE: GE_PERIMETER_FLOAT PLOT_ELEVATIONS No\r\n";
  const ov_test::batch_result result = run("", project_lines(site) + options, "ge_perimeter_float");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const auto features = kml_test::Read_With_Ogr(package());
  std::vector<std::string> polygons = names_of(features, "POLYGON");
  EXPECT_EQ(std::count(polygons.begin(), polygons.end(), std::string("Label")), 10);
  polygons.erase(std::remove(polygons.begin(), polygons.end(), std::string("Label")), polygons.end());
  EXPECT_EQ(polygons, (std::vector<std::string>{"Fill", "Fill"}));
  std::vector<double> fill_heights;
  for (const auto& f : features)
    if (f.name == "Fill") fill_heights.push_back(f.points.front().Z);
  EXPECT_EQ(fill_heights, (std::vector<double>{0, 300}));
  const std::string kml = document();
  EXPECT_EQ(Kml_Blocks(kml, "altitudeMode").back(), "absolute");
  // Labels every second major tick: x 0, 500, 1000 and y 0, 500, twice each.
  EXPECT_EQ(Kml_Blocks(kml, "GroundOverlay").size(), 10u);
  // Two copies of the four perimeter edges, then the four legs from 0 to 300 m.
  std::size_t legs = 0;
  for (const auto& f : features)
    if (f.geometry_kind == "LINESTRING" && f.points.size() == 2 && f.points[0].Z == 0 && f.points[1].Z == 300) ++legs;
  EXPECT_EQ(legs, 4u);
  EXPECT_EQ(names_of(features, "LINESTRING").size(), 8u + 4u);

  // With elevation marks every 100 m (major) and 50 m (minor) up to 300 m:
  // dividers along the four edges named by their elevation, ticks at the
  // corners and a label per corner at each major elevation.
  const ov_test::batch_result marked = run(
      "", project_lines(site) + options +
              "DEFINE: GE_PERIMETER_FLOAT PLOT_ELEVATIONS Yes\r\n"
              "DEFINE: GE_PERIMETER_FLOAT MAJOR_ELEVATION_INTERVAL 100\r\n"
              "DEFINE: GE_PERIMETER_FLOAT MINOR_ELEVATION_INTERVAL 50\r\n",
      "ge_perimeter_float");
  ASSERT_EQ(marked.exit_code, 0) << marked.errors;
  const auto with_marks = kml_test::Read_With_Ogr(package(1));
  const std::vector<std::string> lines = names_of(with_marks, "LINESTRING");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("300")), 4 * 2);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("50")), 4);
  const std::vector<std::string> points = names_of(with_marks, "POINT");
  EXPECT_EQ(points.size(), 16u);
  for (const auto& f : with_marks)
    if (f.geometry_kind == "POINT" && f.name == "200") EXPECT_EQ(f.points[0].Z, 200);
}

// Intervals of nothing would never advance: the command refuses them before
// writing anything.
TEST_F(GeToolBatchTest, a_perimeter_with_an_interval_of_nothing_is_refused) {
  const ov_test::batch_result result =
      run("", project_lines(site) + "DEFINE: GE_PERIMETER AUTOMATIC_XY_INTERVALS No\r\n"
                                "DEFINE: GE_PERIMETER MAJOR_INTERVAL 0\r\nDEFINE: GE_PERIMETER MINOR_INTERVAL 10\r\n",
          "ge_perimeter_drape");
  EXPECT_NE(result.exit_code, 0);
  EXPECT_NE(result.errors.find("must be more than 0"), std::string::npos) << result.errors;
  EXPECT_FALSE(std::filesystem::exists(package()));
}

}  // namespace
