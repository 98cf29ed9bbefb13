#include <gtest/gtest.h>

#include <cstring>

#include "core/polygon_list.h"

namespace {

void fill(TxyList& list, std::initializer_list<xy_type> points) {
  for (const xy_type& p : points) list.Add(p);
}

}  // namespace

TEST(polygon_list, records_ranges_and_cursor) {
  TxyList list;
  fill(list, {{1, -2}, {3.5, 4}, {-1E27, 0}});
  ASSERT_EQ(list.Get_Size(), 48);
  double x = 0, y = 0;
  std::memcpy(&x, list.Memory() + 16, 8);
  std::memcpy(&y, list.Memory() + 24, 8);
  EXPECT_EQ(x, 3.5);
  EXPECT_EQ(y, 4);
  EXPECT_EQ(list.Population(), 3);
  EXPECT_EQ(list.x_min, 1);  // the null x is not in the range
  EXPECT_EQ(list.x_max, 3.5);
  EXPECT_EQ(list.y_min, -2);
  EXPECT_EQ(list.y_max, 4);

  xy_type p{9, 9};
  EXPECT_TRUE(list.Load(1, p));
  EXPECT_EQ(p.x, 3.5);
  list.Add({7, 7});  // overwrites record 2
  EXPECT_EQ(list.Population(), 3);
  p = {9, 9};
  EXPECT_FALSE(list.Load(3, p));
  EXPECT_EQ(p.x, 9);
  list.Save(3, {50, 60});
  EXPECT_EQ(list.Population(), 4);
  EXPECT_EQ(list.x_max, 7);  // Save leaves the ranges alone
  list.compute_range();
  EXPECT_EQ(list.x_max, 50);
  EXPECT_EQ(list.Get_Position(), list.Get_Size());

  list.sw = 3;
  list.Clear();
  EXPECT_EQ(list.Population(), 0);
  EXPECT_EQ(list.x_min, 1E27);
  EXPECT_EQ(list.sw, 3);
}

TEST(polygon_list, area_either_orientation) {
  TxyList ccw, cw, pair, empty;
  fill(ccw, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  fill(cw, {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}});
  fill(pair, {{0, 0}, {5, 5}});
  EXPECT_DOUBLE_EQ(ccw.Area(), 1);
  EXPECT_DOUBLE_EQ(cw.Area(), 1);
  EXPECT_EQ(pair.Area(), 0);
  EXPECT_EQ(empty.Area(), 0);
  TxyList l_shape;
  fill(l_shape, {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}});
  EXPECT_DOUBLE_EQ(l_shape.Area(), 6);
}

TEST(polygon_list, inside_vertex_edge_and_outside) {
  TxyList square;
  fill(square, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  struct {
    double x, y;
    int answer;
  } const cases[] = {
      {0.5, 0.5, 1}, {1, 1, 2},     {0, 0, 2},          {0.5, 0, 3},       {1, 0.3, 3},        {0, 0.7, 3},
      {2, 0.5, 0},   {0.5, 1.5, 0}, {1 + 1E-9, 0.5, 0}, {0.999, 0.999, 1}, {0.5, 1 - 5E-8, 3},
  };
  for (const auto& c : cases) EXPECT_EQ(square.inside({c.x, c.y}), c.answer) << c.x << "," << c.y;
  EXPECT_EQ(square.Population(), 5);  // closed once, not again

  TxyList triangle;
  fill(triangle, {{0, 0}, {2, 1}, {0, 2}});
  // Rays that pass exactly through a vertex still find the point inside.
  EXPECT_EQ(triangle.inside({1, 1}), 1);
  EXPECT_EQ(triangle.inside({1, 0.9}), 1);
  EXPECT_EQ(triangle.inside({1.9, 1}), 1);
  EXPECT_EQ(triangle.inside({2.5, 1}), 0);

  // A concave outline: the ray from (0.5, 2) crosses the notch twice more.
  TxyList u_shape;
  fill(u_shape, {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}});
  EXPECT_EQ(u_shape.inside({0.5, 2}), 1);
  EXPECT_EQ(u_shape.inside({1.5, 2}), 0);
  EXPECT_EQ(u_shape.inside({1.5, 0.5}), 1);
  // Rays along the notch's floor and through the tops of its arms.
  EXPECT_EQ(u_shape.inside({0.5, 1}), 1);
  EXPECT_EQ(u_shape.inside({2.5, 1}), 1);
  EXPECT_EQ(u_shape.inside({1.5, 3}), 0);
  // The ray runs along a horizontal edge to the right (the step of an L):
  // that edge counts once, its end points not at all.
  TxyList l_shape;
  fill(l_shape, {{0, 0}, {3, 0}, {3, 1}, {2, 1}, {2, 3}, {0, 3}});
  EXPECT_EQ(l_shape.inside({0.5, 1}), 1);

  TxyList single, vertical, empty;
  single.Add({4, 4});
  EXPECT_EQ(single.inside({4, 4}), 2);
  EXPECT_EQ(single.inside({4, 5}), 0);
  fill(vertical, {{1, 0}, {1, 5}});
  EXPECT_EQ(vertical.inside({1, 2}), 3);
  EXPECT_EQ(empty.inside({0, 0}), 0);
}

TEST(polygon_list, clipping_segments) {
  struct {
    const char* name;
    xy_type p1, p2;
    bool result;
    xy_type c1, c2;
  } const cases[] = {
      {"across, in edge order", {-1, 0.5}, {2, 0.5}, true, {1, 0.5}, {0, 0.5}},
      {"from outside to inside", {-1, 0.5}, {0.5, 0.5}, true, {0, 0.5}, {0.5, 0.5}},
      {"from inside to outside", {0.5, 0.25}, {0.5, 3}, true, {0.5, 0.25}, {0.5, 1}},
      {"inside", {0.2, 0.2}, {0.8, 0.3}, true, {0.2, 0.2}, {0.8, 0.3}},
      {"outside to the boundary", {-1, 0.5}, {1, 0.5}, false, {-1, 0.5}, {1, 0.5}},
      {"missing", {2, 2}, {3, 3}, false, {2, 2}, {3, 3}},
  };
  for (const auto& c : cases) {
    TxyList square;
    fill(square, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    xy_type p1 = c.p1, p2 = c.p2;
    EXPECT_EQ(square.clip_line(p1, p2), c.result) << c.name;
    EXPECT_TRUE(p1 == c.c1) << c.name << ": " << p1.x << "," << p1.y;
    EXPECT_TRUE(p2 == c.c2) << c.name << ": " << p2.x << "," << p2.y;
  }
}

TEST(polygon_list, corner_records) {
  TxyList square;
  fill(square, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  square.Determine_Corners();
  EXPECT_EQ(square.sw, 0);
  EXPECT_EQ(square.se, 1);
  EXPECT_EQ(square.ne, 2);
  EXPECT_EQ(square.nw, 3);
  EXPECT_EQ(square.Get_Position(), square.Get_Size());

  // A tilted survey section: the points nearest the range's corners, the
  // earlier record winning a tie.
  TxyList section;
  fill(section, {{0, 1}, {2, 0}, {3, 2}, {1, 3}, {0, 1}});
  section.Determine_Corners();
  EXPECT_EQ(section.sw, 0);
  EXPECT_EQ(section.se, 1);
  EXPECT_EQ(section.ne, 2);
  EXPECT_EQ(section.nw, 3);
}
