// The measuring commands run by the built program from scripts, on a
// project in local metres: the changed datasheet is kept in GENERAL
// DATASHEET_OUTPUT and the reports in GENERAL REPORT_OUTPUT, and both are
// read back by value.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "coords/coordinate_converter.h"
#include "coords/coords_fixture.h"
#include "core/program_variables.h"
#include "core/text_conversions.h"
#include "measure_sheets.h"
#include "platform/mem_ini_file.h"
#include "support/batch_program.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;
using ov_test::Fill_Sheet;

// The tests share one pattern: sheet_file writes the input, run starts the program on a generated
// script, and output or report opens what it left. The files sit in the fixture's own Site folder,
// and script lines name them without a path.
class MeasuresBatchTest : public ::testing::Test {
 protected:
  ov_test::ScopedEnvironment environment;
  // Built from environment.root(), so environment has to stay declared above it: members are
  // initialised in the order of their declaration.
  fs::path site = environment.root() / "Site";

  void SetUp() override {
    fs::create_directories(site);
    // Nothing here creates none.conf; the variable names a path inside the test's own folder.
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
    // Loading a datasheet notes its name in the settings: the reader's own.
    Project_INI = std::make_unique<platform::TMemIniFile>(environment.root() / "reader.ini");
  }
  // Runs before the fixture's members are destroyed, so the settings object that names reader.ini
  // is gone before environment is. Project_INI is global and would otherwise outlive the test.
  void TearDown() override { Project_INI.reset(); }
  // Fill_Sheet starts at column 2, so the first listed column is number 2 in the scripts. A row
  // may list fewer cells than there are columns; the rest stay empty. Call this before run, whose
  // script opens the file by name.
  void sheet_file(const std::string& name, const std::vector<ov_test::sheet_column>& columns,
                  const std::vector<std::vector<std::string>>& rows) {
    TSuperGrid sheet(Generic_Personality);
    Fill_Sheet(sheet, columns, rows);
    sheet.XML_Save((site / name).string(), false);
  }
  // Runs the lines after the project's units and the datasheet; the run must
  // end without an error.
  void run(const std::string& sheet, const std::string& lines) {
    // The stream is a temporary: it is destroyed at the end of this statement, which flushes and
    // closes Run.ocl before the program is started. A named stream would still hold the file open,
    // perhaps with text unwritten. The units and the refresh come ahead of the datasheet, and the
    // caller's commands come last.
    std::ofstream(site / "Run.ocl") << ov_test::Metres_Units_Script << "EXECUTE: refresh_database\r\nDATASHEET: " << sheet
                                    << "\r\n"
                                    << lines;
    const ov_test::batch_result result = ov_test::Run_Program_Script(site / "Run.ocl", 300000);
    // A fatal failure here returns from run, not from the calling test, which goes on to its own
    // reads and may report further failures. The first message is then the one to look at.
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exit_code, 0) << result.errors;
  }
  // A failed load is recorded but the sheet is still returned, so callers can dereference the
  // result without a null check. Loading needs the Project_INI made in SetUp.
  std::unique_ptr<TSuperGrid> output(const std::string& name) {
    auto sheet = std::make_unique<TSuperGrid>(Generic_Personality);
    EXPECT_TRUE(sheet->XML_Load((site / name).string())) << name;
    return sheet;
  }
  // The expected texts contain \r\n, so line endings are part of what the tests compare.
  std::string report(const std::string& name) { return ov_test::read_file(site / name); }
};

// Counts data rows from 1, leaving out the title and units rows above them. An unfilled cell comes
// back as an empty string, which the tests use to show that nothing was written.
std::vector<std::string> cells(const TSuperGrid& sheet, std::int32_t column, std::int32_t count) {
  return ov_test::Column_Cells(sheet, column, count);
}

