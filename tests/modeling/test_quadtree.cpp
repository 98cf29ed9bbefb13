#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <random>

#include "core/ranges.h"
#include "modeling/grid/grd.h"
#include "modeling/search/fault_triangles.h"
#include "modeling/search/nearest_buckets.h"
#include "modeling/search/qtree.h"
#include "modeling_fixture.h"

namespace {

struct TPoint_Value {
  double x, y, z;
};

// The points as the three columns the search structures take, and the
// bounds they span.
struct TPoint_Columns {
  std::vector<double> xs, ys, zs;
  TXYRect bounds;
};

TPoint_Columns Columns_Of(const std::vector<TPoint_Value>& points) {
  TPoint_Columns columns;
  for (const TPoint_Value& p : points) {
    columns.xs.push_back(p.x);
    columns.ys.push_back(p.y);
    columns.zs.push_back(p.z);
  }
  const auto [x_low, x_high] = std::minmax_element(columns.xs.begin(), columns.xs.end());
  const auto [y_low, y_high] = std::minmax_element(columns.ys.begin(), columns.ys.end());
  columns.bounds = QTree_Make_Rect(*x_low, *y_high, *x_high, *y_low);
  return columns;
}

// Integer coordinates on a small lattice give many equal distances and
// repeated positions.
std::vector<TPoint_Value> lattice_points(int count, int extent, unsigned seed) {
  std::mt19937 generator(seed);
  std::uniform_int_distribution<int> coordinate(0, extent);
  std::vector<TPoint_Value> points;
  for (int i = 0; i < count; ++i) points.push_back({double(coordinate(generator)), double(coordinate(generator)), double(i)});
  return points;
}

// What the tree holds: one entry per distinct position, with the mean of
// the values added there (summed in the order added).
std::vector<TPoint_Value> distinct_positions(const std::vector<TPoint_Value>& points) {
  std::vector<TPoint_Value> result;
  std::vector<int> counts;
  for (const TPoint_Value& p : points) {
    auto it = std::find_if(result.begin(), result.end(), [&](const TPoint_Value& q) { return q.x == p.x && q.y == p.y; });
    if (it == result.end()) {
      result.push_back(p);
      counts.push_back(1);
    } else {
      it->z += p.z;
      ++counts[static_cast<std::size_t>(it - result.begin())];
    }
  }
  for (std::size_t i = 0; i < result.size(); ++i)
    if (counts[i] > 1) result[i].z /= counts[i];
  return result;
}

TEST(quadtree, nearest_and_radius_searches_agree_with_brute_force) {
  const std::vector<TPoint_Value> points = lattice_points(3000, 60, 7);
  TQTree tree(QTree_Make_Rect(0, 60, 60, 0));
  for (const TPoint_Value& p : points) tree.AddPoint({p.x, p.y}, p.z);
  const std::vector<TPoint_Value> held = distinct_positions(points);
  std::unique_ptr<TQTree> clone = TQTree::Clone(tree);

  std::mt19937 generator(11);
  std::uniform_real_distribution<double> position(-5, 65);
  TXYNodeArray found, from_clone;
  for (int query = 0; query < 300; ++query) {
    // Half the queries sit on lattice points, where ties are the rule.
    const TXY at = query % 2 ? TXY{std::round(position(generator)), std::round(position(generator))}
                             : TXY{position(generator), position(generator)};
    std::vector<double> distances;
    for (const TPoint_Value& p : held) distances.push_back(QTree_XY_Distance(at, {p.x, p.y}));
    std::vector<double> sorted = distances;
    std::sort(sorted.begin(), sorted.end());

    const int k = 1 + query % 20;
    ASSERT_EQ(tree.FindPoints(k, at, found), k);
    for (int i = 0; i < k; ++i) {
      EXPECT_EQ(found[i].Distance, sorted[i]) << query << " " << i;
      // Each found entry is a held point with its averaged value.
      const auto it = std::find_if(held.begin(), held.end(), [&](const TPoint_Value& p) {
        return p.x == found[i].XY.x && p.y == found[i].XY.y;
      });
      ASSERT_NE(it, held.end());
      // Repeats added after their leaf split average with every earlier value.
      EXPECT_EQ(found[i].Z, it->z);
    }
    clone->FindPoints(k, at, from_clone);
    ASSERT_EQ(from_clone.size(), found.size());
    for (int i = 0; i < k; ++i) EXPECT_EQ(from_clone[i].XY.x, found[i].XY.x);

    const double radius = query % 7;
    const long expected = std::count_if(distances.begin(), distances.end(), [&](double d) { return d <= radius; });
    EXPECT_EQ(tree.RadiusFind(at, radius, found), expected) << query;
    for (const TXYNode& node : found) EXPECT_LE(node.Distance, radius);
  }
}

TEST(quadtree, repeated_positions_average_and_outside_points_are_counted) {
  TQTree tree(QTree_Make_Rect(0, 10, 10, 0));
  TXYNodeArray found;
  EXPECT_EQ(tree.FindPoints(3, {1, 1}, found), 0);
  EXPECT_EQ(tree.Print(), std::vector<std::string>{"Empty"});
  EXPECT_TRUE(tree.AddPoint({2, 2}, 1));
  EXPECT_TRUE(tree.AddPoint({2, 2}, 3));
  // Outside, or with no numeric position: refused and counted, never found.
  EXPECT_FALSE(tree.AddPoint({11, 2}, 50));
  EXPECT_FALSE(tree.AddPoint({std::nan(""), 2}, 50));
  EXPECT_EQ(tree.Points_Outside(), 2);
  const std::vector<double> xs = {1, 12, std::nan(""), 10}, ys = {1, 1, 1, 0};
  EXPECT_EQ(QTree_Points_Outside(tree.Bounds, xs, ys), 2);
  const std::vector<double> zs = {0, 0, 0, 0};
  tree.AddPoints(xs, ys, zs);
  EXPECT_EQ(tree.Points_Outside(), 4);
  TQTree clean(QTree_Make_Rect(0, 10, 10, 0));
  EXPECT_TRUE(clean.AddPoint({5, 5}, 8));  // on both dividing lines of the root: south-west
  clean.AddPoint({2, 2}, 1);
  clean.AddPoint({2, 2}, 3);
  ASSERT_EQ(clean.FindPoints(5, {2, 2}, found), 2);
  EXPECT_EQ(found[0].Z, 2);
  EXPECT_EQ(found[0].Distance, 0);
  EXPECT_EQ(found[1].Z, 8);
  EXPECT_EQ(clean.RadiusFind({2, 2}, 0, found), 1);
  EXPECT_EQ(tree.RadiusFind({11, 2}, 0.5, found), 0);
  const std::vector<std::string> listing = clean.Print();
  ASSERT_GE(listing.size(), 5u);
  EXPECT_EQ(listing[0], "Parent");
  EXPECT_EQ(listing[1], "   NW=");
  EXPECT_EQ(listing[2], "   NE=");
  EXPECT_EQ(listing[3], "   SE=");
  EXPECT_EQ(listing[4], "   Parent");  // both points in the south-west quadrant
}

// Values added at one position are averaged over those that are values: a
// null (as a grid node beyond the data holds) or a NaN takes no part, and a
// position of nulls alone stays null. The tree, one point at a time or in a
// batch, and the buckets gridding reads beside it hold the same value.
TEST(quadtree, coincident_values_average_without_mixing_in_nulls) {
  const double null = -1E27, nan = std::nan("");
  const struct {
    const char* name;
    std::vector<double> values;
    double expected;  // null: the position holds no value
  } cases[] = {
      {"two values", {1, 3}, 2},          {"a value, then a null", {5, null}, 5},
      {"a null, then a value", {null, 5}, 5}, {"nulls only", {null, null}, null},
      {"a NaN and a value", {nan, 4}, 4}, {"three values among nulls", {4, null, 6, null, 8}, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The position shared, and one more point elsewhere so that the tree splits.
    std::vector<double> xs(c.values.size(), 3.0), ys(c.values.size(), 4.0), zs = c.values;
    xs.push_back(8), ys.push_back(8), zs.push_back(100);
    const TXYRect bounds = QTree_Make_Rect(0, 10, 10, 0);
    TQTree one_by_one(bounds), batch(bounds);
    for (std::size_t k = 0; k < xs.size(); ++k) one_by_one.AddPoint({xs[k], ys[k]}, zs[k]);
    batch.AddPoints(xs, ys, zs);
    const TNearest_Buckets buckets(bounds, xs, ys, zs);
    TXYNodeArray found;
    TXYNode bucketed{};
    for (TQTree* tree : {&one_by_one, &batch}) {
      ASSERT_EQ(tree->FindPoints(1, {3, 4}, found), 1);
      if (c.expected == null)
        EXPECT_TRUE(Is_No_Data(found[0].Z)) << found[0].Z;
      else
        EXPECT_EQ(found[0].Z, c.expected);
    }
    ASSERT_EQ(buckets.Nearest(3, 4, bucketed), TNearest_Buckets::TAnswer::Found);
    if (c.expected == null)
      EXPECT_TRUE(Is_No_Data(bucketed.Z)) << bucketed.Z;
    else
      EXPECT_EQ(bucketed.Z, c.expected);
  }
}

TEST(quadtree, equal_distances_keep_the_order_in_which_the_search_meets_them) {
  TQTree tree(QTree_Make_Rect(0, 8, 8, 0));
  // Around (4, 4): the south-west point lies in the search point's own
  // quadrant and is met first, then NW, NE, SE.
  tree.AddPoint({6, 6}, 1);  // NE
  tree.AddPoint({2, 6}, 2);  // NW
  tree.AddPoint({6, 2}, 3);  // SE
  tree.AddPoint({2, 2}, 4);  // SW
  TXYNodeArray found;
  ASSERT_EQ(tree.FindPoints(3, {4, 4}, found), 3);
  EXPECT_EQ(found[0].Z, 4);
  EXPECT_EQ(found[1].Z, 2);
  EXPECT_EQ(found[2].Z, 1);
}

// Many points at once make the same tree as one at a time, and the single
// nearest search and the buckets give what FindPoints(1) gives, ties and
// repeated positions included.
TEST(quadtree, batch_insertion_single_nearest_and_buckets_agree_with_the_list_search) {
  struct TCase {
    const char* name;
    std::vector<TPoint_Value> points;
    double low, high;  // query range
    int least_decided;   // of 2000 queries, answered by the buckets alone
  };
  std::vector<TCase> cases;
  cases.push_back({"lattice with ties and repeats", lattice_points(3000, 60, 5), -5, 65, 500});
  {
    std::mt19937 generator(3);
    std::uniform_real_distribution<double> u(0, 1000);
    std::vector<TPoint_Value> random;
    for (int i = 0; i < 5000; ++i) random.push_back({u(generator), u(generator), double(i)});
    cases.push_back({"random", random, -300, 1300, 1000});
  }
  {
    // Two tight clusters far apart: most nodes are far from every point.
    std::mt19937 generator(9);
    std::normal_distribution<double> n(0, 1);
    std::vector<TPoint_Value> clusters;
    for (int i = 0; i < 2000; ++i) clusters.push_back({(i % 2 ? 900 : 100) + n(generator), 500 + n(generator), double(i)});
    cases.push_back({"clusters", clusters, 0, 1000, 0});
  }
  cases.push_back({"one point", {{5, 5, 7}}, 0, 10, 2000});
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [xs, ys, zs, bounds] = Columns_Of(c.points);
    TQTree one_by_one(bounds), batch(bounds);
    for (const TPoint_Value& p : c.points) one_by_one.AddPoint({p.x, p.y}, p.z);
    batch.AddPoints(xs, ys, zs);
    ASSERT_EQ(batch.Print(), one_by_one.Print());
    const TNearest_Buckets buckets(bounds, xs, ys, zs);
    EXPECT_EQ(buckets.Position_Count(), batch.Point_Count());

    std::mt19937 generator(17);
    std::uniform_real_distribution<double> position(c.low, c.high);
    TXYNodeArray listed, batch_listed;
    TXYNode single{}, bucketed{}, previous{};
    bool have_previous = false;
    int decided = 0, decided_k = 0;
    TXYNodeArray k_found;
    for (int query = 0; query < 2000; ++query) {
      const TXY at = query % 2 ? TXY{std::round(position(generator)), std::round(position(generator))}
                               : TXY{position(generator), position(generator)};
      ASSERT_EQ(one_by_one.FindPoints(1, at, listed), 1);
      ASSERT_EQ(batch.FindPoints(1, at, batch_listed), 1);
      EXPECT_EQ(batch_listed[0].XY.x, listed[0].XY.x);
      EXPECT_EQ(batch_listed[0].Z, listed[0].Z);
      // A hint from an earlier answer only narrows the search.
      double hint = std::numeric_limits<double>::infinity();
      if (have_previous) {
        const double dx = previous.XY.x - at.x, dy = previous.XY.y - at.y;
        hint = dx * dx + dy * dy;
      }
      ASSERT_TRUE(batch.FindNearest(at, single, hint));
      EXPECT_EQ(single.XY.x, listed[0].XY.x) << query;
      EXPECT_EQ(single.XY.y, listed[0].XY.y) << query;
      EXPECT_EQ(single.Z, listed[0].Z);
      EXPECT_EQ(single.Distance, listed[0].Distance);
      previous = single;
      have_previous = true;
      const TNearest_Buckets::TAnswer answer = buckets.Nearest(at.x, at.y, bucketed);
      ASSERT_NE(answer, TNearest_Buckets::TAnswer::Empty);
      if (answer == TNearest_Buckets::TAnswer::Found) {
        ++decided;
        EXPECT_EQ(bucketed.XY.x, listed[0].XY.x) << query;
        EXPECT_EQ(bucketed.XY.y, listed[0].XY.y) << query;
        EXPECT_EQ(bucketed.Z, listed[0].Z);
      }
      // The k nearest, where the buckets decide, are the list search's in its order.
      const int k = 1 + query % 24;
      one_by_one.FindPoints(k, at, listed);
      if (buckets.Nearest_K(at.x, at.y, k, k_found) == TNearest_Buckets::TAnswer::Found) {
        ++decided_k;
        ASSERT_EQ(k_found.size(), listed.size()) << query;
        for (std::size_t i = 0; i < listed.size(); ++i) {
          EXPECT_EQ(k_found[i].XY.x, listed[i].XY.x) << query << " " << i;
          EXPECT_EQ(k_found[i].XY.y, listed[i].XY.y) << query << " " << i;
          EXPECT_EQ(k_found[i].Distance, listed[i].Distance);
          EXPECT_EQ(k_found[i].Z, listed[i].Z);
        }
      }
    }
    // Where points are spread, the buckets carry the load.
    EXPECT_GE(decided, c.least_decided);
    EXPECT_GE(decided_k, c.least_decided / 4);
  }
  const std::vector<double> none;
  EXPECT_EQ(TNearest_Buckets(QTree_Make_Rect(0, 1, 1, 0), none, none, none).Nearest(0, 0, *std::make_unique<TXYNode>()),
            TNearest_Buckets::TAnswer::Empty);
}

// The k nearest from the buckets against every position sorted by distance
// (position minus query, as the searches compute it): an answer the buckets
// give is the first k in order, and where two of the first k + 1 distances
// are equal (the tree's search order would decide) they give none. Lattice
// positions with integer and half-integer queries tie often; the irregular
// set ties where a query is equally far from two of its points.
TEST(quadtree, k_nearest_from_buckets_are_the_sorted_first_k_and_ties_are_left_undecided) {
  struct TCase {
    const char* name;
    std::vector<TPoint_Value> points;
    double low, high, step;  // queries: low + step * random integer, up to high
    int least_ties, least_found;
  };
  std::mt19937 spread(23);
  std::uniform_real_distribution<double> anywhere(0, 500);
  std::vector<TPoint_Value> irregular;
  for (int i = 0; i < 3000; ++i) irregular.push_back({anywhere(spread), anywhere(spread), double(i % 97)});
  const std::vector<TCase> cases{{"lattice", distinct_positions(lattice_points(2500, 60, 3)), -3, 63, 0.5, 50, 20},
                                 {"irregular", irregular, -10, 510, 0.25, 0, 1000}};
  for (const TCase& c : cases) {
    const auto [xs, ys, zs, bounds] = Columns_Of(c.points);
    const TNearest_Buckets buckets(bounds, xs, ys, zs);
    std::mt19937 generator(41);
    std::uniform_int_distribution<int> place(0, static_cast<int>((c.high - c.low) / c.step));
    int found_count = 0, tie_count = 0;
    TXYNodeArray found;
    std::vector<std::pair<double, std::size_t>> sorted(c.points.size());
    for (int query = 0; query < 1500; ++query) {
      const double px = c.low + c.step * place(generator), py = c.low + c.step * place(generator);
      const int k = 1 + query % 30;
      for (std::size_t i = 0; i < c.points.size(); ++i) {
        const double dx = c.points[i].x - px, dy = c.points[i].y - py;
        sorted[i] = {std::sqrt(dx * dx + dy * dy), i};
      }
      std::sort(sorted.begin(), sorted.end());
      bool tie = false;
      for (int m = 1; m <= k && m < static_cast<int>(sorted.size()); ++m) tie = tie || sorted[m].first == sorted[m - 1].first;
      tie_count += tie;
      const TNearest_Buckets::TAnswer answer = buckets.Nearest_K(px, py, k, found);
      if (tie) {
        EXPECT_EQ(answer, TNearest_Buckets::TAnswer::Undecided) << c.name << " " << query;
        continue;
      }
      if (answer != TNearest_Buckets::TAnswer::Found) continue;
      ++found_count;
      ASSERT_EQ(found.size(), static_cast<std::size_t>(k)) << c.name << " " << query;
      for (int m = 0; m < k; ++m) {
        const TPoint_Value& expected = c.points[sorted[m].second];
        EXPECT_EQ(found[m].XY.x, expected.x) << c.name << " " << query << " " << m;
        EXPECT_EQ(found[m].XY.y, expected.y) << c.name << " " << query << " " << m;
        EXPECT_EQ(found[m].Z, expected.z);
        EXPECT_EQ(found[m].Distance, sorted[m].first);
      }
    }
    // Ties are met where the case makes them, and elsewhere the buckets decide.
    EXPECT_GE(tie_count, c.least_ties) << c.name;
    EXPECT_GE(found_count, c.least_found) << c.name;
  }
}

TEST(quadtree, buckets_built_on_several_threads_equal_those_built_on_one) {
  // Enough points for the build to split into parts, with repeated
  // positions (values averaged), points outside the bounds and not finite.
  std::mt19937 generator(5);
  std::uniform_real_distribution<double> u(0, 700);
  std::vector<double> xs, ys, zs;
  for (int i = 0; i < 260000; ++i) {
    const bool repeat = i % 3 == 0;
    xs.push_back(repeat ? std::round(u(generator) / 7) : u(generator));
    ys.push_back(repeat ? std::round(u(generator) / 7) : u(generator));
    zs.push_back(i % 1000);
  }
  xs[10] = std::numeric_limits<double>::quiet_NaN();
  xs[20] = 900;
  const TXYRect bounds = QTree_Make_Rect(0, 700, 700, 0);
  const TNearest_Buckets one(bounds, xs, ys, zs, 1);
  TXYNodeArray a, b;
  for (const int threads : {2, 3, 4, 7}) {
    const TNearest_Buckets many(bounds, xs, ys, zs, threads);
    ASSERT_EQ(many.Position_Count(), one.Position_Count()) << threads;
    std::mt19937 queries(11);
    std::uniform_real_distribution<double> q(-20, 120);
    for (int query = 0; query < 3000; ++query) {
      const double px = query % 2 ? q(queries) * 7 : std::round(q(queries)), py = q(queries) * (query % 2 ? 7 : 1);
      const int k = 1 + query % 20;
      const auto answer = one.Nearest_K(px, py, k, a);
      ASSERT_EQ(many.Nearest_K(px, py, k, b), answer) << threads << " " << query;
      ASSERT_EQ(a.size(), b.size());
      for (std::size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i].XY.x, b[i].XY.x);
        ASSERT_EQ(a[i].XY.y, b[i].XY.y);
        ASSERT_EQ(a[i].Z, b[i].Z);
        ASSERT_EQ(a[i].Distance, b[i].Distance);
      }
    }
  }
}

