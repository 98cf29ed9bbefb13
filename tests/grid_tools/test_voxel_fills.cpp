// The voxel editor's fills of picked points on small block models: the
// voxels each fill sets, counted and placed.

#include <gtest/gtest.h>

#include "platform/errors/ov_error.h"
#include "core/zardoz.h"
#include "grid_tools/voxel_fills.h"
#include "modeling/block/solid.h"

namespace {

// n x n x n voxels of 1 m from (0, 0, 0), every value 0.
TSolid cube(std::int32_t n) {
  TSolid solid;
  solid.X_Nodes = solid.Y_Nodes = solid.Z_Nodes = n;
  solid.x_spacing = solid.y_spacing = solid.z_spacing = 1;
  solid.x_max = solid.y_max = solid.z_max = n - 1;
  solid.Initialize(0);
  return solid;
}

std::int32_t count(const TSolid& solid, float value) {
  std::int32_t n = 0;
  for (std::int32_t x = 0; x < solid.X_Nodes; ++x)
    for (std::int32_t y = 0; y < solid.Y_Nodes; ++y)
      for (std::int32_t z = 0; z < solid.Z_Nodes; ++z) n += solid.node(x, y, z) == value;
  return n;
}

TEST(VoxelFills, a_point_and_a_line_set_the_voxels_nearest_to_them) {
  TSolid solid = cube(10);
  Fill_Voxel_Picks(solid, {{2.4, 7.6, 30}}, 5);  // z beyond the model: clamped to the top
  EXPECT_EQ(solid.node(2, 8, 9), 5);
  EXPECT_EQ(count(solid, 5), 1);
  // Along x at y 1, z 2 from 0 to 9: the whole row, and nothing else.
  Fill_Voxel_Picks(solid, {{0, 1, 2}, {9, 1, 2}}, 3);
  EXPECT_EQ(count(solid, 3), 10);
  for (std::int32_t x = 0; x < 10; ++x) EXPECT_EQ(solid.node(x, 1, 2), 3) << x;
}

TEST(VoxelFills, three_picks_fill_the_triangle_between_them) {
  TSolid solid = cube(10);
  // A right triangle in the plane z = 4 with legs of 8 along x and y.
  Fill_Voxel_Picks(solid, {{0, 0, 4}, {8, 0, 4}, {0, 8, 4}}, 1);
  for (std::int32_t x = 0; x < 10; ++x)
    for (std::int32_t y = 0; y < 10; ++y) {
      // Voxels well inside are set, voxels well outside are not.
      if (x + y <= 6) {
        EXPECT_EQ(solid.node(x, y, 4), 1) << x << ", " << y;
      }
      if (x + y >= 10) {
        EXPECT_EQ(solid.node(x, y, 4), 0) << x << ", " << y;
      }
    }
  EXPECT_EQ(count(solid, 1), [&] {
    std::int32_t in_plane = 0;
    for (std::int32_t x = 0; x < 10; ++x)
      for (std::int32_t y = 0; y < 10; ++y) in_plane += solid.node(x, y, 4) == 1;
    return in_plane;
  }());
}

TEST(VoxelFills, four_or_more_picks_fill_the_tetrahedra_of_their_combinations) {
  // The corner tetrahedron of a cube of edge 6: the voxels with x + y + z
  // <= 6 (its faces included, within the test's slack).
  TSolid solid = cube(8);
  std::vector<std::pair<std::int64_t, std::int64_t>> steps;
  Fill_Voxel_Picks(solid, {{0, 0, 0}, {6, 0, 0}, {0, 6, 0}, {0, 0, 6}}, 2,
                   [&](std::int64_t done, std::int64_t total) { steps.emplace_back(done, total); });
  ASSERT_EQ(steps, (std::vector<std::pair<std::int64_t, std::int64_t>>{{1, 1}}));
  for (std::int32_t x = 0; x < 8; ++x)
    for (std::int32_t y = 0; y < 8; ++y)
      for (std::int32_t z = 0; z < 8; ++z) {
        if (x + y + z <= 5) {
          EXPECT_EQ(solid.node(x, y, z), 2) << x << y << z;
        }
        if (x + y + z >= 7) {
          EXPECT_EQ(solid.node(x, y, z), 0) << x << y << z;
        }
      }
  // Five picks: all five combinations, in turn.
  TSolid five = cube(8);
  steps.clear();
  Fill_Voxel_Picks(five, {{0, 0, 0}, {6, 0, 0}, {0, 6, 0}, {0, 0, 6}, {6, 6, 6}}, 4,
                   [&](std::int64_t done, std::int64_t total) { steps.emplace_back(done, total); });
  ASSERT_EQ(steps.size(), 5u);
  EXPECT_EQ(steps.back(), (std::pair<std::int64_t, std::int64_t>{5, 5}));
  EXPECT_EQ(five.node(3, 3, 3), 4);  // inside the tetrahedron of the last four
  EXPECT_EQ(five.node(0, 0, 0), 4);
  EXPECT_EQ(five.node(7, 0, 7), 0);
}

TEST(VoxelFills, four_coplanar_picks_fill_their_plane_through_the_centroid_triangles) {
  TSolid solid = cube(10);
  Fill_Voxel_Picks(solid, {{1, 1, 5}, {8, 1, 5}, {8, 8, 5}, {1, 8, 5}}, 7);
  EXPECT_GT(count(solid, 7), 0);
  for (std::int32_t x = 0; x < 10; ++x)
    for (std::int32_t y = 0; y < 10; ++y)
      for (std::int32_t z = 0; z < 10; ++z)
        if (z != 5) {
          EXPECT_EQ(solid.node(x, y, z), 0) << x << y << z;
        }
  EXPECT_EQ(solid.node(4, 4, 5), 7);
}

}  // namespace

TEST(VoxelFills, a_cancelled_tetrahedra_fill_stops_and_leaves_the_model_as_it_was) {
  struct TClearCancel {
    ~TClearCancel() { Zardoz_Cancelled = false; }
  } clear_cancel;
  TSolid solid = cube(8);
  solid.Save_Node(1, 1, 1, 9);
  const std::vector<xyz_type> picks{{0, 0, 0}, {6, 0, 0}, {0, 6, 0}, {0, 0, 6}, {6, 6, 6}};
  // Cancelled before the fill, and cancelled after the first of the five
  // combinations has written its voxels.
  for (const std::int64_t cancel_after : {std::int64_t{0}, std::int64_t{1}}) {
    Zardoz_Cancelled = cancel_after == 0;
    std::int64_t combinations = 0;
    EXPECT_THROW(Fill_Voxel_Picks(solid, picks, 4,
                                  [&](std::int64_t done, std::int64_t) {
                                    combinations = done;
                                    if (done == cancel_after) Zardoz_Cancelled = true;
                                  }),
                 EZardozAbort)
        << cancel_after;
    EXPECT_EQ(combinations, cancel_after);
    EXPECT_EQ(count(solid, 4), 0) << cancel_after;
    EXPECT_EQ(solid.node(1, 1, 1), 9);
    EXPECT_EQ(count(solid, 0), 8 * 8 * 8 - 1);
  }
  // Without a cancel the same fill runs through.
  Zardoz_Cancelled = false;
  Fill_Voxel_Picks(solid, picks, 4);
  EXPECT_EQ(solid.node(1, 1, 1), 4);
}
