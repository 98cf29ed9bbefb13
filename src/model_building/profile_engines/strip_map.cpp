/*
 * Builds a plan strip of the logged corridor as a drawing of its own, then moves it above or below
 * the host page and appends it. Both public calls lead to process, which reads the log-position
 * file, converts map points to distances along and across the traverse, and tracks the lowest and
 * highest y so that the border can enclose them. Sizes across the strip are drawn enlarged by ve,
 * and the finished map is squeezed by 1 / ve before it is placed. The host is changed at the very
 * end, so a file that cannot be read leaves it as it was.
 */
#include "model_building/profile_engines/strip_map.h"

#include <algorithm>
#include <cmath>

#include "core/composite_options.h"
#include "core/zardoz.h"
#include "database/outfo.h"
#include "model_building/profile_engines/log_positions.h"
#include "plot2d/s2d_object.h"
#include "plot2d/sc_header7.h"
#include "plot2d/ov_surface.h"

Strip_Map_Object::Strip_Map_Object(const TStrip_Map_Options& o) {
  // The test below is written as a negation so that NaN also becomes 1. ve must be positive from
  // here on, since the gap and the final rescale divide by it.
  ve = o.exaggeration;
  // A page without a positive exaggeration is drawn at true scale.
  if (!(ve > 0)) ve = 1;
  plot_map_above_profile = o.plot_map_above_profile;
  // The gap is later taken as a percentage of the page's drawn height: a gap of 10 at ve = 5
  // becomes 2 percent, or 20 units on a page 1000 units high.
  gap_height = o.gap_height / ve;
  profile_ltype = o.profile_ltype;
  log_ltype = o.log_ltype;
  border_ltype = o.border_ltype;
  symbol_size = o.symbol_size;
  include_log_ids = o.include_log_ids;
  log_id_font = o.log_id_font;
  log_id_x_offset = o.log_id_x_offset;
  log_id_y_offset = o.log_id_y_offset;
  plot_distance_labels = o.plot_distance_labels;
  distance_label_size = o.distance_label_size * ve;
  auto_increments = o.auto_increments;
  labeling_increments = o.labeling_increments;
  tick_length = o.tick_length * ve;
  tick_increments = o.tick_increments;
  include_swath = o.include_swath;
  swath_perimeter_ltype = o.swath_perimeter_ltype;
  swath_fill_type = o.swath_fill_type;
  swath_pattern_opaque = o.swath_pattern_opaque;
  swath_fill_color = o.swath_fill_color;
  swath_pattern = o.swath_pattern;
}

bool Strip_Map_Object::Process(S2D_Object& host, const std::string& log_position_file) {
  // Null end points mean that the page's axis starts where the file's traverse starts, so the
  // strip is not shifted.
  return process(host, log_position_file, nullptr, nullptr);
}

bool Strip_Map_Object::Process(S2D_Object& host, const std::string& log_position_file, const xy_type& page_p1,
                               const xy_type& page_p2) {
  return process(host, log_position_file, &page_p1, &page_p2);
}

