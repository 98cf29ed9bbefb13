// The sector and table inverse-distance methods, lateral blending, smoothing,
// warping, the lattice of new models and the interpolation driver from a
// point set to a saved model file, each checked against a computation
// written out here.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <random>

#include "block_fixture.h"
#include "core/message_boxes.h"
#include "core/ranges.h"
#include "modeling/block/block_modeling_options.h"
#include "modeling/block/idw_modelers.h"
#include "modeling/block/lateral_modelers.h"
#include "modeling/block/location_grids.h"
#include "modeling/block/modeler.h"
#include "modeling/block/solid_dimensions.h"
#include "modeling/block/solid_smooth.h"
#include "modeling/block/warper.h"
#include "modeling_tools/commands/block_modeling_options_reader.h"
#include "modeling_tools/commands/gridding_options_reader.h"
#include "modeling/grid/grid_dimensions.h"
#include "modeling/points/particles.h"

namespace ov_test {
namespace {

// Single precision like the model nodes, so that EXPECT_EQ on a node can match it exactly. The
// grids in these tests take the double -1E27, which is a different number, so loaded grid nulls
// are checked with a bound such as -9E26 instead.
constexpr float Null_block_driver = -1E27f;
bool is_null(double v) { return Is_No_Data(v); }

// Clockwise angle from +y in degrees. Passing dx first to atan2 turns the usual counterclockwise
// angle from +x into this one, and negative results move up by a full turn: (1, 0) gives 90, while
// (-1, 0) gives -90 and then 270.
double azimuth_of(double dx, double dy) {
  double a = std::atan2(dx, dy) * 180 / M_PI;
  return a < 0 ? a + 360 : a;
}

// --- Sector and table methods --------------------------------------------------------

TEST_F(BlockTest, sector_method_takes_the_closest_point_of_each_wedge_within_the_radius) {
  random_modeling_points(60, 8);
  // The two exponents differ so that the power has to vary with the inclination; with equal ones
  // the blend below would go unchecked.
  modeling_options.IDW_Horizontal_Exponent = 2;
  modeling_options.IDW_Vertical_Exponent = 3;
  modeling_options.IDW_Search_Bearing_Increment = 45;
  modeling_options.IDW_Search_Inclination_Increment = 60;
  modeling_options.IDW_Max_Radius = 18;
  TSolid solid = make_solid();
  TModeler_IDW_Sector_Based algorithm;
  ASSERT_TRUE(run(algorithm, solid));
  // 360 / 45 bearings and 180 / 60 inclinations.
  EXPECT_EQ(algorithm.total_search_bearings, 8);
  EXPECT_EQ(algorithm.total_search_inclinations, 3);
  for (const auto& [i, j, k] : std::vector<std::tuple<int, int, int>>{{0, 0, 0}, {2, 1, 1}, {4, 3, 2}, {3, 0, 1}}) {
    const xyz_type node = position(solid, i, j, k);
    // Keyed by bearing index and inclination index. Each wedge holds the distance and the point of
    // its closest candidate so far.
    std::map<std::pair<int, int>, std::pair<double, xyzg_type>> wedges;
    for (const auto& p : points.Dat) {
      const double d = distance(node, p);
      if (d > 18) continue;
      const double inclination = std::asin((p.z - node.Z) / d) * 180 / M_PI;
      if (inclination >= 90) continue;  // straight up lies in no wedge
      // The inclination index counts downwards from straight up. The 1E-12 puts a boundary into
      // the wedge above it: straight down gives 180 / 60 = 3, which becomes 2, the last of the
      // three wedges, and not a fourth one.
      const std::pair<int, int> wedge{static_cast<int>(azimuth_of(p.x - node.X, p.y - node.Y) / 45),
                                      static_cast<int>((90 - inclination) / 60 - 1E-12)};
      auto it = wedges.find(wedge);
      // The strict comparison keeps the earlier point when two are equally far.
      if (it == wedges.end() || d < it->second.first) wedges[wedge] = {d, p};
    }
    double s = 0, t = 0;
    for (const auto& [wedge, best] : wedges) {
      const auto& [d, p] = best;
      const double inclination = std::asin((p.z - node.Z) / d) * 180 / M_PI;
      // The power slides from the horizontal exponent to the vertical one with the steepness: 2 at
      // inclination 0, 2.5 at 45 degrees up or down, 3 near the vertical.
      const double w = std::pow(d, 2 - std::fabs(inclination / 90) * (2 - 3));
      s += p.g / w;
      t += 1 / w;
    }
    // With no candidate there is no mean to compare, so the check is that the node stays marked
    // undefined in the ghost array.
    if (wedges.empty()) {
      EXPECT_EQ(solid.ghost[i][j][k], Undefined_Node);
    } else {
      EXPECT_NEAR(solid.model[i][j][k], s / t, 1E-3) << i << j << k;
    }
  }
}

// Recomputes every node by testing each point against each row, so a point covered by two rows
// enters both sums twice and counts twice towards the minimum.
TEST_F(BlockTest, table_method_adds_a_point_once_per_matching_row_and_needs_its_minimum) {
  // The rows overlap on purpose. A point at azimuth 45, inclination -10 and distance 20 satisfies
  // the first and the last row and so makes two pairs.
  fake_project.idw_sector_rows = std::vector<TIDW_Sector_Row>{
      {0, 90, -90, 0, 30}, {90, 180, -90, 90, 25}, {0, 180, 0, 90, 15}, {0, 180, -30, 30, 40}};
  random_modeling_points(25, 4);
  modeling_options.IDWTB_Table_Name = "Sectors";
  // The minimum equals the number of points, yet it is compared with point and row pairs. A node
  // can reach 25 with fewer points when rows overlap, and can miss it when points match no row.
  modeling_options.IDWTB_Minimum_Points = 25;
  modeling_options.IDWTB_Weighting_Exponent = 1.5;
  modeling_options.Undefined_G_Value = -5;
  TSolid solid = make_solid();
  TModeler_IDWTB algorithm;
  ASSERT_TRUE(run(algorithm, solid));
  EXPECT_TRUE(shown("Loading weighting table (Sectors) ..."));
  int sparse = 0;
  for (int i = 0; i < solid.X_Nodes; ++i)
    for (int j = 0; j < solid.Y_Nodes; ++j)
      for (int k = 0; k < solid.Z_Nodes; ++k) {
        const xyz_type node = position(solid, i, j, k);
        double s = 0, t = 0;
        int pairs = 0;
        for (const auto& p : points.Dat) {
          const double d = distance(node, p);
          double azimuth = azimuth_of(p.x - node.X, p.y - node.Y);
          double inclination = std::asin((p.z - node.Z) / d) * 180 / M_PI;
          // The rows span azimuths 0 to 180, so a direction in the other half is replaced by its
          // opposite: azimuth 270 with inclination 20 becomes azimuth 90 with inclination -20.
          if (azimuth >= 180) azimuth -= 180, inclination = -inclination;
          // Lower angle bounds are inclusive and upper ones exclusive, so a direction on the
          // border of two adjoining rows belongs to one of them. The distance limit itself still
          // counts.
          for (const auto& row : *fake_project.idw_sector_rows)
            if (row.MinInclination <= inclination && inclination < row.MaxInclination && row.MinAzimuth <= azimuth &&
                azimuth < row.MaxAzimuth && d <= row.MaxDistance) {
              s += p.g / std::pow(d, 1.5);
              t += 1 / std::pow(d, 1.5);
              ++pairs;
            }
        }
        // Too few pairs give the configured undefined value -5 rather than a null.
        if (pairs < 25) {
          ++sparse;
          EXPECT_EQ(solid.model[i][j][k], -5.0f);
        } else {
          EXPECT_NEAR(solid.model[i][j][k], s / t, 1E-3) << i << j << k;
        }
        // Sparse nodes are marked defined as well, since -5 is a result of the method and not a
        // gap left for a later step.
        EXPECT_EQ(solid.ghost[i][j][k], Defined_Node);
      }
  // Both branches above have to run. The lattice has at least 5 x 4 x 3 = 60 nodes, so between 1
  // and 59 sparse ones leave some that are computed.
  EXPECT_GT(sparse, 0);
  EXPECT_LT(sparse, 60);
}

// No sector rows are given to the project here. The run has to fail with its message before it
// marks any node as defined, which the first node stands for.
TEST_F(BlockTest, table_method_without_the_project_tables_says_they_are_not_available) {
  random_modeling_points(5, 4);
  TSolid solid = make_solid();
  TModeler_IDWTB algorithm;
  EXPECT_FALSE(run(algorithm, solid));
  EXPECT_TRUE(shown("The project's inverse-distance sector tables are not available yet."));
  EXPECT_EQ(solid.ghost[0][0][0], Undefined_Node);
}

// --- Lateral blending and the G filter --------------------------------------------

TEST_F(BlockTest, lateral_blending_stretches_points_a_third_of_the_way_then_fills_from_them) {
  points.Add({20, 20, 0, 1});
  points.Add({120, 20, 0, 2});
  points.Add({170, 20, 30, 3});  // 17 degrees up: no sideways neighbour, spreads nothing
  TSolid solid = make_solid(21, 5, 1, 10);
  // Runs the first step by itself, so the object needs by hand what a full run would otherwise
  // provide: the model, the points, the cube to work in and the extrusion amount.
  TLateral_Blending first;
  first.Solid = &solid;
  hand_points(first);
  first.IntCube = Whole_Model_Cube(solid);
  // A share of the distance between neighbours: the first two points are 100 apart, so each
  // spreads over 0.33 x 100 = 33.
  first.Extrusion_Amount = 0.33;
  ASSERT_TRUE(first.Interpolation_Method_A());
  for (int i = 0; i < 21; ++i)
    for (int j = 0; j < 5; ++j) {
      // Distances to the first and the second point. Nodes are 10 apart, so along the row a point
      // reaches 3 nodes to each side, and nodes beyond both circles are still null after this
      // step.
      const double d1 = std::hypot(i * 10 - 20.0, j * 10 - 20.0), d2 = std::hypot(i * 10 - 120.0, j * 10 - 20.0);
      const float expected = d1 <= 33 ? 1.0f : d2 <= 33 ? 2.0f : Null_block_driver;
      EXPECT_EQ(solid.model[i][j][0], expected) << i << ',' << j;
    }

  // The same points on a fresh model, now through the whole algorithm. No node may stay null, and
  // the value 3 may not appear.
  TSolid blended = make_solid(21, 5, 1, 10);
  TLateral_Blending algorithm;
  ASSERT_TRUE(run(algorithm, blended));
  for (int i = 0; i < 21; ++i)
    for (int j = 0; j < 5; ++j) {
      const float value = blended.model[i][j][0];
      EXPECT_TRUE(value == 1.0f || value == 2.0f) << value;
      // Nodes reached by the stretching step keep its value; the filling step does not overwrite
      // them.
      if (std::hypot(i * 10 - 20.0, j * 10 - 20.0) <= 33) {
        EXPECT_EQ(value, 1.0f);
      }
    }
}

// Blending fills the sampled levels; the level between them is all that is
// left undefined, and it takes its values from the levels outside that box.
TEST_F(BlockTest, blending_fills_a_level_from_the_sampled_levels_around_it) {
  // Samples lie at elevations 0 and 20, so the middle level at 10 has none of its own.
  points.Add({0, 0, 0, 1});
  points.Add({20, 0, 0, 2});
  points.Add({0, 0, 20, 3});
  points.Add({20, 0, 20, 4});
  modeling_options.Lateral_Extrusion_Interpolate_Outliers = true;
  TSolid solid = make_solid(3, 1, 3, 10);
  TLateral_Blending algorithm;
  ASSERT_TRUE(run(algorithm, solid));
  EXPECT_EQ(solid.model[0][0][0], 1.0f);
  EXPECT_EQ(solid.model[2][0][2], 4.0f);
  // Equally far from the levels above and below: the lower one gives.
  for (int i = 0; i < 3; ++i) {
    // Checked first because two nulls would also satisfy the equality below.
    EXPECT_FALSE(is_null(solid.model[i][0][0])) << i;
    EXPECT_EQ(solid.model[i][0][1], solid.model[i][0][0]) << i;
  }
}

// Each point lies on a node, so the three nodes show the filter directly: 5 equals the maximum and
// stays, while 5.5 and 0.5 fall outside 1 to 5 and become null.
TEST_F(BlockTest, the_lithology_g_filter_nulls_values_outside_its_range) {
  modeling_options.Litho_G_Filter = true;
  modeling_options.Litho_G_Filter_Min = 1;
  modeling_options.Litho_G_Filter_Max = 5;
  points.Add({0, 0, 0, 5});
  points.Add({40, 30, 0, 5.5});
  points.Add({40, 0, 20, 0.5});
  TSolid solid = make_solid();
  TLateral_Extrusion algorithm;
  ASSERT_TRUE(run(algorithm, solid));
  EXPECT_EQ(solid.model[0][0][0], 5.0f);
  EXPECT_EQ(solid.model[4][3][0], Null_block_driver);
  EXPECT_EQ(solid.model[4][0][2], Null_block_driver);
}

// --- Smoothing ---------------------------------------------------------------------

struct TSmoothing {
  // When set, the radius and height below give way to dimensions derived from the lattice; at a
  // spacing of 10 these are a radius of 20 and a half height of 10.
  bool automatic = false;
  // The height is that of the whole cylinder, so 20 reaches 10 up and 10 down from the node.
  double radius = 15, height = 20;
  int passes = 1;
  bool replace_nulls = false;
  // 1 averages, 2 takes the most frequent value and 0 leaves the values as they are.
  int method = 1;
  // bias matters to method 2, where it sends ties to the higher class. all = false brings in the
  // range low to high, which is 0 to 0 by default and keeps zeros apart from the other values.
  bool bias = false, all = true;
  double low = 0, high = 0;
};

// Passes the settings on for an unwarped run. The second argument, false here, is the one the
// warped test sets to true together with a grid path.
bool smooth(TSolid& solid, const TSmoothing& s) {
  return Smooth_Solid_Model(solid, false, s.automatic, s.radius, s.height, "", "", s.passes, s.replace_nulls,
                            s.method, s.bias, s.all, s.low, s.high);
}

// Compares one averaging pass with a direct search over all nodes. With a radius of 15, the 8
// neighbours on a level count, the diagonal ones at 14.1 included, while nodes two steps away at
// 20 do not. Over three levels a mean has at most 27 values.
TEST_F(BlockTest, averaging_takes_the_mean_of_the_cylinder_around_each_node) {
  TSolid solid = make_solid(6, 5, 4, 10);
  std::mt19937 generator(3);
  std::uniform_real_distribution<float> u(0, 10);
  // Places nulls at positions 3, 10, 17 and so on of the raw array, to check that they are left
  // out of the means.
  for (std::size_t k = 0; k < solid.model.Size(); ++k) solid.model.Data()[k] = k % 7 == 3 ? Null_block_driver : u(generator);
  // The expected means need the values from before the pass; the smoothed model no longer has
  // them.
  const TSolid before = solid;
  ASSERT_TRUE(smooth(solid, {}));  // radius 15, half height 10: one node sideways, one level up and down
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 5; ++j)
      for (int k = 0; k < 4; ++k) {
        // replace_nulls is off, so a null node stays null even where its neighbours have values.
        if (is_null(before.model[i][j][k])) {
          EXPECT_EQ(solid.model[i][j][k], Null_block_driver);
          continue;
        }
        double sum = 0;
        int n = 0;
        for (int a = 0; a < 6; ++a)
          for (int b = 0; b < 5; ++b)
            for (int c = 0; c < 4; ++c)
              if (!is_null(before.model[a][b][c]) && std::hypot(a - i, b - j) * 10 <= 15 && std::abs(c - k) <= 1)
                sum += before.model[a][b][c], ++n;
        EXPECT_NEAR(solid.model[i][j][k], sum / n, 1E-4) << i << j << k;
      }
}

TEST_F(BlockTest, smoothing_cases) {
  struct TCase {
    const char* name;
    TSmoothing settings;
    std::function<void(TSolid&)> fill;
    std::function<float(int, int, int)> expected;
    bool result = true;
    bool row = false;  // a 5 x 1 x 1 model instead of 5 x 5 x 3
  };
  const auto constant = [](TSolid& s) { s.Initialize(4); };
  // A single value in the centre of an otherwise null 5 x 5 x 3 model.
  const auto single = [](TSolid& s) {
    s.Initialize(Null_block_driver);
    s.model[2][2][1] = 5;
  };
  const auto near_single = [](int passes) {
    return [passes](int i, int j, int k) {
      // Automatic: radius 20, half height 10, so one pass reaches 2 nodes sideways and 1 level.
      const bool reached = std::hypot(i - 2, j - 2) <= 2 * passes + 1E-9 && std::abs(k - 1) <= passes;
      // The small slack keeps nodes exactly on the circle. After one pass, offset (2, 0) is
      // reached and (2, 1) at 2.24 is not. After two passes the limit is 4, and since the farthest
      // offset (2, 2) is 2.83, the whole model is filled.
      return reached ? 5.0f : Null_block_driver;
    };
  };
  // Two columns of 0 and three of 6. The case uses a radius and height that cover the whole model,
  // so a plain mean would give 3.6 at every node; unchanged values show that zeros and sixes were
  // kept apart.
  const auto zeros = [](TSolid& s) {
    for (int i = 0; i < s.X_Nodes; ++i)
      for (int j = 0; j < s.Y_Nodes; ++j)
        for (int k = 0; k < s.Z_Nodes; ++k) s.model[i][j][k] = i < 2 ? 0.0f : 6.0f;
  };
  // The radius of 100 covers the whole row, so every node sees the same counts: 1 and 2 twice
  // each, 3 once. The tie between 1 and 2 is then settled by bias alone.
  const auto classes = [](TSolid& s) {  // one row: 1 1 2 2 3
    const float values[] = {1, 1, 2, 2, 3};
    for (int i = 0; i < 5; ++i) s.model[i][0][0] = values[i];
  };
  const std::vector<TCase> cases{
      {"constant by averaging", {}, constant, [](int, int, int) { return 4.0f; }},
      {"constant by classification", {.method = 2}, constant, [](int, int, int) { return 4.0f; }},
      {"lone value kept", {.automatic = true}, single,
       [](int i, int j, int k) { return i == 2 && j == 2 && k == 1 ? 5.0f : Null_block_driver; }},
      {"lone value spreads into nulls", {.automatic = true, .replace_nulls = true}, single, near_single(1)},
      {"second pass spreads further", {.automatic = true, .passes = 2, .replace_nulls = true}, single, near_single(2)},
      {"protected zeros neither move nor pull", {.radius = 100, .height = 100, .all = false}, zeros,
       [](int i, int, int) { return i < 2 ? 0.0f : 6.0f; }},
      {"ties to the high class", {.radius = 100, .method = 2, .bias = true}, classes,
       [](int, int, int) { return 2.0f; }, true, true},
      {"ties to the low class", {.radius = 100, .method = 2}, classes, [](int, int, int) { return 1.0f; }, true, true},
      {"method 0 keeps every value", {.radius = 100, .method = 0}, classes,
       [](int i, int, int) { return i < 2 ? 1.0f : i < 4 ? 2.0f : 3.0f; }, true, true},
      {"no pass", {.passes = 0}, constant, [](int, int, int) { return 4.0f; }, false},
  };
  // The expected function is compared at every node, also where smooth reports false: with no
  // passes the constant model has to be left as it was.
  for (const TCase& c : cases) {
    TSolid solid = c.row ? make_solid(5, 1, 1, 10) : make_solid(5, 5, 3, 10);
    c.fill(solid);
    EXPECT_EQ(smooth(solid, c.settings), c.result) << c.name;
    for (int i = 0; i < solid.X_Nodes; ++i)
      for (int j = 0; j < solid.Y_Nodes; ++j)
        for (int k = 0; k < solid.Z_Nodes; ++k)
          ASSERT_EQ(solid.model[i][j][k], c.expected(i, j, k)) << c.name << ": " << i << j << k;
  }
  // The first two values differ by 5E-8 and the smaller one is the answer. The others differ by
  // 1E-4 and are told apart, so 0.0011 wins by two occurrences to one.
  const double close[] = {0.001, 0.00100005}, apart[] = {0.001, 0.0011, 0.0011};
  EXPECT_EQ(Most_Frequent_Value(close, 2, true), 0.001);
  EXPECT_EQ(Most_Frequent_Value(apart, 3, false), 0.0011);
}

// Both models start from identical values and go through two passes, one model with parallel loops
// off and the other with them on.
TEST_F(BlockTest, parallel_smoothing_gives_the_sequential_model) {
  TSolid models[2] = {make_solid(9, 8, 7, 10), make_solid(9, 8, 7, 10)};
  std::mt19937 generator(9);
  std::uniform_int_distribution<int> u(0, 4);
  for (std::size_t k = 0; k < models[0].model.Size(); ++k)
    models[0].model.Data()[k] = models[1].model.Data()[k] = static_cast<float>(u(generator));
  for (int parallel = 0; parallel < 2; ++parallel) {
    use_parallel_loops(parallel == 1);
    ASSERT_TRUE(smooth(models[parallel], {.automatic = true, .passes = 2, .method = 1}));
  }
  // Exact equality without a tolerance: the way the work is divided may not change even the last
  // digit.
  EXPECT_TRUE(std::equal(models[0].model.Data(), models[0].model.Data() + models[0].model.Size(),
                         models[1].model.Data()));
}

TEST_F(BlockTest, warped_smoothing_without_its_surface_grid_fails_and_leaves_the_model) {
  TSolid solid = make_solid();
  solid.Initialize(3);
  // A value that averaging would pull towards 3, so finding 9 afterwards shows that no pass has
  // touched the model.
  solid.model[1][1][1] = 9;
  EXPECT_FALSE(Smooth_Solid_Model(solid, true, true, 0, 0, path("absent.OvGrd"), "", 1, false, 1, false, true, 0, 0));
  EXPECT_TRUE(shown("Unabled to load surface grid (" + path("absent.OvGrd") + ")"));
  EXPECT_EQ(solid.model[1][1][1], 9.0f);
}

// --- Warping -----------------------------------------------------------------------

TEST_F(BlockTest, the_warper_lowers_points_and_grids_and_lifts_the_model_back) {
  // The first index runs along x and the second along y, 10 apart from the origin. The null
  // warping node is therefore at (10, 10).
  write_grid(path("warp.OvGrd"), {{100, 100}, {100, -1E27}}, 0, 0, 10);
  write_grid(path("top.OvGrd"), {{150, -1E27}, {130, 120}}, 0, 0, 10);
  TWarper warper;
  ASSERT_TRUE(warper.Initialize(path("warp.OvGrd")));
  TPoints points;
  points.Initialize();
  points.Add({1, 2, 130, 1});
  points.Add({9, 9, 130, 2});   // over the null warping node
  points.Add({11, 0, 130, 3});  // outside the grid
  points.Add({10, 0, 125, 4});
  warper.Offset_Points(points);
  // Points without a warping elevation are removed and the rest keep their order. The remaining
  // two are lowered by 100, from 130 to 30 and from 125 to 25, and the point set's minimum has to
  // follow.
  ASSERT_EQ(points.Population, 2);
  EXPECT_EQ(points.Dat[0].z, 30);
  EXPECT_EQ(points.Dat[1].g, 4);
  EXPECT_EQ(points.Z_Min, 25);
  ASSERT_TRUE(warper.Offset_Grid(path("top.OvGrd"), path("flat.OvGrd")));
  const TGrd flat = load_grid(path("flat.OvGrd"));
  EXPECT_EQ(flat.data[0][0], 50);
  EXPECT_LT(flat.data[0][1], -9E26);  // null input
  EXPECT_EQ(flat.data[1][0], 30);
  EXPECT_LT(flat.data[1][1], -9E26);  // null warping node, not 120

  // Flattened levels at -110 .. -70 return to 0 .. 20; the column under the
  // null warping node comes back null.
  TSolid solid = make_solid(2, 2, 5, 10);
  solid.z_min = -110;
  for (int k = 0; k < 5; ++k)
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j) solid.model[i][j][k] = static_cast<float>(k);
  // The last three arguments are the elevations and the level count to return to.
  warper.Offset_Solid(solid, 0, 20, 3);
  ASSERT_EQ(solid.Z_Nodes, 3);
  EXPECT_EQ(solid.z_min, 0);
  EXPECT_EQ(solid.z_max, 20);
  for (int k = 0; k < 3; ++k) {
    // Raised by 100, the five levels lie at -10, 0, 10, 20 and 30. The first and last fall outside
    // 0 to 20, so output level k holds the value of input level k + 1.
    EXPECT_EQ(solid.model[0][0][k], k + 1.0f);
    EXPECT_EQ(solid.model[1][1][k], Null_block_driver);
  }
}

