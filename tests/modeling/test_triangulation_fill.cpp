#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/ov_memory_stream.h"
#include "modeling/grid/grd.h"
#include "modeling/grid/triangulation.h"
#include "modeling/gridding/interpolation_methods.h"
#include "gridding_fixture.h"

namespace {

using ov_test::GriddingTest;
using ov_test::TXYZ;

// The fill as plainly as it can be written: every triangle of the network
// in order, every node of its box tested against the closed triangle, the
// last triangle holding a node giving its value.
std::vector<double> plain_triangle_fill(TGrd grid, const TOVMemoryStream& network, double default_value) {
  std::vector<double> nodes(static_cast<std::size_t>(grid.X_Nodes) * static_cast<std::size_t>(grid.Y_Nodes),
                            default_value);
  const std::int64_t count = network.Get_Size() / 72;
  for (std::int64_t t = 1; t < count; ++t) {
    double v[9];
    std::memcpy(v, network.Memory() + t * 72, 72);
    const double ax = v[0], ay = v[1], az = v[2], bx = v[3], by = v[4], bz = v[5], cx = v[6], cy = v[7], cz = v[8];
    const int x0 = std::max(0, grid.X_Local(std::min({ax, bx, cx})));
    const int x1 = std::min(grid.X_Nodes - 1, grid.X_Local(std::max({ax, bx, cx})));
    const int y0 = std::max(0, grid.Y_Local(std::min({ay, by, cy})));
    const int y1 = std::min(grid.Y_Nodes - 1, grid.Y_Local(std::max({ay, by, cy})));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const double px = grid.X_Global(x), py = grid.Y_Global(y);
        const double d1 = (bx - ax) * (py - ay) - (by - ay) * (px - ax);
        const double d2 = (cx - bx) * (py - by) - (cy - by) * (px - bx);
        const double d3 = (ax - cx) * (py - cy) - (ay - cy) * (px - cx);
        if ((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0)) continue;
        const double ux = ax - cx, uy = ay - cy, uz = az - cz, vx = bx - cx, vy = by - cy, vz = bz - cz;
        const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        if (nz == 0) continue;
        const double z = (nx * bx + ny * by + nz * bz - nx * px - ny * py) / nz;
        nodes[static_cast<std::size_t>(x) * static_cast<std::size_t>(grid.Y_Nodes) + static_cast<std::size_t>(y)] =
            std::isfinite(z) ? z : -1E27;
      }
  }
  return nodes;
}

TGrd fill_lattice(double x0, double y0, double spacing, int nx, int ny) {
  TGrd grid;
  Set_Grid_Lattice(grid, x0, y0, nx, ny, spacing, spacing);
  return grid;
}

TEST_F(GriddingTest, triangulation_fill_equals_the_plain_fill_node_for_node_on_any_thread_count) {
  // Lattice points with uneven heights, nodes on their vertices and edges
  // (where the later triangle wins); random points whose network reaches
  // past the lattice on every side; a few points whose triangles span many
  // bands of columns. Lattices of 5, 37 and 203 columns. Far from the
  // origin, in a projected system's metres, nodes meet vertices and edges
  // only to within the rounding of their coordinates.
  std::vector<TXYZ> on_lattice, far_lattice;
  for (int i = 0; i < 25; ++i)
    for (int j = 0; j < 18; ++j) {
      on_lattice.push_back({double(i), double(j), double((i * 7 + j * 13) % 11)});
      far_lattice.push_back({512345.6 + i * 0.3, 5123456.7 + j * 0.3, double((i * 7 + j * 13) % 11)});
    }
  const auto wavy = [](double x, double y) { return std::sin(x / 9) * 40 + std::cos(y / 7) * 25 + x / 3; };
  struct TCase {
    std::vector<TXYZ> points;
    TGrd grid;
  };
  const TCase cases[] = {
      {on_lattice, fill_lattice(-1, -0.75, 0.25, 105, 80)},
      {on_lattice, fill_lattice(2, 1, 0.5, 5, 31)},
      {random_points(3000, 120, 90, 5, wavy), fill_lattice(-10.5, -7.25, 0.7, 203, 150)},
      {random_points(12, 120, 90, 8, wavy), fill_lattice(-3, -3, 3.5, 37, 29)},
      {far_lattice, fill_lattice(512345.6 - 0.2, 5123456.7 - 0.1, 0.1, 80, 60)},
  };
  for (const TCase& c : cases) {
    const TParticles set = make_points(c.points);
    TOVMemoryStream network("test", "network");
    Triangulate_Points(set, network);
    const std::vector<double> expected = plain_triangle_fill(c.grid, network, -5);
    double low = -5, high = -5;  // every node starts at the default
    for (const double v : expected)
      if (v > -9.99999E26) low = std::min(low, v), high = std::max(high, v);
    for (const int processors : {1, 2, 4, 7}) {
      TGrd grid = c.grid;
      ASSERT_TRUE(triangulation_grid(grid, network, "", -5, false, TFault_Options{}, processors));
      ASSERT_EQ(grid.data.Size(), expected.size());
      for (std::size_t k = 0; k < expected.size(); ++k)
        ASSERT_EQ(grid.data.Data()[k], expected[k]) << c.grid.X_Nodes << " columns, " << processors << " threads, node "
                                                    << k;
      EXPECT_EQ(grid.z_min, low);
      EXPECT_EQ(grid.z_max, high);
    }
  }
}

