#include "tools/volumetrics/strata_volumetrics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>

#include "core/ranges.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "datasheet/column_types.h"
#include "datasheet/super_grid.h"
#include "modeling/grid/grd.h"
#include "platform/portion_threads.h"
#include "platform/vector_state.h"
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

// Rows of a column taken at a time. The thicknesses of so few neighbouring
// nodes span few benches, so a block is added only into the benches it can
// reach, and its nodes stay in the first-level cache while each group of
// those benches passes over them.
constexpr std::size_t Row_Block = 64;
// Benches summed side by side, in one register of four doubles (two of two
// on the plain instructions): the running sums stay in registers over a
// block instead of going through memory at every node, where each addition
// waited on the store of the one before.
constexpr std::size_t Lanes = 4;

// Four doubles side by side and their masks (compiler vectors). They stay
// inside the block loop, which is built once for the plain instructions and
// once for AVX2.
typedef double Quad __attribute__((vector_size(32)));
typedef std::int64_t Quad_Mask __attribute__((vector_size(32)));

// The columns' or rows' widths after the X or Y window; kept is -1 where the
// column or row is kept and 0 where the window removes it, a mask for the
// lanes.
struct axis_cells {
  std::vector<std::int64_t> kept;
  std::vector<double> width;
};

axis_cells cell_widths(std::int32_t count, double minimum, double spacing, TVolSpatialFilter* filter, bool x) {
  axis_cells cells;
  cells.kept.resize(static_cast<std::size_t>(std::max(count, 0)));
  cells.width.resize(cells.kept.size());
  for (std::int32_t i = 0; i < count; ++i) {
    const double centre = minimum + i * spacing;
    double low = centre - spacing / 2, high = centre + spacing / 2;
    const bool removed = filter && (x ? filter->XFilter(low, high) : filter->YFilter(low, high));
    cells.kept[static_cast<std::size_t>(i)] = removed ? 0 : -1;
    cells.width[static_cast<std::size_t>(i)] = high - low;
  }
  return cells;
}

// The benches of one thread, first .. end - 1 of the unit's, with their
// running sums. The lanes' ends are the benches' after the Z window; a
// removed bench, and the padding past the last so that every group has four
// lanes, has its top at -inf and its bottom at +inf, which no node reaches.
struct bench_part {
  std::size_t first = 0, end = 0;
  std::vector<double> top, bottom, sums;
};

// The nodes of one block as the lanes take them: a node that adds nothing
// (a null, no thickness, a removed row) has its top at -inf and its base at
// +inf, so that it reaches no bench and the lanes need no test of their own.
struct node_block {
  double top[Row_Block], base[Row_Block];
  const double* width;  // the rows' widths from the block's first row on
};

// Adds count nodes of a block into the part's benches group .. group + 3
// (indices into the part). A lane that a node does not reach adds +0, which
// leaves its sum as it was (a sum of positive volumes is never -0), so each
// bench takes exactly the additions of the node-by-node walk, in its order.
[[gnu::always_inline]] inline void add_block_to_group_body(const node_block& nodes, std::size_t count,
                                                           double column_width, bench_part& part, std::size_t group) {
  Quad top, bottom, sum;
  std::memcpy(&top, &part.top[group], sizeof top);
  std::memcpy(&bottom, &part.bottom[group], sizeof bottom);
  std::memcpy(&sum, &part.sums[group], sizeof sum);
  const Quad zero = {0, 0, 0, 0}, across = {column_width, column_width, column_width, column_width};
  for (std::size_t n = 0; n < count; ++n) {
    const double node_top = nodes.top[n], node_base = nodes.base[n], row_width = nodes.width[n];
    const Quad t = {node_top, node_top, node_top, node_top}, b = {node_base, node_base, node_base, node_base};
    const Quad row = {row_width, row_width, row_width, row_width};
    // (min(t, top) - max(b, bottom)) x column width x row width, as the walk
    // multiplies, where t > bottom and b < top.
    const Quad volume = ((top < t ? top : t) - (b < bottom ? bottom : b)) * across * row;
    const Quad_Mask reached = (t > bottom) & (b < top);
    sum += reached ? volume : zero;
  }
  std::memcpy(&part.sums[group], &sum, sizeof sum);
}

// The first k of first .. end - 1 where holds(k) is false, holds being
// true on a leading run and false after it.
template <typename Holds>
std::size_t end_of_prefix(std::size_t first, std::size_t end, Holds holds) {
  while (first < end) {
    const std::size_t middle = first + (end - first) / 2;
    if (holds(middle))
      first = middle + 1;
    else
      end = middle;
  }
  return first;
}

