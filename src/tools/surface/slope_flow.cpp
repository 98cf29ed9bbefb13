#include "tools/surface/slope_flow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <queue>
#include <unordered_map>
#include <utility>

#include "core/angles.h"
#include "platform/errors/ov_error.h"
#include "core/file_utilities.h"
#include "core/loop_progress.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "datasheet/column_types.h"
#include "datasheet/super_grid.h"
#include "graphics_tables/color_helpers.h"
#include "modeling/grid/grd.h"
#include "modeling/gridding/grid_file_operations.h"
#include "modeling/gridding/slope_aspect.h"
#include "plot2d/s2d_object.h"
#include "scene3d_output/writer/s3d_object.h"

namespace {

bool is_null(double value) { return value < -9.99999E26; }

double azimuth_0_360(double a) {
  Normalize_Azimuth(a);
  return a;
}

// Progress and Cancel every so many nodes of a pass over a grid: often
// enough for the gauge, rarely enough to cost nothing.
constexpr std::int64_t Progress_Step = 1 << 16;

bool load_grid(TGrd& grid, const std::string& name) {
  std::string file = name;
  return grid.Load(file, "");
}

// A grid of the surface's lattice, units and projection, its nodes the values.
void make_like(const TGrd& surface, TGrd& out, const std::vector<double>& values) {
  out = TGrd();
  out.X_Min = surface.X_Min;
  out.X_Max = surface.X_Max;
  out.Y_Min = surface.Y_Min;
  out.Y_Max = surface.Y_Max;
  out.x_spacing = surface.x_spacing;
  out.y_spacing = surface.y_spacing;
  out.X_Nodes = surface.X_Nodes;
  out.Y_Nodes = surface.Y_Nodes;
  out.XY_Units = surface.XY_Units;
  out.Z_Units = surface.Z_Units;
  out.LCS_Lon = surface.LCS_Lon;
  out.LCS_Lat = surface.LCS_Lat;
  out.SPC_Zone = surface.SPC_Zone;
  out.UTM_Datum = surface.UTM_Datum;
  out.UTM_Zone = surface.UTM_Zone;
  out.data.Resize(out.X_Nodes, out.Y_Nodes, 0.0);
  out.Reset_Range();
  for (std::int32_t x = 0; x < out.X_Nodes; ++x)
    for (std::int32_t y = 0; y < out.Y_Nodes; ++y)
      out.Save_Node(x, y, values[static_cast<std::size_t>(x) * out.Y_Nodes + y]);
}

}  // namespace

// --- Sink filling ----------------------------------------------------------------
//
// A priority flood: the border and the null nodes are where water leaves,
// and the flood climbs from the lowest of them inward, always taking the
// lowest node of its shore next. A node reached from a node at least as
// high lies in a depression (or on a flat) and takes the least value above
// that node; it then joins a first-in-first-out queue, since the nodes of a
// depression are met in rising order anyway, which spares the heap most of
// the work on surfaces with many pits. Every node is handled once: the cost
// is that of the heap, n log n.
std::int64_t Fill_Surface_Sinks(TGrd& grid) {
  const std::int32_t X = grid.X_Nodes, Y = grid.Y_Nodes;
  if (X < 3 || Y < 3) return 0;
  double* z = grid.data.Data();
  const std::int64_t n = static_cast<std::int64_t>(X) * Y;
  std::vector<std::uint8_t> closed(static_cast<std::size_t>(n), 0);
  using entry = std::pair<double, std::int64_t>;
  std::priority_queue<entry, std::vector<entry>, std::greater<entry>> open;
  std::vector<std::int64_t> pit;
  std::size_t pit_head = 0;

  auto seed = [&](std::int64_t i) {
    closed[static_cast<std::size_t>(i)] = 1;
    open.emplace(z[i], i);
  };
  for (std::int32_t x = 0; x < X; ++x)
    for (std::int32_t y = 0; y < Y; ++y) {
      const std::int64_t i = static_cast<std::int64_t>(x) * Y + y;
      if (x == 0 || y == 0 || x == X - 1 || y == Y - 1 || is_null(z[i])) seed(i);
    }

  Zardoz_Show_Line("Removing sinks (closed depressions) ...");
  std::int64_t raised = 0, done = 0;
  while (!open.empty() || pit_head < pit.size()) {
    std::int64_t c;
    if (pit_head < pit.size() && (open.empty() || z[pit[pit_head]] <= open.top().first)) {
      c = pit[pit_head++];
      if (pit_head == pit.size()) {
        pit.clear();
        pit_head = 0;
      }
    } else {
      c = open.top().second;
      open.pop();
    }
    if (++done % Progress_Step == 0) {
      Zardoz_Progress(static_cast<double>(done), static_cast<double>(n));
      Zardoz_Check_Cancel();
    }
    const std::int32_t cx = static_cast<std::int32_t>(c / Y), cy = static_cast<std::int32_t>(c % Y);
    const double level = z[c];
    for (int k = 1; k <= 8; ++k) {
      const std::int32_t nx = cx + Neighbour_DX[k], ny = cy + Neighbour_DY[k];
      if (nx < 0 || ny < 0 || nx >= X || ny >= Y) continue;
      const std::int64_t i = static_cast<std::int64_t>(nx) * Y + ny;
      if (closed[static_cast<std::size_t>(i)]) continue;
      closed[static_cast<std::size_t>(i)] = 1;
      if (z[i] <= level) {
        z[i] = std::nextafter(level, std::numeric_limits<double>::infinity());
        ++raised;
        pit.push_back(i);
      } else {
        open.emplace(z[i], i);
      }
    }
  }
  grid.Reset_Range();
  for (std::int64_t i = 0; i < n; ++i)
    if (!is_null(z[i])) {
      grid.z_min = std::min(grid.z_min, z[i]);
      grid.z_max = std::max(grid.z_max, z[i]);
    }
  Zardoz_Show_Line("Adjusted Nodes = " + std::to_string(raised));
  return raised;
}

