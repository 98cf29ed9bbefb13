// Sink filling, descent directions, discharge counts and the drainage
// network of grid surfaces, on small surfaces worked out by hand and on
// random ones against a plain reference fill and against SAGA.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <random>
#include <set>

#include "core/zardoz.h"
#include "diagrams/diagram_checks.h"
#include "grid_fixture.h"
#include "tools/surface/slope_flow.h"

namespace {

namespace fs = std::filesystem;
using namespace surface_test;

double up(double v) { return std::nextafter(v, std::numeric_limits<double>::infinity()); }

// The spill level of every node the slow way: start every inner non-null
// node at +infinity and lower it to max(own value, lowest neighbour) until
// nothing changes (borders and nulls are where water leaves).
std::vector<double> Reference_Fill(const TGrd& g) {
  const std::int32_t X = g.X_Nodes, Y = g.Y_Nodes;
  std::vector<double> w(static_cast<std::size_t>(X) * Y);
  auto at = [&](std::int32_t x, std::int32_t y) -> double& { return w[static_cast<std::size_t>(x) * Y + y]; };
  for (std::int32_t x = 0; x < X; ++x)
    for (std::int32_t y = 0; y < Y; ++y) {
      const double z = g.data[x][y];
      const bool outlet = x == 0 || y == 0 || x == X - 1 || y == Y - 1 || z < -9.99999E26;
      at(x, y) = outlet ? z : 1E300;
    }
  for (bool changed = true; changed;) {
    changed = false;
    for (std::int32_t x = 1; x < X - 1; ++x)
      for (std::int32_t y = 1; y < Y - 1; ++y) {
        const double z = g.data[x][y];
        if (z < -9.99999E26) continue;
        double lowest = 1E300;
        for (int i = -1; i <= 1; ++i)
          for (int j = -1; j <= 1; ++j)
            if (i || j) lowest = std::min(lowest, at(x + i, y + j));
        const double level = std::max(z, lowest);
        if (level < at(x, y)) {
          at(x, y) = level;
          changed = true;
        }
      }
  }
  return w;
}

// What a fill must give: no interior sink left; every node at its spill
// level (within the least steps that make flats drain); and a node that
// already drained strictly lower left exactly as it was.
void Expect_Sound_Fill(const TGrd& input, const TGrd& filled) {
  EXPECT_TRUE(Interior_Sinks(filled).empty());
  const std::vector<double> w = Reference_Fill(input);
  const std::int32_t Y = input.Y_Nodes;
  for (std::int32_t x = 0; x < input.X_Nodes; ++x)
    for (std::int32_t y = 0; y < Y; ++y) {
      const double z = input.data[x][y], f = filled.data[x][y], level = w[static_cast<std::size_t>(x) * Y + y];
      ASSERT_GE(f, z) << x << " " << y;
      ASSERT_NEAR(f, level, 1e-9 * std::max(1.0, std::abs(level))) << x << " " << y;
      bool drains_lower = x == 0 || y == 0 || x == input.X_Nodes - 1 || y == Y - 1 || z < -9.99999E26;
      for (int i = -1; i <= 1 && !drains_lower; ++i)
        for (int j = -1; j <= 1; ++j) {
          const std::int32_t nx = x + i, ny = y + j;
          if ((i || j) && nx >= 0 && ny >= 0 && nx < input.X_Nodes && ny < Y &&
              w[static_cast<std::size_t>(nx) * Y + ny] < z - 1e-6)
            drains_lower = true;
        }
      if (drains_lower && level == z) {
        ASSERT_EQ(f, z) << x << " " << y;
      }
    }
}

class SlopeFlowTest : public ::testing::Test {
 protected:
  ov_test::ScopedEnvironment environment;
  void SetUp() override {
    if (!Zardoz_Exists()) Zardoz_Create("", (environment.root() / "run.log").string());
  }
};

TEST_F(SlopeFlowTest, SmallSurfacesFillOnlyTheirDepressions) {
  struct TCase {
    const char* name;
    std::int32_t X, Y;
    std::function<double(std::int32_t, std::int32_t)> z;
    std::int64_t raised;
  };
  const TCase cases[] = {
      {"tilted plane", 6, 5, [](int x, int y) { return x + 2.0 * y; }, 0},
      {"one-node pit", 5, 5, [](int x, int y) { return x == 2 && y == 2 ? 0.0 : 10.0 + x + y; }, 1},
      {"two-node pit", 6, 6, [](int x, int y) { return x == 2 && (y == 2 || y == 3) ? 1.0 : 10.0 + x + y; }, 2},
      {"pit under a null", 5, 5, [](int x, int y) { return x == 2 && y == 2 ? Null : 10.0 + x + y; }, 0},
      {"block of nulls", 6, 6, [](int x, int y) { return x >= 2 && x <= 3 && y == 2 ? Null : 5.0 + x; }, 0},
      {"closed bowl", 7, 7,
       [](int x, int y) { return x == 0 || y == 0 || x == 6 || y == 6 ? 20.0 : std::hypot(x - 3, y - 3); }, 25},
      {"two columns", 2, 6, [](int x, int y) { return x == 1 && y == 3 ? -5.0 : 1.0; }, 0},
      {"three by three", 3, 3, [](int x, int y) { return x == 1 && y == 1 ? 0.0 : 4.0 + x; }, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TGrd input = Make_Grid(c.X, c.Y, c.z);
    TGrd filled = input;
    EXPECT_EQ(Fill_Surface_Sinks(filled), c.raised);
    Expect_Sound_Fill(input, filled);
  }
  // The pit takes the value of its lowest neighbour, (1, 1) at 12, and the
  // least step above it, so that it drains there.
  TGrd pit = Make_Grid(5, 5, cases[1].z);
  Fill_Surface_Sinks(pit);
  EXPECT_EQ(pit.data[2][2], up(12.0));
  EXPECT_EQ(pit.z_min, 10.0);
}

TEST_F(SlopeFlowTest, RandomTerrainWithNullsFillsToItsSpillLevels) {
  std::mt19937 random(118);
  std::uniform_real_distribution<double> noise(0, 10);
  const TGrd input = Make_Grid(60, 45, [&](int x, int y) {
    if ((x - 20) * (x - 20) + (y - 30) * (y - 30) < 9) return Null;  // a hole in the data
    return 0.2 * x + std::sin(y * 0.4) * 5 + noise(random);
  });
  TGrd filled = input;
  EXPECT_GT(Fill_Surface_Sinks(filled), 100);
  Expect_Sound_Fill(input, filled);
}

// SAGA's Fill Sinks (Wang & Liu) with no minimum slope floods the same
// depressions to the same spill levels; its grids hold single precision
// and its filled flats stay flat, where ours rise by the least steps.
TEST_F(SlopeFlowTest, FillMatchesSagaFillSinks) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> noise(0, 25);
  const TGrd input = Make_Grid(150, 120, [&](int x, int y) {
    if (x > 90 && x < 96 && y > 40 && y < 50) return Null;
    return 100 + 0.5 * x - 0.3 * y + 8 * std::cos(x * 0.15) * std::sin(y * 0.1) + noise(random);
  });
  const fs::path dir = environment.root();
  Write_Ascii_Grid(input, dir / "dem.asc");
  ASSERT_EQ(Run_Saga({"ta_preprocessor", "4", "-ELEV", QString::fromStdString((dir / "dem.asc").string()),
                      "-FILLED", QString::fromStdString((dir / "filled.sdat").string()), "-MINSLOPE", "0"}),
            0);
  const std::vector<double> saga = Read_Saga_Grid(dir / "filled.sdat", input.X_Nodes, input.Y_Nodes);
  ASSERT_FALSE(saga.empty());
  TGrd filled = input;
  Fill_Surface_Sinks(filled);
  std::int64_t changed = 0;
  for (std::int32_t x = 0; x < input.X_Nodes; ++x)
    for (std::int32_t y = 0; y < input.Y_Nodes; ++y) {
      const double ours = filled.data[x][y], theirs = saga[static_cast<std::size_t>(x) * input.Y_Nodes + y];
      if (input.data[x][y] < -9.99999E26) {
        EXPECT_EQ(ours, Null);
        EXPECT_EQ(theirs, -99999.0);
        continue;
      }
      if (ours != input.data[x][y]) ++changed;
      ASSERT_NEAR(ours, theirs, 1e-4) << x << " " << y;
    }
  EXPECT_GT(changed, 500);
}

// On a plane rising 2 to the east and 1 to the north the largest drop is
// to the south-west neighbour (code 1), whose drop of 3 is not scaled down
// for the diagonal; on a plane rising to the east alone the three western
// drops tie and the first, code 1, wins. Each path runs diagonally, and a
// node collects the interior nodes above it on its diagonal.
TEST_F(SlopeFlowTest, DescentOnTiltedPlanesTakesTheLargestUnscaledDrop) {
  for (const double north : {1.0, 0.0}) {
    const TGrd plane = Make_Grid(9, 7, [&](int x, int y) { return 2.0 * x + north * y; });
    const std::vector<std::uint8_t> codes = Flow_Directions(plane);
    const std::vector<double> discharge = Discharge_Counts(plane, codes);
    for (std::int32_t x = 1; x <= 7; ++x)
      for (std::int32_t y = 1; y <= 5; ++y) {
        EXPECT_EQ(codes[x * 7 + y], 1) << x << " " << y;
        EXPECT_EQ(discharge[x * 7 + y], 1 + std::min(7 - x, 5 - y)) << x << " " << y;
      }
    // Nothing reaches the north-east corner.
    EXPECT_EQ(discharge[8 * 7 + 6], -1);
  }
}

// On a cone every descent step moves away from the summit along the
// steepest of the eight drops, and every path leaves through the border.
TEST_F(SlopeFlowTest, DescentOnAConeRunsOutwardToTheBorder) {
  const double cx = 10.3, cy = 8.6;
  const TGrd cone = Make_Grid(21, 18, [&](int x, int y) { return 100 - std::hypot(x - cx, y - cy); });
  const std::vector<std::uint8_t> codes = Flow_Directions(cone);
  const std::int32_t Y = cone.Y_Nodes;
  for (std::int32_t x = 1; x < cone.X_Nodes - 1; ++x)
    for (std::int32_t y = 1; y < Y - 1; ++y) {
      double steepest = 0;
      for (int k = 1; k <= 8; ++k)
        steepest = std::max(steepest, cone.data[x][y] - cone.data[x + Neighbour_DX[k]][y + Neighbour_DY[k]]);
      const int k = codes[x * Y + y];
      ASSERT_NE(k, 0);
      EXPECT_EQ(cone.data[x][y] - cone.data[x + Neighbour_DX[k]][y + Neighbour_DY[k]], steepest);
      std::int32_t px = x, py = y, steps = 0;
      while (codes[px * Y + py] != 0 && steps < 100) {
        const int c = codes[px * Y + py];
        ASSERT_GT(std::hypot(px + Neighbour_DX[c] - cx, py + Neighbour_DY[c] - cy), std::hypot(px - cx, py - cy));
        px += Neighbour_DX[c];
        py += Neighbour_DY[c];
        ++steps;
      }
      EXPECT_TRUE(px == 0 || py == 0 || px == cone.X_Nodes - 1 || py == Y - 1) << x << " " << y;
    }
}

// A valley down the diagonal toward the south-west, framed by a flat rim
// and a ring of nulls: the rim takes what leaves. Where the diagonal step is
// the steepest either way, D8 flow accumulation in SAGA (cells) counts
// what we count inside the rim.
TEST_F(SlopeFlowTest, DischargeMatchesSagaFlowAccumulation) {
  const std::int32_t X = 24, Y = 19;
  const TGrd valley = Make_Grid(X, Y, [&](int x, int y) {
    if (x == 0 || y == 0 || x == X - 1 || y == Y - 1) return Null;
    if (x == 1 || y == 1 || x == X - 2 || y == Y - 2) return 0.0;
    return 10.0 + x + y + 3.0 * std::abs(x - y);
  });
  const fs::path dir = environment.root();
  Write_Ascii_Grid(valley, dir / "valley.asc");
  ASSERT_EQ(Run_Saga({"ta_hydrology", "0", "-ELEVATION", QString::fromStdString((dir / "valley.asc").string()),
                      "-FLOW", QString::fromStdString((dir / "flow.sdat").string()), "-METHOD", "0",
                      "-FLOW_UNIT", "0"}),
            0);
  const std::vector<double> saga = Read_Saga_Grid(dir / "flow.sdat", X, Y);
  ASSERT_FALSE(saga.empty());
  const std::vector<double> ours = Discharge_Counts(valley, Flow_Directions(valley));
  double largest = 0;
  for (std::int32_t x = 2; x < X - 2; ++x)
    for (std::int32_t y = 2; y < Y - 2; ++y) {
      EXPECT_EQ(ours[x * Y + y], saga[x * Y + y]) << x << " " << y;
      largest = std::max(largest, ours[x * Y + y]);
    }
  EXPECT_GT(largest, 100);
}

TEST_F(SlopeFlowTest, AFlatSurfaceHasNoPaths) {
  const TGrd flat = Make_Grid(6, 5, [](int, int) { return 3.0; });
  const std::vector<std::uint8_t> codes = Flow_Directions(flat);
  EXPECT_TRUE(std::all_of(codes.begin(), codes.end(), [](std::uint8_t c) { return c == 0; }));
  const std::vector<double> discharge = Discharge_Counts(flat, codes);
  EXPECT_TRUE(std::all_of(discharge.begin(), discharge.end(), [](double d) { return d == -1; }));
}

class DrainageNetTest : public SlopeFlowTest {
 protected:
  // The valley of the SAGA comparison, without rim or nulls.
  std::string valley_file() {
    const TGrd valley = Make_Grid(14, 11, [](int x, int y) { return 10.0 + x + y + 3.0 * std::abs(x - y); }, 10);
    const std::string name = (environment.root() / "valley.OvGrd").string();
    TGrd copy = valley;
    EXPECT_TRUE(copy.Save(name));
    return name;
  }
  std::vector<TDrainageSegment> net(const TDrainageOptions& o) {
    slopemap_object engine;
    EXPECT_TRUE(engine.create_flowpaths(valley_file(), false));
    EXPECT_TRUE(engine.create_drainage_net(o));
    return engine.Segments();
  }
};

// Unfiltered, every node a path passes gives one segment: a path that joins
// a branch drawn before stops there, so no two segments share an upstream
// end, and every segment runs downhill to a neighbouring node.
TEST_F(DrainageNetTest, PathsStopWhereTheyJoinABranchAlreadyDrawn) {
  const std::vector<TDrainageSegment> segments = net({});
  std::set<std::pair<double, double>> starts;
  for (const auto& s : segments) {
    EXPECT_TRUE(starts.emplace(s.p1.X, s.p1.Y).second) << s.p1.X << " " << s.p1.Y;
    EXPECT_LT(s.p2.Z, s.p1.Z);
    EXPECT_GT(s.gradient, 0);
    EXPECT_LE(std::max(std::abs(s.p2.X - s.p1.X), std::abs(s.p2.Y - s.p1.Y)), 10.0);
    const double length = std::sqrt(std::pow(s.p2.X - s.p1.X, 2) + std::pow(s.p2.Y - s.p1.Y, 2) +
                                     std::pow(s.p2.Z - s.p1.Z, 2));
    EXPECT_NEAR(s.gradient, std::asin((s.p1.Z - s.p2.Z) / length) * 180 / M_PI, 1e-9);
  }
  // One segment from every node that a path passes and that has a descent.
  TGrd valley;
  std::string name = valley_file();
  ASSERT_TRUE(valley.Load(name, ""));
  const std::vector<std::uint8_t> codes = Flow_Directions(valley);
  const std::vector<double> discharge = Discharge_Counts(valley, codes);
  std::size_t passed = 0;
  for (std::size_t i = 0; i < codes.size(); ++i)
    if (codes[i] != 0 && discharge[i] >= 1) ++passed;
  EXPECT_EQ(segments.size(), passed);
  EXPECT_GE(passed, 12u * 9u);
  // The first path is that of (1, 1) at (10, 10), one step into the corner.
  ASSERT_FALSE(segments.empty());
  EXPECT_EQ(segments[0].p1.X, 10);
  EXPECT_EQ(segments[0].p1.Y, 10);
  EXPECT_EQ(segments[0].p2.X, 0);
  EXPECT_EQ(segments[0].p2.Y, 0);
  // Downhill gradients turn negative when asked.
  TDrainageOptions negative;
  negative.negative_gradients = true;
  for (const auto& s : net(negative)) EXPECT_LT(s.gradient, 0);
}

TEST_F(DrainageNetTest, FiltersKeepStrongChannelsOfOneWatershed) {
  TDrainageOptions o;
  o.min_discharge_filter = true;
  o.min_discharge = 5;
  for (const auto& s : net(o)) EXPECT_GT(s.discharge, 5);
  // The same threshold given as an area of 5 cells of 10 x 10.
  o.discharge_units = 2;
  o.min_discharge = 500;
  const auto by_area = net(o);
  ASSERT_FALSE(by_area.empty());
  for (const auto& s : by_area) EXPECT_GT(s.discharge, 5);
  // The watershed of the largest discharge: the corner, which everything
  // reaches; the outlet given as a point on the valley's side isolates the
  // few nodes that drain through it.
  TDrainageOptions shed;
  shed.isolate_watershed = true;
  shed.autoshed = true;
  EXPECT_EQ(net(shed).size(), net({}).size());
  // The outlet given as a point on the valley's side, nearest node (9, 5):
  // the three nodes above it on its line toward the valley drain through it,
  // each path cut where it meets the one drawn before (x outer, so (10, 4)
  // comes first).
  shed.autoshed = false;
  shed.watershed_x = 91;
  shed.watershed_y = 52;
  const auto part = net(shed);
  ASSERT_EQ(part.size(), 3u);
  const double expected[3][4] = {{100, 40, 90, 50}, {110, 30, 100, 40}, {120, 20, 110, 30}};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(part[k].p1.X, expected[k][0]);
    EXPECT_EQ(part[k].p1.Y, expected[k][1]);
    EXPECT_EQ(part[k].p2.X, expected[k][2]);
    EXPECT_EQ(part[k].p2.Y, expected[k][3]);
  }
  // Gradients between bounds only.
  TDrainageOptions steep;
  steep.gradient_filter = true;
  steep.min_gradient = 5;
  steep.max_gradient = 10;
  const auto kept = net(steep);
  ASSERT_FALSE(kept.empty());
  for (const auto& s : kept) {
    // Only the valley's own steps, diagonal and 2 down.
    EXPECT_NEAR(s.gradient, std::asin(2 / std::sqrt(204.0)) * 180 / M_PI, 1e-9);
    EXPECT_EQ(s.p1.X, s.p1.Y);
  }
}

}  // namespace
