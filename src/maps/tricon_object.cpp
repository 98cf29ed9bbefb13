#include "maps/tricon_object.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "core/composite_options.h"
#include "core/ranges.h"
#include "core/stream_lists.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "maps/contour_table.h"
#include "plot2d/gprime.h"
#include "plot2d/ov_base_surface.h"

namespace {

// Lines are joined on an integer lattice of this many units across the
// network, so that the two triangles sharing an edge give bit-equal ends.
constexpr std::int32_t Lattice = 30000;

struct lattice_point {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const lattice_point& other) const { return x == other.x && y == other.y; }
  bool operator!=(const lattice_point& other) const { return !(*this == other); }
};

struct lattice_triangle {
  lattice_point p[3];
  double z[3];
};

struct segment {
  lattice_point a;
  lattice_point b;
  bool available = true;
  std::int32_t neighbours = 0;
};

std::uint64_t key_of(const lattice_point& p) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.x)) << 32) | static_cast<std::uint32_t>(p.y);
}

// Saturating: a stray coordinate (1E308, NaN) must not make the conversion undefined.
std::int32_t round_int(double v) { return Round_Half_Even(v); }

// The segment of level z through one triangle; false when there is none.
bool intersect(const lattice_triangle& t, double z, segment& s) {
  const double z1 = t.z[0], z2 = t.z[1], z3 = t.z[2];
  if (std::fabs(z1 - z2) < 1E-6 && std::fabs(z2 - z3) < 1E-6) return false;
  if (z > std::max({z1, z2, z3}) || z < std::min({z1, z2, z3})) return false;
  const double e = (z1 != z2 && z2 != z3 && z1 != z3) ? 0.0 : 1E-10;
  auto at = [&](int i, int j, double f) {
    return lattice_point{round_int(t.p[i].x + (t.p[j].x - t.p[i].x) * f),
                         round_int(t.p[i].y + (t.p[j].y - t.p[i].y) * f)};
  };
  const double t12 = (z - z1) / (z2 - z1 + e);
  const double t13 = (z - z1) / (z3 - z1 + e);
  const double t23 = (z - z2) / (z3 - z2 + e);
  if (t12 > 0 && t12 < 1) {
    s.a = at(0, 1, t12);
    if (t13 >= 0 && t13 <= 1)
      s.b = at(0, 2, t13);
    else if (t23 >= 0 && t23 <= 1)
      s.b = at(1, 2, t23);
    else
      return false;
  } else {
    if (!(t13 >= 0 && t13 <= 1) || !(t23 >= 0 && t23 <= 1)) return false;
    s.a = at(0, 2, t13);
    s.b = at(1, 2, t23);
  }
  return s.a != s.b;
}

// The segments of one level with an index of their end points.
class level_segments {
 public:
  std::vector<segment> items;
  std::unordered_map<std::uint64_t, std::vector<std::int32_t>> ends;

  void index() {
    ends.clear();
    ends.reserve(items.size() * 2);
    for (std::int32_t k = 0; k < static_cast<std::int32_t>(items.size()); ++k) {
      ends[key_of(items[k].a)].push_back(k);
      ends[key_of(items[k].b)].push_back(k);
    }
  }

  const std::vector<std::int32_t>& at(const lattice_point& p) const {
    static const std::vector<std::int32_t> none;
    const auto found = ends.find(key_of(p));
    return found == ends.end() ? none : found->second;
  }

  void count_neighbours() {
    for (std::int32_t k = 0; k < static_cast<std::int32_t>(items.size()); ++k) {
      std::vector<std::int32_t> others;
      for (const lattice_point* p : {&items[k].a, &items[k].b})
        for (std::int32_t o : at(*p))
          if (o != k && std::find(others.begin(), others.end(), o) == others.end()) others.push_back(o);
      items[k].neighbours = static_cast<std::int32_t>(others.size());
    }
  }

  // The first available segment, in store order, with an end at p; -1 when none.
  std::int32_t first_available_at(const lattice_point& p, std::int32_t except) const {
    std::int32_t best = -1;
    for (std::int32_t o : at(p))
      if (o != except && items[o].available && (best < 0 || o < best)) best = o;
    return best;
  }
};

}  // namespace

namespace {

struct chain_writer {
  const tricon_object& options;
  const contour_description_type& level;
  TGPrime& plt;
  std::int64_t layer;
  double x_min, x_range, y_min, y_range;

