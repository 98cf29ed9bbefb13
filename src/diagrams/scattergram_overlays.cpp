#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/ov_memory_stream.h"
#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "diagrams/polyfit.h"
#include "diagrams/scattergram.h"
#include "plot2d/s2d_object.h"

// The drawing that follows the axis frame: lines through the points,
// regression and polynomial fits, symbols and labels. The points' X3 and Y3
// hold diagram coordinates by now; the fits work on the data values.

void TGU_Scattergram::Plot_Connector(std::int32_t passes, const LType& line_type) {
  std::vector<xy_type> vertices(static_cast<std::size_t>(Particles.Population));
  for (std::size_t n = 0; n < vertices.size(); ++n) vertices[n] = xy_type{Particles.X3.Dat[n], Particles.Y3.Dat[n]};
  // Each pass puts a vertex at the mean of every three in a row, so the
  // line loses a vertex at each end.
  for (std::int32_t pass = 0; pass < passes && !vertices.empty(); ++pass) {
    if (vertices.size() < 3) {
      vertices.clear();
      break;
    }
    std::vector<xy_type> smoothed(vertices.size() - 2);
    for (std::size_t j = 0; j < smoothed.size(); ++j)
      smoothed[j] = xy_type{(vertices[j].x + vertices[j + 1].x + vertices[j + 2].x) / 3,
                            (vertices[j].y + vertices[j + 1].y + vertices[j + 2].y) / 3};
    vertices.swap(smoothed);
  }
  S2D_Object& plot = *S2D;
  plot.XyList.Clear();
  for (const xy_type& v : vertices) plot.XyList.Add(v);
  plot.save_polyline(0, line_type, "", 0, 0, false, 0, 0, 0, 0, plNone, 0, 0, 0, 0, true);
  plot.XyList.Clear();
}

void TGU_Scattergram::Plot_Regression() {
  const double n = static_cast<double>(m_data_x.size());
  double sx = 0, sy = 0, sxy = 0, sx2 = 0, sy2 = 0;
  for (std::size_t k = 0; k < m_data_x.size(); ++k) {
    const double x = m_data_x[k], y = m_data_y[k];
    sx += x, sy += y, sxy += x * y, sx2 += x * x, sy2 += y * y;
  }
  const double Sxx = sx2 - sx * sx / n;
  if (std::fabs(Sxx) <= 1E-15) {
    Zardoz_Error("Correlation Coefficient = 0");
    return;
  }
  const double Sxy = sxy - sx * sy / n, Syy = sy2 - sy * sy / n;
  const double b = Sxy / Sxx, a = (sy - b * sx) / n;
  // The magnitude only: a falling line reports as strongly as a rising one.
  const double r = std::fabs(Syy) <= 1E-15 ? 1 : std::sqrt(std::max(0.0, b * Sxy / Syy));
  // The line itself, not only how well it fits: its slope and intercept in
  // data units and r^2, to the decimals the datasheet keeps, so that the
  // numbers can be used again.
  if (scat_show_regression_report) {
    const int d = scat_report_decimals;
    Report_Run_Note("Linear Regression Correlation Coefficient = " + Real_To_Text_Plain(d, r) +
                    "\r\nSlope = " + Real_To_Text_Plain(d, b) + "\r\nIntercept = " + Real_To_Text_Plain(d, a) +
                    "\r\nr^2 = " + Real_To_Text_Plain(d, r * r));
  }

  // Clip the line's ends to the frame: below the bottom (or at 0 and below
  // on a log axis) the end moves up to y_min, above the top down to y_max.
  // A level line outside the frame has no point inside it.
  const auto end_point = [&](double x, double& ex, double& ey) {
    double y = a + b * x;
    if ((scat_log_y && y <= 0) || y < y_min) {
      if (b == 0) return false;
      y = y_min, x = (y_min - a) / b;
    } else if (y > y_max) {
      if (b == 0) return false;
      y = y_max, x = (y_max - a) / b;
    }
    ex = x, ey = y;
    return true;
  };
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (!end_point(x_min, x1, y1) || !end_point(x_max, x2, y2)) return;
  S2D_Object& plot = *S2D;
  if (!scat_log_x && !scat_log_y) {
    plot.Save_Line(0, scat_regression_ltype, Scale_X(x1), Scale_Y(y1), Scale_X(x2), Scale_Y(y2), true);
    return;
  }
  // On a logarithmic axis the straight line of the data bends: 20 pieces.
  const double d1 = Scale_X(x1), d2 = Scale_X(x2);
  double px = 0, py = 0;
  for (std::int32_t k = 0; k <= 20; ++k) {
    const double dx = d1 + k * (d2 - d1) / 20;
    const double y = a + b * Unscale_X(dx);
    const double dy = scat_log_y ? (y > 0 ? Scale_Y(y) : Scale_Y(y_min)) : Scale_Y(y);
    if (k > 0) plot.Save_Line(0, scat_regression_ltype, px, py, dx, dy, true);
    px = dx, py = dy;
  }
}

void TGU_Scattergram::Plot_Polynomial() {
  TOVMemoryStream input("scattergram", "Plot_Polynomial");
  input.Set_Size(16);
  input.Set_Position(16);
  for (std::size_t k = 0; k < m_data_x.size(); ++k) {
    const double record[2] = {m_data_x[k], m_data_y[k]};
    input.Write(record, 16);
  }
  std::unique_ptr<TOVMemoryStream> curve;
  double standard_deviation = 0;
  std::string equation;
  if (!Polynomial_Regression(input, curve, scat_polynomial_order, x_min, x_max, y_min, y_max, standard_deviation,
                             equation))
    return;
  if (scat_show_polynomial_report)
    Report_Run_Note("Standard Deviation = " + Real_To_Text(6, standard_deviation) + "\r\nEquation:\r\n   " +
                    equation);
  const double W = scat_diagram_width, H = scat_diagram_height;
  const auto inside = [&](double x, double y) { return x >= 0 && x <= W && y >= 0 && y <= H; };
  S2D_Object& plot = *S2D;
  bool have_previous = false;
  double px = 0, py = 0;
  for (std::int64_t at = 16; at + 16 <= curve->Get_Size(); at += 16) {
    double xy[2];
    std::memcpy(xy, curve->Memory() + at, 16);
    if ((scat_log_x && xy[0] <= 0) || (scat_log_y && xy[1] <= 0)) continue;
    const double x = Scale_X(xy[0]), y = Scale_Y(xy[1]);
    if (have_previous && inside(px, py) && inside(x, y)) plot.Save_Line(0, scat_polynomial_ltype, px, py, x, y, true);
    px = x, py = y;
    have_previous = true;
  }
}

void TGU_Scattergram::Plot_Points() {
  TPointMap points(point_map);
  points.use_preset_range_for_size = true;
  points.preset_range_for_size = std::hypot(scat_diagram_width, scat_diagram_height);
  S2D_Object& plot = *S2D;
  // Symbols go with the labels: the point map places labels round them.
  points.create_symbol_map(Particles, GatorGrid, plot, plot.Layer_Number("Points"), true, Particles.X3.Min,
                           Particles.X3.Max, Particles.Y3.Min, Particles.Y3.Max, true, include_labels);
}
