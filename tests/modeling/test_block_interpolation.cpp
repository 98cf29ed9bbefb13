// Block-model options, the octree and the interpolation algorithms, each
// checked node by node against a computation written out here.

#include <algorithm>
#include <numeric>
#include <mutex>
#include <random>
#include <set>
#include <span>
#include <thread>

#include "block_fixture.h"
#include "core/angles.h"
#include "modeling/block/idw_modelers.h"
#include "modeling/block/kriging_3d.h"
#include "modeling/block/layer_loops.h"
#include "modeling/block/lateral_modelers.h"
#include "modeling/block/q3d_tree.h"
#include "modeling/block/simple_modelers.h"
#include "modeling/block/solid_compatibility.h"
#include "modeling_tools/commands/block_modeling_options_reader.h"
#include "modeling/grid/grd.h"
#include "modeling/search/fault_triangles.h"
#include "modeling/search/nearest_buckets_3d.h"
#include "modeling/gridding/geostat.h"
#include "platform/processor_count.h"

namespace ov_test {
namespace {

using BlockOptionsTest = BlockTest;

// An unknown choice does not fail: 6 and -1 both end up at 90 degrees, the same as choice 5. Each
// change to a project variable needs a new Read_Block_Modeling_Options call before it shows up in
// the options.
TEST_F(BlockOptionsTest, load_turns_choices_into_angles_and_percentages_into_distances) {
  for (const auto& [choice, degrees] : std::vector<std::pair<int, int>>{{0, 10}, {1, 20}, {4, 60}, {5, 90}, {6, 90}, {-1, 90}}) {
    SetVarInt("MOD", "IDW_HOR_INCREMENT", choice);
    modeling_options = Read_Block_Modeling_Options();
    EXPECT_EQ(modeling_options.IDW_Search_Bearing_Increment, degrees) << choice;
  }
  // The lattice is 300 by 400 across, so its horizontal diagonal is 500, and 50 percent of that
  // gives the 250 expected below, with 62500 as its square. The squared value has to be filled in
  // too, because Test_Cutoff is steered by it.
  fake_project.dimensions = {0, 300, 10, 31, 0, 400, 10, 41, 0, 20, 2, 11};
  SetVarBool("MOD", "HORZ_PERCENT", true);
  SetVarFloat("MOD", "HORZ_PERCENT_DIST", 50);
  // With this flag set, the null value -1E27 wins over the explicit 7 given on the next line.
  SetVarBool("NULL", "SET_UNDEFINED_TO_NULL", true);
  SetVarFloat("NULL", "UNDEFINED_G_VALUE", 7);
  modeling_options = Read_Block_Modeling_Options();
  EXPECT_DOUBLE_EQ(modeling_options.Cutoff_Horizontal_Distance, 250);
  EXPECT_DOUBLE_EQ(modeling_options.Cutoff_Horizontal_Distance_Squared, 62500);
  EXPECT_DOUBLE_EQ(modeling_options.Undefined_G_Value, -1E27);
  // A lattice with no horizontal extent has a diagonal of 0, so the percentage cutoff becomes
  // exactly 0 instead of keeping the 250 from the previous load.
  fake_project.dimensions = {5, 5, 10, 1, 7, 7, 10, 1, 0, 20, 2, 11};
  modeling_options = Read_Block_Modeling_Options();
  EXPECT_EQ(modeling_options.Cutoff_Horizontal_Distance, 0);
}

// Both limits are inclusive, and each one acts only along its own direction. The first pair of
// locations is 50 apart horizontally and still passes, because only the vertical limit is on at
// that point.
TEST_F(BlockOptionsTest, vertical_cutoff_keeps_points_at_the_distance_and_drops_farther_ones) {
  TModeler_Core core;
  core.Options = modeling_options;
  core.Options.Cutoff_Vertical = true;
  core.Options.Cutoff_Vertical_Distance = 10;
  EXPECT_TRUE(core.Test_Cutoff({0, 0, 0}, {50, 0, 10}));
  EXPECT_FALSE(core.Test_Cutoff({0, 0, 0}, {0, 0, 10.5}));
  core.Options.Cutoff_Horizontal = true;
  // The horizontal limit is given as a square, so 100 means 10 units. The offset (6, 8) gives 36 +
  // 64 = 100 and passes, while (6, 8.1) gives 101.61 and is dropped.
  core.Options.Cutoff_Horizontal_Distance_Squared = 100;
  EXPECT_TRUE(core.Test_Cutoff({0, 0, 0}, {6, 8, 0}));
  EXPECT_FALSE(core.Test_Cutoff({0, 0, 0}, {6, 8.1, 0}));
}

// --- Octree -------------------------------------------------------------------------

TEST(octree, a_location_offers_its_samples_nearest_in_depth) {
  // The order of calls matters: points are added, DepthSort puts the samples of each location in
  // depth order, and only then is the tree searched. The samples go in as 30, 10, 20, so the sort
  // has real work to do.
  TQ3DTree tree({0, 0, 0, 100, 100, 100});
  for (double z : {30.0, 10.0, 20.0}) tree.AddPoint({50, 50, z}, z);
  tree.AddPoint({90, 90, 50}, 1);
  tree.DepthSort();
  TXYZNodeArray found;
  // From depth 24 the column's samples lie 6, 14 and 4 away. With a per-location argument of 1 the
  // column offers just the sample at 20, so asking for three points yields two.
  ASSERT_EQ(tree.FindPoints(3, 1, {50, 50, 24}, found), 2);  // 20 and the far location
  EXPECT_EQ(found[0].G, 20);
  // With a per-location argument of 2 the column supplies all three of its samples, at distances
  // 4, 6 and 14. They fill the request, and the other location, about 62 away, no longer appears.
  ASSERT_EQ(tree.FindPoints(3, 2, {50, 50, 24}, found), 3);
  EXPECT_EQ(found[0].G, 20);
  EXPECT_EQ(found[1].G, 30);
  EXPECT_EQ(found[2].G, 10);
  // The search returns the index of the nearest depth, not a depth. The two bounds, 0 and 2, are
  // both inclusive, and 25.1 lies 4.9 from 30 but 5.1 from 20, hence index 2.
  const double depths[] = {10, 20, 30};
  EXPECT_EQ(TQ3DTree::DepthSearch(depths, 0, 2, 15), 0);  // halfway: the lower
  EXPECT_EQ(TQ3DTree::DepthSearch(depths, 0, 2, 25.1), 2);
  // The x of 50 lies exactly on the dividing line and goes to the west side, so a point on a
  // boundary belongs to one quadrant only.
  EXPECT_EQ(TQ3DTree::WhichQuad(50, 10, 50, 50), qSW);
  // A tree without points must survive the sort and both kinds of search, and it reports a count
  // of 0.
  TQ3DTree empty({0, 0, 0, 1, 1, 1});
  empty.DepthSort();
  EXPECT_EQ(empty.FindPoints(4, 4, {0, 0, 0}, found), 0);
  EXPECT_EQ(empty.RadiusFind({0, 0, 0}, 10, found), 0);
}

// The per-location limit of 10 is above the eight samples of a borehole, so it cannot hold any
// sample back and a plain sort of all distances is a fair reference.
TEST(octree, searches_agree_with_brute_force) {
  std::mt19937 generator(5);
  std::uniform_real_distribution<double> u(0, 100);
  std::vector<xyzg_type> points;
  TQ3DTree tree({0, 0, 0, 100, 100, 100});
  for (int b = 0; b < 60; ++b) {  // boreholes of several samples
    const double x = u(generator), y = u(generator);
    for (int s = 0; s < 8; ++s) {
      // The value of each point is its own index, since the size is taken before the point is
      // appended. The next line then adds the same sample to the tree.
      points.push_back({x, y, u(generator), double(points.size())});
      tree.AddPoint({x, y, points.back().z}, points.back().g);
    }
  }
  tree.DepthSort();
  TXYZNodeArray found;
  for (int q = 0; q < 50; ++q) {
    const xyz_type at{u(generator), u(generator), u(generator)};
    std::vector<double> d;
    for (const auto& p : points) d.push_back(std::sqrt((p.x - at.X) * (p.x - at.X) + (p.y - at.Y) * (p.y - at.Y) + (p.z - at.Z) * (p.z - at.Z)));
    std::vector<double> sorted = d;
    std::sort(sorted.begin(), sorted.end());
    // Distances are compared by rank, not by point, so two samples at nearly equal distance may
    // swap places without failing the test.
    ASSERT_EQ(tree.FindPoints(10, 10, at, found), 10);
    for (int k = 0; k < 10; ++k) EXPECT_DOUBLE_EQ(found[k].Distance, sorted[k]);
    // The radius is inclusive, so the reference counts distances up to and including 20.
    const auto inside = std::count_if(d.begin(), d.end(), [](double v) { return v <= 20; });
    EXPECT_EQ(tree.RadiusFind(at, 20, found), inside);
  }
}

// The buckets must give the tree's answer whenever they give one: boreholes
// whose samples repeat depths (the per-location limit and ties), repeated
// positions, integer coordinates (many equal distances), a flat layer, and
// nodes inside, on and far outside the samples.
TEST(octree, buckets_answer_as_the_tree_or_leave_it_to_the_tree) {
  std::mt19937 generator(17);
  std::uniform_real_distribution<double> u(0, 100);
  std::uniform_int_distribution<int> step(0, 20);
  // The first set mixes boreholes with scattered points. A borehole draws 12 depths from the 21
  // multiples of 5 between 0 and 100, so repeats are common. The values are indexes, which lets a
  // mismatch show which of several equally distant samples was taken.
  std::vector<std::vector<xyzg_type>> sets(3);
  for (int b = 0; b < 150; ++b) {  // boreholes with repeated depths
    const double x = u(generator), y = u(generator);
    for (int s = 0; s < 12; ++s) sets[0].push_back({x, y, double(step(generator) * 5), double(sets[0].size())});
  }
  for (int i = 0; i < 1500; ++i) sets[0].push_back({u(generator), u(generator), u(generator), double(i)});
  for (int i = 0; i < 2000; ++i)  // integer lattice with repeats
    sets[1].push_back({double(step(generator)), double(step(generator)), double(step(generator)), double(i)});
  for (int i = 0; i < 1000; ++i) sets[2].push_back({u(generator), u(generator), 7, double(i)});  // one level
  for (const std::vector<xyzg_type>& points : sets) {
    // The box starts inverted, so the first point sets all six sides. The tree needs the finished
    // box before any point is added, which is why the points are walked twice.
    TCube bounds{1E300, 1E300, 1E300, -1E300, -1E300, -1E300};
    for (const xyzg_type& p : points) {
      bounds.xmin = std::min(bounds.xmin, p.x), bounds.xmax = std::max(bounds.xmax, p.x);
      bounds.ymin = std::min(bounds.ymin, p.y), bounds.ymax = std::max(bounds.ymax, p.y);
      bounds.zmin = std::min(bounds.zmin, p.z), bounds.zmax = std::max(bounds.zmax, p.z);
    }
    TQ3DTree tree(bounds);
    for (const xyzg_type& p : points) tree.AddPoint({p.x, p.y, p.z}, p.g);
    tree.DepthSort();
    const TNearest_Buckets_3D buckets(points);
    std::uniform_real_distribution<double> near(-10, 110), far(-2000, 2000);
    TXYZNodeArray from_tree, from_buckets;
    int answered = 0, asked = 0;
    for (int q = 0; q < 600; ++q) {
      xyz_type at{near(generator), near(generator), near(generator)};
      // Every third node sits on whole numbers, with its depth on the boreholes' steps of 5, to
      // provoke equal distances. The far nodes on the next line are assigned later and so take
      // precedence where both conditions hold, as at q = 51.
      if (q % 3 == 0) at = {double(step(generator)), double(step(generator)), double(step(generator) * 5)};
      if (q % 50 == 1) at = {far(generator), far(generator), far(generator)};
      // The pairs cover a limit of one per location, a limit below the number wanted, one equal to
      // it, and one far above it.
      for (const auto& [n, per_location] : {std::pair{1, 1}, {8, 3}, {16, 16}, {5, 40}}) {
        ++asked;
        // An answer other than Found means the caller has to ask the tree, so such a look-up is
        // only counted as asked and its result array is not examined.
        if (buckets.Nearest_K(at, n, per_location, from_buckets) != TNearest_Buckets_3D::TAnswer::Found) continue;
        ++answered;
        tree.FindPoints(n, per_location, at, from_tree);
        // The agreement is exact and includes the order of the neighbours and the last bit of each
        // distance. A caller can therefore switch between buckets and tree without changing its
        // model.
        ASSERT_EQ(from_buckets.size(), from_tree.size());
        for (std::size_t k = 0; k < from_tree.size(); ++k) {
          EXPECT_EQ(from_buckets[k].XYZ.X, from_tree[k].XYZ.X);
          EXPECT_EQ(from_buckets[k].XYZ.Y, from_tree[k].XYZ.Y);
          EXPECT_EQ(from_buckets[k].XYZ.Z, from_tree[k].XYZ.Z);
          EXPECT_EQ(from_buckets[k].G, from_tree[k].G);
          EXPECT_EQ(from_buckets[k].Distance, from_tree[k].Distance);
        }
      }
    }
    // The buckets do answer: many nodes of the real-valued sets, some even
    // among the lattice's ties.
    EXPECT_GT(answered, &points == &sets[1] ? 20 : asked / 3);
  }
  // Nothing to search, and more wanted than the buckets hold.
  TXYZNodeArray found;
  // Having nothing to search is a definite answer, Found with an empty result, and not a reason to
  // turn to the tree.
  EXPECT_EQ(TNearest_Buckets_3D({}).Nearest_K({0, 0, 0}, 4, 4, found), TNearest_Buckets_3D::TAnswer::Found);
  EXPECT_TRUE(found.empty());
  // Eight points are wanted and two exist, so both come back. The nearer one, sqrt(14) = 3.74 from
  // the origin against 6.93, stands first.
  const std::vector<xyzg_type> few{{1, 2, 3, 5}, {4, 4, 4, 6}};
  ASSERT_EQ(TNearest_Buckets_3D(few).Nearest_K({0, 0, 0}, 8, 8, found), TNearest_Buckets_3D::TAnswer::Found);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].G, 5);
  // Locations a few units in the last place apart share a leaf of the tree
  // (and its per-location limit): the buckets leave such sets to the tree.
  for (const double x : {1.0, std::nextafter(1.0, 2.0)}) {
    // In the first round only y differs by one step of the floating-point scale, in the second
    // both x and y do. The third point is far off and plays no part in the doubt.
    const std::vector<xyzg_type> close{{1, 2, 3, 5}, {x, std::nextafter(2.0, 3.0), 4, 6}, {9, 9, 9, 1}};
    EXPECT_EQ(TNearest_Buckets_3D(close).Nearest_K({0, 0, 0}, 1, 1, found), TNearest_Buckets_3D::TAnswer::Undecided);
  }
  // Sharing a coordinate is not enough to make a set undecidable: two samples have exactly the
  // same position and the third is a clear 0.5 away in y. The node at depth 3.6 is 0.4 from the
  // sample at 4, so there is one nearest point.
  const std::vector<xyzg_type> column{{1, 2, 3, 5}, {1, 2, 4, 6}, {1, 2.5, 3, 7}, {9, 9, 9, 1}};
  EXPECT_EQ(TNearest_Buckets_3D(column).Nearest_K({1, 2, 3.6}, 1, 1, found), TNearest_Buckets_3D::TAnswer::Found);
}

