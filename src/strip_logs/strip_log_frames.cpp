// The parts of a strip log that are not data: depth bar, axis, column
// frames (in strip_log_drawing.cpp), borehole titles and symbols, and the
// interval text box every text column writes through.

#include <algorithm>
#include <cmath>

#include "core/angles.h"
#include "core/text_conversions.h"
#include "database/dm.h"
#include "database/outfo.h"
#include "plot2d/s2d_object.h"
#include "strip_logs/borehole_object_2d.h"
#include "strip_logs/strip_log_state.h"

void borehole_object_2d::plot_depth_bar() {
  const column_type& c = Column[0];
  const double t0 = Log_Top();
  const bool scale_bar =
      (force_vertical || s->worm->Orientation() == otVertical) && !depth_labels_include_elevations;
  if (scale_bar) {
    xy_type top{0, 0};
    if (s->mode != 4 && Point_At(c.Midpoint, t0, top) && std::fabs(s->td) > 1E-7) {
      double dt = t0, db = s->td;
      double zt = s->collar_elevation, zb = zt - s->td;
      bool draw = true;
      if (Snip) {
        if (zb < Snip_Base_Elevation) {
          db = zt - Snip_Base_Elevation;
          zb = Snip_Base_Elevation;
        }
        if (zt > Snip_Top_Elevation) {
          dt = zt - Snip_Top_Elevation;
          zt = Snip_Top_Elevation;
        }
        draw = zb < zt;
      }
      xy_type p1{0, 0}, p2{0, 0};
      Point_At(c.Midpoint, dt, p1);
      Point_At(c.Midpoint, db, p2);
      if (draw)
        s->doc->save_scalebar(s->layer, p1.x, p1.y, p2.x, p2.y, dt + t0, db, depth_labels_include_elevations, zt + t0,
                              Outfo ? Outfo->Project_Size(Size_3D) : 100.0, LType{}, depth_labels_font.color, false,
                              clWhite, true, "", depth_labels_font.size, std::fabs(depth_labels_font.angle) < 1E-7,
                              depth_tick_width, !depth_labels_automatic, minor_depth_spacing, major_depth_spacing,
                              clBlack, false, clWhite, depth_labels_font.size, true, "", true,
                              !depth_labels_automatic_decimals, depth_labels_decimals, false, 2, true);
    }
  } else {
    const LType line;
    Polyline_Along(line, c.right, t0, s->td);
    Horizontal_Grid(line, c.right - 0.75 * depth_tick_width, c.right, minor_depth_spacing, t0);
    Horizontal_Grid(line, c.right - 1.5 * depth_tick_width, c.right, major_depth_spacing, t0);
    int decimals = depth_labels_decimals;
    if (depth_labels_automatic_decimals) {
      const std::string text = Real_To_Text(10, major_depth_spacing);
      const std::size_t dot = text.find_first_of(".,");
      decimals = dot == std::string::npos ? 1 : std::max<int>(1, static_cast<int>(text.size() - dot - 1));
    }
    if (major_depth_spacing > 1E-9) {
      const double x = c.right - depth_labels_font.size - 1.5 * depth_tick_width;
      const double k = std::floor(std::fabs(t0) / major_depth_spacing);
      for (double h = -k * major_depth_spacing; h <= s->td + 1E-9; h += major_depth_spacing) {
        std::string text = Real_To_Text(decimals, h);
        if (depth_labels_include_elevations) text += " (" + Real_To_Text(decimals, Elevation_At(h)) + ")";
        if (Inside_Snip(Elevation_At(h))) Text_At(text, x, h, depth_labels_font, 2, 1);
      }
    }
  }
  Column_Frame(0, "", false);
}

void borehole_object_2d::plot_axis() {
  if (axis_ltype.color == 16777215) return;
  double ds = 0, de = s->td;
  if (Snip) {
    xyz_type hi{0, 0, 0}, lo{0, 0, 0};
    s->worm->Get_XYZ_Max(hi);
    s->worm->Get_XYZ_Min(lo);
    if (hi.Z > Snip_Top_Elevation) ds = Depth_At(Snip_Top_Elevation);
    if (lo.Z < Snip_Base_Elevation) de = Depth_At(Snip_Base_Elevation);
  }
  Polyline_Along(axis_ltype, Column[1].Midpoint, ds, de);
}

void borehole_object_2d::plot_titles() {
  std::string title = s->bh_name;
  if (dm && !title_fields.empty()) title = dm->GetBoreholeTitle(s->bh_id, title_fields);
  Rectangle_Type rect{};
  auto place = [&](bool upper) {
    double a = upper ? Log_Top() : s->td;
    if (Snip) {
      if (upper && Snip_Top_Elevation < s->collar_elevation) a = Depth_At(Snip_Top_Elevation);
      if (!upper && Elevation_At(s->td) < Snip_Base_Elevation) a = Depth_At(Snip_Base_Elevation);
    }
    if (Clipped_At(a)) return;
    xy_type p{0, 0}, q{0, 0};
    const double second = upper ? a + 10 * s->inc : a + s->inc;
    if (!Projected_At(a, p) || !Projected_At(second, q)) return;
    const double b = Azimuth_Between_Points(p.x, p.y, q.x, q.y);
    double gap = title_offset;
    const int pos = borehole_symbol_position;
    if (include_borehole_symbol && (upper ? (pos == 1 || pos == 3) : (pos == 2 || pos == 3)))
      gap = title_offset + borehole_symbol_offset + 0.5 * borehole_symbol_size;
    xy_type anchor{0, 0};
    Move_Along_Azimuth(anchor.x, anchor.y, p.x, p.y, upper ? b - 180 : b, gap / exaggeration);
    const double m = std::nearbyint(b);
    const int orientation = upper ? upper_title_orientation : lower_title_orientation;
    double dir = 90;
    int h = 1, v = 1;
    if (orientation == 1) {
      h = 1;
      const bool middle = m > 90 && m < 270;
      dir = middle ? b - 90 : b + 90;
      v = upper ? (middle ? 2 : 0) : (middle ? 0 : 2);
    } else if (orientation == 2) {
      v = 1;
      if (m < 180) {
        dir = b;
        h = upper ? 2 : 0;
      } else {
        dir = b - 180;
        h = upper ? 0 : 2;
      }
    } else {
      h = 0;
      v = 1;
      dir = upper ? 45 : 135;
    }
    s->doc->save_text(s->layer, anchor.x, anchor.y, dir, title_font.size, h, v, title_font.color, false, clWhite,
                      title, rect, true);
  };
  if (title_position == 1 || title_position == 3) place(true);
  if (title_position == 2 || title_position == 3) place(false);
}