// --- Flow directions and discharge ----------------------------------------------------

std::vector<std::uint8_t> Flow_Directions(const TGrd& surface) {
  const std::int32_t X = surface.X_Nodes, Y = surface.Y_Nodes;
  std::vector<std::uint8_t> codes(static_cast<std::size_t>(X) * Y, 0);
  const double* z = surface.data.Data();
  Zardoz_Show_Line("Creating flowpath grid ...");
  for (std::int32_t x = 0; x < X; ++x) {
    for (std::int32_t y = 0; y < Y; ++y) {
      const double c = z[static_cast<std::size_t>(x) * Y + y];
      double best = 0;
      std::uint8_t code = 0;
      for (int k = 1; k <= 8; ++k) {
        const std::int32_t nx = x + Neighbour_DX[k], ny = y + Neighbour_DY[k];
        if (nx < 0 || ny < 0 || nx >= X || ny >= Y) continue;
        const double value = z[static_cast<std::size_t>(nx) * Y + ny];
        if (is_null(value) || !(value < c)) continue;
        const double drop = c - value;
        if (drop > best) {
          best = drop;
          code = static_cast<std::uint8_t>(k);
        }
      }
      codes[static_cast<std::size_t>(x) * Y + y] = code;
    }
    if (x % 64 == 0) {
      Zardoz_Progress(x, X);
      Zardoz_Check_Cancel();
    }
  }
  return codes;
}

namespace {

std::int64_t downstream(std::int64_t i, std::uint8_t code, std::int32_t Y) {
  return i + static_cast<std::int64_t>(Neighbour_DX[code]) * Y + Neighbour_DY[code];
}

}  // namespace