// The buckets built on several threads are the ones built on one: the same
// answer to every look-up. Enough samples for several parts of the build,
// and a borehole of 15,000 samples (some at repeated depths) in the middle
// of the location order, whose location reaches across the ends of parts.
TEST(octree, buckets_built_on_several_threads_answer_as_those_built_on_one) {
  std::mt19937 generator(29);
  std::uniform_real_distribution<double> u(0, 100);
  std::uniform_int_distribution<int> step(0, 50);
  std::vector<xyzg_type> points;
  // The three groups add up to 45,000 + 15,000 + 6,000 = 66,000 samples.
  for (int i = 0; i < 45000; ++i) points.push_back({u(generator), u(generator), u(generator), double(i)});
  // Every third sample of the long borehole takes a whole-number depth between 0 and 50, so about
  // 5,000 samples share 51 depths. Its values run downwards from 0, which sets them apart from the
  // positive values of the other groups.
  for (int s = 0; s < 15000; ++s) points.push_back({50.5, 49.5, s % 3 ? u(generator) : double(step(generator)), double(-s)});
  for (int b = 0; b < 300; ++b) {
    const double x = u(generator), y = u(generator);
    for (int s = 0; s < 20; ++s) points.push_back({x, y, double(step(generator) * 2), double(b * 100 + s)});
  }
  // The shuffle scatters the samples of each borehole over the input, so the build cannot rely on
  // them arriving together.
  std::shuffle(points.begin(), points.end(), generator);
  // The second argument is the number of threads for the build. The single-threaded buckets are
  // the reference for all the other thread counts.
  const TNearest_Buckets_3D serial(points, 1);
  TCube bounds{0, 0, 0, 100, 100, 100};
  TQ3DTree tree(bounds);
  for (const xyzg_type& p : points) tree.AddPoint({p.x, p.y, p.z}, p.g);
  tree.DepthSort();
  std::uniform_real_distribution<double> near(-5, 105), column(45, 55);
  std::vector<xyz_type> nodes;
  // Even-numbered nodes fall within about 5 units of the long borehole at (50.5, 49.5), so half
  // the look-ups exercise the location that crosses the parts. Odd-numbered ones spread over the
  // whole area and slightly beyond it.
  for (int q = 0; q < 800; ++q)
    nodes.push_back(q % 2 ? xyz_type{near(generator), near(generator), near(generator)}
                          : xyz_type{column(generator), column(generator), near(generator)});
  for (const std::int32_t threads : {2, 3, 4}) {
    const TNearest_Buckets_3D parallel(points, threads);
    TXYZNodeArray one, several, from_tree;
    int answered = 0;
    for (const xyz_type& at : nodes)
      for (const auto& [n, per_location] : {std::pair{1, 1}, {16, 16}, {8, 2}}) {
        // The kind of answer must match too: a look-up left undecided by the single-threaded
        // buckets has to stay undecided with more threads, and its result arrays are still
        // compared.
        const auto a = serial.Nearest_K(at, n, per_location, one);
        ASSERT_EQ(parallel.Nearest_K(at, n, per_location, several), a) << threads;
        ASSERT_EQ(several.size(), one.size());
        for (std::size_t k = 0; k < one.size(); ++k) {
          EXPECT_EQ(several[k].XYZ.X, one[k].XYZ.X);
          EXPECT_EQ(several[k].XYZ.Y, one[k].XYZ.Y);
          EXPECT_EQ(several[k].XYZ.Z, one[k].XYZ.Z);
          EXPECT_EQ(several[k].G, one[k].G);
        }
        // The tree is a second, independent reference, but only for look-ups that the buckets
        // answered.
        if (a != TNearest_Buckets_3D::TAnswer::Found) continue;
        ++answered;
        tree.FindPoints(n, per_location, at, from_tree);
        ASSERT_EQ(from_tree.size(), several.size());
        for (std::size_t k = 0; k < from_tree.size(); ++k) EXPECT_EQ(several[k].G, from_tree[k].G);
      }
    // There are 800 nodes with three requests each, so 2,400 look-ups. More than half must be
    // answered, or the comparison with the tree would prove little.
    EXPECT_GT(answered, 1200) << threads;
  }
}

