/*
 * Draws a plan map of one traverse, or of a numbered series of parallel ones, into S2D. The
 * constructor copies the settings and leaves the sizes in percent. Process then turns them into
 * map units, works out the end points and labels of each traverse and passes them to
 * draw_traverse, and adds the boreholes and border last. Process changes the size and title fields
 * in place, so one object serves one run. Traverses outside the project area are left out without
 * an error.
 */
#include "model_building/profile_engines/profile_index_map.h"

#include <cmath>

#include "core/composite_options.h"
#include "core/plane_geometry.h"
#include "database/outfo.h"
#include "maps/ultra_map.h"
#include "model_building/profile_engines/profile_engine.h"
#include "plot2d/s2d_object.h"

namespace profile_index_map_detail {

constexpr double pi = 3.14159265358979323846;

// Bearings in degrees clockwise from north.
double bearing_of(const xy_type& a, const xy_type& b) { return std::atan2(b.x - a.x, b.y - a.y) * 180 / pi; }

// Sine feeds x and cosine feeds y because the bearing runs clockwise from north: bearing 90 with d
// = 10 moves (0, 0) to (10, 0). A negative d moves the opposite way.
xy_type moved(const xy_type& p, double bearing, double d) {
  return {p.x + d * std::sin(bearing * pi / 180), p.y + d * std::cos(bearing * pi / 180)};
}

}  // namespace profile_index_map_detail

Profile_Map_Object::Profile_Map_Object(const TDiagram_Options& diagram, const TProfile_Options& profile) {
  const TDiagram_Page_Options& page = diagram.page;
  const TSection_Options& o = diagram.section;
  const TProfile_Series_Options& series = profile.series;
  traverse_ltype = page.traverse_ltype;
  label_map_endpoints = page.label_map_endpoints;
  map_font_size = page.map_font_size;
  map_label_offset = page.map_label_offset;
  include_borehole_map = o.index_map_boreholes;
  Borehole_Map = diagram.map;
  include_map_border = o.index_map_border;
  truncate = series.truncate;
  show_swath = o.show_profile_swath;
  swath = o.swath_half_width;
  fill_type = o.swath_fill_type;
  fill_color = o.swath_color;
  fill_pattern = o.swath_pattern;
  fill_opaque = o.swath_pattern_opaque;
  perimeter_ltype = o.swath_perimeter_ltype;
  p1 = profile.p1;
  p2 = profile.p2;
  // These two labels serve a single traverse; in a series Process overwrites them for each page
  // number.
  left_title = o.left_label;
  right_title = o.right_label;
  auto_offset = series.multiple;
  direction = series.direction;
  spacing = series.spacing;
  max_distance = series.max_distance;
  prefix = series.prefix;
  start = series.start;
}

Profile_Map_Object::~Profile_Map_Object() = default;