TEST(quadtree, buckets_of_crowded_and_uneven_sets_do_not_depend_on_the_thread_count) {
  // The parts of a threaded build own runs of buckets: sets where most runs
  // are empty and a few buckets hold thousands of points, each repeated
  // position averaged in the given order (values chosen so that another
  // order would round differently).
  struct TSet {
    const char* name;
    std::vector<double> x, y, z;
  };
  std::vector<TSet> sets;
  {
    TSet crowded{"three positions repeated 40,000 times and a far corner", {}, {}, {}};
    const double values[] = {1E16, 1, -1E16, 3, 0.1};
    for (int i = 0; i < 120000; ++i) {
      const int at = i % 3;
      crowded.x.push_back(at == 2 ? 1000 : 1 + at * 0.5);
      crowded.y.push_back(at == 2 ? 1000 : 1);
      crowded.z.push_back(values[(i / 3) % 5] + at);
    }
    sets.push_back(crowded);
  }
  {
    TSet line{"a line of points, every tenth repeated", {}, {}, {}};
    std::mt19937 generator(3);
    std::uniform_real_distribution<double> u(0, 5000);
    for (int i = 0; i < 150000; ++i) {
      const double t = i % 10 == 0 ? std::round(u(generator)) : u(generator);
      line.x.push_back(t);
      line.y.push_back(2 * t + 7);
      line.z.push_back(std::sin(i) * 1E8);
    }
    sets.push_back(line);
  }
  for (const TSet& set : sets) {
    SCOPED_TRACE(set.name);
    const auto [x_low, x_high] = std::minmax_element(set.x.begin(), set.x.end());
    const auto [y_low, y_high] = std::minmax_element(set.y.begin(), set.y.end());
    const TXYRect bounds = QTree_Make_Rect(*x_low, *y_high, *x_high, *y_low);
    TQTree tree(bounds);
    tree.AddPoints(set.x, set.y, set.z);
    const TNearest_Buckets one(bounds, set.x, set.y, set.z, 1);
    ASSERT_EQ(one.Position_Count(), tree.Point_Count());
    TXYNodeArray a, b, listed;
    for (const int threads : {2, 4, 7}) {
      const TNearest_Buckets many(bounds, set.x, set.y, set.z, threads);
      ASSERT_EQ(many.Position_Count(), one.Position_Count()) << threads;
      // At points of the set (repeated positions included) and between them.
      for (std::size_t i = 0; i < set.x.size(); i += 997) {
        const double px = set.x[i] + (i % 2 ? 0.25 : 0), py = set.y[i];
        const int k = 1 + static_cast<int>(i % 5);
        const auto answer = one.Nearest_K(px, py, k, a);
        ASSERT_EQ(many.Nearest_K(px, py, k, b), answer) << threads << " " << i;
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t m = 0; m < a.size(); ++m) {
          ASSERT_EQ(a[m].XY.x, b[m].XY.x);
          ASSERT_EQ(a[m].XY.y, b[m].XY.y);
          ASSERT_EQ(a[m].Z, b[m].Z) << threads << " " << i;
        }
        // Where the buckets decide, they agree with the tree, whose
        // averages follow the given order.
        if (answer != TNearest_Buckets::TAnswer::Found) continue;
        tree.FindPoints(k, {px, py}, listed);
        ASSERT_EQ(listed.size(), a.size());
        for (std::size_t m = 0; m < a.size(); ++m) ASSERT_EQ(listed[m].Z, a[m].Z) << i;
      }
    }
  }
}