// Every path from an interior node runs down the codes; the nodes they
// cover are counted, each with the nodes above it, in one pass from the
// heads of the paths downward (a node is passed on once all nodes that
// drain into it have been).
std::vector<double> Discharge_Counts(const TGrd& surface, const std::vector<std::uint8_t>& directions) {
  const std::int32_t X = surface.X_Nodes, Y = surface.Y_Nodes;
  const std::int64_t n = static_cast<std::int64_t>(X) * Y;
  std::vector<std::uint8_t> on_path(static_cast<std::size_t>(n), 0);
  Zardoz_Show_Line("Creating flow map ...");
  for (std::int32_t x = 1; x <= X - 2; ++x)
    for (std::int32_t y = 1; y <= Y - 2; ++y) {
      std::int64_t i = static_cast<std::int64_t>(x) * Y + y;
      if (directions[static_cast<std::size_t>(i)] == 0) continue;
      while (!on_path[static_cast<std::size_t>(i)]) {
        on_path[static_cast<std::size_t>(i)] = 1;
        const std::uint8_t code = directions[static_cast<std::size_t>(i)];
        if (code == 0) break;
        i = downstream(i, code, Y);
      }
    }
  std::vector<std::int32_t> inflow(static_cast<std::size_t>(n), 0);
  std::vector<double> count(static_cast<std::size_t>(n), -1);
  for (std::int64_t i = 0; i < n; ++i) {
    if (!on_path[static_cast<std::size_t>(i)]) continue;
    count[static_cast<std::size_t>(i)] = 1;
    if (const std::uint8_t code = directions[static_cast<std::size_t>(i)])
      ++inflow[static_cast<std::size_t>(downstream(i, code, Y))];
  }
  std::vector<std::int64_t> ready;
  for (std::int64_t i = 0; i < n; ++i)
    if (on_path[static_cast<std::size_t>(i)] && inflow[static_cast<std::size_t>(i)] == 0) ready.push_back(i);
  std::int64_t done = 0;
  while (!ready.empty()) {
    const std::int64_t i = ready.back();
    ready.pop_back();
    if (++done % Progress_Step == 0) {
      Zardoz_Progress(static_cast<double>(done), static_cast<double>(n));
      Zardoz_Check_Cancel();
    }
    const std::uint8_t code = directions[static_cast<std::size_t>(i)];
    if (code == 0) continue;
    const std::int64_t d = downstream(i, code, Y);
    count[static_cast<std::size_t>(d)] += count[static_cast<std::size_t>(i)];
    if (--inflow[static_cast<std::size_t>(d)] == 0) ready.push_back(d);
  }
  return count;
}

// --- The executor ---------------------------------------------------------------------

slopemap_object::slopemap_object() = default;

slopemap_object::~slopemap_object() { discard_slope_and_aspect_grids(); }

bool slopemap_object::remove_sinks(const std::string& input_name, const std::string& output_name) {
  TGrd grid;
  if (!load_grid(grid, input_name)) return false;
  Fill_Surface_Sinks(grid);
  return grid.Save(output_name);
}

bool slopemap_object::create_flowpaths(const std::string& surface_name, bool fill_sinks) {
  m_surface = std::make_unique<TGrd>();
  if (!load_grid(*m_surface, surface_name)) {
    m_surface.reset();
    return false;
  }
  Zardoz_Show_Line("Isolating flowpaths ...");
  if (fill_sinks) {
    TGrd filled = *m_surface;
    Fill_Surface_Sinks(filled);
    m_directions = Flow_Directions(filled);
  } else {
    m_directions = Flow_Directions(*m_surface);
  }
  m_discharge = Discharge_Counts(*m_surface, m_directions);
  return true;
}

bool slopemap_object::create_discharge_grid(const std::string& output_name, bool smooth_grid,
                                            std::int32_t smoothing_passes, std::int32_t smoothing_filter_size) {
  if (!m_surface) return false;
  TGrd out;
  make_like(*m_surface, out, m_discharge);
  if (!out.Save(output_name)) return false;
  if (smooth_grid) return Smooth_Grid_File(output_name, output_name, smoothing_filter_size, smoothing_passes);
  return true;
}

namespace {

// The upstream ends of the segments written so far, found by position: a
// bucket per square of the join distance, so that a look-up reads the
// nine squares around a point instead of every segment.
class TSegment_Starts {
 public:
  explicit TSegment_Starts(double distance) : m_distance(distance > 0 ? distance : 1E-12) {}
  bool Near(double x, double y) const {
    const std::int64_t bx = bucket(x), by = bucket(y);
    for (std::int64_t i = bx - 1; i <= bx + 1; ++i)
      for (std::int64_t j = by - 1; j <= by + 1; ++j) {
        const auto found = m_buckets.find(key(i, j));
        if (found == m_buckets.end()) continue;
        for (const auto& p : found->second)
          if (std::hypot(p.first - x, p.second - y) < m_distance) return true;
      }
    return false;
  }
  void Add(double x, double y) { m_buckets[key(bucket(x), bucket(y))].emplace_back(x, y); }

