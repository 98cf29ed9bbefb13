#include "modeling/gridding/interpolation_methods.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "core/angles.h"
#include "core/file_utilities.h"
#include "core/ov_memory_stream.h"
#include "core/plane_orientation.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/ranges.h"
#include "core/run_messages.h"
#include "core/space_geometry.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "core/zardoz_passed_over.h"
#include "modeling/grid/grd.h"
#include "modeling/grid/grid_dimensions.h"
#include "modeling/gridding/gridding_threads.h"
#include "modeling/gridding/slice_runs.h"
#include "modeling/modeling_services.h"
#include "modeling/points/particles.h"
#include "modeling/search/nearest_buckets.h"
#include "modeling/search/qtree.h"
#include "platform/large_buffers.h"

namespace {

constexpr double null_value_interpolation_methods = No_Data_Value;

bool faults_ready(TGrd& grid, const TFault_Options& faults) {
  return !faults.Faulted || grid.load_fault_segments(faults);
}

// With no file named the grid stays in memory only.
bool save_named_interpolation_methods(TGrd& grid, const std::string& output_file, std::int32_t threads = 1) {
  return output_file.empty() || grid.Save(output_file, threads);
}

inline bool crosses(const TGrd& grid, double x1, double y1, double x2, double y2) {
  return !grid.faults.empty() && grid.line_intersects_fault(x1, y1, x2, y2);
}

// values_follow: the caller writes every node next (the nodes are left unset).
void allocate(TGrd& grid, bool values_follow = false) {
  blok_type b{grid.X_Min, grid.X_Min + (grid.X_Nodes - 1) * grid.x_spacing, grid.x_spacing, grid.X_Nodes,
              grid.Y_Min, grid.Y_Min + (grid.Y_Nodes - 1) * grid.y_spacing, grid.y_spacing, grid.Y_Nodes};
  grid.AllocateNewGrid(b, values_follow);
}

void column_progress_interpolation_methods(std::int32_t x, std::int32_t columns) { Zardoz_Progress(x + 1, columns); }

// True when the user asked to stop; the request stands until the command
// ends, so a hybrid run's later methods stop too.

struct TPoint_View {
  const TParticles& p;
  std::int32_t count() const { return p.Population; }
  double x(std::int32_t i) const { return p.X3.Dat[static_cast<std::size_t>(i)]; }
  double y(std::int32_t i) const { return p.Y3.Dat[static_cast<std::size_t>(i)]; }
  double z(std::int32_t i) const { return p.Z3.Dat[static_cast<std::size_t>(i)]; }
};

// The nodes of one axis of the lattice that lie within [low, high] on it: a
// closed triangle holds no node outside its box. The box is widened by a
// hair beyond the rounding of the index arithmetic (the nodes are placed as
// origin + index * spacing, which may round the other way), so a node on an
// edge or a vertex is never left out. A span of nearest nodes instead would
// hand the test below some three times as many nodes, each outside the
// triangle, and list for the fill a third more triangles that hold none.
// Worked without branches or library calls: it runs for every triangle,
// and which way a bound rounds is chance.
class TNode_Axis {
 public:
  TNode_Axis(double origin, double spacing, std::int32_t nodes)
      : m_origin(origin),
        m_inverse(1 / spacing),
        m_slack(1e-6 + 1e-12 * (std::fabs(origin) + std::fabs(origin + nodes * spacing)) / spacing),
        m_last(nodes - 1) {}
  // first > last: no node.
  std::pair<std::int32_t, std::int32_t> Span(double low, double high) const {
    // Clamped first (a bound not a number goes below the lattice), so that
    // the conversions below stay in range.
    const auto clamped = [](double ratio) { return std::min(std::max(-2.0, ratio), 2147483647.0); };
    const double from = clamped((low - m_origin) * m_inverse - m_slack);
    const double to = clamped((high - m_origin) * m_inverse + m_slack);
    const auto from_whole = static_cast<std::int64_t>(from), to_whole = static_cast<std::int64_t>(to);
    const std::int64_t first = from_whole + (from > static_cast<double>(from_whole));
    const std::int64_t last = to_whole - (to < static_cast<double>(to_whole));
    return {static_cast<std::int32_t>(std::clamp<std::int64_t>(first, 0, std::int64_t{m_last} + 1)),
            static_cast<std::int32_t>(std::clamp<std::int64_t>(last, -1, m_last))};
  }