// --- Lattice of new models and location grids -------------------------------------

TEST_F(BlockTest, new_models_take_their_lattice_from_the_data_or_the_project) {
  struct TCase {
    double x_max, y_max;
    int density;
    double spacing;
    int x_nodes, y_nodes;
  };
  TSolid_Size_Options size;
  size.Vertical_Density = 6;
  // The density applies to the longer side and its spacing serves both axes. For 100 by 50, the
  // spacing is 100 / 10 = 10 and y gets 50 / 10 + 1 = 6 nodes; for 100 by 200 it is 200 / 10 = 20
  // and x gets 6.
  for (const TCase& c : std::vector<TCase>{{100, 50, 11, 10, 11, 6}, {100, 200, 11, 20, 6, 11}}) {
    size.Horizontal_Density = c.density;
    const auto solid = Create_Solid_With_Dimensions(size, 0, c.x_max, 0, c.y_max, 0, 10, 3);
    ASSERT_TRUE(solid);
    EXPECT_EQ(solid->x_spacing, c.spacing);
    EXPECT_EQ(solid->y_spacing, c.spacing);
    EXPECT_EQ(solid->X_Nodes, c.x_nodes);
    EXPECT_EQ(solid->Y_Nodes, c.y_nodes);
    // The vertical spacing is derived on its own: 10 / (6 - 1) = 2.
    EXPECT_EQ(solid->z_spacing, 2);
    EXPECT_EQ(solid->Z_Nodes, 6);
    EXPECT_EQ(solid->model[0][0][0], 3.0f);
    // Creating a model also updates the shared grid dimensions, so grids made afterwards match its
    // lattice.
    EXPECT_EQ(Grid_Dimensions.x_nodes, c.x_nodes);
  }
  size.Hardwire_Dimensions = true;
  // The extents of -7 to 7 are ignored: a hardwired model takes its lattice from the project's
  // dimensions.
  const auto fixed = Create_Solid_With_Dimensions(size, -7, 7, -7, 7, -7, 7, 0);
  EXPECT_EQ(fixed->X_Nodes, 11);
  EXPECT_EQ(fixed->Y_Nodes, 6);
  EXPECT_EQ(fixed->Z_Nodes, 11);
  EXPECT_EQ(fixed->x_max, 100);
  EXPECT_TRUE(Create_Solid_File(size, "_donot save", 0, 1, 0, 1, 0, 1, 0));
  // One text that is no number spoils the total. The valid set below gives 11 x 11 x 1001 nodes,
  // shown with a thousands separator.
  EXPECT_EQ(Solid_Size_Node_Texts({"a", "10", "1", "0", "10", "1", "0", "1000", "1"}).TotalNodes, "Error");
  EXPECT_EQ(Solid_Size_Node_Texts({"0", "10", "1", "0", "10", "1", "0", "1000", "1"}).TotalNodes, "121,121");
}

