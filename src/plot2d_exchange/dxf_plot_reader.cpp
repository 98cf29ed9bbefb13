/*
 * Reads a DXF file entity by entity and saves what a plot can draw into a new S2D_Object. Open_DXF
 * has to succeed before Process_DXF, whose loop hands each entity to the method for its kind. A
 * POLYLINE spans several entities: its settings wait in the pline_ fields, VERTEX entities add
 * points and SEQEND draws the result. A number that cannot be read through Get_Real or Get_Integer
 * records the failure and sets m_abort, which stops the group loops and the entity loop;
 * Process_DXF then reports it once.
 */
#include "plot2d_exchange/dxf_plot_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "core/angles.h"
#include "core/drawing_attributes.h"
#include "core/dxf_reader.h"
#include "core/dxf_text.h"
#include "core/format_text.h"
#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "core/zardoz_passed_over.h"
#include "platform/errors/ov_error.h"
#include "plot2d/ov_surface.h"
#include "plot2d/s2d_object.h"

namespace plot_dxf {

namespace {

LType dxf_line_type(TColor colour, std::int32_t width) {
  LType line_type;
  line_type.style = psSolid;
  line_type.width = width;
  line_type.color = colour;
  return line_type;
}

// Where `characters` characters of UTF-8 text from `from` end (the text's
// end when it is shorter): limits count characters, not bytes.
std::size_t utf8_end(const std::string& text, std::size_t from, std::size_t characters) {
  // Bytes of the form 10xxxxxx continue a character and are passed over; the count falls at each
  // first byte. For two characters of "aéb" the loop stops at byte 3, on the "b", so a cut never
  // splits a character.
  std::size_t at = from;
  for (; at < text.size(); ++at)
    if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 && characters-- == 0) break;
  return at;
}

}  // namespace

TColor Map_ACI_Color(const std::string& value, TColor default_color) {
  std::int32_t i = 0;
  // Text that is not a whole number gives the default colour instead of stopping the import.
  if (!Dxf_Whole_Integer(Trim_Text(value), i)) return default_color;
  return Dxf_Index_Color(i, default_color);
}

// show_warnings is the reader's own copy, so an Ignore All answer can switch it off without
// touching the caller's options.
TDxf_Reader::TDxf_Reader(const TDxfImportOptions& options)
    : DXFLayers(options.DXFLayers),
      DefaultColor(options.DefaultColor),
      UseOneColor(options.UseOneColor),
      OneColor(options.OneColor),
      show_warnings(options.ShowWarnings) {}

TDxf_Reader::~TDxf_Reader() = default;

bool TDxf_Reader::Open_DXF(const std::string& name) {
  src_name = name;
  try {
    // The entity reader tells of a file it cannot open by throwing; callers of Open_DXF see a
    // message and false instead.
    m_reader = std::make_unique<TDxfEntityReader>(name);
  } catch (const std::exception&) {
    Zardoz_Error("Unable to open [" + name + "]");
    m_abort = true;
    return false;
  }
  Zardoz_Show_Line("Opening " + name);
  return true;
}

// A second call finds no reader and does nothing, so the closing line is not repeated. Only the
// reader is released; the plot in S2D stays for the caller.
void TDxf_Reader::Close_DXF() {
  if (!m_reader) return;
  m_reader.reset();
  Zardoz_Show_Line("Done reading " + src_name + " ...");
}

// The 0 returned on failure is a filler that must not be drawn: m_abort is set with it, and
// callers test that flag before they save anything.
double TDxf_Reader::Get_Real(const TDxfGroup& group) {
  double value = 0;
  if (group.Real(value)) return value;
  // Only the first failure is kept, so the message names the line where the trouble began.
  // Get_Integer shares these fields.
  if (m_failure == TFailure::None) {
    m_failure = TFailure::Real;
    m_failed_line = group.Line;
    m_failed_value = group.Trimmed();
  }
  m_abort = true;
  return 0;
}

