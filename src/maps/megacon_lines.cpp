// The contour-line stage of the grid contour builder: level by level, every
// triangle of the network gives at most one segment, and the segments are
// chained into polylines, first from the network's border, then the rest.
// Without a network the triangles are made from the grid's cells a column
// strip at a time, only where a level can cross them, so that a large grid
// never holds its whole network nor more than one level's segments.
#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <vector>

#include "core/composite_options.h"
#include "core/plane_geometry.h"
#include "core/program_variables.h"
#include "core/ranges.h"
#include "core/stream_lists.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "maps/contour_table.h"
#include "maps/megacon_object.h"
#include "plot2d/gprime.h"

namespace {

struct seg_type {
  double x1, y1, x2, y2;
};

struct line_options {
  bool skip_zero, skip_low, skip_high, omit_faulted;
  double low_cutoff, high_cutoff, omission;
  TColor font_color, opaque_color;
  double font_size, spacing;
  bool opaque;
  std::int32_t smoothing;
};

// The segments of one level, with their ends hashed on cells of the
// matching tolerance so that a chain finds its next segment without
// scanning the whole list. Removal keeps the indices, so "first in list
// order" stays well defined.
class segment_list {
 public:
  explicit segment_list(double tolerance) : fTol(tolerance) {}

  std::vector<seg_type> items;
  std::vector<bool> removed;
  std::int32_t remaining = 0;

  void index() {
    removed.assign(items.size(), false);
    remaining = static_cast<std::int32_t>(items.size());
    fCells.clear();
    fCells.reserve(items.size() * 2);
    for (std::int32_t k = 0; k < static_cast<std::int32_t>(items.size()); ++k) {
      fCells[key(items[k].x1, items[k].y1)].push_back(k);
      fCells[key(items[k].x2, items[k].y2)].push_back(k);
    }
  }

  void remove(std::int32_t k) {
    removed[k] = true;
    --remaining;
  }

  // The first segment at or after position `from` (wrapping to the start,
  // as a new pass over the list does) with an end within the tolerance of
  // (x, y); -1 when none. swapped tells that its second end matched.
  std::int32_t find(double x, double y, std::int32_t from, bool& swapped) const {
    std::int32_t after = -1, before = -1;
    const std::int64_t cx = cell(x), cy = cell(y);
    for (std::int64_t dx = -1; dx <= 1; ++dx)
      for (std::int64_t dy = -1; dy <= 1; ++dy) {
        const auto found = fCells.find(pack(cx + dx, cy + dy));
        if (found == fCells.end()) continue;
        for (std::int32_t k : found->second) {
          if (removed[k] || !(matches(items[k].x1, items[k].y1, x, y) || matches(items[k].x2, items[k].y2, x, y)))
            continue;
          if (k >= from && (after < 0 || k < after)) after = k;
          if (k < from && (before < 0 || k < before)) before = k;
        }
      }
    const std::int32_t k = after >= 0 ? after : before;
    if (k >= 0) swapped = !matches(items[k].x1, items[k].y1, x, y);
    return k;
  }

 private:
  double fTol;
  std::unordered_map<std::uint64_t, std::vector<std::int32_t>> fCells;

