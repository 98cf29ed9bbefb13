#include "plot2d_exchange/dxf_plot_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "core/angles.h"
#include "core/drawing_attributes.h"
#include "core/dxf_text.h"
#include "core/errors/ov_error.h"
#include "core/format_text.h"
#include "core/message_boxes.h"
#include "core/program_variables.h"
#include "core/zardoz.h"
#include "plot2d/s2d_object.h"

namespace plot_dxf {

namespace {

std::string dxf_trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::string dxf_upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string dxf_grouped(std::size_t value) {
  std::string digits = std::to_string(value);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
  return digits;
}

// A coordinate, size or angle: a finite number written with ".".
bool dxf_real(const std::string& value, double& result) {
  return Dxf_Whole_Real(dxf_trim(value), result);
}

LType dxf_line_type(TColor colour, std::int32_t width) {
  LType line_type;
  line_type.style = psSolid;
  line_type.width = width;
  line_type.color = colour;
  return line_type;
}

}  // namespace

TColor Map_ACI_Color(const std::string& value, TColor default_color) {
  std::int32_t i = 0;
  if (!Dxf_Whole_Integer(dxf_trim(value), i)) return default_color;
  return Dxf_Index_Color(i, default_color);
}

TDxf_Reader::TDxf_Reader() {
  DXFLayers = GetVarBool("DXF_IMPORT", "DXF_LAYERS", false);
  DefaultColor = static_cast<TColor>(GetVarInt("DXF_IMPORT", "DEFAULT_COLOR", 0));
  UseOneColor = GetVarBool("DXF_IMPORT", "ONE_COLOR", false);
  OneColor = static_cast<TColor>(GetVarInt("DXF_IMPORT", "ALL_COLOR", 0));
}

TDxf_Reader::~TDxf_Reader() = default;

bool TDxf_Reader::Open_DXF(const std::string& name) {
  src_name = name;
  try {
    m_lines = Dxf_Read_Lines(name);
  } catch (const std::exception&) {
    Zardoz_Error("Unable to open [" + name + "]");
    m_abort = true;
    src_open = false;
    return false;
  }
  src_open = true;
  Zardoz_Show_Line("Opening " + name);
  return true;
}

void TDxf_Reader::Close_DXF() {
  if (!src_open) return;
  src_open = false;
  m_lines.clear();
  Zardoz_Show_Line("Done reading " + src_name + " ...");
}

void TDxf_Reader::Read_Item() {
  // After an abort the item that caused it stays current for the report.
  if (m_abort) return;
  if (line_num >= m_lines.size()) {
    curr_code = 0;
    curr_value = "EOF";
    return;
  }
  std::int32_t code = 0;
  if (line_num + 1 >= m_lines.size() || !Dxf_Whole_Integer(dxf_trim(m_lines[line_num]), code)) {
    Zardoz_Error(Format_Text("Invalid or missing DXF Group Code on line %d", static_cast<int>(line_num + 1)));
    m_failure = TFailure::Other;
    m_abort = true;
    return;
  }
  curr_code = code;
  curr_value = m_lines[line_num + 1];
  line_num += 2;
}

bool TDxf_Reader::at_entity_end() const { return m_abort || line_num >= m_lines.size() || curr_code == 0; }

double TDxf_Reader::Get_Real() {
  double value = 0;
  if (!dxf_real(curr_value, value)) {
    if (m_failure == TFailure::None) m_failure = TFailure::Real;
    m_abort = true;
    return 0;
  }
  return value;
}

std::int32_t TDxf_Reader::Get_Integer() {
  std::int32_t value = 0;
  if (!Dxf_Whole_Integer(dxf_trim(curr_value), value)) {
    if (m_failure == TFailure::None) m_failure = TFailure::Integer;
    m_abort = true;
    return 0;
  }
  return value;
}

TColor TDxf_Reader::Get_Color() { return UseOneColor ? OneColor : Map_ACI_Color(curr_value, DefaultColor); }

std::int32_t TDxf_Reader::pen_width(double w, bool capped) const {
  std::int32_t p = static_cast<std::int32_t>(std::nearbyint(Screen_Pixels_Per_Inch * w / 8));
  if (capped) p = std::min(p, 3);
  return p <= 0 ? 0 : p + 1;
}

std::int64_t TDxf_Reader::AddLayer(const std::string& name) {
  const std::string key = dxf_upper(dxf_trim(name));
  if (!DXFLayers || key == "0" || key == "DEFAULT") return 0;
  for (std::size_t i = 0; i < LayerList.size(); ++i)
    if (LayerList[i] == key) return LayerNums[i];
  const std::int64_t id = S2D->save_layer(dxf_trim(name), true, false, -1);
  LayerList.push_back(key);
  LayerNums.push_back(id);
  return id;
}

void TDxf_Reader::write_polyline(std::vector<xy_type> points, bool closed, TColor colour, std::int32_t width,
                                 std::int64_t layer, double z) {
  if (points.size() < 2) return;
  const LType line_type = dxf_line_type(colour, width);
  if (closed) points.push_back(points.front());
  for (const xy_type& p : points) S2D->XyList.Add(p);
  if (closed)
    S2D->save_polyfill(layer, false, clWhite, true, line_type, false, 0, line_type, 1, 100, true);
  else
    S2D->save_polyline(layer, line_type, "", clBlack, 1, false, clWhite, 1000, z, 0, plNone, 1, 1000, 1, clBlack, true);
}

void TDxf_Reader::write_circle(double x, double y, double radius, TColor colour, std::int64_t layer) {
  S2D->save_circle(layer, x, y, radius, true, colour, true, dxf_line_type(colour, 0), true);
}

void TDxf_Reader::read_line() {
  std::int64_t layer = 0;
  TColor colour = UseOneColor ? OneColor : DefaultColor;
  double v[4] = {0, 0, 0, 0};
  bool have[4] = {false, false, false, false};
  for (Read_Item(); !at_entity_end(); Read_Item()) {
    switch (curr_code) {
      case 8: layer = AddLayer(curr_value); break;
      case 10: v[0] = Get_Real(); have[0] = true; break;
      case 20: v[1] = Get_Real(); have[1] = true; break;
      case 11: v[2] = Get_Real(); have[2] = true; break;
      case 21: v[3] = Get_Real(); have[3] = true; break;
      case 62: colour = Get_Color(); break;
      default: break;
    }
  }
  if (m_abort || !(have[0] && have[1] && have[2] && have[3])) return;
  if (std::fabs(v[0] - v[2]) <= 1E-7 && std::fabs(v[1] - v[3]) <= 1E-7) return;
  S2D->Save_Line(layer, dxf_line_type(colour, 0), v[0], v[1], v[2], v[3], true);
}

void TDxf_Reader::read_polyline() {
  std::int64_t layer = 0;
  TColor colour = UseOneColor ? OneColor : DefaultColor;
  double width = 0;
  std::int32_t flags = 0;
  for (Read_Item(); !at_entity_end(); Read_Item()) {
    switch (curr_code) {
      case 8: layer = AddLayer(curr_value); break;
      case 40:
      case 41: width = Get_Real(); break;
      case 62: colour = Get_Color(); break;
      case 70: flags = Get_Integer(); break;
      default: break;
    }
  }
  pline_open = true;
  pline_closed = (flags & 1) != 0 || (flags & 64) != 0;
  pline_first_pending = pline_closed;
  pline_width = width;
  pline_color = colour;
  pline_layer = layer;
  pline_points.clear();
  PCircle = false;
}

void TDxf_Reader::read_vertex() {
  double x = 0, y = 0;
  bool have_x = false, have_y = false;
  std::int32_t flags = 0;
  for (Read_Item(); !at_entity_end(); Read_Item()) {
    if (!pline_open) continue;
    switch (curr_code) {
      case 10: x = Get_Real(); have_x = true; break;
      case 20: y = Get_Real(); have_y = true; break;
      case 42: PCircle = true; break;
      case 70: flags = Get_Integer(); break;
      default: break;
    }
  }
  if (!pline_open || m_abort || !have_x || !have_y || flags == 128) return;
  pline_points.push_back({x, y});
  if (pline_first_pending) {
    pline_first = {x, y};
    pline_first_pending = false;
  }
}

void TDxf_Reader::read_seqend() {
  for (Read_Item(); !at_entity_end(); Read_Item()) {
  }
  if (!pline_open) return;
  pline_open = false;
  const std::vector<xy_type> points = std::move(pline_points);
  pline_points.clear();
  if (PCircle && points.size() == 2 && std::fabs(points[0].y - points[1].y) <= 1E-7 &&
      std::fabs(std::fabs(points[1].x - points[0].x) - pline_width) < 1) {
    write_circle((points[0].x + points[1].x) / 2, points[0].y, pline_width, pline_color, pline_layer);
    return;
  }
  write_polyline(points, pline_closed, pline_color, pen_width(pline_width, true), pline_layer, 0);
}

void TDxf_Reader::read_lwpolyline() {
  std::int64_t layer = 0;
  TColor colour = UseOneColor ? OneColor : DefaultColor;
  double width = 0, constant_width = 0;
  std::int32_t flags = 0;
  std::vector<double> xs, ys;
  for (Read_Item(); !at_entity_end(); Read_Item()) {
    switch (curr_code) {
      case 8: layer = AddLayer(curr_value); break;
      case 10: xs.push_back(Get_Real()); break;
      case 20: ys.push_back(Get_Real()); break;
      case 40:
      case 41: width = Get_Real(); break;
      case 43: constant_width = Get_Real(); break;
      case 62: colour = Get_Color(); break;
      case 70: flags = Get_Integer(); break;
      default: break;
    }
  }
  if (m_abort) return;
  std::vector<xy_type> points;
  for (std::size_t i = 0; i < std::min(xs.size(), ys.size()); ++i) points.push_back({xs[i], ys[i]});
  if (flags == 1 && points.size() == 2 && std::fabs(points[0].y - points[1].y) <= 1E-7 &&
      std::fabs(std::fabs(points[1].x - points[0].x) - constant_width) < 1) {
    write_circle((points[0].x + points[1].x) / 2, points[0].y, constant_width, colour, layer);
    return;
  }
  write_polyline(points, (flags & 1) != 0, colour, pen_width(width, true), layer, 0);
}

void TDxf_Reader::read_circle() {
  std::int64_t layer = 0;
  TColor colour = UseOneColor ? OneColor : DefaultColor;
  double x = 0, y = 0, radius = 0, thickness = 0;
  bool have_x = false, have_y = false;
  for (Read_Item(); !at_entity_end(); Read_Item()) {
    switch (curr_code) {
      case 8: layer = AddLayer(curr_value); break;
      case 10: if (!have_x) { x = Get_Real(); have_x = true; } break;
      case 20: if (!have_y) { y = Get_Real(); have_y = true; } break;
      case 39: thickness = Get_Real(); break;
      case 40: radius = std::fabs(Get_Real()); break;
      case 62: colour = Get_Color(); break;
      default: break;
    }
  }
  if (m_abort || !have_x || !have_y || !(radius > 0)) return;
  S2D->save_circle(layer, x, y, radius, false, colour, true, dxf_line_type(colour, pen_width(thickness, false)), true);
}

void TDxf_Reader::read_arc() {
  std::int64_t layer = 0;
  TColor colour = UseOneColor ? OneColor : DefaultColor;
  double x = 0, y = 0, z = 0, radius = 0, thickness = 0, start = -1, end = -1;
  bool have_x = false, have_y = false;
  for (Read_Item(); !at_entity_end(); Read_Item()) {
    switch (curr_code) {
      case 8: layer = AddLayer(curr_value); break;
      case 10: if (!have_x) { x = Get_Real(); have_x = true; } break;
      case 20: if (!have_y) { y = Get_Real(); have_y = true; } break;
      case 30: z = Get_Real(); break;
      case 39: thickness = Get_Real(); break;
      case 40: radius = std::fabs(Get_Real()); break;
      case 50: start = Get_Real(); break;
      case 51: end = Get_Real(); break;
      case 62: colour = Get_Color(); break;
      default: break;
    }
  }
  if (m_abort || !have_x || !have_y || !(radius > 0) || start < 0 || end < 0) return;
  while (end < start) end += 360;
  std::vector<xy_type> points;
  for (double a = start; a < end; a += 1)
    points.push_back({x + radius * std::cos(a * Radians_Per_Degree), y + radius * std::sin(a * Radians_Per_Degree)});
  points.push_back({x + radius * std::cos(end * Radians_Per_Degree), y + radius * std::sin(end * Radians_Per_Degree)});
  write_polyline(points, false, colour, pen_width(thickness, false), layer, z);
}

void TDxf_Reader::read_text() {
  std::int64_t layer = 0;
  TColor colour = UseOneColor ? OneColor : DefaultColor;
  std::string text;
  double ix = 0, iy = 0, ax = 0, ay = 0, height = 0, rotation = 0;
  bool have_text = false, have_ix = false, have_iy = false, have_ax = false, have_ay = false, have_height = false,
       have_rotation = false;
  std::int32_t horizontal = 0, vertical = 0;
  for (Read_Item(); !at_entity_end(); Read_Item()) {
    switch (curr_code) {
      case 1: text = curr_value; have_text = true; break;
      case 8: layer = AddLayer(curr_value); break;
      case 10: ix = Get_Real(); have_ix = true; break;
      case 20: iy = Get_Real(); have_iy = true; break;
      case 11: ax = Get_Real(); have_ax = true; break;
      case 21: ay = Get_Real(); have_ay = true; break;
      case 40: height = Get_Real(); have_height = true; break;
      case 50: rotation = Get_Real(); have_rotation = true; break;
      case 62: colour = Get_Color(); break;
      case 72: horizontal = Get_Integer(); break;
      case 73: vertical = Get_Integer(); break;
      default: break;
    }
  }
  if (m_abort || !have_text || !have_ix || !have_iy || !have_height) return;
  double x = ix, y = iy, direction = 90;
  if (have_rotation) {
    direction = 90 - rotation;
  } else if (have_ax && have_ay) {
    // Aligned text without a rotation stands at its alignment point and runs
    // in the ordinary direction.
    x = ax;
    y = ay;
  }
  if (direction > -180 && direction < 0) {
    direction += 180;
    if (horizontal == 0) horizontal = 2;
    else if (horizontal == 2) horizontal = 0;
  }
  const std::int32_t vertical_position = vertical <= 1 ? 2 : vertical == 2 ? 1 : 0;
  S2D->save_txt(layer, x, y, direction, 2 * height, horizontal, vertical_position, colour, false, clWhite, text);
}

void TDxf_Reader::read_mtext() {
  std::int64_t layer = 0;
  TColor colour = UseOneColor ? OneColor : DefaultColor;
  std::string text;
  double ix = 0, iy = 0, ux = 0, uy = 0, height = 0, rotation = 0;
  bool have_ix = false, have_iy = false, have_ux = false, have_uy = false, have_height = false, have_rotation = false;
  std::int32_t attachment = 1;
  for (Read_Item(); !at_entity_end(); Read_Item()) {
    switch (curr_code) {
      case 1:
      case 3:
        // Chunks are at most 255 characters, the whole text 4,095; the excess is dropped.
        text += curr_value.substr(0, 255);
        if (text.size() > 4095) text.resize(4095);
        break;
      case 8: layer = AddLayer(curr_value); break;
      case 10: ix = Get_Real(); have_ix = true; break;
      case 20: iy = Get_Real(); have_iy = true; break;
      case 11: ux = Get_Real(); have_ux = true; break;
      case 21: uy = Get_Real(); have_uy = true; break;
      case 40: height = Get_Real(); have_height = true; break;
      case 50: rotation = Get_Real(); have_rotation = true; break;
      case 62: colour = Get_Color(); break;
      case 71: attachment = Get_Integer(); break;
      default: break;
    }
  }
  if (m_abort || text.empty() || !have_ix || !have_iy || !have_height) return;
  double direction = 90;
  xy_type step{0, -height};
  if (have_ux && have_uy) {
    direction = Azimuth_From_Delta(ux, uy);
    step = {uy * height, -ux * height};
  } else {
    if (have_rotation) direction = 90 - rotation;
    if (direction > -180 && direction < 0) {
      direction += 180;
      if (attachment >= 1 && attachment <= 3) attachment += 6;
      else if (attachment >= 7 && attachment <= 9) attachment -= 6;
    }
    if (direction == 0) step = {height, 0};
    else if (direction == 90) step = {0, -height};
    else step = {std::cos(direction * Radians_Per_Degree) * height, -std::sin(direction * Radians_Per_Degree) * height};
  }
  const std::int32_t horizontal = (attachment == 1 || attachment == 4 || attachment == 7) ? 0
                                  : (attachment == 2 || attachment == 5 || attachment == 8) ? 1
                                                                                            : 2;
  const std::int32_t vertical = (attachment >= 1 && attachment <= 3) ? 0 : (attachment >= 4 && attachment <= 6) ? 1 : 2;
  xy_type at{ix, iy};
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t cut = text.find("\\P", from);
    const std::size_t limit = std::min(text.size(), from + 255);
    std::size_t next = 0;
    if (cut != std::string::npos && cut < limit) {
      next = cut + 2;
    } else {
      cut = limit;
      next = limit;
    }
    const std::string line = text.substr(from, cut - from);
    if (!line.empty()) S2D->save_txt(layer, at.x, at.y, direction, height, horizontal, vertical, colour, false, clWhite, line);
    at = {at.x + step.x, at.y + step.y};
    from = next;
  }
}