// A network written record by record: the header record, then each
// triangle's three (x, y, z) vertices.
void write_network(TOVMemoryStream& network, const std::vector<std::array<TXYZ, 3>>& triangles) {
  const double header[9] = {};
  network.Write(header, sizeof header);
  for (const auto& triangle : triangles)
    for (const TXYZ& p : triangle) {
      const double xyz[3] = {p.x, p.y, p.z};
      network.Write(xyz, sizeof xyz);
    }
}

TEST_F(GriddingTest, nodes_outside_the_network_take_the_inverse_square_mean_of_its_vertices) {
  // One triangle of the plane z = x + 2y, and a flat one (its vertices on a
  // line) that holds no node but has vertices on two nodes outside the
  // first: those nodes take the vertex's height, though other vertices
  // come before it. Every other node outside weighs every vertex record by
  // its inverse squared distance, a vertex of two records counting twice.
  const std::vector<std::array<TXYZ, 3>> triangles = {{{{0, 0, 0}, {4, 0, 4}, {0, 4, 8}}},
                                                      {{{6, 6, 5}, {6, 6, 5}, {6, 5, 7}}}};
  TOVMemoryStream network("test", "network");
  write_network(network, triangles);
  const TGrd lattice = fill_lattice(-2, -2, 1, 9, 9);
  std::vector<double> expected;
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 9; ++y) {
      const double px = x - 2, py = y - 2;
      if (px >= 0 && py >= 0 && px + py <= 4) {
        expected.push_back(px + 2 * py);
        continue;
      }
      if (px == 6 && (py == 6 || py == 5)) {
        expected.push_back(py == 6 ? 5 : 7);
        continue;
      }
      double sum = 0, weights = 0;
      for (const auto& triangle : triangles)
        for (const TXYZ& p : triangle) {
          const double d2 = (p.x - px) * (p.x - px) + (p.y - py) * (p.y - py);
          sum += p.z / d2;
          weights += 1 / d2;
        }
      expected.push_back(sum / weights);
    }
  const auto [low, high] = std::minmax_element(expected.begin(), expected.end());
  for (const int processors : {1, 4}) {
    TGrd grid = lattice;
    ASSERT_TRUE(triangulation_grid(grid, network, "", -5, true, TFault_Options{}, processors));
    ASSERT_EQ(grid.data.Size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k)
      EXPECT_NEAR(grid.data.Data()[k], expected[k], 1E-12 * (1 + std::fabs(expected[k])))
          << "node " << k / 9 << ", " << k % 9 << ", " << processors << " threads";
    EXPECT_NEAR(grid.z_min, *low, 1E-12);
    EXPECT_NEAR(grid.z_max, *high, 1E-12);
  }
}

}  // namespace