// The column tools: the statistics report, a column rescaled into 0 to 10,
// standard scores and both random columns over rows 2 to 4.
TEST_F(MeasuresBatchTest, column_statistics_and_transforms) {
  // Eight values with sum 40, so the mean is 5. The middle two in order are 4 and 5, giving the
  // median 4.5. The squared deviations are 9 + 1 + 1 + 1 + 0 + 0 + 4 + 16 = 32.
  sheet_file("Grades.ovDat", {{"Grade", Units_Undefined}}, {{"2"}, {"4"}, {"4"}, {"4"}, {"5"}, {"5"}, {"7"}, {"9"}});
  // One script runs five commands on one sheet. The four that write get separate output columns, 3
  // to 6, so no result overwrites another or the grades in column 2.
  run("Grades.ovDat",
      "DEFINE: GENERAL REPORT_OUTPUT Stats.txt\r\n"
      "DEFINE: GENERAL DATASHEET_OUTPUT Result.ovDat\r\n"
      "DEFINE: UNIVARIATE INPUT_COLUMN 2\r\nDEFINE: UNIVARIATE PRIMARY_TITLE Grades of pit 4\r\n"
      "EXECUTE: univariate\r\n"
      "DEFINE: NORMALIZE_COLUMN INPUT_COLUMN 2\r\nDEFINE: NORMALIZE_COLUMN OUTPUT_COLUMN 3\r\n"
      "DEFINE: NORMALIZE_COLUMN MIN_VALUE 0\r\nDEFINE: NORMALIZE_COLUMN MAX_VALUE 10\r\n"
      "DEFINE: NORMALIZE_COLUMN DECIMALS 2\r\nEXECUTE: normalize_column\r\n"
      "DEFINE: STANDARDIZE_COLUMN INPUT_COLUMN 2\r\nDEFINE: STANDARDIZE_COLUMN OUTPUT_COLUMN 4\r\n"
      "DEFINE: STANDARDIZE_COLUMN DECIMALS 4\r\nEXECUTE: standardize_column\r\n"
      "DEFINE: RANDOM_COLUMN OUTPUT_COLUMN 5\r\nDEFINE: RANDOM_COLUMN STARTING_ROW 2\r\n"
      "DEFINE: RANDOM_COLUMN ENDING_ROW 4\r\nDEFINE: RANDOM_COLUMN MIN_VALUE 100\r\n"
      "DEFINE: RANDOM_COLUMN MAX_VALUE 101\r\nEXECUTE: col_random_complete\r\n"
      "DEFINE: RANDOM_NORMAL_COLUMN OUTPUT_COLUMN 6\r\nDEFINE: RANDOM_NORMAL_COLUMN STARTING_ROW 2\r\n"
      "DEFINE: RANDOM_NORMAL_COLUMN ENDING_ROW 4\r\nEXECUTE: col_random_normalized\r\n");
  const std::string stats = report("Stats.txt");
  // rfind with position 0 can match at the start alone, so this checks that the report begins with
  // the title, with nothing before it.
  EXPECT_EQ(stats.rfind("Grades of pit 4\r\nUnivariate Statistics:\r\n", 0), 0u) << stats;
  EXPECT_NE(stats.find("   Mean .................................... 5.0\r\n"), std::string::npos) << stats;
  EXPECT_NE(stats.find("   Median .................................. 4.5\r\n"), std::string::npos) << stats;
  const std::unique_ptr<TSuperGrid> loaded = output("Result.ovDat");
  const TSuperGrid& sheet = *loaded;
  // The value less the minimum 2, over the range 7, times 10: 4 gives 20 / 7 = 2.857, written
  // 2.86, and 9 gives 10.0.
  EXPECT_EQ(cells(sheet, 3, 8),
            (std::vector<std::string>{"0.0", "2.86", "2.86", "2.86", "4.29", "4.29", "7.14", "10.0"}));
  // Mean 5, sample deviation sqrt(32 / 7).
  EXPECT_EQ(cells(sheet, 4, 8), (std::vector<std::string>{"-1.4031", "-0.4677", "-0.4677", "-0.4677", "0.0", "0.0",
                                                          "0.9354", "1.8708"}));
  // Five cells are read though three are filled: index k is data row k + 1, so index 0 and index 4
  // are the rows just outside 2 to 4.
  const std::vector<std::string> uniform = cells(sheet, 5, 5), normal = cells(sheet, 6, 5);
  EXPECT_EQ(uniform[0], "");
  EXPECT_EQ(uniform[4], "");
  EXPECT_EQ(normal[0], "");
  for (int k = 1; k <= 3; ++k) {
    // The fallback -1 lies outside 100 to 101, so a cell that is empty or not a number fails the
    // range check too. Both ends are allowed because the cell holds a rounded value.
    const double v = Text_To_Real_Def(uniform[static_cast<std::size_t>(k)], -1);
    EXPECT_TRUE(v >= 100 && v <= 101) << uniform[static_cast<std::size_t>(k)];
    // A normal value has no bounds to test against, so here it is enough that the cell was filled.
    EXPECT_FALSE(normal[static_cast<std::size_t>(k)].empty());
  }
}