bool Strip_Map_Object::process(S2D_Object& host, const std::string& log_position_file, const xy_type* page_p1,
                               const xy_type* page_p2) {
  TLog_Positions positions;
  std::string reason;
  if (!Read_Log_Positions(log_position_file, positions, reason)) {
    Zardoz_Error("The strip map cannot be drawn: " + reason);
    return false;
  }
  // This is the distance along the page's traverse at which the file's traverse begins. It is
  // negative when the file starts before page_p1: 50 units before gives -50, and the whole strip
  // moves left by that much.
  const double page_x_of_file_start =
      page_p1 && page_p2 ? Strip_Coordinates(*page_p1, *page_p2, positions.p1).x : 0;
  const double D = std::hypot(Outfo->X_Max - Outfo->X_Min, Outfo->Y_Max - Outfo->Y_Min);
  const double symbol = symbol_size * 0.01 * D;
  const double font_size = log_id_font.size * 0.01 * D;
  const double id_dx = log_id_x_offset * 0.01 * D, id_dy = log_id_y_offset * 0.01 * D;
  const double label_size = distance_label_size * 0.01 * D;
  const double ticks = tick_length * 0.01 * D;

  StripMap = std::make_unique<S2D_Object>(scUnknown, true, "StripMap");
  if (StripMap->OVSurface) StripMap->OVSurface->VertExag = ve;
  S2D_Object& map = *StripMap;
  const std::int64_t layer = map.Layer_Number("Strip Map");
  swath_radius = positions.swath;
  const double L = std::hypot(positions.p2.x - positions.p1.x, positions.p2.y - positions.p1.y);

  // The range starts at zero so that it takes in the traverse line itself, which lies at y = 0.
  double low = 0, high = 0;
  if (include_swath) {
    swath = Rectangle_Type{0, -swath_radius, L, swath_radius};
    const bool pattern = swath_fill_type == 2;
    // Fill type 1 is a solid colour, and type 2 a pattern with a solid background if it is opaque.
    // Other types leave the swath as an outline.
    const bool fill = swath_fill_type == 1 || (pattern && swath_pattern_opaque);
    const TColor colour = swath_fill_type == 1 ? swath_fill_color : pattern ? swath_pattern.Background : clWhite;
    const LType pattern_line{psSolid, swath_pattern.Thickness, swath_pattern.Foreground};
    map.save_rectangle(layer, swath_perimeter_ltype, swath, fill, colour, pattern, swath_pattern.Number, pattern_line,
                       swath_pattern.Size, 100, true);
    low = std::min(low, -swath_radius);
    high = std::max(high, swath_radius);
  }
  map.Save_Line(layer, profile_ltype, 0, 0, L, 0, true);

  for (const TLog_Position& hole : positions.holes) {
    const xy_type collar = Strip_Coordinates(positions.p1, positions.p2, hole.collar);
    // The first path point only widens the range; each later one is joined to the point before it.
    // A hole with an empty path still gets its symbol, because the collar is stored separately.
    for (std::size_t i = 0; i < hole.path.size(); ++i) {
      const xy_type p = Strip_Coordinates(positions.p1, positions.p2, hole.path[i]);
      if (i > 0) {
        const xy_type q = Strip_Coordinates(positions.p1, positions.p2, hole.path[i - 1]);
        map.Save_Line(layer, log_ltype, q.x, q.y, p.x, p.y, true);
      }
      low = std::min(low, p.y);
      high = std::max(high, p.y);
    }
    // The second symbol size carries ve, as the ID's text size does below, to make up for the 1 /
    // ve rescale of the finished map.
    map.Save_Symbol(layer, LType{psSolid, 1, hole.color}, collar.x, collar.y, hole.symbol, symbol, symbol * ve, 90,
                    true);
    low = std::min(low, collar.y - symbol);
    high = std::max(high, collar.y + symbol);
    if (include_log_ids) {
      map.save_text(layer, collar.x + id_dx, collar.y + id_dy, log_id_font.angle, font_size * ve, 0, 2,
                    log_id_font.color, false, clWhite, hole.name, dummy_rect, true);
      low = std::min(low, collar.y + id_dy - font_size);
      high = std::max(high, collar.y + id_dy + font_size);
    }
  }

  // The border waits until the holes are drawn because low and high are final only now. With a
  // swath of 50 and a collar at y = 60 with symbol size 5, it runs from -50 to 65.
  map.save_rectangle(layer, border_ltype, Rectangle_Type{0, low, L, high}, false, clWhite, false, 0, LType{}, 0, 100,
                     true);
  // A strip without height has no range to label, so its distance bars are left out.
  if (plot_distance_labels && high > low) {
    for (const bool right : {false, true}) {
      const double x = right ? L : 0;
      map.save_scalebar(layer, x, low, x, high, low, high, false, 0, D, LType{}, clBlack, false, clWhite, right, "",
                        label_size, false, ticks, !auto_increments, tick_increments, labeling_increments, clBlack,
                        false, clWhite, 0, false, "", true, false, 1, false, 2, true);
    }
  }

  // Drawn across at the page's exaggeration, it shows at true scale there.
  map.Rescale(0, 0, 1, 1 / ve);
  // Both headers are brought up to date before their extents are read: the strip has just been
  // rescaled, and the host may have gained content since its last update.
  map.Update_Header();
  host.Update_Header();
  const TSCHeader7& strip = map.Header();
  const TSCHeader7& page = host.Header();
  const double gap = std::fabs(page.y_max - page.y_min) * gap_height * 0.01;
  const double height = strip.y_max - strip.y_min;
  // The target keeps the strip's width and height, so the rescale into it is a pure shift. For a
  // page from y = 100 to 600, a gap of 20 and a strip 80 high, it spans 620 to 700 above the page
  // or 0 to 80 below it.
  Rectangle_Type target{strip.X_Min + page_x_of_file_start, 0, strip.x_max + page_x_of_file_start, 0};
  if (plot_map_above_profile) {
    target.Y_Min = page.y_max + gap;
    target.Y_Max = target.Y_Min + height;
  } else {
    target.Y_Max = page.y_min - gap;
    target.Y_Min = target.Y_Max - height;
  }
  // A strip with no width or no height cannot be fitted to a rectangle; it is appended where it
  // stands.
  if (target.X_Max > target.X_Min && target.Y_Max > target.Y_Min) map.Rescale(target);
  return host.Append(map);
}