std::int32_t TDxf_Reader::Get_Integer(const TDxfGroup& group) {
  std::int32_t value = 0;
  if (group.Integer(value)) return value;
  if (m_failure == TFailure::None) {
    m_failure = TFailure::Integer;
    m_failed_line = group.Line;
    m_failed_value = group.Trimmed();
  }
  m_abort = true;
  return 0;
}

// With UseOneColor the group is not even parsed. An unreadable colour falls back to the default
// and, unlike a bad real or integer, does not abort.
TColor TDxf_Reader::Get_Color(const TDxfGroup& group) {
  return UseOneColor ? OneColor : Map_ACI_Color(group.Value, DefaultColor);
}

std::int32_t TDxf_Reader::pen_width(double w, bool capped) const {
  // The result is 0 or at least 2, never 1. At 96 pixels per inch a width of 0.25 gives 3 and
  // returns 4, while 0.04 gives 0.48, rounds to 0 and returns 0. With the cap the result is at
  // most 4.
  std::int32_t p = static_cast<std::int32_t>(std::nearbyint(Screen_Pixels_Per_Inch * w / 8));
  if (capped) p = std::min(p, 3);
  return p <= 0 ? 0 : p + 1;
}

std::int64_t TDxf_Reader::AddLayer(const std::string& name) {
  const std::string key = Upper_Case(Trim_Text(name));
  // Layer number 0 serves the layers "0" and "DEFAULT", and every entity when layers are not
  // wanted.
  if (!DXFLayers || key == "0" || key == "DEFAULT") return 0;
  // LayerList and LayerNums run in parallel: the number at i belongs to the name at i, so both
  // have to grow together. Names are compared trimmed and in capitals.
  for (std::size_t i = 0; i < LayerList.size(); ++i)
    if (LayerList[i] == key) return LayerNums[i];
  // The plot gets the name in the spelling met first: "Walls" followed by "WALLS" makes one layer
  // called "Walls".
  const std::int64_t id = S2D->save_layer(Trim_Text(name), true, false, -1);
  LayerList.push_back(key);
  LayerNums.push_back(id);
  return id;
}

void TDxf_Reader::write_polyline(std::vector<xy_type> points, bool closed, TColor colour, std::int32_t width,
                                 std::int64_t layer, double z) {
  // A line needs two points; this also drops polylines whose vertices were all rejected, and arcs
  // of zero length.
  if (points.size() < 2) return;
  const LType line_type = dxf_line_type(colour, width);
  // The outline is closed by repeating the first vertex, so a triangle goes out as four points.
  // The points parameter is a copy for this reason.
  if (closed) points.push_back(points.front());
  // The vertices travel through S2D->XyList; the save calls below carry only the layer and the
  // drawing attributes.
  for (const xy_type& p : points) S2D->XyList.Add(p);
  if (closed)
    S2D->save_polyfill(layer, false, clWhite, true, line_type, false, 0, line_type, 1, 100, true);
  else
    S2D->save_polyline(layer, line_type, "", clBlack, 1, false, clWhite, 1000, z, 0, plNone, 1, 1000, 1, clBlack, true);
}

void TDxf_Reader::write_circle(double x, double y, double radius, TColor colour, std::int64_t layer) {
  S2D->save_circle(layer, x, y, radius, true, colour, true, dxf_line_type(colour, 0), true);
}

void TDxf_Reader::read_line(const TDxfEntity& entity) {
  std::int64_t layer = 0;
  TColor colour = UseOneColor ? OneColor : DefaultColor;
  double v[4] = {0, 0, 0, 0};
  // Zero is a valid coordinate, so separate flags tell a missing value from a zero one. Groups may
  // come in any order, which is why nothing is drawn before the loop is over.
  bool have[4] = {false, false, false, false};
  for (const TDxfGroup& g : entity.Groups) {
    if (m_abort) break;
    switch (g.Code) {
      case 8: layer = AddLayer(g.Text()); break;
      case 10: v[0] = Get_Real(g); have[0] = true; break;
      case 20: v[1] = Get_Real(g); have[1] = true; break;
      case 11: v[2] = Get_Real(g); have[2] = true; break;
      case 21: v[3] = Get_Real(g); have[3] = true; break;
      case 62: colour = Get_Color(g); break;
      default: break;
    }
  }
  if (m_abort || !(have[0] && have[1] && have[2] && have[3])) return;
  // Ends that agree to within 1E-7 in both x and y make a point, not a line, and are dropped.
  if (std::fabs(v[0] - v[2]) <= 1E-7 && std::fabs(v[1] - v[3]) <= 1E-7) return;
  S2D->Save_Line(layer, dxf_line_type(colour, 0), v[0], v[1], v[2], v[3], true);
}

