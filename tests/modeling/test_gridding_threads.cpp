#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "core/ranges.h"
#include "gridding_fixture.h"
#include "gridding_reference.h"
#include "modeling/gridding/geostat.h"
#include "core/ov_memory_stream.h"
#include "modeling/grid/triangulation.h"
#include "modeling/gridding/gridding_threads.h"
#include "modeling/gridding/interpolation_methods.h"
#include "modeling/gridding/inverse_square_sums.h"
#include "support/busy_pool.h"

namespace ov_test {
namespace {

TGrd lattice(double x0, double y0, double spacing, int nx, int ny) {
  TGrd grid;
  grid.X_Min = x0;
  grid.Y_Min = y0;
  grid.x_spacing = grid.y_spacing = spacing;
  grid.X_Nodes = nx;
  grid.Y_Nodes = ny;
  return grid;
}

// The search and the worker count as a gridding command hands them over.
TGridding_Options search_options(int processors, int inverse_points = 0) {
  TGridding_Options options;
  options.NUMBER_PROCESSORS = processors;
  options.INVERSE_POINTS = inverse_points;
  return options;
}

// A point without a numeric position has no place in the searches: it is
// left out of the gridding, and the run says how many were, instead of
// dropping it without a word. The others grid as ever.
TEST_F(GriddingTest, points_without_a_position_are_left_out_and_counted) {
  auto points = random_points(40, 100, 80, 3, [](double x, double y) { return x + y; });
  points.push_back({std::nan(""), 10, 5});
  const TParticles set = make_points(points);
  TGrd grid = lattice(0, 0, 10, 11, 9);
  ASSERT_TRUE(inverse_distance(grid, set, path("idw.OvGrd"), search_options(2, 8), 2));
  const std::vector<std::string> lines = safe_face.lines;
  EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                         [](const std::string& line) {
                           return line.find("1 of 41 points have a position outside") != std::string::npos;
                         }),
            lines.end());
  const TGrd result = load_grid(path("idw.OvGrd"));
  points.pop_back();
  EXPECT_NEAR(result.data[5][4], idw(nearest(points, result.X_Global(5), result.Y_Global(4), 8), 2), 1E-9);
}

TEST_F(GriddingTest, inverse_distance_matches_brute_force_for_each_exponent) {
  const auto points = random_points(200, 100, 80, 7, [](double x, double y) { return std::sin(x / 9) * 20 + y; });
  const TParticles set = make_points(points);
  // 8 points, with three exponents; 100 (a long neighbour list); every point.
  for (const auto& [n, exponent] : std::vector<std::pair<int, double>>{{8, 2}, {8, 0}, {8, 1.5}, {100, 2}, {200, 1}, {200, 2}}) {
    TGrd grid = lattice(-5, -5, 5, 23, 19);
    ASSERT_TRUE(inverse_distance(grid, set, path("idw.OvGrd"), search_options(3, n), exponent));
    const TGrd result = load_grid(path("idw.OvGrd"));
    for (int x = 0; x < result.X_Nodes; ++x)
      for (int y = 0; y < result.Y_Nodes; ++y)
        ASSERT_NEAR(result.data[x][y], idw(nearest(points, result.X_Global(x), result.Y_Global(y), n), exponent), 1E-9)
            << n << " " << exponent << " " << x << " " << y;
  }
}

