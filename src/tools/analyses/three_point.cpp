/*
 * Finds the plane through three points and draws it as a small contour map. Contour sorts the
 * points by elevation in place, refuses input that has no usable plane, and only then creates S2D
 * and saves the triangle, contours, symbols, labels and table into it. Everything after the sort
 * relies on z_low <= z_mid <= z_hi, since the level loop climbs from the lowest point and
 * interpolates along the triangle's edges. elevation_label writes into the same S2D, so it can run
 * only once Contour has created it.
 */
#include "tools/analyses/three_point.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/angles.h"
#include "core/plane_orientation.h"
#include "core/ranges.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "plot2d/ov_base_surface.h"
#include "plot2d/ov_surface.h"
#include "plot2d/s2d_object.h"

namespace {

// The smallest multiple of the interval at or above z.
double first_level(double z, double interval) {
  // Truncation goes toward zero, so the start can lie on either side of z and the loops settle it.
  // For z 103 and interval 5 it starts at 100 and steps up to 105; for z -103 it starts at -100,
  // steps down to -105 and back up to -100. The interval must be positive, which Contour checks
  // before calling.
  double c = std::trunc(z / interval) * interval;
  while (c > z) c -= interval;
  while (c < z) c += interval;
  return c;
}

}  // namespace

Three_Point_Object::Three_Point_Object(const TThree_Point_Options& options) : o_(options) {
  x_low = o_.x1, y_low = o_.y1, z_low = o_.z1;
  x_mid = o_.x2, y_mid = o_.y2, z_mid = o_.z2;
  x_hi = o_.x3, y_hi = o_.y3, z_hi = o_.z3;
}

// Defined here, where S2D_Object is a complete type; the header only forward-declares it for the
// unique_ptr.
Three_Point_Object::~Three_Point_Object() = default;

