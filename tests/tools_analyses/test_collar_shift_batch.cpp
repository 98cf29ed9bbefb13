// Borehole collars shifted onto a surface grid by the built program from a
// script on the sample project: the new ground and collar elevations, the
// stick-up kept, boreholes outside the grid, under null nodes, already on
// it or disabled left alone, and the report of each.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lithology_logs/batch_project.h"
#include "modeling/grid/grd.h"

namespace ov_test {
namespace {

// The grid spans x 0 .. 300 and y 0 .. 300 by 50, so S-2 and S-4 at x 350
// lie outside it. Nodes: 48 at B-1 (100, 200), null at C-3 (0, 0), 100 at
// S-1 (50, 50), already its ground, 105 at S-3 (50, 250) and 5 at the
// disabled A-2 (300, 100); 70 elsewhere.
class CollarShiftBatchTest : public LogsBatchTest {
 protected:
  void SetUp() override {
    LogsBatchTest::SetUp();
    if (IsSkipped()) return;
    TGrd grid;
    grid.AllocateNewGrid(blok_type{0, 300, 50, 7, 0, 300, 50, 7});
    grid.Initialize(70);
    grid.Save_Node(2, 4, 48);
    grid.Save_Node(0, 0, -1E27);
    grid.Save_Node(1, 1, 100);
    grid.Save_Node(1, 5, 105);
    grid.Save_Node(6, 2, 5);
    ASSERT_TRUE(grid.Save((site / "Ground.OvGrd").string()));
  }
  void shift(const std::string& feet) {
    run(std::string(Logs_Project_Lines) +
        "DEFINE: SHIFT_COLLARS GRID_NAME Ground.OvGrd\nDEFINE: SHIFT_COLLARS REPORT Yes\n"
        "DEFINE: SHIFT_COLLARS FEET " + feet + "\nDEFINE: GENERAL REPORT_OUTPUT Collars.txt\n"
        "EXECUTE: shift_collars\n");
  }
  std::vector<double> elevations(int bhid) {
    const auto rows =
        numbers("SELECT [Elevation], [CollarElevation] FROM [Location] WHERE [BhId] = " + std::to_string(bhid));
    return rows.empty() ? std::vector<double>{} : rows[0];
  }
};

TEST_P(CollarShiftBatchTest, collars_move_with_the_ground_and_keep_their_stick_up) {
  const std::vector<double> a2 = elevations(p.A2), c3 = elevations(p.C3);
  shift("No");
  ASSERT_EQ(exit_code, 0) << errors;
  EXPECT_EQ(elevations(p.B1), (std::vector<double>{48, 49}));
  EXPECT_EQ(elevations(s.S3), (std::vector<double>{105, 105}));
  EXPECT_EQ(elevations(s.S1), (std::vector<double>{100, 100}));
  EXPECT_EQ(elevations(s.S2), (std::vector<double>{100, 100}));
  EXPECT_EQ(elevations(p.C3), c3);
  EXPECT_EQ(elevations(p.A2), a2);
  const std::vector<std::string> expected = {
      "B-1: Original Ground Elevation = 50.0 New Ground Elevation = 48.0",
      "B-1: Original Collar Elevation = 51.0 New Collar Elevation = 49.0",
      "C-3: Corresponding grid node is null. - Elevation will be unchanged.",
      "S-2: Outside Reference Grid - Elevation will be unchanged.",
      "S-3: Original Ground Elevation = 100.0 New Ground Elevation = 105.0",
      "S-3: Original Collar Elevation = 100.0 New Collar Elevation = 105.0",
      "S-4: Outside Reference Grid - Elevation will be unchanged.",
  };
  std::ifstream in(site / "Collars.txt");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  EXPECT_EQ(lines, expected);
}

// Grid values in feet in a project in metres: 105 feet is 32.004 metres.
TEST_P(CollarShiftBatchTest, grid_values_in_feet_are_converted_to_the_database_unit) {
  shift("Yes");
  ASSERT_EQ(exit_code, 0) << errors;
  const std::vector<double> s3 = elevations(s.S3);
  ASSERT_EQ(s3.size(), 2u);
  EXPECT_NEAR(s3[0], 32.004, 1e-9);
  EXPECT_NEAR(s3[1], 32.004, 1e-9);
}

// A grid that cannot be read changes nothing and the run fails.
TEST_P(CollarShiftBatchTest, an_unreadable_grid_changes_nothing) {
  std::ofstream(site / "Ground.OvGrd", std::ios::trunc) << "no grid";
  shift("No");
  EXPECT_NE(exit_code, 0);
  EXPECT_EQ(elevations(p.B1), (std::vector<double>{50, 51}));
}

INSTANTIATE_TEST_SUITE_P(SQLite, CollarShiftBatchTest, ::testing::Values(TDbProvider::SQLite));

}  // namespace
}  // namespace ov_test