TEST_F(GriddingTest, sector_search_counts_a_boundary_point_in_both_sectors_and_leaves_empty_searches_null) {
  // Node (0, 0); four sectors of 90 degrees; two points per sector; radius 10.
  // (3, 0) lies on the boundary azimuth 90 of sectors 0 and 1.
  const std::vector<TXYZ> points = {{0, 5, 10}, {3, 0, 20}, {-4, -4, 50}, {20, 0, 99}};
  const TParticles set = make_points(points);
  TGridding_Options options = search_options(2);
  options.SECTOR_SEARCH = true;
  options.POINTS_PER_SECTOR = 2;
  options.TOTAL_SECTORS = 4;
  options.SECTOR_DIST_TYPE = false;
  options.SECTOR_UNITS_RADIUS = 10;
  TGrd grid = lattice(0, 0, 1, 1, 1);
  ASSERT_TRUE(inverse_distance(grid, set, path("sector.OvGrd"), options, 1));
  const double d4 = std::sqrt(32.0);
  const double expected = (2 * 20 / 3.0 + 10 / 5.0 + 50 / d4) / (2 / 3.0 + 1 / 5.0 + 1 / d4);
  EXPECT_NEAR(load_grid(path("sector.OvGrd")).data[0][0], expected, 1E-12);

  // No point within the radius, or no slot per sector: a null node.
  options.SECTOR_UNITS_RADIUS = 0.5;
  ASSERT_TRUE(inverse_distance(grid, set, path("sector.OvGrd"), options, 1));
  EXPECT_TRUE(Is_No_Data(load_grid(path("sector.OvGrd")).data[0][0]));
  // The radius as a percentage of the lattice's extent (one node of spacing
  // 1: a diagonal of 1.414): 500% reaches the same three points, not (20, 0).
  options.SECTOR_DIST_TYPE = true;
  options.SECTOR_PERCENT_RADIUS = 500;
  ASSERT_TRUE(inverse_distance(grid, set, path("sector.OvGrd"), options, 1));
  EXPECT_NEAR(load_grid(path("sector.OvGrd")).data[0][0], expected, 1E-12);
}

TEST_F(GriddingTest, kriging_matches_the_system_solved_directly) {
  const auto points =
      random_points(120, 100, 100, 11, [](double x, double y) { return x * 0.3 + std::cos(y / 15) * 8; });
  const TParticles set = make_points(points);
  TGeoStat geostat;
  geostat.Load_Particles(set);
  const std::vector<std::pair<int, TVariogram_Rec>> models = {{6, {"", 0.5, 10, 120, 30, 60, 35, 0}},
                                                              {0, {"", 0, 8, 90, 0, 40, 40, 0}},
                                                              {3, {"", 0.01, 5, 45, 135, 50, 20, 0}}};
  for (const auto& [type, model] : models) {
    geostat.Variograms[static_cast<std::size_t>(type)] = model;
    TGrd grid = lattice(2, 3, 7, 14, 13);
    ASSERT_TRUE(krig_grid(grid, set, geostat, path("krig.OvGrd"), search_options(4), 10,
                          static_cast<TVariogram_Model>(type)));
    const TGrd result = load_grid(path("krig.OvGrd"));
    for (int x = 0; x < result.X_Nodes; ++x)
      for (int y = 0; y < result.Y_Nodes; ++y) {
        const double gx = result.X_Global(x), gy = result.Y_Global(y);
        ASSERT_NEAR(result.data[x][y], krige(model, type, nearest(points, gx, gy, 10), gx, gy), 1E-8)
            << type << " " << x << " " << y;
      }
  }
}

TEST_F(GriddingTest, one_thread_and_many_threads_write_identical_grids) {
  const auto points = random_points(500, 100, 100, 3, [](double x, double y) { return x * y / 100; });
  const TParticles set = make_points(points);
  TGeoStat geostat;
  geostat.Load_Particles(set);
  geostat.Variograms[6] = {"", 0.2, 5, 90, 0, 50, 50, 0};
  for (const int n : {1, 5}) {
    TGrd a = lattice(0, 0, 2.5, 41, 37), b = lattice(0, 0, 2.5, 41, 37);
    ASSERT_TRUE(inverse_distance(a, set, path("idw" + std::to_string(n) + ".OvGrd"), search_options(n, 12), 2));
    ASSERT_TRUE(krig_grid(b, set, geostat, path("krig" + std::to_string(n) + ".OvGrd"), search_options(n), 16,
                          Spherical_With_Nugget));
  }
  EXPECT_EQ(file_bytes(path("idw1.OvGrd")), file_bytes(path("idw5.OvGrd")));
  EXPECT_EQ(file_bytes(path("krig1.OvGrd")), file_bytes(path("krig5.OvGrd")));
}