// Pairwise distances of three points with elevations; a fourth lies
// outside the spatial filter and counts nowhere.
TEST_F(MeasuresBatchTest, point_distance_statistics) {
  // The third point is the one to be dropped. The second and fourth share X and Y, which gives one
  // pair with no horizontal distance, and the first two share an elevation, which gives one pair
  // with no vertical distance.
  sheet_file("Points.ovDat", {{"X", XY_LCS_Meters}, {"Y", XY_LCS_Meters}, {"Z", Linear_Meters}},
             {{"0", "0", "0"}, {"30", "40", "0"}, {"1000", "0", "0"}, {"30", "40", "20"}});
  // Just the X limits are switched on: 0 and 30 lie within -10 to 100, and 1000 does not. Three
  // points remain, which make three pairs.
  run("Points.ovDat",
      "DEFINE: GENERAL REPORT_OUTPUT Distances.txt\r\n"
      "DEFINE: SPATIAL_FILTER ACTIVE Yes\r\nDEFINE: SPATIAL_FILTER X_FILTER Yes\r\n"
      "DEFINE: SPATIAL_FILTER X_MIN -10\r\nDEFINE: SPATIAL_FILTER X_MAX 100\r\n"
      "DEFINE: POINT_DISTANCE_STATS X_COLUMN 2\r\nDEFINE: POINT_DISTANCE_STATS Y_COLUMN 3\r\n"
      "DEFINE: POINT_DISTANCE_STATS INCLUDE_Z Yes\r\nDEFINE: POINT_DISTANCE_STATS Z_COLUMN 4\r\n"
      "EXECUTE: point_distance_stats\r\n");
  // The longest pair is sqrt(30² + 40² + 20²) = 53.85, and the average is (50 + 53.85 + 20) / 3 =
  // 41.28. The populations count distances above zero, hence 2 of the 3 pairs in both the
  // horizontal and the vertical part. Azimuth 36.9 is atan(30 / 40) from north.
  const std::string text = report("Distances.txt");
  // 3D: 50, 53.85 and 20; horizontal 50 and 50 (the third pair is above
  // the second); vertical 20 and 20.
  for (const char* part :
       {"Point Combinations ... 3 Points\r\n", "3D Distance:\r\n\r\n   Minimum ........... 20.0 Meters\r\n"
                                               "   Maximum ........... 53.85 Meters\r\n"
                                               "   Average ........... 41.28 Meters\r\n"
                                               "   Average Minimum ... 23.33 Meters\r\n",
        "Horizontal Distance:\r\n\r\n   Population (D>0) .. 2 Points\r\n   Minimum ........... 50.0 Meters\r\n",
        "Vertical Distance:\r\n\r\n   Population (D>0) .. 2 Points\r\n   Minimum ........... 20.0 Meters\r\n",
        "Azimuth:\r\n\r\n   Minimum ........... 0.0 Degrees\r\n   Maximum ........... 36.9 Degrees\r\n"})
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}

