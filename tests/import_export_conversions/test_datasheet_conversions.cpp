// Bearings and XY pairs converted in datasheet columns, against worked
// values; rows that cannot be read stay as they were; and the conversions
// run by the built program from a script, the sheet read back by value.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/program_variables.h"
#include "core/zardoz_fixture.h"
#include "datasheet/super_grid.h"
#include "import_export/conversions/datasheet_conversions.h"
#include "platform/mem_ini_file.h"
#include "support/batch_program.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;
using namespace datasheet_conversions;

class DatasheetConversionsTest : public ov_test::ZardozTest {
 protected:
  TSuperGrid sheet{Generic_Personality};
  void SetUp() override {
    ZardozTest::SetUp();
    sheet.Clear(10, 8);
  }
  void fill(std::int32_t col, const std::vector<std::string>& cells) {
    for (std::size_t k = 0; k < cells.size(); ++k)
      sheet.Set_Cells(col, sheet.Grid_Row_Of(static_cast<std::int32_t>(k) + 1), cells[k]);
  }
  std::vector<std::string> column(std::int32_t col, std::size_t rows) const {
    std::vector<std::string> cells;
    for (std::size_t k = 0; k < rows; ++k)
      cells.push_back(sheet.Cells(col, sheet.Grid_Row_Of(static_cast<std::int32_t>(k) + 1)));
    return cells;
  }
};

TEST_F(DatasheetConversionsTest, bearings_between_azimuth_and_quadrant_and_strikes_to_dip_directions) {
  fill(2, {"90.4", "270.6", "135", "north"});
  Azimuth_To_Quadrant(sheet, {2, 3, 1});
  // The quadrant is chosen on the rounded azimuth.
  EXPECT_EQ(column(3, 4), (std::vector<std::string>{"N90.4E", "N89.4W", "S45.0E", ""}));

  fill(4, {"S10W", "N10W", "45", "S1OE", ""});
  Quadrant_To_Azimuth(sheet, {4, 5, 1});
  EXPECT_EQ(column(5, 5), (std::vector<std::string>{"190.0", "350.0", "45.0", "", ""}));

  fill(6, {"350", "N80E", "x"});
  Strike_To_Dip_Direction(sheet, 6, 7);
  EXPECT_EQ(column(7, 3), (std::vector<std::string>{"80.0", "170.0", ""}));
}

TEST_F(DatasheetConversionsTest, polar_and_cartesian_coordinates) {
  fill(2, {"0", "3", "6"});
  fill(3, {"0", "4", "4"});
  fill(4, {"0", "0", "4"});
  TXYZToPolarOptions path;
  path.X_Column = 2, path.Y_Column = 3, path.Z_Column = 4;
  path.Distance_Column = 5, path.Bearing_Column = 6, path.Inclination_Column = 7;
  XYZ_To_Polar(sheet, path);
  EXPECT_EQ(column(5, 3), (std::vector<std::string>{"0.0", "5.0", "10.0"}));
  EXPECT_EQ(column(6, 3), (std::vector<std::string>{"0.0", "36.87", "90.0"}));
  EXPECT_EQ(column(7, 3), (std::vector<std::string>{"-90.0", "0.0", "53.13"}));

  TXYToPolarOptions to_polar;
  to_polar.X_Column = 2, to_polar.Y_Column = 3, to_polar.Bearing_Column = 8, to_polar.Distance_Column = 9;
  to_polar.X_Origin = 3, to_polar.Y_Origin = 0;
  XY_To_Polar(sheet, to_polar);
  EXPECT_EQ(column(8, 3), (std::vector<std::string>{"270.0", "0.0", "36.87"}));
  EXPECT_EQ(column(9, 3), (std::vector<std::string>{"3.0", "4.0", "5.0"}));

  // And back, from the same origin.
  TPolarToXYOptions to_xy;
  to_xy.Bearing_Column = 8, to_xy.Distance_Column = 9, to_xy.Easting_Column = 5, to_xy.Northing_Column = 6;
  to_xy.X_Origin = 3;
  Polar_To_XY(sheet, to_xy);
  EXPECT_EQ(column(5, 3), (std::vector<std::string>{"0.0", "3.0", "6.0"}));
  EXPECT_EQ(column(6, 3), (std::vector<std::string>{"0.0", "4.0", "4.0"}));
  // Origins from columns: a row whose origin cannot be read is left alone.
  fill(2, {"100", "", "100"});
  fill(3, {"50", "50", "50"});
  to_xy.Column_Based_Origin = true, to_xy.Origin_X_Column = 2, to_xy.Origin_Y_Column = 3;
  Polar_To_XY(sheet, to_xy);
  EXPECT_EQ(column(5, 3), (std::vector<std::string>{"97.0", "3.0", "103.0"}));
}