// Dimensions taken as they are (the project's, or typed into the dialog)
// that give no lattice are refused with a message instead of asking for a
// model of no or countless nodes; a flat axis is one level and is fine.
TEST_F(BlockTest, unusable_hardwired_or_typed_model_dimensions_are_refused) {
  TSolid_Size_Options size;
  size.Hardwire_Dimensions = true;
  fake_project.dimensions = {0, 100, 10, 11, 0, 50, 10, 6, 0, 20, -2, -9};
  EXPECT_FALSE(Create_Solid_With_Dimensions(size, 0, 1, 0, 1, 0, 1, 0));
  // Minimum and maximum are both 5, with spacing 0 and one node: a flat axis, unlike the negative
  // spacing and count refused above.
  fake_project.dimensions = {0, 100, 10, 11, 0, 50, 10, 6, 5, 5, 0, 1};
  const auto flat = Create_Solid_With_Dimensions(size, 0, 1, 0, 1, 0, 1, 0);
  ASSERT_TRUE(flat);
  EXPECT_EQ(flat->Z_Nodes, 1);

  // From here on the dimensions come from the densities and pass through the dialog callback,
  // which stands in for the user's typing.
  size = {false, 11, 6, true};
  // No number, zero, a negative spacing, and one so small that the x range of 100 would need about
  // 1E8 nodes.
  for (const char* typed : {"abc", "0", "-10", "1e-6"}) {
    SCOPED_TRACE(typed);
    // Static, so that the lambda can read it without a capture. A static is initialized once,
    // hence the separate assignment on each round.
    static std::string spacing;
    spacing = typed;
    Set_Solid_Size_Dialog([](TSolid_Size_Texts& texts) {
      texts.Xspacing = spacing;
      return true;
    });
    EXPECT_FALSE(Create_Solid_With_Dimensions(size, 0, 100, 0, 50, 0, 10, 0));
  }
  Set_Solid_Size_Dialog([](TSolid_Size_Texts& texts) {
    // Changes x alone: 100 / 5 + 1 = 21 nodes, while y keeps the proposed spacing of 10 and its 6
    // nodes.
    texts.Xspacing = "5";
    return true;
  });
  const auto typed = Create_Solid_With_Dimensions(size, 0, 100, 0, 50, 0, 10, 0);
  // Removed before the assertions, because a failing ASSERT leaves the function and the callback
  // would stay in place for the tests that follow.
  Set_Solid_Size_Dialog(nullptr);
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->X_Nodes, 21);
  EXPECT_EQ(typed->Y_Nodes, 6);
}