// Segment measures in plan and in 3D written into the sheet.
TEST_F(MeasuresBatchTest, line_segment_measures) {
  // The first segment is a 3-4-12 box diagonal, the second runs level and due west for 10 m.
  // Elevations stand between the plan coordinates, so X2 is column 5, not 4.
  sheet_file("Segments.ovDat",
             {{"X1", XY_LCS_Meters}, {"Y1", XY_LCS_Meters}, {"Z1", Linear_Meters}, {"X2", XY_LCS_Meters},
              {"Y2", XY_LCS_Meters}, {"Z2", Linear_Meters}},
             {{"0", "0", "0", "3", "4", "12"}, {"10", "10", "5", "0", "10", "5"}});
  // The plan command is told to skip the elevation columns and writes to 8 and 9; the 3D command
  // writes to 10 to 18. The 3D command is given no input columns, so this test also depends on its
  // defaults being columns 2 to 7 in the order of the sheet.
  run("Segments.ovDat",
      "DEFINE: GENERAL DATASHEET_OUTPUT Measured.ovDat\r\n"
      "DEFINE: LINESTAT X1_COLUMN 2\r\nDEFINE: LINESTAT Y1_COLUMN 3\r\nDEFINE: LINESTAT X2_COLUMN 5\r\n"
      "DEFINE: LINESTAT Y2_COLUMN 6\r\nDEFINE: LINESTAT BEARING_COLUMN 8\r\nDEFINE: LINESTAT LENGTH_COLUMN 9\r\n"
      "DEFINE: LINESTAT LENGTH_UNITS Feet\r\nDEFINE: LINESTAT COMPUTE_MIDPOINTS No\r\n"
      "EXECUTE: linestat\r\n"
      "DEFINE: LINESTAT3D BEARING_COLUMN 10\r\nDEFINE: LINESTAT3D BIDIRECTIONAL_COLUMN 11\r\n"
      "DEFINE: LINESTAT3D INCLINATION_COLUMN 12\r\nDEFINE: LINESTAT3D LENGTH_COLUMN 13\r\n"
      "DEFINE: LINESTAT3D HLENGTH_COLUMN 14\r\nDEFINE: LINESTAT3D VLENGTH_COLUMN 15\r\n"
      "DEFINE: LINESTAT3D MIDPOINT_X_COLUMN 16\r\nDEFINE: LINESTAT3D MIDPOINT_Y_COLUMN 17\r\n"
      "DEFINE: LINESTAT3D MIDPOINT_Z_COLUMN 18\r\nEXECUTE: linestat3d\r\n");
  const std::unique_ptr<TSuperGrid> loaded = output("Measured.ovDat");
  const TSuperGrid& sheet = *loaded;
  // Bearings run clockwise from north: atan(3 / 4) = 36.9 for the first segment, and due west is
  // 270.
  EXPECT_EQ(cells(sheet, 8, 2), (std::vector<std::string>{"36.9", "270.0"}));
  // The project is in metres but the lengths were asked for in feet: 5 / 0.3048 = 16.404 and 10 /
  // 0.3048 = 32.808, rounded to two decimals with the trailing zero dropped.
  EXPECT_EQ(cells(sheet, 9, 2), (std::vector<std::string>{"16.4", "32.81"}));
  EXPECT_EQ(sheet.ColUnit(9), Linear_Feet);
  // 3D from column 10: bearing, folded bearing, inclination, the three
  // lengths and the midpoint.
  const std::vector<std::vector<std::string>> expected = {
      {"36.9", "270.0"}, {"36.9", "90.0"}, {"67.4", "0.0"}, {"13.0", "10.0"}, {"5.0", "10.0"},
      {"12.0", "0.0"},   {"1.5", "5.0"},   {"2.0", "10.0"}, {"6.0", "5.0"}};
  // In the first row the length is sqrt(9 + 16 + 144) = 13, its horizontal part 5, its vertical
  // part 12, and the inclination atan(12 / 5) = 67.4. The bearing 270 folds to 90 by taking off
  // 180.
  for (std::int32_t k = 0; k < 9; ++k) EXPECT_EQ(cells(sheet, 10 + k, 2), expected[static_cast<std::size_t>(k)]) << k;
  EXPECT_EQ(sheet.Cells(18, 0), "Midpoint-Z");
}

