// The voxel editor's cut-away picture of small block models: which voxels'
// faces are painted for a cut, their colours, and the outline.

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "grid_tools/voxel_cutaway.h"
#include "modeling/block/solid.h"

namespace {

// nx x ny x nz voxels of 10 m from (0, 0, 0), voxel (x, y, z) = x + 10 y + 100 z.
TSolid block(std::int32_t nx, std::int32_t ny, std::int32_t nz) {
  TSolid solid;
  solid.X_Nodes = nx;
  solid.Y_Nodes = ny;
  solid.Z_Nodes = nz;
  solid.x_spacing = solid.y_spacing = solid.z_spacing = 10;
  solid.Initialize(0);
  for (std::int32_t x = 0; x < nx; ++x)
    for (std::int32_t y = 0; y < ny; ++y)
      for (std::int32_t z = 0; z < nz; ++z) solid.Save_Node(x, y, z, static_cast<float>(x + 10 * y + 100 * z));
  return solid;
}

using voxel = std::tuple<int, int, int>;

std::set<voxel> painted(const std::vector<TVoxel_Face>& faces) {
  std::set<voxel> voxels;
  for (const TVoxel_Face& f : faces) voxels.insert({f.x, f.y, f.z});
  return voxels;
}

TEST(VoxelCutaway, the_cut_removes_the_corner_above_the_bench_on_the_side_facing_the_viewer) {
  const TSolid solid = block(4, 4, 4);
  const TVoxel_Cutaway picture(solid, 0);
  for (const double skew : {0.25, -0.25}) {
    SCOPED_TRACE(skew);
    const TVoxel_View view{skew, 0.75, 0.25, 1, 1, 1};
    const std::set<voxel> voxels = painted(picture.Faces(view));
    for (const auto& [x, y, z] : voxels) {
      const bool removed = z > 1 && y <= 1 && (skew >= 0 ? x > 1 : x < 1);
      EXPECT_FALSE(removed) << x << y << z;
    }
    // The floor of the cut and the walls behind it show.
    EXPECT_TRUE(voxels.count({skew >= 0 ? 2 : 0, 0, 1}));  // floor at the bench level
    EXPECT_TRUE(voxels.count({skew >= 0 ? 3 : 0, 2, 3}));  // back wall, top level
    EXPECT_TRUE(voxels.count({1, 0, 3}));                  // bench column's side of the cut
  }
  // y_bench -1 removes nothing: the whole south face shows at row 0.
  const std::set<voxel> whole = painted(picture.Faces(TVoxel_View{0.25, 0.75, 0.25, 1, -1, 1}));
  for (int x = 0; x < 4; ++x)
    for (int z = 0; z < 4; ++z) EXPECT_TRUE(whole.count({x, 0, z})) << x << z;
}

TEST(VoxelCutaway, faces_take_the_ramp_or_their_type_colour_and_nulls_are_white) {
  TSolid solid = block(2, 2, 1);
  solid.Save_Node(0, 0, 0, -1E27f);
  const TVoxel_Cutaway ramp(solid, 0);
  EXPECT_EQ(ramp.g_min, 1);
  EXPECT_EQ(ramp.g_max, 11);
  EXPECT_EQ(ramp.Value_Color(-1E27), clWhite);
  EXPECT_EQ(ramp.Value_Color(11), 255u);  // red at the top of the ramp
  const TVoxel_Cutaway types(solid, 1, {{1, 0x00AA00, "Sand"}, {10, 0x0000AA, "Clay"}});
  EXPECT_EQ(types.Value_Color(1.00005), 0x00AA00u);
  EXPECT_EQ(types.Value_Color(10), 0x0000AAu);
  EXPECT_EQ(types.Value_Color(11), clWhite);  // off the table
  for (const TVoxel_Face& f : ramp.Faces(TVoxel_View{0.25, 0.75, 0.25, 1, -1, 0}))
    if (f.x == 0 && f.y == 0) {
      EXPECT_EQ(f.fill, clWhite);
    }
}

TEST(VoxelCutaway, projection_outline_and_cut_test_follow_the_view) {
  const TSolid solid = block(3, 3, 3);
  const TVoxel_Cutaway picture(solid, 0);
  const TVoxel_View view{0.5, 1, 0.25, 1, 0, 1};
  const xy_type p = TVoxel_Cutaway::Project(view, {10, 20, 30});
  EXPECT_DOUBLE_EQ(p.x, 20);
  EXPECT_DOUBLE_EQ(p.y, 35);
  // The outer box runs half a voxel beyond the centres: -5 to 25 on each axis.
  const Rectangle_Type r = picture.Extents(view);
  EXPECT_DOUBLE_EQ(r.X_Min, -5 - 2.5);
  EXPECT_DOUBLE_EQ(r.X_Max, 25 + 12.5);
  EXPECT_DOUBLE_EQ(r.Y_Min, -5 - 1.25);
  EXPECT_DOUBLE_EQ(r.Y_Max, 25 + 6.25);
  const std::vector<TVoxel_Segment> outline = picture.Outline(view);
  ASSERT_EQ(outline.size(), 18u);
  // The cut's vertical edge at the bench corner: x 15, y 5, from z 15 up to 25.
  EXPECT_DOUBLE_EQ(outline[4].a.X, 15);
  EXPECT_DOUBLE_EQ(outline[4].a.Y, 5);
  EXPECT_DOUBLE_EQ(outline[4].a.Z, 25);
  EXPECT_DOUBLE_EQ(outline[4].b.Z, 15);
  EXPECT_TRUE(picture.In_Cut(view, {20, 0, 20}));
  EXPECT_FALSE(picture.In_Cut(view, {0, 0, 20}));   // west of the bench column
  EXPECT_FALSE(picture.In_Cut(view, {20, 15, 20}));  // north of the bench row
  EXPECT_FALSE(picture.In_Cut(view, {20, 0, 5}));   // below the bench level
  EXPECT_EQ(Nearest_Voxel_Record({{0, 0}, {10, 10}, {10, 10}}, 9, 9), 1);
  EXPECT_EQ(Nearest_Voxel_Record({}, 9, 9), -1);
}

}  // namespace