bool Three_Point_Object::Contour() {
  auto swap_points = [](double& xa, double& ya, double& za, double& xb, double& yb, double& zb) {
    std::swap(xa, xb);
    std::swap(ya, yb);
    std::swap(za, zb);
  };
  // Three compare-and-swap steps sort the points, moving x, y and z together: elevations 30, 10,
  // 20 become 10, 30, 20 and then 10, 20, 30.
  if (z_low > z_mid) swap_points(x_low, y_low, z_low, x_mid, y_mid, z_mid);
  if (z_low > z_hi) swap_points(x_low, y_low, z_low, x_hi, y_hi, z_hi);
  if (z_mid > z_hi) swap_points(x_mid, y_mid, z_mid, x_hi, y_hi, z_hi);

  const double ci = o_.contour_interval, li = o_.label_interval;
  // The negated tests refuse a NaN interval as well.
  if (!(ci > 0) || !(li > 0)) {
    Zardoz_Error("The contour and label intervals must be greater than 0.");
    return false;
  }
  if (z_hi == z_low) {
    Zardoz_Error("Triangle is flat.");
    return false;
  }
  const xyz_type low{x_low, y_low, z_low}, mid{x_mid, y_mid, z_mid}, hi{x_hi, y_hi, z_hi};
  double dip = 0, dip_direction = 0;
  std::string no_plane;
  if (!Three_Point_Attitude(low, mid, hi, dip, dip_direction, no_plane)) {
    Zardoz_Error(no_plane);
    return false;
  }
  // Points on one line in plan at different heights hold a vertical plane:
  // its contours would all fall on that line, a map with nothing to read.
  const double ux = x_mid - x_low, uy = y_mid - y_low, vx = x_hi - x_low, vy = y_hi - y_low;
  // The cross product is compared with the product of the side lengths, so the limit depends on
  // the angle and not on map units. Two coincident points give 0 <= 0 and are refused too.
  if (std::fabs(ux * vy - uy * vx) <= 1E-9 * std::hypot(ux, uy) * std::hypot(vx, vy)) {
    Zardoz_Error("The three points lie on one line in plan: the plane through them is vertical and has no "
                 "contours on a map.");
    return false;
  }
  if ((z_hi - z_low) / ci > Max_Contour_Levels || (z_hi - z_low) / li > Max_Contour_Levels) {
    Zardoz_Error("The contour or label interval is too small for the elevations of the triangle.");
    return false;
  }
  const double first = first_level(z_low, ci);
  const double x_min = std::min({x_low, x_mid, x_hi}), x_max = std::max({x_low, x_mid, x_hi});
  const double y_min = std::min({y_low, y_mid, y_hi}), y_max = std::max({y_low, y_mid, y_hi});
  const double diagonal = std::hypot(x_max - x_min, y_max - y_min);
  const double first_label = first_level(z_low, li);
  const int decimals = Decimals_For_Range(z_low, z_hi);
  const double symbol_size = o_.symbol_size * 0.01 * diagonal;
  const double elevation_size = o_.elevation_size * 0.01 * diagonal;
  // A size in drawing units fits one map only: left at 0 it follows the
  // map's own extent, as the other sizes do.
  const double label_size = o_.contour_label_size > 0 ? o_.contour_label_size : 0.03 * diagonal;

  // Replaced only after the last check, so a refused call leaves an earlier plot as it was.
  S2D = std::make_unique<S2D_Object>(scMap, true, "");
  S2D->XyList.Clear();
  S2D->XyList.Add(xy_type{x_low, y_low});
  S2D->XyList.Add(xy_type{x_mid, y_mid});
  S2D->XyList.Add(xy_type{x_hi, y_hi});
  const LType solid{psSolid, 1, clBlack};
  S2D->save_polyfill(0, false, clWhite, true, solid, false, 1, solid, 3, 100, true);

  for (double c = first; c < z_hi; c += ci) {
    // Both series grow by repeated addition, so they are matched within a ten-thousandth of the
    // level: at 2000, a label level from 1999.8 to 2000.2 counts.
    const double t = std::fabs(c * 0.0001);
    bool labelled = false;
    for (double k = first_label; k <= z_hi; k += li)
      if (c - t <= k && c + t >= k) {
        labelled = true;
        break;
      }
    // One end lies on the low-hi edge, which spans the whole range; the other lies on mid-hi above
    // z_mid and on low-mid otherwise. With elevations 100, 120 and 150, level 130 sits 30/50 of
    // the way from low to hi and 10/30 from mid to hi.
    const double ax = x_low + (x_hi - x_low) * (c - z_low) / (z_hi - z_low);
    const double ay = y_low + (y_hi - y_low) * (c - z_low) / (z_hi - z_low);
    double bx = 0, by = 0;
    if (c > z_mid) {
      if (z_hi == z_mid) continue;
      bx = x_mid + (x_hi - x_mid) * (c - z_mid) / (z_hi - z_mid);
      by = y_mid + (y_hi - y_mid) * (c - z_mid) / (z_hi - z_mid);
    } else {
      // Here c can only equal the elevation the two lower points share, and the division below
      // would be by zero.
      if (z_mid == z_low) continue;
      bx = x_low + (x_mid - x_low) * (c - z_low) / (z_mid - z_low);
      by = y_low + (y_mid - y_low) * (c - z_low) / (z_mid - z_low);
    }
    // A level exactly at a single lowest point has both ends there and leaves no line to save.
    if (ax == bx && ay == by) continue;
    if (!labelled) {
      S2D->Save_Line(0, o_.contour_style, ax, ay, bx, by, true);
      continue;
    }
    S2D->Save_Line(0, o_.labeled_contour_style, ax, ay, bx, by, true);
    double direction = Azimuth_From_Delta(bx - ax, by - ay);
    // Folds the azimuth into the eastern half so that the text does not run backwards: 250 becomes
    // 70.
    if (direction > 180) direction -= 180;
    S2D->save_txt(0, (ax + bx) / 2, (ay + by) / 2, direction, label_size, 1, 1, clBlack, true, clWhite,
                  Real_To_Text(decimals, c));
  }

  if (o_.plot_symbols) {
    const LType symbol_line{psSolid, 1, o_.symbol.Color};
    for (const auto& [x, y] : {std::pair{x_low, y_low}, std::pair{x_mid, y_mid}, std::pair{x_hi, y_hi}})
      S2D->Save_Symbol(0, symbol_line, x, y, o_.symbol.Number, symbol_size, symbol_size, 0, true);
  }
  if (o_.plot_elevations) {
    elevation_label(x_low, y_low, z_low, x_min, x_max, y_min, y_max, elevation_size, symbol_size, decimals);
    elevation_label(x_mid, y_mid, z_mid, x_min, x_max, y_min, y_max, elevation_size, symbol_size, decimals);
    elevation_label(x_hi, y_hi, z_hi, x_min, x_max, y_min, y_max, elevation_size, symbol_size, decimals);
  }
  if (o_.plot_statistics) {
    double strike = Dip_Direction_To_Strike(dip_direction);
    while (strike < 0) strike += 360;
    while (strike >= 360) strike -= 360;
    S2D->TextTableList.clear();
    S2D->TextTableList.Add("Strike:", Real_To_Text(3, strike));
    S2D->TextTableList.Add("Dip:", Real_To_Text(3, dip));
    S2D->TextTableList.Add("Dip Direction:", Real_To_Text(3, dip_direction));
    // Sized on the map beside it: the project's dimensions need not be
    // those of the three points, and a table sized on them was a tall
    // sliver whose rows no one could read.
    const Rectangle_Type r =
        S2D->legend_position(o_.legend_width, o_.legend_height, o_.legend_x_offset, o_.legend_y_offset, false);
    S2D->save_text_table(0, r.X_Min, r.Y_Min, r.X_Max, r.Y_Max, o_.legend_plot_border, o_.legend_border_ltype,
                         o_.legend_plot_title, o_.legend_title, o_.legend_title_color, o_.legend_plot_hor_dividers,
                         o_.legend_hor_divider_ltype, o_.legend_plot_vert_divider, o_.legend_vert_divider_ltype,
                         o_.left_justification, o_.left_color, o_.right_justification, o_.right_color, true);
  }
  return true;
}

