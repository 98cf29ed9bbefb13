/*
 * Draws an index map that shows where a profile, or a series of parallel profiles, crosses the
 * project area. The constructor takes the settings from the program variables, and Process makes
 * the page, turns percent sizes into map units and passes each traverse to draw_traverse. That
 * method adds the swath, the line and the end labels, reading the current titles from left_title
 * and right_title, which Process must therefore set before each call. Boreholes and border follow
 * last.
 */
#include "modeling/building/profile_engines/profile_index_map.h"

#include <cmath>

#include "core/composite_options.h"
#include "core/plane_geometry.h"
#include "core/program_variables.h"
#include "database/outfo.h"
#include "maps/ultra_map.h"
#include "modeling/building/profile_engines/profile_engine.h"
#include "plot2d/s2d_object.h"

namespace profile_index_map_detail {

constexpr double pi = 3.14159265358979323846;

// Bearings in degrees clockwise from north.
double bearing_of(const xy_type& a, const xy_type& b) { return std::atan2(b.x - a.x, b.y - a.y) * 180 / pi; }

// Sine goes with x and cosine with y because bearings start at north: from (0, 0), bearing 90 and
// distance 10 give (10, 0), a move due east.
xy_type moved(const xy_type& p, double bearing, double d) {
  return {p.x + d * std::sin(bearing * pi / 180), p.y + d * std::cos(bearing * pi / 180)};
}

}  // namespace profile_index_map_detail

// Label size and offset are read as percentages and stay so until Process converts them.
Profile_Map_Object::Profile_Map_Object() {
  const std::string m = "PROFILE_MAP";
  traverse_ltype = GetVarLineType(m, "TRAVERSE_LTYPE");
  label_map_endpoints = GetVarBool(m, "LABEL_ENDPOINTS", false);
  map_font_size = GetVarFloat(m, "LABEL_SIZE", 0);
  map_label_offset = GetVarFloat(m, "LABEL_OFFSET", 0);
  include_borehole_map = GetVarBool("BM_MAP", "INCLUDE_BOREHOLES", false);
  include_map_border = GetVarBool("MAP_BORDER", "PLOT_BORDER", false);
  truncate = GetVarBool("LOG_PROFILE", "TRUNCATE", true);
  show_swath = GetVarBool(m, "SHOW_PROFILE_SWATH", false);
  swath = GetVarFloat("LOG_PROFILE", "CLIP_DISTANCE", 0);
  fill_type = GetVarInt(m, "SWATH_FILL_TYPE", 0);
  fill_color = static_cast<TColor>(GetVarInt(m, "SWATH_COLOR", 0));
  fill_pattern = GetVarFill(m, "SWATH_PATTERN");
  fill_opaque = GetVarBool(m, "SWATH_PATTERN_OPAQUE", false);
  perimeter_ltype = GetVarLineType(m, "SWATH_PERIMETER_LTYPE");
  p1 = {GetVarFloat("PROFILE", "X1", 0), GetVarFloat("PROFILE", "Y1", 0)};
  p2 = {GetVarFloat("PROFILE", "X2", 0), GetVarFloat("PROFILE", "Y2", 0)};
  left_title = GetVarString("PROFILE_OPTIONS", "LEFT_LABEL", "");
  right_title = GetVarString("PROFILE_OPTIONS", "RIGHT_LABEL", "");
  auto_offset = GetVarBool("PROFILE_LOCATION", "MULTIPLE", false);
  direction = GetVarFloat("MULTIPRO", "DIRECTION", 0);
  spacing = GetVarFloat("MULTIPRO", "SPACING", 0);
  max_distance = GetVarFloat("MULTIPRO", "MAXDIST", 0);
  prefix = GetVarString("MULTIPRO", "PREFIX", "");
  start = GetVarInt("MULTIPRO", "START", 0);
}

Profile_Map_Object::~Profile_Map_Object() = default;

