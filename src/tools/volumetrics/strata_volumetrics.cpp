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
    double total_volume = 0, total_mass = 0;
    for (std::size_t b = 0; b < benches.size(); ++b) {
      if (Zardoz_Cancelled) {
        Zardoz_Show_Aborted();
        return false;
      }
      double zt = benches[b].first, zb = benches[b].second;
      double volume = 0;
      if (!(filter && filter->ZFilter(zb, zt))) {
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
            // A null surface node leaves no thickness to measure.
            if (Is_No_Data(t) || Is_No_Data(bottom)) continue;
            if (t - bottom > 0 && t > cell_bottom && bottom < cell_top)
              volume += (std::min(t, cell_top) - std::max(bottom, cell_bottom)) * (x_high - x_low) * (y_high - y_low);
          }
        }
      }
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
