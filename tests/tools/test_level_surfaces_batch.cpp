// Surfaces stacked from level lines: the fault contour surface and the
// point-cloud surface run by the built program from scripts, and the
// ordering of a cloud's slab into a chain held against plain searches.

#include <cmath>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "scene_tool_fixture.h"
#include "tools/scenes/contour_surfaces.h"

namespace {

namespace fs = std::filesystem;
using namespace tool_test;
using namespace tool_test::sheet_columns;

double squared_apart(const xy_type& a, const xy_type& b) {
  return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// The chain as the plain description runs it: every pair for the ends,
// every point for each nearest step.
std::vector<xy_type> plain_chain(std::vector<xy_type> points) {
  const auto ends = [](const std::vector<xy_type>& w) {
    std::pair<std::size_t, std::size_t> best{0, 0};
    double farthest = -1;
    for (std::size_t i = 0; i < w.size(); ++i)
      for (std::size_t j = i + 1; j < w.size(); ++j)
        if (squared_apart(w[i], w[j]) > farthest) farthest = squared_apart(w[i], w[j]), best = {i, j};
    return best;
  };
  std::vector<xy_type> chain;
  auto [start, goal] = ends(points);
  for (;;) {
    std::vector<bool> used(points.size(), false);
    std::size_t current = start;
    used[current] = true;
    chain.push_back(points[current]);
    while (current != goal) {
      double best = std::numeric_limits<double>::max();
      for (std::size_t k = 0; k < points.size(); ++k)
        if (!used[k] && squared_apart(chain.back(), points[k]) < best) best = squared_apart(chain.back(), points[k]), current = k;
      used[current] = true;
      chain.push_back(points[current]);
    }
    std::vector<xy_type> left;
    for (std::size_t k = 0; k < points.size(); ++k)
      if (!used[k]) left.push_back(points[k]);
    if (left.empty()) return chain;
    double nearest = std::numeric_limits<double>::max();
    bool at_start = false;
    for (const xy_type& p : left) {
      if (squared_apart(p, chain.front()) < nearest) nearest = squared_apart(p, chain.front()), at_start = true;
      if (squared_apart(p, chain.back()) < nearest) nearest = squared_apart(p, chain.back()), at_start = false;
    }
    if (at_start) std::reverse(chain.begin(), chain.end());
    double far = -1;
    for (std::size_t k = 0; k < left.size(); ++k)
      if (squared_apart(chain.back(), left[k]) > far) far = squared_apart(chain.back(), left[k]), goal = k;
    left.push_back(chain.back());
    start = left.size() - 1;
    points = left;
  }
}

// Random slabs on a coarse lattice (so that equal distances and repeated
// points are common) and scattered ones: the bucketed searches give the
// plain searches' chain point for point.
TEST(CloudSlabChain, equals_the_plain_nearest_point_walk) {
  std::mt19937 random(11);
  for (int round = 0; round < 40; ++round) {
    const bool lattice = round % 2 == 0;
    std::vector<xy_type> points(2 + random() % 60);
    for (xy_type& p : points) {
      if (lattice)
        p = {static_cast<double>(random() % 7), static_cast<double>(random() % 5)};
      else
        p = {std::ldexp(static_cast<double>(random()), -22), std::ldexp(static_cast<double>(random() % 1000), -3)};
    }
    SCOPED_TRACE(round);
    const std::vector<xy_type> expected = plain_chain(points);
    const std::vector<xy_type> chain = Chain_Points(points);
    ASSERT_EQ(chain.size(), expected.size());
    for (std::size_t k = 0; k < chain.size(); ++k) {
      ASSERT_EQ(chain[k].x, expected[k].x) << k;
      ASSERT_EQ(chain[k].y, expected[k].y) << k;
    }
  }
}

// A straight contour 100 long is resampled every 1: its first point, the
// points at 1 to 98, and its last point.
TEST(ContourResampling, steps_a_hundredth_of_the_line_and_keeps_its_end) {
  const std::vector<xy_type> line = Resample_Contour_Line({{0, 0}, {60, 0}, {100, 0}});
  ASSERT_EQ(line.size(), 100u);
  EXPECT_EQ(line[0].x, 0);
  EXPECT_NEAR(line[1].x, 1, 1e-9);
  EXPECT_NEAR(line[98].x, 98, 1e-9);
  EXPECT_EQ(line[99].x, 100);
}

class LevelSurfaceBatchTest : public ToolBatchTest {
 protected:
  pugi::xml_document scene_of(const std::string& sheet, const std::string& section, const std::string& command) {
    const fs::path out = site / (command + ".Du3Z");
    fs::remove(out);
    const ov_test::batch_run result = run(
        "0 100 10 0 100 10 0 100 10",
        "DATASHEET: " + sheet + "\r\n" + Column_Lines("XYZG_INPUT", {"X_COLUMN", "Y_COLUMN", "Z_COLUMN"}) +
            "DEFINE: " + section + " GROUP_NAME Surface\r\nDEFINE: " + section + " FILL Yes\r\nDEFINE: " + section +
            " FILL_COLOR 255\r\nDEFINE: " + section + " MESH Yes\r\nDEFINE: " + section +
            " MESH_COLOR 0\r\nDEFINE: " + section + " MESH_THICKNESS 2\r\n"
            "DEFINE: CAGE PLOT_CAGE No\r\nDEFINE: GENERAL 3D_OUTPUT " +
            out.filename().string() + "\r\nEXECUTE: " + command + "\r\n");
    last_errors = result.errors;
    pugi::xml_document scene;
    if (fs::exists(out)) Load_Scene_File(out.string(), scene);
    return scene;
  }
  std::string last_errors;
};

// Contours at 100 and at 100.00000001 are one level, 100.001 another: two
// strips joining the three levels point by point, a contour polyline a level and the verticals
// between them. A level of one point stops the surface with its message.
TEST_F(LevelSurfaceBatchTest, contour_lines_are_joined_level_to_level) {
  Write_Typed_Sheet(site / "Contours.ovDat", {x, y, z},
                    {{"0", "0", "100"}, {"100", "0", "100.00000001"},
                     {"0", "10", "100.001"}, {"50", "10", "100.001"},
                     {"0", "20", "90"}, {"100", "20", "90"}});
  pugi::xml_document scene = scene_of("Contours.ovDat", "CONTOURS_TO_FAULT", "contours_to_fault");
  const auto strips = Select(scene, "//GROUP[@Name='Surface']/GROUP[@Name='Filled Strips']/TRI_LIST");
  ASSERT_EQ(strips.size(), 2u) << last_errors;
  EXPECT_STREQ(strips[0].child_value("NAME"), "90.000000 to 100.000000");
  EXPECT_STREQ(strips[1].child_value("NAME"), "100.000000 to 100.001000");
  const std::vector<xyz_type> first = Vertices_Of(strips[0]);
  ASSERT_EQ(first.size(), 200u);
  Expect_Points({first[0], first[1], first[198], first[199]},
                {{0, 20, 90}, {0, 0, 100}, {100, 20, 90}, {100, 0, 100}}, 1e-6);
  EXPECT_EQ(Select(scene, "//GROUP[@Name='Mesh']/POLYLINE[NAME='Contour']").size(), 3u);
  EXPECT_EQ(Select(scene, "//GROUP[@Name='Mesh']/GROUP[@Name='Verticals']/LINES").size(), 200u);

  Write_Typed_Sheet(site / "Lone.ovDat", {x, y, z}, {{"0", "0", "100"}, {"100", "0", "100"}, {"5", "5", "50"}});
  scene_of("Lone.ovDat", "CONTOURS_TO_FAULT", "contours_to_fault");
  EXPECT_NE(last_errors.find("Polyline contains only one point.  Elevation = 50.000000"), std::string::npos)
      << last_errors;
  EXPECT_FALSE(fs::exists(site / "contours_to_fault.Du3Z"));
}

// A cloud of two scanned lines, at the top and the bottom of its range,
// given in no order: each slab is strung from end to end, resampled to
// 100 points and joined top to bottom by one strip and one mesh.
TEST_F(LevelSurfaceBatchTest, a_point_cloud_is_cut_into_slabs_joined_from_the_top_down) {
  std::vector<std::vector<std::string>> rows;
  for (const int k : {3, 0, 7, 10, 5, 1, 9, 2, 8, 4, 6}) {
    rows.push_back({std::to_string(10 * k), "30", "20"});
    rows.push_back({std::to_string(10 * k), "60", "0"});
  }
  Write_Typed_Sheet(site / "Cloud.ovDat", {x, y, z}, rows);
  pugi::xml_document scene = scene_of("Cloud.ovDat", "OUTCROP_LIDAR", "outcrop_lidar");
  const auto strips = Select(scene, "//GROUP[@Name='Surface']/GROUP[@Name='Filled Strips']/TRI_LIST");
  ASSERT_EQ(strips.size(), 1u) << last_errors;
  EXPECT_STREQ(strips[0].child_value("NAME"), "20.000000 to 0.000000");
  const std::vector<xyz_type> vertices = Vertices_Of(strips[0]);
  ASSERT_EQ(vertices.size(), 200u);
  for (std::size_t k = 0; k < vertices.size(); ++k) {
    EXPECT_NEAR(vertices[k].Y, k % 2 == 0 ? 30 : 60, 1e-9) << k;
    EXPECT_NEAR(vertices[k].Z, k % 2 == 0 ? 20 : 0, 1e-6) << k;
  }
  // Both lines run from one end of the scan to the other.
  EXPECT_NEAR(std::fabs(vertices[198].X - vertices[0].X), 100, 1e-6);
  const auto mesh = Select(scene, "//GROUP[@Name='Mesh']/LINES");
  ASSERT_EQ(mesh.size(), 1u);
  // Four segments a cell and the last rung.
  EXPECT_EQ(Vertices_Of(mesh[0]).size(), 2u * (4 * 99 + 1));
}

}  // namespace
