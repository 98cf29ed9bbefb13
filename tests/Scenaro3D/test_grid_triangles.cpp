// The colour-class triangle lists of solid grids: the banded build and its
// splitter, the class-region build, and the degenerate-triangle test.

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "Scenaro3D/elev_grid.h"
#include "Scenaro3D/flat_grid.h"
#include "scene_test_support.h"

using namespace scene_test;

namespace {

double area(const TTriDouble& t) {
  return std::fabs((t.x1 - t.x0) * (t.y2 - t.y0) - (t.x2 - t.x0) * (t.y1 - t.y0)) / 2;
}

// Classes [0, 4], [4, 8], [8, 12] looked up by range.
void three_classes(T3DBaseGrid& grid) {
  grid.ColorTable.Clear();
  grid.ColorTable.ColorType = gcColorTable;
  grid.ColorTable.Add({0, 4, {1, 0, 0, 1}, false});
  grid.ColorTable.Add({4, 8, {0, 1, 0, 1}, false});
  grid.ColorTable.Add({8, 12, {0, 0, 1, 1}, false});
}

}  // namespace

TEST(grid_triangles, splitter_cuts_a_triangle_at_the_class_limits) {
  TSceneFixture fixture;
  T3DFlatGrid& grid = fixture.add<T3DFlatGrid>(tdFlatGrid, "flat");
  three_classes(grid);
  // Values 0, 5 and 10 at (0, 0), (10, 0) and (0, 10).
  grid.SplitTriangle(0, 0, 0, 10, 0, 5, 0, 10, 10);
  grid.TriList.resize(static_cast<std::size_t>(grid.TriCount));
  std::map<int, double> area_by_class;
  double total = 0;
  for (const TTriDouble& t : grid.TriList) {
    area_by_class[t.ColorIndex] += area(t);
    total += area(t);
    // The value is linear over the triangle: v = x / 2 + y. Every fragment lies
    // within its class (vertices on the limits included).
    const TColorEntry entry = grid.ColorTable.GetColorEntry(t.ColorIndex);
    for (const auto& [x, y] : {std::pair{t.x0, t.y0}, std::pair{t.x1, t.y1}, std::pair{t.x2, t.y2}}) {
      const double v = x / 2 + y;
      EXPECT_GE(v, entry.min - 1E-4);
      EXPECT_LE(v, entry.max + 1E-4);
    }
  }
  ASSERT_EQ(area_by_class.size(), 3u);
  EXPECT_NEAR(total, 50, 1E-3);
  // v <= 4 cuts off the triangle (0,0), (8,0), (0,4): 16; v <= 8 the
  // quadrilateral (0,0), (10,0), (4,6), (0,8): 46.
  EXPECT_NEAR(area_by_class[0], 16, 1E-3);
  EXPECT_NEAR(area_by_class[1], 46 - 16, 1E-3);
  EXPECT_NEAR(area_by_class[2], 50 - 46, 1E-3);

  // One value outside the table drops the whole triangle.
  const std::int32_t before = grid.TriCount;
  grid.SplitTriangle(0, 0, 1, 10, 0, 2, 0, 10, 13);
  EXPECT_EQ(grid.TriCount, before);
}

TEST(grid_triangles, banded_build_fans_cells_and_skips_cut_ones) {
  TSceneFixture fixture;
  T3DFlatGrid& grid = fixture.add<T3DFlatGrid>(tdFlatGrid, "flat");
  set_lattice(grid, {{1, 1, 1}, {1, 1, 1}, {1, -1E27, -1E27}}, 0, 0, 1);
  three_classes(grid);
  grid.BuildTriList();
  // Cell (0,0): four valid corners, four fan triangles; cell (0,1): four;
  // cell (1,0): three valid (two fan triangles on the edges A-B... the edges
  // between valid corners); cell (1,1): two valid, none.
  EXPECT_EQ(grid.TriCount, 4 + 4 + 2);
  EXPECT_EQ(grid.TriList.size(), 10u);
  for (const TTriDouble& t : grid.TriList) {
    // Every stored triangle faces up in drawing axes (x, 0, y).
    const double cross_y = (t.y1 - t.y0) * (t.x2 - t.x0) - (t.x1 - t.x0) * (t.y2 - t.y0);
    EXPECT_GT(cross_y, 0);
  }

  grid.TriList.clear();
  grid.TriCount = 0;
  ASSERT_TRUE(grid.AddCutout());
  // The new cutout covers node (0, 0) only (a quarter of three nodes is 0,
  // and the range holds both its bounds): the cell whose lower-left node is
  // cut is skipped.
  grid.Cutouts.Items(0)->Cutout().xmax = 0;
  grid.Cutouts.Items(0)->Cutout().ymax = 0;
  grid.BuildTriList();
  EXPECT_EQ(grid.TriCount, 4 + 2);
}