TEST_F(BlockTest, collar_surface_is_gridded_by_inverse_distance_squared_on_the_lattice) {
  fake_project.collars = std::vector<xyz_type>{{0, 0, 10}, {40, 0, 20}, {0, 30, 30}, {40, 30, 40}};
  // The user's method and exponent do not decide how the surface is made.
  TGridding_Options gridding = Read_Gridding_Options();
  // Settings that would give another surface if they were used; the expected value below holds for
  // plain inverse squared distance.
  gridding.METHOD = gmKriging;
  gridding.INVERSE_EXPONENT = 3.5;
  ASSERT_TRUE(Grid_Location_Surface(path("collars.OvGrd"), 0, 40, 10, 5, 0, 30, 10, 4, true, gridding));
  const TGrd grid = load_grid(path("collars.OvGrd"));
  ASSERT_EQ(grid.X_Nodes, 5);
  ASSERT_EQ(grid.Y_Nodes, 4);
  // Nodes that coincide with a collar take its elevation.
  EXPECT_NEAR(grid.data[0][0], 10, 1E-6);
  EXPECT_NEAR(grid.data[4][3], 40, 1E-6);
  // (20, 10): squared distances 500, 500, 800, 800 to the four collars.
  EXPECT_NEAR(grid.data[2][1], (10 / 500. + 20 / 500. + 30 / 800. + 40 / 800.) / (2 / 500. + 2 / 800.), 1E-4);
  // The false asks for the surface of the borehole bottoms instead of the collars; this test
  // supplies no data for it.
  EXPECT_THROW(Grid_Location_Surface(path("bottoms.OvGrd"), 0, 40, 10, 5, 0, 30, 10, 4, false, gridding), EOvError);
  // One borehole limits a model too: its collar is a level surface.
  fake_project.collars = std::vector<xyz_type>{{15, 5, 42}};
  ASSERT_TRUE(Grid_Location_Surface(path("one.OvGrd"), 0, 40, 10, 5, 0, 30, 10, 4, true, gridding));
  const TGrd one = load_grid(path("one.OvGrd"));
  for (std::int32_t i = 0; i < one.X_Nodes; ++i)
    for (std::int32_t j = 0; j < one.Y_Nodes; ++j) EXPECT_NEAR(one.data[i][j], 42, 1E-9) << i << ", " << j;
}