// With a surface or the polygon in the filter each node's column is put to
// it, bench by bench, as the walk per bench does; the filter counts what it
// removes, so this stays on one thread. Benches run down from the top, so a
// node reaches a run of them; a node's run lies next to its neighbour's, so
// each end is walked there from the one before.
bool filtered_bench_volumes(const TGrd& top, const TGrd& base, const std::vector<double>& bench_top,
                            const std::vector<double>& bench_bottom, const std::vector<char>& kept,
                            const axis_cells& rows, const axis_cells& columns, TVolSpatialFilter& filter,
                            std::vector<double>& volumes) {
  const std::size_t count = bench_top.size();
  for (std::int32_t x = 0; x < top.X_Nodes; ++x) {
    if (Zardoz_Cancelled) return false;
    if (!columns.kept[static_cast<std::size_t>(x)]) continue;
    const double xc = top.X_Min + x * top.x_spacing, column_width = columns.width[static_cast<std::size_t>(x)];
    const double* tops = top.data[x];
    const double* bases = base.data[x];
    std::size_t first = 0, end = 0;
    for (std::int32_t y = 0; y < top.Y_Nodes; ++y) {
      const auto j = static_cast<std::size_t>(y);
      if (!rows.kept[j]) continue;
      const double t = tops[y], bottom = bases[y];
      // A null surface node leaves no thickness to measure.
      if (Is_No_Data(t) || Is_No_Data(bottom) || !(t - bottom > 0)) continue;
      while (first > 0 && t > bench_bottom[first - 1]) --first;
      while (first < count && !(t > bench_bottom[first])) ++first;
      while (end > 0 && !(bottom < bench_top[end - 1])) --end;
      while (end < count && bottom < bench_top[end]) ++end;
      for (std::size_t b = first; b < end; ++b) {
        if (!kept[b]) continue;
        double cell_top = bench_top[b], cell_bottom = bench_bottom[b];
        if (filter.XYZFilter(cell_top, cell_bottom, xc, top.Y_Min + y * top.y_spacing)) continue;
        if (t > cell_bottom && bottom < cell_top)
          volumes[b] += (std::min(t, cell_top) - std::max(bottom, cell_bottom)) * column_width * rows.width[j];
      }
    }
  }
  return true;
}

// The nodes of a block as the lanes take them, four at a time, and the
// highest top and the lowest base of those that add.
[[gnu::always_inline]] inline void prepare_block(const double* tops, const double* bases, const std::int64_t* kept,
                                                 std::size_t count, node_block& nodes, double& highest,
                                                 double& lowest) {
  const double inf = std::numeric_limits<double>::infinity(), null = -Null_Threshold;
  const Quad high_end = {inf, inf, inf, inf}, low_end = -high_end, nulls = {null, null, null, null};
  const Quad zero = {0, 0, 0, 0};
  Quad top_most = low_end, base_most = high_end;
  std::size_t n = 0;
  for (; n + 4 <= count; n += 4) {
    Quad t, b;
    Quad_Mask open;
    std::memcpy(&t, tops + n, sizeof t);
    std::memcpy(&b, bases + n, sizeof b);
    std::memcpy(&open, kept + n, sizeof open);
    // A null surface node (not above -Null_Threshold) leaves no thickness to measure.
    const Quad_Mask adds = open & (t > nulls) & (b > nulls) & (t - b > zero);
    const Quad top = adds ? t : low_end, base = adds ? b : high_end;
    std::memcpy(nodes.top + n, &top, sizeof top);
    std::memcpy(nodes.base + n, &base, sizeof base);
    top_most = top_most < top ? top : top_most;
    base_most = base < base_most ? base : base_most;
  }
  highest = std::max(std::max(top_most[0], top_most[1]), std::max(top_most[2], top_most[3]));
  lowest = std::min(std::min(base_most[0], base_most[1]), std::min(base_most[2], base_most[3]));
  for (; n < count; ++n) {
    const double t = tops[n], b = bases[n];
    const bool adds = (kept[n] != 0) & !Is_No_Data(t) & !Is_No_Data(b) & (t - b > 0);
    nodes.top[n] = adds ? t : -inf;
    nodes.base[n] = adds ? b : inf;
    highest = std::max(highest, nodes.top[n]);
    lowest = std::min(lowest, nodes.base[n]);
  }
}

// One column into the part's benches, a block of rows at a time.
[[gnu::always_inline]] inline void add_column_body(const double* tops, const double* bases, const axis_cells& rows,
                                                   double column_width, const std::vector<double>& bench_top,
                                                   const std::vector<double>& bench_bottom, bench_part& part) {
  node_block nodes;
  const std::size_t ny = rows.kept.size();
  for (std::size_t y0 = 0; y0 < ny; y0 += Row_Block) {
    const std::size_t count = std::min(Row_Block, ny - y0);
    double highest = 0, lowest = 0;
    nodes.width = rows.width.data() + y0;
    prepare_block(tops + y0, bases + y0, rows.kept.data() + y0, count, nodes, highest, lowest);
    if (!(highest > lowest)) continue;
    // The part's benches the block can reach: from the first whose bottom
    // lies below its highest top to the last whose top lies above its
    // lowest base (both fall as the benches go down).
    const std::size_t first =
        end_of_prefix(part.first, part.end, [&](std::size_t k) { return !(highest > bench_bottom[k]); });
    const std::size_t end = end_of_prefix(first, part.end, [&](std::size_t k) { return lowest < bench_top[k]; });
    for (std::size_t group = first; group < end; group += Lanes)
      add_block_to_group_body(nodes, count, column_width, part, group - part.first);
  }
}

