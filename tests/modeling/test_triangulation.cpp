#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <random>

#include "core/ov_memory_stream.h"
#include "modeling/grid/grid_dimensions.h"
#include "modeling/grid/robust_predicates.h"
#include "modeling/grid/triangulation.h"
#include "modeling/points/particles.h"
#include "modeling_fixture.h"

namespace {

using ov_test::ModelingTest;

double cross(const xy_type& a, const xy_type& b, const xy_type& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Andrew's monotone chain; the area of the hull.
double hull_area(std::vector<xy_type> p) {
  std::sort(p.begin(), p.end(), [](const xy_type& a, const xy_type& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  std::vector<xy_type> h(2 * p.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  for (std::size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  double area = 0;
  for (std::size_t i = 0; i + 1 < k; ++i) area += h[i].x * h[i + 1].y - h[i + 1].x * h[i].y;
  return area / 2;
}

// Counter-clockwise, empty circumcircles (checked against every point that
// is not a vertex), and the triangles tile the convex hull.
void expect_delaunay(const std::vector<xy_type>& points, const std::vector<TDelaunay_Triangle>& triangles) {
  double area = 0;
  for (const TDelaunay_Triangle& t : triangles) {
    const xy_type &a = points[t.v[0]], &b = points[t.v[1]], &c = points[t.v[2]];
    ASSERT_GT(Orient_2D(a.x, a.y, b.x, b.y, c.x, c.y), 0);
    area += cross(a, b, c) / 2;
    for (const xy_type& d : points) {
      if ((d.x == a.x && d.y == a.y) || (d.x == b.x && d.y == b.y) || (d.x == c.x && d.y == c.y)) continue;
      ASSERT_LE(In_Circle(a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y), 0) << d.x << "," << d.y;
    }
  }
  EXPECT_NEAR(area, hull_area(points), 1E-9 * std::max(1.0, hull_area(points)));
}

TEST(triangulation, random_points_give_a_delaunay_network) {
  std::mt19937 generator(3);
  std::uniform_real_distribution<double> coordinate(-1000, 1000);
  std::vector<xy_type> points;
  for (int i = 0; i < 3000; ++i) points.push_back({coordinate(generator), coordinate(generator)});
  const std::vector<TDelaunay_Triangle> triangles = Delaunay_Triangulation(points);
  expect_delaunay(points, triangles);
}

TEST(triangulation, lattice_repeats_and_collinear_points) {
  // A lattice: every square has four points on one circle, and every point
  // comes twice.
  std::vector<xy_type> lattice;
  for (int i = 0; i < 20; ++i)
    for (int j = 0; j < 15; ++j) lattice.push_back({i * 0.1, j * 0.1});
  const std::size_t distinct = lattice.size();
  lattice.insert(lattice.end(), lattice.begin(), lattice.end());
  const std::vector<TDelaunay_Triangle> triangles = Delaunay_Triangulation(lattice);
  EXPECT_EQ(triangles.size(), 2 * 19 * 14u);
  for (const TDelaunay_Triangle& t : triangles)
    for (const int v : t.v) EXPECT_LT(static_cast<std::size_t>(v), distinct);  // the first of each repeat
  expect_delaunay(lattice, triangles);

  std::vector<xy_type> line;
  for (int i = 0; i < 10; ++i) line.push_back({i * 1.0, i * 2.0});
  EXPECT_TRUE(Delaunay_Triangulation(line).empty());
  line.push_back({0, 1});  // one point off the line: a fan
  const std::vector<TDelaunay_Triangle> fan = Delaunay_Triangulation(line);
  EXPECT_EQ(fan.size(), 9u);
  expect_delaunay(line, fan);
}

TEST(predicates, signs_are_exact_near_degeneracy) {
  EXPECT_EQ(Orient_2D(0, 0, 1, 1, 2, 2), 0);
  const double tiny = std::ldexp(1.0, -52);
  EXPECT_GT(Orient_2D(0.5, 0.5, 12, 12, 24, 24 + 24 * tiny), 0);
  EXPECT_EQ(In_Circle(0, 0, 1, 0, 1, 1, 0, 1), 0);
  EXPECT_GT(In_Circle(0, 0, 1, 0, 1, 1, 0.1, 0.99999999999999), 0);
  EXPECT_LT(In_Circle(0, 0, 1, 0, 1, 1, 0, 1 + tiny), 0);
}

TEST(predicates, exact_signs_far_from_the_origin_and_one_unit_off_the_circle) {
  // A square far from the origin, down to two units in the last place of
  // its coordinates: its corners are on one circle, and the fourth corner
  // moved by one unit in the last place leaves it, inwards or outwards.
  for (const double offset : {0.0, 1E6, -3.5E9}) {
    for (const double side : {1.0, std::ldexp(1.0, -20)}) {
      const double x0 = offset, y0 = offset * 0.75, x1 = x0 + side, y1 = y0 + side;
      EXPECT_EQ(In_Circle(x0, y0, x1, y0, x1, y1, x0, y1), 0) << offset << " " << side;
      const double above = std::nextafter(y1, INFINITY), below = std::nextafter(y1, -INFINITY);
      EXPECT_LT(In_Circle(x0, y0, x1, y0, x1, y1, x0, above), 0) << offset << " " << side;
      EXPECT_GT(In_Circle(x0, y0, x1, y0, x1, y1, x0, below), 0) << offset << " " << side;
      EXPECT_EQ(Orient_2D(x0, y0, x1, y1, x0 + 2 * side, y0 + 2 * side), 0);
      EXPECT_GT(Orient_2D(x0, y0, x1, y1, x0 + 2 * side, std::nextafter(y0 + 2 * side, INFINITY)), 0);
      EXPECT_LT(Orient_2D(x0, y0, x1, y1, x0 + 2 * side, std::nextafter(y0 + 2 * side, -INFINITY)), 0);
    }
  }
}

std::vector<std::array<double, 9>> records(const TOVMemoryStream& stream) {
  std::vector<std::array<double, 9>> result(static_cast<std::size_t>(stream.Get_Size() / 72));
  std::memcpy(result.data(), stream.Memory(), result.size() * 72);
  return result;
}

TEST_F(ModelingTest, network_stream_holds_triangles_in_point_order) {
  TParticles set;
  set.Initialize(XYZ_Particles);
  set.Add_XYZ(0, 5, 0, 100);
  set.Add_XYZ(0, 0, 0, 0);
  set.Add_XYZ(0, 0, 5, 50);
  set.Finalize(0, false);
  TOVMemoryStream stream("test", "network");
  Triangulate_Points(set, stream);
  auto network = records(stream);
  ASSERT_EQ(network.size(), 2u);
  EXPECT_EQ(network[1][0], 5);  // point 0 first
  EXPECT_EQ(network[1][3], 0);
  EXPECT_EQ(network[1][7], 5);
  for (int k = 0; k < 3; ++k) {
    const double raised = network[1][3 * k + 2] - set.Z3.Dat[static_cast<std::size_t>(k)];
    EXPECT_GE(raised, 0);
    EXPECT_LT(raised, 100.0 / 100000);
  }
  EXPECT_EQ(set.Z3.Dat[0], 100);  // the caller's set is untouched
  EXPECT_EQ(lines_shown().back(), "Done creating 7 triangle network.");

  // Two runs over one data set raise every height alike, so a script run
  // twice grids the same; another value anywhere in the set draws anew.
  TOVMemoryStream again("test", "network");
  Triangulate_Points(set, again);
  EXPECT_EQ(records(again), network);
  TParticles other;
  other.Initialize(XYZ_Particles);
  other.Add_XYZ(0, 5, 0, 100);
  other.Add_XYZ(0, 0, 0, 0);
  other.Add_XYZ(0, 0, 5, 51);
  other.Finalize(0, false);
  Triangulate_Points(other, again);
  EXPECT_NE(records(again)[1][2], network[1][2]);

  set.Add_XYZ(0, 5, 5, 1);
  Triangulate_Points(set, stream);
  EXPECT_EQ(records(stream).size(), 3u);

  TParticles line;
  line.Initialize(XYZ_Particles);
  for (int i = 0; i < 3; ++i) line.Add_XYZ(0, i, i, i);
  Triangulate_Points(line, stream);
  EXPECT_EQ(stream.Get_Size(), 72);
}

TEST_F(ModelingTest, network_made_on_threads_is_the_one_thread_network) {
  // More points and slots than one block of work, so that several threads
  // share each step: random points, and a lattice (co-circular squares, so
  // ties everywhere) with repeated positions, in shuffled rows.
  std::mt19937 generator(5);
  std::uniform_real_distribution<double> coordinate(0, 1000);
  TParticles scattered;
  scattered.Initialize(XYZ_Particles);
  for (int i = 0; i < 70000; ++i) {
    const double x = coordinate(generator), y = coordinate(generator);
    scattered.Add_XYZ(i, x, y, std::sin(x / 50) * 10 + y / 100);
  }
  scattered.Finalize(0, false);
  std::vector<std::array<double, 3>> nodes;
  for (int i = 0; i < 190; ++i)
    for (int j = 0; j < 190; ++j) nodes.push_back({i * 2.5, j * 2.5, double((i * 7 + j * 13) % 11)});
  for (int k = 0; k < 500; ++k) nodes.push_back(nodes[static_cast<std::size_t>(k * 37)]);
  std::shuffle(nodes.begin(), nodes.end(), generator);
  TParticles lattice;
  lattice.Initialize(XYZ_Particles);
  for (std::size_t k = 0; k < nodes.size(); ++k)
    lattice.Add_XYZ(static_cast<std::int32_t>(k), nodes[k][0], nodes[k][1], nodes[k][2]);
  lattice.Finalize(0, false);
  for (const TParticles* set : {&scattered, &lattice}) {
    TOVMemoryStream single("test", "network"), shared("test", "network");
    Triangulate_Points(*set, single, 1);
    const std::string done = lines_shown().back();
    for (const int threads : {2, 7}) {
      Triangulate_Points(*set, shared, threads);
      EXPECT_EQ(lines_shown().back(), done);
      const auto expected = records(single), actual = records(shared);
      ASSERT_EQ(actual.size(), expected.size()) << threads;
      ASSERT_GT(actual.size(), 65536u);  // more than one block of slots
      // The same triangles in the same order, with the same raised heights:
      // the raise is drawn from the data, not from the clock.
      for (std::size_t t = 0; t < actual.size(); ++t)
        for (int c = 0; c < 9; ++c) ASSERT_EQ(actual[t][c], expected[t][c]) << threads << " threads, triangle " << t;
    }
  }
}

TEST_F(ModelingTest, edge_points_ring_the_data_rectangle) {
  TParticles set;
  set.Initialize(XYZ_Particles);
  set.Add_XYZ(0, 0, 0, 10);  // on the corner (0, 0)
  set.Add_XYZ(0, 8, 1.5, 20);
  set.Add_XYZ(0, 3, 4, 30);
  set.Finalize(0, false);
  ASSERT_TRUE(Add_Interpolated_Edge_Points(set));
  EXPECT_EQ(set.Population, 3 + 15);
  EXPECT_EQ(set.ID.Dat[3], -1);
  EXPECT_EQ(set.X3.Dat[3], 0);  // (0, 0.25) of the ranges
  EXPECT_EQ(set.Y3.Dat[3], 1);
  const double d[3] = {1, std::sqrt(64.0 + 0.25), std::sqrt(9.0 + 9)};
  EXPECT_DOUBLE_EQ(set.Z3.Dat[3], (10 / d[0] + 20 / d[1] + 30 / d[2]) / (1 / d[0] + 1 / d[1] + 1 / d[2]));

  TParticles one;  // every location lies on the one point: nothing is added
  one.Initialize(XYZ_Particles);
  one.Add_XYZ(0, 2, 2, 1);
  one.Finalize(0, false);
  EXPECT_FALSE(Add_Interpolated_Edge_Points(one));
  EXPECT_EQ(one.Population, 1);
  EXPECT_EQ(box_messages(), std::vector<std::string>{"This program requires at least 3 data points."});
}

TGrid_Size_Texts dialog_texts;
bool accept_dialog(TGrid_Size_Texts& texts) {
  dialog_texts = texts;
  texts.Xspacing = "20";
  return true;
}
bool cancel_dialog(TGrid_Size_Texts&) { return false; }

TEST_F(ModelingTest, grid_dimensions_from_the_options) {
  TParticles set;
  set.Initialize(XY_Particles);
  set.Add_XY(0, {0, 0});
  set.Add_XY(0, {3, 4});
  set.Add_XY(0, {100, 50});
  set.Finalize(0, false);
  TGrid_Size_Options size;
  size.Dimensioning_Method = 2;
  size.Node_Density = 11;
  double x0 = 0, x1 = 100, y0 = 0, y1 = 50;
  ASSERT_TRUE(Determine_Grid_Dimensions(size, set, x0, x1, y0, y1));
  EXPECT_EQ(Grid_Dimensions.x_spacing, 10);
  EXPECT_EQ(Grid_Dimensions.y_spacing, 10);
  EXPECT_EQ(x1, 100);
  EXPECT_EQ(Grid_Dimensions.x_nodes, 11);
  EXPECT_EQ(Grid_Dimensions.y_nodes, 6);

  // Extents of the last grid, 0 .. 95 by 0 .. 100: the spacing is 10, and
  // X steps on to 100.
  size.Dimensioning_Method = 3;
  Grid_Dimensions.x_max = 95;
  Grid_Dimensions.y_max = 100;
  x0 = -7;
  ASSERT_TRUE(Determine_Grid_Dimensions(size, set, x0, x1, y0, y1));
  EXPECT_EQ(x0, 0);
  EXPECT_EQ(x1, 100);
  EXPECT_EQ(Grid_Dimensions.x_nodes, 11);

  size.Dimensioning_Method = 1;
  size.Ave_Min_Distance_Scaler = 2;
  x0 = 0, x1 = 100, y0 = 0, y1 = 50;
  ASSERT_TRUE(Grid_Dimensions_From_Particles(size, set));
  // (5 + sqrt(97^2 + 46^2)) / 3 points, times 2
  EXPECT_DOUBLE_EQ(Grid_Dimensions.x_spacing, 2 * (5 + std::hypot(97.0, 46.0)) / 3);

  // No points at all: said plainly, not as a spacing that is not a number.
  TParticles none;
  none.Initialize(XY_Particles);
  none.Finalize(0, false);
  EXPECT_FALSE(Grid_Dimensions_From_Particles(size, none));
  ASSERT_EQ(face.boxes.size(), 1u);
  EXPECT_NE(face.boxes[0].lines.front().find("There are no data points"), std::string::npos);
  face.boxes.clear();

  size.Dimensioning_Method = 2;
  size.Node_Density = 1;  // a spacing that never ends
  EXPECT_FALSE(Determine_Grid_Dimensions(size, set, x0, x1, y0, y1));
  EXPECT_EQ(face.boxes.size(), 1u);

  size.Hardwire_Dimensions = true;
  size.Confirm_Dimensions = true;
  Set_Grid_Size_Dialog(&cancel_dialog);
  EXPECT_FALSE(Determine_Grid_Dimensions(size, set, x0, x1, y0, y1));
  Set_Grid_Size_Dialog(&accept_dialog);
  ASSERT_TRUE(Determine_Grid_Dimensions(size, set, x0, x1, y0, y1));
  Set_Grid_Size_Dialog(nullptr);
  EXPECT_EQ(dialog_texts.Xmax, "100.0");
  EXPECT_EQ(dialog_texts.Yspacing, "10.0");
  EXPECT_EQ(Grid_Dimensions.x_spacing, 20);
  EXPECT_EQ(Grid_Dimensions.x_nodes, 6);
  EXPECT_EQ(y1, 50);
}

// A node density spreads exactly that many nodes over the wider axis: the
// spacing added up step by step may fall a hair short of the maximum, which
// must not add a node beyond the data. Far from the origin too.
TEST_F(ModelingTest, node_density_gives_that_many_nodes_over_the_wider_axis) {
  struct TCase {
    double x_min, x_max, y_min, y_max;
    int density, x_nodes, y_nodes;
  };
  const TCase cases[] = {
      {0, 1, 0, 0.5, 11, 11, 6},
      {500008.36, 500998.74, 4000007.4, 4000973.86, 50, 50, 49},
      {-100, -3, -50, -7, 8, 8, 5},
      {4000000, 4000000.7, 10, 10, 8, 8, 1},  // one row: Y has no extent
      {0, 95, 0, 47, 11, 11, 6},              // Y steps on to 47.5
  };
  TParticles set;
  set.Initialize(XY_Particles);
  set.Add_XY(0, {0, 0});
  set.Add_XY(0, {1, 1});
  set.Finalize(0, false);
  TGrid_Size_Options size;
  size.Dimensioning_Method = 2;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.x_min);
    size.Node_Density = c.density;
    double x0 = c.x_min, x1 = c.x_max, y0 = c.y_min, y1 = c.y_max;
    ASSERT_TRUE(Determine_Grid_Dimensions(size, set, x0, x1, y0, y1));
    const blok_type& g = Grid_Dimensions;
    EXPECT_EQ(g.x_nodes, c.x_nodes);
    EXPECT_EQ(g.y_nodes, c.y_nodes);
    EXPECT_EQ(g.x_spacing, g.y_spacing);
    // The last nodes reach the data, and no further than one spacing past it.
    const double last_x = g.x_min + (g.x_nodes - 1) * g.x_spacing, last_y = g.y_min + (g.y_nodes - 1) * g.y_spacing;
    EXPECT_NEAR(x1, last_x, 1E-9 * std::fabs(last_x));
    EXPECT_GE(last_x, c.x_max - 1E-9 * std::fabs(c.x_max));
    EXPECT_GE(last_y, c.y_max - 1E-9 * std::fabs(c.y_max));
    EXPECT_LT(last_y, c.y_max + g.y_spacing);
  }
}

// Dimensions taken as they are (the project's, or typed into the dialog)
// are refused with a message when they give no grid to fill, rather than
// collapsing an axis to one node or asking for countless ones.
TEST_F(ModelingTest, unusable_hardwired_or_typed_dimensions_are_refused) {
  TParticles set;
  set.Initialize(XY_Particles);
  set.Add_XY(0, {0, 0});
  set.Add_XY(0, {10, 10});
  set.Finalize(0, false);
  TGrid_Size_Options size;
  size.Hardwire_Dimensions = true;
  double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  Grid_Dimensions = {0, 100, 10, 11, 0, 50, 10, 6};
  fake_project.dimensions = {0, 95, 0, 1, 0, 47, 10, 6, 0, 20, 2, 11};
  EXPECT_FALSE(Determine_Grid_Dimensions(size, set, x0, x1, y0, y1));
  fake_project.dimensions = {0, 95, -5, -18, 0, 47, 10, 6, 0, 20, 2, 11};
  EXPECT_FALSE(Determine_Grid_Dimensions(size, set, x0, x1, y0, y1));
  EXPECT_EQ(Grid_Dimensions.x_spacing, 10);  // the last grid's, untouched
  EXPECT_EQ(box_messages().size(), 2u);
  // A flat axis needs no spacing.
  fake_project.dimensions = {7, 7, 0, 1, 0, 50, 10, 6, 0, 20, 2, 11};
  ASSERT_TRUE(Determine_Grid_Dimensions(size, set, x0, x1, y0, y1));
  EXPECT_EQ(Grid_Dimensions.x_nodes, 1);
  EXPECT_EQ(Grid_Dimensions.y_nodes, 6);

  fake_project.dimensions = {0, 100, 10, 11, 0, 50, 10, 6, 0, 20, 2, 11};
  size.Confirm_Dimensions = true;
  for (const char* typed : {"abc", "0", "-10", "1e-300"}) {
    SCOPED_TRACE(typed);
    static std::string spacing;
    spacing = typed;
    Set_Grid_Size_Dialog([](TGrid_Size_Texts& texts) {
      texts.Yspacing = spacing;
      return true;
    });
    EXPECT_FALSE(Determine_Grid_Dimensions(size, set, x0, x1, y0, y1));
  }
  Set_Grid_Size_Dialog(nullptr);
}

TEST_F(ModelingTest, dialog_node_counts_follow_the_edits) {
  TGrid_Size_Texts texts{"0", "10", "1000", "0", "10", "200"};
  TGrid_Size_Nodes nodes = Grid_Size_Node_Texts(texts);
  EXPECT_EQ(nodes.Xnodes, "101");
  EXPECT_EQ(nodes.Ynodes, "21");
  EXPECT_EQ(nodes.TotalNodes, "2,121");
  texts.Xspacing = "";
  nodes = Grid_Size_Node_Texts(texts);
  EXPECT_EQ(nodes.Xnodes, "0");
  EXPECT_EQ(nodes.TotalNodes, "0");
}

}  // namespace
