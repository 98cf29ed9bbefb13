#include "tools/volumetrics/strata_volumetrics.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <utility>

#include "core/ranges.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "datasheet/column_types.h"
#include "datasheet/super_grid.h"
#include "modeling/grid/grd.h"
#include "scene3d_output/writer/s3d_object.h"
#include "tools/volumetrics/solid_volumetrics.h"

namespace {

// More benches than this are a slip of the bench height, not a report.
constexpr std::int64_t Most_Benches = 100000;

bool same_lattice(const TGrd& a, const TGrd& b) {
  const auto near = [](double u, double v) { return std::fabs(u - v) <= 1E-6 * std::max(1.0, std::fabs(u)); };
  return a.X_Nodes == b.X_Nodes && a.Y_Nodes == b.Y_Nodes && near(a.X_Min, b.X_Min) && near(a.Y_Min, b.Y_Min) &&
         near(a.x_spacing, b.x_spacing) && near(a.y_spacing, b.y_spacing);
}

}  // namespace

// One pass over the nodes: each node's thickness is added to every bench it
// reaches. A bench so receives its nodes column after column, row after row,
// as a pass per bench adds them: the same sums to the last bit. Benches run
// down from the top, so a node reaches a run of them, found by halving.
bool Strata_Bench_Volumes(const TGrd& top, const TGrd& base, const std::vector<std::pair<double, double>>& benches,
                          TVolSpatialFilter* filter, std::vector<double>& volumes) {
  const std::size_t count = benches.size();
  volumes.assign(count, 0);
  std::vector<double> bench_top(count), bench_bottom(count);
  std::vector<char> kept(count);
  for (std::size_t b = 0; b < count; ++b) {
    double zt = benches[b].first, zb = benches[b].second;
    kept[b] = !(filter && filter->ZFilter(zb, zt));
    bench_top[b] = zt;
    bench_bottom[b] = zb;
  }
  // Only a filter with a surface or the polygon can clip or remove a node
  // (its windows are applied to the benches, columns and rows); without one
  // the per-node test is left out.
  TVolSpatialFilter* const node_filter = filter && filter->Tests_Columns() ? filter : nullptr;
  std::vector<double> y_low(static_cast<std::size_t>(top.Y_Nodes)), y_high(y_low.size());
  std::vector<char> y_kept(y_low.size());
  for (std::int32_t y = 0; y < top.Y_Nodes; ++y) {
    const double yc = top.Y_Min + y * top.y_spacing;
    double low = yc - top.y_spacing / 2, high = yc + top.y_spacing / 2;
    y_kept[static_cast<std::size_t>(y)] = !(filter && filter->YFilter(low, high));
    y_low[static_cast<std::size_t>(y)] = low;
    y_high[static_cast<std::size_t>(y)] = high;
  }
  for (std::int32_t x = 0; x < top.X_Nodes; ++x) {
    if (Zardoz_Cancelled) return false;
    const double xc = top.X_Min + x * top.x_spacing;
    double x_low = xc - top.x_spacing / 2, x_high = xc + top.x_spacing / 2;
    if (filter && filter->XFilter(x_low, x_high)) continue;
    const double* tops = top.data[x];
    const double* bases = base.data[x];
    std::size_t first = 0, end = 0;
    for (std::int32_t y = 0; y < top.Y_Nodes; ++y) {
      const auto j = static_cast<std::size_t>(y);
      if (!y_kept[j]) continue;
      const double t = tops[y], bottom = bases[y];
      // A null surface node leaves no thickness to measure.
      if (Is_No_Data(t) || Is_No_Data(bottom) || !(t - bottom > 0)) continue;
      // The benches whose range meets the thickness: the first whose bottom
      // lies below t, up to the last whose top lies above the base. Both
      // fall as the benches go down; a node's run lies next to its
      // neighbour's, so each end is walked there from the one before.
      while (first > 0 && t > bench_bottom[first - 1]) --first;
      while (first < count && !(t > bench_bottom[first])) ++first;
      while (end > 0 && !(bottom < bench_top[end - 1])) --end;
      while (end < count && bottom < bench_top[end]) ++end;
      for (std::size_t b = first; b < end; ++b) {
        if (!kept[b]) continue;
        double cell_top = bench_top[b], cell_bottom = bench_bottom[b];
        if (node_filter && node_filter->XYZFilter(cell_top, cell_bottom, xc, top.Y_Min + y * top.y_spacing)) continue;
        if (t > cell_bottom && bottom < cell_top)
          volumes[b] += (std::min(t, cell_top) - std::max(bottom, cell_bottom)) * (x_high - x_low) * (y_high[j] - y_low[j]);
      }
    }
  }
  return true;
}


strata_volumetrics_object::strata_volumetrics_object(TStrata_Volumetrics_Options options,
                                                     std::vector<TStrata_Volume_Unit> units)
    : m_options(std::move(options)), m_units(std::move(units)) {}

