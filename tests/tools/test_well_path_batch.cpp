// The horizontal well planner: stations checked against the closed form of
// a build arc of constant radius, and the listings, section and scene
// written by the built program from scripts read back by value.

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "modeling/grid/grd.h"
#include "plot2d/sc_line.h"
#include "scene_tool_fixture.h"
#include "tools/scenes/well_path.h"

namespace {

namespace fs = std::filesystem;
using namespace tool_test;

// A flat layer from 0 down to -20 over x 0 to 600 and y -50 to 50.
TGrd flat_grid(double z) {
  TGrd grid;
  grid.AllocateNewGrid(blok_type{0, 600, 10, 61, -50, 50, 10, 11});
  for (int x = 0; x < 61; ++x)
    for (int y = 0; y < 11; ++y) grid.Save_Node(x, y, z);
  return grid;
}

TWellPathOptions planned_east() {
  TWellPathOptions o;
  o.Initial_X = 0, o.Initial_Y = 0, o.Initial_Z = 100;
  o.Final_X = 500, o.Final_Y = 0;
  o.Radius = 100, o.Increment = 10;
  return o;
}

// From (0, 0, 100) east to x 500 in the middle of the layer (z -10) with a
// radius of 100: kickoff at 90 after one step down; 15 arc stations 10
// apart along the arc, each at displacement R (1 - cos phi) and R sin phi
// below the kickoff; then 41 level stations from x 100 to 500, each with
// the layer's 20 of thickness. Drilled depth sums the chords.
TEST(WellPathPlanner, the_build_arc_follows_its_circle_into_the_layer) {
  Well_Path_Object planner(planned_east());
  ASSERT_TRUE(planner.Compute_Stations(flat_grid(0), flat_grid(-20)));
  const std::vector<TWellStation>& s = planner.Stations;
  ASSERT_EQ(s.size(), 2u + 15 + 41);
  EXPECT_NEAR(planner.Kickoff_Depth, 10, 1e-9);
  EXPECT_NEAR(s[1].P.Z, 90, 1e-9);
  EXPECT_NEAR(s[0].Inclination, -90, 1e-9);
  const double step = 10.0 / 100;  // radians: the increment along the arc over its radius
  for (int k = 1; k <= 15; ++k) {
    const TWellStation& arc = s[1 + k];
    SCOPED_TRACE(k);
    EXPECT_NEAR(arc.P.X, 100 * (1 - std::cos(k * step)), 1e-9);
    EXPECT_NEAR(arc.P.Y, 0, 1e-9);
    EXPECT_NEAR(arc.P.Z, 90 - 100 * std::sin(k * step), 1e-9);
    EXPECT_NEAR(arc.Azimuth, 90, 1e-9);
    EXPECT_NEAR(arc.Drilled_Depth, 10 + k * 200 * std::sin(step / 2), 1e-9);
  }
  // The chord from arc station 7 to 8 points 7.5 steps off the vertical.
  EXPECT_NEAR(s[8].Inclination, 7.5 * step * 180 / M_PI - 90, 1e-9);
  const TWellStation& landing = s[17];
  EXPECT_NEAR(landing.P.X, 100, 1e-9);
  EXPECT_NEAR(landing.P.Z, -10, 1e-9);
  EXPECT_NEAR(landing.Drilled_Depth, 10 + 15 * 200 * std::sin(step / 2) + 200 * std::sin((M_PI / 2 - 15 * step) / 2),
              1e-9);
  EXPECT_NEAR(s.back().P.X, 500, 1e-9);
  EXPECT_NEAR(s.back().Inclination, 0, 1e-9);
  EXPECT_NEAR(s.back().True_Depth, 110, 1e-9);
  EXPECT_NEAR(landing.Thickness, 20, 1e-9);
  // Above the layer's top: no thickness.
  EXPECT_LE(s[10].Thickness, -9.99999E26);
}

// Smoothing moves only the inner stations' elevations; an intercept off
// the grids stops the plan with its message; a kickoff above the surface
// location is reported and the plan goes on.
TEST(WellPathPlanner, smoothing_and_the_checks_at_the_intercept) {
  TWellPathOptions smooth = planned_east();
  smooth.Smoothing = 3;
  Well_Path_Object smoothed(smooth);
  ASSERT_TRUE(smoothed.Compute_Stations(flat_grid(0), flat_grid(-20)));
  EXPECT_NEAR(smoothed.Stations.front().P.Z, 100, 1e-12);
  EXPECT_NEAR(smoothed.Stations.back().P.Z, -10, 1e-12);
  EXPECT_GT(smoothed.Stations[17].P.Z, -10);
  EXPECT_NEAR(smoothed.Stations[17].P.X, 100, 1e-9);

  TWellPathOptions west = planned_east();
  west.Final_X = -500;
  Well_Path_Object off_grid(west);
  EXPECT_FALSE(off_grid.Compute_Stations(flat_grid(0), flat_grid(-20)));

  TWellPathOptions shallow = planned_east();
  shallow.Initial_Z = 50;
  Well_Path_Object above(shallow);
  EXPECT_TRUE(above.Compute_Stations(flat_grid(0), flat_grid(-20)));
  EXPECT_NEAR(above.Kickoff_Depth, 40, 1e-9);
}

class WellPathBatchTest : public ToolBatchTest {
 protected:
  std::string run_planner(const std::string& command, const std::string& extra = "") {
    save_grids();
    const ov_test::batch_run result = run(
        "0 600 10 -50 50 10 -50 100 10",
        "DEFINE: WELL_PATH INITIAL_X 0\r\nDEFINE: WELL_PATH INITIAL_Y 0\r\nDEFINE: WELL_PATH INITIAL_Z 100\r\n"
        "DEFINE: WELL_PATH FINAL_X 500\r\nDEFINE: WELL_PATH FINAL_Y 0\r\nDEFINE: WELL_PATH RADIUS 100\r\n"
        "DEFINE: WELL_PATH INCREMENT 10\r\nDEFINE: WELL_PATH SMOOTHING 0\r\n"
        "DEFINE: WELL_PATH SUPERFACE Top.OvGrd\r\nDEFINE: WELL_PATH SUBFACE Base.OvGrd\r\n" +
            extra +
            "DEFINE: GENERAL DATASHEET_OUTPUT Listing.ovDat\r\nDEFINE: GENERAL 2D_OUTPUT Section.Ov2D\r\n"
            "DEFINE: CAGE PLOT_CAGE No\r\nDEFINE: MAP_BORDER PLOT_BORDER No\r\nDEFINE: GENERAL 3D_OUTPUT Well.Du3Z\r\n"
            "EXECUTE: " +
            command + "\r\n");
    return result.errors;
  }
  void save_grids() {
    if (fs::exists(site / "Top.OvGrd")) return;
    TGrd top = flat_grid(0), base = flat_grid(-20);
    top.Save((site / "Top.OvGrd").string());
    base.Save((site / "Base.OvGrd").string());
  }
};

// The station listing notes the kickoff depth once, on the first station
// at or past it; the survey lists depth, azimuth and inclination; the
// section draws a thickness line at every station in the layer and the
// well's axis; the scene a sphere a station, a tube a segment and two
// cones at every station in the layer.
TEST_F(WellPathBatchTest, listings_section_and_scene_of_the_plan) {
  std::string errors = run_planner("well_path_1");
  auto stations = load_sheet(site / "Listing.ovDat");
  EXPECT_EQ(stations->Cells(10, 0), "Comments") << errors;
  EXPECT_EQ(stations->Cells(10, stations->Grid_Row_Of(2)).rfind("Kickoff Depth = 10", 0), 0u);
  int comments = 0;
  for (int row = 1; row <= 58; ++row) comments += !stations->Cells(10, stations->Grid_Row_Of(row)).empty();
  EXPECT_EQ(comments, 1);
  EXPECT_NEAR(Cell_Number(*stations, 9, 18), 20, 1e-9);
  EXPECT_TRUE(stations->Cells(9, stations->Grid_Row_Of(10)).empty());
  EXPECT_NEAR(Cell_Number(*stations, 3, 58), 500, 1e-9);

  errors = run_planner("well_path_2");
  auto survey = load_sheet(site / "Listing.ovDat");
  EXPECT_EQ(survey->Cells(2, 0), "Depth") << errors;
  EXPECT_NEAR(Cell_Number(*survey, 3, 1), 90, 1e-9);
  EXPECT_NEAR(Cell_Number(*survey, 4, 1), -90, 1e-9);

  errors = run_planner("well_path_3");
  const auto section = ov_test::Load_Plot(site / "Section.Ov2D");
  ASSERT_NE(section, nullptr) << errors;
  int thickness_lines = 0, axes = 0, fills = 0;
  for (const TSCBase* item : section->Items()) {
    thickness_lines += item->Kind() == TSCKind::Line;
    axes += item->Kind() == TSCKind::Polyline;
    fills += item->Kind() == TSCKind::Polyfill;
  }
  // The 41 level stations and the last 4 of the arc lie in the layer.
  EXPECT_EQ(thickness_lines, 45);
  EXPECT_EQ(axes, 1);
  EXPECT_EQ(fills, 1);

  errors = run_planner("well_path_4", "DEFINE: WELL_PATH PLOT_SPHERES Yes\r\nDEFINE: WELL_PATH PLOT_TUBE Yes\r\n"
                                      "DEFINE: WELL_PATH PLOT_CONES Yes\r\n");
  pugi::xml_document scene;
  Load_Scene_File((site / "Well.Du3Z").string(), scene);
  EXPECT_EQ(Select(scene, "//GROUP[@Name='Well Path']/OBLATES[NAME='Vertices']/SPHERE").size(), 58u) << errors;
  EXPECT_EQ(Select(scene, "//GROUP[@Name='Well Path']/CYLINDERS[NAME='Tube']/CYLINDER").size(), 57u);
  EXPECT_EQ(Select(scene, "//GROUP[@Name='Cones']/CONES").size(), 90u);
}

}  // namespace