  void densify(const std::vector<lattice_point>& a, std::vector<lattice_point>& b) const {
    b.clear();
    for (std::size_t k = 0; k + 1 < a.size(); ++k) {
      const lattice_point& p = a[k];
      const lattice_point& q = a[k + 1];
      b.push_back(p);
      const std::int32_t n = round_int(std::hypot(double(q.x - p.x), double(q.y - p.y)));
      if (n <= options.max_segment_length) continue;
      double dx = q.x - p.x;
      const double dy = q.y - p.y;
      if (std::fabs(dx) < 1E-4) dx = std::copysign(1E-4, dy);
      // The direction clockwise from north; the second constant is the one
      // the stored plots were made with, kept so lines match them.
      const double alpha = dx > 0 ? 1.5707963 - std::atan(dy / dx) : 4.712364 - std::atan(dy / dx);
      const std::int32_t step_x = round_int(options.max_segment_length * std::sin(alpha));
      const std::int32_t step_y = round_int(options.max_segment_length * std::cos(alpha));
      lattice_point c = p;
      for (std::int32_t i = 0; i < n / options.max_segment_length; ++i) {
        c = {c.x + step_x, c.y + step_y};
        b.push_back(c);
      }
    }
    b.push_back(a.back());
  }

  static lattice_point mean(const lattice_point& p, const lattice_point& q, const lattice_point& r) {
    return {round_int((double(p.x) + q.x + r.x) / 3.0), round_int((double(p.y) + q.y + r.y) / 3.0)};
  }

  static void open_pass(std::vector<lattice_point>& p) {
    std::vector<lattice_point> out(p);
    for (std::size_t i = 1; i + 1 < p.size(); ++i) out[i] = mean(p[i - 1], p[i], p[i + 1]);
    p.swap(out);
  }

  static void closed_pass(std::vector<lattice_point>& p) {
    if (p.front() != p.back()) return open_pass(p);
    const std::size_t m = p.size() - 1;  // the ring without its repeated point
    std::vector<lattice_point> out;
    out.reserve(p.size());
    out.push_back(mean(p[m - 1], p[0], p[1]));
    for (std::size_t i = 1; i + 1 < m; ++i) out.push_back(mean(p[i - 1], p[i], p[i + 1]));
    out.push_back(mean(p[m - 2], p[m - 1], p[0]));
    out.push_back(out.front());
    p.swap(out);
  }

  void write(const std::vector<lattice_point>& a, bool closed) const {
    if (a.size() < 2) return;
    std::vector<lattice_point> b;
    densify(a, b);
    if (options.smoothing_factor > 0) {
      const std::size_t m = b.size();
      if (m < 2 || (m == 2 && closed)) return;
      const bool unsmoothed = (m == 2) || (m == 3 && closed);
      if (!unsmoothed)
        for (std::int32_t k = 0; k < options.smoothing_factor; ++k) closed ? closed_pass(b) : open_pass(b);
    }
    plt.XyList.Clear();
    for (const lattice_point& p : b)
      plt.XyList.Add(xy_type{double(p.x) / Lattice * x_range + x_min, double(p.y) / Lattice * y_range + y_min});
    const LType pen{level.style, level.width, level.color};
    plt.save_polyline(layer, pen, level.label_it ? level.lab : std::string(), options.font_color, options.font_size,
                      options.opaque, options.opaque_color, options.contour_label_spacing, 0, 0, plNone,
                      0.5 * options.font_size, options.font_size, 14, 0, true);
  }
};

// Extends the chain from its last point through the available segments.
void extend(level_segments& store, std::vector<lattice_point>& chain) {
  for (;;) {
    const std::int32_t next = store.first_available_at(chain.back(), -1);
    if (next < 0) return;
    segment& s = store.items[next];
    s.available = false;
    chain.push_back(s.a == chain.back() ? s.b : s.a);
  }
}

void trace_level(level_segments& store, const chain_writer& writer) {
  store.index();
  store.count_neighbours();
  const LType pen{writer.level.style, writer.level.width, writer.level.color};
  for (segment& s : store.items)
    if (s.available && s.neighbours == 0) {
      writer.plt.Save_Line(writer.layer, pen, double(s.a.x) / Lattice * writer.x_range + writer.x_min,
                           double(s.a.y) / Lattice * writer.y_range + writer.y_min,
                           double(s.b.x) / Lattice * writer.x_range + writer.x_min,
                           double(s.b.y) / Lattice * writer.y_range + writer.y_min, true);
      s.available = false;
    }
  // First pass: chains started inside lines; a segment passed over here can
  // never qualify later (availability only decreases), so one cursor serves.
  std::vector<lattice_point> chain;
  const std::int32_t count = static_cast<std::int32_t>(store.items.size());
  for (std::int32_t k = 0; k < count; ++k) {
    segment& s = store.items[k];
    if (!s.available || s.neighbours != 2) continue;
    const std::int32_t at_a = store.first_available_at(s.a, k);
    const std::int32_t at_b = store.first_available_at(s.b, k);
    if (at_a < 0 && at_b < 0) continue;
    const bool start_touches = at_a >= 0 && (at_b < 0 || at_a < at_b);
    chain.assign({start_touches ? s.b : s.a, start_touches ? s.a : s.b});
    s.available = false;
    extend(store, chain);
    writer.write(chain, false);
  }
  for (std::int32_t k = 0; k < count; ++k) {
    segment& s = store.items[k];
    if (!s.available) continue;
    chain.assign({s.a, s.b});
    s.available = false;
    extend(store, chain);
    writer.write(chain, true);
  }
}

}  // namespace