// Look-ups along the rows of a lattice of nodes, each carrying the trail of
// the one before (as the gridding workers do), answer exactly as look-ups
// without a trail: the same kind of answer, and where found the same
// positions, distances and values in the same order, which are the tree's.
// The sets make the trail's bound hard to keep: equal distances everywhere
// on a lattice, repeated positions, crowded clusters with wide empty gaps,
// points on a line, buckets built on threads (rows of buckets not in one
// run of positions), and nodes reaching well past the points on every side.
TEST(quadtree, k_nearest_along_lattice_rows_with_a_trail_are_those_without) {
  struct TCase {
    const char* name;
    std::vector<TPoint_Value> points;
    std::int32_t threads;
    double x0, y0, step;  // nodes x0 + step * column, y0 + step * row
    int columns, rows;
  };
  std::vector<TCase> cases;
  std::mt19937 generator(29);
  std::uniform_real_distribution<double> u(0, 1000);
  {
    std::vector<TPoint_Value> spread;
    for (int i = 0; i < 3000; ++i) spread.push_back({u(generator), u(generator), double(i)});
    cases.push_back({"spread", spread, 1, -150, -150, 13, 100, 100});
  }
  {
    std::vector<TPoint_Value> lattice;
    for (int x = 0; x <= 40; ++x)
      for (int y = 0; y <= 40; ++y) lattice.push_back({double(x), double(y), double(x * 41 + y)});
    cases.push_back({"full lattice, nodes on it and half way", lattice, 1, -3, -3, 0.5, 93, 93});
  }
  {
    // Each position two or three times, values averaged.
    std::vector<TPoint_Value> repeated;
    for (int i = 0; i < 1500; ++i) {
      const double x = std::round(u(generator) / 4) * 4, y = std::round(u(generator) / 4) * 4;
      for (int r = 0; r < 2 + i % 2; ++r) repeated.push_back({x, y, double(i * 3 + r) * 0.1});
    }
    cases.push_back({"repeated positions on a coarse lattice", repeated, 1, -40, -40, 8, 136, 136});
  }
  {
    std::normal_distribution<double> n(0, 6);
    std::vector<TPoint_Value> clusters;
    for (int i = 0; i < 3000; ++i) {
      const double cx = i % 3 == 0 ? 100 : i % 3 == 1 ? 500 : 900, cy = i % 3 == 2 ? 150 : 800;
      clusters.push_back({cx + n(generator), cy + n(generator), double(i)});
    }
    cases.push_back({"three clusters", clusters, 1, 0, 0, 4, 250, 250});
  }
  {
    std::vector<TPoint_Value> line;
    for (int i = 0; i < 3000; ++i) {
      const double t = u(generator);
      line.push_back({t, 0.5 * t + 3, double(i)});
    }
    cases.push_back({"a line", line, 1, -50, -50, 7, 160, 90});
  }
  {
    // Every fifth point repeats the one before: merged repeats end a part's
    // positions before the next part's begin.
    std::vector<TPoint_Value> many;
    for (int i = 0; i < 40000; ++i)
      many.push_back(i % 5 == 4 ? TPoint_Value{many.back().x, many.back().y, double(i % 13)}
                                : TPoint_Value{u(generator), u(generator), double(i % 251)});
    cases.push_back({"built on threads, with repeats", many, 3, -20, -20, 5.5, 190, 190});
  }
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [xs, ys, zs, bounds] = Columns_Of(c.points);
    TQTree tree(bounds);
    tree.AddPoints(xs, ys, zs);
    const TNearest_Buckets buckets(bounds, xs, ys, zs, c.threads);
    int decided = 0;
    for (const int k : {1, 5, 16, 63, 64}) {
      SCOPED_TRACE(k);
      TNearest_Buckets::TTrail trail;
      TXYNodeArray walked, trailed, listed;
      int found_count = 0;
      for (int row = 0; row < c.rows; ++row)
        for (int column = 0; column < c.columns; ++column) {
          const double px = c.x0 + c.step * column, py = c.y0 + c.step * row;
          const auto answer = buckets.Nearest_K(px, py, k, walked);
          ASSERT_EQ(buckets.Nearest_K(px, py, k, trailed, trail), answer) << px << " " << py;
          ASSERT_EQ(trailed.size(), walked.size()) << px << " " << py;
          for (std::size_t m = 0; m < walked.size(); ++m) {
            ASSERT_EQ(trailed[m].XY.x, walked[m].XY.x) << px << " " << py << " " << m;
            ASSERT_EQ(trailed[m].XY.y, walked[m].XY.y) << px << " " << py << " " << m;
            ASSERT_EQ(trailed[m].Distance, walked[m].Distance);
            ASSERT_EQ(trailed[m].Z, walked[m].Z);
          }
          if (answer != TNearest_Buckets::TAnswer::Found) continue;
          ++found_count;
          tree.FindPoints(k, {px, py}, listed);
          ASSERT_EQ(listed.size(), trailed.size()) << px << " " << py;
          for (std::size_t m = 0; m < listed.size(); ++m) {
            ASSERT_EQ(trailed[m].XY.x, listed[m].XY.x) << px << " " << py << " " << m;
            ASSERT_EQ(trailed[m].XY.y, listed[m].XY.y) << px << " " << py << " " << m;
            ASSERT_EQ(trailed[m].Distance, listed[m].Distance);
            ASSERT_EQ(trailed[m].Z, listed[m].Z);
          }
        }
      // Above the largest count a look-up lists, none is decided.
      if (k > 63) {
        EXPECT_EQ(found_count, 0);
      }
      decided += found_count;
    }
    // Every set has nodes the buckets decide.
    EXPECT_GT(decided, 0);
  }
}