// --- Algorithms against computations written out here ------------------------------------

// Boreholes on whole metres give equal distances at many nodes, which the
// buckets leave to the octree built during the run: the model must be the
// same run again on the same object, and with the levels in parallel.
TEST_F(BlockTest, closest_point_inverse_distance_with_ties_is_the_same_every_run) {
  points.Initialize();
  // This gives 15 boreholes of 5 samples on a lattice that the model's nodes refine: samples lie
  // 10, 15 and 5 apart, nodes 5 apart in all directions. A node halfway between two boreholes is
  // exactly as far from one as from the other.
  for (int x = 0; x <= 40; x += 10)
    for (int y = 0; y <= 30; y += 15)
      for (int z = 0; z <= 20; z += 5) points.Add({double(x), double(y), double(z), double(x + 3 * y - z)});
  modeling_options.IDW_Horizontal_Exponent = modeling_options.IDW_Vertical_Exponent = 2;
  modeling_options.IDW_Max_Points = 8;
  modeling_options.IDW_Max_Points_BH = 3;
  TModeler_IDW_Advanced_Fast algorithm;
  TSolid first = make_solid(9, 7, 5, 5), again = make_solid(9, 7, 5, 5), parallel = make_solid(9, 7, 5, 5);
  ASSERT_TRUE(run(algorithm, first));
  // The same object runs again into a fresh solid, so whatever the first run left behind in the
  // algorithm must not change the second result.
  ASSERT_TRUE(run(algorithm, again));
  // The switch is set before the algorithm is constructed, because a modeler already carries its
  // Threaded setting once it has been built.
  use_parallel_loops(true);
  TModeler_IDW_Advanced_Fast parallel_algorithm;
  ASSERT_TRUE(run(parallel_algorithm, parallel));
  use_parallel_loops(false);
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 7; ++j)
      for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(first.ghost[i][j][k], Defined_Node);
        // The comparison is exact. With ties, a different choice among equally distant samples
        // would give another mean, not just a rounding difference.
        EXPECT_EQ(again.model[i][j][k], first.model[i][j][k]);
        EXPECT_EQ(parallel.model[i][j][k], first.model[i][j][k]);
      }
}

// Three variants face three references: the classic one weighs all points, the fast one only the
// nearest six, and the isotropic one weighs all points by the inverse square of the distance
// without regard to direction.
TEST_F(BlockTest, inverse_distance_classes_match_brute_force) {
  random_modeling_points(40, 11);
  modeling_options.IDW_Horizontal_Exponent = 2;
  modeling_options.IDW_Vertical_Exponent = 1;
  modeling_options.IDW_Max_Points = 6;
  // The limit per borehole exceeds the six points wanted, so it cannot interfere and the reference
  // may simply take the nearest six.
  modeling_options.IDW_Max_Points_BH = 10;
  const auto directed = [](const xyz_type& node, std::span<const xyzg_type> points) {
    double s = 0, t = 0;
    for (const auto& p : points) {
      const double d = distance(node, p);
      const double inclination = std::asin((p.z - node.Z) / d) * 180 / M_PI;
      // The exponent slides from the horizontal 2 to the vertical 1 with the steepness of the line
      // to the point. At 45 degrees it is 2 - 0.5 * 1 = 1.5, and straight up or down it is 1. The
      // absolute value treats points above and below alike.
      const double w = std::pow(d, 2 - std::fabs(inclination / 90) * (2 - 1));
      s += p.g / w;
      t += 1 / w;
    }
    return s / t;
  };
  TSolid classic = make_solid(), fast = make_solid(), isotropic = make_solid();
  TModeler_IDW_Advanced_Classic classic_algorithm;
  TModeler_IDW_Advanced_Fast fast_algorithm;
  TModeler_IDW2 isotropic_algorithm;
  ASSERT_TRUE(run(classic_algorithm, classic));
  ASSERT_TRUE(run(fast_algorithm, fast));
  ASSERT_TRUE(run(isotropic_algorithm, isotropic));
  for (const auto& [i, j, k] : std::vector<std::tuple<int, int, int>>{{0, 0, 0}, {2, 1, 1}, {4, 3, 2}, {1, 3, 0}}) {
    const xyz_type node = position(classic, i, j, k);
    // The points are sorted in a copy, since the fixture's own array is still needed for the other
    // references and the next node.
    std::vector<xyzg_type> nearest(points.Dat.begin(), points.Dat.end());
    std::sort(nearest.begin(), nearest.end(),
              [&](const xyzg_type& a, const xyzg_type& b) { return distance(node, a) < distance(node, b); });
    nearest.resize(6);
    EXPECT_NEAR(classic.model[i][j][k], directed(node, points.Dat), 1E-4);
    EXPECT_NEAR(fast.model[i][j][k], directed(node, nearest), 1E-4);
    double s = 0, t = 0;
    for (const auto& p : points.Dat) {
      const double d2 = distance(node, p) * distance(node, p);
      s += p.g / d2;
      t += 1 / d2;
    }
    EXPECT_NEAR(isotropic.model[i][j][k], s / t, 1E-4);
    EXPECT_EQ(classic.ghost[i][j][k], Defined_Node);
  }
}

// A point at distance 0 has no finite inverse-distance weight, so the node must take its value
// directly. The match is exact and the other point has no influence. With nodes 10 apart, (10, 10,
// 10) is index (1, 1, 1) and (30, 20, 0) is index (3, 2, 0).
TEST_F(BlockTest, a_point_on_a_node_gives_its_value) {
  points.Add({10, 10, 10, 42});
  points.Add({30, 20, 0, 7});
  TSolid solid = make_solid();
  TModeler_IDW_Advanced_Classic algorithm;
  ASSERT_TRUE(run(algorithm, solid));
  EXPECT_EQ(solid.model[1][1][1], 42.0f);
  EXPECT_EQ(solid.model[3][2][0], 7.0f);
}

