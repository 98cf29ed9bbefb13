/*
 * Builds 3D surface scenes from XYZ points in two ways. The contour route groups points of equal
 * elevation into lines and resamples them; the cloud route cuts the points into slabs, chains each
 * slab into a line, resamples and smooths it. Both end in a list of level lines ordered by
 * elevation, in which each line is joined to the next by point index. The order of points within a
 * line therefore shapes the surface. A null scene means that extraction failed, the input was
 * refused or the user cancelled.
 */
#include "tools/scenes/contour_surfaces.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/format_text.h"
#include "core/zardoz.h"
#include "modeling/extraction/datasheet_extractors.h"
#include "modeling/points/particles.h"
#include "scene3d_output/writer/s3d_object.h"

namespace {

// Elevations nearer than this are one level.
constexpr double Same_Level = 1E-7;
// Bounds the work: each point is compared with the levels found so far, and each level then walks
// through the points again.
constexpr std::size_t Most_Contour_Levels = 1000;

double plan_distance(const xy_type& a, const xy_type& b) { return std::hypot(b.x - a.x, b.y - a.y); }
// Enough for comparing distances, and it saves the root.
double squared(const xy_type& a, const xy_type& b) {
  return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// The point moved a distance towards another (past it when farther).
xy_type towards(const xy_type& from, const xy_type& to, double distance) {
  const double length = plan_distance(from, to);
  // Two equal points give no direction, and the division below would fail.
  if (length == 0) return from;
  // From (0, 0) towards (3, 4), a distance of 10 gives (6, 8).
  return {from.x + (to.x - from.x) * distance / length, from.y + (to.y - from.y) * distance / length};
}

double polyline_length(const std::vector<xy_type>& line) {
  double length = 0;
  for (std::size_t k = 1; k < line.size(); ++k) length += plan_distance(line[k - 1], line[k]);
  return length;
}

std::string strip_name(double upper_or_first, double second) {
  return Format_Text("%.6f to %.6f", upper_or_first, second);
}

// The line must hold at least one point, or size() - 1 wraps around. Both routes see to that
// before they store a line.
xyz_type at(const TLevelLine& line, std::size_t j) {
  // A shorter line repeats its last point.
  const xy_type& p = line.Points[std::min(j, line.Points.size() - 1)];
  return {p.x, p.y, line.Level};
}

std::unique_ptr<s3d_object> new_scene(const TLevelSurfaceOptions& o, pugi::xml_node& top) {
  auto scene = std::make_unique<s3d_object>("", true);
  top = scene->group(scene->DataNode, o.Group_Name);
  return scene;
}

// --- Nearest points of a slab -----------------------------------------------------------------

// The points of a slab in buckets of a square lattice, so that the nearest
// point not yet taken is found among the buckets around a place.
class TPointBuckets {
 public:
  // Keeps a reference to the points, which must stay in place and unchanged as long as the buckets
  // are used.
  explicit TPointBuckets(const std::vector<xy_type>& points) : m_points(points) {
    double x_min = std::numeric_limits<double>::max(), y_min = x_min, x_max = -x_min, y_max = -x_min;
    for (const xy_type& p : points) {
      x_min = std::min(x_min, p.x), x_max = std::max(x_max, p.x);
      y_min = std::min(y_min, p.y), y_max = std::max(y_max, p.y);
    }
    m_x0 = x_min, m_y0 = y_min;
    const double width = x_max - x_min, height = y_max - y_min;
    const double area = std::max(width * height, 0.0);
    // Twice the mean point spacing gives about four points per bucket: 100 points over 10 by 10
    // get cells of 2. Points on a line along an axis have no area, so the longer side is divided
    // by 64 instead.
    m_cell = area > 0 ? std::sqrt(area / static_cast<double>(points.size())) * 2 : std::max(width, height) / 64;
    // All points share one place; any positive cell size will do.
    if (!(m_cell > 0)) m_cell = 1;
    // The extra column takes the points on the far edge, where width / m_cell can be a whole
    // number.
    m_columns = static_cast<std::int64_t>(width / m_cell) + 1;
    m_rows = static_cast<std::int64_t>(height / m_cell) + 1;
    m_buckets.resize(static_cast<std::size_t>(m_columns * m_rows));
    for (std::size_t k = 0; k < points.size(); ++k) m_buckets[bucket_of(points[k])].push_back(k);
    m_left = points.size();
  }

  // An index may be taken only once: a second time find returns the end, which erase must not be
  // given.
  void Take(std::size_t k) {
    std::vector<std::size_t>& bucket = m_buckets[bucket_of(m_points[k])];
    bucket.erase(std::find(bucket.begin(), bucket.end(), k));
    --m_left;
  }

  // The nearest point not taken; among equally near ones the first in the
  // slab's order.
  std::size_t Nearest(const xy_type& place) const {
    const std::int64_t c0 = column_of(place.x), r0 = row_of(place.y);
    double best = std::numeric_limits<double>::max();
    // An index past the last point stands for nothing found yet.
    std::size_t found = m_points.size();
    for (std::int64_t ring = 0;; ++ring) {
      for (std::int64_t c = c0 - ring; c <= c0 + ring; ++c)
        for (std::int64_t r = r0 - ring; r <= r0 + ring; ++r) {
          // Only the border of the square is visited, as its inside belongs to earlier rings.
          if (std::max(std::llabs(c - c0), std::llabs(r - r0)) != ring) continue;
          if (c < 0 || r < 0 || c >= m_columns || r >= m_rows) continue;
          for (const std::size_t k : m_buckets[static_cast<std::size_t>(c * m_rows + r)]) {
            const double d = squared(place, m_points[k]);
            if (d < best || (d == best && k < found)) best = d, found = k;
          }
        }
      // Points of the next ring lie at least `ring` cells away.
      const double reach = static_cast<double>(ring) * m_cell;
      // With cells of 2 and a best distance of 3 found in ring 1, the reach is 2 and the search
      // goes on; after ring 2 the reach is 4 and it stops. The comparison is strict, so an equally
      // near point of lower index in the next ring can still win.
      if (found < m_points.size() && best < reach * reach) return found;
      // By now the rings have covered the whole lattice. If no points are left, the result is the
      // number of points, not a usable index, so callers check Left first.
      if (ring > m_columns + m_rows) return found;
    }
  }
  std::size_t Left() const { return m_left; }

 private:
  const std::vector<xy_type>& m_points;
  double m_x0 = 0, m_y0 = 0, m_cell = 1;
  std::int64_t m_columns = 1, m_rows = 1;
  std::vector<std::vector<std::size_t>> m_buckets;
  std::size_t m_left = 0;

  std::int64_t column_of(double x) const {
    // The clamp puts places outside the lattice, or on its edge after rounding, into the nearest
    // column.
    return std::clamp<std::int64_t>(static_cast<std::int64_t>(std::floor((x - m_x0) / m_cell)), 0, m_columns - 1);
  }
  std::int64_t row_of(double y) const {
    return std::clamp<std::int64_t>(static_cast<std::int64_t>(std::floor((y - m_y0) / m_cell)), 0, m_rows - 1);
  }
  std::size_t bucket_of(const xy_type& p) const { return static_cast<std::size_t>(column_of(p.x) * m_rows + row_of(p.y)); }
};

// The first point (in order) farthest from a place.
std::size_t farthest_from(const std::vector<xy_type>& points, const xy_type& place) {
  std::size_t found = 0;
  // Below any squared distance, so the first point is accepted even when it lies on the place
  // itself.
  double best = -1;
  for (std::size_t k = 0; k < points.size(); ++k)
    if (const double d = squared(place, points[k]); d > best) best = d, found = k;
  return found;
}

// Smoothing: each pass sets every point but the ends to the mean of itself
// and its two neighbours as they were before the pass.
void smooth(std::vector<xy_type>& line, int passes) {
  for (int pass = 0; pass < passes && line.size() > 2; ++pass) {
    // The copy keeps already smoothed neighbours out of the means: x values of 0, 3, 0 give 1 in
    // the middle after one pass.
    const std::vector<xy_type> before = line;
    for (std::size_t k = 1; k + 1 < line.size(); ++k) {
      line[k].x = (before[k - 1].x + before[k].x + before[k + 1].x) / 3;
      line[k].y = (before[k - 1].y + before[k].y + before[k + 1].y) / 3;
    }
  }
}

// A chain resampled to at most 100 points a hundredth of its length apart;
// empty when it has no length.
std::vector<xy_type> resample_chain(const std::vector<xy_type>& chain) {
  const double length = polyline_length(chain);
  std::vector<xy_type> line;
  if (length <= 1E-7) return line;
  const double spacing = length / 100;
  line.push_back(chain.front());
  // emitted is the distance at which the next point is due, walked the length of the chain up to
  // point v.
  double emitted = spacing, walked = 0;
  for (std::size_t v = 1; v < chain.size(); ++v) {
    walked += plan_distance(chain[v - 1], chain[v]);
    while (emitted < walked && line.size() < 99) {
      // The step starts at the last point put out, not on the chain, so corners are cut a little.
      line.push_back(towards(line.back(), chain[v], spacing));
      emitted += spacing;
    }
    // Room is kept for the true end. A straight chain of length 50 gets points at 0, 0.5 and so on
    // up to 49, then its end at 50: 100 in all.
    if (line.size() >= 99) {
      line.push_back(chain.back());
      break;
    }
  }
  return line;
}

}  // namespace

// --- Contour lines ---------------------------------------------------------------------------

std::vector<xy_type> Resample_Contour_Line(const std::vector<xy_type>& line) {
  std::vector<xy_type> out;
  if (line.empty()) return out;
  const double length = polyline_length(line);
  const double spacing = length / 100;
  out.push_back(line.front());
  double emitted = spacing, walked = 0;
  for (std::size_t v = 1; v < line.size(); ++v) {
    walked += plan_distance(line[v - 1], line[v]);
    // Stops one spacing earlier than the chain version. A straight line of length 100 gets points
    // at 0 to 98 and then its end at 100.
    while (spacing > 0 && emitted + spacing < walked) {
      out.push_back(towards(out.back(), line[v], spacing));
      emitted += spacing;
    }
  }
  // A line without length fails this test and comes back as its first point alone.
  if (emitted < length) out.push_back(line.back());
  return out;
}

std::unique_ptr<s3d_object> Contours_To_Surface(const TParticles& points, const TLevelSurfaceOptions& o) {
  std::vector<double> levels;
  for (std::int32_t k = 0; k < points.Population; ++k) {
    const double z = points.Get_Particle(k).Z3;
    // A level keeps the first elevation met for it: 100 and 100.00000005 become one level at 100.
    if (std::none_of(levels.begin(), levels.end(), [z](double level) { return std::fabs(level - z) <= Same_Level; })) {
      if (levels.size() == Most_Contour_Levels) {
        Zardoz_Error("The contour lines hold more than 1,000 elevations: a fault surface joins 1,000 at most.");
        return nullptr;
      }
      levels.push_back(z);
    }
  }
  // Strips and verticals join neighbours in this list, so the levels have to be in order.
  std::sort(levels.begin(), levels.end());
  std::vector<TLevelLine> lines(levels.size());
  for (std::size_t k = 0; k < levels.size(); ++k) {
    std::vector<xy_type> raw;
    for (std::int32_t n = 0; n < points.Population; ++n) {
      const TParticle p = points.Get_Particle(n);
      // The points keep the order they were read in, which must therefore run along the contour.
      if (std::fabs(p.Z3 - levels[k]) <= Same_Level) raw.push_back({p.X3, p.Y3});
    }
    // One level with a single point refuses the whole surface, not just that level.
    if (raw.size() < 2) {
      Zardoz_Error(Format_Text("Polyline contains only one point.  Elevation = %.6f", levels[k]));
      return nullptr;
    }
    lines[k] = {levels[k], Resample_Contour_Line(raw)};
  }
  pugi::xml_node top;
  std::unique_ptr<s3d_object> scene = new_scene(o, top);
  if (o.Fill) {
    const pugi::xml_node strips = scene->group(top, "Filled Strips");
    // Written as k + 1 < size because size - 1 would wrap around for an empty list.
    for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
      const pugi::xml_node list =
          scene->trilist_start(strips, strip_name(lines[k].Level, lines[k + 1].Level), o.Fill_Color);
      // The longer line sets the count. Should the other hold a single point, all of the longer
      // line's points are joined to that one.
      const std::size_t count = std::max(lines[k].Points.size(), lines[k + 1].Points.size());
      for (std::size_t j = 0; j < count; ++j) {
        scene->vertex(list, at(lines[k], j));
        scene->vertex(list, at(lines[k + 1], j));
      }
    }
  }
  if (o.Mesh) {
    const pugi::xml_node mesh = scene->group(top, "Mesh");
    LType pen;
    pen.style = psSolid;
    pen.width = o.Mesh_Thickness;
    pen.color = o.Mesh_Color;
    for (const TLevelLine& line : lines) {
      const pugi::xml_node contour = scene->polyline(mesh, "Contour", pen);
      // Runs over the line's own points, so no repeated last point is drawn.
      for (std::size_t j = 0; j < line.Points.size(); ++j) scene->vertex(contour, at(line, j));
    }
    const pugi::xml_node verticals = scene->group(mesh, "Verticals");
    for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
      const std::size_t count = std::max(lines[k].Points.size(), lines[k + 1].Points.size());
      for (std::size_t j = 0; j < count; ++j)
        scene->line(verticals, "", o.Mesh_Color, o.Mesh_Thickness, 0, at(lines[k + 1], j), at(lines[k], j));
    }
  }
  return scene;
}

