// Mapped outlines painted into a lithology block model (polyblock), run by
// the built program from scripts, and the filling of the levels between
// them held against a plain scan of every node's window.

#include <cmath>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "modeling/block/solid.h"
#include "tools/models/polygon_block_model.h"
#include "scene_tool_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace tool_test;
using namespace tool_test::sheet_columns;

constexpr float Null = -1E27f;

class PolygonBlockModelTest : public ToolBatchTest {
 protected:
  // 11 nodes each way at 0, 10, ... 100.
  TSolid run_polyblock(const std::vector<std::vector<std::string>>& rows, double cutoff) {
    Write_Typed_Sheet(site / "Outlines.ovDat", {text, z, angle}, rows);
    const ov_test::batch_run result =
        run("0 100 10 0 100 10 0 100 10",
            "DATASHEET: Outlines.ovDat\r\nDEFINE: POLYBLOCK FILE_COLUMN 2\r\nDEFINE: POLYBLOCK ELEVATION_COLUMN 3\r\n"
            "DEFINE: POLYBLOCK LITHOTYPE_COLUMN 4\r\nDEFINE: POLYBLOCK SOLID_NAME Litho.OvMod\r\n"
            "DEFINE: POLYBLOCK CUTOFF_DISTANCE " +
                std::to_string(cutoff) + "\r\nEXECUTE: polyblock\r\n");
    TSolid model;
    std::string name = (site / "Litho.OvMod").string();
    EXPECT_TRUE(model.Load_Model(name, true)) << result.errors;
    return model;
  }
  void write_outline(const char* name, const std::vector<xyz_type>& corners) { write_points(site / name, corners); }
};

// Only the nodes whose centres lie inside a polygon take its value, in the
// level nearest its elevation: a square over 15 to 45 holds the nine nodes
// at 20, 30 and 40; a triangle whose long edge runs along x + y = 101
// holds the 45 nodes with x + y of 100 or less. An outline below the model
// goes into the lowest level, where a later row overlapping it wins; a
// file of two points paints nothing. With no cut-off no gap is filled.
TEST_F(PolygonBlockModelTest, outlines_mark_exactly_the_nodes_whose_centres_lie_inside) {
  write_outline("Square.ovDat", {{15, 15, 0}, {45, 15, 0}, {45, 45, 0}, {15, 45, 0}});
  write_outline("Triangle.ovDat", {{5, 5, 0}, {96, 5, 0}, {5, 96, 0}});
  write_outline("Band.ovDat", {{35, -5, 0}, {105, -5, 0}, {105, 105, 0}, {35, 105, 0}});
  write_outline("Line.ovDat", {{0, 0, 0}, {100, 100, 0}});
  const TSolid model = run_polyblock({{"Square.ovDat", "22", "1"},
                                      {"Triangle.ovDat", "54", "2"},
                                      {"Square.ovDat", "-50", "3"},
                                      {"Band.ovDat", "-20", "4"},
                                      {"Line.ovDat", "80", "5"}},
                                     0);
  ASSERT_EQ(model.X_Nodes, 11);
  ASSERT_EQ(model.Z_Nodes, 11);
  int painted = 0;
  for (int i = 0; i < 11; ++i)
    for (int j = 0; j < 11; ++j)
      for (int k = 0; k < 11; ++k) {
        const double x = 10.0 * i, y = 10.0 * j;
        const bool in_square = x > 15 && x < 45 && y > 15 && y < 45;
        float expected = Null;
        if (k == 2 && in_square) expected = 1;
        if (k == 5 && i >= 1 && j >= 1 && x + y <= 100) expected = 2;
        if (k == 0 && in_square) expected = 3;
        if (k == 0 && x > 35) expected = 4;
        const float value = model.model[i][j][k];
        EXPECT_EQ(value, expected) << i << " " << j << " " << k;
        if (value != Null) ++painted;
      }
  // The band covers three of the lowest square's nodes.
  EXPECT_EQ(painted, 9 + 45 + 9 + 7 * 11 - 3);
}

// Gaps are filled from the nearest painted node within the cut-off, here
// 20 units = 2 nodes (2.2 rounded): between levels 2 and 6 the middle level
// is as near to both and takes the lower one's value; two levels above the
// top one are filled and the third is not.
TEST_F(PolygonBlockModelTest, the_cutoff_fills_nodes_from_the_nearest_painted_level) {
  write_outline("Square.ovDat", {{15, 15, 0}, {45, 15, 0}, {45, 45, 0}, {15, 45, 0}});
  const TSolid model = run_polyblock({{"Square.ovDat", "20", "1"}, {"Square.ovDat", "60", "2"}}, 20);
  ASSERT_EQ(model.Z_Nodes, 11);
  const float column[11] = {1, 1, 1, 1, 1, 2, 2, 2, 2, Null, Null};
  for (int k = 0; k < 11; ++k) EXPECT_EQ(model.model[3][3][k], column[k]) << k;
  // Sideways: one node beyond the square is filled, three are not.
  EXPECT_EQ(model.model[1][3][2], 1);
  EXPECT_EQ(model.model[7][3][2], Null);
}

// The filling against the window scan as written: every null node looks
// through the cube of nodes within r along each axis, x outermost, then y,
// then z, and takes the first of the nearest non-null nodes.
TEST(PolygonBlockFill, equals_the_plain_window_scan_with_its_ties) {
  std::mt19937 random(7);
  for (const int r : {0, 1, 2, 3}) {
    TSolid painted;
    painted.X_Nodes = 9, painted.Y_Nodes = 7, painted.Z_Nodes = 8;
    painted.x_spacing = painted.y_spacing = painted.z_spacing = 1;
    painted.Initialize(Null);
    for (int i = 0; i < 9; ++i)
      for (int j = 0; j < 7; ++j)
        for (int k = 0; k < 8; ++k)
          if (random() % 9 == 0) painted.model[i][j][k] = static_cast<float>(random() % 5 + 1);
    TSolid filled = painted;
    filled.Initialize(Null);
    ASSERT_TRUE(Fill_Solid_From_Nearest_Node(painted, filled, r));
    for (int i = 0; i < 9; ++i)
      for (int j = 0; j < 7; ++j)
        for (int k = 0; k < 8; ++k) {
          float expected = painted.model[i][j][k];
          if (expected == Null) {
            double best = std::numeric_limits<double>::max();
            for (int l = std::max(0, i - r); l <= std::min(8, i + r); ++l)
              for (int m = std::max(0, j - r); m <= std::min(6, j + r); ++m)
                for (int n = std::max(0, k - r); n <= std::min(7, k + r); ++n) {
                  if (painted.model[l][m][n] == Null) continue;
                  const double d = std::sqrt((i - l) * (i - l) + (j - m) * (j - m) + (k - n) * (k - n));
                  if (d < best) best = d, expected = painted.model[l][m][n];
                }
          }
          ASSERT_EQ(filled.model[i][j][k], expected) << r << ": " << i << " " << j << " " << k;
        }
  }
}

}  // namespace
