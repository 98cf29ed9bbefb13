/*
 * Builds the composite figures of a diagram from the primitives inherited from TGPrime. The
 * constructor gets a surface from the installed maker, so the maker must be set before the first
 * diagram is created. Outlines are staged in the shared XyList, which the polyline and polygon
 * calls then draw from; a method that stages its own points clears the list first and destroys
 * what a caller had put there. Positions around a point come from Along, and most text goes
 * through save_txt.
 */
#include "plot2d/g_object.h"

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "core/angles.h"
#include "platform/errors/ov_error.h"
#include "core/ov_memory_stream.h"
#include "core/service_slots.h"
#include "core/text_conversions.h"
#include "plot2d/ov_surface.h"
#include "plot2d/plot_project.h"
#include "plot2d/sc_header7.h"

namespace {

TDiagram_Surface_Maker surface_maker = nullptr;
// The flag exists only so that the registration runs during static initialisation. The lambda
// reads surface_maker when it is called, so a maker installed later is still seen.
[[maybe_unused]] const bool diagram_surface_maker_slot =
    Register_Batch_Slot("Diagram_Surface_Maker", [] { return surface_maker != nullptr; });

constexpr double Degrees = 3.14159265358979323846 / 180.0;

// The point at distance d along azimuth a (degrees clockwise from north).
xy_type Along(double x, double y, double d, double a) {
  // Sine goes with x and cosine with y because the angle starts at north: azimuth 0 adds d to y,
  // azimuth 90 adds it to x. Angles outside one turn work too, so callers can pass strike - 180 or
  // strike + 90 as they are.
  return xy_type{x + d * std::sin(a * Degrees), y + d * std::cos(a * Degrees)};
}

const LType Default_Line{psSolid, 1, clBlack};

std::unique_ptr<TOVSurface> New_Diagram_Surface() {
  if (!surface_maker) throw EOvError("Diagram drawing surfaces are not available yet.");
  return surface_maker(Plot_Setting_String("SYS", "PATTERN_TABLE", ""),
                       Plot_Setting_String("SYS", "SYMBOL_TABLE", ""));
}

// The horizontal-label positions of a call-out by its bearing in whole
// degrees: the label sits on the side of the leader's end that faces away
// from the point.
std::pair<std::int32_t, std::int32_t> Callout_Positions(double bearing) {
  // Rounding comes first so that due north and due south are matched as whole degrees: 359.6
  // becomes 360 and counts as north. The chain relies on its order and on a bearing already within
  // one turn; 90, for example, falls through to {0, 1}.
  const long b = std::lround(std::nearbyint(bearing));
  if (b == 0 || b == 360) return {1, 2};
  if (b <= 30) return {0, 2};
  if (b <= 150) return {0, 1};
  if (b <= 179) return {0, 0};
  if (b == 180) return {1, 0};
  if (b <= 210) return {2, 0};
  if (b <= 330) return {2, 1};
  return {2, 2};
}

}  // namespace

void Set_Diagram_Surface_Maker(TDiagram_Surface_Maker maker) { surface_maker = maker; }
TDiagram_Surface_Maker Diagram_Surface_Maker() { return surface_maker; }

double Diagram_Project_Size_2D() { return Plot_Project_Extents().Size_2D; }

Rectangle_Type Diagram_Project_XY() {
  const TPlotProjectExtents o = Plot_Project_Extents();
  Rectangle_Type r{};
  r.X_Min = o.X_Min;
  r.X_Max = o.X_Max;
  r.Y_Min = o.Y_Min;
  r.Y_Max = o.Y_Max;
  return r;
}

void Diagram_Project_Z(double& z_min, double& z_max) {
  const TPlotProjectExtents o = Plot_Project_Extents();
  z_min = o.Z_Min;
  z_max = o.Z_Max;
}

// The surface is made in the base initialiser, so without a maker the exception leaves no
// half-built diagram behind.
g_object::g_object(TSCDiagram DiagramType) : TGPrime(New_Diagram_Surface()) {
  // Layer 0 has to exist from the start, since save_error_message draws on it.
  save_layer("Default", true, false, 0);
  TSCHeader7& header = Header();
  header.Diagram = DiagramType;
  if (DiagramType == scMap || DiagramType == scSection) Plot_Project_Coordinate_System(header.CoordinateSystem);
}

void g_object::Process_File() {
  for (TSCBase* item : Items()) item->Plot();
}

Rectangle_Type g_object::legend_position(double legend_width, double legend_height, double x_offset,
                                         double y_offset, bool use_proj_dim) {
  const TSCHeader7& header = Header();
  // Absolute differences keep the sizes positive when an axis runs backwards. For x 0 to 400 and y
  // 0 to 300 the diagonal is 500; a legend of width 10, height 50, x offset 5 and y offset 0,
  // without the project size, then spans x 420 to 470 and y 75 to 225.
  const double h = std::fabs(header.y_max - header.y_min);
  const double w = std::fabs(header.x_max - header.X_Min);
  const double size = legend_width / 100 * (use_proj_dim ? Diagram_Project_Size_2D() : std::sqrt(w * w + h * h));
  const double height = h * legend_height / 100;
  Rectangle_Type r{};
  r.X_Min = header.x_max + x_offset / 100 * w;
  r.X_Max = r.X_Min + size;
  r.Y_Min = header.y_min + h * y_offset / 100 + (h - height) / 2;
  r.Y_Max = r.Y_Min + height;
  return r;
}