// The column loop built for AVX2 and for the plain instructions.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx2"))) void add_column_wide(const double* tops, const double* bases, const axis_cells& rows,
                                                     double column_width, const std::vector<double>& bench_top,
                                                     const std::vector<double>& bench_bottom, bench_part& part) {
  add_column_body(tops, bases, rows, column_width, bench_top, bench_bottom, part);
}
#endif

void add_column_plain(const double* tops, const double* bases, const axis_cells& rows, double column_width,
                      const std::vector<double>& bench_top, const std::vector<double>& bench_bottom,
                      bench_part& part) {
  add_column_body(tops, bases, rows, column_width, bench_top, bench_bottom, part);
}

}  // namespace

// One pass over the nodes: each node's thickness is added to every bench it
// reaches. A bench so receives its nodes column after column, row after row,
// as a pass per bench adds them: the same sums to the last bit. On several
// threads each takes a run of the benches over every node, so that the sums
// are the same on any number of threads.
bool Strata_Bench_Volumes(const TGrd& top, const TGrd& base, const std::vector<std::pair<double, double>>& benches,
                          TVolSpatialFilter* filter, std::int32_t threads, std::vector<double>& volumes) {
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
  const axis_cells rows = cell_widths(top.Y_Nodes, top.Y_Min, top.y_spacing, filter, false);
  const axis_cells columns = cell_widths(top.X_Nodes, top.X_Min, top.x_spacing, filter, true);
  // Only a filter with a surface or the polygon clips or removes single
  // nodes (its windows are applied to the benches, columns and rows); with
  // one, each node is put to it in turn.
  if (filter && filter->Tests_Columns())
    return filtered_bench_volumes(top, base, bench_top, bench_bottom, kept, rows, columns, *filter, volumes);
  if (count == 0) return true;
  const std::size_t parts_count = std::min<std::size_t>(static_cast<std::size_t>(std::max(threads, 1)), count);
  std::vector<bench_part> parts(parts_count);
  for (std::size_t k = 0; k < parts_count; ++k) {
    bench_part& part = parts[k];
    std::tie(part.first, part.end) = platform::Part_Range(count, static_cast<std::int32_t>(parts_count),
                                                          static_cast<std::int32_t>(k));
    const std::size_t lanes = part.end - part.first + Lanes - 1;
    part.top.assign(lanes, -std::numeric_limits<double>::infinity());
    part.bottom.assign(lanes, std::numeric_limits<double>::infinity());
    part.sums.assign(lanes, 0);
    for (std::size_t b = part.first; b < part.end; ++b)
      if (kept[b]) {
        part.top[b - part.first] = bench_top[b];
        part.bottom[b - part.first] = bench_bottom[b];
      }
  }
  [[maybe_unused]] const bool wide = platform::Processor_Has_Avx2();
  const auto measure = [&](std::size_t k) {
    for (std::int32_t x = 0; x < top.X_Nodes; ++x) {
      if (Zardoz_Cancelled) return;
      if (!columns.kept[static_cast<std::size_t>(x)]) continue;
      const double* tops = top.data[x];
      const double* bases = base.data[x];
      const double column_width = columns.width[static_cast<std::size_t>(x)];
#if defined(__x86_64__) && defined(__GNUC__)
      if (wide) {
        add_column_wide(tops, bases, rows, column_width, bench_top, bench_bottom, parts[k]);
        continue;
      }
#endif
      add_column_plain(tops, bases, rows, column_width, bench_top, bench_bottom, parts[k]);
    }
  };
  if (parts_count > 1)
    platform::Run_Portions_On_Threads(static_cast<std::int32_t>(parts_count), parts_count, measure);
  else
    measure(0);
  if (Zardoz_Cancelled) return false;
  for (const bench_part& part : parts)
    std::copy(part.sums.begin(), part.sums.begin() + static_cast<std::ptrdiff_t>(part.end - part.first),
              volumes.begin() + static_cast<std::ptrdiff_t>(part.first));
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
    // Each grid decoded on the run's threads too.
    if (!top.Load(top_name, "", o.threads) || !base.Load(base_name, "", o.threads)) {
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
    if (!Strata_Bench_Volumes(top, base, benches, filter, o.threads, volumes)) {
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
