// Drill paths through target points: the design checked on closed-form
// cases, and the listings and scene written by the built program from
// scripts read back by value.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "scene_tool_fixture.h"
#include "tools/scenes/drill_path.h"

namespace {

namespace fs = std::filesystem;
using namespace tool_test;
using namespace tool_test::sheet_columns;

TXyzToPathOptions design(double increment, double max_angle) {
  TXyzToPathOptions o;
  o.Distance_Increment = increment;
  o.Max_Angularity = max_angle;
  return o;
}

// Targets on one straight line give a straight path at the spline's
// spacing: drilled depth is the distance along it, the direction one
// throughout, and a vertical hole's true depth its drilled depth.
TEST(DrillPathDesign, collinear_targets_give_a_straight_path) {
  const std::vector<TPathPoint> slant = Design_Drill_Path({{0, 0, 0}, {30, 40, 0}, {60, 80, 0}}, design(10, 5));
  // L = 100 over 3 targets, 10 apart: m = 3, each joint once.
  ASSERT_EQ(slant.size(), 7u);
  for (std::size_t k = 0; k < slant.size(); ++k) {
    EXPECT_NEAR(slant[k].P.X, 10.0 * k, 1e-9) << k;
    EXPECT_NEAR(slant[k].P.Y, 40.0 * k / 3, 1e-9) << k;
    EXPECT_NEAR(slant[k].Drilled_Depth, 100.0 * k / 6, 1e-9) << k;
    EXPECT_NEAR(slant[k].Azimuth, std::atan2(3, 4) * 180 / M_PI, 1e-9) << k;
    EXPECT_NEAR(slant[k].Inclination, 0, 1e-9) << k;
  }
  const std::vector<TPathPoint> vertical = Design_Drill_Path({{5, 5, 100}, {5, 5, 0}}, design(1000, 5));
  ASSERT_EQ(vertical.size(), 2u);
  EXPECT_NEAR(vertical[1].True_Depth, 100, 1e-9);
  EXPECT_NEAR(vertical[1].Drilled_Depth, 100, 1e-9);
  EXPECT_NEAR(vertical[0].Inclination, -90, 1e-9);
  EXPECT_NEAR(vertical[1].Inclination, -90, 1e-9);
}

// A right-angle bend with no spline points between the targets: the
// middle station is averaged towards its neighbours until the bend is no
// more than 10 degrees; it stays the middle target's station, at the
// distance it moved. Two targets nearest one station: the later is kept.
TEST(DrillPathDesign, a_kink_is_averaged_below_the_largest_bend) {
  const std::vector<TPathPoint> path =
      Design_Drill_Path({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}}, design(1000, 10));
  ASSERT_EQ(path.size(), 3u);
  const double azimuth_change = std::fabs(path[1].Azimuth - path[0].Azimuth);
  EXPECT_LE(azimuth_change, 10);
  // The middle station slides along the diagonal x + y = 100 ... towards
  // the chord's midpoint (50, 50).
  EXPECT_NEAR(path[1].P.X, 100 - path[1].P.Y, 1e-9);
  EXPECT_EQ(path[1].Target, 1);
  EXPECT_NEAR(path[1].Distance, std::hypot(100 - path[1].P.X, path[1].P.Y), 1e-9);
  EXPECT_EQ(path[0].Target, 0);
  EXPECT_EQ(path[2].Target, 2);

  // A path there and back: the third target lies on the first station as
  // well as on the last, takes the first (the nearer of equals) and
  // replaces the first target there; the last station keeps none.
  const std::vector<TPathPoint> shared = Design_Drill_Path({{0, 0, 0}, {100, 0, 0}, {0, 0, 0}}, design(1000, 180));
  std::vector<int> attached;
  for (const TPathPoint& p : shared) attached.push_back(p.Target);
  EXPECT_EQ(attached, (std::vector<int>{2, 1, -1}));
}

// A long path spiralling down through many targets takes a great many
// averaging passes; it is designed in moments, and no bend of the result
// is left above the largest one allowed.
TEST(DrillPathDesign, a_long_winding_path_ends_with_every_bend_within_the_limit) {
  std::vector<xyz_type> targets;
  for (int k = 0; k < 60; ++k) {
    const double t = 0.45 * k, wobble = (k % 3 - 1) * 25.0;
    targets.push_back({500 + (300 + wobble) * std::cos(t), 500 + (300 - wobble) * std::sin(t), -12.0 * k});
  }
  const std::vector<TPathPoint> path = Design_Drill_Path(targets, design(2, 1));
  ASSERT_GT(path.size(), 3000u);
  for (std::size_t k = 1; k + 1 < path.size(); ++k) {
    double azimuth_change = std::fabs(path[k].Azimuth - path[k - 1].Azimuth);
    if (azimuth_change > 180) azimuth_change = 360 - azimuth_change;
    if (std::fabs(path[k].Inclination + 90) <= 1E-7) azimuth_change = 0;
    const double bend = std::max(azimuth_change, std::fabs(path[k].Inclination - path[k - 1].Inclination));
    ASSERT_LE(bend, 1 + 1E-9) << "at station " << k;
  }
}