// --- The driver, end to end --------------------------------------------------------

// Records the plain message boxes.
class TMessages : public IMessageFace {
 public:
  std::vector<std::string> texts;
  // Answers each box with its default, so a run never waits for a user, and keeps the text for the
  // tests to read.
  TMessageAnswer Show(const TMessageRequest& request) override {
    texts.push_back(request.text);
    return request.default_answer;
  }
};

// Drives the interpolation from a particle set to a saved file. SetUp prepares 30 points and
// default options, a test alters what it needs, and interpolate writes model.OvMod, which saved
// loads back for comparison with the idw helper.
class BlockDriverTest : public BlockTest {
 protected:
  TParticles particles;
  // Handed to the driver by interpolate; after a successful run it holds the model in memory.
  std::unique_ptr<TSolid> solid;
  TMessages messages;
  // The options of a fresh project, as the command reads them; each test
  // changes what it is about.
  TBlock_Modeling_Options options;

  // The message face is a member of this fixture, so it is unregistered before the fixture goes
  // away.
  void TearDown() override {
    Set_Message_Face(nullptr);
    BlockTest::TearDown();
  }
  void SetUp() override {
    BlockTest::SetUp();
    Set_Message_Face(&messages);
    // A lattice of 5 x 4 x 3 nodes, 10 apart, from the extent of the points.
    SetVarInt("SOLID_RESOLUTION", "HORIZONTAL_DENSITY", 5);
    SetVarInt("SOLID_RESOLUTION", "VERTICAL_DENSITY", 3);
    // Read after the densities are stored, since the options pick them up from there.
    options = Read_Block_Modeling_Options();
    // The variation that idw below reproduces, in which every point contributes to every node.
    options.IDW_Search_Method = 2;
    std::mt19937 generator(17);
    std::uniform_real_distribution<double> ux(0, 40), uy(0, 30), uz(0, 20), ug(1, 100);
    particles.Initialize(XYZG_Particles);
    // These two points sit at opposite corners and fix the extent, whatever the random points are:
    // 40 / 4 = 10 for x and y, which gives y 4 nodes, and 20 / 2 = 10 for z.
    particles.Add_XYZG(0, 0, 0, 0, 50);
    particles.Add_XYZG(1, 40, 30, 20, 60);
    for (int i = 2; i < 30; ++i) particles.Add_XYZG(i, ux(generator), uy(generator), uz(generator), ug(generator));
  }
  bool interpolate(std::int32_t algorithm, TSolid_Algorithmic_Flavor flavor = Generic_Flavor) {
    return Interpolate_Solid_From_Particles(flavor, particles, false, solid, algorithm, path("model.OvMod"),
                                            TDeclustering_Method{}, 1, 1, false, options);
  }
  // Reads the file back, so the checks cover saving as well. EXPECT is used because ASSERT does
  // not compile in a function that returns a value.
  TSolid saved() {
    TSolid model;
    std::string name = path("model.OvMod");
    EXPECT_TRUE(model.Load_Model(name, true));
    return model;
  }
  // Taken from the current particles on each call, so it follows tests that replace or extend
  // them.
  std::vector<xyzg_type> points() const {
    std::vector<xyzg_type> result;
    for (int i = 0; i < particles.Population; ++i) {
      const TParticle p = particles.Get_Particle(i);
      result.push_back({p.X3, p.Y3, p.Z3, p.G});
    }
    return result;
  }
  // Inverse distance, power 2, over the points whose values pass through transform.
  static double idw(const xyz_type& node, const std::vector<xyzg_type>& points,
                    double (*transform)(double) = [](double g) { return g; }) {
    double s = 0, t = 0;
    for (const auto& p : points) {
      const double d2 = distance(node, p) * distance(node, p);
      // A point within 1E-7 of the node gives its own value, which avoids dividing by zero.
      if (d2 <= 1E-14) return transform(p.g);
      s += transform(p.g) / d2;
      t += 1 / d2;
    }
    return s / t;
  }
};