TEST(grid_triangles, tiny_cells_survive_in_decimal_degrees_only) {
  TSceneFixture metric;
  T3DFlatGrid& grid = metric.add<T3DFlatGrid>(tdFlatGrid, "flat");
  set_lattice(grid, {{1, 1}, {1, 1}}, 0, 0, 1E-4);
  three_classes(grid);
  grid.BuildTriList();
  EXPECT_EQ(grid.TriCount, 0);
  EXPECT_EQ(grid.Test, 4);

  TSceneFixture degrees;
  degrees.scene.XY_Units = XY_DD;
  T3DFlatGrid& dd = degrees.add<T3DFlatGrid>(tdFlatGrid, "flat");
  EXPECT_EQ(dd.TriCutoff, 1E11);
  set_lattice(dd, {{1, 1}, {1, 1}}, 0, 0, 1E-4);
  three_classes(dd);
  dd.BuildTriList();
  EXPECT_EQ(dd.TriCount, 4);
}

TEST(grid_triangles, class_fragments_follow_the_corner_classes) {
  TSceneFixture fixture;
  T3DFlatGrid& grid = fixture.add<T3DFlatGrid>(tdFlatGrid, "flat");
  three_classes(grid);
  struct Case {
    double a, b, c, d;
    std::map<int, double> areas;  // by class, for a 2 x 2 cell (area 4)
  };
  // Corners: A (0,0), B (2,0), C (2,2), D (0,2).
  const std::vector<Case> cases = {
      {1, 1, 1, 1, {{0, 4}}},
      // a = b = d, c odd: C's corner triangle (1/8 of the cell).
      {1, 1, 5, 1, {{0, 3.5}, {1, 0.5}}},
      // Adjacent pairs: halves.
      {1, 1, 5, 5, {{0, 2}, {1, 2}}},
      // a = b, c and d odd: each corner triangle, the pair the rest.
      {1, 1, 5, 9, {{0, 3}, {1, 0.5}, {2, 0.5}}},
      // a = c, b and d odd: b's and d's triangles, the diagonal the rest.
      {1, 5, 1, 9, {{0, 3}, {1, 0.5}, {2, 0.5}}},
      // Both diagonals equal: quarters.
      {1, 5, 1, 5, {{0, 2}, {1, 2}}},
  };
  for (const Case& c : cases) {
    set_lattice(grid, {{c.a, c.d}, {c.b, c.c}}, 0, 0, 2);
    grid.TriList.clear();
    grid.TriCount = 0;
    grid.BuildClassTriList();
    std::map<int, double> areas;
    for (const TTriDouble& t : grid.TriList) areas[t.ColorIndex] += area(t);
    ASSERT_EQ(areas.size(), c.areas.size()) << c.a << c.b << c.c << c.d;
    for (const auto& [cls, expected] : c.areas) EXPECT_NEAR(areas[cls], expected, 1E-6) << c.a << c.b << c.c << c.d;
  }
  // C's own triangle is (mCD, mBC, C) and carries C's value.
  set_lattice(grid, {{1, 1}, {1, 5}}, 0, 0, 2);
  grid.TriList.clear();
  grid.TriCount = 0;
  grid.BuildClassTriList();
  int odd = 0;
  for (const TTriDouble& t : grid.TriList)
    if (t.ColorIndex == 1) {
      ++odd;
      EXPECT_EQ(t.v0, 5);
      EXPECT_NEAR(std::max({t.x0, t.x1, t.x2}), 2, 1E-9);
      EXPECT_NEAR(std::min({t.x0, t.x1, t.x2}), 1, 1E-9);
    }
  EXPECT_EQ(odd, 1);
  // A null corner has no class: its fragments are dropped.
  set_lattice(grid, {{1, 1}, {1, -1E27}}, 0, 0, 2);
  grid.TriList.clear();
  grid.TriCount = 0;
  grid.BuildClassTriList();
  double covered = 0;
  for (const TTriDouble& t : grid.TriList) covered += area(t);
  EXPECT_NEAR(covered, 3.5, 1E-6);
}

TEST(grid_triangles, elevation_grid_keeps_heights_and_splits_in_space) {
  TSceneFixture fixture;
  T3DElevGrid& grid = fixture.add<T3DElevGrid>(tdElevGrid, "elev");
  set_lattice(grid, {{0, 10}, {10, 10}}, 0, 0, 10);
  three_classes(grid);
  grid.BuildTriList();
  ASSERT_GT(grid.TriCount, 4);
  ASSERT_EQ(grid.TriZList.size(), static_cast<std::size_t>(grid.TriCount));
  for (std::int32_t n = 0; n < grid.TriCount; ++n) {
    const TTriDouble& t = grid.TriList[static_cast<std::size_t>(n)];
    EXPECT_EQ(grid.TriZList[static_cast<std::size_t>(n)].z0, t.v0);
    EXPECT_EQ(grid.TriZList[static_cast<std::size_t>(n)].z2, t.v2);
    // The interpolated values equal the limits where the fragments meet.
    for (double v : {t.v0, t.v1, t.v2}) EXPECT_TRUE(v >= 0 && v <= 12) << v;
  }
  EXPECT_EQ(NudgeUp(0), 1E-8);
  EXPECT_DOUBLE_EQ(NudgeUp(10), 10.000001);
  EXPECT_DOUBLE_EQ(NudgeUp(-10), -9.999999);
}
