#include "tools/volumetrics/solid_volumetrics.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/ranges.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "datasheet/column_types.h"
#include "datasheet/super_grid.h"
#include "modeling/block/solid.h"
#include "modeling/grid/grd.h"
#include "modeling/streams/point_streams.h"
#include "scene3d_output/writer/s3d_object.h"

namespace {

// More benches than this are a slip of the bench height, not a report.
constexpr std::int64_t Most_Levels = 100000;

bool clip_to_window(bool on, double minimum, double maximum, double& low, double& high) {
  if (!on) return false;
  if (low >= maximum || high <= minimum) return true;
  low = std::max(low, minimum);
  high = std::min(high, maximum);
  return false;
}

}  // namespace

bool TVolSpatialFilter::XFilter(double& low, double& high) {
  if (!active || !clip_to_window(filter_x, x_min_filter, x_max_filter, low, high)) return false;
  ++xyz_removals;
  return true;
}

bool TVolSpatialFilter::YFilter(double& low, double& high) {
  if (!active || !clip_to_window(filter_y, y_min_filter, y_max_filter, low, high)) return false;
  ++xyz_removals;
  return true;
}

bool TVolSpatialFilter::ZFilter(double& low, double& high) {
  if (!active || !clip_to_window(filter_z, z_min_filter, z_max_filter, low, high)) return false;
  ++xyz_removals;
  return true;
}

bool TVolSpatialFilter::XYZFilter(double& top, double& bottom, double x, double y) {
  if (!active) return false;
  // The surfaces' nodes nearest to the column, as the point test takes
  // them; outside a surface's lattice the node is null, which removes the
  // column below an upper surface and keeps it above a lower one.
  if (Upper_Filter && SuperFace) {
    const double surface = SuperFace->Node(SuperFace->X_Local(x), SuperFace->Y_Local(y));
    if (bottom > surface) {
      ++upper_removals;
      return true;
    }
    if (top > surface) top = surface;
  }
  if (Lower_Filter && SubFace) {
    const double surface = SubFace->Node(SubFace->X_Local(x), SubFace->Y_Local(y));
    if (top < surface) {
      ++lower_removals;
      return true;
    }
    if (bottom < surface) bottom = surface;
  }
  if (polygon_filter && polystream && polystream->Inside(x, y) != polygon_inside) {
    ++poly_removals;
    return true;
  }
  return false;
}

void Class_Window(double g, double& minimum, double& maximum) {
  const double stored = static_cast<double>(static_cast<float>(g));
  minimum = std::min(g, stored) - 1E-4;
  maximum = std::max(g, stored) + 1E-4;
}

Solid_Volumetrics_Object::Solid_Volumetrics_Object(TSolid_Volumetrics_Options o) : options(std::move(o)) {}

void Solid_Volumetrics_Object::Add_Component(const std::string& name, double minimum, double maximum,
                                             double density) {
  if (name.empty()) return;
  component_list.push_back({name, minimum, maximum, density});
  total_columns = static_cast<std::int32_t>(component_list.size());
}

void Solid_Volumetrics_Object::add_undefined() {
  if (!component_list.empty() && component_list.back().name == "Undefined" && component_list.back().min == -1 &&
      component_list.back().max == -1)
    return;
  Add_Component("Undefined", -1, -1, 0);
}

std::vector<interval_type> Solid_Volumetrics_Object::Levels(const TSolid& solid,
                                                           const TSolid_Volumetrics_Options& o) {
  std::vector<interval_type> levels;
  if (o.all_layers) {
    for (std::int32_t k = solid.Z_Nodes - 1; k >= 0; --k) {
      const double centre = solid.z_min + k * solid.z_spacing;
      levels.push_back({centre + solid.z_spacing / 2, centre - solid.z_spacing / 2});
    }
    return levels;
  }
  if (!(o.bench_height > 0)) return levels;
  // Counted benches, so that the levels do not drift by the running sum's
  // rounding.
  for (std::int64_t k = 0; k < Most_Levels; ++k) {
    const double top = o.top_elevation - static_cast<double>(k) * o.bench_height;
    if (!(top > o.base_elevation)) break;
    levels.push_back({top, top - o.bench_height});
  }
  return levels;
}