TEST_F(BlockDriverTest, a_point_set_becomes_a_saved_model_file) {
  ASSERT_TRUE(interpolate(Algorithm_IDW_Advanced));
  // 5 x 4 x 3 nodes.
  EXPECT_TRUE(shown("Interpolating 60 voxel values ..."));
  EXPECT_TRUE(shown("Model has been saved."));
  const TSolid model = saved();
  ASSERT_EQ(model.X_Nodes, 5);
  ASSERT_EQ(model.Y_Nodes, 4);
  ASSERT_EQ(model.Z_Nodes, 3);
  EXPECT_EQ(model.z_spacing, 10);
  const auto all = points();
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 4; ++j)
      for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(model.model[i][j][k], idw(position(model, i, j, k), all), 1E-3) << i << j << k;
  EXPECT_EQ(solid->model[2][2][1], model.model[2][2][1]);
}

TEST_F(BlockDriverTest, logarithmic_runs_save_values_in_the_units_of_the_points) {
  options.Logarithmic = true;
  ASSERT_TRUE(interpolate(Algorithm_IDW_Advanced));
  const TSolid model = saved();
  const auto all = points();
  for (const auto& [i, j, k] : std::vector<std::tuple<int, int, int>>{{0, 0, 0}, {2, 1, 1}, {3, 3, 2}}) {
    // The mean is formed from transformed values and then converted back, which differs from a
    // mean of the original ones. The tolerance is relative because results range from about 1 to
    // 100.
    const double expected = Inverse_Signed_Log_Transform(idw(position(model, i, j, k), all, Signed_Log_Transform));
    EXPECT_NEAR(model.model[i][j][k], expected, 1E-3 * expected);
  }
}

TEST_F(BlockDriverTest, filter_surfaces_leave_the_nodes_outside_them_null) {
  // Superface at 10 except 25 over column 0; subface at 5 over column 4.
  std::vector<std::vector<double>> top(5, std::vector<double>(4, 10)), base(5, std::vector<double>(4, -50));
  top[0] = std::vector<double>(4, 25);
  base[4] = std::vector<double>(4, 5);
  write_grid(path("top.OvGrd"), top, 0, 0, 10);
  write_grid(path("base.OvGrd"), base, 0, 0, 10);
  options.Superface_Filter = true;
  options.Superface_Filter_Automatic = false;
  options.Superface_Filter_Grid_Name = path("top.OvGrd");
  options.Subface_Filter = true;
  options.Subface_Filter_Automatic = false;
  options.Subface_Filter_Grid_Name = path("base.OvGrd");
  ASSERT_TRUE(interpolate(Algorithm_IDW_Advanced));
  const TSolid model = saved();
  const auto all = points();
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 4; ++j)
      for (int k = 0; k < 3; ++k) {
        // Nodes lying on a surface are cut too. Under a top of 10 only level 0 is left; column 0
        // with its top at 25 keeps all three levels; column 4 loses level 0 to the base at 5 and
        // the others to the top, so it is wholly null.
        const double z = k * 10.0;
        if (z >= top[i][j] || z <= base[i][j])
          EXPECT_EQ(model.model[i][j][k], Null_block_driver) << i << j << k;
        else
          EXPECT_NEAR(model.model[i][j][k], idw(position(model, i, j, k), all), 1E-3) << i << j << k;
      }

  // A 2 x 2 grid cannot be matched with a 5 x 4 model. This and the missing file each stop the run
  // with their own message.
  write_grid(path("top.OvGrd"), {{10, 10}, {10, 10}}, 0, 0, 10);
  EXPECT_FALSE(interpolate(Algorithm_IDW_Advanced));
  EXPECT_TRUE(shown("Solid and superface (" + path("top.OvGrd") + ") dimensions are not equal."));
  std::filesystem::remove(path("top.OvGrd"));
  EXPECT_FALSE(interpolate(Algorithm_IDW_Advanced));
  EXPECT_TRUE(shown("Unable to find superface grid (" + path("top.OvGrd") + ")."));
}

TEST_F(BlockDriverTest, the_automatic_superface_follows_the_collars) {
  // Four collars at the same elevation make a level surface at 15, between level 1 at 10, which
  // stays, and level 2 at 20, which is cut.
  fake_project.collars = std::vector<xyz_type>{{0, 0, 15}, {40, 0, 15}, {0, 30, 15}, {40, 30, 15}};
  options.Superface_Filter = true;
  options.Superface_Filter_Automatic = true;
  ASSERT_TRUE(interpolate(Algorithm_IDW_Advanced));
  const TSolid model = saved();
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 4; ++j) {
      EXPECT_FALSE(is_null(model.model[i][j][1]));
      EXPECT_EQ(model.model[i][j][2], Null_block_driver);
    }
  // Without collars the surface cannot be made, and the error reaches the caller as an exception
  // instead of a false result.
  fake_project.collars.reset();
  EXPECT_THROW(interpolate(Algorithm_IDW_Advanced), EOvError);
}