// Draws nothing itself: it sets up the state that read_vertex and read_seqend work on. Groups 40
// and 41 share one width, so the later of the two counts.
void TDxf_Reader::read_polyline(const TDxfEntity& entity) {
  std::int64_t layer = 0;
  TColor colour = UseOneColor ? OneColor : DefaultColor;
  double width = 0;
  std::int32_t flags = 0;
  for (const TDxfGroup& g : entity.Groups) {
    if (m_abort) break;
    switch (g.Code) {
      case 8: layer = AddLayer(g.Text()); break;
      case 40:
      case 41: width = Get_Real(g); break;
      case 62: colour = Get_Color(g); break;
      case 70: flags = Get_Integer(g); break;
      default: break;
    }
  }
  pline_open = true;
  // The flags are bits, so other bits may be set as well: 129 is closed through its 1.
  pline_closed = (flags & 1) != 0 || (flags & 64) != 0;
  pline_first_pending = pline_closed;
  pline_width = width;
  pline_color = colour;
  pline_layer = layer;
  // Vertices left from a polyline whose SEQEND never came are dropped here instead of joining the
  // new one.
  pline_points.clear();
  // The mark belongs to one polyline; left set, a bulge in an earlier one could turn this one into
  // a circle.
  PCircle = false;
}

void TDxf_Reader::read_vertex(const TDxfEntity& entity) {
  double x = 0, y = 0;
  bool have_x = false, have_y = false;
  std::int32_t flags = 0;
  for (const TDxfGroup& g : entity.Groups) {
    if (m_abort) break;
    if (!pline_open) continue;
    switch (g.Code) {
      case 10: x = Get_Real(g); have_x = true; break;
      case 20: y = Get_Real(g); have_y = true; break;
      // Only the presence of a bulge is noted, for the circle test in read_seqend; its value is
      // not read.
      case 42: PCircle = true; break;
      case 70: flags = Get_Integer(g); break;
      default: break;
    }
  }
  // Flags of exactly 128 mark a face record of a polyface mesh, which lists vertex numbers and has
  // no position of its own. A mesh vertex carries 192 and is kept.
  if (!pline_open || m_abort || !have_x || !have_y || flags == 128) return;
  pline_points.push_back({x, y});
  if (pline_first_pending) {
    pline_first = {x, y};
    pline_first_pending = false;
  }
}

void TDxf_Reader::read_seqend() {
  // SEQEND also ends the attributes of an INSERT, where no polyline is open and there is nothing
  // to draw.
  if (!pline_open) return;
  pline_open = false;
  const std::vector<xy_type> points = std::move(pline_points);
  pline_points.clear();
  // A filled disc is often written as two half-circle arcs with a pen as wide as their diameter.
  // Vertices (4, 5) and (6, 5) with width 2 describe a ring of radius 1 whose stroke reaches from
  // 0 to 2, hence a circle at (5, 5) with the width 2 as its radius.
  if (PCircle && points.size() == 2 && std::fabs(points[0].y - points[1].y) <= 1E-7 &&
      std::fabs(std::fabs(points[1].x - points[0].x) - pline_width) < 1) {
    write_circle((points[0].x + points[1].x) / 2, points[0].y, pline_width, pline_color, pline_layer);
    return;
  }
  write_polyline(points, pline_closed, pline_color, pen_width(pline_width, true), pline_layer, 0);
}