// A layer 2 m thick over a triangle of 5,000 square metres, in a project
// that reports mass in tonnes.
TEST_F(MeasuresBatchTest, volume_and_mass_from_thicknesses) {
  // The first three points are the corners of the triangle. The fourth lies on its long side, so
  // it would leave the area alone, but its thickness of 9 would raise the volume if the filter let
  // it through.
  sheet_file("Thickness.ovDat", {{"X", XY_LCS_Meters}, {"Y", XY_LCS_Meters}, {"Thickness", Linear_Meters}},
             {{"0", "0", "2"}, {"100", "0", "2"}, {"0", "100", "2"}, {"50", "50", "9"}});
  // The old Mass_Units row is deleted before the new one is inserted, so the item has a single
  // value. The refresh in run came before this change, hence a second one ahead of the
  // calculation.
  run("Thickness.ovDat",
      "SQL:\r\nDELETE FROM [ProjectInfo] WHERE [Category] = 'Units' AND [Item] = 'Mass_Units'\r\nSQL-END:\r\n"
      "SQL:\r\nINSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('Units', 'Mass_Units', 'Mass_Tonnes')\r\n"
      "SQL-END:\r\nEXECUTE: refresh_database\r\n"
      "DEFINE: GENERAL REPORT_OUTPUT Volume.txt\r\n"
      "DEFINE: EZVOLUME THICKNESS_FILTER Yes\r\nDEFINE: EZVOLUME MIN_THICKNESS_FILTER 1\r\n"
      "DEFINE: EZVOLUME MAX_THICKNESS_FILTER 5\r\nDEFINE: EZVOLUME THICKNESS_FILTER_UNITS Meters\r\n"
      "DEFINE: EZVOLUME DENSITY_FACTOR 2.5\r\nDEFINE: EZVOLUME DENSITY_UNITS Grams Per Cubic Centimeter\r\n"
      "EXECUTE: ezvolume\r\n");
  // 5,000 square metres times 2 m is 10,000 cubic metres, and at 2.5 grams per cubic centimetre,
  // which is 2.5 tonnes per cubic metre, 25,000 tonnes. Reports group thousands with commas,
  // unlike sheet cells.
  const std::string text = report("Volume.txt");
  for (const char* part : {"   Volume .............................. 10,000.0 Cubic Meters\r\n",
                           "   Mass ................................ 25,000.0 Tonnes\r\n",
                           "   Total Points Used For Calculation ... 3\r\n",
                           "   Points Removed By Filter ......... 1\r\n"})
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}

