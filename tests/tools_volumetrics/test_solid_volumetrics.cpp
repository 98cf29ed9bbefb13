// Block-model volumetrics by level: the levels, the partial volumes of
// voxels cut by levels and filter windows checked against numpy on a
// random model, and the rows of the report.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "modeling/block/solid.h"
#include "modeling/grid/grd.h"
#include "support/numpy_reference.h"
#include "tools/tool_batch_fixture.h"
#include "tools/volumetrics/solid_volumetrics.h"

namespace {

TSolid lattice(std::int32_t nx, std::int32_t ny, std::int32_t nz, double dx, double dy, double dz, double z_min) {
  TSolid solid;
  solid.X_Nodes = nx;
  solid.Y_Nodes = ny;
  solid.Z_Nodes = nz;
  solid.x_spacing = dx;
  solid.y_spacing = dy;
  solid.z_spacing = dz;
  solid.z_min = z_min;
  solid.Initialize(0);
  return solid;
}

std::vector<std::pair<double, double>> pairs(const std::vector<interval_type>& levels) {
  std::vector<std::pair<double, double>> result;
  for (const interval_type& l : levels) result.emplace_back(l.max_elevation, l.min_elevation);
  return result;
}

// The settings store the spatial filter reads, with the filter off.
class SolidVolumetricsTest : public tool_test::ToolBatchTest {};

TEST_F(SolidVolumetricsTest, BenchesRunPastTheBaseAndLayersRunFromTheTop) {
  const TSolid solid = lattice(2, 2, 3, 10, 10, 10, 5);
  TSolid_Volumetrics_Options o;
  o.top_elevation = 100;
  o.base_elevation = 75;
  o.bench_height = 10;
  using P = std::vector<std::pair<double, double>>;
  EXPECT_EQ(pairs(Solid_Volumetrics_Object::Levels(solid, o)), (P{{100, 90}, {90, 80}, {80, 70}}));
  o.all_layers = true;
  EXPECT_EQ(pairs(Solid_Volumetrics_Object::Levels(solid, o)), (P{{30, 20}, {20, 10}, {10, 0}}));
  o.all_layers = false;
  o.bench_height = 0;
  EXPECT_TRUE(Solid_Volumetrics_Object::Levels(solid, o).empty());
}

// A random model with nulls, benches that cut its layers and overlapping
// windows, against numpy's count of each voxel's overlap with each bench.
TEST_F(SolidVolumetricsTest, LevelVolumesAndGradesMatchNumpyOnARandomModel) {
  TSolid solid = lattice(7, 5, 6, 10, 20, 5, 102.5);
  std::mt19937 random(7);
  std::uniform_real_distribution<double> value(0, 10);
  std::ostringstream values;
  values.precision(17);
  for (std::int32_t z = 0; z < 6; ++z)
    for (std::int32_t y = 0; y < 5; ++y)
      for (std::int32_t x = 0; x < 7; ++x) {
        const float v = (x + y + z) % 9 == 0 ? -1E27f : static_cast<float>(value(random));
        solid.Save_Node(x, y, z, v);
        values << static_cast<double>(v) << " ";
      }
  TSolid_Volumetrics_Options o;
  o.top_elevation = 131;
  o.base_elevation = 95;
  o.bench_height = 7;
  Solid_Volumetrics_Object engine(o);
  engine.Add_Component("Low", 0, 3, 2.5);
  engine.Add_Component("Mid", 2.5, 6, 2.5);
  engine.Add_Component("High", 6, 8, 2.5);
  engine.levels = Solid_Volumetrics_Object::Levels(solid, o);
  ASSERT_TRUE(engine.Measure(solid, nullptr));
  ASSERT_EQ(engine.component_list.size(), 4u);
  ASSERT_EQ(engine.levels.size(), 6u);

  // Per level and class (Undefined last): count, volume, min, max, sum.
  const std::vector<double> reference = ov_test::Numpy_Numbers(R"(
v = np.array(sys.stdin.read().split(), dtype=float).reshape(6, 5, 7)
windows = [(0, 3), (2.5, 6), (6, 8)]
for top in [131 - 7 * k for k in range(6)]:
    bottom = top - 7
    for cls in range(4):
        n = 0; vol = 0.0; lo = 1e28; hi = -1e28; s = 0.0
        for z in range(6):
            zb = 102.5 + 5 * z - 2.5; zt = zb + 5
            h = min(zt, top) - max(zb, bottom)
            if zb >= top or zt <= bottom: continue
            layer = v[z]
            ok = layer > -9.99999e26
            if cls < 3:
                sel = ok & (layer >= windows[cls][0]) & (layer <= windows[cls][1])
            else:
                sel = ok.copy()
                for a, b in windows: sel &= ~((layer >= a) & (layer <= b))
            k = int(sel.sum())
            if k == 0: continue
            n += k; vol += k * h * 10 * 20
            lo = min(lo, layer[sel].min()); hi = max(hi, layer[sel].max()); s += layer[sel].sum()
        print(n, repr(vol), repr(lo), repr(hi), repr(s))
)",
                                                               values.str());
  ASSERT_EQ(reference.size(), 6u * 4u * 5u);
  std::size_t at = 0;
  for (std::size_t l = 0; l < 6; ++l)
    for (std::size_t c = 0; c < 4; ++c) {
      const reserves_type& cell = engine.table[l][c];
      SCOPED_TRACE(std::to_string(l) + " " + std::to_string(c));
      EXPECT_EQ(cell.nodes, static_cast<std::int64_t>(reference[at]));
      EXPECT_NEAR(cell.volume, reference[at + 1], 1E-9 * std::max(1.0, reference[at + 1]));
      EXPECT_EQ(cell.minimum, reference[at + 2]);
      EXPECT_EQ(cell.maximum, reference[at + 3]);
      EXPECT_NEAR(cell.average, reference[at + 4], 1E-9 * std::max(1.0, std::fabs(reference[at + 4])));
      at += 5;
    }
}