 private:
  std::int64_t bucket(double v) const { return static_cast<std::int64_t>(std::floor(v / m_distance)); }
  static std::uint64_t key(std::int64_t i, std::int64_t j) {
    return (static_cast<std::uint64_t>(i) * 0x9E3779B97F4A7C15ull) ^ static_cast<std::uint64_t>(j);
  }
  double m_distance;
  std::unordered_map<std::uint64_t, std::vector<std::pair<double, double>>> m_buckets;
};

struct TPathPoint {
  double x, y, z, discharge;
  std::int64_t node;
};

}  // namespace

// Each interior path in turn, downstream; a path is cut where it meets the
// upstream end of a segment already written (it has joined a branch drawn
// before). Where the points stay on their nodes (no smoothing, no discharge
// filter) that node is known, and a path is walked only down to it; the
// other cases take the whole path first, as smoothing and the filter need.
bool slopemap_object::create_drainage_net(const TDrainageOptions& o) {
  m_segments.clear();
  if (!m_surface) return false;
  const TGrd& s = *m_surface;
  const std::int32_t X = s.X_Nodes, Y = s.Y_Nodes;
  const std::int64_t n = static_cast<std::int64_t>(X) * Y;
  double min_discharge = o.min_discharge;
  if (o.discharge_units == 2) min_discharge = min_discharge / (s.x_spacing * s.y_spacing);

  // The outlet and, per node, whether its path reaches it (0 unknown, 1
  // yes, 2 no).
  std::int64_t outlet = -1;
  std::vector<std::uint8_t> reaches;
  if (o.isolate_watershed) {
    if (o.autoshed) {
      double largest = -1E300;
      for (std::int64_t i = 0; i < n; ++i)
        if (m_discharge[static_cast<std::size_t>(i)] > largest) {
          largest = m_discharge[static_cast<std::size_t>(i)];
          outlet = i;
        }
    } else {
      const std::int32_t ox = s.X_Local(o.watershed_x), oy = s.Y_Local(o.watershed_y);
      if (ox >= 0 && oy >= 0 && ox < X && oy < Y) outlet = static_cast<std::int64_t>(ox) * Y + oy;
    }
    reaches.assign(static_cast<std::size_t>(n), 0);
    if (outlet >= 0) reaches[static_cast<std::size_t>(outlet)] = 1;
  }
  auto path_reaches_outlet = [&](std::int64_t start) {
    std::vector<std::int64_t> walked;
    std::int64_t i = start;
    std::uint8_t state = 0;
    while (true) {
      state = reaches[static_cast<std::size_t>(i)];
      if (state) break;
      walked.push_back(i);
      const std::uint8_t code = m_directions[static_cast<std::size_t>(i)];
      if (code == 0) {
        state = 2;
        break;
      }
      i = downstream(i, code, Y);
    }
    for (const std::int64_t w : walked) reaches[static_cast<std::size_t>(w)] = state;
    return state == 1;
  };

  const bool on_nodes = !o.smooth && !o.min_discharge_filter;
  std::vector<std::uint8_t> written_start(on_nodes ? static_cast<std::size_t>(n) : 0, 0);
  TSegment_Starts starts(0.1 * s.x_spacing);
  Zardoz_Show_Line("Processing ...");
  std::vector<TPathPoint> points, smoothed;
  for (std::int32_t x = 1; x <= X - 2; ++x) {
    for (std::int32_t y = 1; y <= Y - 2; ++y) {
      const std::int64_t start = static_cast<std::int64_t>(x) * Y + y;
      if (m_directions[static_cast<std::size_t>(start)] == 0) continue;
      if (o.isolate_watershed && !path_reaches_outlet(start)) continue;
      points.clear();
      for (std::int64_t i = start;;) {
        const std::int32_t px = static_cast<std::int32_t>(i / Y), py = static_cast<std::int32_t>(i % Y);
        points.push_back({s.X_Global(px), s.Y_Global(py), s.data[px][py], m_discharge[static_cast<std::size_t>(i)], i});
        if (i == outlet && o.isolate_watershed) break;
        if (on_nodes && written_start[static_cast<std::size_t>(i)]) break;
        const std::uint8_t code = m_directions[static_cast<std::size_t>(i)];
        if (code == 0) break;
        i = downstream(i, code, Y);
      }
      if (o.min_discharge_filter) {
        std::erase_if(points, [&](const TPathPoint& p) { return !(p.discharge > min_discharge); });
        if (points.size() < 3) continue;
      }
      if (o.smooth) {
        for (std::int32_t pass = 0; pass < o.smoothing_factor; ++pass) {
          smoothed = points;
          for (std::size_t k = 1; k + 1 < points.size(); ++k) {
            smoothed[k].x = (points[k - 1].x + points[k].x + points[k + 1].x) / 3;
            smoothed[k].y = (points[k - 1].y + points[k].y + points[k + 1].y) / 3;
          }
          points.swap(smoothed);
        }
      }
      if (o.min_discharge_filter && o.smooth && !points.empty()) points.erase(points.begin());
      for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        const TPathPoint& a = points[k];
        const TPathPoint& b = points[k + 1];
        if (starts.Near(a.x, a.y)) break;
        TDrainageSegment segment;
        segment.p1 = {a.x, a.y, a.z};
        segment.p2 = {b.x, b.y, b.z};
        segment.discharge = a.discharge;
        double azimuth, inclination, length;
        Segment_Azimuth_Inclination(segment.p1, segment.p2, azimuth, inclination, length);
        segment.gradient = o.negative_gradients ? inclination : -inclination;
        if (o.gradient_filter && (segment.gradient < o.min_gradient || segment.gradient > o.max_gradient)) continue;
        if (o.strat_filter) {
          const TGrd& f = *o.strat_filter_grid;
          TGrd& g = const_cast<TGrd&>(f);
          const double v1 = g.Node(f.X_Local(a.x), f.Y_Local(a.y));
          const double v2 = g.Node(f.X_Local(b.x), f.Y_Local(b.y));
          if (!(std::abs(v1 - o.strat_filter_g) <= 1E-7 && std::abs(v2 - o.strat_filter_g) <= 1E-7)) continue;
        }
        m_segments.push_back(segment);
        starts.Add(a.x, a.y);
        if (on_nodes) written_start[static_cast<std::size_t>(a.node)] = 1;
      }
    }
    if (x % 16 == 0) {
      Zardoz_Progress(x, X);
      Zardoz_Check_Cancel();
    }
  }
  return true;
}