void TDxf_Reader::read_lwpolyline(const TDxfEntity& entity) {
  std::int64_t layer = 0;
  TColor colour = UseOneColor ? OneColor : DefaultColor;
  double width = 0, constant_width = 0;
  std::int32_t flags = 0;
  // All vertices sit in this one entity as repeated groups 10 and 20, so x and y are gathered
  // apart and paired by position.
  std::vector<double> xs, ys;
  for (const TDxfGroup& g : entity.Groups) {
    if (m_abort) break;
    switch (g.Code) {
      case 8: layer = AddLayer(g.Text()); break;
      case 10: xs.push_back(Get_Real(g)); break;
      case 20: ys.push_back(Get_Real(g)); break;
      case 40:
      case 41: width = Get_Real(g); break;
      case 43: constant_width = Get_Real(g); break;
      case 62: colour = Get_Color(g); break;
      case 70: flags = Get_Integer(g); break;
      default: break;
    }
  }
  if (m_abort) return;
  std::vector<xy_type> points;
  // The shorter list sets the count, so an x without its y is left out.
  for (std::size_t i = 0; i < std::min(xs.size(), ys.size()); ++i) points.push_back({xs[i], ys[i]});
  // The disc test of read_seqend again, here with the constant width of group 43 and the closed
  // flag in place of the bulge mark.
  if (flags == 1 && points.size() == 2 && std::fabs(points[0].y - points[1].y) <= 1E-7 &&
      std::fabs(std::fabs(points[1].x - points[0].x) - constant_width) < 1) {
    write_circle((points[0].x + points[1].x) / 2, points[0].y, constant_width, colour, layer);
    return;
  }
  write_polyline(points, (flags & 1) != 0, colour, pen_width(width, true), layer, 0);
}

void TDxf_Reader::read_circle(const TDxfEntity& entity) {
  std::int64_t layer = 0;
  TColor colour = UseOneColor ? OneColor : DefaultColor;
  double x = 0, y = 0, radius = 0, thickness = 0;
  bool have_x = false, have_y = false;
  for (const TDxfGroup& g : entity.Groups) {
    if (m_abort) break;
    switch (g.Code) {
      case 8: layer = AddLayer(g.Text()); break;
      // The first centre wins: a later group 10 or 20 in the same entity does not move it.
      case 10: if (!have_x) { x = Get_Real(g); have_x = true; } break;
      case 20: if (!have_y) { y = Get_Real(g); have_y = true; } break;
      case 39: thickness = Get_Real(g); break;
      case 40: radius = std::fabs(Get_Real(g)); break;
      case 62: colour = Get_Color(g); break;
      default: break;
    }
  }
  // Written as !(radius > 0), the test refuses a NaN as well as a zero or missing radius.
  if (m_abort || !have_x || !have_y || !(radius > 0)) return;
  S2D->save_circle(layer, x, y, radius, false, colour, true, dxf_line_type(colour, pen_width(thickness, false)), true);
}

// The arc is saved as an open polyline with a point at every degree from its start, plus one at
// its exact end.
void TDxf_Reader::read_arc(const TDxfEntity& entity) {
  std::int64_t layer = 0;
  TColor colour = UseOneColor ? OneColor : DefaultColor;
  // The angles begin at -1 to mark them as not given; the test after the loop then drops the arc.
  double x = 0, y = 0, z = 0, radius = 0, thickness = 0, start = -1, end = -1;
  bool have_x = false, have_y = false;
  for (const TDxfGroup& g : entity.Groups) {
    if (m_abort) break;
    switch (g.Code) {
      case 8: layer = AddLayer(g.Text()); break;
      case 10: if (!have_x) { x = Get_Real(g); have_x = true; } break;
      case 20: if (!have_y) { y = Get_Real(g); have_y = true; } break;
      case 30: z = Get_Real(g); break;
      case 39: thickness = Get_Real(g); break;
      case 40: radius = std::fabs(Get_Real(g)); break;
      case 50: start = Get_Real(g); break;
      case 51: end = Get_Real(g); break;
      case 62: colour = Get_Color(g); break;
      default: break;
    }
  }
  if (m_abort || !have_x || !have_y || !(radius > 0) || start < 0 || end < 0) return;
  while (end < start) end += 360;
  std::vector<xy_type> points;
  // An arc from 350 to 10 has its end raised to 370, so a runs from 350 to 369 and the end point
  // makes 21 points. Stopping short of end keeps that last point from being saved twice.
  for (double a = start; a < end; a += 1)
    points.push_back({x + radius * std::cos(a * Radians_Per_Degree), y + radius * std::sin(a * Radians_Per_Degree)});
  points.push_back({x + radius * std::cos(end * Radians_Per_Degree), y + radius * std::sin(end * Radians_Per_Degree)});
  write_polyline(points, false, colour, pen_width(thickness, false), layer, z);
}