// The X window clips the columns it cuts, the upper surface lowers the
// tops of the columns below it and removes those above it.
TEST_F(SolidVolumetricsTest, FilterWindowsAndSurfacesClipTheVoxels) {
  TSolid solid = lattice(3, 1, 2, 10, 10, 10, 5);
  for (std::int32_t x = 0; x < 3; ++x)
    for (std::int32_t z = 0; z < 2; ++z) solid.Save_Node(x, 0, z, 1);
  TVolSpatialFilter filter;
  filter.active = true;
  filter.filter_x = true;
  filter.x_min_filter = 2;  // column 0 spans -5 to 5: 3 wide remains
  filter.x_max_filter = 100;
  filter.Upper_Filter = true;
  filter.SuperFace = std::make_unique<TGrd>();
  filter.SuperFace->AllocateNewGrid(blok_type{0, 20, 10, 3, 0, 0, 10, 1});
  // Column 0 cut at 15, column 1 at 4 (its upper voxel removed, the lower
  // one cut), column 2 below the model's bottom: removed.
  filter.SuperFace->Save_Node(0, 0, 15);
  filter.SuperFace->Save_Node(1, 0, 4);
  filter.SuperFace->Save_Node(2, 0, -3);
  TSolid_Volumetrics_Options o;
  o.all_layers = true;
  Solid_Volumetrics_Object engine(o);
  engine.Add_Component("One", 1, 1, 0);
  engine.levels = Solid_Volumetrics_Object::Levels(solid, o);
  ASSERT_TRUE(engine.Measure(solid, &filter));
  // Upper layer (10 to 20): column 0 from 10 to 15, 3 x 10 wide.
  EXPECT_EQ(engine.table[0][0].nodes, 1);
  EXPECT_DOUBLE_EQ(engine.table[0][0].volume, 5 * 3 * 10);
  // Lower layer (0 to 10): column 0 whole, column 1 from 0 to 4.
  EXPECT_EQ(engine.table[1][0].nodes, 2);
  EXPECT_DOUBLE_EQ(engine.table[1][0].volume, 10 * 3 * 10 + 4 * 10 * 10);
  EXPECT_GT(filter.upper_removals, 0);
}