TEST_F(DatasheetConversionsTest, xy_pairs_are_rescaled_rotated_and_shifted) {
  fill(2, {"0", "10", "abc"});
  fill(3, {"10", "0", "1"});
  TXYTransformOptions o;
  o.X_Input = 2, o.Y_Input = 3, o.X_Output = 4, o.Y_Output = 5;
  o.A = 90;  // clockwise about (0, 0)
  Rotate_XY(sheet, o);
  EXPECT_EQ(column(4, 3), (std::vector<std::string>{"10.0", "0.0", ""}));
  EXPECT_EQ(column(5, 3), (std::vector<std::string>{"0.0", "-10.0", ""}));
  o.A = 2, o.B = -0.5;
  Rescale_XY(sheet, o);
  EXPECT_EQ(column(4, 2), (std::vector<std::string>{"0.0", "20.0"}));
  EXPECT_EQ(column(5, 2), (std::vector<std::string>{"-5.0", "0.0"}));
  o.A = 1000.25, o.B = -1;
  Shift_XY(sheet, o);
  EXPECT_EQ(column(4, 2), (std::vector<std::string>{"1000.25", "1010.25"}));
  EXPECT_EQ(column(5, 2), (std::vector<std::string>{"9.0", "-1.0"}));
}

TEST_F(DatasheetConversionsTest, planes_turn_about_an_axis_as_worked_by_hand) {
  struct TCase {
    const char* name;
    double axis_bearing, axis_plunge, amount;
    const char* direction;
    const char* dip;
    bool strikes_out;
    const char* expected;  // direction|dip
  };
  const TCase cases[] = {
      // A vertical axis: every dip direction grows by the amount.
      {"vertical axis", 0, 90, 45, "0", "30", false, "45.0|30.0"},
      {"horizontal east axis levels a plane", 90, 0, 30, "0", "30", false, "0.0|0.0"},
      {"horizontal north axis steepens", 0, 0, 30, "90", "30", false, "90.0|60.0"},
      // Turned past the vertical: reported from its other side.
      {"turned over", 0, 0, 60, "90", "60", false, "270.0|60.0"},
      {"quadrant bearing in, strike out", 0, 90, 45, "N90E", "30", true, "45.0|30.0"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    sheet.Clear(10, 8);
    fill(2, {c.direction, ""});
    fill(3, {c.dip, "20"});
    TRotatePlanesOptions o;
    o.Input_Direction_Column = 2, o.Input_Dip_Column = 3, o.Output_Direction_Column = 4, o.Output_Dip_Column = 5;
    o.Axis_Bearing = c.axis_bearing, o.Axis_Plunge = c.axis_plunge, o.Rotation_Amount = c.amount;
    o.Right_Handed_Output = c.strikes_out;
    Rotate_Planes(sheet, o);
    EXPECT_EQ(column(4, 1)[0] + "|" + column(5, 1)[0], c.expected);
    // A plane without its dip direction stays unconverted.
    EXPECT_EQ(column(4, 2)[1], "");
  }
  // Strikes in by the right-hand rule: strike 270 is dip direction 0.
  sheet.Clear(10, 8);
  fill(2, {"270"});
  fill(3, {"30"});
  TRotatePlanesOptions o;
  o.Input_Direction_Column = 2, o.Input_Dip_Column = 3, o.Output_Direction_Column = 4, o.Output_Dip_Column = 5;
  o.Right_Handed_Input = true, o.Axis_Plunge = 90, o.Rotation_Amount = 45;
  Rotate_Planes(sheet, o);
  EXPECT_EQ(column(4, 1)[0] + "|" + column(5, 1)[0], "45.0|30.0");
}

TEST_F(DatasheetConversionsTest, beta_pairs_give_the_line_two_planes_meet_in) {
  // direction 1, dip 1, direction 2, dip 2 -> trend|plunge|angle
  const std::vector<std::vector<std::string>> planes = {
      {"0", "90", "90", "45"},   // a vertical E-W plane and one dipping 45 east: 45 toward east
      {"90", "30", "270", "30"},  // two opposite dips: a level N-S line
      {"0", "90", "90", "90"},   // two vertical planes: a vertical line
      {"90", "90", "0", "90"},   // the same two the other way round
      {"45", "20", "45", "20"},  // the same plane twice
      {"0", "90", "180", "90"},  // one vertical plane written both ways
      {"0", "abc", "90", "45"},  // unreadable: left alone
  };
  sheet.Clear(10, 12);
  for (std::int32_t c = 0; c < 4; ++c) {
    std::vector<std::string> cells;
    for (const auto& row : planes) cells.push_back(row[static_cast<std::size_t>(c)]);
    fill(c + 2, cells);
  }
  fill(8, std::vector<std::string>(planes.size(), "old"));
  fill(6, std::vector<std::string>(planes.size(), "old"));
  TBetaPairOptions o;
  o.Direction_1_Column = 2, o.Dip_1_Column = 3, o.Direction_2_Column = 4, o.Dip_2_Column = 5;
  o.Bearing_Column = 6, o.Plunge_Column = 7, o.Angle_Column = 8;
  Beta_Pairs(sheet, o);
  std::vector<std::string> rows;
  for (std::size_t k = 0; k < planes.size(); ++k)
    rows.push_back(column(6, planes.size())[k] + "|" + column(7, planes.size())[k] + "|" +
                   column(8, planes.size())[k]);
  EXPECT_EQ(rows, (std::vector<std::string>{"90.0|45.0|90.0", "0.0|0.0|60.0", "270.0|90.0|90.0", "90.0|90.0|90.0",
                                            "||old", "||old", "old||old"}));
}

TEST_F(DatasheetConversionsTest, beta_intersections_list_every_pair_that_meets_in_a_file) {
  fill(2, {"0", "90", "180", ""});
  fill(3, {"90", "45", "90", "10"});
  TBetaIntersectionOptions o;
  o.Direction_Column = 2, o.Dip_Column = 3;
  o.Output_File = (environment.root() / "beta.txt").string();
  ASSERT_TRUE(Beta_Intersections(sheet, o));
  // The first and third planes are one vertical plane: no line.
  EXPECT_EQ(ov_test::read_file(environment.root() / "beta.txt"), "90.0\t45.0\r\n90.0\t45.0\r\n");
  EXPECT_NE(std::find(face.lines.begin(), face.lines.end(), "   3 records."), face.lines.end());
  // A folder that does not exist: an error and no file.
  o.Output_File = (environment.root() / "missing" / "beta.txt").string();
  EXPECT_FALSE(Beta_Intersections(sheet, o));
  EXPECT_EQ(face.boxes.size(), 1u);
  EXPECT_FALSE(fs::exists(environment.root() / "missing"));
}

TEST_F(DatasheetConversionsTest, dates_become_decimal_years) {
  fill(2, {"3/15/1998", "12/31/1998", "", "31/31/1998", "1/1/2000"});
  TStardateOptions o;
  o.Input_Column = 2, o.Output_Column = 3, o.Input_Format = 2, o.Decimals = 4;
  EXPECT_FALSE(Dates_To_Stardates(sheet, o));
  // The rows before the unreadable date are converted, and it is named.
  EXPECT_EQ(column(3, 5), (std::vector<std::string>{"1998.2078", "1998.999", "", "", ""}));
  ASSERT_EQ(face.boxes.size(), 1u);
  EXPECT_NE(face.boxes[0].lines[0].find("\"31/31/1998\" in row 4 "), std::string::npos) << face.boxes[0].lines[0];

  fill(4, {"Mar/1998", "xyz/1998", "dec-2060", "Jun\\1999"});
  o.Input_Column = 4, o.Output_Column = 5, o.Input_Format = 1, o.Previous_Century = true;
  EXPECT_TRUE(Dates_To_Stardates(sheet, o));
  EXPECT_EQ(column(5, 4), (std::vector<std::string>{"1998.2078", "1998.0411", "1960.9578", "1999.4578"}));
  o.Input_Format = 3;
  EXPECT_FALSE(Dates_To_Stardates(sheet, o));
}

class DatasheetConversionsBatchTest : public ov_test::ZardozTest {
 protected:
  fs::path project = environment.root() / "Site";
  void SetUp() override {
    ZardozTest::SetUp();
    fs::create_directories(project / "System");
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
  }
};

TEST_F(DatasheetConversionsBatchTest, a_script_shifts_rotates_and_turns_bearings_of_its_sheet) {
  {
    Project_INI = std::make_unique<platform::TMemIniFile>(environment.root() / "writer.ini");
    TSuperGrid sheet(Generic_Personality);
    sheet.Clear(8, 6);
    const char* rows[3][3] = {{"0", "10", "S10W"}, {"10", "0", "N10W"}, {"5", "5", "45"}};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) sheet.Set_Cells(c + 2, sheet.Grid_Row_Of(r + 1), rows[r][c]);
    sheet.XML_Save((project / "Points.ovDat").string(), false);
    ASSERT_TRUE(fs::exists(project / "Points.ovDat"));
    Project_INI.reset();
  }
  ov_test::write_file(project / "convert.ocl",
                      "DATASHEET: Points.ovDat\r\n"
                      "DEFINE: GENERAL DATASHEET_OUTPUT Converted.ovDat\r\n"
                      "DEFINE: SHIFT_XY X_INPUT 2\r\nDEFINE: SHIFT_XY Y_INPUT 3\r\n"
                      "DEFINE: SHIFT_XY X_OUTPUT 5\r\nDEFINE: SHIFT_XY Y_OUTPUT 6\r\n"
                      "DEFINE: SHIFT_XY X_OFFSET 100\r\nDEFINE: SHIFT_XY Y_OFFSET 200\r\n"
                      "EXECUTE: shift_xy\r\n"
                      "DEFINE: ROTATE_XY X_INPUT 5\r\nDEFINE: ROTATE_XY Y_INPUT 6\r\n"
                      "DEFINE: ROTATE_XY X_OUTPUT 5\r\nDEFINE: ROTATE_XY Y_OUTPUT 6\r\n"
                      "DEFINE: ROTATE_XY X_ORIGIN 100\r\nDEFINE: ROTATE_XY Y_ORIGIN 200\r\n"
                      "DEFINE: ROTATE_XY ANGLE 90\r\nEXECUTE: rotate_xy\r\n"
                      "DEFINE: QUADRANT_TO_AZIMUTH QUADRANT_COLUMN 4\r\n"
                      "DEFINE: QUADRANT_TO_AZIMUTH AZIMUTH_COLUMN 7\r\nEXECUTE: quadrant_to_azimuth\r\n");
  const ov_test::batch_result run = ov_test::Run_Program_Script(project / "convert.ocl", 120000);
  ASSERT_TRUE(run.finished);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  Project_INI = std::make_unique<platform::TMemIniFile>(environment.root() / "reader.ini");
  struct TDropSettings {
    ~TDropSettings() { Project_INI.reset(); }
  } drop_settings;
  TSuperGrid sheet(Generic_Personality);
  ASSERT_TRUE(sheet.XML_Load((project / "Converted.ovDat").string()));
  std::vector<std::string> rows;
  for (int r = 1; r <= 3; ++r) {
    const std::int32_t row = sheet.Grid_Row_Of(r);
    rows.push_back(sheet.Cells(5, row) + "|" + sheet.Cells(6, row) + "|" + sheet.Cells(7, row));
  }
  // Moved by (100, 200), then turned a quarter clockwise about that point.
  EXPECT_EQ(rows, (std::vector<std::string>{"110.0|200.0|190.0", "100.0|190.0|350.0", "105.0|195.0|45.0"}));
}

