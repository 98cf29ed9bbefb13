// Survey to points (ge_survey_to_points) run by the built program from a
// script: the stations the legs reach from the known ones as placemarks,
// read back by OGR and checked by value.

#include <algorithm>
#include <string>
#include <vector>

#include "kml/ge_tool_batch_fixture.h"

namespace {

using kml_test::GeToolBatchTest;

// Columns: 2 point number, 3 longitude, 4 latitude, 5 description, 6 from,
// 7 to, 8 bearing, 9 distance (feet).
const std::vector<kml_test::TSheetColumn> survey_columns = {
    {"Point"}, {"Lon", ctXY, XY_DD}, {"Lat", ctXY, XY_DD}, {"Description"},
    {"From"},  {"To"},               {"Bearing"},         {"Distance", ctZValue, Linear_Feet}};

const std::string survey_lines =
    "DEFINE: GE_SURVEY_TO_POINTS POINT_NUMBER_COLUMN 2\r\nDEFINE: GE_SURVEY_TO_POINTS X_COLUMN 3\r\n"
    "DEFINE: GE_SURVEY_TO_POINTS Y_COLUMN 4\r\nDEFINE: GE_SURVEY_TO_POINTS DESCRIPTION_COLUMN 5\r\n"
    "DEFINE: GE_SURVEY_TO_POINTS SURVEY_FROM_COLUMN 6\r\nDEFINE: GE_SURVEY_TO_POINTS SURVEY_TO_COLUMN 7\r\n"
    "DEFINE: GE_SURVEY_TO_POINTS SURVEY_BEARING_COLUMN 8\r\n"
    "DEFINE: GE_SURVEY_TO_POINTS SURVEY_DISTANCE_COLUMN 9\r\nDEFINE: GE LAUNCH_GOOGLE_EARTH No\r\n";

// 1000 m and 500 m in feet.
const std::string km = "3280.839895", half_km = "1640.4199475";
// Degrees of longitude in 1000 m due east at latitude 40, and of latitude
// in 500 m, on the destination sphere of 6378206 m.
constexpr double east_1000_at_40 = 0.0117265463, north_500 = 0.0044915278;

// The chain 1-2-3-4 due east from known station 1, its legs in reverse
// order; station 6 500 m south of known 5 (the leg runs from 6 to 5 due
// north); station 7 reached by no leg and station 3 without a row of its
// own. Every placed station is one placemark, in number order, named with
// its description; station 7 is left out.
TEST_F(GeToolBatchTest, survey_stations_become_placemarks_where_the_legs_place_them) {
  write_sheet("Survey.ovDat", survey_columns,
              {{"1", "-105", "40", "Corner", "3", "4", "90", km},
               {"2", "", "", "Fence", "2", "3", "90", km},
               {"5", "-104.9", "40.1", "Pit", "1", "2", "90", km},
               {"7", "", "", "Lost", "6", "5", "0", half_km}});
  const ov_test::batch_result result =
      run("Survey.ovDat", survey_lines + "DEFINE: GE_SURVEY_TO_POINTS INCLUDE_DESCRIPTIONS Yes\r\n",
          "ge_survey_to_points");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const auto features = kml_test::Read_With_Ogr(package());
  std::vector<std::string> names;
  for (const auto& f : features) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{"1:Corner", "2:Fence", "3:", "4:", "5:Pit", "6:"}));
  ASSERT_EQ(features.size(), 6u);
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k + 1);
    EXPECT_NEAR(features[k].points[0].X, -105 + k * east_1000_at_40, 1e-7);
    EXPECT_NEAR(features[k].points[0].Y, 40, 1e-5);
  }
  EXPECT_NEAR(features[4].points[0].X, -104.9, 1e-12);
  EXPECT_NEAR(features[5].points[0].X, -104.9, 1e-9);
  EXPECT_NEAR(features[5].points[0].Y, 40.1 - north_500, 1e-8);
  const std::string kml = document();
  EXPECT_EQ(kml_test::Kml_Blocks(kml, "altitudeMode"), std::vector<std::string>(6, "clampToGround"));
  EXPECT_NE(kml.find("<name>Survey Points</name>"), std::string::npos);
}

// Without station numbers nothing can be placed: the command fails and no
// package is written. A distance column without units cannot be read in
// metres: the command fails too.
TEST_F(GeToolBatchTest, a_survey_without_station_numbers_or_distance_units_fails_without_a_package) {
  write_sheet("Empty.ovDat", survey_columns, {{"", "-105", "40", "Corner"}, {"0", "-104", "41", "Pit"}});
  ov_test::batch_result result = run("Empty.ovDat", survey_lines, "ge_survey_to_points");
  EXPECT_NE(result.exit_code, 0);
  EXPECT_NE(result.errors.find("no station numbers"), std::string::npos) << result.errors;
  EXPECT_FALSE(std::filesystem::exists(package()));

  std::vector<kml_test::TSheetColumn> no_units = survey_columns;
  no_units.back().unit = Units_Undefined;
  no_units.back().type = ctText;
  write_sheet("NoUnits.ovDat", no_units, {{"1", "-105", "40", "Corner", "1", "2", "90", "1000"}});
  result = run("NoUnits.ovDat", survey_lines, "ge_survey_to_points");
  EXPECT_NE(result.exit_code, 0);
  EXPECT_FALSE(std::filesystem::exists(package()));
}