// A weighted mean does not depend on the length unit: the same points and
// lattice measured in a unit 1,000 times smaller give the same model, also
// where every weight 1 / d^4 is far below 1E-12.
TEST_F(BlockTest, inverse_distance_means_do_not_depend_on_the_length_unit) {
  random_modeling_points(25, 17);
  // The drawn points are copied because the lambda below clears and refills the fixture's array on
  // each call.
  const std::vector<xyzg_type> drawn(points.Dat.begin(), points.Dat.end());
  modeling_options.IDW_Horizontal_Exponent = modeling_options.IDW_Vertical_Exponent = 4;
  modeling_options.IDW_Max_Points = 6;
  modeling_options.IDW_Max_Points_BH = 10;
  modeling_options.IDW_Search_Bearing_Increment = modeling_options.IDW_Search_Inclination_Increment = 45;
  // Everything that is a length is scaled: coordinates, search radius and node spacing. The values
  // are not. At scale 1000 a point 10 units away becomes 10,000 away, and its weight drops from
  // 1E-4 to 1E-16.
  const auto model = [&](const char* method, double scale) {
    points.Initialize();
    for (const xyzg_type& p : drawn) points.Add({p.x * scale, p.y * scale, p.z * scale, p.g});
    modeling_options.IDW_Max_Radius = 100 * scale;
    TSolid solid = make_solid(5, 4, 3, 10 * scale);
    std::unique_ptr<TModeler_Core> algorithm;
    // The name passed in must be one of these three. For another name the pointer would stay null
    // and the call to run below would dereference it.
    if (std::string(method) == "classic") algorithm = std::make_unique<TModeler_IDW_Advanced_Classic>();
    if (std::string(method) == "fast") algorithm = std::make_unique<TModeler_IDW_Advanced_Fast>();
    if (std::string(method) == "sector") algorithm = std::make_unique<TModeler_IDW_Sector_Based>();
    EXPECT_TRUE(run(*algorithm, solid));
    return solid;
  };
  for (const char* method : {"classic", "fast", "sector"}) {
    const TSolid metres = model(method, 1), millimetres = model(method, 1000);
    for (int i = 0; i < metres.X_Nodes; ++i)
      for (int j = 0; j < metres.Y_Nodes; ++j)
        for (int k = 0; k < metres.Z_Nodes; ++k) {
          // A node left undefined because its sum of weights looked like zero would fail here,
          // before the values are compared.
          ASSERT_EQ(millimetres.ghost[i][j][k], Defined_Node) << method << " " << i << j << k;
          EXPECT_NEAR(millimetres.model[i][j][k], metres.model[i][j][k], 1E-4 * std::fabs(metres.model[i][j][k]))
              << method << " " << i << j << k;
        }
  }
}

// Far from the points the sum of weights is tiny, yet the node is their
// weighted mean, inside the range of the values.
TEST_F(BlockTest, directional_weighting_far_from_the_points_is_still_the_weighted_mean) {
  modeling_options.Dweight_Direction = 0;
  modeling_options.Dweight_Strength = 1;
  points.Add({5000, 0, 0, 10});   // azimuth 90: background, (d²)^2.0
  points.Add({0, 30000, 0, 40});  // azimuth 0: inner sector, (d²)^1.8
  TSolid solid = make_solid(2, 2, 1, 10);
  TModeler_Dweight algorithm;
  ASSERT_TRUE(run(algorithm, solid));
  // The weights are about 1 / 6.25E14 and 1 / 1.3E16, and the mean comes to about 11.4. The nearer
  // point dominates although the farther one lies in the favoured direction.
  const double w1 = std::pow(5000.0 * 5000.0, 2.0), w2 = std::pow(30000.0 * 30000.0, 1.8);
  // This guards the setup itself: if the points were moved closer, the sum would no longer be tiny
  // and the test would lose its purpose.
  ASSERT_LT(1 / w1 + 1 / w2, 1E-12);
  EXPECT_EQ(solid.ghost[0][0][0], Defined_Node);
  EXPECT_NEAR(solid.model[0][0][0], (10 / w1 + 40 / w2) / (1 / w1 + 1 / w2), 1E-4);
}

// One pass over the points finds the nearest in each octant, and all three references come from
// that. The anisotropic model is the inverse-square mean of up to eight points, the closest-point
// model the value of the nearest, and the proximity model its distance.
TEST_F(BlockTest, octant_closest_point_and_distance_classes_match_brute_force) {
  random_modeling_points(30, 3);
  TSolid anisotropic = make_solid(), closest = make_solid(), proximity = make_solid();
  TModeler_Anisotropic a;
  TModeler_Closest_Point c;
  TModeler_Distance_To_Point d;
  ASSERT_TRUE(run(a, anisotropic));
  ASSERT_TRUE(run(c, closest));
  ASSERT_TRUE(run(d, proximity));
  for (const auto& [i, j, k] : std::vector<std::tuple<int, int, int>>{{0, 0, 0}, {2, 2, 1}, {4, 1, 2}}) {
    const xyz_type node = position(anisotropic, i, j, k);
    double best[8];
    double value[8];
    std::fill(best, best + 8, 1E300);
    for (const auto& p : points.Dat) {
      // Each comparison adds one bit, so the number runs from 0 to 7: a point to the east and
      // above but not to the north gets 1 + 4 = 5. An equal coordinate counts as not greater.
      const int octant = (p.x > node.X) + 2 * (p.y > node.Y) + 4 * (p.z > node.Z);
      if (distance(node, p) < best[octant]) best[octant] = distance(node, p), value[octant] = p.g;
    }
    double s = 0, t = 0, nearest = 1E300, nearest_g = 0;
    for (int o = 0; o < 8; ++o) {
      // An octant without points still holds 1E300 and must be skipped, as its entry in value was
      // never set.
      if (best[o] > 1E299) continue;
      s += value[o] / (best[o] * best[o]);
      t += 1 / (best[o] * best[o]);
      if (best[o] < nearest) nearest = best[o], nearest_g = value[o];
    }
    EXPECT_NEAR(anisotropic.model[i][j][k], s / t, 1E-4);
    // The model holds single-precision values, so the reference is narrowed the same way before
    // the exact comparison.
    EXPECT_EQ(closest.model[i][j][k], static_cast<float>(nearest_g));
    EXPECT_NEAR(proximity.model[i][j][k], nearest, 1E-4);
  }
}

TEST_F(BlockTest, closest_point_beyond_the_horizontal_cutoff_gives_nothing) {
  points.Add({0, 0, 0, 1});
  points.Add({40, 30, 20, 2});
  modeling_options.Cutoff_Horizontal = true;
  // The limit is one unit horizontally. Node (0, 0, 0) coincides with the first point and passes,
  // while node (2, 2, 1) at (20, 20, 10) is 20 or more from both.
  modeling_options.Cutoff_Horizontal_Distance_Squared = 1;
  TSolid solid = make_solid();
  TModeler_Closest_Point algorithm;
  ASSERT_TRUE(run(algorithm, solid));
  EXPECT_EQ(solid.model[0][0][0], 1.0f);
  // A node without a usable point is not an error: the run succeeds, and the node keeps its
  // undefined status and the large negative null value.
  EXPECT_EQ(solid.ghost[2][2][1], Undefined_Node);
  EXPECT_LT(solid.model[2][2][1], -9E26f);
}