class DrillPathBatchTest : public ToolBatchTest {
 protected:
  std::string run_path(const std::string& command, const std::string& extra) {
    Write_Typed_Sheet(site / "Targets.ovDat", {x, y, z},
                      {{"0", "0", "100"}, {"30", "40", "100"}, {"60", "80", "100"}});
    const ov_test::batch_run result = run(
        "0 100 10 0 100 10 0 100 10",
        "DEFINE: SYS USE_CUSTOM_SIZE Yes\r\nDEFINE: SYS CUSTOM_DIAGRAM_SIZE 100\r\nDATASHEET: Targets.ovDat\r\n" +
            Column_Lines("XYZ_2_PATH", {"X_COLUMN", "Y_COLUMN", "Z_COLUMN"}) +
            "DEFINE: XYZ_2_PATH DISTANCE_INCREMENT 10\r\nDEFINE: XYZ_2_PATH MAX_ANGULARITY 5\r\n" + extra +
            "DEFINE: GENERAL DATASHEET_OUTPUT Listing.ovDat\r\nDEFINE: CAGE PLOT_CAGE No\r\n"
            "DEFINE: GENERAL 3D_OUTPUT Path.Du3Z\r\nEXECUTE: " +
            command + "\r\n");
    return result.errors;
  }
};

// The survey listing of a level path with the convention that puts 0
// straight down: 90 for level; the station listing with the targets'
// numbers and distances; the scene with a sphere per target, a tube per
// segment and a connector per attached target.
TEST_F(DrillPathBatchTest, listings_and_scene_of_a_straight_path) {
  std::string errors = run_path("xyz_2_path_2", "DEFINE: BH_INCLINATION CONVENTION 1\r\n");
  auto survey = load_sheet(site / "Listing.ovDat");
  EXPECT_EQ(survey->Cells(2, 0), "Depth") << errors;
  EXPECT_EQ(survey->Cells(4, 0), "Inclination");
  EXPECT_NEAR(Cell_Number(*survey, 2, 7), 100, 1e-9);
  EXPECT_NEAR(Cell_Number(*survey, 3, 7), 36.87, 1e-9);
  EXPECT_NEAR(Cell_Number(*survey, 4, 1), 90, 1e-9);

  errors = run_path("xyz_2_path_1", "DEFINE: BH_INCLINATION CONVENTION 0\r\n");
  auto stations = load_sheet(site / "Listing.ovDat");
  EXPECT_EQ(stations->Cells(9, 0), "Intercept") << errors;
  EXPECT_EQ(stations->Cells(9, stations->Grid_Row_Of(4)), "2");
  EXPECT_NEAR(Cell_Number(*stations, 10, 4), 0, 1e-9);
  EXPECT_TRUE(stations->Cells(9, stations->Grid_Row_Of(2)).empty());
  EXPECT_NEAR(Cell_Number(*stations, 3, 7), 60, 1e-9);

  errors = run_path("xyz_2_path_3", "DEFINE: XYZ_2_PATH INTERCEPT_RADIUS 2\r\nDEFINE: XYZ_2_PATH TUBE_RADIUS 1\r\n"
                                    "DEFINE: XYZ_2_PATH PLOT_INTERCEPT_LABELS No\r\n");
  pugi::xml_document scene;
  Load_Scene_File((site / "Path.Du3Z").string(), scene);
  const auto spheres = Select(scene, "//GROUP[@Name='Optimized Path']/OBLATES[NAME='Intercepts']/*[VERTEX_3D]");
  EXPECT_EQ(spheres.size(), 3u) << errors;
  const auto tubes = Select(scene, "//GROUP[@Name='Tube']/CYLINDERS/CYLINDER");
  ASSERT_EQ(tubes.size(), 6u);
  EXPECT_NEAR(tubes[0].child("RADIUS").text().as_double(), 1, 1e-9);
  Expect_Points(Vertices_Of(tubes[5]), {{50, 200.0 / 3, 100}, {60, 80, 100}}, 1e-9);
  EXPECT_EQ(Select(scene, "//GROUP[@Name='Connectors']/LINES").size(), 3u);
}

}  // namespace