tricon_object::tricon_object(const TContour_Line_Options& o)
    : include_contours(o.include_contours),
      smoothing_factor(o.smoothing_factor),
      contouring_style(o.contouring_style),
      contour_lookup_table(o.level_table),
      contour_interval(o.contour_interval),
      contours_skip_lows(o.skip_low_values),
      contours_low_cutoff(o.low_cutoff),
      contours_skip_highs(o.skip_high_values),
      contours_high_cutoff(o.high_cutoff),
      unlabeled_contour_ltype(o.unlabeled_ltype),
      label_contours(o.include_labels),
      labeling_interval(o.labeling_interval),
      labeled_contour_ltype(o.labeled_ltype),
      font_color(o.font_color),
      font_size(o.font_size),
      opaque(o.opaque),
      opaque_color(o.opaque_color),
      contour_label_spacing(o.label_spacing),
      automatic_decimals(o.automatic_decimals),
      contour_label_decimals(o.label_decimals),
      logarithmic_subdivisions(o.logarithmic_subdivisions),
      skip_zero_contour(o.skip_zero_level) {}

void tricon_object::contour_triangles(TTriangleList& triangle_array, TGPrime& plt, std::int64_t layer_number) {
  if (!include_contours) return;
  Zardoz_Show_Line("Integerizing triangle vertices ...");
  const std::int32_t count = triangle_array.Population();
  TTriangleArray source(static_cast<std::size_t>(count), triangle_item_type{});
  for (std::int32_t k = 0; k < count; ++k) triangle_array.Load(k, source[k]);
  double xmin, xmax, ymin, ymax, z_min, z_max;
  Init_Min_Max(xmin, xmax);
  Init_Min_Max(ymin, ymax);
  Init_Min_Max(z_min, z_max);
  for (const triangle_item_type& t : source)
    for (const xyz_type* p : {&t.p1, &t.p2, &t.p3}) {
      xmin = std::min(xmin, p->X);
      xmax = std::max(xmax, p->X);
      ymin = std::min(ymin, p->Y);
      ymax = std::max(ymax, p->Y);
      Update_Min_Max(z_min, z_max, p->Z);
    }
  if (count == 0 || !(xmax > xmin) || !(ymax > ymin)) return;
  const double x_range = xmax - xmin, y_range = ymax - ymin;
  std::vector<lattice_triangle> network(source.size());
  for (std::size_t k = 0; k < source.size(); ++k) {
    const xyz_type* p[3] = {&source[k].p1, &source[k].p2, &source[k].p3};
    for (int i = 0; i < 3; ++i) {
      network[k].p[i] = {round_int((p[i]->X - xmin) / x_range * Lattice), round_int((p[i]->Y - ymin) / y_range * Lattice)};
      network[k].z[i] = p[i]->Z;
    }
  }
  source.clear();
  source.shrink_to_fit();

  Zardoz_Show_Line("Contouring triangle network ...");
  Zardoz_Show_Line("   Generating contour table ...");
  if (contours_skip_lows) z_min = std::max(z_min, contours_low_cutoff);
  if (contours_skip_highs) z_max = std::min(z_max, contours_high_cutoff);
  const TContourLevelList levels = Generate_Contour_Table(
      contouring_style, contour_lookup_table, label_contours, z_min, z_max, contour_interval, labeling_interval,
      labeled_contour_ltype, unlabeled_contour_ltype, automatic_decimals, contour_label_decimals,
      logarithmic_subdivisions);
  if (label_contours) {
    const double diagonal = std::hypot(x_range, y_range);
    font_size *= 0.01 * diagonal;
    contour_label_spacing *= 0.01 * diagonal;
  }
  level_segments store;
  for (const contour_description_type& level : levels) {
    if (skip_zero_contour && std::fabs(level.z) < 1E-5) continue;
    Zardoz_Show_Line("Interval = " + Real_To_Text(6, level.z));
    store.items.clear();
    segment s;
    for (const lattice_triangle& t : network)
      if (intersect(t, level.z, s)) store.items.push_back(s);
    if (!store.items.empty()) {
      const chain_writer writer{*this, level, plt, layer_number, xmin, x_range, ymin, y_range};
      trace_level(store, writer);
    }
    if (z_max - z_min > 1E-7) Zardoz_Progress(level.z - z_min, z_max - z_min);
  }
}

void Contour_Triangles_Into_Diagram(TTriangleList& triangle_array, TGPrime& plt, std::int64_t layer_number,
                                    const TContour_Line_Options& options) {
  tricon_object contourer(options);
  contourer.contour_triangles(triangle_array, plt, layer_number);
}