TEST_F(BlockTest, kriging_solves_the_ordinary_system) {
  // One point per octant around the node (20, 10, 10), at different distances.
  const double offsets[8][3] = {{-3, -4, -5}, {4, -2, -3}, {-2, 5, -4}, {6, 3, -2},
                                {-5, -3, 2},  {2, -6, 4},  {-4, 4, 5},  {3, 2, 3}};
  // With one point in each octant, the octant search has to return all eight, so the reference can
  // use the complete set.
  for (int k = 0; k < 8; ++k) points.Add({20 + offsets[k][0], 10 + offsets[k][1], 10 + offsets[k][2], 10.0 * k});
  TKriging3D kriging;
  kriging.Options = modeling_options;
  kriging.GS = std::make_unique<TGeoStat>();
  kriging.GS->Two_Dimensional = false;
  TVariogram_Rec& model = kriging.GS->Variograms[Spherical_Without_Nugget];
  model.relative_sill = 3;
  model.major_range = model.minor_range = 20;
  kriging.Actual_Variogram = Spherical_Without_Nugget;
  TSolid solid = make_solid();
  kriging.Solid = &solid;
  hand_points(kriging);
  // The node is processed directly, without the loop over the model, so its position and its
  // indexes are both passed and must agree: (20, 10, 10) at a spacing of 10 is (2, 1, 1).
  kriging.Process_Node({20, 10, 10}, 2, 1, 1);

  // This is the spherical model turned into a covariance: the sill of 3 at distance 0, falling to
  // 0 at the range of 20 and beyond. At distance 10, h is 0.5 and the result is 3 - 3 * 0.6875 =
  // 0.9375.
  const auto covariance = [](const xyzg_type& a, const xyzg_type& b) {
    const double h = std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z)) / 20;
    return h >= 1 ? 0.0 : 3 - 3 * (1.5 * h - 0.5 * h * h * h);
  };
  const auto& p = points.Dat;
  // Rows and columns 0 to 7 belong to the points, number 8 to the multiplier that forces the
  // weights to sum to 1, and column 9 is the right-hand side. The corner m[8][8] stays 0 from the
  // initialisation.
  double m[9][10] = {};
  const xyzg_type node{20, 10, 10, 0};
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) m[r][c] = covariance(p[r], p[c]);
    m[r][8] = 1;
    m[r][9] = covariance(p[r], node);
    m[8][r] = 1;
  }
  m[8][9] = 1;
  for (int c = 0; c < 9; ++c) {  // Gauss-Jordan with partial pivoting
    int pivot = c;
    for (int r = c + 1; r < 9; ++r)
      if (std::fabs(m[r][c]) > std::fabs(m[pivot][c])) pivot = r;
    std::swap(m[c], m[pivot]);
    // Elimination runs above the pivot as well as below it, so the matrix ends up diagonal and
    // each weight can be read off without back substitution.
    for (int r = 0; r < 9; ++r) {
      if (r == c) continue;
      const double f = m[r][c] / m[c][c];
      // The factor is worked out before this loop because the loop's first step overwrites
      // m[r][c]. Starting at column c is enough, since the columns before it are already 0 in the
      // pivot row.
      for (int k = c; k < 10; ++k) m[r][k] -= f * m[c][k];
    }
  }
  // Negative weights are dropped and the rest scaled back to a sum of 1.
  double weights[8], total = 0, estimate = 0;
  bool negative = false;
  for (int r = 0; r < 8; ++r) {
    weights[r] = m[r][9] / m[r][r];
    negative = negative || weights[r] < 0;
    weights[r] = std::max(weights[r], 0.0);
    total += weights[r];
  }
  // Without a negative weight, the dropping and rescaling would change nothing and the comparison
  // below would not test it.
  ASSERT_TRUE(negative) << "the fixture exercises a negative weight";
  for (int r = 0; r < 8; ++r) estimate += weights[r] / total * p[r].g;
  EXPECT_NEAR(solid.model[2][1][1], estimate, 1E-3);
  EXPECT_EQ(solid.ghost[2][1][1], Undefined_Node);  // kriging leaves the status
}

TEST_F(BlockTest, directional_weighting_sectors_follow_direction_and_strength) {
  struct TCase {
    int direction, strength;
    std::vector<std::tuple<int, int, double>> sectors;  // start, end, exponent of the first half
  };
  // The strength sets the width and the contrast. Strengths 1, 2 and 3 give an inner sector of 20,
  // 15 and 10 degrees to each side of the axis, and exponents of 2.0, 2.1 and 2.2 outside it. A
  // band of 5 degrees with 1.9 lies between. For direction 90 and strength 3, that means 80 to 100
  // inside and 75 to 79 as one of the bands.
  const std::vector<TCase> cases{
      {0, 1, {{0, 20, 1.8}, {21, 25, 1.9}, {26, 154, 2.0}, {155, 159, 1.9}, {160, 179, 1.8}}},
      {90, 3, {{0, 74, 2.2}, {75, 79, 1.9}, {80, 100, 1.8}, {101, 105, 1.9}, {106, 179, 2.2}}},
      // An axis across north holds degree 0 (the same direction as 180).
      {180, 3, {{0, 10, 1.8}, {11, 15, 1.9}, {16, 164, 2.2}, {165, 169, 1.9}, {170, 179, 1.8}}},
      // Azimuths the menu allows beyond 180 (and any a script sets) weigh
      // along their axis: 350 is 170, 360 is north, -30 is 150.
      {350, 1, {{0, 10, 1.8}, {11, 15, 1.9}, {16, 144, 2.0}, {145, 149, 1.9}, {150, 179, 1.8}}},
      {360, 2, {{0, 15, 1.8}, {16, 20, 1.9}, {21, 159, 2.1}, {160, 164, 1.9}, {165, 179, 1.8}}},
      {-30, 3, {{0, 134, 2.2}, {135, 139, 1.9}, {140, 160, 1.8}, {161, 165, 1.9}, {166, 179, 2.2}}}};
  for (const TCase& c : cases) {
    TModeler_Dweight algorithm;
    algorithm.Options.Dweight_Direction = c.direction;
    algorithm.Options.Dweight_Strength = c.strength;
    algorithm.Build_Sectors();
    // The table describes half a turn, and the algorithm stores each sector a second time for the
    // opposite direction, 180 degrees on. Sector s and its counterpart therefore lie
    // c.sectors.size() places apart.
    ASSERT_EQ(algorithm.Total_Sectors, 2 * static_cast<int>(c.sectors.size())) << c.direction;
    for (std::size_t s = 0; s < c.sectors.size(); ++s) {
      const auto [start, end, exponent] = c.sectors[s];
      EXPECT_EQ(algorithm.Sector[s].start, start);
      EXPECT_EQ(algorithm.Sector[s].end, end);
      EXPECT_DOUBLE_EQ(algorithm.Sector[s].exponent, exponent);
      EXPECT_EQ(algorithm.Sector[s + c.sectors.size()].start, start + 180);
    }
  }
  // Two points: a close one weighs 1 (d² under 1.00001), the other d² ^ 1.8.
  modeling_options.Dweight_Direction = 0;
  modeling_options.Dweight_Strength = 1;
  points.Add({0.5, 0, 0, 10});
  points.Add({0, 3, 0, 40});
  TSolid solid = make_solid();
  TModeler_Dweight algorithm;
  ASSERT_TRUE(run(algorithm, solid));
  // The second point is 3 away to the north, so d² is 9 and 9^1.8 is about 52.2. The expected mean
  // is then about 10.56, close to the value of the near point.
  const double w = std::pow(9.0, 1.8);
  EXPECT_NEAR(solid.model[0][0][0], (10 + 40 / w) / (1 + 1 / w), 1E-4);
}

TEST_F(BlockTest, highest_probability_and_extrusion_pick_classes) {
  points.Add({0, 0, 0, 1});  // type 1 and type 2 equally far from node (1, 0, 0)
  points.Add({20, 0, 0, 2});
  TSolid probable = make_solid();
  THighest_Probability probability;
  ASSERT_TRUE(run(probability, probable));
  // Node (1, 0, 0) lies 10 from either point, and the tie goes to type 1. The two nodes below
  // coincide with a point each and take its type.
  EXPECT_EQ(probable.model[1][0][0], 1.0f);
  EXPECT_EQ(probable.model[0][0][0], 1.0f);
  EXPECT_EQ(probable.model[2][0][0], 2.0f);

  // Extrusion: level 1 holds no point; the lower level wins the tie.
  points.Initialize();
  points.Add({0, 0, 0, 5});
  points.Add({0, 0, 20, 9});
  TSolid extruded = make_solid();
  TLateral_Extrusion extrusion;
  ASSERT_TRUE(run(extrusion, extruded));
  // The points lie on levels 0 and 2, so level 1 is equally far from both and takes the 5 from
  // below. The checks at the far corner (4, 3) show that a single point fills its whole level.
  EXPECT_EQ(extruded.model[0][0][1], 5.0f);
  EXPECT_EQ(extruded.model[4][3][2], 9.0f);
  EXPECT_EQ(extruded.model[4][3][0], 5.0f);
}

TEST_F(BlockTest, parallel_levels_give_the_sequential_model) {
  random_modeling_points(200, 21);
  modeling_options.IDW_Horizontal_Exponent = 2.5;
  modeling_options.IDW_Vertical_Exponent = 1.5;
  modeling_options.IDW_Max_Points = 8;
  modeling_options.IDW_Max_Points_BH = 3;
  TSolid models[2] = {make_solid(12, 10, 9, 4), make_solid(12, 10, 9, 4)};
  for (int parallel = 0; parallel < 2; ++parallel) {
    use_parallel_loops(parallel == 1);
    TModeler_IDW_Advanced_Fast algorithm;
    // Threaded is checked right after construction, to make sure that the two rounds really run in
    // different ways and are not two sequential runs that agree trivially.
    EXPECT_EQ(algorithm.Threaded, parallel == 1);
    ASSERT_TRUE(run(algorithm, models[parallel]));
  }
  // The whole arrays are compared bit for bit. This can hold because the value of a node does not
  // depend on which thread computes it or when.
  EXPECT_TRUE(std::equal(models[0].model.Data(), models[0].model.Data() + models[0].model.Size(),
                         models[1].model.Data()));
  const auto& lines = safe_face.lines;
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Activating parallel processes (Cancel button disabled)."),
            lines.end());
}