TEST_F(DatasheetConversionsBatchTest, a_script_turns_and_intersects_planes_and_dates_its_sheet) {
  {
    Project_INI = std::make_unique<platform::TMemIniFile>(environment.root() / "writer.ini");
    TSuperGrid sheet(Generic_Personality);
    sheet.Clear(12, 6);
    // dip direction, dip, second dip direction, second dip, date
    const char* rows[3][5] = {{"0", "90", "90", "45", "Mar/1998"},
                              {"90", "30", "270", "30", "xyz/1998"},
                              {"180", "90", "0", "90", "Dec/2060"}};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 5; ++c) sheet.Set_Cells(c + 2, sheet.Grid_Row_Of(r + 1), rows[r][c]);
    sheet.XML_Save((project / "Planes.ovDat").string(), false);
    Project_INI.reset();
  }
  ov_test::write_file(project / "planes.ocl",
                      "DATASHEET: Planes.ovDat\r\n"
                      "DEFINE: GENERAL DATASHEET_OUTPUT Turned.ovDat\r\n"
                      "DEFINE: ROTATE_PLANES INPUT_DIRECTION_COLUMN 2\r\nDEFINE: ROTATE_PLANES INPUT_DIP_COLUMN 3\r\n"
                      "DEFINE: ROTATE_PLANES OUTPUT_DIRECTION_COLUMN 7\r\nDEFINE: ROTATE_PLANES OUTPUT_DIP_COLUMN 8\r\n"
                      "DEFINE: ROTATE_PLANES AXIS_BEARING 0\r\nDEFINE: ROTATE_PLANES AXIS_PLUNGE 90\r\n"
                      "DEFINE: ROTATE_PLANES ROTATION_AMOUNT 45\r\nEXECUTE: rotate_planes\r\n"
                      "DEFINE: BETA_PAIRS DIR_1_COLUMN 2\r\nDEFINE: BETA_PAIRS DIP_1_COLUMN 3\r\n"
                      "DEFINE: BETA_PAIRS DIR_2_COLUMN 4\r\nDEFINE: BETA_PAIRS DIP_2_COLUMN 5\r\n"
                      "DEFINE: BETA_PAIRS BEARING_COLUMN 9\r\nDEFINE: BETA_PAIRS PLUNGE_COLUMN 10\r\n"
                      "DEFINE: BETA_PAIRS ANGLE_COLUMN 11\r\nEXECUTE: beta_pairs\r\n"
                      "DEFINE: STARDATE INPUT_COLUMN 6\r\nDEFINE: STARDATE OUTPUT_COLUMN 12\r\n"
                      "DEFINE: STARDATE INPUT_FORMAT 1\r\nDEFINE: STARDATE PREVIOUS_CENTURY Yes\r\n"
                      "DEFINE: STARDATE DECIMALS 3\r\nEXECUTE: stardate\r\n"
                      "DEFINE: BETA_INTERSECTIONS DIR_COLUMN 4\r\nDEFINE: BETA_INTERSECTIONS DIP_COLUMN 5\r\n"
                      "DEFINE: BETA_INTERSECTIONS OUTPUT_FILE Beta.txt\r\nEXECUTE: beta_intersections\r\n");
  const ov_test::batch_result run = ov_test::Run_Program_Script(project / "planes.ocl", 120000);
  ASSERT_TRUE(run.finished);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  Project_INI = std::make_unique<platform::TMemIniFile>(environment.root() / "reader.ini");
  struct TDropSettings {
    ~TDropSettings() { Project_INI.reset(); }
  } drop_settings;
  TSuperGrid sheet(Generic_Personality);
  ASSERT_TRUE(sheet.XML_Load((project / "Turned.ovDat").string()));
  std::vector<std::string> rows;
  for (int r = 1; r <= 3; ++r) {
    const std::int32_t row = sheet.Grid_Row_Of(r);
    std::string line;
    for (int c = 7; c <= 12; ++c) line += (c > 7 ? "|" : "") + sheet.Cells(c, row);
    rows.push_back(line);
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"45.0|90.0|90.0|45.0|90.0|1998.208", "135.0|30.0|0.0|0.0|60.0|1998.041",
                                            "225.0|90.0||||1960.958"}));
  // The second planes dip 45 east, 30 west and stand vertical facing north:
  // the first two meet in a level north-south line, each of them meets the
  // vertical one in a line plunging by its own dip down its dip direction.
  EXPECT_EQ(ov_test::read_file(project / "Beta.txt"), "0.0\t0.0\r\n90.0\t45.0\r\n270.0\t30.0\r\n");
}