// Decimal degrees into UTM metres of zone 13 on datum 22, as the
// single-point conversion gives them, in columns of the UTM unit.
TEST_F(MeasuresBatchTest, bulk_coordinate_conversion) {
  // The wells lie on either side of 105 W, the central meridian of UTM zone 13, so the eastings
  // fall both below and above 500,000.
  sheet_file("Wells.ovDat", {{"Longitude", XY_DD}, {"Latitude", XY_DD}},
             {{"-105.2", "39.1"}, {"-104.75", "40.5"}});
  // Type 0 is decimal degrees and type 11 is UTM metres. The results go to columns 4 and 5, beside
  // the input.
  run("Wells.ovDat",
      "DEFINE: GENERAL DATASHEET_OUTPUT Converted.ovDat\r\n"
      "DEFINE: BULKCONVERTER INPUT_TYPE 0\r\nDEFINE: BULKCONVERTER OUTPUT_TYPE 11\r\n"
      "DEFINE: BULKCONVERTER INPUT_COLUMN_01 2\r\nDEFINE: BULKCONVERTER INPUT_COLUMN_02 3\r\n"
      "DEFINE: BULKCONVERTER OUTPUT_COLUMN_01 4\r\nDEFINE: BULKCONVERTER OUTPUT_COLUMN_02 5\r\n"
      "DEFINE: BULKCONVERTER OUTPUT_UTM_DATUM 22\r\nDEFINE: BULKCONVERTER OUTPUT_UTM_ZONE 13\r\n"
      "EXECUTE: coord_conv\r\n");
  const std::unique_ptr<TSuperGrid> loaded = output("Converted.ovDat");
  const TSuperGrid& sheet = *loaded;
  EXPECT_EQ(sheet.Cells(4, 0), "UTM Easting");
  EXPECT_EQ(sheet.ColUnit(5), XY_UTM_Meters);
  // The program converted in its own process. The expected values are computed in this one, which
  // needs the datum catalogue for as long as the loop below runs.
  const ov_test::ScopedDatumFile datums{ov_test::shipped_datum_file()};
  const double points[2][2] = {{-105.2, 39.1}, {-104.75, 40.5}};
  for (std::int32_t r = 0; r < 2; ++r) {
    double e = 0, n = 0;
    // Fatal on failure, since e and n would otherwise stay 0 and the comparisons below would mean
    // nothing.
    ASSERT_TRUE(Lon_Lat_To_UTM_For_Datum(22, 13, points[r][0], points[r][1], e, n));
    // Compared as text, so the one decimal and the absence of thousands separators are checked
    // along with the value.
    EXPECT_EQ(sheet.Cells(4, sheet.Grid_Row_Of(r + 1)), Real_To_Text_Plain(1, e)) << r;
    EXPECT_EQ(sheet.Cells(5, sheet.Grid_Row_Of(r + 1)), Real_To_Text_Plain(1, n)) << r;
  }
}

}  // namespace