// The levels run on as many threads as SYS NUMBER_PROCESSORS asks for, and
// on every processor the program may use when it asks for none.
TEST_F(BlockTest, parallel_levels_run_on_the_threads_the_processor_option_asks_for) {
  use_parallel_loops(true);
  // The processor count belongs to shared state outside this test, so it is kept here and put back
  // at the end.
  const std::int32_t kept = DNA->NumberOfProcessors;
  DNA->NumberOfProcessors = 0;
  SetVarInt("SYS", "NUMBER_PROCESSORS", 0);
  EXPECT_EQ(Parallel_Layer_Workers(), platform::Usable_Processor_Count());
  // A request beyond the machine is capped at the number of usable processors, so the number of
  // workers stays bounded whatever the user enters.
  SetVarInt("SYS", "NUMBER_PROCESSORS", 100000);
  EXPECT_EQ(Parallel_Layer_Workers(), platform::Usable_Processor_Count());
  SetVarInt("SYS", "NUMBER_PROCESSORS", 1);
  EXPECT_EQ(Parallel_Layer_Workers(), 1);
  std::mutex mutex;
  std::set<std::thread::id> threads;
  // Each level writes only its own element, so the counters need no lock. The set of thread ids is
  // changed by all callers and does need one.
  std::vector<int> done(300, 0);
  // The first and last level are both inclusive, so 0 to 299 makes 300 levels.
  ASSERT_TRUE(Run_Layers(true, 0, 299, 300, [&](std::int32_t level) {
    {
      std::lock_guard lock(mutex);
      threads.insert(std::this_thread::get_id());
    }
    done[static_cast<std::size_t>(level)] += 1;
  }));
  EXPECT_EQ(threads.size(), 1u);
  // Each level must be handled exactly once. A skipped level would leave a 0 and a repeated one a
  // 2, and either lowers this count.
  EXPECT_EQ(std::count(done.begin(), done.end(), 1), 300);
  SetVarInt("SYS", "NUMBER_PROCESSORS", 0);
  DNA->NumberOfProcessors = kept;
}

// Kriging and inverse distance hand their threads runs of columns of the
// index box: on a box inside the model (every side off the lattice's edge)
// the parallel run gives the sequential model node for node and leaves the
// nodes outside the box alone.
TEST_F(BlockTest, parallel_columns_of_an_inner_box_give_the_sequential_model) {
  random_modeling_points(300, 8);
  modeling_options.IDW_Horizontal_Exponent = modeling_options.IDW_Vertical_Exponent = 2;
  modeling_options.IDW_Max_Points = modeling_options.IDW_Max_Points_BH = 6;
  // Each axis is given as minimum, maximum and number of nodes, with both ends inclusive: x runs
  // from 2 to 8, which is 7 nodes. The three numbers have to agree.
  const TIntCube box{2, 8, 7, 1, 5, 5, 1, 3, 3};
  for (const bool kriging : {false, true}) {
    TSolid models[2] = {make_solid(11, 8, 5, 5), make_solid(11, 8, 5, 5)};
    for (int parallel = 0; parallel < 2; ++parallel) {
      use_parallel_loops(parallel == 1);
      if (kriging) {
        TKriging3D algorithm;
        algorithm.GS = std::make_unique<TGeoStat>();
        algorithm.GS->Two_Dimensional = false;
        TVariogram_Rec& model = algorithm.GS->Variograms[Spherical_Without_Nugget];
        model.relative_sill = 2;
        model.major_range = model.minor_range = 25;
        algorithm.Actual_Variogram = Spherical_Without_Nugget;
        algorithm.Solid = &models[parallel];
        hand_points(algorithm);
        // The index box has to be in place before the nodes are processed, as it decides which of
        // them are visited.
        algorithm.IntCube = box;
        ASSERT_TRUE(algorithm.Krige_Nodes());
      } else {
        TModeler_IDW_Advanced_Fast algorithm;
        algorithm.Options = modeling_options;
        algorithm.Solid = &models[parallel];
        hand_points(algorithm);
        algorithm.IntCube = box;
        ASSERT_TRUE(algorithm.Process_Model());
      }
    }
    int inside = 0;
    for (int x = 0; x < 11; ++x)
      for (int y = 0; y < 8; ++y)
        for (int z = 0; z < 5; ++z) {
          const bool in_box = x >= 2 && x <= 8 && y >= 1 && y <= 5 && z >= 1 && z <= 3;
          ASSERT_EQ(models[0].model[x][y][z], models[1].model[x][y][z]) << kriging << ": " << x << " " << y << " " << z;
          // The undefined value is -1E27, so anything above -1E26 counts as estimated. The margin
          // avoids an exact comparison with the marker, while nodes outside the box must still
          // hold exactly that marker.
          if (in_box) inside += models[1].model[x][y][z] > -1E26f;
          else EXPECT_EQ(models[1].model[x][y][z], -1E27f) << x << " " << y << " " << z;
        }
    // All 105 nodes of the box must be estimated. Otherwise two runs that both left gaps could
    // agree and pass.
    EXPECT_EQ(inside, 7 * 5 * 3) << kriging;
  }
}

// Isotropic inverse distance estimates grades in the grades' own units: a
// constant field stays that constant, and a node beside an assay takes
// nearly that assay's value, as does the node the assay lies on.
TEST_F(BlockTest, isotropic_inverse_distance_keeps_the_values_units) {
  for (const auto& [x, y, z] : std::vector<std::tuple<double, double, double>>{{3, 7, 2}, {31, 14, 17}, {44, 2, 9}})
    points.Add({x, y, z, 9});
  TSolid constant = make_solid();
  TModeler_IDW2 algorithm;
  ASSERT_TRUE(run(algorithm, constant));
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 4; ++j)
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(constant.model[i][j][k], 9, 1E-4) << i << " " << j << " " << k;

  // A 4.5 g/t assay on node (1, 1, 1) and another 0.5 beside node (3, 1, 1),
  // with a 0.1 g/t background 30 away.
  points.Initialize();
  points.Add({10, 10, 10, 4.5});
  // This assay is 0.5 from node (3, 1, 1) and weighs 1 / 0.25 = 4, against 1 / 1900 for the
  // background. The mean is about 4.4994, and as a weighted mean it cannot exceed 4.5.
  points.Add({30.5, 10, 10, 4.5});
  points.Add({40, 40, 40, 0.1});
  TSolid assays = make_solid();
  ASSERT_TRUE(run(algorithm, assays));
  EXPECT_FLOAT_EQ(assays.model[1][1][1], 4.5f);
  EXPECT_GT(assays.model[3][1][1], 4.45f);
  EXPECT_LE(assays.model[3][1][1], 4.5f);
}

// The cancel arrives with a progress report while the levels are being worked through. The run
// returns false, and the last level is never reached, so its node is still undefined.
TEST_F(BlockTest, cancel_stops_the_sequential_loop) {
  random_modeling_points(20, 2);
  safe_face.cancel_on_progress = true;
  TSolid solid = make_solid();
  TModeler_IDW2 algorithm;
  EXPECT_FALSE(run(algorithm, solid));
  // The global flag is down again once the run has returned, so a later run does not start out
  // cancelled.
  EXPECT_FALSE(Zardoz_Cancelled);
  EXPECT_EQ(solid.ghost[0][0][2], Undefined_Node);
}