// The table of a walk over every layer once per level, as the volumetrics
// summed before they made one pass over the voxels: every cell must equal
// it to the last bit, with the filter off and on.
std::vector<std::vector<reserves_type>> per_level_walk(const TSolid& solid, const std::vector<interval_type>& levels,
                                                       const std::vector<component_type>& components,
                                                       TVolSpatialFilter* filter) {
  std::vector<std::vector<reserves_type>> table(levels.size(), std::vector<reserves_type>(components.size()));
  const std::size_t undefined = components.size() - 1;
  for (std::size_t l = 0; l < levels.size(); ++l)
    for (std::int32_t k = solid.Z_Nodes - 1; k >= 0; --k) {
      const double centre = solid.z_min + k * solid.z_spacing;
      double zb = centre - solid.z_spacing / 2, zt = centre + solid.z_spacing / 2;
      if (filter && filter->ZFilter(zb, zt)) continue;
      if (zb >= levels[l].max_elevation || zt <= levels[l].min_elevation) continue;
      zt = std::min(zt, levels[l].max_elevation);
      zb = std::max(zb, levels[l].min_elevation);
      for (std::int32_t x = 0; x < solid.X_Nodes; ++x) {
        double x_low = solid.x_min + x * solid.x_spacing - solid.x_spacing / 2;
        double x_high = solid.x_min + x * solid.x_spacing + solid.x_spacing / 2;
        if (filter && filter->XFilter(x_low, x_high)) continue;
        for (std::int32_t y = 0; y < solid.Y_Nodes; ++y) {
          double y_low = solid.y_min + y * solid.y_spacing - solid.y_spacing / 2;
          double y_high = solid.y_min + y * solid.y_spacing + solid.y_spacing / 2;
          if (filter && filter->YFilter(y_low, y_high)) continue;
          const double value = solid.node(x, y, k);
          if (Is_No_Data(value)) continue;
          double top = zt, bottom = zb;
          if (filter &&
              filter->XYZFilter(top, bottom, solid.x_min + x * solid.x_spacing, solid.y_min + y * solid.y_spacing))
            continue;
          const double volume = (top - bottom) * (x_high - x_low) * (y_high - y_low);
          bool held = false;
          for (std::size_t c = 0; c <= undefined; ++c) {
            if (c == undefined ? held : !(components[c].min <= value && value <= components[c].max)) continue;
            reserves_type& cell = table[l][c];
            ++cell.nodes;
            cell.volume += volume;
            cell.minimum = std::min(cell.minimum, value);
            cell.maximum = std::max(cell.maximum, value);
            cell.average += value;
            held = true;
          }
        }
      }
    }
  return table;
}