TEST_F(GriddingTest, inverse_distance_over_every_point_is_the_same_on_any_thread_count_and_exact_to_rounding) {
  // Point counts that leave 0, 1, 31 points after the last block of
  // thirty-two, fewer points than one block, nodes on points, and points as
  // far off as a coordinate may lie (5E25: squares of 1E52 meet those of a
  // few units in one shared division): each node is the plain sums' value
  // to rounding, the first of the nearest points where one is within 1E-7
  // of it, and the same bits on one thread and on five.
  struct TCase {
    int count;
    int far_points;
  };
  for (const TCase& c : {TCase{224, 0}, TCase{225, 0}, TCase{223, 0}, TCase{7, 0}, TCase{64, 24}}) {
    auto points = random_points(c.count - 1 - c.far_points, 100, 80, 5 + c.count,
                                [](double x, double y) { return x * 7 - y * y / 50; });
    points.push_back({18, 27, 5});  // on node (2, 3)
    for (int k = 0; k < c.far_points; ++k) points.push_back({5E25 * (k + 1) / c.far_points, 40, 1000.0 + k});
    const TParticles set = make_points(points);
    std::vector<std::vector<double>> runs;
    for (const int threads : {1, 5}) {
      TGrd grid = lattice(0, 0, 9, 12, 10);
      ASSERT_TRUE(inverse_distance(grid, set, path("all.OvGrd"), search_options(threads, c.count), 2));
      runs.emplace_back();
      for (int x = 0; x < grid.X_Nodes; ++x)
        for (int y = 0; y < grid.Y_Nodes; ++y) {
          const double px = grid.X_Global(x), py = grid.Y_Global(y);
          long double s = 0, t = 0;
          double least = 1E300, at_least = 0;
          for (const TXYZ& p : points) {
            const long double dx = p.x - px, dy = p.y - py, squared = dx * dx + dy * dy;
            s += 1 / squared;
            t += p.z / squared;
            if (squared < least) least = static_cast<double>(squared), at_least = p.z;
          }
          const double value = grid.data[x][y];
          runs.back().push_back(value);
          if (least <= 1E-14)
            ASSERT_EQ(value, at_least) << c.count << " " << x << " " << y;
          else
            ASSERT_NEAR(value, static_cast<double>(t / s), 1E-12 * std::fabs(static_cast<double>(t / s)))
                << c.count << " " << threads << " " << x << " " << y;
        }
    }
    EXPECT_EQ(runs[0], runs[1]) << c.count;
  }
}

TEST(InverseSquareSums, blocks_and_the_last_points_sum_to_the_plain_sums_and_squares_out_of_range_are_flagged) {
  // 69 points: two blocks of thirty-two and five more; a point 1E-8 from
  // the node; then two points 1E100 away in one lane of a block, whose
  // squares would overflow the block's shared division.
  std::vector<double> x, y, z;
  for (int i = 0; i < 69; ++i) {
    x.push_back(std::sin(i * 1.7) * 50);
    y.push_back(std::cos(i * 0.9) * 40);
    z.push_back(i * 3.5 - 20);
  }
  const auto plain = [&](double px, double py, long double& s, long double& t) {
    s = t = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
      const long double dx = x[i] - px, dy = y[i] - py, d = dx * dx + dy * dy;
      s += 1 / d;
      t += z[i] / d;
    }
  };
  TInverse_Square_Row row;
  for (const double py : {3.25, -17.5}) {
    row.Prepare(x.data(), y.data(), x.size(), py);
    for (const double px : {0.5, 44.0, -60.0}) {
      const TInverse_Square_Sums sums = row.Sums(x.data(), z.data(), px);
      long double s = 0, t = 0;
      plain(px, py, s, t);
      EXPECT_TRUE(sums.in_range);
      EXPECT_GT(sums.least, 1E-14);
      EXPECT_NEAR(sums.sum, static_cast<double>(s), 1E-13 * static_cast<double>(s)) << px << " " << py;
      EXPECT_NEAR(sums.total / sums.sum, static_cast<double>(t / s), 1E-12 * std::fabs(static_cast<double>(t / s)));
    }
  }
  // Two nodes in one pass: each node's sums bit for bit as it gets alone.
  const auto same_as_alone = [&](double px0, double px1, const char* what) {
    const double px[2] = {px0, px1};
    TInverse_Square_Sums pair[2];
    row.Sums_Pair(x.data(), z.data(), px, pair);
    for (int k = 0; k < 2; ++k) {
      const TInverse_Square_Sums alone = row.Sums(x.data(), z.data(), px[k]);
      EXPECT_EQ(pair[k].in_range, alone.in_range) << what << " " << k;
      if (!alone.in_range) continue;  // the sums are not to be used then
      EXPECT_EQ(pair[k].sum, alone.sum) << what << " " << k;
      EXPECT_EQ(pair[k].total, alone.total) << what << " " << k;
      EXPECT_EQ(pair[k].least <= 1E-14, alone.least <= 1E-14) << what << " " << k;
    }
  };
  same_as_alone(0.5, 44.0, "apart from every point");
  x[20] = 7 + 1E-8;
  y[20] = 3.25;
  row.Prepare(x.data(), y.data(), x.size(), 3.25);
  const double dx = x[20] - 7;
  EXPECT_EQ(row.Sums(x.data(), z.data(), 7).least, dx * dx) << "the square of the point on the node, exactly";
  same_as_alone(7, -60.0, "a point on the first node");
  x[0] = x[8] = 1E100;
  row.Prepare(x.data(), y.data(), x.size(), 3.25);
  EXPECT_FALSE(row.Sums(x.data(), z.data(), 7).in_range);
  same_as_alone(0.5, 7, "squares out of range");
}