TEST(neighbour_queues, insertion_rules) {
  TXYDistanceQueue queue(2, {0, 0});
  EXPECT_EQ(queue.List[1].Distance, 1E300);
  EXPECT_TRUE(queue.Insert({1, 0}, 10, 1));
  EXPECT_TRUE(queue.Insert({0, 1}, 20, 1));  // after the equal one
  EXPECT_FALSE(queue.Insert({0, 2}, 30, 1));
  EXPECT_TRUE(queue.Insert({0, 0.5}, 40, 0.5));
  EXPECT_EQ(queue.Count(), 2);
  EXPECT_EQ(queue.List[0].Z, 40);
  EXPECT_EQ(queue.List[1].Z, 10);

  TXYRadiusQueue radius({0, 0}, 2);
  EXPECT_TRUE(radius.Insert({1, 1}, 2, 5));
  EXPECT_FALSE(radius.Insert({3, 3}, 2.5, 6));
  EXPECT_EQ(radius.Count(), 1);

  TXYZRadiusQueue cube({0, 0, 0}, 5);
  EXPECT_TRUE(cube.InsertXYZg({1, 0, 0}, 1, 1));
  EXPECT_TRUE(cube.InsertXYZg({0, 0, 0}, 2, 0));  // coincides: to the front
  EXPECT_FALSE(cube.InsertXYZg({2, 0, 0}, 3, 2));  // and nothing after it
  EXPECT_EQ(cube.Count(), 2);
  EXPECT_EQ(cube.GetPoint(0).G, 2);

  TXYZDistanceQueue nearest(2, {0, 0, 0});
  EXPECT_TRUE(nearest.Insert({3, 0, 0}, 1, 3));
  EXPECT_TRUE(nearest.Insert({1, 0, 0}, 2, 1));
  EXPECT_TRUE(nearest.Insert({2, 0, 0}, 3, 2));
  EXPECT_EQ(nearest.List[1].G, 3);
  EXPECT_TRUE(Point_In_Rect_Margin({-1, 5}, QTree_Make_Rect(0, 4, 4, 0), 1));
  EXPECT_FALSE(Point_In_Cube_Margin({0, 0, 3}, QTree_Make_Cube(0, 0, 0, 1, 1, 1), 1.5));
}