// An octant yields at most three points even when more are asked for. Results come grouped by
// octant, nearest first within each group, and a coordinate equal to the node's falls on the lower
// side.
TEST_F(BlockTest, octant_search_keeps_the_closest_three_per_octant_in_order) {
  const xyz_type node{20, 10, 10};
  // Octant above south-west: distances 3, 4 (twice) and 5; one point north-east below.
  points.Add({20, 10, 15, 5});   // x, y equal: counts as not greater, z greater
  points.Add({18, 10, 14, 41});  // sqrt(4 + 16) = 4.47
  points.Add({20, 10, 13, 3});
  points.Add({20, 6, 13, 42});  // 5
  points.Add({20, 10, 14, 4});  // 4
  points.Add({20, 6, 10, 44});  // 4, but at the node's level: below
  points.Add({24, 13, 8, 9});   // north-east, below
  TModeler_Core core;
  hand_points(core);
  XYZGDist_Array found;
  std::int32_t population = 0;
  double g = 0;
  // The flag starts out as true, so the check below proves that the search itself clears it when
  // no point lies on the node.
  bool on_node = true;
  core.Find_Closest_Points_Within_Octants(node, 8, found, population, g, on_node);
  EXPECT_FALSE(on_node);
  std::vector<double> values;
  for (int k = 0; k < population; ++k) values.push_back(found[k].G);
  // The octant above and to the south-west holds five points, at 3, 4, 4.47, 5 and 5. Only the
  // first three survive although 8 were requested. The point with value 44 leads the octant below,
  // and 9 stands alone in the last one.
  EXPECT_EQ(values, (std::vector<double>{3, 4, 41, 44, 9}));
  EXPECT_DOUBLE_EQ(found[4].Dist, std::sqrt(16 + 9 + 4));
  // The result array is used again without being cleared, so only its first population entries are
  // valid after each call.
  core.Find_Closest_Points_Within_Octants(node, 1, found, population, g, on_node);
  values.clear();
  for (int k = 0; k < population; ++k) values.push_back(found[k].G);
  EXPECT_EQ(values, (std::vector<double>{3, 44, 9}));
  // The point is added after the points were handed over, and the search still sees it. Its value
  // comes back through g, so the caller can use it directly instead of weighting neighbours.
  points.Add({20, 10, 10, 77});
  core.Find_Closest_Points_Within_Octants(node, 8, found, population, g, on_node);
  EXPECT_TRUE(on_node);
  EXPECT_EQ(g, 77);
}

TEST_F(BlockTest, set_node_writes_once_and_the_index_box_shrinks_to_the_undefined_nodes) {
  TSolid solid = make_solid();
  TModeler_Core core;
  core.Solid = &solid;
  hand_points(core);
  core.Set_Node(1, 2, 0, 5);
  // The first write also marks the node as done, so this second value is ignored and 5 remains.
  core.Set_Node(1, 2, 0, 6);
  EXPECT_EQ(solid.model[1][2][0], 5.0f);
  // All nodes are closed except x 1 to 3, y 1 to 3 and z 1, which leaves 9 of the 60 undefined.
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 4; ++j)
      for (int k = 0; k < 3; ++k)
        if (i < 1 || i > 3 || j < 1 || k != 1) solid.ghost[i][j][k] = i == 0 ? Ignored_Node : Defined_Node;
  // The box starts out covering the whole model and is narrowed in place. Of its nodes 51 count as
  // defined, and that number includes the 12 ignored ones at x = 0.
  TIntCube cube = Whole_Model_Cube(solid);
  std::int32_t undefined = 0, defined = 0;
  Measure_Undefined_Nodes(solid, cube, undefined, defined);
  EXPECT_EQ(undefined, 9);
  EXPECT_EQ(defined, 51);
  EXPECT_EQ(std::vector<int>({cube.X_Min, cube.X_Max, cube.X_Nodes, cube.Y_Min, cube.Y_Max, cube.Z_Min, cube.Z_Nodes}),
            std::vector<int>({1, 3, 3, 1, 3, 1, 1}));
  EXPECT_TRUE(shown("Defined Nodes = 51  Undefined Nodes = 9"));
  solid.ghost.Resize(5, 4, 3, Defined_Node);
  cube = Whole_Model_Cube(solid);
  Measure_Undefined_Nodes(solid, cube, undefined, defined);
  // With nothing left to estimate, the box is empty, which shows as a minimum above its maximum.
  // Loops from minimum to maximum then do not run at all.
  EXPECT_GT(cube.Z_Min, cube.Z_Max);
  random_modeling_points(5, 1);
  TModeler_IDW2 algorithm;
  algorithm.Options = modeling_options;
  algorithm.Solid = &solid;
  hand_points(algorithm);
  algorithm.IntCube = cube;
  // An empty box is a success and not a failure: the model is left untouched, and the last node
  // still holds the null value.
  EXPECT_TRUE(algorithm.Process_Model());
  EXPECT_EQ(solid.model[4][3][2], -1E27f);
}

TEST_F(BlockTest, a_fault_lengthens_distances_tenfold_and_blocks_the_octants) {
  // A fault plane x = 15 through the whole model.
  faults.Add({15, -50, -50}, {15, 50, -50}, {15, -50, 50});
  // The second triangle shares the diagonal edge of the first, so together they close the square
  // from -50 to 50 in y and z. A line between the two sides within the model cannot slip past
  // them.
  faults.Add({15, 50, 50}, {15, 50, -50}, {15, -50, 50});
  points.Add({5, 10, 10, 10});
  points.Add({25, 10, 10, 30});
  modeling_options.Faulted = true;
  TSolid isotropic = make_solid(), octants = make_solid();
  TModeler_IDW2 idw;
  TModeler_Anisotropic anisotropic;
  ASSERT_TRUE(run(idw, isotropic));
  ASSERT_TRUE(run(anisotropic, octants));
  // The octree: from node (10, 10, 10) the point 6 away across the fault
  // counts as 60 and loses to the one 8 away on the node's side.
  points.Initialize();
  points.Add({2, 10, 10, 1});
  points.Add({16, 10, 10, 2});
  TSolid closest[2] = {make_solid(), make_solid()};
  for (int faulted = 0; faulted < 2; ++faulted) {
    modeling_options.Faulted = faulted == 1;
    TModeler_Closest_Point algorithm;
    ASSERT_TRUE(run(algorithm, closest[faulted]));
  }
  EXPECT_EQ(closest[0].model[1][1][1], 2.0f);
  EXPECT_EQ(closest[1].model[1][1][1], 1.0f);
  // Node (10, 10, 10): 5 from the first point, 15 from the second across the fault.
  const double near = 1 / 25.0, far = 1 / (225.0 * 10);
  // In this algorithm the factor of 10 applies to the squared distance, so the point across the
  // fault weighs 1 / 2250 against 1 / 25. The result is about 10.22: the far side still
  // contributes a little.
  EXPECT_NEAR(isotropic.model[1][1][1], (10 * near + 30 * far) / (near + far), 1E-4);
  // The octant search leaves out points across the fault altogether, so each node takes exactly
  // the value on its own side.
  EXPECT_EQ(octants.model[1][1][1], 10.0f);
  EXPECT_EQ(octants.model[3][1][1], 30.0f);
}

// The levels are 10 apart and the vertical window reaches 6, so each point acts only on its own
// level. Within it, the cutoff of 15 takes in the neighbours at 10 and the diagonal one at 14.14,
// but not the next at 20.
TEST_F(BlockTest, highest_probability_filters_limit_the_search) {
  points.Add({0, 0, 0, 1});
  points.Add({40, 30, 20, 2});
  modeling_options.Probability_Horizontal_Filter = true;
  modeling_options.Probability_Horizontal_Cutoff = 15;
  modeling_options.Probability_Vertical_Filter = true;
  modeling_options.Probability_Vertical_Cutoff = 12;  // window of 6 up and down
  TSolid solid = make_solid();
  THighest_Probability algorithm;
  ASSERT_TRUE(run(algorithm, solid));
  EXPECT_TRUE(shown("Total G-Types = 2"));
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 4; ++j)
      for (int k = 0; k < 3; ++k) {
        const double d1 = std::sqrt(i * i + j * j + k * k) * 10;
        const double d2 = std::sqrt((4 - i) * (4 - i) + (3 - j) * (3 - j) + (2 - k) * (2 - k)) * 10;
        const bool one = k == 0 && d1 <= 15, two = k == 2 && d2 <= 15;
        // The two conditions demand different levels and so cannot both hold. A node that meets
        // neither keeps the null value.
        const float expected = one && (!two || d1 <= d2) ? 1.0f : two ? 2.0f : -1E27f;
        EXPECT_EQ(solid.model[i][j][k], expected) << i << j << k;
      }
}