TEST_F(SolidVolumetricsTest, OnePassOverTheVoxelsSumsEveryCellAsAWalkPerLevelDoes) {
  // More layers than one band of the pass, benches that cut the layers,
  // classes that overlap, nulls, and a value no class holds.
  TSolid solid = lattice(13, 11, 37, 10.3, 12.7, 3.3, 101.7);
  solid.x_min = 0.7;
  solid.y_min = -3.1;
  std::mt19937 random(5);
  std::uniform_real_distribution<float> grade(-1, 10), chance(0, 1);
  for (std::int32_t x = 0; x < 13; ++x)
    for (std::int32_t y = 0; y < 11; ++y)
      for (std::int32_t z = 0; z < 37; ++z)
        solid.Save_Node(x, y, z, chance(random) < 0.1 ? static_cast<float>(No_Data_Value) : grade(random));
  // The same model through its file, its values kept in the file's order,
  // as a volumetrics run loads it: the same sums.
  ASSERT_TRUE(solid.save_model((site / "Walk.OvMod").string()));
  TSolid from_file;
  std::vector<float, platform::TUninitialised_Allocator<float>> file_levels;
  std::string file_name = (site / "Walk.OvMod").string();
  ASSERT_TRUE(from_file.Load_Model(file_name, true, &file_levels));
  ASSERT_TRUE(from_file.model.Empty());
  ASSERT_EQ(file_levels.size(), 13u * 11u * 37u);
  // Decoded on threads, level by level: the same values and range.
  for (const std::int32_t threads : {2, 5}) {
    TSolid on_threads;
    std::vector<float, platform::TUninitialised_Allocator<float>> levels_on_threads;
    ASSERT_TRUE(on_threads.Load_Model(file_name, true, &levels_on_threads, threads));
    ASSERT_EQ(levels_on_threads.size(), file_levels.size());
    EXPECT_EQ(std::memcmp(levels_on_threads.data(), file_levels.data(), file_levels.size() * sizeof(float)), 0);
    EXPECT_EQ(on_threads.g_min, from_file.g_min);
    EXPECT_EQ(on_threads.g_max, from_file.g_max);
  }
  struct TCase {
    bool all_layers, filtered;
    double bench;
    bool surfaces;  // the filter's surfaces too, not only its windows
  };
  // On one thread and on several: each thread's levels take the same
  // voxels in the same order. Three classes (counted side by side) and six
  // (counted from each class's list of voxels), overlapping in both.
  for (const bool many_classes : {false, true}) {
    for (std::int32_t threads : {1, 2, 3, 8}) {
      for (const TCase& c :
           {TCase{false, false, 7.1, false}, TCase{false, true, 2.9, true}, TCase{true, false, 0, false},
            TCase{true, true, 0, true}, TCase{false, false, 500, false}, TCase{false, true, 7.1, false}}) {
        TVolSpatialFilter filter;
        if (c.filtered) {
          filter.active = true;
          filter.filter_x = filter.filter_z = true;
          filter.x_min_filter = 12;
          filter.x_max_filter = 97;
          filter.z_min_filter = 120.4;
          filter.z_max_filter = 199;
          filter.Upper_Filter = filter.Lower_Filter = c.surfaces;
          filter.SuperFace = std::make_unique<TGrd>();
          filter.SuperFace->AllocateNewGrid(blok_type{0.7, 124.3, 10.3, 13, -3.1, 123.9, 12.7, 11});
          filter.SubFace = std::make_unique<TGrd>();
          filter.SubFace->AllocateNewGrid(blok_type{0.7, 124.3, 10.3, 13, -3.1, 123.9, 12.7, 11});
          for (std::int32_t x = 0; x < 13; ++x)
            for (std::int32_t y = 0; y < 11; ++y) {
              filter.SuperFace->Save_Node(x, y, 180 + 3.7 * x - 2.1 * y);
              filter.SubFace->Save_Node(x, y, x == 4 ? No_Data_Value : 130 + 1.3 * y);
            }
        }
        TSolid_Volumetrics_Options o;
        o.all_layers = c.all_layers;
        o.top_elevation = 230;
        o.base_elevation = 90;
        o.bench_height = c.bench;
        o.threads = threads;
        Solid_Volumetrics_Object engine(o);
        engine.Add_Component("Low", 0, 3, 2.5);
        engine.Add_Component("Mid", 2.5, 6, 2.6);
        engine.Add_Component("High", 5.5, 10, 2.7);
        if (many_classes) {
          engine.Add_Component("Negative", -1, -0.2, 1);
          engine.Add_Component("Narrow", 4, 4.5, 1);
          engine.Add_Component("Top", 9, 9.5, 1);
        }
        engine.levels = Solid_Volumetrics_Object::Levels(solid, o);
        Solid_Volumetrics_Object file_engine = engine;
        ASSERT_TRUE(engine.Measure(solid, c.filtered ? &filter : nullptr));
        ASSERT_TRUE(file_engine.Measure(from_file, c.filtered ? &filter : nullptr, file_levels.data()));
        const auto expected =
            per_level_walk(solid, engine.levels, engine.component_list, c.filtered ? &filter : nullptr);
        ASSERT_EQ(engine.table.size(), expected.size());
        ASSERT_EQ(file_engine.table.size(), expected.size());
        for (std::size_t l = 0; l < expected.size(); ++l)
          for (std::size_t k = 0; k < expected[l].size(); ++k)
            for (const auto* measured : {&engine, &file_engine}) {
              const reserves_type &got = measured->table[l][k], &want = expected[l][k];
              const std::string where = "level " + std::to_string(l) + ", class " + std::to_string(k) +
                                        (c.filtered ? ", filtered" : "") + ", bench " + std::to_string(c.bench) + ", " +
                                        std::to_string(threads) + " thread(s), " +
                                        std::to_string(engine.component_list.size()) + " classes" +
                                        (measured == &file_engine ? ", from the file's levels" : "");
              EXPECT_EQ(got.nodes, want.nodes) << where;
              EXPECT_EQ(std::memcmp(&got.volume, &want.volume, sizeof(double)), 0) << where << ": " << got.volume;
              EXPECT_EQ(std::memcmp(&got.average, &want.average, sizeof(double)), 0) << where;
              EXPECT_EQ(got.minimum, want.minimum) << where;
              EXPECT_EQ(got.maximum, want.maximum) << where;
            }
      }
    }
  }
}