std::unique_ptr<s3d_object> Fault_Contours_To_Fault_Surface(const TLevelSurfaceOptions& o) {
  TParticles points;
  if (!Extract_XYZ_Particles(o.X_Column, o.Y_Column, o.Z_Column, -1, -1, false, 3, false, points)) return nullptr;
  return Contours_To_Surface(points, o);
}

// --- Point clouds ----------------------------------------------------------------------------

std::pair<std::size_t, std::size_t> Determine_Endpoints(const std::vector<xy_type>& points) {
  if (points.size() < 2) return {0, 0};
  // The farthest pair lies on the convex hull: only its corners (each with
  // the first index of its place) are paired.
  std::vector<std::size_t> order(points.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  // The index as last key puts the lowest index first among points at the same place, which the
  // grouping below relies on.
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (points[a].x != points[b].x) return points[a].x < points[b].x;
    if (points[a].y != points[b].y) return points[a].y < points[b].y;
    return a < b;
  });
  // Each place once, with its first index, and every index of it kept.
  std::vector<std::size_t> places;
  std::vector<std::vector<std::size_t>> same;
  for (const std::size_t k : order) {
    if (!places.empty() && points[places.back()].x == points[k].x && points[places.back()].y == points[k].y) {
      same.back().push_back(k);
      continue;
    }
    places.push_back(k);
    same.push_back({k});
  }
  // All points coincide. At least two exist, so the first two indices form the pair.
  if (places.size() == 1) return {same[0][0], same[0][1]};
  // Positive when the path from o over a to b turns left. The hull loops drop a corner at zero or
  // less, so points along a straight edge go too.
  const auto cross = [&](std::size_t o, std::size_t a, std::size_t b) {
    return (points[a].x - points[o].x) * (points[b].y - points[o].y) -
           (points[a].y - points[o].y) * (points[b].x - points[o].x);
  };
  std::vector<std::size_t> hull(2 * places.size());
  std::size_t h = 0;
  for (std::size_t k = 0; k < places.size(); ++k) {
    while (h >= 2 && cross(hull[h - 2], hull[h - 1], places[k]) <= 0) --h;
    hull[h++] = places[k];
  }
  // Walks back from the last place but one to build the other side. The limit lower keeps it from
  // removing corners of the finished first side.
  for (std::size_t k = places.size() - 1, lower = h + 1; k-- > 0;) {
    while (h >= lower && cross(hull[h - 2], hull[h - 1], places[k]) <= 0) --h;
    hull[h++] = places[k];
  }
  // The walk ends on the corner it began with, so the repeated one is cut off.
  hull.resize(h > 1 ? h - 1 : h);
  std::pair<std::size_t, std::size_t> best{0, 0};
  double farthest = -1;
  for (std::size_t a = 0; a < hull.size(); ++a)
    for (std::size_t b = a + 1; b < hull.size(); ++b) {
      std::size_t i = hull[a], j = hull[b];
      if (i > j) std::swap(i, j);
      const double d = squared(points[i], points[j]);
      // Ties go to the smallest index pair, whatever the order of the hull. In a unit square
      // numbered around its corners both diagonals are equal, and {0, 2} wins over {1, 3}.
      if (d > farthest || (d == farthest && std::pair{i, j} < best)) farthest = d, best = {i, j};
    }
  return best;
}