void borehole_object_2d::plot_borehole_symbol() {
  const double gap = 0.5 * borehole_symbol_size + borehole_symbol_offset;
  auto place = [&](bool top) {
    double d = top ? 0.0 : s->td;
    if (Snip) {
      if (top && Snip_Top_Elevation < s->collar_elevation) d = Depth_At(Snip_Top_Elevation);
      if (!top && Elevation_At(s->td) < Snip_Base_Elevation) d = Depth_At(Snip_Base_Elevation);
    }
    if (Clipped_At(d)) return;
    xy_type p{0, 0}, q{0, 0};
    if (!Projected_At(d, p) || !Projected_At(d + s->inc, q)) return;
    const double b = Azimuth_Between_Points(p.x, p.y, q.x, q.y);
    xy_type anchor{0, 0};
    Move_Along_Azimuth(anchor.x, anchor.y, p.x, p.y, top ? b - 180 : b, gap / exaggeration);
    const LType line{psSolid, 1, s->color};
    s->doc->Save_Symbol(s->layer, line, anchor.x, anchor.y, s->symbol, borehole_symbol_size, borehole_symbol_size, 0,
                        true);
  };
  if (borehole_symbol_position == 1 || borehole_symbol_position == 3) place(true);
  if (borehole_symbol_position == 2 || borehole_symbol_position == 3) place(false);
}

double borehole_object_2d::Text_Box(const font2d& font, const std::string& text, bool plot_borders, TColor fill_color,
                                    bool fill, int vertical_position, double width, double left, double base,
                                    double top) {
  double w = 0, h = 0;
  Text_Size(text, font.size, w, h);
  const bool zero = std::fabs(top - base) <= 1E-7;
  const bool rotated = std::fabs(font.angle - 90) > 1E-7;
  const pattern_rec solid{0, 0, fill_color, fill_color, 1};
  auto fill_box = [&](double dt, double db) {
    Stage_Interval(left + width, left, dt, db);
    if (s->doc->XyList.Population() >= 3)
      s->doc->save_polyfill(s->layer, true, fill_color, false, LType{}, false, 0, LType{}, 0, 100, true);
    s->doc->XyList.Clear();
  };
  (void)solid;
  if (fill && !zero) fill_box(top, base);
  double y0 = top;
  if (vertical_position == 1 && plot_borders) {
    y0 = rotated ? top + 1.01 * w : top + 0.5 * h;
  } else if (vertical_position == 2) {
    const double m = (top + base) / 2;
    y0 = rotated ? m + 0.5 * w : m - 0.5 * h;
  }
  const bool limited = !rotated;
  const double limit = width - 0.5 * font.size;
  auto is_break = [](char c) { return c == ' ' || c == ',' || c == '-' || c == '.' || c == ':' || c == ';'; };
  std::string rest = text;
  double result = y0;
  for (int k = 0;; ++k) {
    const double depth = y0 + k * 1.2 * h;
    std::string line = rest;
    bool dropped = false, hyphen = false;
    if (limited) {
      double lw = 0, lh = 0;
      Text_Size(line, font.size, lw, lh);
      while (lw >= limit && line.size() > 1) {
        line.pop_back();
        dropped = true;
        Text_Size(line, font.size, lw, lh);
      }
    }
    if (dropped) {
      if (std::any_of(line.begin(), line.end(), is_break)) {
        while (line.size() > 1 && !is_break(line.back())) line.pop_back();
        if (line.size() <= 1) line = rest;
      } else if (line.size() > 1) {
        line.pop_back();
        hyphen = true;
      }
    }
    if (fill && zero) fill_box(depth - 0.2 * h, depth + 1.2 * h);
    Text_At(hyphen ? line + "-" : line, left, depth, font, 0, 0);
    result = depth + 1.2 * h;
    if (!dropped) break;
    rest.erase(0, std::min(line.size(), rest.size()));
    if (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
    if (k > 10000) break;  // a text can never need more lines than characters
  }
  if (plot_borders) {
    Stage_Interval(left + width, left, top, base);
    TxyList& list = s->doc->XyList;
    if (!zero) {
      if (list.Population() >= 2) {
        list.Close_Polygon();
        s->doc->save_polyline(s->layer, LType{}, "", clBlack, 0, false, clWhite, 0, 0, 0, plNone, 0, 0, 0, clBlack,
                              true);
      }
    } else if (list.Population() >= 2) {
      xy_type a{0, 0}, b{0, 0};
      list.Load(0, a);
      list.Load(1, b);
      s->doc->Save_Line(s->layer, LType{}, a.x, a.y, b.x, b.y, true);
    }
    list.Clear();
  }
  return result;
}