bool Solid_Volumetrics_Object::Measure(const TSolid& solid, TVolSpatialFilter* filter) {
  add_undefined();
  const std::size_t components = component_list.size();
  table.assign(levels.size(), std::vector<reserves_type>(components));
  // The columns' and rows' ranges after the X and Y windows, worked out
  // once: they are the same on every layer of every level.
  struct range {
    bool kept;
    double low, high;
  };
  const auto ranges = [&](std::int32_t count, double minimum, double spacing, bool x) {
    std::vector<range> result(static_cast<std::size_t>(std::max(count, 0)));
    for (std::int32_t i = 0; i < count; ++i) {
      const double centre = minimum + i * spacing;
      double low = centre - spacing / 2, high = centre + spacing / 2;
      const bool removed = filter && (x ? filter->XFilter(low, high) : filter->YFilter(low, high));
      result[static_cast<std::size_t>(i)] = {!removed, low, high};
    }
    return result;
  };
  const std::vector<range> columns = ranges(solid.X_Nodes, solid.x_min, solid.x_spacing, true);
  const std::vector<range> rows = ranges(solid.Y_Nodes, solid.y_min, solid.y_spacing, false);
  const std::size_t undefined = components - 1;

  for (std::size_t l = 0; l < levels.size(); ++l) {
    const interval_type& level = levels[l];
    Zardoz_Show_Line("Computing " + Real_To_Text(6, level.max_elevation) + " to " +
                     Real_To_Text(6, level.min_elevation) + " volumetrics...");
    Zardoz_Progress(static_cast<double>(l), static_cast<double>(levels.size()));
    std::vector<reserves_type>& cells = table[l];
    for (std::int32_t k = solid.Z_Nodes - 1; k >= 0; --k) {
      if (Zardoz_Cancelled) return false;
      const double centre = solid.z_min + k * solid.z_spacing;
      double zb = centre - solid.z_spacing / 2, zt = centre + solid.z_spacing / 2;
      if (filter && filter->ZFilter(zb, zt)) continue;
      if (zb >= level.max_elevation || zt <= level.min_elevation) continue;
      zt = std::min(zt, level.max_elevation);
      zb = std::max(zb, level.min_elevation);
      for (std::int32_t x = 0; x < solid.X_Nodes; ++x) {
        const range& column = columns[static_cast<std::size_t>(x)];
        if (!column.kept) continue;
        const double xc = solid.x_min + x * solid.x_spacing;
        for (std::int32_t y = 0; y < solid.Y_Nodes; ++y) {
          const range& row = rows[static_cast<std::size_t>(y)];
          if (!row.kept) continue;
          const double value = solid.node(x, y, k);
          // A null voxel is no material: air above the ground or a part
          // the model does not reach. It counts in no class.
          if (Is_No_Data(value)) continue;
          double top = zt, bottom = zb;
          if (filter && filter->XYZFilter(top, bottom, xc, solid.y_min + y * solid.y_spacing)) continue;
          const double volume = (top - bottom) * (column.high - column.low) * (row.high - row.low);
          const auto count = [&](reserves_type& cell) {
            ++cell.nodes;
            cell.volume += volume;
            cell.minimum = std::min(cell.minimum, value);
            cell.maximum = std::max(cell.maximum, value);
            cell.average += value;
          };
          bool held = false;
          for (std::size_t c = 0; c < undefined; ++c)
            if (component_list[c].min <= value && value <= component_list[c].max) {
              count(cells[c]);
              held = true;
            }
          if (!held) count(cells[undefined]);
        }
      }
    }
  }
  return true;
}