// Orders loose points into one line by stepping to the nearest point left until the goal is
// reached, then repeats this for the points passed by. For (0, 0), (6, 0), (10, 0), (7, 5) the
// first round runs 0, 6, 10 along x and leaves (7, 5), which the second round adds after (10, 0).
std::vector<xy_type> Chain_Points(std::vector<xy_type> points) {
  std::vector<xy_type> chain;
  if (points.size() < 2) return points;
  auto [start, goal] = Determine_Endpoints(points);
  for (;;) {
    TPointBuckets buckets(points);
    std::vector<bool> used(points.size(), false);
    std::size_t current = start;
    chain.push_back(points[current]);
    used[current] = true;
    buckets.Take(current);
    while (current != goal && buckets.Left() > 0) {
      current = buckets.Nearest(chain.back());
      used[current] = true;
      buckets.Take(current);
      chain.push_back(points[current]);
    }
    std::vector<xy_type> left;
    for (std::size_t k = 0; k < points.size(); ++k)
      if (!used[k]) left.push_back(points[k]);
    if (left.empty()) break;
    Zardoz_Show_Line(Format_Text("   Remaining Points = %d", static_cast<std::int64_t>(left.size())));
    double nearest = std::numeric_limits<double>::max();
    bool at_start = false;
    for (const xy_type& p : left) {
      if (const double d = squared(p, chain.front()); d < nearest) nearest = d, at_start = true;
      if (const double d = squared(p, chain.back()); d < nearest) nearest = d, at_start = false;
    }
    // The chain grows only at its back, so it is turned round when a point left lies nearer to its
    // front.
    if (at_start) std::reverse(chain.begin(), chain.end());
    // The chain goes on from its end towards the farthest point left.
    goal = farthest_from(left, chain.back());
    // The end joins the points again as the next start, after the goal was chosen, so the goal is
    // a different entry and each round uses up at least one point. The end is then listed twice in
    // the chain, which adds no length.
    left.push_back(chain.back());
    start = left.size() - 1;
    points = std::move(left);
  }
  return chain;
}