bool slopemap_object::prepare(const TFlowOptions& flow) {
  if (!create_flowpaths(flow.input_file, flow.fill_sinks)) return false;
  return create_drainage_net(flow.drainage);
}

namespace {

// Discharge at a segment's upstream end, scaled between the two bounds; the
// smaller bound when every segment carries the same discharge.
struct TDischarge_Scale {
  double smallest = 0, span = 0;
  explicit TDischarge_Scale(const std::vector<TDrainageSegment>& segments) {
    if (segments.empty()) return;
    double lo = 1E300, hi = -1E300;
    for (const auto& s : segments) {
      lo = std::min(lo, s.discharge);
      hi = std::max(hi, s.discharge);
    }
    smallest = lo;
    span = hi - lo;
  }
  double fraction(double discharge) const { return span > 0 ? (discharge - smallest) / span : 0; }
};

}  // namespace

bool slopemap_object::flow_map(const TFlowOptions& flow, const TFlowMapOptions& o) {
  if (!prepare(flow)) return false;
  Zardoz_Show_Line("Creating flow map ...");
  const TDischarge_Scale scale(m_segments);
  s2d = std::make_unique<S2D_Object>(scMap, true, "");
  for (const auto& segment : m_segments) {
    std::int32_t width = o.line_thickness;
    if (o.thickness_type == 1)
      width = o.min_thickness + static_cast<std::int32_t>(std::nearbyint((o.max_thickness - o.min_thickness) *
                                                                         scale.fraction(segment.discharge)));
    s2d->Save_Line(0, LType{psSolid, width, o.line_color}, segment.p1.X, segment.p1.Y, segment.p2.X, segment.p2.Y,
                   true);
  }
  if (o.border) s2d->save_perimeter_annotation("Border", *o.border);
  return true;
}

bool slopemap_object::flow_diagram(const TFlowOptions& flow, const TDrainageDiagramOptions& o) {
  if (!prepare(flow)) return false;
  Zardoz_Show_Line("Creating drainage diagram ...");
  const TDischarge_Scale scale(m_segments);
  s3d = std::make_unique<s3d_object>("", true);
  const pugi::xml_node group = s3d->group("Drainage");
  const pugi::xml_node cylinders = s3d->cylinders_start(group, "Drainage", false);
  for (const auto& segment : m_segments) {
    const double radius =
        o.radius_type == 1 ? scale.fraction(segment.discharge) * (o.max_radius - o.min_radius) + o.min_radius : o.radius;
    s3d->cylinders_add(cylinders, o.color, segment.p1, segment.p2, radius);
  }
  return true;
}

