// A survey sheet becomes a borehole path from a given collar, whatever the
// sheet's inclination convention and depth unit, and a log sheet becomes a
// trace of depth and value pairs.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "modeling/modeling_fixture.h"
#include "datasheet/super_grid.h"
#include "tools/datasheet_paths.h"

namespace {

// Cells are kept as text, the way a datasheet holds them, so that reading and converting them is
// left to the tool under test.
struct survey_row {
  const char* depth;
  const char* azimuth;
  const char* inclination;
};

// Starts at data row 1 and leaves the row switch unset. The tests give TOvDat2Worm no column
// numbers for the survey, so columns 2, 3 and 4 have to stay where the tool looks for them by
// itself.
void fill_survey(TSuperGrid& sheet, const std::vector<survey_row>& rows, TOV_Units depth_units) {
  sheet.Clear(6, static_cast<std::int32_t>(rows.size()) + 4);
  sheet.Define_Column(2, "Depth", ctZValue, depth_units);
  sheet.Define_Column(3, "Azimuth");
  sheet.Define_Column(4, "Inclination");
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::int32_t row = sheet.Grid_Row_Of(static_cast<std::int32_t>(r) + 1);
    sheet.Set_Cells(2, row, rows[r].depth);
    sheet.Set_Cells(3, row, rows[r].azimuth);
    sheet.Set_Cells(4, row, rows[r].inclination);
  }
}

// The inherited face collects the message boxes, from which the tests read why a tool refused to
// run.
class DatasheetPathsTest : public ov_test::ModelingTest {};

TEST_F(DatasheetPathsTest, every_inclination_convention_gives_the_same_path_from_the_collar) {
  struct convention_case {
    std::int32_t convention;
    const char* down;       // straight down in the sheet
    const char* half_down;  // 45 degrees below the horizontal
  };
  // Each row names the same two directions. The angle below the horizontal is -v for convention 0,
  // 90 - v for 1 and 180 - v for 2, so -45, 45 and 135 all mean 45 degrees down.
  const convention_case cases[] = {{0, "-90", "-45"}, {1, "0", "45"}, {2, "90", "135"}};
  // At 45 degrees, 300 m of hole goes about 212.13 m sideways and as far down. Azimuth 90 puts the
  // whole sideways part into x, so the inclined end is near x 1212.13, z 287.87, with y unchanged.
  const double run = 300 / std::sqrt(2.0);
  for (const convention_case& c : cases) {
    for (const bool inclined : {false, true}) {
      const char* inclination = inclined ? c.half_down : c.down;
      TSuperGrid sheet(Generic_Personality);
      fill_survey(sheet, {{"0", "90", inclination}, {"300", "90", inclination}}, Linear_Meters);
      TOvDat2Worm tool(undefined_command, sheet);
      tool.Z_Output_Units = Linear_Meters;
      tool.Initial_X = 1000;
      tool.Initial_Y = 2000;
      tool.Initial_Z = 500;
      tool.Total_Depth = 300;
      tool.Increment = 1;
      tool.Dip_Convention = c.convention;
      ASSERT_TRUE(tool.Process()) << c.convention;
      ASSERT_NE(tool.Wormey, nullptr);
      EXPECT_DOUBLE_EQ(tool.Wormey->TD(), 300);
      TWormRec at;
      tool.Wormey->Depth_To_XYZ(300, at);
      EXPECT_NEAR(at.x, inclined ? 1000 + run : 1000, 1e-6) << c.convention << " " << inclination;
      EXPECT_NEAR(at.y, 2000, 1e-6) << c.convention << " " << inclination;
      EXPECT_NEAR(at.z, inclined ? 500 - run : 200, 1e-6) << c.convention << " " << inclination;
    }
  }
}

TEST_F(DatasheetPathsTest, depths_in_feet_reach_a_path_in_metres_and_a_depth_without_units_stops_the_tool) {
  TSuperGrid sheet(Generic_Personality);
  // 328.084 ft is 100 m to within a few thousandths of a millimetre, so the survey spans the total
  // depth set below in metres.
  fill_survey(sheet, {{"0", "0", "-90"}, {"328.084", "0", "-90"}}, Linear_Feet);
  TOvDat2Worm tool(undefined_command, sheet);
  tool.Z_Output_Units = Linear_Meters;
  tool.Total_Depth = 100;
  ASSERT_TRUE(tool.Process());
  // The finished path holds no survey stations of its own, yet Depth_To_XYZ still answers from it.
  EXPECT_EQ(tool.Wormey->SurveyCount(), 0) << "the stations went into the built path";
  TWormRec end;
  tool.Wormey->Depth_To_XYZ(100, end);
  // No collar is set here, so the expected -100 relies on a starting elevation of 0.
  EXPECT_NEAR(end.z, -100, 1e-6);

  TSuperGrid bare(Generic_Personality);
  fill_survey(bare, {{"0", "0", "-90"}, {"10", "0", "-90"}}, Units_Undefined);
  TOvDat2Worm without(undefined_command, bare);
  without.Z_Output_Units = Linear_Meters;
  without.Total_Depth = 10;
  EXPECT_FALSE(without.Process());
  // Calling back() on an empty list is undefined, so the test has to stop here if no box was
  // shown.
  ASSERT_FALSE(face.boxes.empty());
  EXPECT_EQ(face.boxes.back().lines.front(), "Units Must Be Specified For Column: Depth (2)");
}

TEST_F(DatasheetPathsTest, a_log_becomes_a_trace_in_sheet_order_and_one_sample_is_not_a_trace) {
  TSuperGrid sheet(Generic_Personality);
  sheet.Clear(6, 8);
  sheet.Define_Column(2, "MD", ctZValue, Linear_Feet);
  sheet.Define_Column(3, "Gamma");
  // "x1" and the empty cell give no sample, which leaves 10 ft and 5 ft. They stay in that order,
  // unsorted, as 3.048 m and 1.524 m.
  const char* rows[][2] = {{"10", "55.5"}, {"20", "x1"}, {"5", "60"}, {"30", ""}};
  for (int r = 0; r < 4; ++r) {
    sheet.Set_Cells(2, sheet.Grid_Row_Of(r + 1), rows[r][0]);
    sheet.Set_Cells(3, sheet.Grid_Row_Of(r + 1), rows[r][1]);
  }
  TOvDat2Trace trace(undefined_command, sheet);
  trace.Z_Output_Units = Linear_Meters;
  trace.Trace_Column = 3;
  ASSERT_TRUE(trace.Process());
  ASSERT_EQ(trace.Particles.Population, 2);
  EXPECT_NEAR(trace.Particles.D1.Dat[0], 3.048, 1e-9);
  EXPECT_NEAR(trace.Particles.D1.Dat[1], 1.524, 1e-9);
  EXPECT_DOUBLE_EQ(trace.Particles.G.Dat[0], 55.5);
  EXPECT_DOUBLE_EQ(trace.Particles.G.Dat[1], 60);

  // Blanking the value at 5 ft leaves the one at 10 ft as the only sample, one short of the
  // minimum.
  sheet.Set_Cells(3, sheet.Grid_Row_Of(3), "");
  TOvDat2Trace short_trace(undefined_command, sheet);
  short_trace.Z_Output_Units = Linear_Meters;
  short_trace.Trace_Column = 3;
  EXPECT_FALSE(short_trace.Process());
  EXPECT_EQ(face.boxes.back().lines.front(), "This program requires at least 2 data points.");
}

}  // namespace