void TDxf_Reader::read_text(const TDxfEntity& entity) {
  std::int64_t layer = 0;
  TColor colour = UseOneColor ? OneColor : DefaultColor;
  std::string text;
  double ix = 0, iy = 0, ax = 0, ay = 0, height = 0, rotation = 0;
  bool have_text = false, have_ix = false, have_iy = false, have_ax = false, have_ay = false, have_height = false,
       have_rotation = false;
  std::int32_t horizontal = 0, vertical = 0;
  for (const TDxfGroup& g : entity.Groups) {
    if (m_abort) break;
    switch (g.Code) {
      case 1: text = g.Text(); have_text = true; break;
      case 8: layer = AddLayer(g.Text()); break;
      case 10: ix = Get_Real(g); have_ix = true; break;
      case 20: iy = Get_Real(g); have_iy = true; break;
      case 11: ax = Get_Real(g); have_ax = true; break;
      case 21: ay = Get_Real(g); have_ay = true; break;
      case 40: height = Get_Real(g); have_height = true; break;
      case 50: rotation = Get_Real(g); have_rotation = true; break;
      case 62: colour = Get_Color(g); break;
      case 72: horizontal = Get_Integer(g); break;
      case 73: vertical = Get_Integer(g); break;
      default: break;
    }
  }
  if (m_abort || !have_text || !have_ix || !have_iy || !have_height) return;
  // DXF turns counterclockwise from east, the plot's directions clockwise from north. Rotation 0
  // therefore becomes 90, and rotation 30 becomes 60.
  double x = ix, y = iy, direction = 90;
  if (have_rotation) {
    direction = 90 - rotation;
  } else if (have_ax && have_ay) {
    // Aligned text without a rotation stands at its alignment point and runs
    // in the ordinary direction.
    x = ax;
    y = ay;
  }
  // Text that would read upside down is turned by half a circle. Left and right justification
  // change places so that it still covers the same stretch from its anchor: rotation 135 gives
  // -45, then 135, and left becomes right. Centred text needs no change.
  if (direction > -180 && direction < 0) {
    direction += 180;
    if (horizontal == 0) horizontal = 2;
    else if (horizontal == 2) horizontal = 0;
  }
  // DXF counts baseline 0, bottom 1, middle 2 and top 3; the plot counts top 0, middle 1 and
  // bottom 2. Baseline and bottom both end up as 2.
  const std::int32_t vertical_position = vertical <= 1 ? 2 : vertical == 2 ? 1 : 0;
  // Group 40 is the height of the capitals, as CAD programs draw the text
  // and as the DXF export writes it; the plot's size is the font's em
  // height, of which the capitals are a share that the font gives.
  const double size = height / (S2D->OVSurface ? S2D->OVSurface->Capital_Share(S2D->Font.name) : 0.5);
  S2D->save_txt(layer, x, y, direction, size, horizontal, vertical_position, colour, false, clWhite, text);
}

