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

namespace {

// The radius of the tube rings at an altitude round one of the points: the
// ring's reach east of its centre.
struct TRing {
  bool found = false;
  double radius = 0;
};
TRing ring_round(const std::vector<TOgrFeature>& features, double lon, double z) {
  TBox box;
  bool found = false;
  for (const TOgrFeature& f : features)
    for (const xyz_type& p : f.points)
      if (std::abs(p.X - lon) < 0.02 && std::abs(p.Z - z) < 1e-3) box.add(p), found = true;
  return {found, found ? metres_between(lon, 40, box.lon_max, 40) : 0};
}

// The colours of the polygons of a document, one a style, in order.
std::vector<std::string> fill_colours(const std::string& kml) {
  std::vector<std::string> colours;
  for (const std::string& style : Kml_Blocks(kml, "PolyStyle")) colours.push_back(Kml_Blocks(style, "color").at(0));
  return colours;
}

bool holds(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// The cone and cylinder forms not seen above, on two points of values 1 and
// 3: each row's ground and top radii at its height, a scaled quantity from
// its least to its greatest at the two values, and the colours by the
// variant's scheme (one colour, the spectrum from magenta to red, or the
// row's colour column).
TEST_F(GeToolBatchTest, cone_and_cylinder_variants_size_and_colour_each_row) {
  write_sheet("Points.ovDat",
              {{"Lon", ctXY, XY_DD}, {"Lat", ctXY, XY_DD}, {"Value"}, {"Height", ctZValue, Linear_Meters},
               {"Colour"}},
              {{"-105", "40", "1", "20", "65280"}, {"-104.9", "40", "3", "35", "16711680"}});
  const std::string xy = "DEFINE: GE X_COLUMN 2\r\nDEFINE: GE Y_COLUMN 3\r\nDEFINE: GE Z_COLUMN 4\r\n"
                         "DEFINE: GE LABEL_INCLUDE No\r\nDEFINE: GE LAUNCH_GOOGLE_EARTH No\r\n";
  const struct {
    const char* command;
    std::string lines;
    // Per row: height, ground and top radius.
    double height[2], ground[2], top[2];
    std::vector<std::string> colours;  // colours the document must hold
  } runs[] = {
      {"ge_cones_simple",
       "DEFINE: GE_CONES DOWNWARDS No\r\nDEFINE: GE_C_SIMPLE RADIUS 10\r\nDEFINE: GE_C_SIMPLE HEIGHT 50\r\n"
       "DEFINE: GE_C_SIMPLE COLOR 255\r\n",
       {50, 50}, {10, 10}, {0, 0}, {"FF0000FF"}},
      {"ge_cones_proportional",
       "DEFINE: GE_CONES DOWNWARDS Yes\r\nDEFINE: GE_PROPSYM RADIUS_UNIFORM No\r\nDEFINE: GE_PROPSYM RADIUS_MIN 5\r\n"
       "DEFINE: GE_PROPSYM RADIUS_MAX 15\r\nDEFINE: GE_PROPSYM HEIGHT_UNIFORM Yes\r\nDEFINE: GE_PROPSYM HEIGHT 40\r\n"
       "DEFINE: GE_PROPSYM FILL_COLOR_UNIFORM No\r\n",
       {40, 40}, {0, 0}, {5, 15}, {"FFFF00FF", "FF0000FF"}},
      {"ge_cylinders_prop",
       "DEFINE: GE_PROPSYM RADIUS_UNIFORM Yes\r\nDEFINE: GE_PROPSYM RADIUS 8\r\nDEFINE: GE_PROPSYM HEIGHT_UNIFORM No\r\n"
       "DEFINE: GE_PROPSYM HEIGHT_MIN 10\r\nDEFINE: GE_PROPSYM HEIGHT_MAX 30\r\n"
       "DEFINE: GE_PROPSYM FILL_COLOR_UNIFORM Yes\r\nDEFINE: GE_PROPSYM FILL_COLOR 65535\r\n",
       {10, 30}, {8, 8}, {8, 8}, {"FF00FFFF"}},
      {"ge_cylinders_advanced",
       "DEFINE: GE_C_ADVANCED RADIUS_SCHEME 3\r\nDEFINE: GE_C_ADVANCED RADIUS_Z_COLUMN 4\r\n"
       "DEFINE: GE_C_ADVANCED RADIUS_MIN 2\r\nDEFINE: GE_C_ADVANCED RADIUS_MAX 6\r\n"
       "DEFINE: GE_C_ADVANCED HEIGHT_SCHEME 2\r\nDEFINE: GE_C_ADVANCED HEIGHT_COLUMN 5\r\n"
       "DEFINE: GE_C_ADVANCED COLOR_SCHEME 2\r\nDEFINE: GE_C_ADVANCED COLOR_COLUMN 6\r\n"
       "DEFINE: GE_C_ADVANCED Opacity 100\r\n",
       {20, 35}, {2, 6}, {2, 6}, {"FF00FF00", "FFFF0000"}},
  };
  int number = 0;
  for (const auto& r : runs) {
    SCOPED_TRACE(r.command);
    const ov_test::batch_result result = run("Points.ovDat", xy + r.lines, r.command);
    ASSERT_EQ(result.exit_code, 0) << result.errors;
    const auto features = kml_test::Read_With_Ogr(package(number));
    const double centres[2] = {-105, -104.9};
    for (std::size_t k = 0; k < 2; ++k) {
      const TRing ground = ring_round(features, centres[k], 0), top = ring_round(features, centres[k], r.height[k]);
      ASSERT_TRUE(ground.found && top.found) << "row " << k;
      EXPECT_NEAR(ground.radius, r.ground[k], 0.05) << "row " << k;
      EXPECT_NEAR(top.radius, r.top[k], 0.05) << "row " << k;
    }
    const std::vector<std::string> colours = fill_colours(document(number));
    for (const std::string& colour : r.colours) EXPECT_TRUE(holds(colours, colour)) << colour;
    ++number;
  }
}

// Advanced circles: each row's radius from a length column (feet read in
// metres), its outline from a colour column and its fill along the
// spectrum of a value column. Advanced tubes: each row's name, colour and
// two radii from its columns, between its two 3D points.
TEST_F(GeToolBatchTest, advanced_circles_and_tubes_take_each_row_s_columns) {
  write_sheet("Circles.ovDat",
              {{"Lon", ctXY, XY_DD}, {"Lat", ctXY, XY_DD}, {"Value"}, {"Radius", ctZValue, Linear_Feet},
               {"Outline"}},
              {{"-105", "40", "1", "328.084", "255"}, {"-104.9", "40", "3", "656.168", "65280"}});
  ov_test::batch_result result =
      run("Circles.ovDat",
          "DEFINE: GE X_COLUMN 2\r\nDEFINE: GE Y_COLUMN 3\r\nDEFINE: GE LABEL_INCLUDE No\r\n"
          "DEFINE: GE_CIRCLES_ADVANCED RADIUS_SCHEME 1\r\nDEFINE: GE_CIRCLES_ADVANCED RADIUS_COLUMN 5\r\n"
          "DEFINE: GE_CIRCLES_ADVANCED PERIMETER_SCHEME 2\r\n"
          "DEFINE: GE_CIRCLES_ADVANCED PERIMETER_COLOR_COLUMN 6\r\n"
          "DEFINE: GE_CIRCLES_ADVANCED PERIMETER_THICKNESS 2\r\nDEFINE: GE_CIRCLES_ADVANCED FILL_SCHEME 3\r\n"
          "DEFINE: GE_CIRCLES_ADVANCED FILL_Z_COLUMN 4\r\n",
          "ge_circles_advanced");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const auto circles = kml_test::Read_With_Ogr(package());
  ASSERT_EQ(circles.size(), 2u);
  const double centres[2] = {-105, -104.9}, radii[2] = {100, 200};
  for (std::size_t k = 0; k < 2; ++k)
    for (const xyz_type& p : circles[k].points) EXPECT_NEAR(metres_between(centres[k], 40, p.X, p.Y), radii[k], 0.01);
  std::string kml = document();
  std::vector<std::string> outlines;
  for (const std::string& style : Kml_Blocks(kml, "LineStyle")) outlines.push_back(Kml_Blocks(style, "color").at(0));
  EXPECT_EQ(outlines, (std::vector<std::string>{"FF0000FF", "FF00FF00"}));
  EXPECT_EQ(fill_colours(kml), (std::vector<std::string>{"FFFF00FF", "FF0000FF"}));

  write_sheet("Tubes.ovDat",
              {{"Name"}, {"Colour"}, {"X1", ctXY, XY_DD}, {"Y1", ctXY, XY_DD}, {"Z1", ctZValue, Linear_Meters},
               {"R1", ctZValue, Linear_Meters}, {"X2", ctXY, XY_DD}, {"Y2", ctXY, XY_DD},
               {"Z2", ctZValue, Linear_Meters}, {"R2", ctZValue, Linear_Meters}},
              {{"Adit", "255", "-105", "40", "100", "2", "-105", "40.001", "150", "5"}});
  result = run("Tubes.ovDat",
               "DEFINE: GE_TUBES_ADVANCED NAME_COLUMN 2\r\nDEFINE: GE_TUBES_ADVANCED COLOR_COLUMN 3\r\n"
               "DEFINE: GE_TUBES_ADVANCED X1_COLUMN 4\r\nDEFINE: GE_TUBES_ADVANCED Y1_COLUMN 5\r\n"
               "DEFINE: GE_TUBES_ADVANCED Z1_COLUMN 6\r\nDEFINE: GE_TUBES_ADVANCED RADIUS_1_COLUMN 7\r\n"
               "DEFINE: GE_TUBES_ADVANCED X2_COLUMN 8\r\nDEFINE: GE_TUBES_ADVANCED Y2_COLUMN 9\r\n"
               "DEFINE: GE_TUBES_ADVANCED Z2_COLUMN 10\r\nDEFINE: GE_TUBES_ADVANCED RADIUS_2_COLUMN 11\r\n"
               "DEFINE: GE ALTITUDE_MODE 3\r\n",
               "ge_tubes_advanced");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const auto panels = kml_test::Read_With_Ogr(package(1));
  ASSERT_FALSE(panels.empty());
  // The first cap ring lies round the first end, the last round the second.
  TBox first, second;
  for (const xyz_type& p : panels[panels.size() - 2].points) first.add(p);
  for (const xyz_type& p : panels.back().points) second.add(p);
  EXPECT_NEAR(metres_between(first.lon_min, 40, first.lon_max, 40), 4, 0.05);
  EXPECT_NEAR(metres_between(second.lon_min, 40.001, second.lon_max, 40.001), 10, 0.05);
  EXPECT_NEAR((first.lat_min + first.lat_max) / 2, 40, 1e-6);
  EXPECT_NEAR((second.lat_min + second.lat_max) / 2, 40.001, 1e-6);
  EXPECT_NEAR((first.z_min + first.z_max) / 2, 100, 1e-3);
  EXPECT_NEAR((second.z_min + second.z_max) / 2, 150, 1e-3);
  for (const TOgrFeature& f : panels)
    if (!f.name.empty()) EXPECT_EQ(f.name, "Adit");
  kml = document(1);
  EXPECT_NE(kml.find("<Folder>\r\n<name>Adit</name>"), std::string::npos);
  const std::vector<std::string> colours = fill_colours(kml);
  EXPECT_TRUE(std::all_of(colours.begin(), colours.end(), [](const std::string& c) { return c == "FF0000FF"; }));
}

}  // namespace
