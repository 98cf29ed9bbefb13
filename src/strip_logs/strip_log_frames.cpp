// The parts of a strip log that are not data: depth bar, axis, column
// frames (in strip_log_drawing.cpp), borehole titles and symbols, and the
// interval text box every text column writes through.

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/angles.h"
#include "core/ranges.h"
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
      // The bar runs from the point at depth dt to the point at depth db and
      // labels the depths in between by their place along it, so its end
      // values are those two depths, and its first elevation is the path's
      // elevation at dt. Depth 0 lies at the ground, not at the top of a
      // casing's stick-up, and a log top above the ground (depths measured
      // from the casing) is the bar's first value: adding it once more, or
      // taking the casing top for depth 0, would shift every label.
      double dt = t0, db = s->td;
      double zt = Elevation_At(dt), zb = Elevation_At(db);
      bool draw = true;
      if (Snip) {
        if (zb < Snip_Base_Elevation) {
          db = Depth_At(Snip_Base_Elevation);
          zb = Snip_Base_Elevation;
        }
        if (zt > Snip_Top_Elevation) {
          dt = Depth_At(Snip_Top_Elevation);
          zt = Snip_Top_Elevation;
        }
        draw = zb < zt;
      }
      xy_type p1{0, 0}, p2{0, 0};
      Point_At(c.Midpoint, dt, p1);
      Point_At(c.Midpoint, db, p2);
      // The bar writes its labels across it, two tick lengths out from the
      // middle of the column: labels wider than the room left there to the
      // column's edge are written smaller (the bar's labels are never wider
      // than those of its two ends).
      const bool parallel = std::fabs(depth_labels_font.angle) < 1E-7;
      double label_size = depth_labels_font.size;
      if (!parallel) {
        const int decimals =
            depth_labels_automatic_decimals ? Decimals_For_Range(dt, db) : depth_labels_decimals;
        label_size = Fit_Size({Real_To_Text(decimals, dt), Real_To_Text(decimals, db)}, label_size,
                              c.Midpoint - 2 * depth_tick_width - c.left - 0.1 * label_size);
      }
      if (draw)
        s->doc->save_scalebar(s->layer, p1.x, p1.y, p2.x, p2.y, dt, db, depth_labels_include_elevations, zt,
                              Outfo ? Outfo->Project_Size(Size_3D) : 100.0, LType{}, depth_labels_font.color, false,
                              clWhite, true, "", label_size, parallel, depth_tick_width, !depth_labels_automatic,
                              minor_depth_spacing, major_depth_spacing, clBlack, false, clWhite, label_size, true, "",
                              true, !depth_labels_automatic_decimals, depth_labels_decimals, false, 2, true);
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
      std::vector<std::pair<double, std::string>> labels;
      for (double h = -k * major_depth_spacing; h <= s->td + 1E-9; h += major_depth_spacing) {
        std::string text = Real_To_Text(decimals, h);
        if (depth_labels_include_elevations) text += " (" + Real_To_Text(decimals, Elevation_At(h)) + ")";
        if (Inside_Snip(Elevation_At(h))) labels.emplace_back(h, text);
      }
      // Right-aligned a quarter font size in from x, the labels run left:
      // where the widest would cross the column's left edge, all are
      // written smaller alike.
      font2d font = depth_labels_font;
      if (std::fabs(font.angle - 90) <= 1E-7) {
        std::vector<std::string> texts;
        for (const auto& label : labels) texts.push_back(label.second);
        font.size = Fit_Size(texts, font.size, x + 0.25 * font.size - c.left - 0.1 * font.size);
      }
      for (const auto& [h, text] : labels) Text_At(text, x - 0.25 * (font.size - depth_labels_font.size), h, font, 2, 1);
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
  double log_left = 0, log_right = 0;
  bool any = false;
  for (const column_type& c : Column) {
    if (!c.Visible) continue;
    log_left = any ? std::min(log_left, c.left) : c.left;
    log_right = any ? std::max(log_right, c.right) : c.right;
    any = true;
  }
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
    // Column titles broken into lines, or set higher than the title, would
    // run into it: it stands above the highest of them.
    if (upper) gap = std::max(gap, s->heading_reach * exaggeration);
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
    if (orientation != 1) {
      s->doc->save_text(s->layer, anchor.x, anchor.y, dir, title_font.size, h, v, title_font.color, false, clWhite,
                        title, rect, true);
      return;
    }
    // Across the log the title is centred on the path: it is kept within
    // the log's columns on either side of it, broken at blanks (lines
    // stacked away from the log) or written smaller. A log whose columns
    // hang on the near side has none past its path: its title ends there.
    if (s->inward) h = 2;
    double room = s->inward ? -log_left : 2 * std::min(-log_left, log_right);
    // A log whose columns lie nearly all on one side of its path (the logs
    // of a crowded section, drawn without depth bar) would shrink its title
    // to a speck: it is centred over the columns instead, as wide as they.
    const bool across_columns = m > 90 && m < 270;  // the text reads toward the columns' side
    if (!s->inward && across_columns && room < 0.5 * (log_right - log_left)) {
      Move_Along_Azimuth(anchor.x, anchor.y, anchor.x, anchor.y, dir, 0.5 * (log_left + log_right));
      room = log_right - log_left;
    }
    std::vector<std::string> lines;
    const double size = Fit_Heading(title, title_font.size, room - 0.2 * title_font.size, lines);
    const double away = v == 2 ? dir - 90 : dir + 90;
    const std::size_t n = lines.size();
    for (std::size_t k = 0; k < n; ++k) {
      const std::string& line = v == 2 ? lines[n - 1 - k] : lines[k];
      s->doc->save_text(s->layer, anchor.x, anchor.y, dir, size, h, v, title_font.color, false, clWhite, line, rect,
                        true);
      Move_Along_Azimuth(anchor.x, anchor.y, anchor.x, anchor.y, away, size / exaggeration);
    }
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
  auto fill_box = [&](double dt, double db) {
    Stage_Interval(left + width, left, dt, db);
    if (s->doc->XyList.Population() >= 3)
      s->doc->save_polyfill(s->layer, true, fill_color, false, LType{}, false, 0, LType{}, 0, 100, true);
    s->doc->XyList.Clear();
  };
  if (fill && !zero) fill_box(top, base);
  double y0 = top;
  if (vertical_position == 1 && plot_borders) {
    y0 = rotated ? top + 1.01 * w : top + 0.5 * h;
  } else if (vertical_position == 2) {
    const double m = (top + base) / 2;
    y0 = rotated ? m + 0.5 * w : m - 0.5 * h;
  }
  const std::vector<std::string> lines = Wrap_Lines(text, font.size, !rotated, width - 0.5 * font.size);
  double result = y0;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const double depth = y0 + static_cast<double>(k) * 1.2 * h;
    if (fill && zero) fill_box(depth - 0.2 * h, depth + 1.2 * h);
    Text_At(lines[k], left, depth, font, 0, 0);
    result = depth + 1.2 * h;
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