 private:
  double m_origin, m_inverse, m_slack;
  std::int32_t m_last;
};

// Each node x0..x1 by y0..y1 that lies in the closed triangle takes the
// height of the triangle's plane there: a node on an edge or a vertex
// belongs to the triangle, so nodes on the edges shared by two triangles,
// and on the network's border, get the (common) value instead of none.
// Stored straight into the nodes (Save_Node would also widen the range
// every fill worker shares). What is fixed per triangle is worked out once,
// and the store is made without a branch: a lattice node lies inside or
// outside a triangle at random, which a branch keeps guessing.
void fill_triangle_nodes(TGrd& grid, const xyz_type& a, const xyz_type& b, const xyz_type& c, std::int32_t x0,
                         std::int32_t x1, std::int32_t y0, std::int32_t y1) {
  const double ux = a.X - c.X, uy = a.Y - c.Y, uz = a.Z - c.Z, vx = b.X - c.X, vy = b.Y - c.Y, vz = b.Z - c.Z;
  const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
  if (nz == 0) return;
  const double plane = nx * b.X + ny * b.Y + nz * b.Z;
  const double abx = b.X - a.X, aby = b.Y - a.Y, bcx = c.X - b.X, bcy = c.Y - b.Y, cax = a.X - c.X, cay = a.Y - c.Y;
  for (std::int32_t x = x0; x <= x1; ++x) {
    double* column = grid.data[x];
    const double px = grid.X_Global(x);
    const double from_a = px - a.X, from_b = px - b.X, from_c = px - c.X;
    const double plane_x = plane - nx * px;
    for (std::int32_t y = y0; y <= y1; ++y) {
      const double py = grid.Y_Global(y);
      const double d1 = abx * (py - a.Y) - aby * from_a;
      const double d2 = bcx * (py - b.Y) - bcy * from_b;
      const double d3 = cax * (py - c.Y) - cay * from_c;
      const bool negative = (d1 < 0) | (d2 < 0) | (d3 < 0), positive = (d1 > 0) | (d2 > 0) | (d3 > 0);
      const double z = (plane_x - ny * py) / nz;
      const double value = std::isfinite(z) ? z : -1E27;
      column[y] = (negative & positive) ? column[y] : value;
    }
  }
}

void show_extents(const TGrd& grid) {
  Zardoz_Show_Line("X: " + Real_To_Text(6, grid.X_Min) + " to " +
                   Real_To_Text(6, grid.X_Min + (grid.X_Nodes - 1) * grid.x_spacing) + " " +
                   Integer_To_Grouped_Text(grid.X_Nodes) + " nodes.");
  Zardoz_Show_Line("Y: " + Real_To_Text(6, grid.Y_Min) + " to " +
                   Real_To_Text(6, grid.Y_Min + (grid.Y_Nodes - 1) * grid.y_spacing) + " " +
                   Integer_To_Grouped_Text(grid.Y_Nodes) + " nodes.");
}

// Fills the nodes of the methods that measure every point from every node,
// runs of columns at a time on up to `threads` threads (Run_Slices_In_Order),
// column(x, values, set) giving a column's values (set[y] false leaves node
// y as it is); this thread then stores them (Save_Node) in column order, as
// one pass would, so the grid and its range come out the same. A cancel is
// taken after each run, and the result is then false.
template <typename Column>
bool fill_nodes_by_columns(TGrd& grid, std::int32_t threads, const Column& column) {
  threads = std::max(threads, 1);
  const auto rows = static_cast<std::size_t>(std::max(grid.Y_Nodes, 0));
  std::vector<double> values(static_cast<std::size_t>(threads) * 2 * rows);
  std::vector<std::uint8_t> set(values.size());
  const auto one = [&](std::int32_t x, std::size_t slot) {
    column(x, values.data() + slot * rows, set.data() + slot * rows);
  };
  const auto stored = [&](std::int32_t first, std::int32_t end) {
    for (std::int32_t x = first; x < end; ++x) {
      const std::size_t at = static_cast<std::size_t>(x - first) * rows;
      for (std::size_t y = 0; y < rows; ++y)
        if (set[at + y]) grid.Save_Node(x, static_cast<std::int32_t>(y), values[at + y]);
    }
  };
  return Run_Slices_In_Order(grid.X_Nodes, threads, one, stored);
}

// A column worker from node(x, y) -> value, for methods that set every node.
template <typename Node>
auto every_node_of_column(const TGrd& grid, const Node& node) {
  return [&grid, &node](std::int32_t x, double* values, std::uint8_t* set) {
    for (std::int32_t y = 0; y < grid.Y_Nodes; ++y) {
      values[y] = node(x, y);
      set[y] = 1;
    }
  };
}

// --- Directional weighting --------------------------------------------------------

// The helpers below return false when the user stopped them (the nodes are
// then only part made).
bool bidirectional(TGrd& grid, const TPoint_View& points, double strength, double direction, std::int32_t threads) {
  Zardoz_Show_Line("Interpolating bi-directionally weighted surface ...");
  allocate(grid);
  const auto node = [&](std::int32_t x, std::int32_t y) {
    const double nx = grid.X_Global(x), ny = grid.Y_Global(y);
    double sum = 0, weights = 0;
    for (std::int32_t i = 0; i < points.count(); ++i) {
      const double px = points.x(i), py = points.y(i);
      double d2 = (px - nx) * (px - nx) + (py - ny) * (py - ny);
      if (crosses(grid, nx, ny, px, py)) d2 *= grid.fault_multiplier;
      if (d2 == 0) return points.z(i);
      d2 *= Bidirectional_Factor(strength, direction, Azimuth_Between_Points(nx, ny, px, py));
      sum += points.z(i) / d2;
      weights += 1 / d2;
    }
    return std::fabs(weights) <= 1E-12 ? null_value_interpolation_methods : sum / weights;
  };
  return fill_nodes_by_columns(grid, threads, every_node_of_column(grid, node));
}

bool nearest_point_grid(TGrd& grid, const TPoint_View& points) {
  allocate(grid);
  for (std::int32_t x = 0; x < grid.X_Nodes; ++x) {
    const double nx = grid.X_Global(x);
    for (std::int32_t y = 0; y < grid.Y_Nodes; ++y) {
      const double ny = grid.Y_Global(y);
      double best = 1E27, value = 0;
      for (std::int32_t i = 0; i < points.count(); ++i) {
        const double d2 = (points.x(i) - nx) * (points.x(i) - nx) + (points.y(i) - ny) * (points.y(i) - ny);
        if (d2 < best) {
          best = d2;
          value = points.z(i);
        }
      }
      grid.Save_Node(x, y, value);
    }
    column_progress_interpolation_methods(x, grid.X_Nodes);
    if (Zardoz_Cancelled) return false;
  }
  return true;
}

bool unidirectional(TGrd& grid, const TPoint_View& points, const TGridding_Options& o) {
  const double direction = o.UNIDIRECTIONAL_DIRECTION;
  double factor, tolerance;
  switch (o.UNIDIRECTIONAL_STRENGTH) {
    case 1:
      factor = 0.5, tolerance = 15;
      break;
    case 2:
      factor = 0.1, tolerance = 10;
      break;
    case 3:
      factor = 0.01, tolerance = 5;
      break;
    default:
      factor = o.UNIDIRECTIONAL_BIAS;
      tolerance = o.UNIDIRECTIONAL_TOLERANCE;
  }
  Zardoz_Show_Line("Interpolating node values ...");
  allocate(grid);
  // A factor of 0 (the strongest bias the options allow) brings the points
  // of the window to no distance at all: scaled, every such weight would
  // be infinite and the node not a number. In the limit the window's points
  // alone decide, weighed among themselves by their inverse squared
  // distances, and that is what such a node takes.
  const bool window_only = factor == 0;
  const auto node = [&](std::int32_t x, std::int32_t y) {
    const double nx = grid.X_Global(x), ny = grid.Y_Global(y);
    double sum = 0, weights = 0, window_sum = 0, window_weights = 0;
    bool seen = false;
    for (std::int32_t i = 0; i < points.count(); ++i) {
      const double px = points.x(i), py = points.y(i);
      double d2 = (px - nx) * (px - nx) + (py - ny) * (py - ny);
      if (d2 <= 1E-7) return points.z(i);
      if (crosses(grid, nx, ny, px, py)) d2 *= grid.fault_multiplier;
      if (Unidirectional_Window(direction, tolerance, Azimuth_From_Delta(px - nx, py - ny))) {
        seen = true;
        if (window_only) {
          window_sum += points.z(i) / d2;
          window_weights += 1 / d2;
          continue;
        }
        d2 *= factor;
      }
      sum += points.z(i) / d2;
      weights += 1 / d2;
    }
    if (!seen) return null_value_interpolation_methods;
    if (window_only) return window_sum / window_weights;
    return std::fabs(weights) <= 1E-12 ? sum : sum / weights;
  };
  return fill_nodes_by_columns(grid, Gridding_Processor_Count(o.NUMBER_PROCESSORS), every_node_of_column(grid, node));
}

void sector_table(TGrd& grid, const TPoint_View& points, const std::string& output_file, const TGridding_Options& o) {
  const double default_exponent = o.DWTB_DEFAULT_EXPONENT;
  const std::string& table = o.DWEIGHT_TABLE;
  if (!Modeling_Services().Sector_Table_Exists(table)) {
    Zardoz_Error("The Directional Weighting Sector Table [" + table + "] does not exist.", 0);
    return;
  }
  Zardoz_Show_Line("Reading sector data from [" + table + "] table ...");
  std::vector<TDW_Sector_Row> rows = Modeling_Services().Read_Sector_Table(table);
  if (rows.size() > 36) rows.resize(36);
  Zardoz_Show_Line("Interpolating node values ...");
  allocate(grid);
  const auto node = [&](std::int32_t x, std::int32_t y) {
    const double nx = grid.X_Global(x), ny = grid.Y_Global(y);
    double sum = 0, weights = 0;
    for (std::int32_t i = 0; i < points.count(); ++i) {
      double azimuth, d;
      Azimuth_And_Distance_Guarded(azimuth, d, nx, ny, points.x(i), points.y(i));
      if (d <= 1E-7) return points.z(i);
      if (crosses(grid, nx, ny, points.x(i), points.y(i))) d *= grid.fault_multiplier;
      double exponent = default_exponent;
      for (const TDW_Sector_Row& row : rows)
        if (row.MinAngle <= azimuth && azimuth < row.MaxAngle) {
          exponent = row.Exponent;
          break;
        }
      const double w = 1 / std::pow(d, exponent);
      sum += w * points.z(i);
      weights += w;
    }
    return sum / weights;
  };
  if (fill_nodes_by_columns(grid, Gridding_Processor_Count(o.NUMBER_PROCESSORS), every_node_of_column(grid, node)))
    save_named_interpolation_methods(grid, output_file);
}

// --- Structural planes ---------------------------------------------------------------

struct TStruct {
  double Azimuth, Dip, x, y, z, A, B, C, D;
};
struct TDataRec {
  double elev, dist;
};

inline bool defined_value(const TReal_Particles& column, std::size_t k) {
  return column.Defined && k < column.Dat.size() && std::fabs(column.Dat[k]) <= Null_Threshold;
}

TStruct make_plane(double azimuth, double dip, double x, double y, double z) {
  TStruct s{azimuth, dip, x, y, z, 0, 0, 0, 0};
  Plane_From_Dip({x, y, z}, azimuth, dip, s.A, s.B, s.C, s.D);
  return s;
}

void sort_candidates(std::vector<TDataRec>& candidates) {
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const TDataRec& a, const TDataRec& b) { return a.dist < b.dist; });
}

}  // namespace

