// The volumes between two grid surfaces bench by bench, made in one pass
// over the nodes, against a walk over every node once per bench: equal to
// the last bit, with the filter off and on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/ranges.h"
#include "modeling/grid/grd.h"
#include "tools/tool_batch_fixture.h"
#include "tools/volumetrics/solid_volumetrics.h"
#include "tools/volumetrics/strata_volumetrics.h"

namespace {

std::vector<double> per_bench_walk(TGrd& top, TGrd& base, const std::vector<std::pair<double, double>>& benches,
                                   TVolSpatialFilter* filter) {
  std::vector<double> volumes;
  for (const auto& [bench_top, bench_bottom] : benches) {
    double zt = bench_top, zb = bench_bottom, volume = 0;
    if (!(filter && filter->ZFilter(zb, zt)))
      for (std::int32_t x = 0; x < top.X_Nodes; ++x) {
        const double xc = top.X_Min + x * top.x_spacing;
        double x_low = xc - top.x_spacing / 2, x_high = xc + top.x_spacing / 2;
        if (filter && filter->XFilter(x_low, x_high)) continue;
        for (std::int32_t y = 0; y < top.Y_Nodes; ++y) {
          const double yc = top.Y_Min + y * top.y_spacing;
          double y_low = yc - top.y_spacing / 2, y_high = yc + top.y_spacing / 2;
          if (filter && filter->YFilter(y_low, y_high)) continue;
          double cell_top = zt, cell_bottom = zb;
          if (filter && filter->XYZFilter(cell_top, cell_bottom, xc, yc)) continue;
          const double t = top.Node(x, y), bottom = base.Node(x, y);
          if (Is_No_Data(t) || Is_No_Data(bottom)) continue;
          if (t - bottom > 0 && t > cell_bottom && bottom < cell_top)
            volume += (std::min(t, cell_top) - std::max(bottom, cell_bottom)) * (x_high - x_low) * (y_high - y_low);
        }
      }
    volumes.push_back(volume);
  }
  return volumes;
}

class StrataBenchVolumesTest : public tool_test::ToolBatchTest {};

TEST_F(StrataBenchVolumesTest, OnePassEqualsAWalkPerBench) {
  // A lattice of few rows, and one whose columns are longer than the blocks
  // of rows the pass takes at a time (with a short last block).
  for (const blok_type& lattice : {blok_type{0.3, 0.3 + 40 * 7.7, 7.7, 41, -2.9, -2.9 + 36 * 9.1, 9.1, 37},
                                   blok_type{0.3, 0.3 + 12 * 7.7, 7.7, 13, -2.9, -2.9 + 149 * 2.1, 2.1, 150}}) {
    TGrd top, base;
    top.AllocateNewGrid(lattice);
    base.AllocateNewGrid(lattice);
    std::mt19937 random(11);
    std::uniform_real_distribution<double> height(-40, 60), chance(0, 1);
    for (std::int32_t x = 0; x < lattice.x_nodes; ++x)
      for (std::int32_t y = 0; y < lattice.y_nodes; ++y) {
        // Thicknesses from none (base above top) to more than every bench, and nulls on either surface.
        const double t = height(random), b = t - height(random) - 20;
        top.Save_Node(x, y, chance(random) < 0.05 ? No_Data_Value : t);
        base.Save_Node(x, y, chance(random) < 0.05 ? No_Data_Value : b);
      }
    struct TCase {
      double top, base, height;
      bool filtered, surface;
    };
    for (const TCase& c : {TCase{70, -120, 7.3, false, false}, TCase{70, -120, 7.3, true, true},
                           TCase{15, 5, 20, false, false}, TCase{200, 150, 10, false, false},
                           TCase{61.1, -100.7, 0.9, true, true}, TCase{61.1, -100.7, 0.9, true, false},
                           TCase{70, -120, 7.3, true, false}}) {
      std::vector<std::pair<double, double>> benches;
      for (int k = 0;; ++k) {
        const double bench_top = c.top - k * c.height;
        if (!(bench_top > c.base)) break;
        benches.emplace_back(bench_top, bench_top - c.height);
      }
      TVolSpatialFilter filter;
      if (c.filtered) {
        filter.active = true;
        filter.filter_x = filter.filter_y = filter.filter_z = true;
        filter.x_min_filter = 50;
        filter.x_max_filter = 251;
        filter.y_min_filter = -10;
        filter.y_max_filter = 200;
        filter.z_min_filter = -60;
        filter.z_max_filter = 33.3;
        filter.Upper_Filter = c.surface;
        filter.SuperFace = std::make_unique<TGrd>();
        filter.SuperFace->AllocateNewGrid(lattice);
        for (std::int32_t x = 0; x < lattice.x_nodes; ++x)
          for (std::int32_t y = 0; y < lattice.y_nodes; ++y)
            filter.SuperFace->Save_Node(x, y, y == 3 ? No_Data_Value : 20 - x + y);
      }
      const std::vector<double> expected = per_bench_walk(top, base, benches, c.filtered ? &filter : nullptr);
      // More threads than benches too: each thread's run of benches is summed as one thread sums it.
      for (const std::int32_t threads : {1, 2, 3, 64}) {
        std::vector<double> got;
        ASSERT_TRUE(Strata_Bench_Volumes(top, base, benches, c.filtered ? &filter : nullptr, threads, got));
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t b = 0; b < got.size(); ++b)
          EXPECT_EQ(std::memcmp(&got[b], &expected[b], sizeof(double)), 0)
              << lattice.x_nodes << " x " << lattice.y_nodes << " nodes, bench " << b << " of " << c.top << " to "
              << c.base << " by " << c.height << (c.filtered ? ", filtered" : "") << ", " << threads
              << " threads: " << got[b] << " instead of " << expected[b];
      }
    }
  }
}

}  // namespace