// The label's lower-left corner keeps it off the triangle and clear of the
// point's symbol, by where the point lies on the bounding box.
void Three_Point_Object::elevation_label(double x, double y, double z, double x_min, double x_max, double y_min,
                                         double y_max, double size, double s, int decimals) {
  const std::string text = Real_To_Text(decimals, z);
  double w = 0, h = 0;
  if (S2D->OVSurface) S2D->OVSurface->get_text_size(text, S2D->Font.name, size, w, h, 1.0);
  // The box limits come from the points' own coordinates, so a tiny tolerance is enough. Left wins
  // over right and top over bottom.
  const bool left = std::fabs(x - x_min) < 0.000001;
  const bool right = !left && std::fabs(x - x_max) < 0.000001;
  const bool top = std::fabs(y - y_max) < 0.000001;
  const bool bottom = !top && std::fabs(y - y_min) < 0.000001;
  double ox = 0, oy = 0;
  // For a point on the left side between top and bottom, x 100, symbol size 4 and text width 10
  // give ox = 100 - 2 - 10 = 88, so the text ends at the symbol's left edge.
  if (left) {
    if (top) ox = x - w / 2, oy = y + h / 2;
    else if (bottom) ox = x - w / 2, oy = y - h - s / 2;
    else ox = x - s / 2 - w, oy = y - h / 2;
  } else if (right) {
    if (top) ox = x - w / 2, oy = y + s / 2;
    else if (bottom) ox = x - w / 2, oy = y - s / 2 - h;
    else ox = x, oy = y + h / 2;
  } else {
    if (top) ox = x - w / 2, oy = y + s / 2;
    else if (bottom) ox = x - w / 2, oy = y - s / 2 - h;
    else ox = x + s / 2, oy = y + s / 2;
  }
  S2D->save_txt(0, ox, oy, 90, size, 0, 2, o_.elevation_color, false, clWhite, text);
}