TEST_F(GriddingTest, kriging_equals_the_tree_search_node_for_node_with_ties_and_repeats) {
  // Points on a unit lattice (nodes halfway between them meet many equal
  // distances, which the tree's search order settles), a repeated position,
  // and nodes beyond the points.
  std::vector<TXYZ> points;
  for (int i = 0; i < 30; ++i)
    for (int j = 0; j < 20; ++j) points.push_back({double(i), double(j), std::sin(i * 0.7) * 10 + j});
  points.push_back({4, 4, 99});
  const TParticles set = make_points(points);
  TGeoStat geostat;
  geostat.Load_Particles(set);
  geostat.Variograms[6] = {"", 0.3, 6, 90, 0, 12, 12, 0};
  TQTree tree(QTree_Make_Rect(set.X3.Min, set.Y3.Max, set.X3.Max, set.Y3.Min));
  const auto n = static_cast<std::size_t>(set.Population);
  tree.AddPoints({set.X3.Dat.data(), n}, {set.Y3.Dat.data(), n}, {set.Z3.Dat.data(), n});
  for (const int processors : {1, 4}) {
    TGrd grid = lattice(-3.5, -2.5, 0.5, 75, 51), expected = lattice(-3.5, -2.5, 0.5, 75, 51);
    ASSERT_TRUE(krig_grid(grid, set, geostat, "", search_options(processors), 12, Spherical_With_Nugget));
    expected.AllocateNewGrid({-3.5, -3.5 + 74 * 0.5, 0.5, 75, -2.5, -2.5 + 50 * 0.5, 0.5, 51});
    TXYNodeArray found;
    std::vector<TXyzDist> neighbours;
    for (int x = 0; x < grid.X_Nodes; ++x)
      for (int y = 0; y < grid.Y_Nodes; ++y) {
        krig_node(expected, x, y, Spherical_With_Nugget, geostat, 12, tree, found, neighbours);
        ASSERT_EQ(grid.data[x][y], expected.data[x][y]) << processors << " " << x << " " << y;
      }
  }
}

TEST_F(GriddingTest, closest_point_equals_the_tree_search_node_for_node_with_ties_repeats_and_far_points) {
  // A unit lattice of points (nodes halfway between them meet equal
  // distances, which the tree's search order settles), a repeated position
  // (values averaged), points far beyond the nodes leaving empty buckets
  // between, and a node count across that no strip of columns divides.
  std::vector<TXYZ> points;
  for (int i = 0; i < 30; ++i)
    for (int j = 0; j < 20; ++j) points.push_back({double(i), double(j), std::sin(i * 0.7) * 10 + j});
  points.push_back({4, 4, 99});
  points.push_back({-40, 10, -7});
  points.push_back({80, 60, 13});
  const TParticles set = make_points(points);
  // The tree spans the points and the nodes (south edge -2.5), as the
  // gridding's does: its bounds decide its search order.
  TQTree tree(QTree_Make_Rect(-40, 60, 80, -2.5));
  const auto n = static_cast<std::size_t>(set.Population);
  tree.AddPoints({set.X3.Dat.data(), n}, {set.Y3.Dat.data(), n}, {set.Z3.Dat.data(), n});
  TGrd grid = lattice(-3.5, -2.5, 0.5, 75, 51);
  ASSERT_TRUE(closest_point(grid, set, "", TFault_Options{}));
  // Ties fall as the tree settles them when each node's search is bounded
  // by the previous node's point up its column.
  TXYNode found{};
  for (int x = 0; x < grid.X_Nodes; ++x)
    for (int y = 0; y < grid.Y_Nodes; ++y) {
      const double gx = grid.X_Global(x), gy = grid.Y_Global(y);
      double hint = std::numeric_limits<double>::infinity();
      if (y > 0) hint = (found.XY.x - gx) * (found.XY.x - gx) + (found.XY.y - gy) * (found.XY.y - gy);
      ASSERT_TRUE(tree.FindNearest({gx, gy}, found, hint));
      ASSERT_EQ(grid.data[x][y], found.Z) << x << " " << y;
    }
}