bool slopemap_object::flow_table(const TFlowOptions& flow, TSuperGrid& sheet, const TFlowTableOptions& o) {
  if (!prepare(flow)) return false;
  Zardoz_Show_Line("Creating flow vector table ...");
  const char* titles[] = {"X1", "Y1", "Z1", "X2", "Y2", "Z2", "Gradient", "Area"};
  // A narrower sheet would drop the last columns of every row.
  if (sheet.ColCount() < 10) sheet.Set_ColCount(10);
  for (std::int32_t c = 0; c < 8; ++c) sheet.Define_Column(c + 2, titles[c], ctText, Units_Undefined, 40);
  std::int32_t row = sheet.FixedRows();
  for (const auto& s : m_segments) {
    sheet.Add(2, row, s.p1.X, o.xy_decimals);
    sheet.Add(3, row, s.p1.Y, o.xy_decimals);
    sheet.Add(4, row, s.p1.Z, o.z_decimals);
    sheet.Add(5, row, s.p2.X, o.xy_decimals);
    sheet.Add(6, row, s.p2.Y, o.xy_decimals);
    sheet.Add(7, row, s.p2.Z, o.z_decimals);
    sheet.Add(8, row, s.gradient, o.gradient_decimals);
    sheet.Add(9, row, s.discharge, o.area_decimals);
    ++row;
  }
  // The rows of a longer table written before would read as segments.
  for (; row < sheet.RowCount(); ++row)
    for (std::int32_t c = 2; c <= 9; ++c)
      if (!sheet.Cells(c, row).empty()) sheet.Set_Cells(c, row, "");
  sheet.Set_Modified(true);
  return true;
}

bool slopemap_object::Upgradient_Area(const std::string& input_file, const std::string& output_name, bool smooth,
                                      std::int32_t iterations, std::int32_t filter_size) {
  if (!create_flowpaths(input_file, false)) return false;
  return create_discharge_grid(output_name, smooth, iterations, filter_size);
}

// --- Slope arrows and strike/dip symbols -----------------------------------------------

bool slopemap_object::create_slope_and_aspect_grids(const TSlopeAspectOptions& o) {
  slope_name = Make_Temp_File_Name("SlopeGrid");
  aspect_name = Make_Temp_File_Name("AspectGrid");
  TSlope_And_Aspect tool;
  tool.source_name = o.input_file;
  tool.normalize = o.normalize;
  tool.auto_normalize = o.auto_normalize;
  tool.normalize_z_min = o.normalize_z_min;
  tool.normalize_z_max = o.normalize_z_max;
  tool.save_slope = true;
  tool.slope_name = slope_name;
  tool.save_aspect = true;
  tool.aspect_name = aspect_name;
  tool.slope_units = 1;
  if (!tool.Process()) return false;
  slope_grid = std::make_unique<TGrd>();
  if (!load_grid(*slope_grid, slope_name)) {
    slope_grid.reset();
    return false;
  }
  Zardoz_Show_Line("Done loading " + slope_name);
  min_slope = 1E27;
  max_slope = -1E27;
  for (std::int32_t x = 0; x < slope_grid->X_Nodes; ++x)
    for (std::int32_t y = 0; y < slope_grid->Y_Nodes; ++y) {
      const double v = slope_grid->data[x][y];
      if (is_null(v)) continue;
      min_slope = std::min(min_slope, v);
      max_slope = std::max(max_slope, v);
    }
  slope_range = std::abs(max_slope - min_slope);
  aspect_grid = std::make_unique<TGrd>();
  if (!load_grid(*aspect_grid, aspect_name)) {
    discard_slope_and_aspect_grids();
    return false;
  }
  Zardoz_Show_Line("Done loading " + aspect_name);
  return true;
}

