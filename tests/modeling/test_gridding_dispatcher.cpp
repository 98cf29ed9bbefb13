/*
 * Grids small point sets through Grid_Particles_To_File on a lattice of 11 by 6 nodes, loads the
 * written file back and compares its nodes with values worked out apart from the code under test.
 * The fixture supplies the point sets, the options and the call; a test changes the options first,
 * and what it sets stays set for its later calls. Reference values come from the nearest, idw and
 * krige helpers or from formulas written out in the test. Faults reach the run through
 * fake_project together with options.Faults, while messages and cancels go through safe_face. A
 * few tests call the weighting or triangulation functions directly on a lattice of their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/ov_memory_stream.h"
#include "gridding_fixture.h"
#include "gridding_reference.h"
#include "modeling_tools/commands/gridding_options_reader.h"
#include "modeling/gridding/gridding_dispatcher.h"
#include "modeling/gridding/interpolation_methods.h"

namespace ov_test {
namespace {

// Linear in x and y, so a first-order trend or linear interpolation inside triangles must give it
// back up to rounding, and its residuals are 0.
double plane(double x, double y) { return 1 + 2 * x + 3 * y; }
// Curved and of both signs (between -75 and 55), so a method that picks the wrong neighbours or
// weights misses the expected values.
double bumpy(double x, double y) { return std::sin(x / 13) * 40 + std::cos(y / 7) * 25 - 10; }

class DispatcherTest : public GriddingTest {
 protected:
  // The plane set is for methods that must reproduce a linear surface, the bumpy set for those
  // compared with a neighbour-by-neighbour reference.
  std::vector<TXYZ> plane_points, bumpy_points;

  void SetUp() override {
    GriddingTest::SetUp();
    plane_points = random_points(40, 100, 50, 21, plane);
    // The four corners stretch the hull of the points over the whole lattice, so that no node lies
    // outside the triangles. Their z of 0 is a placeholder, replaced by the plane's value below.
    for (const TXYZ& corner : std::vector<TXYZ>{{0, 0, 0}, {100, 0, 0}, {0, 50, 0}, {100, 50, 0}})
      plane_points.push_back({corner.x, corner.y, plane(corner.x, corner.y)});
    bumpy_points = random_points(60, 100, 50, 22, bumpy);
    // Node (3, 2) thus has a neighbour at distance 0, which brings in the coincident-point case of
    // the weighted methods and of the distance cut-off.
    bumpy_points.push_back({30, 20, bumpy(30, 20)});  // on a node
    options = Read_Gridding_Options();
    options.NUMBER_PROCESSORS = 3;
  }
  // The options of a fresh project, as a command reads them; each test
  // changes what it is about.
  TGridding_Options options;
  // Node (x, y) of the result lies at (10x, 10y), which the tests rely on when they compute
  // expected values. The method number is stored in the fixture's options and remains there after
  // the call.
  bool grid(const std::vector<TXYZ>& points, int method, const std::string& file) {
    options.METHOD = method;
    blok_type lattice{0, 100, 10, 11, 0, 50, 10, 6};
    return Grid_Particles_To_File(make_points(points), options, lattice, false, file);
  }
};

// One method with the option changes it needs and the value expected at a node, as a function of
// the points and the node's position.
struct TMethodCase {
  int method;
  bool on_plane;
  std::function<void(TGridding_Options&)> options;
  std::function<double(const std::vector<TXYZ>&, double, double)> expected;
  // Greatest difference allowed at a node; 0 asks for exact equality, for methods that copy or
  // count rather than compute.
  double tolerance;
};

// The cases share one options object without a reset, so a setting made for one method is still
// there for the later ones. A new case must set whatever it cannot take from those before it.
TEST_F(DispatcherTest, every_method_grids_the_points_as_an_independent_computation_does) {
  auto nearest_value = [](const std::vector<TXYZ>& p, double x, double y) { return nearest(p, x, y, 1)[0].z; };
  auto distance = [](const std::vector<TXYZ>& p, double x, double y) { return nearest(p, x, y, 1)[0].d; };
  auto on_plane = [](const std::vector<TXYZ>&, double x, double y) { return plane(x, y); };
  // The cell reaches 5 to either side of the node with both edges included, so a point at x = 5
  // counts for the nodes at 0 and at 10. The weighted form sums z, the other counts points.
  auto count_in_cell = [](const std::vector<TXYZ>& p, double x, double y, bool weighted) {
    double v = 0;
    for (const TXYZ& q : p)
      if (x - 5 <= q.x && q.x <= x + 5 && y - 5 <= q.y && q.y <= y + 5) v += weighted ? q.z : 1;
    return v;
  };
  // Inverse squared distance in which each squared distance is scaled by how far the point's
  // azimuth lies from the bias axis. The axis is 30 because the direction 210 set for method 6 is
  // the same line modulo 180.
  auto bidirectional = [](const std::vector<TXYZ>& p, double x, double y) {
    double s = 0, w = 0;
    for (const TXYZ& q : p) {
      double d2 = (q.x - x) * (q.x - x) + (q.y - y) * (q.y - y);
      // A point on the node decides its value at once; going on would divide by 0.
      if (d2 == 0) return q.z;
      // With x as the first argument the angle is an azimuth, clockwise from north: a point due
      // east has 90.
      double a = std::atan2(q.x - x, q.y - y) * 180 / M_PI;
      if (a < 0) a += 360;
      // Opposite azimuths are the same axis, so 270 becomes 90. The next step folds the difference
      // into 0 to 90: an azimuth of 150 is 120 from 30, hence 60.
      if (a > 180) a -= 180;
      double delta = std::fabs(a - 30);
      if (delta > 90) delta = 180 - delta;
      // A smaller factor means a heavier weight. Along the axis it is exp(-2), about 0.14; for a
      // point due east delta is 60 and the factor exp(-0.93), about 0.39.
      d2 *= std::exp(4 * 0.4 * delta / 90 - 2);
      s += q.z / d2;
      w += 1 / d2;
    }
    return s / w;
  };
  const std::vector<TMethodCase> cases = {
      {1, true, [](TGridding_Options& o) { o.DEFAULT_Z_IS_NULL = true; }, on_plane, 4E-3},  // the network's z jitter
      {2, false, [](TGridding_Options& o) { o.INVERSE_POINTS = 6; },
       [](const std::vector<TXYZ>& p, double x, double y) { return idw(nearest(p, x, y, 6), 2); }, 1E-9},
      {3, true, [](TGridding_Options& o) { o.TREND_ORDER = 1; }, on_plane, 1E-8},
      {4, true, [](TGridding_Options& o) { o.RESIDUALS_ORDER = 1; },
       [](const std::vector<TXYZ>&, double, double) { return 0.0; }, 1E-8},
      {6, false,
       [](TGridding_Options& o) {
         o.DWEIGHT_METHOD = 1;
         o.BIDIRECTIONAL_AUTOMATIC = false;
         o.BIDIRECTIONAL_STRENGTH = 2;
         // Given as 210 rather than 30, so that the case also covers a direction beyond 180.
         o.BIDIRECTIONAL_DIRECTION = 210;
       },
       bidirectional, 1E-9},
      {7, false, [](TGridding_Options&) {}, distance, 1E-9},
      {8, false, [](TGridding_Options&) {}, nearest_value, 0},
      {11, false, [](TGridding_Options&) {},
       [&](const auto& p, double x, double y) { return count_in_cell(p, x, y, true); }, 1E-9},
      {12, false, [](TGridding_Options&) {},
       [&](const auto& p, double x, double y) { return count_in_cell(p, x, y, false); }, 0},
      // The point set carries level attitudes (azimuth and dip 0): every
      // point is a horizontal plane, and the 3 nearest planes are used.
      {13, false,
       [](TGridding_Options& o) {
         o.SD_USE_ALL = false;
         o.SD_MAX_POINTS = 3;
       },
       [](const std::vector<TXYZ>& p, double x, double y) { return idw(nearest(p, x, y, 3), 2); }, 1E-9},
      {14, true, [](TGridding_Options&) {}, on_plane, 1E-8},
  };
  for (const TMethodCase& c : cases) {
    // Must come before the grid call, which reads the options as they stand then.
    c.options(options);
    const std::vector<TXYZ>& points = c.on_plane ? plane_points : bumpy_points;
    const std::string file = path("method" + std::to_string(c.method) + ".OvGrd");
    ASSERT_TRUE(grid(points, c.method, file)) << c.method;
    const TGrd result = load_grid(file);
    ASSERT_EQ(result.X_Nodes, 11);
    ASSERT_EQ(result.Y_Nodes, 6);
    for (int x = 0; x < 11; ++x)
      for (int y = 0; y < 6; ++y)
        ASSERT_NEAR(result.data[x][y], c.expected(points, x * 10.0, y * 10.0), c.tolerance)
            << "method " << c.method << " node " << x << "," << y;
  }
}

// The reference fits its own variograms to the same points, takes the type that comes out best and
// kriges each node from its 12 nearest points. A different model or neighbour count in the run
// would show at the nodes.
TEST_F(DispatcherTest, kriging_uses_the_best_fitted_model_of_the_points) {
  options.AUTOMATIC_SAMPLING = true;
  options.NEIGHBORS = 12;
  ASSERT_TRUE(grid(bumpy_points, 5, path("krig.OvGrd")));
  TGeoStat geostat;
  geostat.Automatic = true;
  geostat.Load_Particles(make_points(bumpy_points));
  ASSERT_TRUE(geostat.Create_Variograms());
  // Read only after Create_Variograms, which does the fitting that ranks the models.
  const int type = geostat.best_variogram;
  const TGrd result = load_grid(path("krig.OvGrd"));
  for (int x = 0; x < 11; ++x)
    for (int y = 0; y < 6; ++y)
      ASSERT_NEAR(
          result.data[x][y],
          krige(geostat.Variograms[type], type, nearest(bumpy_points, x * 10.0, y * 10.0, 12), x * 10.0, y * 10.0),
          1E-8);
}

// Weights 3 and 1 make the divisor 4: an inverse-distance value of 10 and a closest value of 20
// give (30 + 20) / 4 = 12.5.
TEST_F(DispatcherTest, hybrid_averages_its_methods_by_weight_and_without_any_divides_by_nothing) {
  options.INVERSE_POINTS = 6;
  options.HY_INVERSE = true;
  options.W_INVERSE = 3;
  // Switched off explicitly, as a third method in the sum would change both the total and the
  // divisor.
  options.HY_TRIANGULATION = false;
  options.HY_CLOSEST_POINT = true;
  options.W_CLOSEST_POINT = 1;
  ASSERT_TRUE(grid(bumpy_points, 10, path("hybrid.OvGrd")));
  const TGrd result = load_grid(path("hybrid.OvGrd"));
  for (int x = 0; x < 11; ++x)
    for (int y = 0; y < 6; ++y) {
      const auto near = nearest(bumpy_points, x * 10.0, y * 10.0, 6);
      ASSERT_NEAR(result.data[x][y], (3 * idw(near, 2) + near[0].z) / 4, 1E-9);
    }
  // With no method left the weights sum to 0. The run still succeeds, reports the division and
  // writes a grid of zeros.
  options.HY_INVERSE = false;
  options.HY_CLOSEST_POINT = false;
  ASSERT_TRUE(grid(bumpy_points, 10, path("hybrid.OvGrd")));
  const TGrd zeros = load_grid(path("hybrid.OvGrd"));
  EXPECT_EQ(zeros.data[4][3], 0);
  EXPECT_TRUE(shown("Can't divide by zero."));
  // A cancel in the first method ends the hybrid there: nothing is summed,
  // the later methods do not run and no grid is written.
  options.HY_INVERSE = true;
  options.HY_CLOSEST_POINT = true;
  // The earlier runs of this test may have left the grid math message, so the list is emptied
  // before its absence is checked.
  safe_face.lines.clear();
  safe_face.cancel_on_progress = true;
  EXPECT_FALSE(grid(bumpy_points, 10, path("cancelled_hybrid.OvGrd")));
  EXPECT_FALSE(std::filesystem::exists(path("cancelled_hybrid.OvGrd")));
  EXPECT_FALSE(shown("Performing grid math ..."));
}

TEST_F(DispatcherTest, refuses_too_few_points_and_grids_a_flat_surface_as_its_value) {
  EXPECT_FALSE(grid({{1, 1, 5}, {2, 2, 6}}, 1, path("few.OvGrd")));
  EXPECT_TRUE(shown("Unable to generate surface.  Only 2 point(s)."));
  EXPECT_FALSE(std::filesystem::exists(path("few.OvGrd")));

  // The values differ by a millionth only and must count as flat. A plain inverse-distance mean at
  // node (9, 5) would come out slightly above 7, and the comparison is exact.
  const std::vector<TXYZ> flat = {{10, 10, 7}, {50, 20, 7.000001}, {90, 40, 7}};
  for (const int method : {2, 5, 8}) {
    ASSERT_TRUE(grid(flat, method, path("flat.OvGrd")));
    EXPECT_EQ(load_grid(path("flat.OvGrd")).data[9][5], 7) << method;
  }
  // Node (1, 1) sits on the first point, so its distance is 0; taking the flat-surface path here
  // would give 7.
  ASSERT_TRUE(grid(flat, 7, path("flat.OvGrd")));  // distances are not values
  EXPECT_NEAR(load_grid(path("flat.OvGrd")).data[1][1], 0, 1E-12);
}

TEST_F(DispatcherTest, polynomial_enhancement_of_a_flat_surface_grids_its_value) {
  // A trend of values that are all the same is that value: the enhanced
  // grid is the plain one, whatever the method.
  const std::vector<TXYZ> flat = {{10, 10, 7}, {90, 5, 7}, {50, 45, 7}, {20, 40, 7}};
  options.POLYENHANCE = true;
  options.POLYENHANCE_ORDER = 1;
  // Bidirectional weighting is set up for method 6 in the loop below.
  options.DWEIGHT_METHOD = 1;
  options.BIDIRECTIONAL_STRENGTH = 2;
  for (const int method : {2, 6, 8}) {
    ASSERT_TRUE(grid(flat, method, path("flat_enhanced.OvGrd"))) << method;
    const TGrd g = load_grid(path("flat_enhanced.OvGrd"));
    for (const auto& [x, y] : {std::pair{0, 0}, {5, 3}, {10, 5}}) EXPECT_EQ(g.data[x][y], 7) << method;
  }
  // Distances do not depend on the values, and stay distances.
  ASSERT_TRUE(grid(flat, 7, path("flat_enhanced.OvGrd")));
  EXPECT_NEAR(load_grid(path("flat_enhanced.OvGrd")).data[5][3], 15, 1E-12);  // (50, 30) to (50, 45)
}

TEST_F(DispatcherTest, post_processing_back_transforms_logarithms_and_filters_by_distance) {
  std::vector<TXYZ> signed_points = bumpy_points;
  // With the closest-point method, node values must return as the points' own z, so any loss in
  // the logarithm and back shows directly, for negative values too.
  for (TXYZ& p : signed_points) p.z -= 30;  // values on both sides of 0
  options.LOGARITHMIC = true;
  ASSERT_TRUE(grid(signed_points, 8, path("log.OvGrd")));
  const TGrd logs = load_grid(path("log.OvGrd"));
  for (int x = 0; x < 11; ++x)
    for (int y = 0; y < 6; ++y) ASSERT_NEAR(logs.data[x][y], nearest(signed_points, x * 10.0, y * 10.0, 1)[0].z, 1E-9);
  options.LOGARITHMIC = false;

  // A cut-off of 0 keeps only the node that coincides with a point.
  options.MAX_DISTANCE_FILTER = true;
  // Zero is a cut-off in its own right here and does not switch the filter off.
  options.MAX_DISTANCE_CUTOFF = 0;
  // Nodes beyond the cut-off then take the replacement value, not null: (4, 2) has no point at
  // distance 0 and becomes -5.
  options.MAX_DISTANCE_NULL = false;
  options.MAX_DISTANCE_REPLACEMENT = -5;
  ASSERT_TRUE(grid(bumpy_points, 8, path("far.OvGrd")));
  const TGrd far = load_grid(path("far.OvGrd"));
  EXPECT_EQ(far.data[3][2], bumpy(30, 20));
  EXPECT_EQ(far.data[4][2], -5);
}

TEST_F(DispatcherTest, smoothing_honours_the_points_and_zero_passes_change_nothing) {
  options.SMOOTH = true;
  // Smoothing is on but makes no pass, so node (5, 5) keeps the closest point's value.
  options.SMOOTHING_PASSES = 0;
  ASSERT_TRUE(grid(bumpy_points, 8, path("same.OvGrd")));
  EXPECT_EQ(load_grid(path("same.OvGrd")).data[5][5], nearest(bumpy_points, 50, 50, 1)[0].z);

  // Filter size 0: each node is averaged with every point, weighted by the
  // inverse squared node distance to the point's nearest node.
  options.SMOOTHING_PASSES = 1;
  options.SMOOTHING_FILTER_SIZE = 0;
  ASSERT_TRUE(grid(bumpy_points, 8, path("smooth.OvGrd")));
  const TGrd smoothed = load_grid(path("smooth.OvGrd"));
  const int x = 7, y = 1;
  // The node itself enters with weight 1 before the points are added.
  double s = nearest(bumpy_points, 70, 10, 1)[0].z, w = 1;
  for (const TXYZ& p : bumpy_points) {
    // Each point is moved to its nearest node before distances are taken, in node steps. A point
    // at (34, 18) counts as node (3, 2), which is 4 and 1 steps from (7, 1): d2 is 17 and the
    // weight 1/17. A point whose node is (7, 1) itself weighs 1, avoiding a division by 0.
    const double cx = std::nearbyint(p.x / 10), cy = std::nearbyint(p.y / 10);
    const double d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
    s += d2 == 0 ? p.z : p.z / d2;
    w += d2 == 0 ? 1 : 1 / d2;
  }
  EXPECT_NEAR(smoothed.data[x][y], s / w, 1E-9);
}

TEST_F(DispatcherTest, colour_points_grid_their_components_and_recombine) {
  std::vector<TXYZ> colours;
  for (const TXYZ& p : bumpy_points) {
    // Over the 100 by 50 area red and green stay within 0 to 250, so neither spills into the next
    // byte. Blue is the same at all points, which makes that component a flat surface. The point
    // (30, 20) packs to 75 + 256 * 100 + 65536 * 77 = 5071947.
    const int r = static_cast<int>(p.x * 2.5), g = static_cast<int>(p.y * 5), b = 77;
    colours.push_back({p.x, p.y, static_cast<double>(r + 256 * g + 65536 * b)});
  }
  options.Z_EQUALS_COLOR = true;
  ASSERT_TRUE(grid(colours, 8, path("colour.OvGrd")));
  const TGrd result = load_grid(path("colour.OvGrd"));
  // Equality is exact: the three components of a node must come from the same nearest point and
  // recombine without rounding loss.
  for (int x = 0; x < 11; ++x)
    for (int y = 0; y < 6; ++y) ASSERT_EQ(result.data[x][y], nearest(colours, x * 10.0, y * 10.0, 1)[0].z);
}

}  // namespace
}  // namespace ov_test

namespace ov_test {
namespace {

// Points outside the lattice compete by true distance, neither dropped nor moved to the edge. Node
// (0, 3) at (0, 30) is 10.2 from A but 8 from B, so it takes 3.
TEST_F(DispatcherTest, closest_point_takes_the_nearest_of_all_points_even_beyond_the_nodes) {
  // Nodes span 0 .. 100 x 0 .. 50; A lies 2 west of the west edge, B 8
  // inside it, C far inside.
  const std::vector<TXYZ> points = {{-2, 20, 7}, {8, 30, 3}, {60, 25, 5}};
  ASSERT_TRUE(grid(points, 8, path("closest_edge.OvGrd")));
  const TGrd result = load_grid(path("closest_edge.OvGrd"));
  for (int x = 0; x < 11; ++x)
    for (int y = 0; y < 6; ++y)
      EXPECT_EQ(result.data[x][y], nearest(points, x * 10.0, y * 10.0, 1)[0].z) << x << " " << y;
  EXPECT_EQ(result.data[0][2], 7);  // (0, 20): A is 2 away, B 12.8
}

TEST_F(DispatcherTest, faults_stop_closest_points_and_lengthen_distances) {
  options.Faults = {true, "Faults", 10};
  // A vertical fault at x = 45, longer than the lattice is high, so no line between nodes and
  // points can pass round its ends.
  fake_project.fault_rows = {{45, -100, 45, 100}};
  // A far on the west side, B near the fault on the east side.
  const std::vector<TXYZ> points = {{0, 20, 1}, {46, 20, 2}};
  ASSERT_TRUE(grid(points, 8, path("closest.OvGrd")));
  const TGrd closest = load_grid(path("closest.OvGrd"));
  // (30, 20) and (40, 20) see B across the fault: null, then filled from the
  // nearest defined node on their own side, never from (50, 20) across it.
  EXPECT_EQ(closest.data[3][2], 1);
  EXPECT_EQ(closest.data[4][2], 1);
  EXPECT_EQ(closest.data[5][2], 2);

  ASSERT_TRUE(grid(points, 7, path("distance.OvGrd")));
  // B is 6 away from (40, 20) across the fault. The multiplier 10 acts on the squared distance,
  // giving 6 * sqrt(10), about 19, still nearer than A at 40.
  EXPECT_NEAR(load_grid(path("distance.OvGrd")).data[4][2], 6 * std::sqrt(10.0), 1E-9);
}

// Every search of inverse distance and kriging picks its neighbours by true
// distance and then weighs a neighbour behind a fault as if it were
// FAULT_MULTIPLIER times farther away.
TEST_F(DispatcherTest, faults_lengthen_the_distances_of_every_inverse_distance_and_kriging_search) {
  options.Faults = {true, "Faults", 5};
  const std::vector<xy_line_type> faults = {{20, -10, 80, 60}, {-5, 35, 40, 28}};
  fake_project.fault_rows = faults;
  // Solves for where the two segments meet: s is the position along the line from node to point, t
  // along the fault. Both must lie strictly between 0 and 1, so touching an end is no crossing,
  // and near-parallel lines are skipped. From (40, 20) to (60, 20) the first fault gives s = 0.29
  // and t = 0.43, a crossing at x = 45.7.
  const auto crosses = [&](double x1, double y1, double x2, double y2) {
    for (const auto& f : faults) {
      const double ax = x2 - x1, ay = y2 - y1, bx = f.x2 - f.x1, by = f.y2 - f.y1;
      const double det = ax * by - ay * bx;
      if (std::fabs(det) <= 1E-7) continue;
      const double s = ((f.x1 - x1) * by - (f.y1 - y1) * bx) / det, t = ((f.x1 - x1) * ay - (f.y1 - y1) * ax) / det;
      if (s > 0 && s < 1 && t > 0 && t < 1) return true;
    }
    return false;
  };
  // Works on a copy of neighbours already chosen by true distance, so the fault changes their
  // weight but not the choice. Crossing both faults lengthens a distance once, not twice.
  const auto faulted = [&](std::vector<TNear> near, double x, double y) {
    for (TNear& q : near)
      if (crosses(x, y, q.x, q.y)) q.d *= 5;
    return near;
  };
  // Unlike the other searches here, the two points of a sector are ranked by lengthened distance,
  // while the 30-unit limit applies to the true one. A point 10 away behind a fault counts as 50:
  // it stays within the radius but ranks behind one at 25 on the node's side.
  const auto sector = [&](const std::vector<TXYZ>& p, double x, double y) {
    // Four sectors of two points within 30 units, exponent 1.5.
    std::vector<std::vector<TNear>> sectors(4);
    for (const TXYZ& q : p) {
      const double d = std::hypot(q.x - x, q.y - y);
      if (d > 30) continue;
      double a = std::atan2(q.x - x, q.y - y) * 180 / M_PI;
      if (a < 0) a += 360;
      // Both ends of a sector are included, so a point at azimuth 90 exactly goes into the first
      // and the second.
      for (int k = 0; k < 4; ++k)
        if (k * 90 <= a && a <= (k + 1) * 90)
          sectors[static_cast<std::size_t>(k)].push_back({crosses(x, y, q.x, q.y) ? d * 5 : d, q.x, q.y, q.z});
    }
    std::vector<TNear> used;
    for (auto& in : sectors) {
      // The stable sort keeps points at equal distance in input order, which settles which of them
      // is used when a sector holds more than two.
      std::stable_sort(in.begin(), in.end(), [](const TNear& a, const TNear& b) { return a.d < b.d; });
      for (std::size_t i = 0; i < std::min<std::size_t>(2, in.size()); ++i) used.push_back(in[i]);
    }
    return idw(used, 1.5);
  };
  struct TCase {
    std::function<void(TGridding_Options&)> set;
    std::function<double(const std::vector<TXYZ>&, double, double)> expected;
  };
  // Three searches: a fixed count of neighbours, a count above the number of points (1000 against
  // 61) so that all of them are used, and sectors.
  const std::vector<TCase> cases = {
      {[](TGridding_Options& o) { o.INVERSE_POINTS = 6, o.INVERSE_EXPONENT = 3; },
       [&](const auto& p, double x, double y) { return idw(faulted(nearest(p, x, y, 6), x, y), 3); }},
      {[](TGridding_Options& o) { o.INVERSE_POINTS = 1000, o.INVERSE_EXPONENT = 2; },
       [&](const auto& p, double x, double y) { return idw(faulted(nearest(p, x, y, p.size()), x, y), 2); }},
      {[](TGridding_Options& o) {
         o.SECTOR_SEARCH = true, o.TOTAL_SECTORS = 4, o.POINTS_PER_SECTOR = 2, o.INVERSE_EXPONENT = 1.5;
         o.SECTOR_DIST_TYPE = false, o.SECTOR_UNITS_RADIUS = 30;
       },
       sector},
  };
  for (std::size_t c = 0; c < cases.size(); ++c) {
    // Fresh options for each case, so that sector search or an exponent does not carry over. The
    // faults must be set again afterwards, as the assignment replaces them too.
    options = Read_Gridding_Options();
    options.Faults = {true, "Faults", 5};
    cases[c].set(options);
    ASSERT_TRUE(grid(bumpy_points, 2, path("faulted.OvGrd"))) << c;
    const TGrd result = load_grid(path("faulted.OvGrd"));
    for (int x = 0; x < 11; ++x)
      for (int y = 0; y < 6; ++y)
        ASSERT_NEAR(result.data[x][y], cases[c].expected(bumpy_points, x * 10.0, y * 10.0), 1E-9)
            << "case " << c << " node " << x << "," << y;
  }

  // Kriging starts from fresh options as well, since the last case above left sector search on.
  options = Read_Gridding_Options();
  options.Faults = {true, "Faults", 5};
  options.AUTOMATIC_SAMPLING = true;
  options.NEIGHBORS = 10;
  ASSERT_TRUE(grid(bumpy_points, 5, path("faulted_krig.OvGrd")));
  TGeoStat geostat;
  geostat.Automatic = true;
  geostat.Load_Particles(make_points(bumpy_points));
  ASSERT_TRUE(geostat.Create_Variograms());
  const int type = geostat.best_variogram;
  const TGrd kriged = load_grid(path("faulted_krig.OvGrd"));
  for (int x = 0; x < 11; ++x)
    for (int y = 0; y < 6; ++y) {
      const double px = x * 10.0, py = y * 10.0;
      // Faults enter the reference only through the node-to-neighbour distances of the 10 points
      // chosen by true distance.
      ASSERT_NEAR(kriged.data[x][y],
                  krige(geostat.Variograms[type], type, faulted(nearest(bumpy_points, px, py, 10), px, py), px, py),
                  1E-8)
          << x << "," << y;
    }
}

TEST_F(DispatcherTest, directional_weighting_windows_and_factors) {
  struct TWindow {
    double direction, tolerance, azimuth;
    bool inside;
  };
  // The window is centred opposite the bias direction; its lower edge is inside and its upper edge
  // outside. Direction 0 gives 165 up to 195, direction 350 gives 155 up to 185, and direction 190
  // gives 355 up to 25, which wraps past north and so holds 357, 0 and 24.9.
  const std::vector<TWindow> windows = {{0, 15, 165, true},    {0, 15, 195, false}, {350, 15, 155, true},
                                        {350, 15, 185, false}, {190, 15, 0, true},  {190, 15, 24.9, true},
                                        {190, 15, 357, true},  {190, 15, 30, false}};
  for (const TWindow& w : windows)
    EXPECT_EQ(Unidirectional_Window(w.direction, w.tolerance, w.azimuth), w.inside) << w.direction << " " << w.azimuth;
  // Along the axis the factor is exp(-2), and at right angles to it, 90 degrees off, it rises to
  // 1.
  EXPECT_DOUBLE_EQ(Bidirectional_Factor(0.5, 30, 30), std::exp(-2.0));
  EXPECT_DOUBLE_EQ(Bidirectional_Factor(0.5, 30, 120), 1);
  EXPECT_DOUBLE_EQ(Bidirectional_Factor(0.5, 210, 300), 1);  // directions taken modulo 180
}

TEST_F(DispatcherTest, unidirectional_factor_zero_lets_only_the_points_in_the_window_weigh) {
  // Bias direction 0: a node takes the points due south of it (within 15
  // degrees); with the factor 0 the other points have no say at all.
  options.DWEIGHT_METHOD = 2;
  options.UNIDIRECTIONAL_STRENGTH = 4;
  options.UNIDIRECTIONAL_DIRECTION = 0;
  options.UNIDIRECTIONAL_BIAS = 0;
  options.UNIDIRECTIONAL_TOLERANCE = 15;
  const std::vector<TXYZ> points = {{50, 10, 10}, {50, 0, 40}, {80, 30, 1000}, {50, 50, -500}};
  TGrd g;
  Set_Grid_Lattice(g, 0, 0, 11, 6, 10, 10);
  ASSERT_TRUE(directional_weighting(g, make_points(points), "", options));
  // Takes pairs of value and squared distance, so the expected nodes below can be written from the
  // geometry alone.
  const auto mean = [](const std::vector<std::pair<double, double>>& value_d2) {
    double s = 0, w = 0;
    for (const auto& [z, d2] : value_d2) s += z / d2, w += 1 / d2;
    return s / w;
  };
  struct TNode {
    int x, y;
    double expected;
  };
  // Node (5, 3) at (50, 30) has points 20 and 30 to its south, hence 400 and 900. Node (8, 4) has
  // only (80, 30) in its window, the others to the south lying at azimuths of about 217 and 225.
  // Node (5, 0) sits on a point and takes its value. Node (1, 0) has no point to its south and
  // stays null.
  for (const TNode& n : {TNode{5, 3, mean({{10, 400}, {40, 900}})}, TNode{5, 2, mean({{10, 100}, {40, 400}})},
                         TNode{8, 4, 1000.0}, TNode{5, 0, 40.0}, TNode{1, 0, No_Data_Value}}) {
    EXPECT_NEAR(g.data[n.x][n.y], n.expected, 1E-9) << n.x << " " << n.y;
  }
}

}  // namespace
}  // namespace ov_test

namespace ov_test {
namespace {

TEST_F(DispatcherTest, triangulation_fills_outside_nodes_from_the_vertices_and_stops_on_cancel) {
  TOVMemoryStream stream("test", "triangles");
  // A record is three vertices of x, y, z: here (0, 0) with 0, (10, 0) with 10 and (0, 10) with
  // 20.
  const double records[2][9] = {{0}, {0, 0, 0, 10, 0, 10, 0, 10, 20}};  // record 0 is no triangle
  stream.Write(records, sizeof records);
  // Builds a new 3 by 3 lattice for each call, so no nodes carry over from one run to the next.
  const auto triangulate = [&](const std::string& file, double default_value, bool fill_outside) {
    TGrd lattice;
    Set_Grid_Lattice(lattice, 0, 0, 3, 3, 10, 10);
    return triangulation_grid(lattice, stream, file, default_value, fill_outside, TFault_Options{});
  };
  ASSERT_TRUE(triangulate(path("tri.OvGrd"), 0, true));
  // This local hides the fixture's grid method, which is why the call near the end goes through
  // this.
  const TGrd grid = load_grid(path("tri.OvGrd"));
  // Nodes on the triangle's corners belong to it; (10, 10) lies outside and
  // takes the inverse-distance-squared mean of the vertices.
  EXPECT_EQ(grid.data[0][0], 0);
  EXPECT_EQ(grid.data[1][0], 10);
  EXPECT_EQ(grid.data[0][1], 20);
  // The squared distances are 200, 100 and 100. The first vertex has value 0, so it adds to the
  // divisor only: 0.3 / 0.025 = 12.
  EXPECT_NEAR(grid.data[1][1], (10 / 100.0 + 20 / 100.0) / (1 / 200.0 + 2 / 100.0), 1E-12);
  EXPECT_NEAR(grid.data[2][2], (10 / 500.0 + 20 / 500.0) / (1 / 800.0 + 2 / 500.0), 1E-12);

  // Without filling, a node outside the triangle takes the default value passed in.
  ASSERT_TRUE(triangulate(path("tri2.OvGrd"), 5, false));
  EXPECT_EQ(load_grid(path("tri2.OvGrd")).data[2][2], 5);

  // Stays set for both calls below. The triangulation itself returns true on a cancel, so its
  // result alone does not tell that a grid was written; the full run does return false.
  safe_face.cancel_on_progress = true;
  EXPECT_TRUE(triangulate(path("cancelled.OvGrd"), 0, true));
  EXPECT_FALSE(std::filesystem::exists(path("cancelled.OvGrd")));
  // The run around it takes the part-made grid for no result.
  EXPECT_FALSE(this->grid(plane_points, gmTriangulation, path("cancelled_run.OvGrd")));
  EXPECT_FALSE(std::filesystem::exists(path("cancelled_run.OvGrd")));
}

}  // namespace
}  // namespace ov_test

namespace ov_test {
namespace {

// A full quadratic in x and y has 6 coefficients, just what 6 points can fix; a cubic has 10.
TEST_F(DispatcherTest, a_trend_needs_only_the_orders_up_to_its_own_and_refuses_one_the_points_cannot_carry) {
  // Six points on a quadratic surface carry orders 1 and 2 but not 3.
  const auto quadratic = [](double x, double y) { return 5 + 0.3 * x - 0.2 * y + 0.01 * x * x - 0.02 * x * y; };
  const std::vector<TXYZ> points = random_points(6, 100, 50, 44, quadratic);
  options.RESIDUALS_ORDER = 2;
  options.INVERSE_POINTS = 6;
  ASSERT_TRUE(grid(points, 4, path("residuals.OvGrd")));
  const TGrd residuals = load_grid(path("residuals.OvGrd"));
  // The points lie on the fitted surface, so what is left to grid is 0 up to rounding.
  for (int x = 0; x < 11; ++x)
    for (int y = 0; y < 6; ++y) EXPECT_NEAR(residuals.data[x][y], 0, 1E-9) << x << " " << y;
  options.TREND_ORDER = 2;
  ASSERT_TRUE(grid(points, 3, path("order2.OvGrd")));
  // At (70, 30) the surface is 5 + 21 - 6 + 49 - 42 = 27.
  EXPECT_NEAR(load_grid(path("order2.OvGrd")).data[7][3], quadratic(70, 30), 1E-9);
  options.TREND_ORDER = 3;
  // The refusal must show in the result and leave no file behind.
  EXPECT_FALSE(grid(points, 3, path("order3.OvGrd")));
  EXPECT_FALSE(std::filesystem::exists(path("order3.OvGrd")));
}

}  // namespace
}  // namespace ov_test