bool strata_volumetrics_object::Compute(TSuperGrid& report, TVolSpatialFilter* filter) {
  const TStrata_Volumetrics_Options& o = m_options;
  const auto units = static_cast<std::int32_t>(m_units.size());
  const std::int32_t total_column = 4 + units;
  report.Define_Column(2, "MaxZ", ctZValue, o.Z_Units);
  report.Define_Column(3, "MinZ", ctZValue, o.Z_Units);
  for (std::int32_t u = 0; u < units; ++u) report.Define_Column(4 + u, m_units[static_cast<std::size_t>(u)].name);
  report.Define_Column(total_column, "Total");
  if (!o.show_volume && !o.show_mass) {
    Zardoz_Error("You must display either volume and/or mass.");
    return false;
  }
  if (!(o.bench_height > 0) || (o.top_elevation - o.base_elevation) / o.bench_height > Most_Benches) {
    Zardoz_Error("The bench height (" + Real_To_Text(6, o.bench_height) + ") must be greater than 0 and give at most " +
                 std::to_string(Most_Benches) + " benches; no volumetrics were computed.");
    return false;
  }
  std::vector<std::pair<double, double>> benches;
  for (std::int64_t k = 0;; ++k) {
    const double top = o.top_elevation - static_cast<double>(k) * o.bench_height;
    if (!(top > o.base_elevation)) break;
    benches.emplace_back(top, top - o.bench_height);
  }
  const std::int32_t rows_per_bench = o.show_volume && o.show_mass ? 2 : 1;
  const std::int32_t first = report.First_Data_Row();
  for (std::size_t b = 0; b < benches.size(); ++b) {
    const std::int32_t row = first + static_cast<std::int32_t>(b) * rows_per_bench;
    report.Add(2, row, benches[b].first, o.elevation_decimals);
    report.Add(3, row, benches[b].second, o.elevation_decimals);
  }
  const std::int32_t totals_row = first + static_cast<std::int32_t>(benches.size()) * rows_per_bench;
  report.Add(1, totals_row, "Totals:");
  const std::int32_t last_row = totals_row + rows_per_bench - 1;
  // The numbers written into each row, for the row totals (a skipped unit
  // leaves its cells empty, and they add nothing).
  std::vector<double> row_sums(static_cast<std::size_t>(last_row - first + 1), 0);
  const auto put = [&](std::int32_t column, std::int32_t row, double value, std::int32_t decimals) {
    report.Add(column, row, value, decimals);
    row_sums[static_cast<std::size_t>(row - first)] += value;
  };

  bool complete = true;
  for (std::int32_t u = 0; u < units && complete; ++u) {
    const TStrata_Volume_Unit& unit = m_units[static_cast<std::size_t>(u)];
    std::error_code error;
    if (!std::filesystem::is_regular_file(unit.top_grid, error) ||
        !std::filesystem::is_regular_file(unit.base_grid, error))
      continue;
    Zardoz_Show_Line("Processing " + unit.name + " ...");
    TGrd top, base;
    std::string top_name = unit.top_grid, base_name = unit.base_grid;
    if (!top.Load(top_name, "") || !base.Load(base_name, "")) {
      complete = false;
      break;
    }
    // The thickness pairs the two grids node by node.
    if (!same_lattice(top, base)) {
      Zardoz_Error("The top and base grids of " + unit.name + " (" + unit.top_grid + ", " + unit.base_grid +
                   ") lie on different lattices; the unit cannot be measured.");
      complete = false;
      break;
    }
    std::vector<double> volumes;
    if (!Strata_Bench_Volumes(top, base, benches, filter, volumes)) {
      Zardoz_Show_Aborted();
      return false;
    }
    double total_volume = 0, total_mass = 0;
    for (std::size_t b = 0; b < benches.size(); ++b) {
      double volume = volumes[b];
      double mass = 0;
      std::string volume_text, mass_text;
      s3d_object::Compute_Volume_And_Mass_Texts(o.Coordinate_Kind, o.Density_Units, volume, unit.density, mass,
                                                volume_text, mass_text);
      const std::int32_t row = first + static_cast<std::int32_t>(b) * rows_per_bench;
      if (o.show_volume) put(4 + u, row, volume, o.volume_decimals);
      if (o.show_mass) put(4 + u, row + (o.show_volume ? 1 : 0), mass, o.mass_decimals);
      total_volume += volume;
      total_mass += mass;
    }
    if (o.show_volume) put(4 + u, totals_row, total_volume, o.volume_decimals);
    if (o.show_mass) put(4 + u, totals_row + (o.show_volume ? 1 : 0), total_mass, o.mass_decimals);
    Zardoz_Progress(u + 1, units);
  }
  for (std::int32_t row = first; row <= last_row; ++row) {
    const bool mass_row = !o.show_volume || (row - first) % rows_per_bench == 1;
    report.Add(total_column, row, row_sums[static_cast<std::size_t>(row - first)],
               mass_row ? o.mass_decimals : o.volume_decimals);
  }
  report.Optimize();
  return complete;
}