bool Profile_Map_Object::Process() {
  using namespace profile_index_map_detail;
  S2D = std::make_unique<S2D_Object>(scMap, true, "PROFILE_INDEX_MAP");
  // The percent sizes refer to this diagonal: an area of 3000 by 4000 gives 5000, so a font size
  // of 1 becomes 50 map units. The results overwrite the percent values, and a second run would
  // scale them again.
  const double D = std::hypot(Outfo->X_Max - Outfo->X_Min, Outfo->Y_Max - Outfo->Y_Min);
  map_font_size = D * map_font_size / 100;
  map_label_offset = map_label_offset / 100 * D;
  const double azimuth = bearing_of(p1, p2);
  // The offset points to the right of the direction p1 to p2; for a traverse running east a
  // positive offset puts the labels below the line. It is worked out once because the traverses of
  // a series are parallel.
  const xy_type label_offset = moved({0, 0}, azimuth + 90, map_label_offset);
  if (auto_offset) {
    // The same series the profile engine draws, so that map and pages match.
    const double step = std::fabs(spacing), reach = std::fabs(max_distance);
    std::int32_t n = start;
    // The small tolerance keeps the last traverse when rounding pushes k * step just past the
    // reach, as 3 * 0.1 against 0.3. Spacing 100 with a distance of 250 gives three traverses, at
    // 0, 100 and 200. A zero spacing draws none, not even the given one.
    for (std::int32_t k = 0; step > 0 && k * step <= reach * (1 + 1e-12); ++k, ++n) {
      // With prefix "A" and start 1 the first traverse is labelled A1 at its left end and A1' at
      // its right.
      left_title = prefix + std::to_string(n);
      right_title = left_title + "'";
      xy_type a = p1, b = p2;
      // The given traverse (k = 0) is neither offset nor cut here, so it cannot end the series.
      if (k > 0) {
        TMake_Profile_Object::Offset_Traverse(p1, p2, direction, k * step, a, b);
        if (truncate) {
          bool visible = false, clipped = false;
          xy_type ca = a, cb = b;
          Clip_Segment_To_Rect(a.x, a.y, b.x, b.y, Outfo->X_Min, Outfo->Y_Min, Outfo->X_Max, Outfo->Y_Max, ca.x,
                               ca.y, cb.x, cb.y, visible, clipped);
          // The first offset traverse wholly outside the area ends the series; later ones are not
          // tried.
          if (!visible) break;
          a = ca;
          b = cb;
        }
      }
      draw_traverse(a, b, label_offset);
    }
  } else {
    draw_traverse(p1, p2, label_offset);
  }
  if (include_borehole_map) {
    // The border is the map's own, drawn below on "Map"; the composer adds
    // the boreholes only.
    TUltraMap map(S2D.get(), Borehole_Map);
    map.Options.include_perimeter_annotation = false;
    map.include_borehole_locations = true;
    map.Process("Location Map");
  }
  if (include_map_border) S2D->save_perimeter_annotation("Map", Borehole_Map.border);
  return true;
}

// The clip here is a test for visibility alone: its cut end points are dropped, and a traverse
// that crosses the area's edge is drawn at full length unless the caller has cut it already.
void Profile_Map_Object::draw_traverse(const xy_type& a, const xy_type& b, const xy_type& label_offset) {
  using namespace profile_index_map_detail;
  bool visible = false, clipped = false;
  xy_type ca = a, cb = b;
  Clip_Segment_To_Rect(a.x, a.y, b.x, b.y, Outfo->X_Min, Outfo->Y_Min, Outfo->X_Max, Outfo->Y_Max, ca.x, ca.y, cb.x,
                       cb.y, visible, clipped);
  if (!visible) return;
  if (show_swath) {
    const double az = bearing_of(a, b);
    // XyList is the page's shared point buffer, so it is emptied before the corners go in. They
    // run round the band so that its sides do not cross: for (0, 0) to (100, 0) and a half width
    // of 10 they are (100, -10), (0, -10), (0, 10), (100, 10).
    S2D->XyList.Clear();
    for (const xy_type& p : {moved(b, az + 90, swath), moved(a, az + 90, swath), moved(a, az - 90, swath),
                             moved(b, az - 90, swath)})
      S2D->XyList.Add(p);
    // Any fill type other than 1 or 2 leaves both flags off and gives the outline alone. A pattern
    // gets its background colour beneath it when it is opaque.
    bool fill = false, pattern = false;
    TColor background = clWhite;
    if (fill_type == 1) {
      fill = true;
      background = fill_color;
    } else if (fill_type == 2) {
      fill = fill_opaque;
      background = fill_pattern.Background;
      pattern = true;
    }
    S2D->save_polyfill(S2D->Layer_Number("Traverse.Swath"), fill, background, true, perimeter_ltype, pattern,
                       static_cast<std::int16_t>(fill_pattern.Number),
                       Make_LType(fill_pattern.Foreground, fill_pattern.Thickness, psSolid), fill_pattern.Size, 100,
                       true);
  }
  S2D->Save_Line(S2D->Layer_Number("Traverse.Line"), traverse_ltype, a.x, a.y, b.x, b.y, true);
  if (label_map_endpoints) {
    const std::int64_t layer = S2D->Layer_Number("Traverse.End Points");
    S2D->save_txt(layer, a.x + label_offset.x, a.y + label_offset.y, 90, map_font_size, 1, 1, clBlack, false,
                  clWhite, left_title);
    S2D->save_txt(layer, b.x + label_offset.x, b.y + label_offset.y, 90, map_font_size, 1, 1, clBlack, false,
                  clWhite, right_title);
  }
}