double Bidirectional_Factor(double strength, double direction, double azimuth) {
  if (direction > 180) direction -= 180;
  if (azimuth > 180) azimuth -= 180;
  double delta = std::fabs(azimuth - direction);
  if (delta > 90) delta = 180 - delta;
  return std::exp(4 * strength * delta / 90 - 2);
}

bool Unidirectional_Window(double direction, double tolerance, double azimuth) {
  const double centre = direction >= 180 ? direction - 180 : direction + 180;
  const double low = centre - tolerance, high = centre + tolerance;
  if (low <= azimuth && azimuth < high) return true;
  if (low < 0 && 360 - std::fabs(low) <= azimuth && azimuth < 360) return true;
  if (high >= 360 && 0 <= azimuth && azimuth < high - 360) return true;
  return false;
}

void Set_Grid_Lattice(TGrd& grid, double X_Min, double Y_Min, std::int32_t X_Nodes, std::int32_t Y_Nodes,
                      double x_spacing, double y_spacing) {
  grid.X_Min = X_Min;
  grid.Y_Min = Y_Min;
  grid.X_Nodes = X_Nodes;
  grid.Y_Nodes = Y_Nodes;
  grid.x_spacing = x_spacing;
  grid.y_spacing = y_spacing;
  grid.X_Max = X_Min + (X_Nodes - 1) * x_spacing;
  grid.Y_Max = Y_Min + (Y_Nodes - 1) * y_spacing;
}

namespace {

// A triangle network stream: a header record, then one record of three
// (x, y, z) vertices, 72 bytes, per triangle, numbered from 1.
inline const std::uint8_t* triangle_record(const std::uint8_t* network, std::int64_t t) { return network + t * 72; }

inline double record_coordinate(const std::uint8_t* at, int k) {
  double value;
  std::memcpy(&value, at + k * 8, 8);
  return value;
}

// The columns are cut into bands, and every triangle is listed under each
// band its nodes reach, in the network's order; a worker then fills a
// whole band from its list. A node on an edge shared by two triangles so
// takes the later one's value as it would on one thread, no two workers
// write the same node, and the nodes come out the same for any worker
// count. Listing and filling are both dealt out a portion at a time, as
// workers ask.
class TTriangle_Bands {
 public:
  TTriangle_Bands(TGrd& grid, const std::uint8_t* network, std::int64_t count, std::int32_t requested);
  // Both stages do nothing once the user or a failed worker has stopped the
  // run.
  void List_Triangles();
  void Fill_Bands();
  // Reading a node widens the grid's range by its value: the nodes holding
  // the lowest and highest defined values widen it as reading them all would.
  void Widen_Range() const;

 private:
  // One (lowest, highest) pair of defined nodes per band.
  struct TRange_Nodes {
    std::int32_t low_x = -1, low_y = -1, high_x = -1, high_y = -1;
  };
  static constexpr std::int64_t chunk_triangles = 16384;

  bool stopped() const { return m_stop || Zardoz_Cancelled; }
  void run_portions(std::int64_t portions, const std::function<void(std::int64_t)>& portion,
                    const std::function<void()>& report);
  void count_chunk(std::int64_t chunk);
  void list_chunk(std::int64_t chunk);
  void fill_band(std::int64_t band);