TEST_F(BlockTest, lattice_checks_list_only_the_attributes_that_differ) {
  TSolid a = make_solid(), b = make_solid();
  // A shift of 5E-8 in the origin counts as equal. The further 2E-7 below brings it to 2.5E-7,
  // which counts as different although both sides print as 0.0 in the message.
  b.x_min += 5E-8;
  EXPECT_TRUE(Solids_Same_XYZ(a, "/x/one.OvMod", b, "/x/two.OvMod"));
  b.x_min += 2E-7;
  b.Z_Nodes = 4;
  EXPECT_FALSE(Solids_Same_XYZ(a, "/x/one.OvMod", b, "/x/two.OvMod"));
  // The message shows file names without their folders and lists the differing attributes only,
  // with the node counts before the origin.
  EXPECT_EQ(Solid_Mismatch_Message(a, "/x/one.OvMod", b, "/x/two.OvMod"),
            "The solids must have the same XYZ dimensions.\r\nSolid #1 Name = one.OvMod\r\nSolid #2 Name = two.OvMod\r\n"
            "Solid #1 Z Nodes = 3 , Solid #2 Z Nodes = 4\r\n"
            "Solid #1 X Min = 0.0 , Solid #2 X Min = 0.0\r\n");
  TGrd grid;
  a.units = XY_UTM_Meters;
  Copy_Solid_Header_To_Grid(a, grid);
  EXPECT_EQ(grid.XY_Units, XY_UTM_Meters);
  // A solid carries a single unit, and the grid receives it for the horizontal and the vertical
  // direction alike.
  EXPECT_EQ(grid.Z_Units, XY_UTM_Meters);
  // Grid and solid are matched more loosely than two solids: an offset of 0.0005 still passes. The
  // message below, once it is asked for because of the node count, lists that offset all the same.
  grid.X_Min += 0.0005;
  EXPECT_TRUE(Grid_And_Solid_Same_XY(grid, "g.OvGrd", a, "a.OvMod"));
  grid.Y_Nodes = 5;
  EXPECT_EQ(Grid_And_Solid_Mismatch_Message(grid, "/d/g.OvGrd", a, "a.OvMod"),
            "The grid model and solid model must have the same XY dimensions.\r\nGrid Name = g.OvGrd\r\n"
            "Solid Name = a.OvMod\r\nGrid Y Nodes = 5 , Solid Y Nodes = 4\r\n"
            "Grid X Min = 0.0005 , Solid X Min = 0.0\r\n");
  // Files that do not exist give a plain false, so the caller gets a refusal and not an exception.
  EXPECT_FALSE(Grid_And_Solid_Files_Same_XY(path("none.OvGrd"), path("none.OvMod")));
}


// The octant search through its tree against the scan of every point, on
// data full of ties: boreholes, points on the octant planes of the nodes,
// points mirrored around nodes, coincident points with different values and
// points on nodes; with cutoffs and a fault, and nodes outside the data.
TEST_F(BlockTest, octant_search_through_its_tree_matches_the_scan_of_every_point) {
  std::mt19937 generator(7);
  std::uniform_int_distribution<int> grid_step(0, 8);
  std::uniform_real_distribution<double> any(-5, 45);
  // The boreholes stand on multiples of 5 and 4, the same steps as the nodes visited below. Many
  // nodes therefore lie straight in line with a hole, where the side a point belongs to depends on
  // how equal coordinates are treated.
  for (int hole = 0; hole < 12; ++hole) {
    const double x = grid_step(generator) * 5, y = grid_step(generator) * 4;
    for (int k = 0; k < 15; ++k) points.Add({x, y, k * 1.5 - 1, double(hole * 100 + k)});
  }
  for (int k = 0; k < 150; ++k) {
    const double x = any(generator), y = any(generator) * 0.75, z = any(generator) * 0.5;
    points.Add({x, y, z, double(k)});
    if (k % 5 == 0) points.Add({40 - x, 30 - y, 20 - z, double(-k)});  // mirrored around (20, 15, 10)
    if (k % 7 == 0) points.Add({x, y, z, double(k + 1000)});           // coincident, another value
  }
  points.Add({20, 10, 10, 77});  // on a node, twice
  points.Add({20, 10, 10, 78});
  points.Add({10, 20, 10, 5});  // on the planes through a node
  points.Add({10, 10, 5, 6});
  points.Add({5, 20, 20, 8});

  // The fault at x = 17 runs between the node columns at 15 and 20, so no node lies on the plane
  // itself.
  faults.Add({17, -50, -50}, {17, 50, -50}, {17, -50, 50});
  faults.Add({17, 50, 50}, {17, 50, -50}, {17, -50, 50});
  struct TCase {
    bool vertical, horizontal, faulted;
  };
  for (const TCase c : {TCase{false, false, false}, TCase{true, false, false}, TCase{false, true, false},
                        TCase{true, true, true}}) {
    // Both objects get the same points, faults and options. Only the first has its octant tree
    // initialised, and the same search method scans all points on the second.
    TModeler_Core tree, scan;
    for (TModeler_Core* modeler : {&tree, &scan}) {
      hand_points(*modeler);
      modeler->Options.Cutoff_Vertical = c.vertical;
      modeler->Options.Cutoff_Vertical_Distance = 4;
      modeler->Options.Cutoff_Horizontal = c.horizontal;
      modeler->Options.Cutoff_Horizontal_Distance_Squared = 64;
      modeler->Options.Faulted = c.faulted;
    }
    tree.Initialize_Octant_Tree();
    // The counts include 0 and also 8, which is above the three points an octant can yield. The
    // nodes start two steps before the origin and run past the data on the other side, so octants
    // without points occur as well.
    for (const std::int32_t per_octant : {0, 1, 3, 8})
      for (int i = -2; i <= 10; ++i)
        for (int j = -2; j <= 9; ++j)
          for (int l = -2; l <= 7; ++l) {
            const xyz_type node{i * 5.0, j * 4.0, l * 3.0 - 0.5 * (l % 2)};
            XYZGDist_Array a{}, b{};
            std::int32_t na = -1, nb = -1;
            double ga = 0, gb = 0;
            bool oa = false, ob = false;
            tree.Find_Closest_Points_Within_Octants(node, per_octant, a, na, ga, oa);
            scan.Find_Closest_Points_Within_Octants(node, per_octant, b, nb, gb, ob);
            const std::string where = std::to_string(node.X) + " " + std::to_string(node.Y) + " " +
                                      std::to_string(node.Z) + " k " + std::to_string(per_octant) + " case " +
                                      std::to_string(c.vertical) + std::to_string(c.horizontal) + std::to_string(c.faulted);
            ASSERT_EQ(oa, ob) << where;
            // When a point lies on the node, its value is the whole answer and the neighbour list
            // is not compared. With coincident points of different values, both searches must
            // still pick the same one.
            if (oa) {
              ASSERT_EQ(ga, gb) << where;
              continue;
            }
            ASSERT_EQ(na, nb) << where;
            for (std::int32_t k = 0; k < na; ++k) {
              const TXYZGDist_Type &p = a[std::size_t(k)], &q = b[std::size_t(k)];
              // The neighbours must agree in order and to the last bit, because the order in which
              // the weights are summed can change the rounding of a model.
              ASSERT_TRUE(p.X == q.X && p.Y == q.Y && p.Z == q.Z && p.G == q.G && p.Dist == q.Dist)
                  << where << " neighbour " << k;
            }
          }
  }
}

TEST_F(BlockTest, kriging_through_the_search_tree_equals_kriging_by_scanning_node_by_node) {
  random_modeling_points(400, 3);
  for (const bool parallel : {false, true}) {
    use_parallel_loops(parallel);
    TSolid solids[2] = {make_solid(9, 7, 5, 5), make_solid(9, 7, 5, 5)};
    for (int tree = 0; tree < 2; ++tree) {
      TKriging3D kriging;
      kriging.GS = std::make_unique<TGeoStat>();
      kriging.GS->Two_Dimensional = false;
      TVariogram_Rec& model = kriging.GS->Variograms[Spherical_Without_Nugget];
      model.relative_sill = 2;
      model.major_range = model.minor_range = 25;
      kriging.Actual_Variogram = Spherical_Without_Nugget;
      kriging.Solid = &solids[tree];
      hand_points(kriging);
      kriging.IntCube = Whole_Model_Cube(solids[tree]);
      // The argument chooses the search: true goes through the tree, false scans. Everything else
      // about the two krigings is identical, so a difference can only come from the search.
      ASSERT_TRUE(kriging.Krige_Nodes(tree == 1));
    }
    int defined = 0;
    for (int x = 0; x < 9; ++x)
      for (int y = 0; y < 7; ++y)
        for (int z = 0; z < 5; ++z) {
          ASSERT_EQ(solids[0].model[x][y][z], solids[1].model[x][y][z]) << x << " " << y << " " << z;
          defined += solids[0].model[x][y][z] > -1E26f;
        }
    // More than 300 of the 315 nodes must have been estimated. Two models made up of null values
    // would also be equal, and this rules that out.
    EXPECT_GT(defined, 300);
  }
}

}  // namespace
}  // namespace ov_test