void g_object::save_arc(std::int64_t layer, const LType& line_type, double origin_x, double origin_y, double radius,
                        double min_azimuth, double max_azimuth, double increment) {
  // Written as a negated comparison so that a NaN is refused as well; a zero step would never
  // leave the loop below.
  if (!(increment > 0)) throw EOvError("The arc increment must be greater than 0.");
  XyList.Clear();
  double a = min_azimuth;
  do {
    XyList.Add(Along(origin_x, origin_y, radius, a));
    a += increment;
  } while (!(a > max_azimuth));
  // The end is added on its own so that the arc reaches max_azimuth whatever the step: 0 to 90 by
  // 40 gives points at 0, 40, 80 and 90.
  XyList.Add(Along(origin_x, origin_y, radius, max_azimuth));
  save_polyline(layer, line_type, "", clBlack, 1, true, clWhite, 100, 0, 0, plNone, 1, 10, 14, clBlack, true);
}

void g_object::Save_Arrow(std::int64_t layer, const LType& line_type, double x1, double y1, double x2, double y2,
                          double head_size, bool fill_head) {
  save_arrow_ex(layer, line_type, fill_head, 60, head_size, false, line_type.color, x1, y1, x2, y2, true);
}

void g_object::save_bolt(std::int64_t layer, const LType& line_type, double origin_x, double origin_y, double angle,
                         double min_radius, double max_radius) {
  const xy_type a = Along(origin_x, origin_y, min_radius, angle);
  const xy_type b = Along(origin_x, origin_y, max_radius, angle);
  Save_Line(layer, line_type, a.x, a.y, b.x, b.y, true);
}

void g_object::save_callout(std::int64_t layer, double pt_x, double pt_y, double bearing, double offset,
                            const font2d& font, bool opaque, TColor background, const std::string& caption,
                            bool radial) {
  // Must come before the tests on the bearing, both here and in Callout_Positions, which assume a
  // single turn.
  Normalize_Azimuth(bearing);
  const xy_type e = Along(pt_x, pt_y, offset, bearing);
  Save_Line(layer, LType{psSolid, 1, font.color}, pt_x, pt_y, e.x, e.y, true);
  double direction = 90;
  std::pair<std::int32_t, std::int32_t> positions;
  if (radial) {
    // Turning the text by half a circle past 180 keeps it from standing upside down, and the other
    // horizontal position keeps it outside the leader: bearing 250 is written along 70 with its
    // end at the leader.
    direction = bearing > 180 ? bearing - 180 : bearing;
    positions = bearing > 180 ? std::make_pair(2, 1) : std::make_pair(0, 1);
  } else {
    positions = Callout_Positions(bearing);
  }
  save_txt(layer, e.x, e.y, direction, font.size, positions.first, positions.second, font.color, opaque, background,
           caption);
}

void g_object::save_colorfill_start(std::int64_t layer, TColor color) {
  // Uses the points already in XyList, so the caller must stage the outline just before this call.
  save_polyfill(layer, true, color, false, Default_Line, false, 1, Default_Line, 3, 100, true);
}

void g_object::save_error_message(const std::string& error_message) {
  Rectangle_Type bounds{};
  // The text is saved first because the frame follows the bounds this call returns. The first
  // corner is repeated at the end to close the polyline.
  save_text(0, 0, 0, 45, 10, 1, 2, clBlack, false, clWhite, error_message, bounds, true);
  XyList.Clear();
  XyList.Add(xy_type{bounds.X_Min, bounds.Y_Min});
  XyList.Add(xy_type{bounds.X_Min, bounds.Y_Max});
  XyList.Add(xy_type{bounds.X_Max, bounds.Y_Max});
  XyList.Add(xy_type{bounds.X_Max, bounds.Y_Min});
  XyList.Add(xy_type{bounds.X_Min, bounds.Y_Min});
  save_polyline(0, Default_Line, "", clBlack, 1, true, clWhite, 100, 0, 0, plNone, 1, 10, 14, clBlack, true);
}