TEST_F(GriddingTest, triangulation_fill_on_many_threads_equals_one_thread_on_shared_edges) {
  // Lattice points with uneven heights: many nodes lie on edges and
  // vertices shared by several triangles, where the last triangle written wins.
  std::vector<TXYZ> points;
  for (int i = 0; i < 25; ++i)
    for (int j = 0; j < 18; ++j) points.push_back({double(i), double(j), double((i * 7 + j * 13) % 11)});
  const TParticles set = make_points(points);
  TOVMemoryStream stream("test", "triangles");
  Triangulate_Points(set, stream);
  std::vector<double> first;
  for (const int processors : {1, 3, 4, 64}) {
    TGrd grid = lattice(-1, -0.75, 0.25, 105, 80);
    ASSERT_TRUE(triangulation_grid(grid, stream, "", -5, false, TFault_Options{}, processors));
    std::vector<double> nodes;
    for (int x = 0; x < grid.X_Nodes; ++x)
      for (int y = 0; y < grid.Y_Nodes; ++y) nodes.push_back(grid.data[x][y]);
    if (first.empty()) {
      first = nodes;
      // Outside the network the default; on a vertex its height (the
      // triangulation nudges positions by a hair).
      EXPECT_EQ(grid.data[0][0], -5);
      EXPECT_NEAR(grid.data[4][3], double((0 * 7 + 0 * 13) % 11), 1E-3);
      EXPECT_NEAR(grid.data[8][7], double((1 * 7 + 1 * 13) % 11), 1E-3);
    } else {
      ASSERT_EQ(nodes, first) << processors;
    }
  }
}

TEST_F(GriddingTest, a_processor_count_beyond_the_machine_runs_on_the_usable_processors) {
  // One script line set the count far beyond the machine; the setting stays
  // in the Global INI, and every later run must still work.
  const int usable = Usable_Processor_Count();
  EXPECT_GE(usable, 1);
  EXPECT_LE(usable, static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u)));
  EXPECT_EQ(Gridding_Processor_Count(100000), usable);
  const TParticles set = make_points(random_points(50, 10, 10, 3, [](double x, double y) { return x + y; }));
  TGrd grid = lattice(0, 0, 1, 11, 11);
  ASSERT_TRUE(inverse_distance(grid, set, path("many.OvGrd"), search_options(100000, 8), 2));
  EXPECT_TRUE(shown("Creating " + std::to_string(usable) + " threads"));
}

TEST(gridding_workers, a_thread_that_cannot_start_stops_and_joins_the_started_ones) {
  constexpr std::size_t count = 5;
  std::atomic<bool> stop[count] = {};
  std::atomic<int> finished{0};
  int started = 0;
  const TThreadStarter starter = [&](std::function<void()> body) {
    if (started == 3) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    ++started;
    return std::thread(std::move(body));
  };
  // The started workers run until they are told to stop: only the join
  // after the stop lets the call return.
  const auto execute = [&](std::size_t k) {
    while (!stop[k]) std::this_thread::yield();
    ++finished;
    return 1;
  };
  try {
    Run_Gridding_Workers(
        count, execute, [] {}, [&](std::size_t k) { stop[k] = true; }, starter);
    ADD_FAILURE() << "the run reported success";
  } catch (const EOvError& error) {
    EXPECT_EQ(std::string(error.what()), "Unable to start the gridding threads: Resource temporarily unavailable");
  }
  EXPECT_EQ(finished, 3);
  // With threads to spare every worker runs and the results add up.
  EXPECT_EQ(Run_Gridding_Workers(
                count, [](std::size_t k) { return static_cast<int>(k); }, [] {}, [](std::size_t) {}),
            0 + 1 + 2 + 3 + 4);
}

