// Three-point attitudes written into the datasheet: the plane through the
// three points of each row as dip direction and slope, or strike and dip.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datasheet/super_grid.h"
#include "tools/three_point_attitudes.h"

namespace {

// Columns 2 to 10: X, Y, Z of the first, second and third point.
void fill_points(TSuperGrid& sheet, const std::vector<std::vector<double>>& rows) {
  sheet.Clear(12, static_cast<std::int32_t>(rows.size()) + 4);
  const char* titles[9] = {"X1", "Y1", "Z1", "X2", "Y2", "Z2", "X3", "Y3", "Z3"};
  for (int c = 0; c < 9; ++c)
    if (c % 3 == 2)
      sheet.Define_Column(c + 2, titles[c], ctZValue, Linear_Meters);
    else
      sheet.Define_Column(c + 2, titles[c], ctXY, XY_LCS_Meters);
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < 9; ++c)
      sheet.Add(static_cast<std::int32_t>(c) + 2, sheet.Grid_Row_Of(static_cast<std::int32_t>(r) + 1), rows[r][c], 3);
}

TThreePointOptions options(bool dip_direction) {
  TThreePointOptions o;
  o.X_Columns = {2, 5, 8};
  o.Y_Columns = {3, 6, 9};
  o.Z_Columns = {4, 7, 10};
  o.Strike_Column = 11;
  o.Dip_Column = 12;
  o.Dip_Direction = dip_direction;
  o.Decimals = 1;
  return o;
}

// A plane rising to the north dips south at 45 degrees (strike 90 by the
// right-hand rule); horizontal points give 0 and 0; points on one line span
// no plane, so their row gets no attitude and is named in the summary; a
// row missing a point's elevation is left as it is.
TEST(ThreePointAttitudeTest, attitudes_of_each_rows_plane) {
  const std::vector<std::vector<double>> rows = {
      {0, 0, 0, 1, 0, 0, 0, 1, 1}, {0, 0, 5, 10, 0, 5, 0, 10, 5}, {0, 0, 0, 1, 1, 1, 2, 2, 2}, {0, 0, 0, 2, 0, 0, 0, 2, 2}};
  struct expected {
    bool dip_direction;
    const char* titles[2];
    const char* values[4][2];
  } cases[] = {{true, {"Aspect", "Slope"}, {{"180.0", "45.0"}, {"0.0", "0.0"}, {"", ""}, {"", ""}}},
               {false, {"Strike", "Dip"}, {{"90.0", "45.0"}, {"0.0", "0.0"}, {"", ""}, {"", ""}}}};
  for (const expected& e : cases) {
    SCOPED_TRACE(e.titles[0]);
    TSuperGrid sheet(Generic_Personality);
    fill_points(sheet, rows);
    sheet.Set_Cells(10, sheet.Grid_Row_Of(4), "");
    TGU_ThreePts tool(sheet, options(e.dip_direction));
    ASSERT_TRUE(tool.Process());
    EXPECT_EQ(sheet.Cells(11, 0), e.titles[0]);
    EXPECT_EQ(sheet.Cells(12, 0), e.titles[1]);
    for (int r = 0; r < 4; ++r) {
      EXPECT_EQ(sheet.Cells(11, sheet.Grid_Row_Of(r + 1)), e.values[r][0]) << r;
      EXPECT_EQ(sheet.Cells(12, sheet.Grid_Row_Of(r + 1)), e.values[r][1]) << r;
    }
    ASSERT_EQ(tool.Error_List.size(), 1u);
    EXPECT_EQ(tool.Error_List[0], "Row 3: The three points lie on one line: they define no plane.");
  }
}

}  // namespace
