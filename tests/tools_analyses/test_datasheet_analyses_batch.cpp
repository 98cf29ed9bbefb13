// The datasheet analyses run by the built program from scripts: block-model
// residuals at datasheet points, the XY lattice in its visiting orders and
// shotpoints along a line, each read back from the exported sheet.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "analysis_fixture.h"
#include "modeling/block/solid.h"

namespace {

namespace fs = std::filesystem;
using analysis_test::AnalysisBatchTest;
using Rows = std::vector<std::vector<std::string>>;

// The cells of columns first .. first + count - 1 (exported column 0 is
// grid column 2) of each exported row.
std::vector<std::vector<std::string>> columns(const Rows& rows, std::size_t first, std::size_t count) {
  std::vector<std::vector<std::string>> out;
  for (const auto& row : rows) {
    std::vector<std::string> cells;
    for (std::size_t c = first; c < first + count; ++c) cells.push_back(c - 2 < row.size() ? row[c - 2] : "");
    out.push_back(cells);
  }
  return out;
}

class ResidualsBatchTest : public AnalysisBatchTest {
 protected:
  // Nodes x 0, 10, 20; y 0; z 0, 10. Node (i, 0, k) holds 100 i + k + 1,
  // except (2, 0, 1), which is null.
  void SetUp() override {
    AnalysisBatchTest::SetUp();
    TSolid solid;
    solid.X_Nodes = 3;
    solid.Y_Nodes = 1;
    solid.Z_Nodes = 2;
    solid.x_spacing = solid.y_spacing = solid.z_spacing = 10;
    solid.x_max = 20;
    solid.z_max = 10;
    solid.Initialize(0);
    for (std::int32_t i = 0; i < 3; ++i)
      for (std::int32_t k = 0; k < 2; ++k) solid.Save_Node(i, 0, k, static_cast<float>(100 * i + k + 1));
    solid.Save_Node(2, 0, 1, -1E27f);
    ASSERT_TRUE(solid.save_model((site / "Model.OvMod").string()));
  }
  void write_sheet(const std::vector<std::vector<double>>& points) {
    TSuperGrid sheet(Generic_Personality);
    sheet.Clear(8, static_cast<std::int32_t>(points.size()) + 4);
    sheet.Define_Column(2, "X", ctXY, XY_LCS_Meters);
    sheet.Define_Column(3, "Y", ctXY, XY_LCS_Meters);
    sheet.Define_Column(4, "Z", ctZValue, Linear_Meters);
    sheet.Define_Column(5, "G", ctZValue, Linear_Meters);
    for (std::size_t k = 0; k < points.size(); ++k)
      for (std::size_t c = 0; c < 4; ++c)
        sheet.Add(static_cast<std::int32_t>(c) + 2, sheet.Grid_Row_Of(static_cast<std::int32_t>(k) + 1),
                  points[k][c], 3);
    sheet.XML_Save((site / "Points.ovDat").string(), false);
  }
  static std::string options(const std::string& model) {
    return "DATASHEET: Points.ovDat\r\nDEFINE: SOLID_RESIDUALS SOLID_NAME " + model +
           "\r\nDEFINE: SOLID_RESIDUALS X_COLUMN 2\r\nDEFINE: SOLID_RESIDUALS Y_COLUMN 3\r\n"
           "DEFINE: SOLID_RESIDUALS Z_COLUMN 4\r\nDEFINE: SOLID_RESIDUALS G_OBSERVED_COLUMN 5\r\n"
           "DEFINE: SOLID_RESIDUALS G_PREDICTED_COLUMN 6\r\nDEFINE: SOLID_RESIDUALS RESIDUALS_COLUMN 7\r\n";
  }
};

// A point halfway between node centres goes to the even node; one far
// outside takes the nearest corner; one in a null block gets "Null" and
// "n/a".
TEST_F(ResidualsBatchTest, each_point_is_compared_with_its_nearest_node) {
  write_sheet({{5, 0, 0, 50}, {15, 0, 0, 200}, {-100, 50, -30, 0}, {25, 0, 12, 7}, {10, 0, 10, 102.5}});
  std::string errors;
  const Rows rows = run_and_export(options("Model.OvMod") + "EXECUTE: solid_residuals\r\n", &errors);
  const std::vector<std::vector<std::string>> expected = {{"1.000000", "49.000000"},
                                                          {"201.000000", "-1.000000"},
                                                          {"1.000000", "-1.000000"},
                                                          {"Null", "n/a"},
                                                          {"102.000000", "0.500000"}};
  ASSERT_GE(rows.size(), expected.size()) << errors;
  const auto got = columns(rows, 6, 2);
  for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(got[k], expected[k]) << "point " << k + 1;
}

// A model that cannot be read stops the command, saying so.
TEST_F(ResidualsBatchTest, an_unreadable_model_stops_the_command) {
  write_sheet({{5, 0, 0, 50}});
  std::ofstream(site / "Broken.OvMod") << "not a model";
  std::string errors;
  int exit_code = 0;
  run_and_export(options("Broken.OvMod") + "EXECUTE: solid_residuals\r\n", &errors, &exit_code);
  EXPECT_NE(exit_code, 0);
  EXPECT_NE(errors.find("no residuals were written"), std::string::npos) << errors;
}

// The lithology XY analysis of the same model: per model column the share of
// each datasheet G value among its defined nodes (101 counts, 201 and the
// others are "Misc."; the null node is not counted), and the column total.
TEST_F(ResidualsBatchTest, the_lithology_xy_analysis_gives_each_columns_share_of_every_g_value) {
  write_sheet({{0, 0, 0, 1}, {0, 0, 0, 101}});
  std::string errors;
  run_and_export(
      "DATASHEET: Points.ovDat\r\nDEFINE: LITH_MODEL_XY MODEL_NAME Model.OvMod\r\n"
      "DEFINE: LITH_MODEL_XY OUTPUT_NAME Lith_XY.txt\r\nDEFINE: LITH_MODEL_XY G_VALUE_COL 5\r\n"
      "DEFINE: LITH_MODEL_XY DECIMALS 2\r\nDEFINE: LITH_MODEL_XY DELIMITER 9\r\nDEFINE: LITH_MODEL_XY HEADER Yes\r\n"
      "EXECUTE: lith_model_xy_analysis\r\n",
      &errors);
  const std::vector<std::string> expected = {"X\tY\t1.00\t101.00\tMisc.\tTotal", "0.00\t0.00\t0.50\t0.00\t0.50\t2",
                                             "10.00\t0.00\t0.00\t0.50\t0.50\t2", "20.00\t0.00\t0.00\t0.00\t1.00\t1"};
  EXPECT_EQ(analysis_test::File_Lines(site / "Lith_XY.txt"), expected) << errors;
}

class LatticeBatchTest : public AnalysisBatchTest {
 protected:
  Rows lattice(int order, const std::string& extra = "") {
    TSuperGrid sheet(Generic_Personality);
    sheet.Clear(6, 4);
    sheet.XML_Save((site / "Empty.ovDat").string(), false);
    return run_and_export("DATASHEET: Empty.ovDat\r\nDEFINE: XY_SETUP X_COLUMN 2\r\nDEFINE: XY_SETUP Y_COLUMN 3\r\n"
                          "DEFINE: XY_SETUP ID_COLUMN 4\r\nDEFINE: XY_SETUP X_MINIMUM 0\r\n"
                          "DEFINE: XY_SETUP X_MAXIMUM 20\r\nDEFINE: XY_SETUP X_SPACING 10\r\n"
                          "DEFINE: XY_SETUP Y_MINIMUM 100\r\nDEFINE: XY_SETUP Y_MAXIMUM 120\r\n"
                          "DEFINE: XY_SETUP Y_SPACING 10\r\nDEFINE: XY_SETUP ROW 1\r\n"
                          "DEFINE: XY_SETUP DECIMALS 1\r\nDEFINE: XY_SETUP ORDER " +
                          std::to_string(order) + "\r\n" + extra + "EXECUTE: xy_setup\r\n");
  }
  // The (x, y, id) of the written rows, as numbers.
  static std::vector<std::vector<double>> nodes(const Rows& rows) {
    std::vector<std::vector<double>> out;
    for (const auto& cells : columns(rows, 2, 3)) {
      if (cells[0].empty()) continue;
      out.push_back({std::stod(cells[0]), std::stod(cells[1]), std::stod(cells[2])});
    }
    return out;
  }
};

// The visiting orders on a 3 x 3 lattice (x 0..20, y 100..120): the outer
// sweep, the inner one, and the serpentines that turn at each outer step.
TEST_F(LatticeBatchTest, every_order_visits_the_lattice_its_own_way) {
  struct TCase {
    int order;
    std::vector<std::pair<double, double>> first_four;
  };
  const TCase cases[] = {
      {1, {{0, 100}, {0, 110}, {0, 120}, {10, 100}}},
      {2, {{0, 100}, {10, 100}, {20, 100}, {0, 110}}},
      {6, {{20, 120}, {10, 120}, {0, 120}, {20, 110}}},
      {9, {{0, 100}, {0, 110}, {0, 120}, {10, 120}}},
      {14, {{20, 120}, {10, 120}, {0, 120}, {0, 110}}},
  };
  for (const TCase& c : cases) {
    const auto got = nodes(lattice(c.order));
    ASSERT_EQ(got.size(), 9u) << "order " << c.order;
    for (std::size_t k = 0; k < 4; ++k) {
      EXPECT_EQ(got[k][0], c.first_four[k].first) << "order " << c.order << " node " << k;
      EXPECT_EQ(got[k][1], c.first_four[k].second) << "order " << c.order << " node " << k;
    }
  }
}

// Order 9 runs the columns south-north, north-south, south-north; the IDs
// are the rows written.
TEST_F(LatticeBatchTest, a_serpentine_turns_at_each_column_and_numbers_its_rows) {
  const auto got = nodes(lattice(9));
  const std::vector<std::vector<double>> expected = {
      {0, 100, 1},  {0, 110, 2},  {0, 120, 3},  {10, 120, 4}, {10, 110, 5},
      {10, 100, 6}, {20, 100, 7}, {20, 110, 8}, {20, 120, 9}};
  EXPECT_EQ(got, expected);
}

// Orders outside 1 to 16 write nothing; a zero spacing is refused.
TEST_F(LatticeBatchTest, unknown_orders_and_empty_spacings_write_nothing) {
  EXPECT_TRUE(nodes(lattice(17)).empty());
  std::string errors;
  int exit_code = 0;
  EXPECT_TRUE(nodes(run_and_export("DATASHEET: Empty.ovDat\r\nDEFINE: XY_SETUP ORDER 1\r\n"
                                   "DEFINE: XY_SETUP X_SPACING 0\r\nEXECUTE: xy_setup\r\n",
                                   &errors, &exit_code))
                  .empty());
  EXPECT_NE(exit_code, 0);
  EXPECT_NE(errors.find("spacings of the lattice must be greater than 0"), std::string::npos) << errors;
}

// Spacing 0.1 from 0 to 0.3 accumulates to 0.30000000000000004 at the
// last step: that node lies beyond the maximum and is not written.
TEST_F(LatticeBatchTest, a_node_that_drifts_beyond_the_maximum_is_left_out) {
  const auto got = nodes(lattice(1, "DEFINE: XY_SETUP X_MAXIMUM 0\r\nDEFINE: XY_SETUP Y_MINIMUM 0\r\n"
                                    "DEFINE: XY_SETUP Y_MAXIMUM 0.3\r\nDEFINE: XY_SETUP Y_SPACING 0.1\r\n"));
  ASSERT_EQ(got.size(), 3u);
  EXPECT_DOUBLE_EQ(got[2][1], 0.2);
}

// Shotpoints from (0, 0) to (0, 100) over rows 10 to 20: row 10 + k holds
// (0, 10 k). With the end row right after the start row, both ends stand.
TEST_F(LatticeBatchTest, shotpoints_are_spaced_evenly_between_the_ends) {
  TSuperGrid sheet(Generic_Personality);
  sheet.Clear(6, 25);
  sheet.XML_Save((site / "Line.ovDat").string(), false);
  const std::string line = "DATASHEET: Line.ovDat\r\nDEFINE: SHOTPOINTS X1 0\r\nDEFINE: SHOTPOINTS Y1 0\r\n"
                           "DEFINE: SHOTPOINTS X2 0\r\nDEFINE: SHOTPOINTS Y2 100\r\n"
                           "DEFINE: SHOTPOINTS X_COLUMN 2\r\nDEFINE: SHOTPOINTS Y_COLUMN 3\r\n"
                           "DEFINE: SHOTPOINTS DECIMALS 2\r\n";
  Rows rows = run_and_export(line + "DEFINE: SHOTPOINTS START_ROW 10\r\nDEFINE: SHOTPOINTS END_ROW 20\r\n"
                                    "EXECUTE: shotpoints\r\n");
  const auto cells = columns(rows, 2, 2);
  ASSERT_GE(cells.size(), 20u);
  EXPECT_EQ(cells[8][0], "");
  for (int k = 0; k <= 10; ++k) {
    EXPECT_NEAR(std::stod(cells[9 + k][0]), 0, 1e-9) << k;
    EXPECT_NEAR(std::stod(cells[9 + k][1]), 10 * k, 1e-9) << k;
  }
  if (cells.size() > 20) EXPECT_EQ(cells[20][0], "");

  rows = run_and_export(line + "DEFINE: SHOTPOINTS START_ROW 3\r\nDEFINE: SHOTPOINTS END_ROW 4\r\n"
                               "EXECUTE: shotpoints\r\n");
  const auto ends = columns(rows, 2, 2);
  EXPECT_NEAR(std::stod(ends[3][1]), 100, 1e-9);
  EXPECT_NEAR(std::stod(ends[2][1]), 0, 1e-9);
}

}  // namespace