  TGrd& m_grid;
  const std::uint8_t* m_network;
  const std::int64_t m_count;
  std::int32_t m_band_columns = 1, m_bands = 1;
  std::int64_t m_chunks = 0;
  std::int32_t m_workers = 1;
  const TNode_Axis m_columns_axis, m_rows_axis;
  // First and last band of each triangle (first > last: it reaches no
  // node). This and the list are written in full before they are read.
  // There are never more than 32 bands, so a byte holds a band: the pass
  // that writes this and the one that reads it move a quarter of the bytes.
  std::vector<std::array<std::uint8_t, 2>, platform::TUninitialised_Allocator<std::array<std::uint8_t, 2>>> m_reach;
  // Entries of each (chunk, band), then where the chunk's entries of that
  // band start in the one list of all bands.
  std::vector<std::int64_t> m_slots;
  std::vector<std::int64_t> m_band_start;
  std::vector<std::uint32_t, platform::TUninitialised_Allocator<std::uint32_t>> m_listed;
  std::vector<TRange_Nodes> m_band_range;
  std::atomic<std::int64_t> m_next_portion{0}, m_entries_done{0};
  std::atomic<bool> m_stop{false};
};

TTriangle_Bands::TTriangle_Bands(TGrd& grid, const std::uint8_t* network, std::int64_t count, std::int32_t requested)
    : m_grid(grid),
      m_network(network),
      m_count(count),
      m_columns_axis(grid.X_Min, grid.x_spacing, grid.X_Nodes),
      m_rows_axis(grid.Y_Min, grid.y_spacing, grid.Y_Nodes) {
  // The network's order leaps about the lattice, so a band is a block of
  // whole columns, one stretch of memory that stays in the cache while its
  // worker writes nodes all over it; yet not so narrow that its triangles
  // lie far apart in the network. Workers share out twice as many bands as
  // one thread would take: the last bands then leave the others less time
  // idle, and the nodes do not depend on how the columns are cut.
  const std::int32_t band_parts = requested > 1 ? 32 : 16;
  m_band_columns = std::max((grid.X_Nodes + band_parts - 1) / band_parts, 1);
  m_bands = std::max((grid.X_Nodes + m_band_columns - 1) / m_band_columns, 1);
  const std::int64_t triangles = std::max<std::int64_t>(count, 0);
  m_chunks = (triangles + chunk_triangles - 1) / chunk_triangles;
  m_workers =
      static_cast<std::int32_t>(std::clamp<std::int64_t>(requested, 1, std::max<std::int64_t>({m_chunks, m_bands, 1})));
  platform::Reserve_Large(m_reach, static_cast<std::size_t>(triangles));
  m_reach.resize(static_cast<std::size_t>(triangles));
  m_slots.assign(static_cast<std::size_t>(m_chunks * m_bands), 0);
  m_band_start.assign(static_cast<std::size_t>(m_bands) + 1, 0);
  m_band_range.resize(static_cast<std::size_t>(m_bands));
}

void TTriangle_Bands::run_portions(std::int64_t portions, const std::function<void(std::int64_t)>& portion,
                                   const std::function<void()>& report) {
  m_next_portion = 0;
  Run_Gridding_Workers(
      static_cast<std::size_t>(m_workers),
      [&](std::size_t) {
        for (std::int64_t k; !m_stop && !Zardoz_Cancelled && (k = m_next_portion.fetch_add(1)) < portions;) portion(k);
        return 1;
      },
      report, [this](std::size_t) { m_stop = true; });
}

void TTriangle_Bands::count_chunk(std::int64_t chunk) {
  // Counted in the worker's own array and stored once: the chunks' rows of
  // slots share cache lines at their ends.
  std::array<std::int64_t, 32> chunk_slots{};
  const std::int64_t end = std::min(m_count, (chunk + 1) * chunk_triangles);
  for (std::int64_t i = chunk * chunk_triangles; i < end; ++i) {
    const std::uint8_t* at = triangle_record(m_network, i + 1);
    const double ax = record_coordinate(at, 0), bx = record_coordinate(at, 3), cx = record_coordinate(at, 6);
    const double ay = record_coordinate(at, 1), by = record_coordinate(at, 4), cy = record_coordinate(at, 7);
    const auto [x0, x1] = m_columns_axis.Span(std::min({ax, bx, cx}), std::max({ax, bx, cx}));
    const auto [y0, y1] = m_rows_axis.Span(std::min({ay, by, cy}), std::max({ay, by, cy}));
    auto& range = m_reach[static_cast<std::size_t>(i)];
    // Many triangles of a network denser than the lattice hold no node:
    // they are not listed, and the fill never reads them.
    if ((x0 > x1) | (y0 > y1)) {
      range = {1, 0};
      continue;
    }
    range = {static_cast<std::uint8_t>(x0 / m_band_columns), static_cast<std::uint8_t>(x1 / m_band_columns)};
    for (std::int32_t b = range[0]; b <= range[1]; ++b) ++chunk_slots[static_cast<std::size_t>(b)];
  }
  std::copy_n(chunk_slots.begin(), m_bands, m_slots.begin() + chunk * m_bands);
}

void TTriangle_Bands::list_chunk(std::int64_t chunk) {
  std::array<std::int64_t, 32> chunk_slots{};
  std::copy_n(m_slots.begin() + chunk * m_bands, m_bands, chunk_slots.begin());
  const std::int64_t end = std::min(m_count, (chunk + 1) * chunk_triangles);
  for (std::int64_t i = chunk * chunk_triangles; i < end; ++i) {
    const auto& range = m_reach[static_cast<std::size_t>(i)];
    for (std::int32_t b = range[0]; b <= range[1]; ++b)
      m_listed[static_cast<std::size_t>(chunk_slots[static_cast<std::size_t>(b)]++)] =
          static_cast<std::uint32_t>(i + 1);
  }
}

void TTriangle_Bands::List_Triangles() {
  const auto no_report = [] {};
  run_portions(
      m_chunks, [this](std::int64_t chunk) { count_chunk(chunk); }, no_report);
  if (stopped()) return;
  std::int64_t total = 0;
  for (std::int32_t b = 0; b < m_bands; ++b) {
    m_band_start[static_cast<std::size_t>(b)] = total;
    for (std::int64_t chunk = 0; chunk < m_chunks; ++chunk) {
      std::int64_t& slot = m_slots[static_cast<std::size_t>(chunk * m_bands + b)];
      const std::int64_t entries = slot;
      slot = total;
      total += entries;
    }
  }
  m_band_start[static_cast<std::size_t>(m_bands)] = total;
  platform::Reserve_Large(m_listed, static_cast<std::size_t>(total));
  m_listed.resize(static_cast<std::size_t>(total));
  run_portions(
      m_chunks, [this](std::int64_t chunk) { list_chunk(chunk); }, no_report);
}

void TTriangle_Bands::fill_band(std::int64_t band) {
  TGrd& grid = m_grid;
  const std::int32_t column_start = static_cast<std::int32_t>(band) * m_band_columns;
  const std::int32_t column_end = std::min(grid.X_Nodes, column_start + m_band_columns);
  const std::int64_t first = m_band_start[static_cast<std::size_t>(band)];
  const std::int64_t last = m_band_start[static_cast<std::size_t>(band) + 1];
  for (std::int64_t e = first; e < last; ++e) {
    if (((e - first) & 4095) == 4095) {
      m_entries_done.fetch_add(4096, std::memory_order_relaxed);
      if (Zardoz_Cancelled || m_stop) return;
    }
    // The list jumps about the network: ask for a later record early.
    if (e + 16 < last) {
      const std::uint8_t* ahead = triangle_record(m_network, m_listed[static_cast<std::size_t>(e + 16)]);
      __builtin_prefetch(ahead);
      __builtin_prefetch(ahead + 64);
    }
    const std::uint8_t* at = triangle_record(m_network, m_listed[static_cast<std::size_t>(e)]);
    const xyz_type a{record_coordinate(at, 0), record_coordinate(at, 1), record_coordinate(at, 2)};
    const xyz_type b{record_coordinate(at, 3), record_coordinate(at, 4), record_coordinate(at, 5)};
    const xyz_type c{record_coordinate(at, 6), record_coordinate(at, 7), record_coordinate(at, 8)};
    const auto [y0, y1] = m_rows_axis.Span(std::min({a.Y, b.Y, c.Y}), std::max({a.Y, b.Y, c.Y}));
    if (crosses(grid, a.X, a.Y, b.X, b.Y) || crosses(grid, b.X, b.Y, c.X, c.Y) || crosses(grid, c.X, c.Y, a.X, a.Y))
      continue;
    const auto [first_column, last_column] = m_columns_axis.Span(std::min({a.X, b.X, c.X}), std::max({a.X, b.X, c.X}));
    const std::int32_t x0 = std::max(column_start, first_column);
    const std::int32_t x1 = std::min(column_end - 1, last_column);
    fill_triangle_nodes(grid, a, b, c, x0, x1, y0, y1);
  }
  m_entries_done.fetch_add((last - first) & 4095, std::memory_order_relaxed);
  // Kept locally and stored once, as the slots of the listing.
  TRange_Nodes ends;
  double low = 0, high = 0;
  for (std::int32_t x = column_start; x < column_end; ++x) {
    const double* column = grid.data[x];
    for (std::int32_t y = 0; y < grid.Y_Nodes; ++y) {
      const double value = column[y];
      if (Is_No_Data(value) || value > 9.99999E26) continue;
      if (ends.low_x < 0 || value < low) low = value, ends.low_x = x, ends.low_y = y;
      if (ends.high_x < 0 || value > high) high = value, ends.high_x = x, ends.high_y = y;
    }
  }
  m_band_range[static_cast<std::size_t>(band)] = ends;
}

void TTriangle_Bands::Fill_Bands() {
  if (stopped()) return;
  const std::int64_t total_entries = std::max<std::int64_t>(m_band_start.back(), 1);
  run_portions(
      m_bands, [this](std::int64_t band) { fill_band(band); },
      [&] {
        Zardoz_Progress(static_cast<double>(m_entries_done.load(std::memory_order_relaxed)),
                        static_cast<double>(total_entries));
      });
}

void TTriangle_Bands::Widen_Range() const {
  for (const TRange_Nodes& ends : m_band_range)
    if (ends.low_x >= 0) {
      m_grid.Node(ends.low_x, ends.low_y);
      m_grid.Node(ends.high_x, ends.high_y);
    }
}

// The nodes no triangle holds take the inverse squared distance mean of
// every vertex of the network (a vertex on the node gives its own height).
// False when cancelled.
bool fill_outside_triangles(TGrd& grid, const std::uint8_t* network, std::int64_t count) {
  Zardoz_Show_Line("Computing undefined node z values ...");
  const auto vertex = [&](std::int64_t t, int v) {
    double xyz[3];
    std::memcpy(xyz, network + t * 72 + v * 24, 24);
    return xyz_type{xyz[0], xyz[1], xyz[2]};
  };
  for (std::int32_t x = 0; x < grid.X_Nodes; ++x) {
    const double nx = grid.X_Global(x);
    for (std::int32_t y = 0; y < grid.Y_Nodes; ++y) {
      if (!Is_No_Data(grid.data[x][y])) continue;
      const double ny = grid.Y_Global(y);
      double sum = 0, weights = 0;
      bool exact = false;
      for (std::int64_t t = 1; t <= count && !exact; ++t)
        for (int v = 0; v < 3; ++v) {
          const xyz_type p = vertex(t, v);
          double d2 = (p.X - nx) * (p.X - nx) + (p.Y - ny) * (p.Y - ny);
          if (d2 <= 1E-7) {
            grid.Save_Node(x, y, p.Z);
            exact = true;
            break;
          }
          if (crosses(grid, nx, ny, p.X, p.Y)) d2 *= grid.fault_multiplier;
          sum += p.Z / d2;
          weights += 1 / d2;
        }
      if (!exact) grid.Save_Node(x, y, std::fabs(weights) <= 1E-12 ? null_value_interpolation_methods : sum / weights);
    }
    if (Zardoz_Cancelled) return false;
    column_progress_interpolation_methods(x, grid.X_Nodes);
  }
  return true;
}

}  // namespace