// A sheet of station names and coordinates, saved where the scripts below
// read it; its titles are what the messages name.
void save_station_sheet(const fs::path& file, const fs::path& settings) {
  Project_INI = std::make_unique<platform::TMemIniFile>(settings);
  TSuperGrid sheet(Generic_Personality);
  sheet.Clear(13, 6);
  const char* titles[] = {"Station", "X0", "Y0", "Bearing", "Distance", "Colour"};
  for (int c = 0; c < 6; ++c) sheet.Set_Cells(c + 2, 0, titles[c]);
  const char* rows[2][6] = {{"A", "100", "200", "90", "10", "65280"}, {"B", "100", "200", "0", "5", "255"}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 6; ++c) sheet.Set_Cells(c + 2, sheet.Grid_Row_Of(r + 1), rows[r][c]);
  sheet.XML_Save(file.string(), false);
  Project_INI.reset();
}

// Columns that hold nothing the conversion can read, or that the sheet does
// not have, made these commands end as done with nothing converted; each
// now fails its line with the option to look at, and the file the script
// keeps its sheet in is left as it was.
TEST_F(DatasheetConversionsBatchTest, a_conversion_that_converts_no_row_fails_and_says_which_column) {
  save_station_sheet(project / "Stations.ovDat", environment.root() / "writer.ini");
  ov_test::write_file(project / "Converted.ovDat", "earlier sheet");
  ov_test::write_file(project / "none.ocl",
                      "DATASHEET: Stations.ovDat\r\n"
                      "DEFINE: GENERAL DATASHEET_OUTPUT Converted.ovDat\r\n"
                      "DEFINE: POLAR_TO_XY BEARING_COLUMN 2\r\nDEFINE: POLAR_TO_XY DISTANCE_COLUMN 6\r\n"
                      "DEFINE: POLAR_TO_XY EASTING_COLUMN 8\r\nDEFINE: POLAR_TO_XY NORTHING_COLUMN 9\r\n"
                      "EXECUTE: polar_to_xy\r\n"
                      "DEFINE: BETA_PAIRS DIR_1_COLUMN 300\r\nEXECUTE: beta_pairs\r\n"
                      "DEFINE: DECIMAL_TO_RGB DECIMAL_COLUMN 2\r\nEXECUTE: tv_decimal_to_rgb\r\n"
                      "DEFINE: RGB_TO_DECIMAL RED_COLUMN 3\r\nDEFINE: RGB_TO_DECIMAL GREEN_COLUMN 2\r\n"
                      "DEFINE: RGB_TO_DECIMAL BLUE_COLUMN 4\r\nEXECUTE: tv_rgb_to_decimal\r\n"
                      "DEFINE: POLAR_TO_XY BEARING_COLUMN 5\r\nDEFINE: POLAR_TO_XY EASTING_COLUMN 0\r\n"
                      "EXECUTE: polar_to_xy\r\n");
  const ov_test::batch_result run = ov_test::Run_Program_Script(project / "none.ocl", 120000);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exit_code, 1);
  for (const char* expected :
       {"none.ocl:7: error: Nothing was converted: none of the datasheet's 2 rows of data can be read in all of "
        "column 2 \"Station\" (POLAR_TO_XY BEARING_COLUMN) and column 6 \"Distance\" (POLAR_TO_XY DISTANCE_COLUMN)",
        "none.ocl:9: error: Nothing was converted: column 300 (BETA_PAIRS DIR_1_COLUMN) is not a data column of the "
        "datasheet",
        "none.ocl:11: error: Nothing was converted: none of the datasheet's 2 rows of data holds a whole number in "
        "column 2 \"Station\" (DECIMAL_TO_RGB DECIMAL_COLUMN)",
        "column 2 \"Station\" (RGB_TO_DECIMAL GREEN_COLUMN)",
        "none.ocl:18: error: column 0 (POLAR_TO_XY EASTING_COLUMN) is not a data column of the datasheet"})
    EXPECT_NE(run.errors.find(expected), std::string::npos) << expected << "\n" << run.errors;
  EXPECT_EQ(ov_test::read_file(project / "Converted.ovDat"), "earlier sheet");
}

