// Segment measures written into the datasheet: bearings, lengths and
// midpoints in plan, and in 3D also inclinations and the three lengths.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/zardoz_fixture.h"
#include "measure_sheets.h"
#include "tools/measures/line_segment_measures.h"

namespace {

using ov_test::Column_Cells;
using ov_test::Fill_Sheet;

class SegmentMeasuresTest : public ov_test::ZardozTest {
 protected:
  TSuperGrid sheet{Generic_Personality};
};

// West gives 270 (90 folded), equal points 0 and length 0, north-east
// segments their bearing; lengths in feet are the metres converted;
// midpoints carry the project unit's decimals.
TEST_F(SegmentMeasuresTest, plan_bearings_lengths_and_midpoints) {
  const std::vector<std::vector<std::string>> rows = {
      {"0", "0", "-1", "0"}, {"5", "5", "5", "5"}, {"0", "0", "3", "4"}, {"10", "10", "10", "0"}};
  struct expected {
    bool bi_directional;
    TOV_Units length_units;
    std::vector<std::string> bearings, lengths;
  } cases[] = {
      {false, Linear_Meters, {"270.0", "0.0", "36.9", "180.0"}, {"1.0", "0.0", "5.0", "10.0"}},
      {true, Linear_Feet, {"90.0", "0.0", "36.9", "0.0"}, {"3.281", "0.0", "16.404", "32.808"}},
  };
  for (const expected& e : cases) {
    Fill_Sheet(sheet, {{"X1", XY_LCS_Meters}, {"Y1", XY_LCS_Meters}, {"X2", XY_LCS_Meters}, {"Y2", XY_LCS_Meters}},
               rows);
    TLineStatOptions o;
    o.Output_XY_Units = XY_LCS_Meters;
    o.Bi_Directional = e.bi_directional;
    o.Length_Units = e.length_units;
    o.Length_Decimals = 3;
    TGU_LineStat tool(sheet, o);
    ASSERT_TRUE(tool.Process());
    EXPECT_EQ(Column_Cells(sheet, 6, 4), e.bearings);
    EXPECT_EQ(Column_Cells(sheet, 7, 4), e.lengths);
    EXPECT_EQ(sheet.Cells(7, 0), "Length");
    EXPECT_EQ(sheet.ColUnit(7), e.length_units);
    EXPECT_EQ(Column_Cells(sheet, 8, 4), (std::vector<std::string>{"-0.5", "5.0", "1.5", "10.0"}));
    EXPECT_EQ(Column_Cells(sheet, 9, 4), (std::vector<std::string>{"0.0", "5.0", "2.0", "5.0"}));
    EXPECT_EQ(sheet.ColUnit(8), XY_LCS_Meters);
  }
}

// Switched-off measures leave their columns untouched; the points are read
// in the project's units (a sheet in feet measured in metres).
TEST_F(SegmentMeasuresTest, switched_off_measures_and_converted_points) {
  Fill_Sheet(sheet, {{"X1", XY_LCS_Feet}, {"Y1", XY_LCS_Feet}, {"X2", XY_LCS_Feet}, {"Y2", XY_LCS_Feet}, {"Old", Units_Undefined}},
             {{"0", "0", "0", "100", "keep"}});
  TLineStatOptions o;
  o.Output_XY_Units = XY_LCS_Meters;
  o.Length_Units = Linear_Meters;
  o.Compute_Bearings = false;
  o.Compute_Midpoints = false;
  o.Length_Column = 10;
  TGU_LineStat tool(sheet, o);
  ASSERT_TRUE(tool.Process());
  EXPECT_EQ(sheet.Cells(6, sheet.Grid_Row_Of(1)), "keep");
  EXPECT_EQ(sheet.Cells(10, sheet.Grid_Row_Of(1)), "30.48");
  EXPECT_EQ(sheet.Cells(8, sheet.Grid_Row_Of(1)), "");
}

// (0, 0, 0) to (3, 4, 12): length 13, horizontal 5, vertical 12,
// inclination 67.4 and bearing 36.9; equal points give zeros; a descending
// segment has a negative inclination and its folded bearing.
TEST_F(SegmentMeasuresTest, three_dimensional_measures) {
  Fill_Sheet(sheet,
             {{"X1", XY_LCS_Meters}, {"Y1", XY_LCS_Meters}, {"Z1", Linear_Meters}, {"X2", XY_LCS_Meters},
              {"Y2", XY_LCS_Meters}, {"Z2", Linear_Meters}},
             {{"0", "0", "0", "3", "4", "12"}, {"1", "1", "1", "1", "1", "1"}, {"0", "0", "10", "-10", "0", "0"}});
  TLineStat3DOptions o;
  o.Output_XY_Units = XY_LCS_Meters;
  o.Output_Z_Units = Linear_Meters;
  TGU_LineStat_3D tool(sheet, o);
  ASSERT_TRUE(tool.Process());
  const std::vector<std::vector<std::string>> expected = {
      {"36.9", "0.0", "270.0"},  {"36.9", "0.0", "90.0"}, {"67.4", "0.0", "-45.0"}, {"13.0", "0.0", "14.14"},
      {"5.0", "0.0", "10.0"},    {"12.0", "0.0", "10.0"}, {"1.5", "1.0", "-5.0"},   {"2.0", "1.0", "0.0"},
      {"6.0", "1.0", "5.0"}};
  const char* titles[] = {"Bearing", "Bi-Directional Bearing (0-180)", "Inclination", "Length", "Horizontal Distance",
                          "Vertical Distance", "Midpoint-X", "Midpoint-Y", "Midpoint-Z"};
  for (std::int32_t k = 0; k < 9; ++k) {
    EXPECT_EQ(sheet.Cells(8 + k, 0), titles[k]);
    EXPECT_EQ(Column_Cells(sheet, 8 + k, 3), expected[static_cast<std::size_t>(k)]) << titles[k];
  }
}

// A longitude/latitude project is refused before anything is written; a
// point column without units stops the tool with the units message.
TEST_F(SegmentMeasuresTest, lon_lat_projects_and_columns_without_units) {
  Fill_Sheet(sheet, {{"X1", XY_DD}, {"Y1", XY_DD}, {"X2", XY_DD}, {"Y2", XY_DD}}, {{"-105", "40", "-104", "41"}});
  TLineStatOptions o;
  o.Output_XY_Units = XY_DD;
  TGU_LineStat plan(sheet, o);
  EXPECT_FALSE(plan.Process());
  TLineStat3DOptions o3;
  o3.Output_XY_Units = XY_DD;
  TGU_LineStat_3D solid(sheet, o3);
  EXPECT_FALSE(solid.Process());
  ASSERT_EQ(face.boxes.size(), 2u);
  EXPECT_EQ(face.boxes[0].lines.front(), "This program does not work with Lon/Lat points due to the curvature of the earth.");
  EXPECT_EQ(sheet.Cells(6, 0), "");

  Fill_Sheet(sheet, {{"X1", Units_Undefined}, {"Y1", Units_Undefined}, {"X2", Units_Undefined}, {"Y2", Units_Undefined}},
             {{"0", "0", "1", "1"}});
  o.Output_XY_Units = XY_LCS_Meters;
  TGU_LineStat unitless(sheet, o);
  EXPECT_FALSE(unitless.Process());
  EXPECT_EQ(face.boxes.back().lines.front().rfind("Units Must Be Specified For XY Columns: X1 (2) and Y1 (3)", 0), 0u);
  EXPECT_EQ(sheet.Cells(6, sheet.Grid_Row_Of(1)), "");
}

}  // namespace