TEST(gridding_workers, run_even_when_every_kept_thread_is_busy) {
  // Every kept thread waits for a worker of the run below: the workers must
  // get threads of their own, or the run would wait for ever.
  TBusy_Pool busy;
  std::atomic<int> reports{0};
  const int sum = Run_Gridding_Workers(
      3,
      [&](std::size_t k) {
        busy.Let_Go();
        return static_cast<int>(k) + 1;
      },
      [&] { ++reports; }, [](std::size_t) {});
  busy.Release();
  EXPECT_EQ(sum, 1 + 2 + 3);
  EXPECT_GE(reports.load(), 1);
}

TEST(gridding_workers, the_row_dealer_hands_out_every_row_once_in_blocks_then_single_rows) {
  constexpr std::int32_t rows = 250, workers = 4;
  const std::int32_t tail = 2 * TRow_Dealer::Row_Block * workers;
  // One worker asking for every row: whole aligned blocks, then one row at
  // a time once no more than the tail is left.
  {
    TRow_Dealer dealer(rows, workers);
    std::int32_t row = -1, block_end = 0, expected = 0, previous_end = 0;
    while (dealer.Next(row, block_end)) {
      ASSERT_EQ(row, expected++);
      if (block_end == previous_end) continue;  // within the block
      previous_end = block_end;
      if (rows - row > tail) {
        EXPECT_EQ(row % TRow_Dealer::Row_Block, 0) << row;
        EXPECT_EQ(block_end, row + TRow_Dealer::Row_Block) << row;
      } else {
        EXPECT_EQ(block_end, row + 1) << row;
      }
    }
    EXPECT_EQ(expected, rows);
  }
  // Several workers at once: each row exactly once.
  TRow_Dealer dealer(rows, workers);
  std::vector<std::atomic<int>> dealt(rows);
  std::vector<std::thread> threads;
  for (int t = 0; t < workers; ++t)
    threads.emplace_back([&] {
      std::int32_t row = -1, block_end = 0;
      while (dealer.Next(row, block_end)) ++dealt[static_cast<std::size_t>(row)];
    });
  for (std::thread& thread : threads) thread.join();
  for (std::int32_t r = 0; r < rows; ++r) EXPECT_EQ(dealt[static_cast<std::size_t>(r)].load(), 1) << r;
}

TEST_F(GriddingTest, cancel_stops_the_workers_and_writes_no_grid) {
  const TParticles set = make_points(random_points(300, 100, 100, 5, [](double x, double) { return x; }));
  TGeoStat geostat;
  geostat.Load_Particles(set);
  geostat.Variograms[0] = {"", 0, 5, 90, 0, 50, 50, 0};
  safe_face.cancel_on_progress = true;
  // Each run stands for a command: the cancel stays until it ends, so the
  // steps after the gridding stop too, and the next command starts afresh.
  {
    const TZardozCommandScope command;
    TGrd a = lattice(0, 0, 0.5, 201, 201);
    EXPECT_FALSE(inverse_distance(a, set, path("cancelled_idw.OvGrd"), search_options(4), 2));
    EXPECT_TRUE(Zardoz_Cancelled);
  }
  EXPECT_FALSE(Zardoz_Cancelled);
  {
    const TZardozCommandScope command;
    TGrd b = lattice(0, 0, 0.5, 201, 201);
    EXPECT_FALSE(
        krig_grid(b, set, geostat, path("cancelled_krig.OvGrd"), search_options(4), 8, Exponential_With_Nugget));
    EXPECT_TRUE(Zardoz_Cancelled);
  }
  EXPECT_FALSE(std::filesystem::exists(path("cancelled_idw.OvGrd")));
  EXPECT_FALSE(std::filesystem::exists(path("cancelled_krig.OvGrd")));
  // The closest point stops at the next strip of columns (the run's cancel
  // watch then refuses the part-made grid); its file is not written.
  {
    const TZardozCommandScope command;
    TGrd c = lattice(0, 0, 0.5, 201, 201);
    closest_point(c, set, path("cancelled_closest.OvGrd"), TFault_Options{});
  }
  EXPECT_FALSE(std::filesystem::exists(path("cancelled_closest.OvGrd")));
  EXPECT_FALSE(Zardoz_Cancelled);
  // The methods that measure every point from every node stop at the next
  // column the same way, each before its file is written.
  TGridding_Options directional = search_options(1);
  directional.UNIDIRECTIONAL_STRENGTH = 1;
  const std::vector<std::pair<std::string, std::function<void(TGrd&, const std::string&)>>> methods = {
      {"bidirectional",
       [&](TGrd& grid, const std::string& file) {
         TGridding_Options o = directional;
         o.DWEIGHT_METHOD = 1;
         o.BIDIRECTIONAL_STRENGTH = 1;
         directional_weighting(grid, set, file, o);
       }},
      {"unidirectional",
       [&](TGrd& grid, const std::string& file) {
         TGridding_Options o = directional;
         o.DWEIGHT_METHOD = 2;
         directional_weighting(grid, set, file, o);
       }},
      {"distance", [&](TGrd& grid, const std::string& file) { distance_to_point(grid, set, file, TFault_Options{}); }},
      {"dip", [&](TGrd& grid, const std::string& file) { dip_dir_gridding(grid, set, file, directional); }},
  };
  for (const auto& [name, run] : methods) {
    TGrd grid = lattice(0, 0, 0.5, 201, 201);
    const std::string file = path("cancelled_" + name + ".OvGrd");
    const TZardozCommandScope command;
    const TZardozCancelWatch watch;
    run(grid, file);
    EXPECT_TRUE(watch.Cancelled()) << name;
    EXPECT_TRUE(Zardoz_Cancelled) << name;
    EXPECT_FALSE(std::filesystem::exists(file)) << name;
  }
  EXPECT_FALSE(Zardoz_Cancelled);
}