std::vector<std::string> borehole_object_2d::Wrap_Lines(const std::string& text, double size, bool limited,
                                                        double limit) const {
  auto is_break = [](char c) { return c == ' ' || c == ',' || c == '-' || c == '.' || c == ':' || c == ';'; };
  // Texts are UTF-8, where a letter such as "è" takes several bytes: lines
  // are counted and cut by whole characters, or a letter would be split
  // over two lines and both would show garbage.
  auto continuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
  auto characters = [&](const std::string& t) {
    return static_cast<std::size_t>(std::count_if(t.begin(), t.end(), [&](char c) { return !continuation(c); }));
  };
  auto drop_last = [&](std::string& t) {
    while (!t.empty() && continuation(t.back())) t.pop_back();
    if (!t.empty()) t.pop_back();
  };
  std::vector<std::string> lines;
  std::string rest = text;
  for (int k = 0;; ++k) {
    std::string line = rest;
    bool dropped = false, hyphen = false;
    if (limited) {
      double lw = 0, lh = 0;
      Text_Size(line, size, lw, lh);
      while (lw >= limit && characters(line) > 1) {
        drop_last(line);
        dropped = true;
        Text_Size(line, size, lw, lh);
      }
    }
    if (dropped) {
      if (std::any_of(line.begin(), line.end(), is_break)) {
        while (characters(line) > 1 && !is_break(line.back())) drop_last(line);
        if (characters(line) <= 1) line = rest;
      } else if (characters(line) > 1) {
        drop_last(line);
        hyphen = true;
      }
    }
    lines.push_back(hyphen ? line + "-" : line);
    if (!dropped) break;
    rest.erase(0, std::min(line.size(), rest.size()));
    if (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
    if (k > 10000) break;  // a text can never need more lines than characters
  }
  return lines;
}

int borehole_object_2d::Text_Block_At(const std::string& text, double left, double width, double d,
                                      const font2d& font) {
  if (text.empty()) return 0;
  double w = 0, h = 0;
  Text_Size(text, font.size, w, h);
  const bool rotated = std::fabs(font.angle - 90) > 1E-7;
  const std::vector<std::string> lines = Wrap_Lines(text, font.size, !rotated, width - 0.5 * font.size);
  const double middle = 0.5 * static_cast<double>(lines.size() - 1);
  for (std::size_t k = 0; k < lines.size(); ++k)
    Text_At(lines[k], left, d + (static_cast<double>(k) - middle) * 1.2 * h, font, 0, 1);
  return static_cast<int>(lines.size());
}

double borehole_object_2d::Fit_Heading(const std::string& text, double size, double width,
                                       std::vector<std::string>& lines) const {
  lines.clear();
  if (width <= 0) {  // no room to fit into: the heading stays as it is
    lines.push_back(text);
    return size;
  }
  auto width_of = [&](const std::string& t, double at) {
    double w = 0, h = 0;
    Text_Size(t, at, w, h);
    return w;
  };
  auto wrap = [&](double at) {
    lines.clear();
    std::string line;
    std::size_t from = 0;
    while (from <= text.size()) {
      std::size_t to = text.find(' ', from);
      if (to == std::string::npos) to = text.size();
      const std::string word = text.substr(from, to - from);
      from = to + 1;
      if (word.empty()) continue;
      if (line.empty()) {
        line = word;
      } else if (width_of(line + " " + word, at) <= width) {
        line += " " + word;
      } else {
        lines.push_back(line);
        line = word;
      }
    }
    if (!line.empty() || lines.empty()) lines.push_back(line.empty() ? text : line);
  };
  wrap(size);
  const double fitted = Fit_Size(lines, size, width);
  // Written smaller for its longest word, the heading may need fewer lines.
  if (fitted < size) wrap(fitted);
  return fitted;
}

double borehole_object_2d::Fit_Size(const std::vector<std::string>& texts, double size, double width) const {
  if (width <= 0) return size;
  auto widest_at = [&](double at) {
    double widest = 0;
    for (const std::string& t : texts) {
      double w = 0, h = 0;
      Text_Size(t, at, w, h);
      widest = std::max(widest, w);
    }
    return widest;
  };
  const double widest = widest_at(size);
  if (widest <= width) return size;
  // Widths do not scale quite linearly with the size (the font system
  // measures whole heights), so the first guess is checked and trimmed.
  double fitted = size * width / widest;
  for (int k = 0; k < 40 && widest_at(fitted) > width; ++k) fitted *= 0.97;
  return fitted;
}