bool triangulation_grid(TGrd& grid, TOVMemoryStream& triangles, const std::string& output_file, double default_value,
                        bool fill_outside, const TFault_Options& faults, std::int32_t processors) {
  if (!faults_ready(grid, faults)) return false;
  const std::int64_t count = triangles.Get_Size() / 72 - 1;
  show_extents(grid);
  Zardoz_Show_Line("Total Triangles = " + Integer_To_Grouped_Text(std::max<std::int64_t>(count, 0)));
  allocate(grid, true);
  const std::int32_t requested = Gridding_Processor_Count(processors);
  grid.Initialize(fill_outside ? null_value_interpolation_methods : default_value, requested);
  Zardoz_Show_Line("Interpolating node values based on triangles ...");
  {
    TTriangle_Bands bands(grid, triangles.Memory(), count, requested);
    bands.List_Triangles();
    bands.Fill_Bands();
    if (Zardoz_Cancelled) return true;
    bands.Widen_Range();
  }
  if (fill_outside && !fill_outside_triangles(grid, triangles.Memory(), count)) return true;
  save_named_interpolation_methods(grid, output_file, requested);
  return true;
}

bool directional_weighting(TGrd& grid, const TParticles& particles, const std::string& output_file,
                           const TGridding_Options& o) {
  if (!faults_ready(grid, o.Faults)) return false;
  const TPoint_View points{particles};
  switch (o.DWEIGHT_METHOD) {
    case 1: {
      if (o.BIDIRECTIONAL_AUTOMATIC) {
        Zardoz_Show_Line("Creating initial fabric grid ...");
        if (!nearest_point_grid(grid, points)) return true;
        // The fabric analysis reads a grid file: a grid kept in memory goes
        // to a temporary one for it.
        const std::string fabric_file = output_file.empty() ? Make_Temp_File_Name("FABRIC") : output_file;
        grid.Save(fabric_file);
        TGrid_Fabric fabric;
        const bool analysed = Modeling_Services().Grid_Fabric_Analysis(fabric_file, false, 0.001, true, true, fabric);
        if (output_file.empty()) {
          std::error_code ignored;
          std::filesystem::remove(fabric_file, ignored);
        }
        if (!analysed) return true;
        if (o.BIDIRECTIONAL_REPORT) {
          Zardoz_Close();
          Report_Run_Information("Fabric Direction = " + Real_To_Text(1, fabric.Vector_Mean_Direction) +
                                 "\r\rR-Mag = " + Real_To_Text(2, fabric.R_Magnitude) +
                                 "\r\r   0 = No Directionality\r   1 = Completely Directional");
        }
        if (!bidirectional(grid, points, fabric.R_Magnitude, fabric.Vector_Mean_Direction,
                           Gridding_Processor_Count(o.NUMBER_PROCESSORS)))
          return true;
      } else {
        double strength;
        switch (o.BIDIRECTIONAL_STRENGTH) {
          case 1:
            strength = 0.2;
            break;
          case 2:
            strength = 0.4;
            break;
          case 3:
            strength = 0.8;
            break;
          default:
            strength = o.BIDIRECTIONAL_BIAS;
        }
        if (!bidirectional(grid, points, strength, o.BIDIRECTIONAL_DIRECTION, Gridding_Processor_Count(o.NUMBER_PROCESSORS)))
          return true;
      }
      save_named_interpolation_methods(grid, output_file);
      return true;
    }
    case 2:
      if (!unidirectional(grid, points, o)) return true;
      save_named_interpolation_methods(grid, output_file);
      return true;
    case 3:
      sector_table(grid, points, output_file, o);
      return true;
    default:
      return true;
  }
}