  bool matches(double ax, double ay, double x, double y) const {
    return std::fabs(ax - x) <= fTol && std::fabs(ay - y) <= fTol;
  }
  std::int64_t cell(double v) const { return static_cast<std::int64_t>(std::floor(v / fTol)); }
  static std::uint64_t pack(std::int64_t cx, std::int64_t cy) {
    return (static_cast<std::uint64_t>(cx) << 32) ^ static_cast<std::uint64_t>(cy & 0xFFFFFFFF);
  }
  std::uint64_t key(double x, double y) const { return pack(cell(x), cell(y)); }
};

// The segment of level z across a triangle (vertices in ascending z), if any.
bool level_segment(const triangle_item_type& t, double z, seg_type& g) {
  if (!(t.p1.Z < z && z <= t.p3.Z)) return false;
  const double f13 = (z - t.p1.Z) / std::fabs(t.p3.Z - t.p1.Z);
  g = {t.p1.X + (t.p3.X - t.p1.X) * f13, t.p1.Y + (t.p3.Y - t.p1.Y) * f13, 0, 0};
  if (z > t.p2.Z) {
    const double f = (z - t.p2.Z) / std::fabs(t.p3.Z - t.p2.Z);
    g.x2 = t.p2.X + (t.p3.X - t.p2.X) * f;
    g.y2 = t.p2.Y + (t.p3.Y - t.p2.Y) * f;
  } else {
    const double f = (z - t.p1.Z) / std::fabs(t.p2.Z - t.p1.Z);
    g.x2 = t.p1.X + (t.p2.X - t.p1.X) * f;
    g.y2 = t.p1.Y + (t.p2.Y - t.p1.Y) * f;
  }
  return true;
}

// Cells in strips of this many rows of one column; a strip remembers the
// lowest and highest z of its triangles, so a level skips the strips it
// cannot cross.
constexpr std::int32_t strip_rows = 16;

struct strip_range {
  double low, high;
};

bool near_fault(const std::vector<xy_line_type>& faults, double x, double y, double distance) {
  for (const xy_line_type& f : faults) {
    double fx = 0, fy = 0;
    if (Perpendicular_Foot(fx, fy, f.x1, f.y1, f.x2, f.y2, x, y) && std::hypot(fx - x, fy - y) < distance)
      return true;
  }
  return false;
}

void build_chain(segment_list& list, std::int32_t first, bool closable, TGPrime& plt, std::int64_t layer,
                 const contour_description_type& level, bool labelled, const line_options& o) {
  seg_type current = list.items[first];
  list.remove(first);
  std::vector<xy_type> points{{current.x1, current.y1}, {current.x2, current.y2}};
  std::int32_t position = first;
  for (;;) {
    bool swapped = false;
    const std::int32_t k = list.find(points.back().x, points.back().y, position, swapped);
    if (k < 0) break;
    current = list.items[k];
    if (swapped) current = {current.x2, current.y2, current.x1, current.y1};
    list.remove(k);
    position = k;
    points.push_back({current.x2, current.y2});
  }
  if (closable) {
    double longest = 0;
    for (std::size_t k = 0; k + 1 < points.size(); ++k)
      longest = std::max(longest, std::hypot(points[k + 1].x - points[k].x, points[k + 1].y - points[k].y));
    if (longest >= std::hypot(points.back().x - points.front().x, points.back().y - points.front().y))
      points.push_back(points.front());
  }
  plt.XyList.Clear();
  for (const xy_type& p : points) plt.XyList.Add(p);
  const LType pen{level.style, level.width, level.color};
  plt.save_polyline(layer, pen, labelled ? level.lab : std::string(), o.font_color, o.font_size, o.opaque,
                    o.opaque_color, o.spacing, level.z, o.smoothing, plNone, o.font_size / 2, o.font_size, 14, 0,
                    true);
}

}  // namespace

