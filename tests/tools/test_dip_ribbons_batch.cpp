// Dip ribbons: the Catmull-Rom spline they are smoothed with, and ribbons
// of the datasheet's dips and of listed files written by the built program
// from scripts, their panel corners read back by value.

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "scene_tool_fixture.h"
#include "tools/scenes/catmull_3d.h"

namespace {

namespace fs = std::filesystem;
using namespace tool_test;
using namespace tool_test::sheet_columns;

// Points evenly spaced on a line stay on it, evenly spaced, with each
// segment's ends; the shared point of two segments comes twice. With 1 or
// fewer increments only the control points are left.
TEST(CatmullRom, segments_pass_through_their_ends_and_keep_a_line_straight) {
  const std::vector<xyz_type> line{{0, 0, 0}, {10, 5, -2}, {20, 10, -4}};
  struct Case {
    int increments;
    std::vector<xyz_type> expected;
  };
  const Case cases[] = {
      {2, {{0, 0, 0}, {5, 2.5, -1}, {10, 5, -2}, {10, 5, -2}, {15, 7.5, -3}, {20, 10, -4}}},
      {0, {{0, 0, 0}, {10, 5, -2}, {10, 5, -2}, {20, 10, -4}}},
      {1, {{0, 0, 0}, {10, 5, -2}, {10, 5, -2}, {20, 10, -4}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.increments);
    Expect_Points(Catmull_Rom_Smooth(line, c.increments), c.expected, 1e-12);
  }
  // A bend: the curve through (0,0), (10,0), (10,10) at t = 1/2 of the
  // middle segment, from the cubic's coefficients.
  TCatmull_3D spline;
  spline.Increments = 2;
  spline.AddSegments({10, 0, 0}, {0, 0, 0}, {10, 10, 0}, {10, 20, 0});
  ASSERT_EQ(spline.size(), 3u);
  EXPECT_NEAR(spline[1].X, 10.625, 1e-12);
  EXPECT_NEAR(spline[1].Y, 4.375, 1e-12);
}


const std::string dips =
    Column_Lines("DIPS", {"X_COLUMN", "Y_COLUMN", "Z_COLUMN", "DIRECTION_COLUMN", "DIP_COLUMN"}) +
    "DEFINE: DIPS DIRECTION_IS_STRIKE No\r\nDEFINE: DIPS DECLINATION_CORRECTION 0\r\n"
    "DEFINE: DIPS FIXED_COLOR Yes\r\nDEFINE: DIPS COLOR_VALUE 0\r\n";

class DipRibbonBatchTest : public ToolBatchTest {
 protected:
  pugi::xml_document scene_of(const std::string& sheet, const std::string& defines, const std::string& command) {
    const fs::path out = site / (command + ".Du3Z");
    fs::remove(out);
    const ov_test::batch_run result =
        run("0 100 10 0 100 10 0 100 10", "DATASHEET: " + sheet + "\r\n" + dips + defines +
                                              "DEFINE: CAGE PLOT_CAGE No\r\nDEFINE: GENERAL 3D_OUTPUT " +
                                              out.filename().string() + "\r\nEXECUTE: " + command + "\r\n");
    last_errors = result.errors;
    pugi::xml_document scene;
    if (fs::exists(out)) Load_Scene_File(out.string(), scene);
    return scene;
  }
  std::string last_errors;
};

// Three dips along x, dipping 30 south: m = round((20 / 3) / 3.3) = 2, so
// each edge holds 6 points. Down-dip points lie 10 along the dip, south
// and below; up-dip points north and above. Each strip has 5 panels, each
// filled (a strip of D[i], C[i], D[i+1], C[i+1]) then outlined.
TEST_F(DipRibbonBatchTest, a_smoothed_ribbon_projects_down_and_up_the_dip) {
  Write_Typed_Sheet(site / "Dips.ovDat", {x, y, z, angle, angle},
                    {{"0", "50", "20", "180", "30"}, {"10", "50", "20", "180", "30"}, {"20", "50", "20", "180", "30"}});
  const std::string ribbon =
      "DEFINE: DIP_RIBBON SIMPLE No\r\nDEFINE: DIP_RIBBON DISTANCE_INCREMENT 3.3\r\n"
      "DEFINE: DIP_RIBBON PROJECT_DOWN_DIP Yes\r\nDEFINE: DIP_RIBBON DOWN_DIP_DISTANCE 10\r\n"
      "DEFINE: DIP_RIBBON PROJECT_UP_DIP Yes\r\nDEFINE: DIP_RIBBON UP_DIP_DISTANCE 10\r\n"
      "DEFINE: DIP_RIBBON FILL Yes\r\nDEFINE: DIP_RIBBON LINE_COLOR 0\r\nDEFINE: DIP_RIBBON LINE_THICKNESS 2\r\n"
      "DEFINE: DIP_RIBBON DOWN_DIP_COLOR 255\r\nDEFINE: DIP_RIBBON UP_DIP_COLOR 65280\r\n";
  pugi::xml_document scene = scene_of("Dips.ovDat", ribbon, "dip_ribbon");
  const auto filled = Select(scene, "//GROUP[@Name='Dip Ribbon']/TRI_LIST");
  const auto outlines = Select(scene, "//GROUP[@Name='Dip Ribbon']/LINES");
  ASSERT_EQ(filled.size(), 10u) << last_errors;
  ASSERT_EQ(outlines.size(), 10u);
  const double h = 10 * std::cos(M_PI / 6), v = 5;
  // The first down-dip panel: D0, C0, D1, C1.
  Expect_Points(Vertices_Of(filled[0]), {{0, 50 - h, 20 - v}, {0, 50, 20}, {5, 50 - h, 20 - v}, {5, 50, 20}});
  EXPECT_EQ(filled[0].child("COLOR").attribute("Red").as_int(), 255);
  EXPECT_EQ(outlines[0].child("LINE_WIDTH").text().as_int(), 2);
  // The last up-dip panel: U4, C4, C5, U5 outlined.
  Expect_Points(Vertices_Of(outlines[9]), {{15, 50 + h, 20 + v}, {15, 50, 20}, {15, 50, 20}, {20, 50, 20},
                                           {20, 50, 20}, {20, 50 + h, 20 + v}, {20, 50 + h, 20 + v},
                                           {15, 50 + h, 20 + v}});
  EXPECT_EQ(filled[5].child("COLOR").attribute("Green").as_int(), 255);

  // Neither strip: a scene of an empty group is no scene, and none is saved.
  pugi::xml_document bare = scene_of("Dips.ovDat",
                                     ribbon + "DEFINE: DIP_RIBBON PROJECT_DOWN_DIP No\r\n"
                                              "DEFINE: DIP_RIBBON PROJECT_UP_DIP No\r\n",
                                     "dip_ribbon");
  EXPECT_FALSE(bare.document_element());
  EXPECT_NE(last_errors.find("has nothing drawn in it"), std::string::npos) << last_errors;
}

// Two dips get a midpoint between them whose dip direction is the mean
// direction of 350 and 10, north; straight ribbons keep the first and last
// dip only; one dip is too few.
TEST_F(DipRibbonBatchTest, two_dips_get_a_midpoint_and_straight_ribbons_keep_their_ends) {
  Write_Typed_Sheet(site / "Two.ovDat", {x, y, z, angle, angle},
                    {{"0", "0", "0", "350", "90"}, {"20", "0", "0", "10", "90"}});
  const std::string down = "DEFINE: DIP_RIBBON PROJECT_DOWN_DIP Yes\r\nDEFINE: DIP_RIBBON DOWN_DIP_DISTANCE 10\r\n"
                           "DEFINE: DIP_RIBBON PROJECT_UP_DIP No\r\nDEFINE: DIP_RIBBON FILL No\r\n";
  // m rounds to 0: the edges are the control points, the middle one twice.
  pugi::xml_document smooth = scene_of(
      "Two.ovDat", down + "DEFINE: DIP_RIBBON SIMPLE No\r\nDEFINE: DIP_RIBBON DISTANCE_INCREMENT 1000\r\n",
      "dip_ribbon");
  const auto panels = Select(smooth, "//GROUP[@Name='Dip Ribbon']/LINES");
  ASSERT_EQ(panels.size(), 3u) << last_errors;
  // A vertical dip: the down-dip points lie straight below the centre.
  const std::vector<xyz_type> first = Vertices_Of(panels[0]);
  ASSERT_EQ(first.size(), 8u);
  EXPECT_NEAR(first[0].Z, -10, 1e-9);
  // D0, C0, C0, C1, ...: C1 is the midpoint.
  EXPECT_NEAR(first[3].X, 10, 1e-9);

  // Straight: one panel from the first dip to the last.
  pugi::xml_document straight = scene_of("Two.ovDat", down + "DEFINE: DIP_RIBBON SIMPLE Yes\r\n", "dip_ribbon");
  EXPECT_EQ(Select(straight, "//GROUP[@Name='Dip Ribbon']/LINES").size(), 1u);

  // A slanting pair shows the midpoint's direction: dipping 45 towards
  // 350 and 10, the midpoint's down-dip point lies due north of it.
  Write_Typed_Sheet(site / "Slant.ovDat", {x, y, z, angle, angle},
                    {{"0", "0", "0", "350", "45"}, {"20", "0", "0", "10", "45"}});
  pugi::xml_document slant = scene_of(
      "Slant.ovDat", down + "DEFINE: DIP_RIBBON SIMPLE No\r\nDEFINE: DIP_RIBBON DISTANCE_INCREMENT 1000\r\n",
      "dip_ribbon");
  const auto slant_panels = Select(slant, "//GROUP[@Name='Dip Ribbon']/LINES");
  ASSERT_EQ(slant_panels.size(), 3u);
  // The second panel starts at D1 (the midpoint's).
  const xyz_type d1 = Vertices_Of(slant_panels[1])[0];
  EXPECT_NEAR(d1.X, 10, 1e-6);
  EXPECT_NEAR(d1.Y, 10 * std::cos(M_PI / 4), 1e-6);

  Write_Typed_Sheet(site / "One.ovDat", {x, y, z, angle, angle}, {{"0", "0", "0", "90", "10"}});
  scene_of("One.ovDat", down + "DEFINE: DIP_RIBBON SIMPLE Yes\r\n", "dip_ribbon");
  EXPECT_NE(last_errors.find("This program requires at least 2 data points."), std::string::npos) << last_errors;
  EXPECT_FALSE(fs::exists(site / "dip_ribbon.Du3Z"));
}

// Each listed file makes a ribbon in a group of its row's name with its
// row's colours; a listed file that does not exist is passed over.
TEST_F(DipRibbonBatchTest, listed_files_make_one_ribbon_each) {
  Write_Typed_Sheet(site / "North.ovDat", {x, y, z, angle, angle},
                    {{"0", "80", "0", "90", "45"}, {"30", "80", "0", "90", "45"}});
  Write_Typed_Sheet(site / "South.ovDat", {x, y, z, angle, angle},
                    {{"0", "20", "0", "270", "45"}, {"30", "20", "0", "270", "45"}});
  Write_Typed_Sheet(site / "List.ovDat", {text, colour, colour, text},
                    {{"North.ovDat", "255", "0", "Fault A"},
                     {"Missing.ovDat", "255", "0", "Lost"},
                     {"South.ovDat", "65280", "0", "Fault B"}});
  pugi::xml_document scene = scene_of(
      "List.ovDat",
      Column_Lines("DIP_RIBBONS", {"FILE_COLUMN", "DOWN_DIP_COLOR_COLUMN", "UP_DIP_COLOR_COLUMN", "NAME_COLUMN"}) +
          "DEFINE: DIP_RIBBON SIMPLE Yes\r\nDEFINE: DIP_RIBBON PROJECT_DOWN_DIP Yes\r\n"
          "DEFINE: DIP_RIBBON DOWN_DIP_DISTANCE 10\r\nDEFINE: DIP_RIBBON PROJECT_UP_DIP No\r\n"
          "DEFINE: DIP_RIBBON FILL Yes\r\n",
      "dip_ribbons");
  EXPECT_TRUE(Select(scene, "//GROUP[@Name='Lost']").empty());
  const auto a = Select(scene, "//GROUP[@Name='Fault A']/TRI_LIST");
  const auto b = Select(scene, "//GROUP[@Name='Fault B']/TRI_LIST");
  ASSERT_EQ(a.size(), 1u) << last_errors;
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(a[0].child("COLOR").attribute("Red").as_int(), 255);
  EXPECT_EQ(b[0].child("COLOR").attribute("Green").as_int(), 255);
  // Fault A dips east: its down-dip edge lies east of its centre line.
  EXPECT_NEAR(Vertices_Of(a[0])[0].X, 10 * std::cos(M_PI / 4), 1e-6);
  EXPECT_NEAR(Vertices_Of(b[0])[0].X, -10 * std::cos(M_PI / 4), 1e-6);
}

}  // namespace