void distance_to_point(TGrd& grid, const TParticles& particles, const std::string& output_file,
                       const TFault_Options& faults) {
  Zardoz_Show_Line("Interpolating node values using distance-to-point algorithm ...");
  if (!faults_ready(grid, faults)) return;
  const TPoint_View points{particles};
  allocate(grid);
  const auto over_every_point = [&](double nx, double ny) {
    double best = 1E27;
    for (std::int32_t i = 0; i < points.count(); ++i) {
      double d2 = (points.x(i) - nx) * (points.x(i) - nx) + (points.y(i) - ny) * (points.y(i) - ny);
      if (crosses(grid, nx, ny, points.x(i), points.y(i))) d2 *= grid.fault_multiplier;
      const double d = d2 > 0 ? std::sqrt(d2) : d2;
      if (d < best) best = d;
    }
    return best;
  };
  // Without faults a node's distance is its nearest point's, which the
  // buckets find without visiting every point; they compute it as the loop
  // above does, and a node they leave undecided (a tie, or a point far
  // off) takes the loop. Points without finite coordinates are at no
  // distance the loop would keep, and the buckets leave them out.
  std::unique_ptr<TNearest_Buckets> buckets;
  if (grid.faults.empty() && points.count() > 0) {
    double x0, x1, y0, y1;
    Init_Min_Max(x0, x1);
    Init_Min_Max(y0, y1);
    for (std::int32_t i = 0; i < points.count(); ++i)
      if (std::isfinite(points.x(i)) && std::isfinite(points.y(i))) {
        Update_Min_Max(x0, x1, points.x(i));
        Update_Min_Max(y0, y1, points.y(i));
      }
    if (x0 <= x1 && y0 <= y1) {
      const auto n = static_cast<std::size_t>(points.count());
      buckets = std::make_unique<TNearest_Buckets>(QTree_Make_Rect(x0, y1, x1, y0),
                                                   std::span<const double>{particles.X3.Dat.data(), n},
                                                   std::span<const double>{particles.Y3.Dat.data(), n},
                                                   std::span<const double>{particles.Z3.Dat.data(), n});
    }
  }
  TXYNode nearest{};
  for (std::int32_t x = 0; x < grid.X_Nodes; ++x) {
    const double nx = grid.X_Global(x);
    for (std::int32_t y = 0; y < grid.Y_Nodes; ++y) {
      const double ny = grid.Y_Global(y);
      double best = 1E27;
      if (buckets && buckets->Nearest(nx, ny, nearest) == TNearest_Buckets::TAnswer::Found)
        best = std::min(best, nearest.Distance);
      else if (!buckets || buckets->Position_Count() > 0)
        best = over_every_point(nx, ny);
      grid.Save_Node(x, y, best);
    }
    column_progress_interpolation_methods(x, grid.X_Nodes);
    if (Zardoz_Cancelled) return;
  }
  save_named_interpolation_methods(grid, output_file);
}

void frequency_gridding(TGrd& grid, const TParticles& particles, const std::string& output_file, bool weighted) {
  Zardoz_Show_Line("Interpolating node values using frequency algorithm ...");
  const TPoint_View points{particles};
  allocate(grid);
  // Each point visits only the cells around it; the cell test is the same
  // inclusive one, so a point on a border counts in both cells.
  auto cell_contains = [](double node, double spacing, double p) {
    const double low = node - spacing / 2;
    return low <= p && p <= low + spacing;
  };
  // A point in no node's cell (beyond the lattice of fixed project
  // dimensions, or without a numeric position) counts nowhere: the count is
  // said, so that a map of counts is not taken for all of the points.
  std::int64_t left_out = 0;
  for (std::int32_t i = 0; i < points.count(); ++i) {
    const double px = points.x(i), py = points.y(i);
    const double fx = (px - grid.X_Min) / grid.x_spacing, fy = (py - grid.Y_Min) / grid.y_spacing;
    if (!std::isfinite(fx) || !std::isfinite(fy)) {
      ++left_out;
      continue;
    }
    const std::int32_t cx = static_cast<std::int32_t>(std::clamp(std::floor(fx), -2.0, double(grid.X_Nodes) + 1));
    const std::int32_t cy = static_cast<std::int32_t>(std::clamp(std::floor(fy), -2.0, double(grid.Y_Nodes) + 1));
    bool counted = false;
    for (std::int32_t x = std::max(0, cx - 1); x <= std::min(grid.X_Nodes - 1, cx + 2); ++x) {
      if (!cell_contains(grid.X_Global(x), grid.x_spacing, px)) continue;
      for (std::int32_t y = std::max(0, cy - 1); y <= std::min(grid.Y_Nodes - 1, cy + 2); ++y)
        if (cell_contains(grid.Y_Global(y), grid.y_spacing, py)) {
          grid.data[x][y] += weighted ? points.z(i) : 1;
          counted = true;
        }
    }
    if (!counted) ++left_out;
  }
  if (left_out > 0)
    Zardoz_Show_Passed_Over(Integer_To_Grouped_Text(left_out) + " of " + Integer_To_Grouped_Text(points.count()) +
                            " points lie outside the grid's cells (the project's dimensions) and were left out of "
                            "the counts.");
  for (std::int32_t x = 0; x < grid.X_Nodes; ++x) {
    for (std::int32_t y = 0; y < grid.Y_Nodes; ++y) grid.Save_Node(x, y, grid.data[x][y]);
    column_progress_interpolation_methods(x, grid.X_Nodes);
  }
  save_named_interpolation_methods(grid, output_file);
}