TEST(fault_triangles, segments_cross_triangles_within_their_length) {
  TFault_Triangle_List faults;
  EXPECT_FALSE(faults.Intersects({0, 0, 0}, {10, 0, 0}));
  faults.Add({5, -10, -10}, {5, 10, -10}, {5, 0, 10});  // vertical, at x = 5
  EXPECT_TRUE(faults.Intersects({0, 0, 0}, {10, 0, 0}));
  EXPECT_FALSE(faults.Intersects({0, 0, 0}, {4, 0, 0}));
  EXPECT_FALSE(faults.Intersects({1, 1, 1}, {1, 1, 1}));
  EXPECT_TRUE(faults.Intersects({10, 1, 2}, {0, 1, 2}));

  EXPECT_EQ(Fault_Weighted_Distance({0, 0, 0}, {10, 0, 0}, &faults), 100);
  EXPECT_EQ(Fault_Weighted_Distance({0, 0, 0}, {10, 0, 0}, nullptr), 10);
}

class FaultFileTest : public ov_test::ModelingTest {};

TEST_F(FaultFileTest, fault_file_round_trips_and_shifts_by_a_grid) {
  TFault_Triangle_List faults;
  faults.Add({0, 0, 5}, {10, 0, 6}, {0, 10, 7});
  faults.Add({1, 2, 3}, {4, 5, 6}, {7, 8, 9});
  faults.Save_To_File(path("faults.bin"));
  EXPECT_EQ(std::filesystem::file_size(path("faults.bin")), 144u);
  TFault_Triangle_List loaded;
  ASSERT_TRUE(loaded.Load_From_File(path("faults.bin")));
  ASSERT_EQ(loaded.List.size(), 2u);
  EXPECT_EQ(loaded.List[1].V3.Z, 9);
  EXPECT_FALSE(loaded.Load_From_File(path("none.bin")));
  EXPECT_EQ(box_messages(), std::vector<std::string>{"Error: Fault file (" + path("none.bin") + ") does not exist."});

  TGrd grid;  // nodes at x, y = 0 and 10; only (0, 0) and (10, 10) defined
  grid.AllocateNewGrid(blok_type{0, 10, 10, 2, 0, 10, 10, 2});
  grid.Save_Node(0, 0, 1);
  grid.Save_Node(1, 0, No_Data_Value);
  grid.Save_Node(0, 1, No_Data_Value);
  grid.Save_Node(1, 1, 4);
  ASSERT_TRUE(grid.Save(path("shift.OvGrd")));
  ASSERT_TRUE(faults.Offset_Based_On_Grid(path("shift.OvGrd")));
  EXPECT_EQ(faults.List[0].V1.Z, 4);  // node (0, 0)
  EXPECT_EQ(faults.List[0].V2.Z, 5);  // (1, 0) is null: nearest defined is (0, 0), found first
  EXPECT_EQ(faults.List[1].V3.Z, 5);  // beyond the lattice: (1, 1)
  EXPECT_FALSE(faults.Offset_Based_On_Grid(path("missing.OvGrd")));
}

}  // namespace
