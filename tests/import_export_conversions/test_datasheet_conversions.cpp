// Bearings and XY pairs converted in datasheet columns, against worked
// values; rows that cannot be read stay as they were; and the conversions
// run by the built program from a script, the sheet read back by value.

#include <gtest/gtest.h>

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
  EXPECT_EQ(column(4, 2), (std::vector<std::string>{"1,000.25", "1,010.25"}));
  EXPECT_EQ(column(5, 2), (std::vector<std::string>{"9.0", "-1.0"}));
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

}  // namespace