TEST_F(BlockDriverTest, unreached_nodes_take_the_undefined_value_unless_kept_null) {
  // The distance filter keeps only the nodes within 5 of a point.
  particles.Initialize(XYZG_Particles);
  particles.Add_XYZG(0, 0, 0, 0, 50);
  particles.Add_XYZG(1, 40, 30, 20, 60);
  particles.Add_XYZG(2, 20, 10, 10, 70);
  // All three points lie on nodes and the spacing is 10, so a cutoff of 5 keeps just those three
  // nodes.
  options.Distance_Filter = true;
  options.Distance_Cutoff = 5;
  for (const bool keep_null : {false, true}) {
    options.Set_Undefined_To_Null = keep_null;
    options.Undefined_G_Value = keep_null ? No_Data_Value : 7;
    ASSERT_TRUE(interpolate(Algorithm_IDW_Advanced));
    const TSolid model = saved();
    EXPECT_EQ(model.model[0][0][0], 50.0f);
    EXPECT_EQ(model.model[2][1][1], 70.0f);
    EXPECT_EQ(model.model[1][1][1], keep_null ? Null_block_driver : 7.0f);
    EXPECT_EQ(model.model[4][3][0], keep_null ? Null_block_driver : 7.0f);
  }
}

TEST_F(BlockDriverTest, smoothing_runs_after_the_interpolation) {
  ASSERT_TRUE(interpolate(Algorithm_IDW_Advanced));
  // The expected model is the unsmoothed file passed through the smoothing function directly; the
  // driver has to reach the same values when it smooths by itself.
  TSolid expected = saved();
  ASSERT_TRUE(smooth(expected, {.automatic = true}));
  options.Smoothing = true;
  options.Smoothing_Automatic_Dimensions = true;
  options.Smoothing_Method = 1;
  ASSERT_TRUE(interpolate(Algorithm_IDW_Advanced));
  const TSolid model = saved();
  EXPECT_TRUE(std::equal(model.model.Data(), model.model.Data() + model.model.Size(), expected.model.Data()));
  EXPECT_TRUE(shown("Pass #1..."));
}

TEST_F(BlockDriverTest, a_warped_run_returns_to_the_former_lattice) {
  // Warping of 100 except a null node over the corner column (4, 3).
  std::vector<std::vector<double>> warp(5, std::vector<double>(4, 100));
  // The last point of the extent, (40, 30, 20), is over this node and drops out along with any
  // others nearest to it.
  warp[4][3] = -1E27;
  write_grid(path("warp.OvGrd"), warp, 0, 0, 10);
  options.Warp = true;
  options.Warping_Grid = path("warp.OvGrd");
  ASSERT_TRUE(interpolate(Algorithm_IDW_Advanced));
  const TSolid model = saved();
  ASSERT_EQ(model.Z_Nodes, 3);
  EXPECT_EQ(model.z_min, 0);
  std::vector<xyzg_type> kept;  // points over the null node are dropped
  for (const auto& p : points())
    if (!(p.x > 35 && p.y > 25)) kept.push_back(p);
  const xyzg_type* lowest = &*std::min_element(kept.begin(), kept.end(), [](auto& a, auto& b) { return a.z < b.z; });
  const xyzg_type* highest = &*std::max_element(kept.begin(), kept.end(), [](auto& a, auto& b) { return a.z < b.z; });
  // Flattened lattice: the kept points' range widened by half the larger range.
  const double margin = 0.5 * std::max(20.0, highest->z - lowest->z);
  // The kept points include the one at elevation 0 and span no more than 20, so the margin is 10
  // and the flattened lattice starts at 0 - 100 - 10 = -110.
  const double flat_min = lowest->z - 100 - margin;
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 4; ++j)
      for (int k = 0; k < 3; ++k) {
        if (i == 4 && j == 3) {
          EXPECT_EQ(model.model[i][j][k], Null_block_driver);
          continue;
        }
        // The flattened level that lands on level k, at its own elevation.
        const int level = static_cast<int>(std::nearbyint((k * 10.0 - 100 - flat_min) / 10));
        // With a start of -110, output level k comes from flattened level k + 1: for k = 0 that is
        // -110 + 10 + 100 = 0, the elevation of the output level itself.
        const xyz_type at{i * 10.0, j * 10.0, flat_min + level * 10 + 100};
        EXPECT_NEAR(model.model[i][j][k], idw(at, kept), 1E-3) << i << j << k;
      }
}

TEST_F(BlockDriverTest, a_warped_run_filters_by_distance_from_the_lowered_points) {
  // The whole lattice is flattened by 100: the distance filter must measure
  // from the points lowered by 100 as well, or no node is near any point.
  write_grid(path("warp.OvGrd"), std::vector<std::vector<double>>(5, std::vector<double>(4, 100)), 0, 0, 10);
  options.Warp = true;
  options.Warping_Grid = path("warp.OvGrd");
  options.Distance_Filter = true;
  // Less than the spacing of 10, so some nodes have a point in reach and others do not.
  options.Distance_Cutoff = 8;
  ASSERT_TRUE(interpolate(Algorithm_IDW_Advanced));
  const TSolid model = saved();
  const auto all = points();
  const auto lowest = std::min_element(all.begin(), all.end(), [](auto& a, auto& b) { return a.z < b.z; });
  const auto highest = std::max_element(all.begin(), all.end(), [](auto& a, auto& b) { return a.z < b.z; });
  const double flat_min = lowest->z - 100 - 0.5 * std::max(20.0, highest->z - lowest->z);
  int kept = 0;
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 4; ++j)
      for (int k = 0; k < 3; ++k) {
        // The flattened node that lands on level k, back at its true elevation.
        const int level = static_cast<int>(std::nearbyint((k * 10.0 - 100 - flat_min) / 10));
        const xyz_type at{i * 10.0, j * 10.0, flat_min + level * 10 + 100};
        // Nearness is judged at true elevations. Lowering nodes and points by the same 100 leaves
        // their distances unchanged.
        const bool near = std::any_of(all.begin(), all.end(), [&](const xyzg_type& p) { return distance(at, p) < 8; });
        if (!near) {
          EXPECT_EQ(model.model[i][j][k], Null_block_driver) << i << j << k;
          continue;
        }
        ++kept;
        EXPECT_NEAR(model.model[i][j][k], idw(at, all), 1E-3) << i << j << k;
      }
  // Guards against a run in which nearly every node is null and the comparison above checks next
  // to nothing.
  EXPECT_GT(kept, 10);
}