bool closest_point(TGrd& grid, const TParticles& particles, const std::string& output_file,
                   const TFault_Options& faults) {
  if (!faults_ready(grid, faults)) return false;
  // The tree spans the points as well as the nodes: a point beyond the node
  // rectangle may still be the nearest one to the nodes along its edge.
  double x_min = grid.X_Min, y_min = grid.Y_Min;
  double x_max = grid.X_Min + (grid.X_Nodes - 1) * grid.x_spacing;
  double y_max = grid.Y_Min + (grid.Y_Nodes - 1) * grid.y_spacing;
  const TPoint_View points{particles};
  for (std::int32_t i = 0; i < points.count(); ++i) {
    const double px = points.x(i), py = points.y(i);
    if (!std::isfinite(px) || !std::isfinite(py)) continue;
    x_min = std::min(x_min, px);
    x_max = std::max(x_max, px);
    y_min = std::min(y_min, py);
    y_max = std::max(y_max, py);
  }
  const auto n = static_cast<std::size_t>(points.count());
  const std::span<const double> xs{particles.X3.Dat.data(), n}, ys{particles.Y3.Dat.data(), n},
      zs{particles.Z3.Dat.data(), n};
  // Buckets answer almost every node; the quadtree, built only when first
  // needed, settles ties in its search order and reaches distant points.
  const TXYRect bounds = QTree_Make_Rect(x_min, y_max, x_max, y_min);
  const TNearest_Buckets buckets(bounds, xs, ys, zs);
  std::unique_ptr<TQTree> tree;
  Zardoz_Show_Line("Interpolating node values using closest-point algorithm ...");
  allocate(grid);
  // Nodes are visited in strips of a few columns, row by row within a
  // strip: the nodes of a row share their buckets, which then lie next to
  // each other in memory, where a whole column would meet a new run of
  // buckets at every node. Each column keeps its own previous answer, so the
  // tree gets the same hints as when the columns are visited one by one.
  constexpr std::int32_t strip_closest_point = 16;
  TXYNode found_in[strip_closest_point]{};
  bool have_previous[strip_closest_point]{};
  for (std::int32_t x0 = 0; x0 < grid.X_Nodes; x0 += strip_closest_point) {
    const std::int32_t width = std::min(strip_closest_point, grid.X_Nodes - x0);
    std::fill(have_previous, have_previous + width, false);
    for (std::int32_t y = 0; y < grid.Y_Nodes; ++y) {
      const double ny = grid.Y_Global(y);
      for (std::int32_t s = 0; s < width; ++s) {
        const std::int32_t x = x0 + s;
        const double nx = grid.X_Global(x);
        TXYNode& found = found_in[s];
        const TNearest_Buckets::TAnswer answer = buckets.Nearest(nx, ny, found);
        if (answer == TNearest_Buckets::TAnswer::Found) {
          have_previous[s] = true;
        } else if (answer == TNearest_Buckets::TAnswer::Empty) {
          have_previous[s] = false;
        } else {
          if (!tree) {
            tree = std::make_unique<TQTree>(bounds);
            tree->AddPoints(xs, ys, zs);
          }
          // The previous node's point bounds this node's search: neighbouring
          // nodes mostly share their nearest point.
          double hint = std::numeric_limits<double>::infinity();
          if (have_previous[s]) {
            const double dx = found.XY.x - nx, dy = found.XY.y - ny;
            hint = dx * dx + dy * dy;
          }
          have_previous[s] = tree->FindNearest({nx, ny}, found, hint);
        }
        if (!have_previous[s] || crosses(grid, nx, ny, found.XY.x, found.XY.y))
          grid.Save_Node(x, y, null_value_interpolation_methods);
        else
          grid.Save_Node(x, y, found.Z);
      }
    }
    if (Zardoz_Cancelled) return true;
    column_progress_interpolation_methods(x0 + width - 1, grid.X_Nodes);
  }
  Infill(grid);
  save_named_interpolation_methods(grid, output_file);
  return true;
}

void Infill(TGrd& grid) {
  Zardoz_Show_Line("Interpolating undefined nodes ...");
  bool any_defined = false;
  for (std::size_t k = 0; k < grid.data.Size() && !any_defined; ++k) any_defined = !Is_No_Data(grid.data.Data()[k]);
  if (!any_defined) return;  // nothing could fill anything
  struct TFill {
    std::int32_t x, y;
    double value;
  };
  std::vector<TFill> fills;
  const std::int32_t limit = std::max(grid.X_Nodes, grid.Y_Nodes);
  for (std::int32_t i = 0; i < grid.X_Nodes; ++i)
    for (std::int32_t j = 0; j < grid.Y_Nodes; ++j) {
      if (!Is_No_Data(grid.data[i][j])) continue;
      for (std::int32_t k = 1; k <= limit; ++k) {
        bool found = false;
        double best = 0, best_value = 0;
        for (std::int32_t l = std::max(0, i - k); l <= std::min(grid.X_Nodes - 1, i + k); ++l)
          for (std::int32_t m = std::max(0, j - k); m <= std::min(grid.Y_Nodes - 1, j + k); ++m) {
            const double v = grid.data[l][m];
            if (Is_No_Data(v)) continue;
            const double d = std::sqrt(double(i - l) * (i - l) + double(j - m) * (j - m));
            if (d > k || (found && !(d < best))) continue;
            if (crosses(grid, grid.X_Global(i), grid.Y_Global(j), grid.X_Global(l), grid.Y_Global(m))) continue;
            found = true;
            best = d;
            best_value = v;
          }
        if (found) {
          fills.push_back({i, j, best_value});
          break;
        }
      }
    }
  for (const TFill& f : fills) grid.Save_Node(f.x, f.y, f.value);
}

