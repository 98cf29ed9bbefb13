#include "import_export/conversions/map_digitizer.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "core/angles.h"
#include "core/format_settings.h"
#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "datasheet/super_grid.h"
#include "platform/text_lines.h"
#include "plot2d/poly_to_tri.h"

namespace {

constexpr std::int32_t label_col = 2;
// The widest row: a line with elevations ends in column 8.
constexpr std::int32_t last_col = 8;

std::string calibration_prompt(int number, const xy_type& point) {
  return "3-Point Calibration: Click on calibration point #" + std::to_string(number) + " ( X = " +
         Real_To_Text(6, point.x) + " , Y = " + Real_To_Text(6, point.y) + " )";
}

double distance(const xy_type& a, const xy_type& b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

TMapDigitizer::TMapDigitizer(TSuperGrid& sheet, IDigitizerCanvas& canvas) : m_sheet(sheet), m_canvas(canvas) {
  m_row = m_sheet.First_Data_Row();
  Define_Columns();
}

void TMapDigitizer::Set_Picture_Size(int width, int height) {
  m_width = std::max(width, 0);
  m_height = std::max(height, 0);
}

void TMapDigitizer::Set_Mode(TCrtMode mode) {
  m_mode = mode;
  const auto& g = Calibration.global;
  switch (mode) {
    case Not_Ready_Mode:
    case Ready_Mode: m_prompt.clear(); break;
    case Calibrate_1_Mode: m_prompt = calibration_prompt(1, g[0]); break;
    case Calibrate_2_Mode: m_prompt = calibration_prompt(2, g[1]); break;
    case Calibrate_3_Mode: m_prompt = calibration_prompt(3, g[2]); break;
    case Point_Mode: m_prompt = "Point Mode: Click on a point."; break;
    case Line_Mode: m_prompt = "Line Mode: Click on a point at the start of a line segment."; break;
    case PolyLine_Mode: m_prompt = "Polyline Mode: Click on a point at the start of the polyline."; break;
    case Polygon_Mode: m_prompt = "Polygon Mode: Click on a point along the polygon."; break;
  }
  // A polyline or polygon left half drawn by a change of mode is dropped.
  m_stop_panel_shown = false;
  m_polygon.clear();
  m_length = 0;
  m_first_point = true;
}

void TMapDigitizer::Define_Columns() {
  const bool z = Output.include_z;
  m_point_x = 3, m_point_y = 4, m_point_z = 5;
  m_line_x1 = 3, m_line_y1 = 4, m_line_z1 = 5;
  m_line_x2 = z ? 6 : 5, m_line_y2 = z ? 7 : 6, m_line_z2 = 8;
  m_value_col = 3;
  if (m_sheet.ColCount() <= last_col) m_sheet.Set_ColCount(last_col + 1);
}

xy_type TMapDigitizer::Picture_To_Map(double px, double py) const {
  const TDigitizerCalibration& c = Calibration;
  if (c.calibration_type == 3) {
    const double dx = px - c.local[0].X, dy = py - c.local[0].Y;
    return {dx * c.slope_a + dy * c.intercept_a + c.global[0].x, dx * c.slope_c + dy * c.intercept_c + c.global[0].y};
  }
  // Without a picture there is no fraction of it; the corner stands for it.
  const double fx = m_width > 0 ? px / m_width : 0, fy = m_height > 0 ? py / m_height : 0;
  return {c.x_min + fx * std::fabs(c.x_max - c.x_min), c.y_max - fy * std::fabs(c.y_max - c.y_min)};
}

bool TMapDigitizer::Map_To_Picture(double x, double y, double& px, double& py) const {
  const TDigitizerCalibration& c = Calibration;
  if (c.calibration_type == 3) {
    const double det = c.slope_a * c.intercept_c - c.intercept_a * c.slope_c;
    if (det == 0 || !std::isfinite(det)) {
      Zardoz_Error("The picture is not calibrated: no picture point belongs to these map coordinates.");
      return false;
    }
    const double gx = x - c.global[0].x, gy = y - c.global[0].y;
    px = (gx * c.intercept_c - gy * c.intercept_a) / det + c.local[0].X;
    py = (gy * c.slope_a - gx * c.slope_c) / det + c.local[0].Y;
    return true;
  }
  const double x_range = std::fabs(c.x_max - c.x_min), y_range = std::fabs(c.y_max - c.y_min);
  if (x_range == 0 || y_range == 0) {
    Zardoz_Error("The picture's map rectangle is empty: no picture point belongs to these map coordinates.");
    return false;
  }
  px = (x - c.x_min) / x_range * m_width;
  py = (c.y_max - y) / y_range * m_height;
  return true;
}

void TMapDigitizer::Move_Pointer(double X, double Y, double zoom) {
  m_zoom = zoom > 0 ? zoom : 1;
  const double px = X / m_zoom, py = Y / m_zoom;
  m_pointer_local = {static_cast<std::int32_t>(std::lround(px)), static_cast<std::int32_t>(std::lround(py))};
  // The first two control points are clicked before the calibration they
  // make exists.
  if (m_mode != Calibrate_1_Mode && m_mode != Calibrate_2_Mode) m_pointer_global = Picture_To_Map(px, py);
}

void TMapDigitizer::next_row() {
  ++m_row;
  m_sheet.Move_Cursor(label_col, std::min(m_row, m_sheet.RowCount() - 1));
}

void TMapDigitizer::write(std::int32_t col, const std::string& text) { m_sheet.Add(col, m_row, text); }

std::string TMapDigitizer::xy_text(double value) const { return Real_To_Text(Output.xy_decimals, value); }

void TMapDigitizer::write_xyz(std::int32_t x_col, std::int32_t y_col, std::int32_t z_col, const xy_type& p) {
  write(x_col, xy_text(p.x));
  write(y_col, xy_text(p.y));
  if (Output.include_z) write(z_col, Output.elevation);
}

void TMapDigitizer::Click(double X, double Y, double zoom) {
  Move_Pointer(X, Y, zoom);
  const TPoint here = m_pointer_local;
  switch (m_mode) {
    case Calibrate_1_Mode:
    case Calibrate_2_Mode:
    case Calibrate_3_Mode: {
      m_canvas.Draw_Mark(here.X, here.Y, IDigitizerCanvas::Cross_Mark);
      const int k = m_mode - Calibrate_1_Mode;
      Calibration.local[static_cast<std::size_t>(k)] = here;
      if (m_mode == Calibrate_3_Mode)
        finish_calibration();
      else
        Set_Mode(static_cast<TCrtMode>(m_mode + 1));
      break;
    }
    case Point_Mode:
      m_canvas.Draw_Mark(here.X, here.Y, IDigitizerCanvas::Plus_Mark);
      if (Output.save_coordinates) {
        write(label_col, "Point:");
        write_xyz(m_point_x, m_point_y, m_point_z, m_pointer_global);
        next_row();
      }
      break;
    case Line_Mode: click_line(); break;
    case PolyLine_Mode: click_poly(false); break;
    case Polygon_Mode: click_poly(true); break;
    case Not_Ready_Mode:
    case Ready_Mode: break;
  }
  m_previous_local = here;
  m_previous_global = m_pointer_global;
}

void TMapDigitizer::click_line() {
  const TPoint here = m_pointer_local;
  const xy_type at = m_pointer_global;
  if (m_first_point) {
    m_canvas.Draw_Mark(here.X, here.Y, IDigitizerCanvas::Triangle_Mark);
    if (Output.save_coordinates) {
      write(label_col, "Line:");
      write_xyz(m_line_x1, m_line_y1, m_line_z1, at);
    }
    m_first_point = false;
    m_prompt = "Line Mode: Click on a point at the end of the line segment.";
    return;
  }
  const double length = distance(m_previous_global, at);
  const double bearing = Azimuth_From_Delta(at.x - m_previous_global.x, at.y - m_previous_global.y);
  if (Output.save_coordinates) {
    write_xyz(m_line_x2, m_line_y2, m_line_z2, at);
    next_row();
  }
  if (Output.save_lengths) {
    write(label_col, "Length:");
    write(m_value_col, xy_text(length));
    next_row();
  }
  if (Output.save_bearings) {
    write(label_col, "Bearing:");
    write(m_value_col, Real_To_Text(1, bearing));
    next_row();
  }
  m_canvas.Draw_Line(m_previous_local.X, m_previous_local.Y, here.X, here.Y);
  m_first_point = true;
  m_prompt = "Line Mode: Click on a point at the start of a line segment.";
}

void TMapDigitizer::click_poly(bool polygon) {
  const TPoint here = m_pointer_local;
  const xy_type at = m_pointer_global;
  if (m_first_point) {
    m_length = 0;
    m_polygon.clear();
    m_canvas.Draw_Mark(here.X, here.Y, IDigitizerCanvas::Triangle_Mark);
    if (Output.save_coordinates) {
      write(label_col, polygon ? "Polygon:" : "Polyline:");
      next_row();
      write_xyz(m_point_x, m_point_y, m_point_z, at);
      next_row();
    }
    if (polygon) {
      m_polygon_first_local = here;
      m_polygon_first_global = at;
      m_polygon.push_back(at);
    }
    m_stop_panel_shown = true;
    m_stop_caption = polygon ? "Close Polygon" : "End Polyline";
    m_prompt = polygon ? "Polygon Mode: Click on remaining polygon vertices.  To close the polygon, double-click on "
                         "the last point or click on the red \"End Polygon\" button above."
                       : "Polyline Mode: Click on remaining polyline vertices.  To end the polyline, double-click on "
                         "the last point or click on the red \"End Polyline\" button above.";
    m_first_point = false;
    return;
  }
  // A second click on (or within 2 pixels of) the last vertex, as the two
  // clicks of a double click give, ends the figure.
  if (std::hypot(here.X - m_previous_local.X, here.Y - m_previous_local.Y) < 2) {
    Finalize_Mode();
    return;
  }
  m_canvas.Draw_Mark(here.X, here.Y, IDigitizerCanvas::Square_Mark);
  m_length += distance(m_previous_global, at);
  m_canvas.Draw_Line(m_previous_local.X, m_previous_local.Y, here.X, here.Y);
  if (Output.save_coordinates) {
    write_xyz(m_point_x, m_point_y, m_point_z, at);
    next_row();
  }
  if (polygon) m_polygon.push_back(at);
}

void TMapDigitizer::Finalize_Mode() {
  m_stop_panel_shown = false;
  // Nothing has been drawn since the last figure ended.
  if (m_first_point || (m_mode != PolyLine_Mode && m_mode != Polygon_Mode)) return;
  if (m_mode == PolyLine_Mode) {
    if (Output.save_lengths) {
      if (Output.save_coordinates) {
        write(label_col, "End-Polyline:");
        next_row();
      }
      write(label_col, "Length:");
      write(m_value_col, Real_To_Text(1, m_length));
      next_row();
    }
  } else {
    m_length += distance(m_previous_global, m_polygon_first_global);
    m_canvas.Draw_Line(m_previous_local.X, m_previous_local.Y, m_polygon_first_local.X, m_polygon_first_local.Y);
    if (Output.save_coordinates) {
      write(label_col, "End-Polygon:");
      next_row();
    }
    if (Output.save_areas) {
      std::vector<xy_type> ring = m_polygon;
      ring.push_back(m_polygon_first_global);
      write(label_col, "Area:");
      write(m_value_col, Real_To_Text(1, std::fabs(TfPolyToTri::Area(ring))));
      next_row();
    }
    if (Output.save_lengths) {
      write(label_col, "Perimeter:");
      write(m_value_col, Real_To_Text(1, m_length));
      next_row();
    }
    m_polygon.clear();
  }
  // Ready for the next figure of the same kind.
  Set_Mode(m_mode);
}

void TMapDigitizer::Bitmap_Coordinates(double box_width, double box_height, double zoom) {
  const double z = zoom > 0 ? zoom : 1;
  const xy_type sw = Picture_To_Map(0, box_height / z), nw = Picture_To_Map(0, 0);
  const xy_type ne = Picture_To_Map(box_width / z, 0), se = Picture_To_Map(box_width / z, box_height / z);
  if (Output.save_coordinates) {
    const std::pair<const char*, xy_type> corners[] = {{"SW:", sw}, {"NW:", nw}, {"NE:", ne}, {"SE:", se}};
    for (const auto& [label, p] : corners) {
      write(label_col, label);
      write(m_point_x, xy_text(p.x));
      write(m_point_y, xy_text(p.y));
      next_row();
    }
  }
  if (Output.save_bearings) {
    write(label_col, "SW->NW:");
    write(m_value_col, Real_To_Text(1, Azimuth_Between_XY(sw, nw)));
    next_row();
    write(label_col, "SE->NE:");
    write(m_value_col, Real_To_Text(1, Azimuth_Between_XY(se, ne)));
    next_row();
  }
}

bool TMapDigitizer::Go_To(double x, double y, TPoint& pixel) {
  double px = 0, py = 0;
  if (!Map_To_Picture(x, y, px, py)) return false;
  pixel = {static_cast<std::int32_t>(std::lround(px)), static_cast<std::int32_t>(std::lround(py))};
  m_canvas.Draw_Mark(pixel.X, pixel.Y, IDigitizerCanvas::Plus_Mark);
  return true;
}

bool TMapDigitizer::Compute_Calibration() {
  TDigitizerCalibration& c = Calibration;
  // Whole pixel differences of the clicks, map differences of the points.
  const double dx2 = c.local[1].X - c.local[0].X, dy2 = c.local[1].Y - c.local[0].Y;
  const double dx3 = c.local[2].X - c.local[0].X, dy3 = c.local[2].Y - c.local[0].Y;
  const double DX2 = c.global[1].x - c.global[0].x, DY2 = c.global[1].y - c.global[0].y;
  const double DX3 = c.global[2].x - c.global[0].x, DY3 = c.global[2].y - c.global[0].y;
  const double det = dx2 * dy3 - dx3 * dy2;
  if (det == 0) {
    Zardoz_Error("Invalid calibration points.\r\nCheck your points and recalibrate.");
    return false;
  }
  // The affine map that takes each clicked pixel exactly to its point.
  c.slope_a = (dy3 * DX2 - dy2 * DX3) / det;
  c.slope_c = (dy3 * DY2 - dy2 * DY3) / det;
  c.intercept_a = (DX3 * dx2 - DX2 * dx3) / det;
  c.intercept_c = (DY3 * dx2 - DY2 * dx3) / det;
  return true;
}

void TMapDigitizer::Calibration_Accuracy(double zoom, double& dx, double& dy) const {
  const double z = zoom > 0 ? zoom : 1;
  dx = 0, dy = 0;
  for (std::size_t k = 0; k < 3; ++k) {
    // Where the control point lies on the paint box, and back.
    const double X = std::round(Calibration.local[k].X * z), Y = std::round(Calibration.local[k].Y * z);
    const xy_type p = Picture_To_Map(X / z, Y / z);
    dx = std::max(dx, std::fabs(p.x - Calibration.global[k].x));
    dy = std::max(dy, std::fabs(p.y - Calibration.global[k].y));
  }
}

void TMapDigitizer::finish_calibration() {
  // A failed calibration keeps the coefficients it had; the mode and the
  // report follow all the same, so that the user sees what the old ones give.
  Compute_Calibration();
  Set_Mode(Ready_Mode);
  double dx = 0, dy = 0;
  Calibration_Accuracy(m_zoom, dx, dy);
  Report_Run_Note("Horizontal (X) Accuracy +/- " + Real_To_Text(6, dx) + "\r" + "Vertical (Y) Accuracy +/- " +
                  Real_To_Text(6, dy));
}

bool Read_Digitizer_Calibration_File(const std::string& file_name, double& x_min, double& y_min, double& x_max,
                                     double& y_max) {
  std::ifstream in(file_name);
  if (!in) return false;
  double values[4];
  std::string line;
  int found = 0;
  while (found < 4 && std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (Trim_Text(line).empty()) continue;
    double value = 0;
    // Files are written with "." decimals whatever the user's locale.
    if (!Try_Text_To_Real_Settings(Trim_Text(line), US_Format_Settings(), value)) return false;
    values[found++] = value;
  }
  if (found < 4) return false;
  x_min = values[0], y_min = values[1], x_max = values[2], y_max = values[3];
  return true;
}