// The same commands on columns that hold what they read: polar offsets
// become coordinates, and decimal colours go to their parts and back.
TEST_F(DatasheetConversionsBatchTest, a_script_places_polar_offsets_and_splits_and_joins_colours) {
  save_station_sheet(project / "Stations.ovDat", environment.root() / "writer.ini");
  ov_test::write_file(project / "convert.ocl",
                      "DATASHEET: Stations.ovDat\r\n"
                      "DEFINE: GENERAL DATASHEET_OUTPUT Converted.ovDat\r\n"
                      "DEFINE: POLAR_TO_XY COLUMN_BASED_ORIGIN Yes\r\n"
                      "DEFINE: POLAR_TO_XY ORIGIN_X_COLUMN 3\r\nDEFINE: POLAR_TO_XY ORIGIN_Y_COLUMN 4\r\n"
                      "DEFINE: POLAR_TO_XY BEARING_COLUMN 5\r\nDEFINE: POLAR_TO_XY DISTANCE_COLUMN 6\r\n"
                      "DEFINE: POLAR_TO_XY EASTING_COLUMN 8\r\nDEFINE: POLAR_TO_XY NORTHING_COLUMN 9\r\n"
                      "DEFINE: POLAR_TO_XY DECIMALS 1\r\nEXECUTE: polar_to_xy\r\n"
                      "DEFINE: DECIMAL_TO_RGB DECIMAL_COLUMN 7\r\nDEFINE: DECIMAL_TO_RGB RED_COLUMN 10\r\n"
                      "DEFINE: DECIMAL_TO_RGB GREEN_COLUMN 11\r\nDEFINE: DECIMAL_TO_RGB BLUE_COLUMN 12\r\n"
                      "EXECUTE: tv_decimal_to_rgb\r\n"
                      "DEFINE: RGB_TO_DECIMAL RED_COLUMN 11\r\nDEFINE: RGB_TO_DECIMAL GREEN_COLUMN 10\r\n"
                      "DEFINE: RGB_TO_DECIMAL BLUE_COLUMN 12\r\nDEFINE: RGB_TO_DECIMAL DECIMAL_COLUMN 13\r\n"
                      "EXECUTE: tv_rgb_to_decimal\r\n");
  const ov_test::batch_result run = ov_test::Run_Program_Script(project / "convert.ocl", 120000);
  ASSERT_TRUE(run.finished);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  Project_INI = std::make_unique<platform::TMemIniFile>(environment.root() / "reader.ini");
  struct TDropSettings {
    ~TDropSettings() { Project_INI.reset(); }
  } drop_settings;
  TSuperGrid sheet(Generic_Personality);
  ASSERT_TRUE(sheet.XML_Load((project / "Converted.ovDat").string()));
  std::vector<std::string> rows;
  for (int r = 1; r <= 2; ++r) {
    std::string line;
    for (int c = 8; c <= 13; ++c) line += (c > 8 ? "|" : "") + sheet.Cells(c, sheet.Grid_Row_Of(r));
    rows.push_back(line);
  }
  // Green (65280) split and joined again with red and green swapped: 255.
  EXPECT_EQ(rows, (std::vector<std::string>{"110.0|200.0|0|255|0|255", "100.0|205.0|255|0|0|65280"}));
}

}  // namespace