void Solid_Volumetrics_Object::Write_Report(TSuperGrid& report) {
  const TSolid_Volumetrics_Options& o = options;
  add_undefined();
  const std::int32_t n = static_cast<std::int32_t>(component_list.size());
  const std::int32_t total_column = 5 + n;
  report.Define_Column(2, "Maximum Elevation", ctZValue, o.Z_Units, 40);
  report.Define_Column(3, "Minimum Elevation", ctZValue, o.Z_Units, 40);
  report.Define_Column(4, "Item", ctText, Units_Undefined, 40);
  for (std::int32_t c = 0; c < n; ++c)
    report.Define_Column(5 + c, component_list[static_cast<std::size_t>(c)].name, ctText, Units_Undefined, 40);
  report.Define_Column(total_column, "Total", ctText, Units_Undefined, 40);

  // Volumes into the output unit, masses, and each level's shares.
  for (std::vector<reserves_type>& cells : table) {
    double level_volume = 0;
    for (std::int32_t c = 0; c < n; ++c) {
      reserves_type& cell = cells[static_cast<std::size_t>(c)];
      const component_type& component = component_list[static_cast<std::size_t>(c)];
      std::string volume_text, mass_text;
      cell.Density = component.density;
      s3d_object::Compute_Volume_And_Mass_Texts(o.Coordinate_Kind, o.Density_Units, cell.volume, component.density,
                                                cell.Mass, volume_text, mass_text);
      level_volume += cell.volume;
    }
    if (level_volume > 0)
      for (reserves_type& cell : cells) cell.percent = cell.volume / level_volume * 100;
  }

  std::int32_t row = report.First_Data_Row();
  const auto put_real = [&](std::int32_t column, double value) { report.Add(column, row, value, o.decimals); };
  for (std::size_t l = 0; l < levels.size(); ++l) {
    const std::vector<reserves_type>& cells = table[l];
    put_real(2, levels[l].max_elevation);
    put_real(3, levels[l].min_elevation);
    const std::int32_t first_row = row;
    if (o.show_nodes) {
      report.Add(4, row, "Frequency" + o.node_suffix);
      std::int64_t sum = 0;
      for (std::int32_t c = 0; c < n; ++c) {
        report.Add(5 + c, row, cells[static_cast<std::size_t>(c)].nodes);
        sum += cells[static_cast<std::size_t>(c)].nodes;
      }
      report.Add(total_column, row, sum);
      ++row;
    }
    if (o.show_volume) {
      report.Add(4, row, "Volume" + o.volume_suffix);
      double sum = 0;
      for (std::int32_t c = 0; c < n; ++c) {
        put_real(5 + c, cells[static_cast<std::size_t>(c)].volume);
        sum += cells[static_cast<std::size_t>(c)].volume;
      }
      put_real(total_column, sum);
      ++row;
    }
    if (o.show_mass) {
      report.Add(4, row, "Mass" + o.mass_suffix);
      double sum = 0;
      for (std::int32_t c = 0; c + 1 < n; ++c) {
        put_real(5 + c, cells[static_cast<std::size_t>(c)].Mass);
        sum += cells[static_cast<std::size_t>(c)].Mass;
      }
      put_real(total_column, sum);
      ++row;
    }
    if (o.show_percent) {
      report.Add(4, row, "Percent" + o.percent_suffix);
      double sum = 0;
      for (std::int32_t c = 0; c < n; ++c) {
        put_real(5 + c, cells[static_cast<std::size_t>(c)].percent);
        sum += cells[static_cast<std::size_t>(c)].percent;
      }
      put_real(total_column, sum);
      ++row;
    }
    const auto grade_row = [&](bool shown, const char* caption, auto value_of) {
      if (!shown) return;
      report.Add(4, row, caption + o.grade_suffix);
      for (std::int32_t c = 0; c + 1 < n; ++c) {
        const reserves_type& cell = cells[static_cast<std::size_t>(c)];
        if (cell.nodes > 0) put_real(5 + c, value_of(cell));
      }
      ++row;
    };
    grade_row(o.show_minimum, "Minimum", [](const reserves_type& cell) { return cell.minimum; });
    grade_row(o.show_maximum, "Maximum", [](const reserves_type& cell) { return cell.maximum; });
    grade_row(o.show_average, "Average",
              [](const reserves_type& cell) { return cell.average / static_cast<double>(cell.nodes); });
    // A level with no rows still keeps its own line for its elevations.
    if (row == first_row) ++row;
  }

  // The totals over every level.
  std::vector<reserves_type> totals(static_cast<std::size_t>(n));
  for (const std::vector<reserves_type>& cells : table)
    for (std::int32_t c = 0; c < n; ++c) {
      totals[static_cast<std::size_t>(c)].nodes += cells[static_cast<std::size_t>(c)].nodes;
      totals[static_cast<std::size_t>(c)].volume += cells[static_cast<std::size_t>(c)].volume;
      totals[static_cast<std::size_t>(c)].Mass += cells[static_cast<std::size_t>(c)].Mass;
    }
  report.Add(2, row, "Totals:");
  if (o.show_nodes) {
    report.Add(4, row, "Frequency" + o.node_suffix);
    std::int64_t sum = 0;
    for (std::int32_t c = 0; c < n; ++c) {
      report.Add(5 + c, row, totals[static_cast<std::size_t>(c)].nodes);
      sum += totals[static_cast<std::size_t>(c)].nodes;
    }
    report.Add(total_column, row, sum);
    ++row;
  }
  if (o.show_volume) {
    report.Add(4, row, "Volume" + o.volume_suffix);
    double sum = 0;
    for (std::int32_t c = 0; c < n; ++c) {
      put_real(5 + c, totals[static_cast<std::size_t>(c)].volume);
      sum += totals[static_cast<std::size_t>(c)].volume;
    }
    put_real(total_column, sum);
    ++row;
  }
  // The totals read as the levels do: "Undefined" has no density and so no
  // mass, and each share is of the volume of every class, "Undefined"
  // included, so that the shares of the whole model are the levels' shares
  // weighted by their volumes and sum as theirs do.
  if (o.show_mass) {
    report.Add(4, row, "Mass" + o.mass_suffix);
    double sum = 0;
    for (std::int32_t c = 0; c + 1 < n; ++c) {
      put_real(5 + c, totals[static_cast<std::size_t>(c)].Mass);
      sum += totals[static_cast<std::size_t>(c)].Mass;
    }
    put_real(total_column, sum);
    ++row;
  }
  if (o.show_percent) {
    report.Add(4, row, "Percent" + o.percent_suffix);
    double whole = 0;
    for (std::int32_t c = 0; c < n; ++c) whole += totals[static_cast<std::size_t>(c)].volume;
    double sum = 0;
    for (std::int32_t c = 0; c < n; ++c) {
      const double share = whole > 0 ? totals[static_cast<std::size_t>(c)].volume / whole * 100 : 0;
      put_real(5 + c, share);
      sum += share;
    }
    put_real(total_column, sum);
    ++row;
  }
  report.Optimize();
}

bool Solid_Volumetrics_Object::Compute(TSuperGrid& report, TVolSpatialFilter* filter) {
  add_undefined();
  if (!options.all_layers && !(options.bench_height > 0)) {
    Zardoz_Error("The bench height (" + Real_To_Text(6, options.bench_height) +
                 ") must be greater than 0 to divide the model into levels; no volumetrics were computed.");
    return false;
  }
  if (!options.all_layers &&
      (options.top_elevation - options.base_elevation) / options.bench_height > static_cast<double>(Most_Levels)) {
    Zardoz_Error("The bench height (" + Real_To_Text(6, options.bench_height) + ") divides " +
                 Real_To_Text(6, options.top_elevation) + " to " + Real_To_Text(6, options.base_elevation) +
                 " into more than " + std::to_string(Most_Levels) + " benches; choose a larger bench height.");
    return false;
  }
  TSolid solid;
  std::string name = options.model_name;
  if (!solid.Load_Model(name, false)) {
    // The load said why; the report keeps its headings.
    levels.clear();
    table.clear();
    Write_Report(report);
    return false;
  }
  levels = Levels(solid, options);
  if (!Measure(solid, filter)) {
    Zardoz_Show_Aborted();
    return false;
  }
  Write_Report(report);
  return true;
}