void TDxf_Reader::read_mtext(const TDxfEntity& entity) {
  std::int64_t layer = 0;
  TColor colour = UseOneColor ? OneColor : DefaultColor;
  std::string text;
  double ix = 0, iy = 0, ux = 0, uy = 0, height = 0, rotation = 0;
  bool have_ix = false, have_iy = false, have_ux = false, have_uy = false, have_height = false, have_rotation = false;
  std::int32_t attachment = 1;
  for (const TDxfGroup& g : entity.Groups) {
    if (m_abort) break;
    switch (g.Code) {
      // Long text comes in pieces, groups 3 and then the last one in group 1, so each is appended
      // in file order.
      case 1:
      case 3:
      {
        // Chunks are at most 255 characters, the whole text 4,095; the excess is dropped.
        const std::string chunk = g.Text();
        text.append(chunk, 0, utf8_end(chunk, 0, 255));
        text.resize(utf8_end(text, 0, 4095));
        break;
      }
      case 8: layer = AddLayer(g.Text()); break;
      case 10: ix = Get_Real(g); have_ix = true; break;
      case 20: iy = Get_Real(g); have_iy = true; break;
      case 11: ux = Get_Real(g); have_ux = true; break;
      case 21: uy = Get_Real(g); have_uy = true; break;
      case 40: height = Get_Real(g); have_height = true; break;
      case 50: rotation = Get_Real(g); have_rotation = true; break;
      case 62: colour = Get_Color(g); break;
      case 71: attachment = Get_Integer(g); break;
      default: break;
    }
  }
  if (m_abort || text.empty() || !have_ix || !have_iy || !have_height) return;
  double direction = 90;
  // The offset from one line of text to the next, at first one height straight down.
  xy_type step{0, -height};
  if (have_ux && have_uy) {
    direction = Azimuth_From_Delta(ux, uy);
    // This is the direction vector turned a quarter clockwise: (1, 0) gives (0, -height), the line
    // below. A direction vector takes precedence over the rotation of group 50.
    step = {uy * height, -ux * height};
  } else {
    if (have_rotation) direction = 90 - rotation;
    if (direction > -180 && direction < 0) {
      direction += 180;
      if (attachment >= 1 && attachment <= 3) attachment += 6;
      else if (attachment >= 7 && attachment <= 9) attachment -= 6;
    }
    // Directions 0 and 90 are set apart so that the step has exact zeros and lines do not drift by
    // rounding. At direction 60 the step is (0.5, -0.87) times the height.
    if (direction == 0) step = {height, 0};
    else if (direction == 90) step = {0, -height};
    else step = {std::cos(direction * Radians_Per_Degree) * height, -std::sin(direction * Radians_Per_Degree) * height};
  }
  // Attachment points are numbered 1 to 9 in rows from the top left: the column gives the
  // horizontal code and the row the vertical one, so 6 means horizontal 2 and vertical 1.
  const std::int32_t horizontal = (attachment == 1 || attachment == 4 || attachment == 7) ? 0
                                  : (attachment == 2 || attachment == 5 || attachment == 8) ? 1
                                                                                            : 2;
  const std::int32_t vertical = (attachment >= 1 && attachment <= 3) ? 0 : (attachment >= 4 && attachment <= 6) ? 1 : 2;
  xy_type at{ix, iy};
  std::size_t from = 0;
  // Each pass takes the text up to the next paragraph mark "\P", or 255 characters when no mark
  // comes sooner. next lies beyond from in both cases, so the loop ends.
  while (from < text.size()) {
    std::size_t cut = text.find("\\P", from);
    const std::size_t limit = utf8_end(text, from, 255);
    std::size_t next = 0;
    if (cut != std::string::npos && cut < limit) {
      next = cut + 2;
    } else {
      cut = limit;
      next = limit;
    }
    const std::string line = text.substr(from, cut - from);
    // An empty line draws nothing but still takes its step: in "A\P\PB" the B stands two steps
    // from the A.
    if (!line.empty()) S2D->save_txt(layer, at.x, at.y, direction, height, horizontal, vertical, colour, false, clWhite, line);
    at = {at.x + step.x, at.y + step.y};
    from = next;
  }
}