void slopemap_object::discard_slope_and_aspect_grids() {
  slope_grid.reset();
  aspect_grid.reset();
  std::error_code ignored;
  if (!slope_name.empty()) std::filesystem::remove(slope_name, ignored);
  if (!aspect_name.empty()) std::filesystem::remove(aspect_name, ignored);
  slope_name.clear();
  aspect_name.clear();
}

bool slopemap_object::arrow_map(const TSlopeAspectOptions& slope, const TArrowMapOptions& o) {
  Zardoz_Show_Line("Creating downhill arrow map ...");
  if (!create_slope_and_aspect_grids(slope)) return false;
  const TGrd& a = *aspect_grid;
  const double spacing = a.x_spacing;
  const double head = 0.1 * spacing;
  const double steepest = std::max(std::abs(min_slope), std::abs(max_slope));
  Zardoz_Show_Line("Creating map ...");
  s2d = std::make_unique<S2D_Object>(scMap, true, "");
  std::int64_t drawn = 0;
  for (std::int32_t x = 0; x < a.X_Nodes; ++x) {
    for (std::int32_t y = 0; y < a.Y_Nodes; ++y) {
      const double aspect = a.data[x][y], s = slope_grid->data[x][y];
      if (is_null(aspect) || is_null(s)) continue;  // no slope to draw
      if (s < o.minimum_dip || s > o.maximum_dip) continue;
      // In proportion to the steepest slope of the grid, so that no arrow
      // is longer than the fixed one: divided by the range of the slopes, as
      // the colours are, arrows would grow past their neighbours wherever the
      // gentlest slope is not 0, and without bound on a surface of one slope
      // whose nodes differ by rounding. A flat grid draws full lengths.
      double length = 0.8 * spacing;
      if (!o.fixed_length_arrows && steepest > 0) length = std::abs(s) / steepest * 0.8 * spacing;
      double d = aspect;
      if (o.uphill) d = azimuth_0_360(aspect + 180);
      const double px = a.X_Min + x * spacing, py = a.Y_Min + y * a.y_spacing;
      double tail_x, tail_y, head_x, head_y;
      Move_Along_Azimuth(tail_x, tail_y, px, py, azimuth_0_360(d + 180), length / 2);
      Move_Along_Azimuth(head_x, head_y, px, py, d, length / 2);
      const TColor colour = o.fixed_colors ? o.line_color : Spectrum_Color(s, min_slope, slope_range);
      s2d->Save_Arrow(0, LType{psSolid, o.line_thickness, colour}, tail_x, tail_y, head_x, head_y, head, true);
      ++drawn;
    }
    Zardoz_Progress(x + 1, a.X_Nodes);
    Zardoz_Check_Cancel();
  }
  discard_slope_and_aspect_grids();
  // An empty map would be saved as if it showed the surface.
  if (drawn == 0) {
    s2d.reset();
    Zardoz_Error("No node of the grid has a slope between " + Real_To_US_Text(15, o.minimum_dip) + " and " +
                 Real_To_US_Text(15, o.maximum_dip) + " degrees: the vector map is empty.");
    return false;
  }
  return true;
}

bool slopemap_object::sd_map(const TSlopeAspectOptions& slope, const TStrikeDipGridOptions& o) {
  Zardoz_Show_Line("Creating strike/dip map ...");
  if (!create_slope_and_aspect_grids(slope)) return false;
  const TGrd& a = *aspect_grid;
  const double size = 0.4 * a.x_spacing;
  Zardoz_Show_Line("Creating map ...");
  s2d = std::make_unique<S2D_Object>(scMap, true, "");
  for (std::int32_t x = 0; x < a.X_Nodes; ++x) {
    for (std::int32_t y = 0; y < a.Y_Nodes; ++y) {
      const double aspect = a.data[x][y], s = slope_grid->data[x][y];
      // A null node has no attitude: no symbol.
      if (is_null(aspect) || is_null(s)) continue;
      const TColor colour = o.fixed_colors ? o.line_color : Spectrum_Color(s, 0, 90);
      s2d->save_strike_and_dip_symbol(0, LType{psSolid, o.line_thickness, colour}, a.X_Min + x * a.x_spacing,
                                      a.Y_Min + y * a.y_spacing, aspect - 90, s, size, false, 0);
    }
    Zardoz_Progress(x + 1, a.X_Nodes);
    Zardoz_Check_Cancel();
  }
  discard_slope_and_aspect_grids();
  return true;
}
