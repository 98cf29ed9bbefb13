#include "model_building/sections/surface_band.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/polygon_list.h"
#include "modeling/grid/grd.h"
#include "modeling/modeling_services.h"
#include "model_building/sections/section_geometry.h"
#include "plot2d/gprime.h"

namespace {

// Distances along p->q at which the segment crosses the polygon's edges, in
// order from p. A polygon vertex lying on the segment's line counts as lying
// on its left, so a polygon that only touches the segment at a vertex gives
// either no crossing or two at the same place, which cancel: the inside and
// outside fragments keep alternating.
std::vector<double> Crossings(const std::vector<xy_type>& polygon, const xy_type& p, const xy_type& q) {
  std::vector<double> found;
  const double rx = q.x - p.x, ry = q.y - p.y;
  const double length = std::hypot(rx, ry);
  auto left = [&](const xy_type& v) { return rx * (v.y - p.y) - ry * (v.x - p.x) >= 0; };
  const std::size_t n = polygon.size();
  for (std::size_t i = 0; i < n; ++i) {
    const xy_type& a = polygon[i];
    const xy_type& b = polygon[(i + 1) % n];
    if (left(a) == left(b)) continue;
    const double sx = b.x - a.x, sy = b.y - a.y;
    const double denominator = rx * sy - ry * sx;
    if (std::fabs(denominator) < 1E-12) continue;
    const double t = ((a.x - p.x) * sy - (a.y - p.y) * sx) / denominator;
    if (t < 0 || t > 1) continue;
    found.push_back(t * length);
  }
  std::sort(found.begin(), found.end());
  std::vector<double> cuts;
  for (std::size_t i = 0; i < found.size();) {
    std::size_t j = i;
    while (j < found.size() && found[j] - found[i] < 1E-9) ++j;
    // A cut at either end would leave a fragment of no length.
    if ((j - i) % 2 == 1 && found[i] > 1E-9 && found[i] < length - 1E-9) cuts.push_back(found[i]);
    i = j;
  }
  return cuts;
}

// The band of one fragment; false when either surface gives no samples.
bool Draw_Band(TGPrime& S2D, std::int64_t layer, double x_start, const xy_type& p, const xy_type& q,
               const TGrd& upper_grid, const TGrd& lower_grid, const pattern_rec& pattern, const TBand_Style& style,
               std::int32_t smoothing_passes, bool truncate, double z_max, double z_min) {
  std::vector<TProfile_Sample> upper, lower;
  if (!Sample_Grid_Profile(upper_grid, smoothing_passes, p.x, p.y, q.x, q.y, upper)) return false;
  if (!Sample_Grid_Profile(lower_grid, smoothing_passes, p.x, p.y, q.x, q.y, lower)) return false;
  const double length = std::hypot(q.x - p.x, q.y - p.y);
  const double ux = length > 0 ? (q.x - p.x) / length : 0, uy = length > 0 ? (q.y - p.y) / length : 0;
  std::vector<xy_type> outline;
  auto add = [&](const TProfile_Sample& s) {
    if (!s.null) outline.push_back(xy_type{x_start + (s.x - p.x) * ux + (s.y - p.y) * uy, s.z});
  };
  for (const TProfile_Sample& s : upper) add(s);
  for (auto it = lower.rbegin(); it != lower.rend(); ++it) add(*it);
  if (outline.empty()) return true;
  if (truncate) {
    const bool all_above = std::all_of(outline.begin(), outline.end(), [&](const xy_type& v) { return v.y > z_max; });
    const bool all_below = std::all_of(outline.begin(), outline.end(), [&](const xy_type& v) { return v.y < z_min; });
    if (all_above || all_below) return true;
    for (xy_type& v : outline) v.y = std::clamp(v.y, z_min, z_max);
  }
  outline.push_back(outline.front());
  S2D.XyList.Clear();
  for (const xy_type& v : outline) S2D.XyList.Add(v);
  // A pattern without its background is drawn in the background colour, so
  // the unit keeps its colour on the page.
  const TColor pattern_colour =
      style.plot_patterns && !style.fill_background ? pattern.Background : pattern.Foreground;
  S2D.save_polyfill(layer, style.fill_background, pattern.Background, style.plot_outlines,
                    LType{psSolid, style.outline_width, clBlack}, style.plot_patterns,
                    static_cast<std::int16_t>(pattern.Number), LType{psSolid, pattern.Thickness, pattern_colour},
                    pattern.Size, 100, true);
  S2D.XyList.Clear();
  return true;
}

}  // namespace

bool two_surface_slice_2d(TGPrime& S2D, std::int64_t layer, double& x_start, double x1, double y1, double x2,
                          double y2, const TGrd& upper_grid, const TGrd& lower_grid, const pattern_rec& pattern,
                          std::int32_t smoothing_passes, bool truncate, double truncation_z_max,
                          double truncation_z_min, bool polyclip, const std::string& polygon_name,
                          bool clip_exterior, const TBand_Style& style) {
  const xy_type p{x1, y1}, q{x2, y2};
  const double length = std::hypot(x2 - x1, y2 - y1);
  auto band = [&](const xy_type& a, const xy_type& b) {
    return Draw_Band(S2D, layer, x_start, a, b, upper_grid, lower_grid, pattern, style, smoothing_passes, truncate,
                     truncation_z_max, truncation_z_min);
  };
  std::vector<double> cuts;
  TxyList polygon;
  if (polyclip) {
    const std::vector<xy_type> points = Modeling_Services().Read_Polygon_Table(polygon_name);
    for (const xy_type& v : points) polygon.Add(v);
    cuts = Crossings(points, p, q);
  }
  if (cuts.empty()) {
    if (!band(p, q)) return false;
    x_start += length;
    return true;
  }
  // The side of the first fragment, judged at its middle so that a start on
  // the polygon's outline still finds it.
  const double ux = (x2 - x1) / length, uy = (y2 - y1) / length;
  const bool start_inside = polygon.inside(xy_type{x1 + cuts.front() / 2 * ux, y1 + cuts.front() / 2 * uy}) != 0;
  bool drawn = start_inside == clip_exterior;
  cuts.insert(cuts.begin(), 0.0);
  cuts.push_back(length);
  for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
    const xy_type a{x1 + cuts[k] * ux, y1 + cuts[k] * uy}, b{x1 + cuts[k + 1] * ux, y1 + cuts[k + 1] * uy};
    const bool last = k + 2 == cuts.size();
    if (drawn && !band(a, b) && last) return false;
    x_start += cuts[k + 1] - cuts[k];
    drawn = !drawn;
  }
  return true;
}