void TDxf_Reader::read_solid(const TDxfEntity& entity) {
  std::int64_t layer = 0;
  TColor colour = UseOneColor ? OneColor : DefaultColor;
  double v[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  bool have[8] = {false, false, false, false, false, false, false, false};
  // Unlike a bad number in the other entities, an unreadable corner costs only this solid; m_abort
  // stays as it was and reading goes on.
  bool unreadable = false;
  auto corner = [&](const TDxfGroup& g, int index, bool first_only) {
    if (first_only && have[index]) return;
    double value = 0;
    if (!g.Real(value)) {
      unreadable = true;
      return;
    }
    v[index] = value;
    have[index] = true;
  };
  for (const TDxfGroup& g : entity.Groups) {
    if (m_abort) break;
    switch (g.Code) {
      case 8: layer = AddLayer(g.Text()); break;
      case 10: corner(g, 0, true); break;
      case 20: corner(g, 1, true); break;
      case 11: corner(g, 2, true); break;
      case 21: corner(g, 3, true); break;
      case 12: corner(g, 4, false); break;
      case 22: corner(g, 5, false); break;
      case 13: corner(g, 6, false); break;
      case 23: corner(g, 7, false); break;
      case 62: colour = Get_Color(g); break;
      default: break;
    }
  }
  // All eight values are required, so a triangle has to repeat its third corner as the fourth.
  if (m_abort || unreadable || !std::all_of(std::begin(have), std::end(have), [](bool b) { return b; })) return;
  // A SOLID gives its last two corners crosswise, so the quad takes the fourth before the third.
  // Corners (0, 0), (1, 0), (0, 1), (1, 1) are saved as (0, 0), (1, 0), (1, 1), (0, 1), which goes
  // round the outline.
  if (std::fabs(v[4] - v[6]) <= 1E-7 && std::fabs(v[5] - v[7]) <= 1E-7)
    S2D->save_triangle_fill(v[0], v[1], v[2], v[3], v[4], v[5], colour, layer);
  else
    S2D->save_quad_fill(v[0], v[1], v[2], v[3], v[6], v[7], v[4], v[5], colour, layer);
}

void TDxf_Reader::unknown_entity(const TDxfEntity& entity) {
  // Counted before the warnings are looked at, so the closing report also covers kinds passed over
  // in silence.
  ++Skipped_Entities[Upper_Case(entity.Name)];
  if (!show_warnings) return;
  const std::string message = "This program does not recognize " + entity.Name +
                              "'s.\r\nIt only can read LINE, POLYLINE, LWPOLYLINE, ARC, CIRCLE, MTEXT and TEXT "
                              "entities.\r\n\r\nAbort, Ignore or Ignore All?";
  // Without a handler to ask, the entity is ignored and the message goes to the log, so an
  // unattended import runs on.
  const TUnknownEntityAnswer answer = OnUnknownEntity ? OnUnknownEntity(message) : TUnknownEntityAnswer::Ignore;
  if (!OnUnknownEntity) Zardoz_Log_Line(message);
  if (answer == TUnknownEntityAnswer::Abort) {
    // The entity's name and line go into the same fields as a number failure, and Process_DXF
    // words the message from them.
    m_failure = TFailure::Other;
    m_failed_line = entity.Line;
    m_failed_value = entity.Name;
    m_abort = true;
  } else if (answer == TUnknownEntityAnswer::IgnoreAll) {
    show_warnings = false;
  }
}

// With the warnings off, or answered with Ignore All, what was left out of
// the plot would otherwise go unsaid.
void TDxf_Reader::report_skipped_entities() const {
  if (Skipped_Entities.empty()) return;
  std::int64_t total = 0;
  std::string kinds;
  for (const auto& [kind, count] : Skipped_Entities) {
    total += count;
    kinds += (kinds.empty() ? "" : ", ") + kind + " (" + Integer_To_Grouped_Text(count) + ")";
  }
  // Two HATCH entities give "2 entities that a plot does not take passed over: HATCH (2)."
  Zardoz_Show_Passed_Over(Integer_To_Grouped_Text(total) + (total == 1 ? " entity" : " entities") +
                          " that a plot does not take passed over: " + kinds + ".");
}

bool TDxf_Reader::Process_DXF() {
  if (!m_reader || m_reader->Line_Count() == 0) {
    Zardoz_Error(src_name + " is empty or not open.");
    m_abort = true;
    return false;
  }
  // The plot has to exist before the loop, since the entity methods and AddLayer write straight
  // into it.
  S2D = std::make_unique<S2D_Object>(scUnknown, true, "");
  Skipped_Entities.clear();
  TDxfEntity entity;
  std::size_t next_report = 1000;
  bool cancelled = false;
  // m_abort is tested first, so no further entity is fetched after a failure or a cancel.
  while (!m_abort && m_reader->Next(entity)) {
    if (entity.Is("LINE")) read_line(entity);
    else if (entity.Is("POLYLINE")) read_polyline(entity);
    else if (entity.Is("LWPOLYLINE")) read_lwpolyline(entity);
    else if (entity.Is("VERTEX")) read_vertex(entity);
    else if (entity.Is("SEQEND")) read_seqend();
    else if (entity.Is("TEXT")) read_text(entity);
    else if (entity.Is("MTEXT")) read_mtext(entity);
    else if (entity.Is("CIRCLE")) read_circle(entity);
    else if (entity.Is("ARC")) read_arc(entity);
    else if (entity.Is("SOLID")) read_solid(entity);
    else unknown_entity(entity);
    if (Zardoz_Cancelled) {
      // Kept apart from m_abort, which also stands for failures, so that a cancel can leave below
      // without an error message.
      cancelled = true;
      m_abort = true;
    }
    const std::size_t lines = m_reader->Lines_Read();
    if (lines >= next_report) {
      Zardoz_Show_Line("Line = " + Integer_To_Grouped_Text(static_cast<long long>(lines - lines % 1000)));
      Zardoz_Progress(static_cast<double>(lines), static_cast<double>(m_reader->Line_Count()));
      next_report = lines - lines % 1000 + 1000;
    }
  }
  // These steps come before the returns below, so a plot read only in part also gets its header
  // and its report of skipped entities.
  S2D->Update_Header();
  report_skipped_entities();
  if (!Zardoz_Get_Batch_Mode()) S2D->SetCoordinates();
  // A cancel is told by the command run ("Aborted"); what was read stays.
  if (cancelled) return false;
  // The entity reader's own reason for stopping is told first and hides a failure recorded in
  // m_failure.
  if (m_reader->Stop() != TDxfStop::None) {
    Zardoz_Error(src_name + ": " + m_reader->Stop_Text());
    return false;
  }
  if (m_abort) {
    switch (m_failure) {
      case TFailure::Real:
        Zardoz_Error(Format_Text("Invalid real number on line %d: %s", static_cast<int>(m_failed_line),
                                 m_failed_value.c_str()));
        break;
      case TFailure::Integer:
        Zardoz_Error(Format_Text("Invalid Integer on line %d: %s", static_cast<int>(m_failed_line),
                                 m_failed_value.c_str()));
        break;
      default:
        // Reached when the user answered Abort to an unknown entity, so it is reported as
        // information and not as an error.
        Report_Run_Information(Format_Text("Invalid %d: %s", static_cast<int>(m_failed_line), m_failed_value.c_str()));
        break;
    }
    return false;
  }
  // A file that gave nothing is no plot: saved, it would replace the user's
  // plot file with an empty one.
  if (S2D->Count() == 0) {
    // The message separates a drawing whose entities cannot be used from a file without an
    // ENTITIES section.
    Zardoz_Error(m_reader->Entities_Section_Found()
                     ? src_name + " holds no entities that can be drawn (LINE, POLYLINE, LWPOLYLINE, ARC, CIRCLE, "
                                  "MTEXT, TEXT or SOLID)."
                     : src_name + " holds no ENTITIES section: it is no DXF drawing, or it is damaged.");
    return false;
  }
  return true;
}

}  // namespace plot_dxf
