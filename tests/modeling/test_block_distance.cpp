#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "block_files_fixture.h"
#include "modeling/block/solid_distance_filters.h"
#include "modeling/block/solid_resample.h"
#include "modeling/points/particles.h"

namespace {

using ov_test::BlockFilesTest;
using ov_test::Null;

// Three voxels along x at 0, 2 and 4: 1, null, 3.
const std::vector<float> Row = {1, Null, 3};

TEST_F(BlockFilesTest, datasheet_distance_filter_keeps_voxels_within_the_cutoff_and_nulls) {
  const std::string input = save("in.OvMod", Row, 3);
  fake_project.datasheet_points = std::vector<TXYZG_Point>{{0, 0, 0, 0}};
  struct Case {
    double cutoff;
    bool with_null;
    std::vector<float> expected;
  } cases[] = {
      {2, false, {1, Null, 9}},
      {4, false, Row},  // exactly at the cutoff stays
      {2, true, {1, Null, Null}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Solid_Datasheet_Distance_Filter(2, 3, 4, 9, c.with_null, c.cutoff, path("out.OvMod"), input));
    EXPECT_EQ(values_of(path("out.OvMod")), c.expected) << c.cutoff;
  }
  fake_project.datasheet_points = std::vector<TXYZG_Point>{};
  EXPECT_FALSE(Solid_Datasheet_Distance_Filter(2, 3, 4, 9, false, 2, path("none.OvMod"), input));
  EXPECT_FALSE(std::filesystem::exists(path("none.OvMod")));
}

TEST_F(BlockFilesTest, borehole_filter_treats_the_cutoff_as_far_and_replaces_nulls_too) {
  const std::string input = save("in.OvMod", Row, 3);
  fake_project.borehole_samples = std::vector<xyz_type>{{0, 0, 0}};
  ASSERT_TRUE(Solid_Borehole_Distance_Filter(input, path("out.OvMod"), false, 2, 7));
  EXPECT_EQ(values_of(path("out.OvMod")), (std::vector<float>{1, 7, 7}));
  ASSERT_TRUE(Solid_Borehole_Distance_Filter(input, path("out.OvMod"), true, 2, 7));
  EXPECT_EQ(values_of(path("out.OvMod")), (std::vector<float>{7, Null, 3}));
  fake_project.borehole_samples = std::vector<xyz_type>{};
  EXPECT_FALSE(Solid_Borehole_Distance_Filter(input, path("none.OvMod"), true, 2, 7));
  EXPECT_FALSE(std::filesystem::exists(path("none.OvMod")));
}

TEST_F(BlockFilesTest, point_set_filter_and_qualification_measure_to_the_nearest_point) {
  const std::string input = save("in.OvMod", {1, 1, 0.01f}, 3);
  TParticles points;
  points.Initialize(XYZ_Particles);
  ASSERT_TRUE(Solid_Distance_Filter(points, input, path("zero.OvMod"), 100));
  EXPECT_EQ(values_of(path("zero.OvMod")), (std::vector<float>{0, 0, 0}));

  points.Add_XYZ(1, 0, 0, 0);
  ASSERT_TRUE(Solid_Distance_Filter(points, input, path("out.OvMod"), 2));
  EXPECT_EQ(values_of(path("out.OvMod")), (std::vector<float>{1, 1, 0}));

  double c1 = 0, c2 = 0, c3 = 0, c4 = 0;
  ASSERT_TRUE(Solid_Distance_Qualification(points, input, c1, 1, 2, 3, c2, c3, c4));
  // The voxel at 2 lies exactly at the second threshold; 0.01 is not counted.
  EXPECT_EQ(std::vector<double>({c1, c2, c3, c4}), std::vector<double>({8, 8, 0, 0}));
}

TEST_F(BlockFilesTest, tubes_hold_points_between_their_end_planes_within_the_radius) {
  EXPECT_TRUE(Point_Within_Tube(5, 1, 0, 0, 0, 0, 10, 0, 0, 1));
  EXPECT_FALSE(Point_Within_Tube(5, 1.1, 0, 0, 0, 0, 10, 0, 0, 1));
  EXPECT_FALSE(Point_Within_Tube(10.5, 0, 0, 0, 0, 0, 10, 0, 0, 1));  // beyond the end plane
  // Coinciding ends make a ball of the radius, not the whole space.
  EXPECT_TRUE(Point_Within_Tube(1, 1, 2, 1, 1, 1, 1, 1, 1, 1));
  EXPECT_FALSE(Point_Within_Tube(50, 50, 50, 1, 1, 1, 1, 1, 1, 1));

  const std::string input = save("in.OvMod", Row, 3);
  fake_project.tubes = std::vector<TTube>{{{-1, 0, 0}, {1, 0, 0}, 0.5}};
  TTube_Filter_Options tube;
  tube.INPUT_FILE = input;
  tube.OUTPUT_FILE = path("out.OvMod");
  tube.NULL_VALUE = -5;
  ASSERT_TRUE(Solid_Tube_Filter(tube));
  EXPECT_EQ(values_of(path("out.OvMod")), (std::vector<float>{1, -5, -5}));

  // A datasheet row whose ends coincide nulls only the voxels near it.
  fake_project.tubes = std::vector<TTube>{{{2, 0, 0}, {2, 0, 0}, 0.5}};
  tube.NULLIFY_INTERIOR = true;
  ASSERT_TRUE(Solid_Tube_Filter(tube));
  EXPECT_EQ(values_of(path("out.OvMod")), (std::vector<float>{Row[0], -5, Row[2]}));
}

TEST_F(BlockFilesTest, void_filling_takes_the_nearest_value_of_enclosed_voids_only) {
  struct Case {
    std::vector<float> column;
    std::vector<float> expected;
  } cases[] = {
      {{5, Null, 7}, {5, 7, 7}},                    // up and down found; up wins the tie
      {{5, Null}, {5, Null}},                       // nothing above: not enclosed
      {{5, Null, Null, Null, 9}, {5, 5, 9, 9, 9}},  // no cascading within the pass
  };
  for (const Case& c : cases) {
    TSolid solid = model_of(c.column, 1, 1, 2, 2);
    ASSERT_TRUE(Fill_Solid_Voids(solid));
    EXPECT_EQ(std::vector<float>(solid.model.Data(), solid.model.Data() + solid.model.Size()), c.expected);
  }
  // Node steps, not distances: 30 two steps east beats 10 and 20 three
  // levels away, although the x spacing is a hundred times the z spacing.
  std::vector<float> values(3 * 7, Null);
  TSolid solid = model_of(values, 3, 1, 100, 1);
  solid.model[0][0][6] = 10;
  solid.model[0][0][0] = 20;
  solid.model[2][0][3] = 30;
  ASSERT_TRUE(Fill_Solid_Voids(solid));
  EXPECT_EQ(solid.model[0][0][3], 30);
}

TEST_F(BlockFilesTest, resampling_carries_the_model_onto_the_project_lattice) {
  // Input along x at 0, 10, 20; output x from -10 to 30 by 10, one row, one level.
  const std::string input = save("in.OvMod", {0, 10, 20}, 3, 1, 10, 10);
  fake_project.dimensions = {-10, 30, 10, 5, 0, 0, 10, 1, 0, 0, 10, 1};
  ASSERT_TRUE(Resample_Solid_Nearest_Node(false, input, path("out.OvMod")));
  EXPECT_EQ(values_of(path("out.OvMod")), (std::vector<float>{0, 0, 10, 20, 20}));
  ASSERT_TRUE(Resample_Solid_Nearest_Node(true, input, path("out.OvMod")));
  EXPECT_EQ(values_of(path("out.OvMod")), (std::vector<float>{Null, 0, 10, 20, Null}));
  ASSERT_TRUE(Resample_Solid_By_Sectors(true, input, path("out.OvMod")));
  EXPECT_EQ(values_of(path("out.OvMod")), (std::vector<float>{Null, 0, 10, 20, Null}));

  // Between nodes: x from 5 by 10.
  fake_project.dimensions = {5, 15, 10, 2, 0, 0, 10, 1, 0, 0, 10, 1};
  ASSERT_TRUE(Resample_Solid_By_Octree(false, input, path("out.OvMod"), 2));
  EXPECT_EQ(values_of(path("out.OvMod")), (std::vector<float>{5, 15}));

  // The sector method weighs by one over the square root of the distance:
  // 0 at distance 1 west and 30 at distance 4 east give (0 + 15) / 1.5.
  const std::string pair = save("pair.OvMod", {0, 30}, 2, 1, 5, 5);
  fake_project.dimensions = {1, 1, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1};
  ASSERT_TRUE(Resample_Solid_By_Sectors(false, pair, path("out.OvMod")));
  EXPECT_FLOAT_EQ(values_of(path("out.OvMod"))[0], 10);

  // A null input node takes a place among the nearest but not in the mean.
  const std::string holed = save("holed.OvMod", {0, Null, 20}, 3, 1, 10, 10);
  fake_project.dimensions = {8, 8, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1};
  ASSERT_TRUE(Resample_Solid_By_Octree(false, holed, path("out.OvMod"), 2));
  EXPECT_FLOAT_EQ(values_of(path("out.OvMod"))[0], 0);
}

TEST_F(BlockFilesTest, resampling_gives_the_weighted_mean_in_any_length_unit) {
  // Two input nodes, 0 and 30, with one output node midway between them. At
  // these spacings every weight (1 / d² for the octree, 1 / √d for the
  // sectors) is far below 1E-12, yet the node is still their mean.
  struct Case {
    const char* method;
    double spacing;
  } cases[] = {
      {"octree", 4E6},  // 4 km in millimetres
      {"octree", 2E9},
      {"sectors", 1E25},
  };
  for (const Case& c : cases) {
    const std::string input = save("far.OvMod", {0, 30}, 2, 1, c.spacing, c.spacing);
    const double middle = c.spacing / 2;
    fake_project.dimensions = {middle, middle, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1};
    const bool done = std::string(c.method) == "octree"
                          ? Resample_Solid_By_Octree(false, input, path("out.OvMod"), 2)
                          : Resample_Solid_By_Sectors(false, input, path("out.OvMod"));
    ASSERT_TRUE(done) << c.method << " " << c.spacing;
    EXPECT_FLOAT_EQ(values_of(path("out.OvMod"))[0], 15) << c.method << " " << c.spacing;
  }
}

}  // namespace