// Columns: 2 point number, 3 longitude, 4 latitude, 5 description, 6 from,
// 7 to, 8 bearing, 9 distance (metres), 10 polygon name, 11 colour, 12 to
// 15 the polygon's four stations.
const std::vector<kml_test::TSheetColumn> parcel_survey_columns = {
    {"Point"}, {"Lon", ctXY, XY_DD}, {"Lat", ctXY, XY_DD}, {"Description"}, {"From"}, {"To"}, {"Bearing"},
    {"Distance", ctZValue, Linear_Meters}, {"Name"}, {"Colour"}, {"V1"}, {"V2"}, {"V3"}, {"V4"}};

// Station 1 known; 2 100 m east of it and 3 100 m north of 2, their shots in
// reverse order; 6 100 m north of 1 from a shot to the known station 1
// (from 6 to 1 due south). Station 5 has longitude 0 and counts as unknown.
// "Lot" is drawn through 1, 2, 3, 6 with its caption at their mean; "Far"
// names a station past the largest number and is skipped; "Gap" names the
// unplaced station 5 and is left out with a line in the error summary.
TEST_F(GeToolBatchTest, survey_polygons_are_parcels_through_their_located_stations) {
  write_sheet("Parcels.ovDat", parcel_survey_columns,
              {{"1", "-105", "40", "Corner", "2", "3", "0", "100", "Lot", "255", "1", "2", "3", "6"},
               {"5", "0", "40", "", "1", "2", "90", "100", "Far", "255", "1", "2", "3", "9"},
               {"", "", "", "", "6", "1", "180", "100", "Gap", "255", "1", "2", "3", "5"}});
  std::string lines = "DEFINE: QMAP GE_TITLES Yes\r\nDEFINE: QMAP GE_PERIMETER No\r\nDEFINE: QMAP OPACITY 100\r\n"
                      "DEFINE: GE LAUNCH_GOOGLE_EARTH No\r\n";
  const char* keys[] = {"POINT_NUMBER_COLUMN", "X_COLUMN", "Y_COLUMN", "DESCRIPTION_COLUMN", "SURVEY_FROM_COLUMN",
                        "SURVEY_TO_COLUMN", "SURVEY_BEARING_COLUMN", "SURVEY_DISTANCE_COLUMN", "POLYGON_NAME_COLUMN",
                        "POLYGON_COLOR_COLUMN", "POLYGON_VERTEX_1_COLUMN", "POLYGON_VERTEX_2_COLUMN",
                        "POLYGON_VERTEX_3_COLUMN", "POLYGON_VERTEX_4_COLUMN"};
  for (int k = 0; k < 14; ++k)
    lines += "DEFINE: GE_SURVEY_TO_POLYGONS " + std::string(keys[k]) + " " + std::to_string(k + 2) + "\r\n";
  const ov_test::batch_result result = run("Parcels.ovDat", lines, "ge_survey_to_polygons");
  EXPECT_NE(result.errors.find("Polygon \"Gap\" (row 3) names a station that no survey shot reaches"),
            std::string::npos)
      << result.errors;
  // The failed run keeps no package; without "Gap" the parcels are drawn.
  EXPECT_FALSE(std::filesystem::exists(package()));
  write_sheet("Parcels.ovDat", parcel_survey_columns,
              {{"1", "-105", "40", "Corner", "2", "3", "0", "100", "Lot", "255", "1", "2", "3", "6"},
               {"5", "0", "40", "", "1", "2", "90", "100", "Far", "255", "1", "2", "3", "9"},
               {"", "", "", "", "6", "1", "180", "100", "", "", "", "", "", ""}});
  const ov_test::batch_result kept = run("Parcels.ovDat", lines, "ge_survey_to_polygons");
  ASSERT_TRUE(std::filesystem::exists(package())) << kept.errors;
  const auto features = kml_test::Read_With_Ogr(package());
  std::vector<std::string> names;
  for (const auto& f : features) names.push_back(f.name + " " + f.geometry_kind);
  EXPECT_EQ(names, (std::vector<std::string>{"Lot POINT", "Lot POLYGON"}));
  ASSERT_EQ(features.size(), 2u);
  const double east = 100 * 0.0117265463 / 1000, north = 100 * 0.0089830557 / 1000;
  const double corners[4][2] = {{-105, 40}, {-105 + east, 40}, {-105 + east, 40 + north}, {-105, 40 + north}};
  ASSERT_GE(features[1].points.size(), 4u);
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(features[1].points[k].X, corners[k][0], 1e-8);
    EXPECT_NEAR(features[1].points[k].Y, corners[k][1], 1e-8);
  }
  EXPECT_NEAR(features[0].points[0].X, -105 + east / 2, 1e-8);
  EXPECT_NEAR(features[0].points[0].Y, 40 + north / 2, 1e-8);
  // With the outline off the parcel is outlined in its fill colour.
  EXPECT_NE(document().find("<LineStyle>\r\n<color>FF0000FF</color>"), std::string::npos);
}

}  // namespace