void TDxf_Reader::read_solid() {
  std::int64_t layer = 0;
  TColor colour = UseOneColor ? OneColor : DefaultColor;
  double v[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  bool have[8] = {false, false, false, false, false, false, false, false};
  bool unreadable = false;
  auto corner = [&](int index, bool first_only) {
    if (first_only && have[index]) return;
    double value = 0;
    if (!dxf_real(curr_value, value)) {
      unreadable = true;
      return;
    }
    v[index] = value;
    have[index] = true;
  };
  for (Read_Item(); !at_entity_end(); Read_Item()) {
    switch (curr_code) {
      case 8: layer = AddLayer(curr_value); break;
      case 10: corner(0, true); break;
      case 20: corner(1, true); break;
      case 11: corner(2, true); break;
      case 21: corner(3, true); break;
      case 12: corner(4, false); break;
      case 22: corner(5, false); break;
      case 13: corner(6, false); break;
      case 23: corner(7, false); break;
      case 62: colour = Get_Color(); break;
      default: break;
    }
  }
  if (m_abort || unreadable || !std::all_of(std::begin(have), std::end(have), [](bool b) { return b; })) return;
  if (std::fabs(v[4] - v[6]) <= 1E-7 && std::fabs(v[5] - v[7]) <= 1E-7)
    S2D->save_triangle_fill(v[0], v[1], v[2], v[3], v[4], v[5], colour, layer);
  else
    S2D->save_quad_fill(v[0], v[1], v[2], v[3], v[6], v[7], v[4], v[5], colour, layer);
}

bool TDxf_Reader::Process_DXF() {
  show_warnings = GetVarBool("DXF_IMPORT", "SHOW_WARNINGS", true);
  if (!src_open || m_lines.empty()) {
    Zardoz_Error(src_name + " is empty or not open.");
    m_abort = true;
    return false;
  }
  S2D = std::make_unique<S2D_Object>(scUnknown, true, "");
  Read_Item();
  while (!m_abort && line_num <= m_lines.size() && dxf_upper(dxf_trim(curr_value)) != "EOF") {
    const std::string name = dxf_upper(dxf_trim(curr_value));
    if (curr_code == 2 && name == "ENTITIES") {
      in_ent = true;
      Read_Item();
    } else if (!in_ent || curr_code != 0) {
      Read_Item();
    } else if (name == "ENDSEC") {
      in_ent = false;
      Read_Item();
    } else if (name == "LINE") {
      read_line();
    } else if (name == "POLYLINE") {
      read_polyline();
    } else if (name == "LWPOLYLINE") {
      read_lwpolyline();
    } else if (name == "VERTEX") {
      read_vertex();
    } else if (name == "SEQEND") {
      read_seqend();
    } else if (name == "TEXT") {
      read_text();
    } else if (name == "MTEXT") {
      read_mtext();
    } else if (name == "CIRCLE") {
      read_circle();
    } else if (name == "ARC") {
      read_arc();
    } else if (name == "SOLID") {
      read_solid();
    } else {
      if (show_warnings) {
        const std::string message = "This program does not recognize " + dxf_trim(curr_value) +
                                    "'s.\r\nIt only can read LINE, POLYLINE, LWPOLYLINE, ARC, CIRCLE, MTEXT and TEXT "
                                    "entities.\r\n\r\nAbort, Ignore or Ignore All?";
        const TUnknownEntityAnswer answer =
            OnUnknownEntity ? OnUnknownEntity(message) : TUnknownEntityAnswer::Ignore;
        if (!OnUnknownEntity) Zardoz_Log_Line(message);
        if (answer == TUnknownEntityAnswer::Abort) {
          m_failure = TFailure::Other;
          m_abort = true;
        } else if (answer == TUnknownEntityAnswer::IgnoreAll) {
          show_warnings = false;
        }
      }
      if (!m_abort) Read_Item();
    }
    if (Zardoz_Cancelled) {
      if (m_failure == TFailure::None) m_failure = TFailure::Other;
      m_abort = true;
    }
    if (line_num % 1000 == 0 && line_num > 0) Zardoz_Show_Line("Line = " + dxf_grouped(line_num));
    if (line_num >= m_lines.size() && curr_code != 0) break;
  }
  S2D->Update_Header();
  if (!Zardoz_Get_Batch_Mode()) S2D->SetCoordinates();
  if (!m_abort) return true;
  const std::string value = dxf_trim(curr_value);
  switch (m_failure) {
    case TFailure::Real:
      Zardoz_Error(Format_Text("Invalid real number on line %d: %s", static_cast<int>(line_num), value.c_str()));
      break;
    case TFailure::Integer:
      Zardoz_Error(Format_Text("Invalid Integer on line %d: %s", static_cast<int>(line_num), value.c_str()));
      break;
    default:
      ShowMessage(Format_Text("Invalid %d: %s", static_cast<int>(line_num), value.c_str()));
      break;
  }
  return false;
}

}  // namespace plot_dxf