std::unique_ptr<s3d_object> Cloud_To_Surface(const TParticles& points, const TLevelSurfaceOptions& o) {
  double z_min = std::numeric_limits<double>::max(), z_max = -z_min;
  for (std::int32_t k = 0; k < points.Population; ++k) {
    const double z = points.Get_Particle(k).Z3;
    z_min = std::min(z_min, z), z_max = std::max(z_max, z);
  }
  const double step = (z_max - z_min) / 100;
  std::vector<TLevelLine> levels;
  // Level n of 0 .. 100 from the top; counted, so that a flat cloud (no
  // step) gives one level instead of no end.
  const int count = step > 0 ? 101 : 1;
  for (int n = 0; n < count; ++n) {
    // The last level is the bottom of the cloud itself, not the top less a
    // hundred rounded steps.
    const double level = n == 100 ? z_min : z_max - n * step;
    Zardoz_Show_Line(Format_Text("Level = %.6f", level));
    std::vector<xy_type> slab;
    for (std::int32_t k = 0; k < points.Population; ++k) {
      const TParticle p = points.Get_Particle(k);
      // Slabs are one step thick and include both limits. For elevations 0 to 100, level 50 takes
      // 49.5 to 50.5, and a point at 49.5 falls into level 49 as well.
      if (p.Z3 >= level - step / 2 && p.Z3 <= level + step / 2) slab.push_back({p.X3, p.Y3});
    }
    Zardoz_Progress(n + 1, count);
    if (Zardoz_Cancelled) return nullptr;
    // A level without a line is left out, and the surface then spans the gap between the levels
    // next to it.
    if (slab.size() < 2) continue;
    std::vector<xy_type> line = resample_chain(Chain_Points(std::move(slab)));
    // The points of the slab all lie at practically one place.
    if (line.empty()) continue;
    smooth(line, 10);
    levels.push_back({level, std::move(line)});
  }
  pugi::xml_node top;
  std::unique_ptr<s3d_object> scene = new_scene(o, top);
  if (o.Fill) {
    const pugi::xml_node strips = scene->group(top, "Filled Strips");
    for (std::size_t k = 0; k + 1 < levels.size(); ++k) {
      const pugi::xml_node list =
          scene->trilist_start(strips, strip_name(levels[k].Level, levels[k + 1].Level), o.Fill_Color);
      // The upper line sets the count; a shorter lower one repeats its last point.
      for (std::size_t j = 0; j < levels[k].Points.size(); ++j) {
        scene->vertex(list, at(levels[k], j));
        scene->vertex(list, at(levels[k + 1], j));
      }
    }
  }
  if (o.Mesh) {
    const pugi::xml_node mesh = scene->group(top, "Mesh");
    for (std::size_t k = 0; k + 1 < levels.size(); ++k) {
      const TLevelLine& a = levels[k];
      const TLevelLine& b = levels[k + 1];
      const pugi::xml_node lines =
          scene->lines_start(mesh, strip_name(a.Level, b.Level), o.Mesh_Color, o.Mesh_Thickness, 0);
      const std::size_t cells = a.Points.size();
      // Each cell gets its near side, a diagonal and its edges on both levels. The far side is the
      // next cell's near side, so only the last one is drawn after the loop: 100 points give 4 *
      // 99 + 1 = 397 lines.
      for (std::size_t j = 0; j + 1 < cells; ++j) {
        scene->lines_add(lines, at(a, j), at(b, j));
        scene->lines_add(lines, at(a, j + 1), at(b, j));
        scene->lines_add(lines, at(a, j), at(a, j + 1));
        scene->lines_add(lines, at(b, j), at(b, j + 1));
      }
      scene->lines_add(lines, at(a, cells - 1), at(b, cells - 1));
    }
  }
  return scene;
}

std::unique_ptr<s3d_object> Point_Cloud_To_Surface(const TLevelSurfaceOptions& o) {
  TParticles points;
  if (!Extract_XYZ_Particles(o.X_Column, o.Y_Column, o.Z_Column, -1, -1, false, 3, false, points)) return nullptr;
  return Cloud_To_Surface(points, o);
}