void MegaCon_Object::Plot_Contour_Lines(const std::string& layer_name, TGPrime& plt, const TTriangleList* net) {
  Zardoz_Show_Line("Generating contour polylines ...");
  const std::string s = "CONTOURS";
  line_options o{GetVarBool(s, "SKIP_ZERO_LEVEL", false),
                 GetVarBool(s, "SKIP_LOW_VALUES", false),
                 GetVarBool(s, "SKIP_HIGH_VALUES", false),
                 GetVarBool(s, "OMIT_FAULTED_SEGMENTS", false),
                 GetVarFloat(s, "LOW_CUTOFF", 0),
                 GetVarFloat(s, "HIGH_CUTOFF", 0),
                 GetVarFloat(s, "FAULT_OMISSION_DISTANCE", 0),
                 static_cast<TColor>(GetVarInt(s, "FONT_COLOR", 0)),
                 static_cast<TColor>(GetVarInt(s, "OPAQUE_COLOR", 0)),
                 GetVarFloat(s, "FONT_SIZE", 0),
                 GetVarFloat(s, "LABEL_SPACING", 0),
                 GetVarBool(s, "OPAQUE", false),
                 GetVarInt(s, "SMOOTHING_FACTOR", 0)};
  Zardoz_Show_Line("Creating contour lookup table ...");
  const TContourLevelList levels = Generate_Contour_Table(
      GetVarInt(s, "CONTOURING_STYLE", 0), GetVarString("TABLES", "CONTOUR_LINE_TABLE", ""),
      GetVarBool(s, "INCLUDE_LABELS", false), z_min, z_max, GetVarFloat(s, "CONTOUR_INTERVAL", 0),
      GetVarFloat(s, "LABELING_INTERVAL", 0), GetVarLineType(s, "LABELED_LTYPE"), GetVarLineType(s, "UNLABELED_LTYPE"),
      GetVarBool(s, "AUTOMATIC_DECIMALS", false), GetVarInt(s, "LABEL_DECIMALS", 0),
      GetVarBool(s, "LOGARITHMIC_SUBDIVISIONS", false));

  // The network's extent and first triangle, and without a network the z
  // range of every strip of cells.
  triangle_item_type t0{};
  double net_x_min = 0, net_x_max = 0, net_y_min = 0, net_y_max = 0;
  const triangle_item_type* triangles = nullptr;
  std::int32_t count = 0;
  std::vector<strip_range> strips;
  const std::int32_t columns = X_Nodes - 1;
  const std::int32_t strips_per_column = Y_Nodes > 1 ? (Y_Nodes - 1 + strip_rows - 1) / strip_rows : 0;
  std::vector<triangle_item_type> made;
  if (net != nullptr) {
    count = net->Population();
    if (count == 0) return;
    // The network's memory holds the records end to end; on this
    // little-endian platform they are the triangle records themselves.
    triangles = reinterpret_cast<const triangle_item_type*>(net->Memory());
    t0 = triangles[0];
    net_x_min = net->x_min;
    net_x_max = net->x_max;
    net_y_min = net->y_min;
    net_y_max = net->y_max;
  } else {
    Zardoz_Show_Line("Converting grid to triangles ...");
    Init_Min_Max(net_x_min, net_x_max);
    Init_Min_Max(net_y_min, net_y_max);
    if (columns > 0 && strips_per_column > 0) strips.resize(std::size_t(columns) * std::size_t(strips_per_column));
    for (std::int32_t i = 0; i < columns; ++i) {
      for (std::int32_t k = 0; k < strips_per_column; ++k) {
        made.clear();
        Cells_To_Triangles(i, k * strip_rows, std::min((k + 1) * strip_rows, Y_Nodes - 1), made);
        strip_range range{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
        for (const triangle_item_type& t : made) {
          if (count == 0) t0 = t;
          ++count;
          range.low = std::min(range.low, t.p1.Z);
          range.high = std::max(range.high, t.p3.Z);
          for (const xyz_type* p : {&t.p1, &t.p2, &t.p3}) {
            Update_Min_Max(net_x_min, net_x_max, p->X);
            Update_Min_Max(net_y_min, net_y_max, p->Y);
          }
        }
        strips[std::size_t(i) * std::size_t(strips_per_column) + std::size_t(k)] = range;
      }
      if (Zardoz_Cancelled) return;
      Zardoz_Progress(i, X_Nodes);
    }
    if (count == 0) return;
  }
  const double diagonal = std::hypot(net_x_max - net_x_min, net_y_max - net_y_min);
  o.font_size *= diagonal / 100;
  o.spacing *= diagonal / 100;
  o.omission *= diagonal / 100;
  auto edge = [](const xyz_type& a, const xyz_type& b) {
    return std::sqrt((a.X - b.X) * (a.X - b.X) + (a.Y - b.Y) * (a.Y - b.Y) + (a.Z - b.Z) * (a.Z - b.Z));
  };
  double tolerance = std::max({edge(t0.p1, t0.p2), edge(t0.p2, t0.p3), edge(t0.p3, t0.p1)}) / 100000;
  // A first triangle of no size would make every end match every other.
  if (!(tolerance > 0)) tolerance = std::max(diagonal, 1.0) * 1E-12;
  const std::int64_t layer = plt.Layer_Number(layer_name + ".Contours");
  const bool omit = o.omit_faulted && !faults.empty();
  segment_list list(tolerance);
  // The segments of one level in the network's order.
  const auto collect = [&](double z) {
    list.items.clear();
    const auto take = [&](const triangle_item_type& t) {
      seg_type g{};
      if (!level_segment(t, z, g)) return;
      if (omit && (near_fault(faults, g.x1, g.y1, o.omission) || near_fault(faults, g.x2, g.y2, o.omission))) return;
      list.items.push_back(g);
    };
    if (net != nullptr) {
      for (std::int32_t k = 0; k < count; ++k) take(triangles[k]);
      return;
    }
    for (std::int32_t i = 0; i < columns; ++i)
      for (std::int32_t k = 0; k < strips_per_column; ++k) {
        const strip_range& range = strips[std::size_t(i) * std::size_t(strips_per_column) + std::size_t(k)];
        if (!(range.low < z && z <= range.high)) continue;
        made.clear();
        Cells_To_Triangles(i, k * strip_rows, std::min((k + 1) * strip_rows, Y_Nodes - 1), made);
        for (const triangle_item_type& t : made) take(t);
      }
  };
  for (std::size_t index = 0; index < levels.size(); ++index) {
    const contour_description_type& level = levels[index];
    const double z = level.z;
    if ((o.skip_zero && std::fabs(z) < 1E-5) || (o.skip_low && z <= o.low_cutoff) ||
        (o.skip_high && z >= o.high_cutoff))
      continue;
    Zardoz_Show_Line("Contour Level = " + Real_To_Text(6, z));
    const bool labelled = level.label_it && !level.lab.empty();
    collect(z);
    list.index();
    auto on_border = [&](double v, double lo, double hi) {
      return std::fabs(v - lo) <= tolerance || std::fabs(v - hi) <= tolerance;
    };
    const std::int32_t n = static_cast<std::int32_t>(list.items.size());
    // Chains from the border: one pass sees every segment still in the list.
    for (std::int32_t k = 0; k < n; ++k) {
      if (list.removed[k]) continue;
      seg_type& g = list.items[k];
      bool take = true, swap = false;
      if (on_border(g.x1, net_x_min, net_x_max)) {
      } else if (on_border(g.x2, net_x_min, net_x_max)) {
        swap = true;
      } else if (on_border(g.y1, net_y_min, net_y_max)) {
      } else if (on_border(g.y2, net_y_min, net_y_max)) {
        swap = true;
      } else {
        take = false;
      }
      if (!take) continue;
      if (swap) g = {g.x2, g.y2, g.x1, g.y1};
      build_chain(list, k, false, plt, layer, level, labelled, o);
    }
    for (std::int32_t k = 0; k < n; ++k)
      if (!list.removed[k]) build_chain(list, k, true, plt, layer, level, labelled, o);
    Zardoz_Progress(double(index), double(levels.size()));
  }
}