namespace {

// Point 3 sighted the known points 1 (east) and 2 (north) looking up by
// atan(0.1): the back lines cross at right angles at the origin, 10 below
// the two points. Point 4's only sighting is of a point nobody listed.
TEST_F(MeasuresBatchTest, sightings_locate_the_unknown_points) {
  // Points and sightings share the rows but are separate lists: row 4 holds a sighting with no
  // point beside it, and rows 1 and 2 hold points with no sighting. Point 3 sights 1 at azimuth 90
  // and 2 at azimuth 0, so it lies west of the one and south of the other.
  sheet_file("Sightings.ovDat",
             {{"Point", Units_Undefined}, {"X", XY_LCS_Meters}, {"Y", XY_LCS_Meters}, {"Z", Linear_Meters},
              {"From", Units_Undefined}, {"To", Units_Undefined}, {"Azimuth", Units_Undefined},
              {"Inclination", Units_Undefined}},
             {{"1", "100", "0", "50"},
              {"2", "0", "100", "50"},
              {"3", "", "", "", "3", "1", "90", "5.7105931"},
              {"", "", "", "", "3", "2", "0", "5.7105931"},
              {"4", "", "", "", "4", "9", "45", "0"}});
  run("Sightings.ovDat",
      "DEFINE: GENERAL DATASHEET_OUTPUT Located.ovDat\r\n"
      "DEFINE: TRISURV POINT_COLUMN 2\r\nDEFINE: TRISURV X_COLUMN 3\r\nDEFINE: TRISURV Y_COLUMN 4\r\n"
      "DEFINE: TRISURV Z_COLUMN 5\r\nDEFINE: TRISURV START_COLUMN 6\r\nDEFINE: TRISURV STOP_COLUMN 7\r\n"
      "DEFINE: TRISURV AZIMUTH_COLUMN 8\r\nDEFINE: TRISURV INCLINATION_COLUMN 9\r\nEXECUTE: trisurv\r\n");
  const std::unique_ptr<TSuperGrid> sheet = output("Located.ovDat");
  // Two decimals, trailing zeros trimmed to one as the sheet writes numbers.
  EXPECT_EQ(cells(*sheet, 3, 5), (std::vector<std::string>{"100", "0", "0.0", "", ""}));
  // The known points keep their text as entered, "100" and not "100.0", while the located one is
  // written as a number. Row 5 stays empty because point 9 has no coordinates to start from.
  EXPECT_EQ(cells(*sheet, 4, 5), (std::vector<std::string>{"0", "100", "0.0", "", ""}));
  // Point 3 is 100 m from each known point in plan and looks up at a slope of 0.1, so its
  // elevation is 50 - 100 * 0.1 = 40.
  EXPECT_EQ(cells(*sheet, 5, 5), (std::vector<std::string>{"50", "50", "40.0", "", ""}));
}

// 10 m east and 1 m down in half a day (the same date, so the date order of
// the locale does not matter); the same position and time twice.
TEST_F(MeasuresBatchTest, movements_between_two_surveys) {
  // The second row has neither movement nor elapsed time, so its velocity would be 0 / 0.
  sheet_file("Moves.ovDat",
             {{"X1", XY_LCS_Meters}, {"Y1", XY_LCS_Meters}, {"Z1", Linear_Meters}, {"Date1", Units_Undefined},
              {"X2", XY_LCS_Meters}, {"Y2", XY_LCS_Meters}, {"Z2", Linear_Meters}, {"Date2", Units_Undefined}},
             {{"0", "0", "100", "1/1/2024 0:00", "10", "0", "99", "1/1/2024 12:00"},
              {"5", "5", "5", "1/1/2024 6:00", "5", "5", "5", "1/1/2024 6:00"}});
  run("Moves.ovDat",
      "DEFINE: GENERAL DATASHEET_OUTPUT Moved.ovDat\r\n"
      "DEFINE: MOVEMENT X1_COLUMN 2\r\nDEFINE: MOVEMENT Y1_COLUMN 3\r\nDEFINE: MOVEMENT Z1_COLUMN 4\r\n"
      "DEFINE: MOVEMENT DATE_1_COLUMN 5\r\nDEFINE: MOVEMENT X2_COLUMN 6\r\nDEFINE: MOVEMENT Y2_COLUMN 7\r\n"
      "DEFINE: MOVEMENT Z2_COLUMN 8\r\nDEFINE: MOVEMENT DATE_2_COLUMN 9\r\n"
      "DEFINE: MOVEMENT DIRECTION_COLUMN 10\r\nDEFINE: MOVEMENT INCLINATION_COLUMN 11\r\n"
      "DEFINE: MOVEMENT DISTANCE_COLUMN 12\r\nDEFINE: MOVEMENT VELOCITY_COLUMN 13\r\nEXECUTE: movement_analysis\r\n");
  const std::unique_ptr<TSuperGrid> sheet = output("Moved.ovDat");
  EXPECT_EQ(cells(*sheet, 10, 2), (std::vector<std::string>{"90.0", "0.0"}));
  // Here a downward movement has a positive inclination, atan(1 / 10) = 5.7, whereas the segment
  // tools give a descending line a negative one.
  EXPECT_EQ(cells(*sheet, 11, 2), (std::vector<std::string>{"5.7", "0.0"}));
  // The distance is the one in space: sqrt(10² + 1²) = 10.049876.
  EXPECT_EQ(cells(*sheet, 12, 2), (std::vector<std::string>{"10.049876", "0.0"}));
  // Velocity is per day: 10.049876 over 0.5 days gives 20.099751. With no time between the surveys
  // 0.0 is written.
  EXPECT_EQ(cells(*sheet, 13, 2), (std::vector<std::string>{"20.099751", "0.0"}));
  EXPECT_EQ(sheet->Cells(12, 0), "Distance");
  EXPECT_EQ(sheet->ColUnit(12), Linear_Meters);
}

}  // namespace