bool dip_dir_gridding(TGrd& grid, const TParticles& particles, const std::string& output_file,
                      const TGridding_Options& o) {
  const double cutoff = o.SD_DISTANCE_CUTOFF;
  const double c2 = o.SD_USE_DISTANCE ? cutoff * cutoff : std::numeric_limits<double>::max();
  const std::size_t limit = o.SD_USE_ALL ? std::numeric_limits<std::size_t>::max()
                                         : static_cast<std::size_t>(std::max(o.SD_MAX_POINTS, 0));
  Zardoz_Show_Line("Generating planes...");
  std::vector<TStruct> planes;
  std::vector<xyz_type> elevations;
  for (std::int32_t i = 0; i < particles.Population; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (defined_value(particles.Azi1, k) && defined_value(particles.Dip1, k))
      planes.push_back(make_plane(particles.Azi1.Dat[k], particles.Dip1.Dat[k], particles.X3.Dat[k],
                                  particles.Y3.Dat[k], particles.Z3.Dat[k]));
    else if (defined_value(particles.Z3, k))
      elevations.push_back({particles.X3.Dat[k], particles.Y3.Dat[k], particles.Z3.Dat[k]});
  }
  Zardoz_Show_Line("Interpolating node values ...");
  allocate(grid);
  grid.Initialize(null_value_interpolation_methods);
  // The node positions are accumulated column by column and row by row;
  // they are worked out once here, in that order, for the threads.
  std::vector<double> node_x(static_cast<std::size_t>(std::max(grid.X_Nodes, 0)));
  std::vector<double> node_y(static_cast<std::size_t>(std::max(grid.Y_Nodes, 0)));
  double along = grid.X_Min;
  for (double& position : node_x) {
    position = along;
    along += grid.x_spacing;
  }
  along = grid.Y_Min;
  for (double& position : node_y) {
    position = along;
    along += grid.y_spacing;
  }
  const auto column = [&](std::int32_t x, double* values, std::uint8_t* set) {
    std::vector<TDataRec> candidates;
    candidates.reserve(planes.size());
    const double nx = node_x[static_cast<std::size_t>(x)];
    for (std::int32_t y = 0; y < grid.Y_Nodes; ++y) {
      const double ny = node_y[static_cast<std::size_t>(y)];
      candidates.clear();
      for (const TStruct& s : planes) {
        const double v = Plane_Z_At({nx, ny, 0}, s.A, s.B, s.C, s.D);
        if (Is_No_Data(v)) continue;
        const double d2 = (s.x - nx) * (s.x - nx) + (s.y - ny) * (s.y - ny);
        if (d2 < c2) candidates.push_back({v, d2});
      }
      sort_candidates(candidates);
      const std::size_t used = std::min(candidates.size(), limit);
      double sum = 0, weights = 0;
      bool exact = false;
      double exact_value = 0;
      for (std::size_t k = 0; k < used; ++k) {
        if (candidates[k].dist == 0) {
          if (!exact) exact_value = candidates[k].elev;
          exact = true;
          continue;
        }
        sum += candidates[k].elev / candidates[k].dist;
        weights += 1 / candidates[k].dist;
      }
      for (const xyz_type& e : elevations) {
        const double d2 = (e.X - nx) * (e.X - nx) + (e.Y - ny) * (e.Y - ny);
        if (d2 == 0) {
          if (!exact) exact_value = e.Z;
          exact = true;
          continue;
        }
        sum += e.Z / d2;
        weights += 1 / d2;
      }
      // A node with too little weight stays null.
      set[y] = exact || std::fabs(weights) > 1E-7;
      values[y] = exact ? exact_value : sum / weights;
    }
  };
  if (!fill_nodes_by_columns(grid, Gridding_Processor_Count(o.NUMBER_PROCESSORS), column)) return true;
  return save_named_interpolation_methods(grid, output_file);
}

std::unique_ptr<TGrd> Grid_From_Strike_And_Dip(const TParticles& particles, bool use_all, std::int32_t maximum_planes,
                                               double cutoff, bool use_cutoff) {
  std::vector<TStruct> planes;
  for (std::int32_t i = 0; i < particles.Population; ++i) {
    const auto k = static_cast<std::size_t>(i);
    planes.push_back(make_plane(particles.Azi1.Dat[k], -particles.Dip1.Dat[k], particles.X3.Dat[k], particles.Y3.Dat[k],
                                particles.Z3.Dat[k]));
  }
  if (planes.empty()) {
    Zardoz_Error("No Data Found!", 0);
    return nullptr;
  }
  const TModeling_Project_Dimensions d = Modeling_Services().Project_Dimensions();
  Grid_Dimensions = {d.X_Min, d.X_Max, d.x_spacing, d.x_nodes, d.Y_Min, d.Y_Max, d.y_spacing, d.y_nodes};
  auto grid = std::make_unique<TGrd>();
  grid->AllocateNewGrid(Grid_Dimensions);
  grid->Initialize(null_value_interpolation_methods);
  const double c2 = use_cutoff ? cutoff * cutoff : std::numeric_limits<double>::max();
  std::vector<TDataRec> candidates;
  double nx = grid->X_Min;
  for (std::int32_t x = 0; x < grid->X_Nodes; ++x, nx += grid->x_spacing) {
    double ny = grid->Y_Min;
    for (std::int32_t y = 0; y < grid->Y_Nodes; ++y, ny += grid->y_spacing) {
      candidates.clear();
      for (const TStruct& s : planes) {
        const double v = Plane_Z_At({nx, ny, 0}, s.A, s.B, s.C, s.D);
        if (Is_No_Data(v)) continue;
        candidates.push_back({v, (s.x - nx) * (s.x - nx) + (s.y - ny) * (s.y - ny)});
      }
      sort_candidates(candidates);
      const std::size_t used = use_all
                                   ? candidates.size()
                                   : std::min(candidates.size(), static_cast<std::size_t>(std::max(maximum_planes, 0)));
      double sum = 0, weights = 0;
      bool exact = false;
      for (std::size_t k = 0; k < used; ++k) {
        if (candidates[k].dist > c2) continue;
        if (candidates[k].dist == 0) {
          grid->Save_Node(x, y, candidates[k].elev);
          exact = true;
          break;
        }
        sum += candidates[k].elev / candidates[k].dist;
        weights += 1 / candidates[k].dist;
      }
      if (!exact) grid->Save_Node(x, y, std::fabs(weights) > 1E-7 ? sum / weights : null_value_interpolation_methods);
    }
  }
  return grid;
}