TEST_F(GriddingTest, methods_over_every_point_give_the_same_grid_on_any_number_of_threads) {
  // Columns worked out on the threads are stored in column order: nodes and
  // range are those of one pass. Points carry level attitudes for the dip
  // method; one point lies on a node, and a fault crosses the lattice.
  std::vector<TXYZ> points = random_points(400, 100, 80, 9, [](double x, double y) { return std::cos(x / 13) * 9 + y; });
  points.push_back({50, 40, 77});
  TParticles set = make_points(points);
  for (TReal_Particles* column : {&set.Azi1, &set.Dip1}) {
    column->Defined = true;
    column->Dat.assign(static_cast<std::size_t>(set.Population), 0.0);
  }
  const std::vector<std::pair<std::string, std::function<void(TGrd&, const TGridding_Options&)>>> methods = {
      {"bidirectional",
       [&](TGrd& grid, TGridding_Options o) {
         o.DWEIGHT_METHOD = 1;
         o.BIDIRECTIONAL_AUTOMATIC = false;
         o.BIDIRECTIONAL_STRENGTH = 2;
         o.BIDIRECTIONAL_DIRECTION = 35;
         directional_weighting(grid, set, "", o);
       }},
      {"unidirectional",
       [&](TGrd& grid, TGridding_Options o) {
         o.DWEIGHT_METHOD = 2;
         o.UNIDIRECTIONAL_STRENGTH = 1;
         o.UNIDIRECTIONAL_DIRECTION = 120;
         directional_weighting(grid, set, "", o);
       }},
      {"dip",
       [&](TGrd& grid, TGridding_Options o) {
         o.SD_USE_ALL = false;
         o.SD_MAX_POINTS = 5;
         o.SD_USE_DISTANCE = true;
         o.SD_DISTANCE_CUTOFF = 15;
         dip_dir_gridding(grid, set, "", o);
       }},
  };
  for (const auto& [name, run] : methods) {
    SCOPED_TRACE(name);
    TGrd one = lattice(-5, -5, 2.5, 45, 37), four = lattice(-5, -5, 2.5, 45, 37);
    for (TGrd* grid : {&one, &four}) {
      grid->faults.push_back({20, -10, 35, 90});
      grid->fault_multiplier = 4;
    }
    run(one, search_options(1));
    run(four, search_options(4));
    ASSERT_EQ(one.X_Nodes, four.X_Nodes);
    for (std::int32_t x = 0; x < one.X_Nodes; ++x)
      for (std::int32_t y = 0; y < one.Y_Nodes; ++y) ASSERT_EQ(one.data[x][y], four.data[x][y]) << x << " " << y;
    EXPECT_EQ(one.z_min, four.z_min);
    EXPECT_EQ(one.z_max, four.z_max);
    EXPECT_EQ(one.data[22][18], 77);  // the node at (50, 40)
  }
}

