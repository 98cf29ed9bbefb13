// The Google Earth circle, cone, cylinder, tube and parabola tools run by
// the built program from scripts; their packages read back by OGR and
// checked by value.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/great_circle.h"
#include "kml/ge_tool_batch_fixture.h"

namespace {

namespace fs = std::filesystem;
using kml_test::GeToolBatchTest;
using kml_test::Kml_Blocks;
using kml_test::TOgrFeature;

struct TBox {
  double lon_min = 1E300, lon_max = -1E300, lat_min = 1E300, lat_max = -1E300, z_min = 1E300, z_max = -1E300;
  void add(const xyz_type& p) {
    lon_min = std::min(lon_min, p.X);
    lon_max = std::max(lon_max, p.X);
    lat_min = std::min(lat_min, p.Y);
    lat_max = std::max(lat_max, p.Y);
    z_min = std::min(z_min, p.Z);
    z_max = std::max(z_max, p.Z);
  }
};

// The points of a <coordinates> block.
std::vector<xyz_type> coordinates(const std::string& block) {
  std::vector<xyz_type> points;
  std::istringstream lines(block);
  std::string line;
  while (std::getline(lines, line)) {
    xyz_type p{0, 0, 0};
    if (std::sscanf(line.c_str(), "%lf,%lf,%lf", &p.X, &p.Y, &p.Z) == 3) points.push_back(p);
  }
  return points;
}

// The points of every polygon of a package at the given altitude (within a
// millimetre), boxed.
TBox ring_at(const std::vector<TOgrFeature>& features, double z) {
  TBox box;
  for (const TOgrFeature& f : features)
    for (const xyz_type& p : f.points)
      if (std::abs(p.Z - z) < 1e-3) box.add(p);
  return box;
}

// Metres as the shapes lay them out (they step along great circles of
// the destination radius, which the distance measure does not share).
double metres_between(double lon1, double lat1, double lon2, double lat2) {
  double lon = 0, lat = 0;
  Great_Circle_Destination(lon, lat, 0, 0, 90, 1000);
  return Great_Circle_Distance(lon1, lat1, lon2, lat2) * 1000 / Great_Circle_Distance(0, 0, lon, lat);
}

// Simple circles: a ring of the radius around each point on the ground in
// the outline colour, filled when asked. Proportional circles with FILLED
// off: outlines only, their radii scaled from the smallest to the largest
// and their colours along the spectrum.
TEST_F(GeToolBatchTest, circles_are_rings_of_their_radius_around_the_points) {
  write_sheet("Points.ovDat", {{"Lon", ctXY, XY_DD}, {"Lat", ctXY, XY_DD}, {"Value"}},
              {{"-105", "40", "1"}, {"-104.9", "40", "3"}});
  ov_test::batch_result result =
      run("Points.ovDat",
          "DEFINE: GE X_COLUMN 2\r\nDEFINE: GE Y_COLUMN 3\r\nDEFINE: GE LABEL_INCLUDE No\r\n"
          "DEFINE: GE_CIRCLES_SIMPLE RADIUS 250\r\nDEFINE: GE_CIRCLES_SIMPLE PERIMETER_COLOR 255\r\n"
          "DEFINE: GE_CIRCLES_SIMPLE FILL Yes\r\nDEFINE: GE_CIRCLES_SIMPLE FILL_COLOR 65280\r\n",
          "ge_circles_simple");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  auto features = kml_test::Read_With_Ogr(package());
  ASSERT_EQ(features.size(), 2u);
  const double centres[2] = {-105, -104.9};
  for (std::size_t k = 0; k < 2; ++k)
    for (const xyz_type& p : features[k].points) EXPECT_NEAR(metres_between(centres[k], 40, p.X, p.Y), 250, 0.01);
  std::string kml = document();
  EXPECT_NE(kml.find("<LineStyle>\r\n<color>FF0000FF</color>"), std::string::npos);
  EXPECT_NE(kml.find("<PolyStyle>\r\n<color>FF00FF00</color>\r\n<outline>1</outline>\r\n<fill>1</fill>"),
            std::string::npos);

  result = run("Points.ovDat",
               "DEFINE: GE X_COLUMN 2\r\nDEFINE: GE Y_COLUMN 3\r\nDEFINE: GE LABEL_INCLUDE No\r\n"
               "DEFINE: GE_CIRCLES_PROPORTIONAL Z_COLUMN 4\r\nDEFINE: GE_CIRCLES_PROPORTIONAL RADIUS_MIN 100\r\n"
               "DEFINE: GE_CIRCLES_PROPORTIONAL RADIUS_MAX 300\r\nDEFINE: GE_CIRCLES_PROPORTIONAL FILLED No\r\n",
               "ge_circles_proportional");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  features = kml_test::Read_With_Ogr(package(1));
  ASSERT_EQ(features.size(), 2u);
  EXPECT_NEAR(metres_between(-105, 40, features[0].points[0].X, features[0].points[0].Y), 100, 0.01);
  EXPECT_NEAR(metres_between(-104.9, 40, features[1].points[0].X, features[1].points[0].Y), 300, 0.01);
  kml = document(1);
  std::vector<std::string> outlines, fills;
  for (const std::string& style : Kml_Blocks(kml, "LineStyle")) outlines.push_back(Kml_Blocks(style, "color").at(0));
  for (const std::string& style : Kml_Blocks(kml, "PolyStyle")) fills.push_back(Kml_Blocks(style, "fill").at(0));
  EXPECT_EQ(fills, (std::vector<std::string>{"0", "0"}));
  // The spectrum runs from magenta at the least value to red at the greatest.
  EXPECT_EQ(outlines, (std::vector<std::string>{"FFFF00FF", "FF0000FF"}));
}

// A cone pointing downwards stands on its point (nothing but the point on
// the ground, the full radius at the top); a cylinder of no height is
// written 1 cm tall; the advanced form takes radius and height from length
// columns (feet in metres).
TEST_F(GeToolBatchTest, cones_stand_on_their_point_and_cylinders_keep_a_height) {
  write_sheet("Points.ovDat",
              {{"Lon", ctXY, XY_DD}, {"Lat", ctXY, XY_DD}, {"Radius", ctZValue, Linear_Feet},
               {"Height", ctZValue, Linear_Feet}},
              {{"-105", "40", "32.8084", "328.084"}});
  const std::string xy = "DEFINE: GE X_COLUMN 2\r\nDEFINE: GE Y_COLUMN 3\r\nDEFINE: GE LABEL_INCLUDE No\r\n";
  ov_test::batch_result result =
      run("Points.ovDat",
          xy + "DEFINE: GE_CONES DOWNWARDS Yes\r\nDEFINE: GE_C_ADVANCED RADIUS_SCHEME 2\r\n"
               "DEFINE: GE_C_ADVANCED RADIUS_COLUMN 4\r\nDEFINE: GE_C_ADVANCED HEIGHT_SCHEME 2\r\n"
               "DEFINE: GE_C_ADVANCED HEIGHT_COLUMN 5\r\nDEFINE: GE_C_ADVANCED COLOR_SCHEME 1\r\n"
               "DEFINE: GE_C_ADVANCED COLOR 255\r\nDEFINE: GE_C_ADVANCED Opacity 70\r\n",
          "ge_cones_advanced");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  auto features = kml_test::Read_With_Ogr(package());
  TBox ground = ring_at(features, 0), top = ring_at(features, 100);
  EXPECT_NEAR(ground.lon_max - ground.lon_min, 0, 1e-9) << "the point on the ground";
  EXPECT_NEAR(metres_between(-105, 40, top.lon_max, 40), 10, 0.05) << "the full radius at the top";
  EXPECT_NE(document().find("<color>B20000FF</color>"), std::string::npos) << "red at 70 % (178.5 rounds to even)";

  write_sheet("Flat.ovDat", {{"Lon", ctXY, XY_DD}, {"Lat", ctXY, XY_DD}}, {{"-105", "40"}});
  result = run("Flat.ovDat",
               xy + "DEFINE: GE_C_SIMPLE RADIUS 10\r\nDEFINE: GE_C_SIMPLE HEIGHT 0\r\nDEFINE: GE_C_SIMPLE COLOR 255\r\n",
               "ge_cylinders_simple");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  features = kml_test::Read_With_Ogr(package(1));
  ground = ring_at(features, 0);
  top = ring_at(features, 0.01);
  EXPECT_NEAR(metres_between(-105, 40, ground.lon_max, 40), 10, 0.05);
  EXPECT_NEAR(metres_between(-105, 40, top.lon_max, 40), 10, 0.05);
}

// A tube between two 3D points of a row at their elevations, named "Tube"
// in the simple form, of its radius at both ends.
TEST_F(GeToolBatchTest, tubes_join_the_two_points_of_each_row) {
  write_sheet("Tubes.ovDat",
              {{"X1", ctXY, XY_DD}, {"Y1", ctXY, XY_DD}, {"Z1", ctZValue, Linear_Meters}, {"X2", ctXY, XY_DD},
               {"Y2", ctXY, XY_DD}, {"Z2", ctZValue, Linear_Meters}},
              {{"-105", "40", "100", "-105", "40.001", "100"}});
  const ov_test::batch_result result =
      run("Tubes.ovDat",
          "DEFINE: GE_TUBES_SIMPLE X1_COLUMN 2\r\nDEFINE: GE_TUBES_SIMPLE Y1_COLUMN 3\r\n"
          "DEFINE: GE_TUBES_SIMPLE Z1_COLUMN 4\r\nDEFINE: GE_TUBES_SIMPLE X2_COLUMN 5\r\n"
          "DEFINE: GE_TUBES_SIMPLE Y2_COLUMN 6\r\nDEFINE: GE_TUBES_SIMPLE Z2_COLUMN 7\r\n"
          "DEFINE: GE_TUBES_SIMPLE COLOR 65280\r\nDEFINE: GE_TUBES_SIMPLE RADIUS 3\r\nDEFINE: GE ALTITUDE_MODE 3\r\n",
          "ge_tubes_simple");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  TBox box;
  const auto features = kml_test::Read_With_Ogr(package());
  EXPECT_EQ(features.size(), 34u);
  for (const TOgrFeature& f : features)
    for (const xyz_type& p : f.points) box.add(p);
  EXPECT_NEAR(box.z_min, 97, 1e-6);
  EXPECT_NEAR(box.z_max, 103, 1e-6);
  EXPECT_NEAR(box.lat_min, 40, 1e-7);
  EXPECT_NEAR(box.lat_max, 40.001, 1e-7);
  EXPECT_NE(document().find("<Folder>\r\n<name>Tube</name>"), std::string::npos);
}

// Ends 1000 m apart walked in steps of 300 m: steps start at 0, 300, 600
// and 900 m. The tubes draw four segments, the last ending 200 m beyond
// the far end; arrows alternate shafts and heads that narrow to nothing;
// the polyline holds the four step starts at their arc heights.
TEST_F(GeToolBatchTest, parabolas_walk_their_arc_in_segment_lengths) {
  double lon2 = 0, lat2 = 0, lon_far = 0, lat_far = 0;
  Great_Circle_Destination(lon2, lat2, -105, 40, 0, 1000);
  Great_Circle_Destination(lon_far, lat_far, -105, 40, 0, 1200);
  char far_end[64];
  std::snprintf(far_end, sizeof far_end, "%.12f", lat2);
  write_sheet("Arcs.ovDat",
              {{"Name"}, {"X1", ctXY, XY_DD}, {"Y1", ctXY, XY_DD}, {"X2", ctXY, XY_DD}, {"Y2", ctXY, XY_DD},
               {"Height", ctZValue, Linear_Meters}, {"Colour"}, {"Radius", ctZValue, Linear_Meters}},
              {{"Shot", "-105", "40", "-105", far_end, "100", "255", "2"}});
  const std::string ends =
      "DEFINE: GE_PARABOLAS NAME_COLUMN 2\r\nDEFINE: GE_PARABOLAS X1_COLUMN 3\r\nDEFINE: GE_PARABOLAS Y1_COLUMN 4\r\n"
      "DEFINE: GE_PARABOLAS X2_COLUMN 5\r\nDEFINE: GE_PARABOLAS Y2_COLUMN 6\r\n"
      "DEFINE: GE_PARABOLAS HEIGHT_COLUMN 7\r\nDEFINE: GE_PARABOLAS COLOR_COLUMN 8\r\n"
      "DEFINE: GE_PARABOLAS SEGMENT_LENGTH 300\r\n";
  ov_test::batch_result result = run("Arcs.ovDat", ends + "DEFINE: GE_PARABOLIC_TUBES RADIUS_COLUMN 9\r\n",
                                     "ge_parabolic_tubes");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  // The top folder, the row's folder and four tubes.
  EXPECT_EQ(Kml_Blocks(document(), "Folder").size(), 6u);
  TBox box;
  for (const TOgrFeature& f : kml_test::Read_With_Ogr(package()))
    for (const xyz_type& p : f.points) box.add(p);
  EXPECT_NEAR(metres_between(-105, lat_far, -105, box.lat_max), 0, 2.5);

  result = run("Arcs.ovDat", ends + "DEFINE: GE_PARABOLIC_ARROWS RADIUS_COLUMN 9\r\n", "ge_parabolic_arrows");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const std::vector<std::string> tubes = Kml_Blocks(document(1), "Folder");
  ASSERT_EQ(tubes.size(), 6u);
  for (std::size_t k = 0; k < 4; ++k) {
    // The far cap of each tube: a ring for a shaft, a point for a head.
    const std::vector<std::string> caps = Kml_Blocks(tubes[k + 2], "coordinates");
    TBox cap;
    for (const xyz_type& p : coordinates(caps.back())) cap.add(p);
    const double width = metres_between(cap.lon_min, cap.lat_min, cap.lon_max, cap.lat_max);
    if (k % 2 == 1)
      EXPECT_NEAR(width, 0, 1e-6) << k;
    else
      EXPECT_GT(width, 3) << k;
  }

  result = run("Arcs.ovDat",
               ends + "DEFINE: GE_PARABOLIC_POLYLINES PLOT_POLYLINE Yes\r\nDEFINE: GE_PARABOLIC_POLYLINES THICKNESS 3\r\n"
                      "DEFINE: GE_PARABOLIC_POLYLINES EXTRUDE No\r\n",
               "ge_parabolic_polylines");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const auto lines = kml_test::Read_With_Ogr(package(2));
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].points.size(), 4u);
  EXPECT_EQ(lines[0].name, "Shot");
  const double h = 100;
  for (std::size_t k = 0; k < 4; ++k) {
    const xyz_type& p = lines[0].points[k];
    const double s = metres_between(-105, 40, p.X, p.Y);
    EXPECT_NEAR(s, 300.0 * static_cast<double>(k), 0.01) << k;
    // The blend of 0 at the ends and the height at the middle, by the
    // squared distances of the distance measure.
    double mid_lon = 0, mid_lat = 0;
    Great_Circle_Midpoint(mid_lon, mid_lat, -105, 40, -105, lat2);
    const double d1 = Great_Circle_Distance(-105, 40, p.X, p.Y), dm = Great_Circle_Distance(mid_lon, mid_lat, p.X, p.Y),
                 d2 = Great_Circle_Distance(-105, lat2, p.X, p.Y);
    const double a = d1 * d1, b = dm * dm, c = d2 * d2;
    EXPECT_NEAR(p.Z, k == 0 ? 0 : (h / b) / (1 / a + 1 / b + 1 / c), 1e-3) << k;
  }

  // A segment length of nothing would never reach the far end: refused.
  result = run("Arcs.ovDat", ends + "DEFINE: GE_PARABOLAS SEGMENT_LENGTH 0\r\n"
                                    "DEFINE: GE_PARABOLIC_TUBES RADIUS_COLUMN 9\r\n",
               "ge_parabolic_tubes");
  EXPECT_NE(result.exit_code, 0);
  EXPECT_NE(result.errors.find("SEGMENT_LENGTH"), std::string::npos) << result.errors;
  EXPECT_FALSE(fs::exists(package(3)));
}

}  // namespace
