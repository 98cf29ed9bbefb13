// Predefined polygons (ge_predef_poly_simple, ge_predef_poly_advanced) run
// by the built program from scripts: the shipped state outlines, and polygon
// files of a tables folder of the test's own; the packages read back by OGR
// and checked by value.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kml/ge_tool_batch_fixture.h"

namespace {

namespace fs = std::filesystem;
using kml_test::GeToolBatchTest;
using kml_test::Kml_Blocks;

// Columns: 2 name, 3 value, 4 label.
const std::vector<kml_test::TSheetColumn> region_columns = {{"Name"}, {"Value"}, {"Label"}};

// The parts of a shipped polygon file and the mean of all its vertices.
struct TShippedOutline {
  std::vector<std::vector<xy_type>> parts;
  xy_type mean{0, 0};
};
TShippedOutline Shipped_Outline(const std::string& file) {
  const char* tables = std::getenv("OV_TABLES");
  TShippedOutline outline;
  if (!tables) return outline;
  std::ifstream in(fs::path(tables) / file);
  std::vector<xy_type> part;
  std::size_t count = 0;
  double x = 0, y = 0;
  while (in >> x >> y) {
    if (x == -999) {
      outline.parts.push_back(part);
      part.clear();
      continue;
    }
    part.push_back({x, y});
    outline.mean.x += x, outline.mean.y += y, ++count;
  }
  if (!part.empty()) outline.parts.push_back(part);
  if (count > 0) outline.mean.x /= static_cast<double>(count), outline.mean.y /= static_cast<double>(count);
  return outline;
}

// The simple form over the shipped US states: the value's spectrum colour,
// the polygon raised from the lowest altitude (smallest value) to the
// highest (largest) through the file's vertices, outlined in its fill
// colour, and a label "name(value)" at the mean of the file's vertices. A
// state of two words is found by its name.
TEST_F(GeToolBatchTest, predefined_states_take_their_colour_height_and_label_from_the_value) {
  write_sheet("States.ovDat", region_columns, {{"Utah", "10"}, {"colorado", "30"}, {"New Mexico", "20"}});
  const ov_test::batch_result result =
      run("States.ovDat",
          "DEFINE: PREDEF_POLY NAME_COLUMN 2\r\nDEFINE: PREDEF_POLY POLY_SCHEME 2\r\n"
          "DEFINE: PREDEF_POLY_SIMPLE Z_COLUMN 3\r\nDEFINE: PREDEF_POLY_SIMPLE MIN_ALTITUDE 1000\r\n"
          "DEFINE: PREDEF_POLY_SIMPLE MAX_ALTITUDE 5000\r\nDEFINE: GE LAUNCH_GOOGLE_EARTH No\r\n",
          "ge_predef_poly_simple");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const auto features = kml_test::Read_With_Ogr(package());
  std::vector<std::string> names;
  for (const auto& f : features) names.push_back(f.name + " " + f.geometry_kind);
  EXPECT_EQ(names, (std::vector<std::string>{"Utah POLYGON", "Utah(10) POINT", "colorado POLYGON",
                                             "colorado(30) POINT", "New Mexico POLYGON", "New Mexico(20) POINT"}));
  ASSERT_EQ(features.size(), 6u);
  const TShippedOutline utah = Shipped_Outline("US_STATE_Utah.xy"),
                        colorado = Shipped_Outline("US_STATE_Colorado.xy");
  ASSERT_EQ(utah.parts.size(), 1u);
  ASSERT_EQ(colorado.parts.size(), 1u);
  // The vertices in the file's order, the first repeated to close the ring.
  ASSERT_EQ(features[0].points.size(), utah.parts[0].size() + 1);
  for (std::size_t k = 0; k < utah.parts[0].size(); ++k) {
    EXPECT_NEAR(features[0].points[k].X, utah.parts[0][k].x, 1e-9) << k;
    EXPECT_NEAR(features[0].points[k].Y, utah.parts[0][k].y, 1e-9) << k;
  }
  for (const xyz_type& p : features[0].points) EXPECT_EQ(p.Z, 1000);
  for (const xyz_type& p : features[2].points) EXPECT_EQ(p.Z, 5000);
  for (const xyz_type& p : features[4].points) EXPECT_EQ(p.Z, 3000);
  // Colorado's label at the mean of its vertices, which lies inside the
  // state's box.
  EXPECT_NEAR(features[3].points[0].X, colorado.mean.x, 1e-9);
  EXPECT_NEAR(features[3].points[0].Y, colorado.mean.y, 1e-9);
  EXPECT_NEAR(features[3].points[0].Z, 5000, 1e-9);
  EXPECT_GT(colorado.mean.x, -109.1);
  EXPECT_LT(colorado.mean.x, -102);
  EXPECT_GT(colorado.mean.y, 36.9);
  EXPECT_LT(colorado.mean.y, 41.1);
  const std::string kml = document();
  // Smallest value magenta, largest red; the outline in the fill colour.
  EXPECT_NE(kml.find("<LineStyle>\r\n<color>FFFF00FF</color>"), std::string::npos);
  EXPECT_NE(kml.find("<PolyStyle>\r\n<color>FF0000FF</color>"), std::string::npos);
  EXPECT_EQ(Kml_Blocks(kml, "altitudeMode")[0], "absolute");
}

// Every state and the District of Columbia is shipped, and the countries
// under the names a user gives them: each file holds parts of at least
// three vertices within its place's box (widened by half a degree for the
// islands and the waters of lakes that the outlines take in); France holds its mainland and
// Corsica among its parts, and Fiji, astride the 180th meridian, keeps
// every longitude within -180 to 180.
TEST(PredefinedPolygonFiles, every_state_and_the_countries_are_shipped) {
  const struct {
    std::string file;
    double lon_min, lon_max, lat_min, lat_max;
  } places[] = {
      {"US_STATE_Alabama.xy", -89, -84, 30, 35.1},          {"US_STATE_Alaska.xy", -180, 180, 51, 72},
      {"US_STATE_Arizona.xy", -115, -109, 31.3, 37.1},      {"US_STATE_Arkansas.xy", -94.7, -89.6, 33, 36.6},
      {"US_STATE_California.xy", -124.5, -114.1, 32.5, 42.1}, {"US_STATE_Colorado.xy", -109.1, -102, 36.9, 41.1},
      {"US_STATE_Connecticut.xy", -73.8, -71.7, 40.9, 42.1}, {"US_STATE_Delaware.xy", -75.8, -75, 38.4, 39.9},
      {"US_STATE_District of Columbia.xy", -77.2, -76.9, 38.7, 39},
      {"US_STATE_Florida.xy", -87.7, -79.9, 24.4, 31.1},    {"US_STATE_Georgia.xy", -85.7, -80.8, 30.3, 35.1},
      {"US_STATE_Hawaii.xy", -178.5, -154.7, 18.8, 28.5},   {"US_STATE_Idaho.xy", -117.3, -111, 41.9, 49.1},
      {"US_STATE_Illinois.xy", -91.6, -87.4, 36.9, 42.6},   {"US_STATE_Indiana.xy", -88.1, -84.7, 37.7, 41.8},
      {"US_STATE_Iowa.xy", -96.7, -90.1, 40.3, 43.6},       {"US_STATE_Kansas.xy", -102.1, -94.5, 36.9, 40.1},
      {"US_STATE_Kentucky.xy", -89.6, -81.9, 36.4, 39.2},   {"US_STATE_Louisiana.xy", -94.1, -88.8, 28.8, 33.1},
      {"US_STATE_Maine.xy", -71.1, -66.9, 42.9, 47.5},      {"US_STATE_Maryland.xy", -79.5, -75, 37.8, 39.8},
      {"US_STATE_Massachusetts.xy", -73.6, -69.9, 41.2, 42.9}, {"US_STATE_Michigan.xy", -90.5, -82.1, 41.6, 48.4},
      {"US_STATE_Minnesota.xy", -97.3, -89.4, 43.4, 49.4},  {"US_STATE_Mississippi.xy", -91.7, -88, 30, 35.1},
      {"US_STATE_Missouri.xy", -95.8, -89, 35.9, 40.7},     {"US_STATE_Montana.xy", -116.1, -104, 44.3, 49.1},
      {"US_STATE_Nebraska.xy", -104.1, -95.3, 39.9, 43.1},  {"US_STATE_Nevada.xy", -120.1, -114, 35, 42.1},
      {"US_STATE_New Hampshire.xy", -72.6, -70.6, 42.6, 45.4}, {"US_STATE_New Jersey.xy", -75.6, -73.8, 38.9, 41.4},
      {"US_STATE_New Mexico.xy", -109.1, -103, 31.3, 37.1}, {"US_STATE_New York.xy", -79.8, -71.8, 40.4, 45.1},
      {"US_STATE_North Carolina.xy", -84.4, -75.4, 33.8, 36.6}, {"US_STATE_North Dakota.xy", -104.1, -96.5, 45.9, 49.1},
      {"US_STATE_Ohio.xy", -84.9, -78.8, 38.4, 43},       {"US_STATE_Oklahoma.xy", -103.1, -94.4, 33.6, 37.1},
      {"US_STATE_Oregon.xy", -124.7, -116.4, 41.9, 46.3},   {"US_STATE_Pennsylvania.xy", -80.6, -74.6, 39.7, 42.3},
      {"US_STATE_Rhode Island.xy", -71.9, -71.1, 41.1, 42.1}, {"US_STATE_South Carolina.xy", -83.4, -78.5, 32, 35.3},
      {"US_STATE_South Dakota.xy", -104.1, -96.4, 42.4, 46},  {"US_STATE_Tennessee.xy", -90.4, -81.6, 34.9, 36.7},
      {"US_STATE_Texas.xy", -106.7, -93.5, 25.8, 36.6},     {"US_STATE_Utah.xy", -114.1, -109, 36.9, 42.1},
      {"US_STATE_Vermont.xy", -73.5, -71.4, 42.7, 45.1},    {"US_STATE_Virginia.xy", -83.7, -75.2, 36.5, 39.5},
      {"US_STATE_Washington.xy", -124.9, -116.9, 45.5, 49.1}, {"US_STATE_West Virginia.xy", -82.7, -77.7, 37.2, 40.7},
      {"US_STATE_Wisconsin.xy", -92.9, -86.2, 42.4, 47.4},  {"US_STATE_Wyoming.xy", -111.1, -104, 40.9, 45.1},
      {"COUNTRY_France.xy", -5.2, 9.6, 41.3, 51.1},         {"COUNTRY_United States.xy", -180, 180, 18.8, 71.5},
      {"COUNTRY_Canada.xy", -141.1, -52.6, 41.6, 83.2},     {"COUNTRY_Brazil.xy", -74, -28.8, -33.8, 5.3},
      {"COUNTRY_Australia.xy", 112.9, 159.2, -54.8, -9.1},  {"COUNTRY_Fiji.xy", -180, 180, -21.1, -12.4},
  };
  const double margin = 0.5;
  for (const auto& place : places) {
    SCOPED_TRACE(place.file);
    const TShippedOutline outline = Shipped_Outline(place.file);
    ASSERT_FALSE(outline.parts.empty());
    for (const auto& part : outline.parts) {
      EXPECT_GE(part.size(), 3u);
      for (const xy_type& p : part) {
        EXPECT_GE(p.x, std::max(place.lon_min - margin, -180.0));
        EXPECT_LE(p.x, std::min(place.lon_max + margin, 180.0));
        EXPECT_GE(p.y, place.lat_min - margin);
        EXPECT_LE(p.y, place.lat_max + margin);
      }
    }
  }
  const TShippedOutline france = Shipped_Outline("COUNTRY_France.xy");
  bool corsica = false;
  for (const auto& part : france.parts)
    for (const xy_type& p : part) corsica = corsica || (p.x > 9 && p.y > 41.3 && p.y < 43.1);
  EXPECT_TRUE(corsica);
  EXPECT_GT(france.parts.size(), 1u);
}

// A polygon file of two parts and a part of two vertices: two polygons in
// the row's folder, the short part dropped, one label at the mean of every
// vertex. A place astride the 180th meridian is labelled at the mean of its
// vertices counted east of Greenwich, beside its parts instead of half a
// world away at longitude 0. A name without a file is listed and its row
// passed over; a name that leads out of the tables folder is not followed.
TEST_F(GeToolBatchTest, predefined_polygon_files_give_a_polygon_per_part_and_one_label) {
  const char* source = std::getenv("OV_TABLES");
  ASSERT_NE(source, nullptr);
  const fs::path tables = environment.root() / "Tables";
  fs::copy(source, tables, fs::copy_options::recursive);
  std::ofstream(tables / "COUNTRY_Islands.xy") << "0\t0\r\n1\t0\r\n1\t1\r\n-999\r\n5\t5\r\n6\t5\r\n6\t6\r\n5\t6\r\n"
                                                  "-999\r\n9\t9\r\n9\t8\r\n";
  std::ofstream(tables / "COUNTRY_Dateline.xy") << "179\t-17\r\n179.5\t-17\r\n179.5\t-16\r\n-999\t-999\r\n"
                                                    "-179.5\t-17\r\n-179\t-17\r\n-179\t-16\r\n";
  std::ofstream(environment.root() / "COUNTRY_Outside.xy") << "0\t0\r\n1\t0\r\n1\t1\r\n";
  environment.set("OV_TABLES", tables.string());
  write_sheet("Countries.ovDat", region_columns,
              {{"Islands", "1", "Atoll"}, {"Atlantis", "2", "Lost"}, {"../COUNTRY_Outside", "3", "Out"},
               {"Dateline", "4", "Date"}});
  const std::string predefined_lines =
          "DEFINE: PREDEF_POLY NAME_COLUMN 2\r\nDEFINE: PREDEF_POLY POLY_SCHEME 1\r\n"
          "DEFINE: PREDEF_POLY COLOR_SCHEME 1\r\nDEFINE: PREDEF_POLY FIXED_COLOR 65280\r\n"
          "DEFINE: PREDEF_POLY AUTO_PERIMETER No\r\nDEFINE: PREDEF_POLY PERIMETER_COLOR 16711680\r\n"
          "DEFINE: PREDEF_POLY PERIMETER_WIDTH 3\r\nDEFINE: PREDEF_POLY ELEVATION_SCHEME 1\r\n"
          "DEFINE: PREDEF_POLY OPACITY 50\r\nDEFINE: GE LABEL_INCLUDE Yes\r\nDEFINE: GE LABEL_COLUMN 4\r\n"
          "DEFINE: PREDEF_POLY POLYNAME_PREFIX No\r\nDEFINE: GE LAUNCH_GOOGLE_EARTH No\r\n";
  const ov_test::batch_result result = run("Countries.ovDat", predefined_lines, "ge_predef_poly_advanced");
  EXPECT_NE(result.errors.find("Unable to find " + (tables / "COUNTRY_Atlantis.xy").string() + " file.  Row#1"),
            std::string::npos)
      << result.errors;
  EXPECT_NE(result.errors.find("COUNTRY_../COUNTRY_Outside.xy file.  Row#2"), std::string::npos) << result.errors;
  // The failed run keeps no package; the outlines that are found give it.
  EXPECT_FALSE(fs::exists(package()));
  write_sheet("Countries.ovDat", region_columns, {{"Islands", "1", "Atoll"}, {"Dateline", "4", "Date"}});
  const ov_test::batch_result kept = run("Countries.ovDat", predefined_lines, "ge_predef_poly_advanced");
  ASSERT_EQ(kept.exit_code, 0) << kept.errors;
  ASSERT_TRUE(fs::exists(package()));
  const auto features = kml_test::Read_With_Ogr(package());
  std::vector<std::string> names;
  for (const auto& f : features) names.push_back(f.name + " " + f.geometry_kind);
  EXPECT_EQ(names, (std::vector<std::string>{"Islands POLYGON", "Islands POLYGON", "Atoll POINT", "Dateline POLYGON",
                                             "Dateline POLYGON", "Date POINT"}));
  ASSERT_EQ(features.size(), 6u);
  EXPECT_NEAR(features[5].points[0].X, (179 + 179.5 + 179.5 + 180.5 + 181 + 181) / 6.0 - 360, 1e-9);
  EXPECT_NEAR(features[5].points[0].Y, -50 / 3.0, 1e-9);
  EXPECT_EQ(features[1].points[2].X, 6);
  EXPECT_EQ(features[1].points[2].Y, 6);
  EXPECT_NEAR(features[2].points[0].X, (0 + 1 + 1 + 5 + 6 + 6 + 5 + 9 + 9) / 9.0, 1e-9);
  EXPECT_NEAR(features[2].points[0].Y, (0 + 0 + 1 + 5 + 5 + 6 + 6 + 9 + 8) / 9.0, 1e-9);
  const std::string kml = document();
  EXPECT_NE(kml.find("<LineStyle>\r\n<color>80FF0000</color>\r\n<width>3</width>"),
            std::string::npos);
  EXPECT_NE(kml.find("<PolyStyle>\r\n<color>8000FF00</color>"), std::string::npos);
  EXPECT_EQ(Kml_Blocks(kml, "altitudeMode")[0], "clampToGround");
}

}  // namespace
