// The mosaic's nearest-node search against a plain scan of every node, and
// the mosaic of grids in memory: one grid reproduced, two overlapping grids
// merged by the nearer node, a null nearest node passed over.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "grid_tools/grid_mosaic.h"

namespace {

constexpr double N = No_Data_Value;

// The value the mosaic must give: of the k nearest points (nearest first,
// the earlier first on equal distance) the first defined one.
double scanned(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& z, double qx,
               double qy, std::size_t k) {
  std::vector<std::pair<double, std::size_t>> all;
  for (std::size_t i = 0; i < x.size(); ++i)
    all.emplace_back((x[i] - qx) * (x[i] - qx) + (y[i] - qy) * (y[i] - qy), i);
  std::sort(all.begin(), all.end());
  for (std::size_t i = 0; i < std::min(k, all.size()); ++i)
    if (!Is_No_Data(z[all[i].second])) return z[all[i].second];
  return N;
}

// Scattered points with a fifth of them null, a dense cluster and points
// that share a position; queries inside, on and far outside the extent.
TEST(MosaicNodesTest, the_bucket_search_finds_what_a_scan_of_every_node_finds) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coordinate(0, 1000), near(400, 410), value(0, 100);
  std::vector<double> x, y, z;
  for (int i = 0; i < 3000; ++i) {
    const bool clustered = i % 3 == 0;
    x.push_back(clustered ? near(random) : coordinate(random));
    y.push_back(clustered ? near(random) : coordinate(random));
    z.push_back(i % 5 == 0 ? N : value(random));
  }
  for (int i = 0; i < 50; ++i) x.push_back(x[static_cast<std::size_t>(i)]), y.push_back(y[static_cast<std::size_t>(i)]), z.push_back(value(random));
  const TMosaic_Nodes nodes(x, y, z);
  std::uniform_real_distribution<double> query(-300, 1300);
  std::vector<std::pair<double, std::uint32_t>> scratch;
  for (const std::size_t k : {1, 2, 5}) {
    for (int q = 0; q < 400; ++q) {
      const double qx = q < 50 ? x[static_cast<std::size_t>(q)] : query(random);
      const double qy = q < 50 ? y[static_cast<std::size_t>(q)] : query(random);
      ASSERT_EQ(nodes.Nearest_Defined(qx, qy, static_cast<std::int32_t>(k), scratch), scanned(x, y, z, qx, qy, k))
          << "k " << k << " at " << qx << ", " << qy;
    }
  }
}

TGrd lattice(double x_min, double y_min, double spacing, std::int32_t nx, std::int32_t ny) {
  TGrd grid;
  grid.AllocateNewGrid(
      blok_type{x_min, x_min + spacing * (nx - 1), spacing, nx, y_min, y_min + spacing * (ny - 1), spacing, ny});
  return grid;
}

void add_nodes(const TGrd& grid, std::vector<double>& x, std::vector<double>& y, std::vector<double>& z) {
  for (std::int32_t i = 0; i < grid.X_Nodes; ++i)
    for (std::int32_t j = 0; j < grid.Y_Nodes; ++j)
      x.push_back(grid.X_Global(i)), y.push_back(grid.Y_Global(j)), z.push_back(grid.data[i][j]);
}

TEST(MosaicNodesTest, one_grid_on_its_own_lattice_comes_back_with_its_nulls) {
  TGrd input = lattice(100, 200, 10, 4, 3);
  for (std::int32_t i = 0; i < 4; ++i)
    for (std::int32_t j = 0; j < 3; ++j) input.Save_Node(i, j, (i + j) % 4 == 0 ? N : 10.0 * i + j);
  std::vector<double> x, y, z;
  add_nodes(input, x, y, z);
  TGrd output = lattice(100, 200, 10, 4, 3);
  Mosaic_Nodes_Into_Grid(TMosaic_Nodes(x, y, z), 1, output, 2);
  for (std::int32_t i = 0; i < 4; ++i)
    for (std::int32_t j = 0; j < 3; ++j) EXPECT_EQ(output.data[i][j], input.data[i][j]) << i << ", " << j;
}

// Grid A (nodes every 10 m from 0) and grid B (every 10 m from 5, 0), k = 2:
// a node nearer to A's node takes A's value, one nearer to B's takes B's,
// and where the nearer node is null the other one's value is taken.
TEST(MosaicNodesTest, overlapping_grids_give_the_nearer_defined_node) {
  TGrd a = lattice(0, 0, 10, 3, 1), b = lattice(5, 0, 10, 3, 1);
  a.Save_Node(0, 0, 1), a.Save_Node(1, 0, N), a.Save_Node(2, 0, 3);
  b.Save_Node(0, 0, 11), b.Save_Node(1, 0, 12), b.Save_Node(2, 0, 13);
  std::vector<double> x, y, z;
  add_nodes(a, x, y, z);
  add_nodes(b, x, y, z);
  const TMosaic_Nodes nodes(x, y, z);
  std::vector<std::pair<double, std::uint32_t>> scratch;
  EXPECT_EQ(nodes.Nearest_Defined(1, 0, 2, scratch), 1);
  EXPECT_EQ(nodes.Nearest_Defined(6, 0, 2, scratch), 11);
  EXPECT_EQ(nodes.Nearest_Defined(10, 0, 2, scratch), 11) << "A's null node at 10 is passed over for B's at 5";
  EXPECT_EQ(nodes.Nearest_Defined(10, 0, 1, scratch), N) << "with k = 1 the null nearest node stays";
  EXPECT_EQ(nodes.Nearest_Defined(2.5, 0, 2, scratch), 1) << "on equal distance the earlier grid's node";
  EXPECT_EQ(nodes.Nearest_Defined(60, 0, 2, scratch), 13);
}

}  // namespace