TEST_F(GriddingTest, distance_to_point_is_the_distance_of_the_nearest_of_every_point) {
  // Scattered points with repeated positions, one on a node, one without a
  // finite position, on a lattice reaching well beyond them: every node's
  // distance is the smallest over all points, to the last bit.
  std::vector<TXYZ> points = random_points(3000, 60, 40, 5, [](double x, double y) { return x - y; });
  for (int k = 0; k < 300; ++k) points.push_back(points[static_cast<std::size_t>(k) * 7]);
  points.push_back({10, 10, 1});
  points.push_back({std::numeric_limits<double>::quiet_NaN(), 3, 1});
  const TParticles set = make_points(points);
  TGrd grid = lattice(-20, -15, 0.5, 201, 141);
  distance_to_point(grid, set, "", TFault_Options{});
  for (std::int32_t x = 0; x < grid.X_Nodes; ++x)
    for (std::int32_t y = 0; y < grid.Y_Nodes; ++y) {
      const double nx = grid.X_Global(x), ny = grid.Y_Global(y);
      double best = 1E27;
      for (const TXYZ& p : points) {
        const double d2 = (p.x - nx) * (p.x - nx) + (p.y - ny) * (p.y - ny);
        const double d = d2 > 0 ? std::sqrt(d2) : d2;
        if (d < best) best = d;
      }
      ASSERT_EQ(grid.data[x][y], best) << x << " " << y;
    }
  EXPECT_EQ(grid.data[60][50], 0);  // the node at (10, 10)
}

TEST_F(GriddingTest, kriging_with_merged_duplicates_fails_says_why_and_writes_the_grid) {
  // Five points, two at one position: the tree holds four, five are asked for.
  const TParticles set = make_points({{0, 0, 1}, {0, 0, 3}, {10, 0, 2}, {0, 10, 4}, {10, 10, 5}});
  TGeoStat geostat;
  geostat.Load_Particles(set);
  geostat.Variograms[6] = {"", 0, 1, 90, 0, 20, 20, 0};
  TGrd grid = lattice(0, 0, 5, 3, 3);
  EXPECT_FALSE(krig_grid(grid, set, geostat, path("dup.OvGrd"), search_options(2), 5, Spherical_With_Nugget));
  EXPECT_TRUE(std::filesystem::exists(path("dup.OvGrd")));
  // Both workers fail alike; the user is told once.
  const std::lock_guard hold(safe_face.mutex);
  EXPECT_EQ(std::count_if(safe_face.boxes.begin(), safe_face.boxes.end(),
                          [](const std::string& box) {
                            return box.starts_with("Less points found (4) then requested (5)");
                          }),
            1);
}

}  // namespace
}  // namespace ov_test

namespace ov_test {
namespace {

// The progress window belongs to the thread that runs the command: workers
// only count their rows, and the waiting thread shows them.
class ThreadRecordingFace : public IZardozFace {
 public:
  std::thread::id owner = std::this_thread::get_id();
  std::atomic<int> foreign_calls{0};
  std::atomic<int> progress_calls{0};
  void Show_Line(const std::string&) override { check(); }
  void Progress(int, const std::string&) override {
    check();
    ++progress_calls;
  }
  void Clear() override { check(); }
  void Close() override { check(); }
  int Show_Box(const TZardozBox&) override { return 0; }
  int Confirm_Halt(const std::string&) override { return 0; }

 private:
  void check() {
    if (std::this_thread::get_id() != owner) ++foreign_calls;
  }
};

TEST_F(GriddingTest, workers_never_call_the_progress_window_from_their_threads) {
  const auto points = random_points(2000, 100, 80, 11, [](double x, double y) { return x + y; });
  const TParticles set = make_points(points);
  ThreadRecordingFace face;
  Set_Zardoz_Face(&face);
  TGrd grid = lattice(0, 0, 1, 120, 90);
  // 2000 neighbours: slow enough for the waiting thread to report.
  const bool done = inverse_distance(grid, set, path("face.OvGrd"), search_options(4, 2000), 2);
  Set_Zardoz_Face(&safe_face);
  ASSERT_TRUE(done);
  EXPECT_EQ(face.foreign_calls.load(), 0);
}

}  // namespace
}  // namespace ov_test