void g_object::save_strike_and_dip_symbol(std::int64_t layer, const LType& line_type, double x, double y,
                                          double strike, double dip, double symbol_size, bool include_label,
                                          double label_size) {
  const double magnitude = std::fabs(dip);
  // A nearly flat bed has no meaningful strike, so it gets a circle with a cross, without a label.
  // The sign of the dip is ignored throughout.
  if (magnitude < 0.1) {
    const double r = symbol_size / 2;
    save_circle(layer, x, y, r, false, clWhite, true, line_type, true);
    Save_Line(layer, line_type, x - r, y, x + r, y, true);
    Save_Line(layer, line_type, x, y - r, x, y + r, true);
    return;
  }
  // The strike line extends symbol_size to both sides of the point, so it is twice that long. The
  // dip tick points to the right of the strike: strike 90 puts it at 180, due south.
  const xy_type s1 = Along(x, y, symbol_size, strike - 180);
  const xy_type s2 = Along(x, y, symbol_size, strike);
  Save_Line(layer, line_type, s1.x, s1.y, s2.x, s2.y, true);
  const xy_type tick = Along(x, y, 0.33 * symbol_size, strike + 90);
  Save_Line(layer, line_type, x, y, tick.x, tick.y, true);
  // A nearly vertical bed gets a second tick on the opposite side and no label.
  if (magnitude > 89.9) {
    const xy_type back = Along(x, y, 0.33 * symbol_size, strike - 90);
    Save_Line(layer, line_type, x, y, back.x, back.y, true);
  }
  if (include_label && magnitude < 89.9) {
    const xy_type at = Along(x, y, 0.4 * symbol_size + 0.25 * label_size, strike + 90);
    // The text is anchored so that it runs away from the symbol: strike 180 places it at 270, to
    // the west, where it ends at the anchor; strike 45 places it at 135, where it starts there.
    const std::int32_t horizontal = strike + 90 >= 180 ? 2 : 0;
    // Dips below 1 ask for one decimal, so that 0.4 does not read as 0.
    save_txt(layer, at.x, at.y, 90, label_size, horizontal, 1, clBlack, false, clWhite,
             Real_To_Text(magnitude < 1 ? 1 : 0, magnitude));
  }
}

void g_object::save_triangle_network(std::int64_t layer, const LType& line_type,
                                     const TOVMemoryStream& triangle_array) {
  constexpr std::int64_t record = 72;
  // Integer division drops an incomplete record at the end: 200 bytes count as 2 records. Record 0
  // is not drawn, so at least two are needed.
  const std::int64_t n = triangle_array.Get_Size() / record;
  if (n < 2) return;
  for (std::int64_t k = 1; k < n; ++k) {
    double v[9];
    // The nine doubles are three corners of three values each. Only the first two of each corner
    // are used, which draws the network in plan. Copying the bytes avoids any demand on the
    // alignment of the stream's memory.
    std::memcpy(v, triangle_array.Memory() + k * record, sizeof v);
    Save_Line(layer, line_type, v[0], v[1], v[3], v[4], true);
    Save_Line(layer, line_type, v[3], v[4], v[6], v[7], true);
    Save_Line(layer, line_type, v[6], v[7], v[0], v[1], true);
  }
}

void g_object::save_txt(std::int64_t layer, double origin_x, double origin_y, double text_direction,
                        double text_size, std::int32_t horizontal_position, std::int32_t vertical_position,
                        TColor foreground, bool opaque, TColor background, const std::string& st) {
  Rectangle_Type discarded{};
  save_text(layer, origin_x, origin_y, text_direction, text_size, horizontal_position, vertical_position, foreground,
            opaque, background, st, discarded, true);
}

void g_object::save_wedge(std::int64_t layer, double origin_x, double origin_y, double min_radius, double max_radius,
                          double min_azimuth, double max_azimuth, bool fill_background, TColor background_color,
                          bool plot_border, const LType& border_ltype, bool plot_pattern, std::int16_t pattern_number,
                          const LType& pattern_ltype, double pattern_size) {
  XyList.Clear();
  // A sector across north must be given with a growing angle, such as 350 to 370; 350 to 10 is
  // swapped and covers the 340 degrees from 10 to 350 instead.
  if (min_azimuth > max_azimuth) std::swap(min_azimuth, max_azimuth);
  double a = min_azimuth;
  // The outer arc advances in steps of one degree and then ends exactly on max_azimuth: 10 to 12.5
  // gives 10, 11, 12 and 12.5.
  do {
    XyList.Add(Along(origin_x, origin_y, max_radius, a));
    a += 1;
  } while (a < max_azimuth);
  XyList.Add(Along(origin_x, origin_y, max_radius, max_azimuth));
  // With practically no inner radius the centre alone completes a pie.
  if (min_radius < 1e-5) {
    XyList.Add(xy_type{origin_x, origin_y});
  } else {
    // The inner arc runs backwards, from max_azimuth to min_azimuth, so that the outline goes
    // round the ring sector without crossing itself.
    a = max_azimuth;
    do {
      XyList.Add(Along(origin_x, origin_y, min_radius, a));
      a -= 1;
    } while (a > min_azimuth);
    XyList.Add(Along(origin_x, origin_y, min_radius, min_azimuth));
  }
  save_polyfill(layer, fill_background, background_color, plot_border, border_ltype, plot_pattern, pattern_number,
                pattern_ltype, pattern_size, 100, true);
}