// Points of one borehole give a lattice of one column, whose x and y
// spacings are 0.
TEST_F(BlockDriverTest, one_borehole_gives_a_column_for_extrusion_and_high_fidelity) {
  particles.Initialize(XYZG_Particles);
  const double depths[] = {0, 5, 10, 20};
  const double codes[] = {2, 2, 1, 3};
  for (int i = 0; i < 4; ++i) particles.Add_XYZG(i, 7, 9, depths[i], codes[i]);
  // Elevations 0 to 20 in 5 levels put the nodes 5 apart, at 0, 5, 10, 15 and 20.
  options.Solid_Size.Vertical_Density = 5;
  ASSERT_TRUE(interpolate(Algorithm_Lateral_Extrusion, Lithologic_Flavor));
  {
    // A block of its own, so that the names model and expected can be used again for the second
    // run.
    const TSolid model = saved();
    ASSERT_EQ(model.X_Nodes, 1);
    ASSERT_EQ(model.Y_Nodes, 1);
    ASSERT_EQ(model.Z_Nodes, 5);
    // Every level but 3 holds a sample; level 3 takes the lower of its two
    // equally near neighbours.
    const float expected[] = {2, 2, 1, 1, 3};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(model.model[0][0][k], expected[k]) << k;
  }
  // A sample off the levels leaves a residual, so the filter corrects the
  // column and then writes every sample into its nearest node.
  particles.Add_XYZG(4, 7, 9, 13, 3);
  options.High_Fidelity = true;
  ASSERT_TRUE(interpolate(Algorithm_IDW_Advanced));
  EXPECT_TRUE(shown("Replacing node values with control point values ..."));
  const TSolid model = saved();
  // The added sample at 13 is 2 away from the level at 15 and 3 from the one at 10. Level 3
  // therefore changes from 1 to 3, while level 2 keeps the value of its own sample.
  const float expected[] = {2, 2, 1, 3, 3};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(model.model[0][0][k], expected[k]) << k;
}

TEST_F(BlockDriverTest, kriging_fits_the_variograms_and_keeps_within_the_data_range) {
  options.Vario_Automatic = true;
  // The editor, the report and the matrix are turned off, so the run goes straight from the fitted
  // variograms to the estimates.
  options.Vario_Edit = false;
  options.Vario_Report = false;
  options.Vario_Matrix = false;
  ASSERT_TRUE(interpolate(Algorithm_Kriging));
  EXPECT_TRUE(shown("Kriging ..."));
  const TSolid model = saved();
  EXPECT_EQ(model.model[0][0][0], 50.0f);  // nodes on points
  EXPECT_EQ(model.model[4][3][2], 60.0f);
  // Non-negative weights summing to 1: every estimate lies within the data.
  for (std::size_t k = 0; k < model.model.Size(); ++k) {
    // The bounds are the range from which SetUp draws the values; the two fixed points, 50 and 60,
    // lie inside it.
    EXPECT_GE(model.model.Data()[k], 1.0f);
    EXPECT_LE(model.model.Data()[k], 100.0f);
  }
}

TEST_F(BlockDriverTest, colour_models_combine_three_channel_models) {
  std::mt19937 generator(5);
  std::uniform_int_distribution<int> colour(0, 0xFFFFFF);
  particles.Initialize(XYZG_Particles);
  // Red is the lowest byte and blue the highest of three: 16711680 is 255 x 65536. Treated as
  // plain numbers, these values would blend into unrelated colours, hence one model per channel.
  particles.Add_XYZG(0, 0, 0, 0, 16711680);  // pure blue
  particles.Add_XYZG(1, 40, 30, 20, 255);     // pure red
  for (int i = 2; i < 12; ++i) particles.Add_XYZG(i, i * 3.0, i * 2.0, i * 1.5, colour(generator));
  ASSERT_TRUE(interpolate(Algorithm_IDW_Advanced, Color_Flavor));
  EXPECT_TRUE(shown("Creating Blue Model ..."));
  const TSolid model = saved();
  // Colours stay below 2 to the power 24, so a float holds them exactly and equality can be
  // tested.
  EXPECT_EQ(model.model[0][0][0], 16711680.0f);
  EXPECT_EQ(model.model[4][3][2], 255.0f);
  const auto all = points();
  for (const auto& [i, j, k] : std::vector<std::tuple<int, int, int>>{{1, 1, 1}, {3, 2, 0}, {2, 3, 2}}) {
    double expected = 0;
    for (int channel = 0; channel < 3; ++channel) {
      std::vector<xyzg_type> bytes = all;
      for (auto& p : bytes) p.g = (static_cast<int>(p.g) >> (8 * channel)) & 255;
      // The channel model is stored in single precision before it is rounded.
      const float value = static_cast<float>(idw(position(model, i, j, k), bytes));
      // Each channel is rounded to a whole byte before it is shifted back into its place; rounding
      // the combined number instead would let fractions of one channel spill into another.
      expected += (static_cast<int>(std::nearbyint(value)) & 255) << (8 * channel);
    }
    EXPECT_EQ(model.model[i][j][k], static_cast<float>(expected)) << i << j << k;
  }
}

TEST_F(BlockDriverTest, datasheet_points_join_the_interpolation) {
  // The point lies on node (2, 1, 1), and 999 is far above the values of the other points, so
  // finding it there proves that the point took part.
  fake_project.datasheet_points = std::vector<TXYZG_Point>{{20, 10, 10, 999}};
  options.Add_Points = true;
  ASSERT_TRUE(interpolate(Algorithm_IDW_Advanced));
  EXPECT_EQ(saved().model[2][1][1], 999.0f);
  fake_project.datasheet_points.reset();
  // Removes the file of the first run, as the last check would otherwise find it and fail.
  std::filesystem::remove(path("model.OvMod"));
  EXPECT_FALSE(interpolate(Algorithm_IDW_Advanced));
  EXPECT_TRUE(shown("The Utilities datasheet points loader is not available yet."));
  EXPECT_FALSE(std::filesystem::exists(path("model.OvMod")));
}

TEST_F(BlockDriverTest, extrusion_ignores_the_cutoffs_and_unknown_algorithms_save_nothing) {
  options.Cutoff_Horizontal = true;
  options.Cutoff_Horizontal_Distance = 0.1;
  // The square is an option of its own and has to be set along with the distance.
  options.Cutoff_Horizontal_Distance_Squared = 0.1 * 0.1;
  ASSERT_TRUE(interpolate(Algorithm_Lateral_Extrusion, Lithologic_Flavor));
  const TSolid model = saved();
  // With a cutoff of 0.1 in force most nodes would have no point in reach; no null at all shows
  // that extrusion did not apply it.
  EXPECT_EQ(std::count_if(model.model.Data(), model.model.Data() + model.model.Size(),
                          [](float v) { return is_null(v); }),
            0);
  // From here on each run has to fail, and the old file must be gone for the check that nothing
  // was saved.
  std::filesystem::remove(path("model.OvMod"));
  EXPECT_FALSE(interpolate(11));
  EXPECT_EQ(messages.texts.back(), "Error: Unrecognized Algorithm");
  options.IDW_Search_Method = 3;
  EXPECT_FALSE(interpolate(Algorithm_IDW_Advanced));
  EXPECT_EQ(messages.texts.back(), "Unrecognized algorithm variation.");
  EXPECT_FALSE(std::filesystem::exists(path("model.OvMod")));
  // Initializing again empties the set, so the driver has nothing to interpolate.
  particles.Initialize(XYZG_Particles);
  EXPECT_FALSE(interpolate(Algorithm_IDW_Advanced));
  EXPECT_TRUE(shown("Zero points extracted.  Check data and filter options."));
}

}  // namespace
}  // namespace ov_test