// The rows of two levels and the totals: the null voxel counts nowhere, the
// voxel no class holds goes to "Undefined", which has no mass or grades in
// the levels nor in the totals; the total percents are shares of the whole
// measured volume, as each level's are: A holds 2,000 of 3,000 m3.
TEST_F(SolidVolumetricsTest, TheReportListsEachLevelsItemsAndTheTotals) {
  TSolid solid = lattice(2, 1, 2, 10, 10, 10, 5);
  solid.Save_Node(0, 0, 1, 1);
  solid.Save_Node(1, 0, 1, -1E27f);
  solid.Save_Node(0, 0, 0, 1.5);
  solid.Save_Node(1, 0, 0, 5);
  TSolid_Volumetrics_Options o;
  o.all_layers = true;
  o.show_nodes = o.show_volume = o.show_mass = o.show_percent = true;
  o.show_minimum = o.show_maximum = o.show_average = true;
  o.volume_suffix = " (m3)";
  o.mass_suffix = " (kg)";
  o.decimals = 3;
  o.Density_Units = Density_Tonnes_Per_Cubic_Meter;
  Solid_Volumetrics_Object engine(o);
  engine.Add_Component("A", 0, 2, 2);
  engine.levels = Solid_Volumetrics_Object::Levels(solid, o);
  ASSERT_TRUE(engine.Measure(solid, nullptr));
  TSuperGrid sheet(Generic_Personality);
  sheet.Clear(20, 40);
  engine.Write_Report(sheet);
  EXPECT_EQ(sheet.Column_Name(2), "Maximum Elevation");
  EXPECT_EQ(sheet.Column_Name(4), "Item");
  EXPECT_EQ(sheet.Column_Name(5), "A");
  EXPECT_EQ(sheet.Column_Name(6), "Undefined");
  EXPECT_EQ(sheet.Column_Name(7), "Total");
  const auto text = [&](std::int32_t column, std::int32_t row) { return sheet.Cells(column, sheet.Grid_Row_Of(row)); };
  const auto number = [&](std::int32_t column, std::int32_t row) { return tool_test::Cell_Number(sheet, column, row); };
  const std::vector<std::string> items = {"Frequency (Nodes)", "Volume (m3)", "Mass (kg)", "Percent (%)",
                                          "Minimum",           "Maximum",     "Average"};
  for (std::int32_t k = 0; k < 7; ++k) {
    EXPECT_EQ(text(4, 1 + k), items[static_cast<std::size_t>(k)]);
    EXPECT_EQ(text(4, 8 + k), items[static_cast<std::size_t>(k)]);
  }
  // The upper layer: one voxel of A (the other is null).
  EXPECT_EQ(number(2, 1), 20);
  EXPECT_EQ(number(3, 1), 10);
  EXPECT_EQ(number(5, 1), 1);
  EXPECT_EQ(number(6, 1), 0);
  EXPECT_EQ(number(5, 2), 1000);
  EXPECT_EQ(number(5, 3), 2E6);
  EXPECT_EQ(text(6, 3), "");
  EXPECT_EQ(number(5, 4), 100);
  EXPECT_EQ(number(7, 4), 100);
  // The lower layer: A and one Undefined voxel, half the volume each.
  EXPECT_EQ(number(2, 8), 10);
  EXPECT_EQ(number(7, 8), 2);
  EXPECT_EQ(number(5, 11), 50);
  EXPECT_EQ(number(6, 11), 50);
  EXPECT_EQ(number(5, 12), 1.5);
  EXPECT_EQ(text(6, 12), "");
  // Totals.
  EXPECT_EQ(text(2, 15), "Totals:");
  EXPECT_EQ(number(5, 15), 2);
  EXPECT_EQ(number(7, 15), 3);
  EXPECT_EQ(number(7, 16), 3000);
  EXPECT_EQ(number(5, 17), 4E6);
  EXPECT_EQ(text(6, 17), "");
  EXPECT_EQ(number(7, 17), 4E6);
  EXPECT_EQ(number(5, 18), 66.667);
  EXPECT_EQ(number(6, 18), 33.333);
  EXPECT_EQ(number(7, 18), 100);
}

// With every row off, each level keeps a line of its elevations.
TEST_F(SolidVolumetricsTest, WithEveryRowOffOnlyTheElevationsAndTotalsRemain) {
  TSolid solid = lattice(1, 1, 2, 10, 10, 10, 5);
  TSolid_Volumetrics_Options o;
  o.all_layers = true;
  Solid_Volumetrics_Object engine(o);
  engine.levels = Solid_Volumetrics_Object::Levels(solid, o);
  ASSERT_TRUE(engine.Measure(solid, nullptr));
  TSuperGrid sheet(Generic_Personality);
  sheet.Clear(20, 40);
  engine.Write_Report(sheet);
  EXPECT_EQ(tool_test::Cell_Number(sheet, 2, 1), 20);
  EXPECT_EQ(tool_test::Cell_Number(sheet, 2, 2), 10);
  EXPECT_EQ(sheet.Cells(2, sheet.Grid_Row_Of(3)), "Totals:");
  EXPECT_EQ(sheet.Cells(4, sheet.Grid_Row_Of(3)), "");
}

}  // namespace