bool Profile_Map_Object::Process() {
  using namespace profile_index_map_detail;
  S2D = std::make_unique<S2D_Object>(scMap, true, "PROFILE_INDEX_MAP");
  const double D = std::hypot(Outfo->X_Max - Outfo->X_Min, Outfo->Y_Max - Outfo->Y_Min);
  // Percent of the project diagonal becomes map units: an area of 300 by 400 has D = 500, so a
  // size of 2 becomes 10. The members are overwritten, so the conversion holds for one run of an
  // object.
  map_font_size = D * map_font_size / 100;
  map_label_offset = map_label_offset / 100 * D;
  const double azimuth = bearing_of(p1, p2);
  // Labels move to the right of the direction p1 to p2; for a traverse running east that is south.
  // The offset is worked out once, so the labels of a whole series shift alike.
  const xy_type label_offset = moved({0, 0}, azimuth + 90, map_label_offset);
  if (auto_offset) {
    // The same series the profile engine draws, so that map and pages match.
    const double step = std::fabs(spacing), reach = std::fabs(max_distance);
    std::int32_t n = start;
    // The tiny factor keeps the last traverse when rounding lifts the product: with step 0.1 and
    // reach 0.3, 3 * 0.1 comes out just above 0.3 and would otherwise be lost, leaving three
    // traverses instead of four. A spacing of zero draws none.
    for (std::int32_t k = 0; step > 0 && k * step <= reach * (1 + 1e-12); ++k, ++n) {
      // With prefix "A" and start 1 the first traverse is labelled A1 and A1', the next A2 and
      // A2'.
      left_title = prefix + std::to_string(n);
      right_title = left_title + "'";
      xy_type a = p1, b = p2;
      // The first traverse is the given one, so only the later ones are offset and cut to the
      // project area.
      if (k > 0) {
        TMake_Profile_Object::Offset_Traverse(p1, p2, direction, k * step, a, b);
        if (truncate) {
          bool visible = false, clipped = false;
          xy_type ca = a, cb = b;
          Clip_Segment_To_Rect(a.x, a.y, b.x, b.y, Outfo->X_Min, Outfo->Y_Min, Outfo->X_Max, Outfo->Y_Max, ca.x,
                               ca.y, cb.x, cb.y, visible, clipped);
          // The first offset traverse that misses the project area ends the series; later ones are
          // not tried.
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
  if (include_map_border) S2D->save_perimeter_annotation("Map");
  return true;
}

// The clip result only decides whether anything is drawn. The swath, the line and the labels use
// the ends as passed in, not the clipped ones.
void Profile_Map_Object::draw_traverse(const xy_type& a, const xy_type& b, const xy_type& label_offset) {
  using namespace profile_index_map_detail;
  bool visible = false, clipped = false;
  xy_type ca = a, cb = b;
  Clip_Segment_To_Rect(a.x, a.y, b.x, b.y, Outfo->X_Min, Outfo->Y_Min, Outfo->X_Max, Outfo->Y_Max, ca.x, ca.y, cb.x,
                       cb.y, visible, clipped);
  if (!visible) return;
  if (show_swath) {
    const double az = bearing_of(a, b);
    // XyList belongs to the page and is used here as the outline for save_polyfill, so points left
    // from earlier drawing must go first.
    S2D->XyList.Clear();
    // The corners run round the rectangle, down one side and back up the other, so that the
    // outline does not cross itself. For a = (0, 0), b = (100, 0) and a swath of 10 they are (100,
    // -10), (0, -10), (0, 10) and (100, 10).
    for (const xy_type& p : {moved(b, az + 90, swath), moved(a, az + 90, swath), moved(a, az - 90, swath),
                             moved(b, az - 90, swath)})
      S2D->XyList.Add(p);
    bool fill = false, pattern = false;
    TColor background = clWhite;
    // Type 1 is a plain colour, type 2 a pattern whose background is filled only when opaque;
    // other values leave just the perimeter line.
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
