// Predefined polygons (ge_predef_poly_simple, ge_predef_poly_advanced) run
// by the built program from scripts: the shipped state outlines, and polygon
// files of a tables folder of the test's own; the packages read back by OGR
// and checked by value.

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

// The simple form over the shipped US states: the value's spectrum colour,
// the polygon raised from the lowest altitude (smallest value) to the
// highest (largest), outlined in its fill colour, and a label
// "name(value)" at the mean of the file's vertices.
TEST_F(GeToolBatchTest, predefined_states_take_their_colour_height_and_label_from_the_value) {
  write_sheet("States.ovDat", region_columns, {{"Utah", "10"}, {"colorado", "30"}});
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
                                             "colorado(30) POINT"}));
  ASSERT_EQ(features.size(), 4u);
  ASSERT_EQ(features[0].points.size(), 7u);
  EXPECT_NEAR(features[0].points[4].X, -111.05, 1e-12);
  EXPECT_NEAR(features[0].points[4].Y, 42, 1e-12);
  for (const xyz_type& p : features[0].points) EXPECT_EQ(p.Z, 1000);
  for (const xyz_type& p : features[2].points) EXPECT_EQ(p.Z, 5000);
  // The label of Colorado at the mean of its four corners.
  EXPECT_NEAR(features[3].points[0].X, (-109.05 - 102.05) / 2, 1e-9);
  EXPECT_NEAR(features[3].points[0].Y, 39, 1e-9);
  EXPECT_NEAR(features[3].points[0].Z, 5000, 1e-9);
  const std::string kml = document();
  // Smallest value magenta, largest red; the outline in the fill colour.
  EXPECT_NE(kml.find("<LineStyle>\r\n<color>FFFF00FF</color>"), std::string::npos);
  EXPECT_NE(kml.find("<PolyStyle>\r\n<color>FF0000FF</color>"), std::string::npos);
  EXPECT_EQ(Kml_Blocks(kml, "altitudeMode")[0], "absolute");
}

// A polygon file of two parts and a part of two vertices: two polygons in
// the row's folder, the short part dropped, one label at the mean of every
// vertex. A name without a file is listed and its row passed over; a name
// that leads out of the tables folder is not followed.
TEST_F(GeToolBatchTest, predefined_polygon_files_give_a_polygon_per_part_and_one_label) {
  const char* source = std::getenv("OV_TABLES");
  ASSERT_NE(source, nullptr);
  const fs::path tables = environment.root() / "Tables";
  fs::copy(source, tables, fs::copy_options::recursive);
  std::ofstream(tables / "COUNTRY_Islands.xy") << "0\t0\r\n1\t0\r\n1\t1\r\n-999\r\n5\t5\r\n6\t5\r\n6\t6\r\n5\t6\r\n"
                                                  "-999\r\n9\t9\r\n9\t8\r\n";
  std::ofstream(environment.root() / "COUNTRY_Outside.xy") << "0\t0\r\n1\t0\r\n1\t1\r\n";
  environment.set("OV_TABLES", tables.string());
  write_sheet("Countries.ovDat", region_columns,
              {{"Islands", "1", "Atoll"}, {"Atlantis", "2", "Lost"}, {"../COUNTRY_Outside", "3", "Out"}});
  const ov_test::batch_result result =
      run("Countries.ovDat",
          "DEFINE: PREDEF_POLY NAME_COLUMN 2\r\nDEFINE: PREDEF_POLY POLY_SCHEME 1\r\n"
          "DEFINE: PREDEF_POLY COLOR_SCHEME 1\r\nDEFINE: PREDEF_POLY FIXED_COLOR 65280\r\n"
          "DEFINE: PREDEF_POLY AUTO_PERIMETER No\r\nDEFINE: PREDEF_POLY PERIMETER_COLOR 16711680\r\n"
          "DEFINE: PREDEF_POLY PERIMETER_WIDTH 3\r\nDEFINE: PREDEF_POLY ELEVATION_SCHEME 1\r\n"
          "DEFINE: PREDEF_POLY OPACITY 50\r\nDEFINE: GE LABEL_INCLUDE Yes\r\nDEFINE: GE LABEL_COLUMN 4\r\n"
          "DEFINE: PREDEF_POLY POLYNAME_PREFIX No\r\nDEFINE: GE LAUNCH_GOOGLE_EARTH No\r\n",
          "ge_predef_poly_advanced");
  EXPECT_NE(result.errors.find("Unable to find " + (tables / "COUNTRY_Atlantis.xy").string() + " file.  Row#1"),
            std::string::npos)
      << result.errors;
  EXPECT_NE(result.errors.find("COUNTRY_../COUNTRY_Outside.xy file.  Row#2"), std::string::npos) << result.errors;
  ASSERT_TRUE(fs::exists(package()));
  const auto features = kml_test::Read_With_Ogr(package());
  std::vector<std::string> names;
  for (const auto& f : features) names.push_back(f.name + " " + f.geometry_kind);
  EXPECT_EQ(names, (std::vector<std::string>{"Islands POLYGON", "Islands POLYGON", "Atoll POINT"}));
  ASSERT_EQ(features.size(), 3u);
  EXPECT_EQ(features[1].points[2].X, 6);
  EXPECT_EQ(features[1].points[2].Y, 6);
  EXPECT_NEAR(features[2].points[0].X, (0 + 1 + 1 + 5 + 6 + 6 + 5 + 9 + 9) / 9.0, 1e-9);
  EXPECT_NEAR(features[2].points[0].Y, (0 + 0 + 1 + 5 + 5 + 6 + 6 + 9 + 8) / 9.0, 1e-9);
  const std::string kml = document();
  EXPECT_NE(kml.find("<LineStyle>\r\n<color>80FF0000</color>\r\n<width>3.00000000000000E+0000</width>"),
            std::string::npos);
  EXPECT_NE(kml.find("<PolyStyle>\r\n<color>8000FF00</color>"), std::string::npos);
  EXPECT_EQ(Kml_Blocks(kml, "altitudeMode")[0], "clampToGround");
}

}  // namespace
