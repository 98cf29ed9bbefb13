#include "modeling/plot/vario_matrix.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/angles.h"
#include "platform/errors/ov_error.h"
#include "core/file_utilities.h"
#include "core/ranges.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "graphics_tables/color_helpers.h"
#include "modeling/gridding/geostat.h"
#include "modeling/gridding/gridding_dispatcher.h"
#include "modeling/plot/plot_rescaling.h"
#include "plot2d/gprime.h"
#include "plot2d/ov_base_surface.h"
#include "plot2d/ov_surface.h"
#include "plot2d/sc_header7.h"

namespace {

// Colours as the plot stores them (blue, green, red from the high byte down).
constexpr TColor black = 0x000000, white = 0xFFFFFF, maroon = 0x000080, red = 0x0000FF, silver = 0xC0C0C0,
                 navy = 0x800000, green = 0x008000, yellow = 0x00FFFF, fuchsia = 0xFF00FF, teal = 0x808000,
                 blue = 0xFF0000;

TShow_Plot_File plot_viewer = nullptr;

LType line_type(TColor colour, TPenStyle style = psSolid) { return Make_LType(colour, 1, style); }

void line(TGPrime& d, const LType& t, double x1, double y1, double x2, double y2) {
  d.Save_Line(0, t, x1, y1, x2, y2, true);
}

void polyline(TGPrime& d, const LType& t, const std::vector<xy_type>& points) {
  d.XyList.Clear();
  for (const xy_type& p : points) d.XyList.Add(p);
  d.save_polyline(0, t, "", black, 0, false, white, 0, 0, 0, plNone, 0, 0, 0, black, true);
}

void circle(TGPrime& d, const LType& t, double cx, double cy, double radius) {
  std::vector<xy_type> points;
  for (int a = 0; a <= 360; ++a)
    points.push_back({cx + radius * std::sin(a * Radians_Per_Degree), cy + radius * std::cos(a * Radians_Per_Degree)});
  polyline(d, t, points);
}

void rectangle(TGPrime& d, const LType& t, double x1, double y1, double x2, double y2) {
  polyline(d, t, {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}});
}

// A pie wedge between two azimuths (in increasing order, a point every
// degree) and two radii, filled and bordered in one colour.
void wedge(TGPrime& d, TColor colour, double az1, double az2, double outer, double inner) {
  if (az2 < az1) std::swap(az1, az2);
  std::vector<xy_type> ring;
  auto arc = [&](double radius, bool forward) {
    const int steps = std::max(1, static_cast<int>(std::ceil(az2 - az1)));
    for (int k = 0; k <= steps; ++k) {
      const double a = forward ? az1 + (az2 - az1) * k / steps : az2 - (az2 - az1) * k / steps;
      ring.push_back({radius * std::sin(a * Radians_Per_Degree), radius * std::cos(a * Radians_Per_Degree)});
    }
  };
  arc(outer, true);
  arc(std::max(inner, 0.0), false);
  d.XyList.Clear();
  for (const xy_type& p : ring) d.XyList.Add(p);
  d.save_polyfill(0, true, colour, true, line_type(colour), false, 0, line_type(colour), 0, 100, true);
}

void text(TGPrime& d, double x, double y, double size, int horizontal, int vertical, const std::string& s) {
  Rectangle_Type bounds{};
  d.save_text(0, x, y, 90, size, horizontal, vertical, black, false, white, s, bounds, true);
}

void cross(TGPrime& d, double x, double y) {
  line(d, line_type(navy), x - 0.01, y - 0.01, x + 0.01, y + 0.01);
  line(d, line_type(navy), x - 0.01, y + 0.01, x + 0.01, y - 0.01);
}

// A text's width at a size in the plot's own font.
double text_width(TGPrime& d, const std::string& s, double size) {
  double w = 0, h = 0;
  if (d.OVSurface) d.OVSurface->get_text_size(s, d.Font.name, size, w, h, 1.0);
  return w;
}

// Cells stand 0.2 apart: what a vertical bar writes left of its cell must
// stay within that gap.
constexpr double Cell_Gap = 0.2;

// A scale bar from (x1, y1) to (x2, y2) for the values 0 to top: the bar,
// ticks of size 0.03 at an automatic interval with labels of size 0.03, and
// the title of size 0.05 parallel to the bar (reading upwards beside a
// vertical bar, left of its labels). Beside a vertical bar the labels and
// the title share the gap to the cell on the left, the labels made smaller
// when they are too wide for it, so that nothing reaches into that cell.
void scale_bar(TGPrime& d, double x1, double y1, double x2, double y2, double top, const std::string& title) {
  const LType bar = line_type(silver);
  line(d, bar, x1, y1, x2, y2);
  if (!(top > 0) || !std::isfinite(top)) return;
  double step = 0;
  int decimals = 0;
  Nice_Step_For_Count(5, step, decimals, top);
  if (!(step > 0)) return;
  const bool vertical = x1 == x2;
  constexpr double tick = 0.03, title_size = 0.05, padding = 0.01;
  double label_size = 0.03, widest = 0;
  if (vertical) {
    for (double v = 0; v <= top * (1 + 1E-9); v += step)
      widest = std::max(widest, text_width(d, Real_To_Text(decimals, v), label_size));
    const double room = Cell_Gap - tick - 0.005 - title_size - 2 * padding;
    if (widest > room && widest > 0) {
      label_size *= room / widest;
      widest = room;
    }
  }
  for (double v = 0; v <= top * (1 + 1E-9); v += step) {
    const double f = v / top;
    const double x = x1 + (x2 - x1) * f, y = y1 + (y2 - y1) * f;
    if (vertical) {
      line(d, bar, x - tick, y, x, y);
      text(d, x - tick - 0.005, y, label_size, 2, 1, Real_To_Text(decimals, v));
    } else {
      line(d, bar, x, y, x, y - tick);
      text(d, x, y - tick - 0.005, label_size, 1, 0, Real_To_Text(decimals, v));
    }
  }
  if (vertical) {
    Rectangle_Type bounds{};
    const double x = x1 - tick - 0.005 - widest - padding - title_size / 2;
    d.save_text(0, x, (y1 + y2) / 2, 0, title_size, 1, 1, black, false, white, title, bounds, true);
  } else {
    text(d, (x1 + x2) / 2, y1 - 0.08, title_size, 1, 0, title);
  }
}

// Draws a panel into a temporary document in its own coordinates, fits its
// extents into the cell and appends it.
template <typename Draw>
void panel(TGPrime& target, TPlot_Document_Maker maker, double cx, double cy, Draw draw) {
  std::unique_ptr<TGPrime> temporary = maker();
  temporary->save_layer("Default", true, false, 0);
  draw(*temporary);
  Rescale_2D_Plot(*temporary, false, Make_Rectangle(cx, cy, cx + 1, cy + 1), 0, 0, 0, 0);
  target.Append(*temporary);
}

// The matrix's cells, 1.2 apart: the first row shows the search and the
// lags of every direction, then each variogram model asked for has a row
// of its own with its parameters, its range ellipse and one chart per
// direction, wrapped after Variograms_Per_Row charts.
class TMatrix_Drawer {
 public:
  TMatrix_Drawer(TGPrime& d, TPlot_Document_Maker maker, const TGeoStat& g) : m_d(d), m_maker(maker), m_g(g) {
    for (const Lag_Type& l : g.Lag_Stream) {
      m_dmax = std::max(m_dmax, l.Distance);
      m_vmax = std::max(m_vmax, l.Variance);
    }
  }

  // The search parameters as a table.
  void parameters(double cx, double cy) {
    const std::pair<const char*, double> parameters[] = {{"Spoke Spacing", m_g.Spoke_Spacing},
                                                         {"Spoke Tolerance", m_g.Spoke_Tolerance},
                                                         {"Distance Increment", m_g.Distance_Increment},
                                                         {"Distance Tolerance", m_g.Distance_Tolerance},
                                                         {"Maximum Distance", m_g.Cutoff_Distance}};
    for (int k = 0; k < 5; ++k) {
      const double y = cy + 0.9 - 0.2 * k;
      text(m_d, cx + 0.05, y, 0.12, 0, 2, std::string(parameters[k].first) + " ");
      text(m_d, 1.17, y, 0.12, 0, 2, Real_To_Text(1, parameters[k].second));
    }
  }

  // The map's rectangle with the search's spokes and distance rings about
  // its centre.
  void search_panel(double cx, double cy, const Rectangle_Type& map_rect) {
    const TGeoStat& g = m_g;
    panel(m_d, m_maker, cx, cy, [&](TGPrime& p) {
      const double mx = (map_rect.X_Min + map_rect.X_Max) / 2, my = (map_rect.Y_Min + map_rect.Y_Max) / 2;
      const double t = std::max(map_rect.X_Max - map_rect.X_Min, map_rect.Y_Max - map_rect.Y_Min) / 2;
      line(p, line_type(white), mx - t, my, mx + t, my);
      line(p, line_type(white), mx, my - t, mx, my + t);
      rectangle(p, line_type(blue), map_rect.X_Min, map_rect.Y_Min, map_rect.X_Max, map_rect.Y_Max);
      for (double a = 0; a < 360; a += g.Spoke_Spacing) {
        double x, y;
        Move_Along_Azimuth(x, y, mx, my, a, g.Cutoff_Distance);
        line(p, line_type(silver), mx, my, x, y);
      }
      for (double r = g.Distance_Increment; r <= g.Cutoff_Distance || r == g.Distance_Increment;
           r += g.Distance_Increment)
        circle(p, line_type(silver), mx, my, r);
    });
  }

  // Each lag as a wedge of its direction and distance both ways round,
  // coloured by its variance, under the spokes and rings.
  void lag_panel(double cx, double cy) {
    const TGeoStat& g = m_g;
    panel(m_d, m_maker, cx, cy, [&](TGPrime& p) {
      for (const Lag_Type& l : g.Lag_Stream) {
        const TColor colour = Spectrum_Color(l.Variance, g.min_lag_variance, g.max_lag_variance - g.min_lag_variance);
        const double inner = l.Distance - g.Distance_Tolerance, outer = l.Distance + g.Distance_Tolerance;
        wedge(p, colour, std::max(l.Azimuth - g.Spoke_Tolerance, 0.0), std::min(l.Azimuth + g.Spoke_Tolerance, 180.0),
              outer, inner);
        wedge(p, colour, std::max(l.Azimuth + 180 - g.Spoke_Tolerance, 180.0),
              std::min(l.Azimuth + 180 + g.Spoke_Tolerance, 360.0), outer, inner);
      }
      const LType plain = line_type(black);
      for (double a = 0; a < 360; a += g.Spoke_Spacing) {
        double x, y;
        Move_Along_Azimuth(x, y, 0, 0, a, g.Cutoff_Distance);
        line(p, plain, 0, 0, x, y);
      }
      for (double r = g.Distance_Increment; r <= g.Cutoff_Distance || r == g.Distance_Increment;
           r += g.Distance_Increment)
        circle(p, plain, 0, 0, r);
    });
  }

  // Every lag's variance against its distance, whatever its direction.
  void all_lags_chart(double cx, double cy) {
    bars(cx, cy);
    for (const Lag_Type& l : m_g.Lag_Stream) {
      const xy_type p = at(cx, cy, l.Distance, l.Variance);
      cross(m_d, p.x, p.y);
    }
  }

  // Model k's name and parameters at the row's left; the best model framed.
  void model_table(int k, double cy) {
    const TVariogram_Rec& m = m_g.Variograms[static_cast<std::size_t>(k)];
    const double cx = 0;
    text(m_d, cx + 0.05, cy + 1, 0.12, 0, 0, m.name);
    const std::tuple<const char*, double, int> rows[] = {{"Correlation", m.correlation, 2},
                                                         {"Anisotropy Ratio", m.minor_range / m.major_range, 2},
                                                         {"Nugget", m.nugget, 3},
                                                         {"Relative Sill", m.relative_sill, 3},
                                                         {"Major Axis Direction", m.major_direction, 1},
                                                         {"Minor Axis Direction", m.minor_direction, 1},
                                                         {"Major Axis Range", m.major_range, 3},
                                                         {"Minor Axis Range", m.minor_range, 3}};
    // The values start beyond the longest name, so that none runs into it.
    double names_end = 0;
    for (const auto& row : rows)
      names_end = std::max(names_end, text_width(m_d, std::string(std::get<0>(row)) + " ", 0.1));
    const double values_x = std::max(0.95, cx + 0.05 + names_end + 0.03);
    for (int r = 0; r < 8; ++r) {
      const double y = cy + 0.8 - 0.1 * r;
      text(m_d, cx + 0.05, y, 0.1, 0, 2, std::string(std::get<0>(rows[r])) + " ");
      text(m_d, values_x, y, 0.1, 0, 2, Real_To_Text(std::get<2>(rows[r]), std::get<1>(rows[r])));
    }
    if (k == m_g.best_variogram) rectangle(m_d, line_type(maroon), 0, cy, 1.55, cy + 1.1);
  }

  // Model k's range in every direction, with its major and minor axes.
  void ellipse_panel(int k, double cx, double cy) {
    const TGeoStat& g = m_g;
    const TVariogram_Rec& m = g.Variograms[static_cast<std::size_t>(k)];
    panel(m_d, m_maker, cx, cy, [&](TGPrime& p) {
      const double a = g.Range_From_Equation(k, m.major_direction);
      auto point = [&](double azimuth, double distance) {
        double x, y;
        Move_Along_Azimuth(x, y, 0, 0, azimuth, distance);
        return xy_type{x, y};
      };
      for (int az = 0; az <= 360; az += 30) {
        const xy_type p1 = point(az, a), p2 = point(az, 1.1 * a);
        line(p, line_type(silver), p1.x, p1.y, p2.x, p2.y);
      }
      std::vector<xy_type> ellipse;
      for (int theta = 0; theta <= 360; ++theta) ellipse.push_back(point(theta, g.Range_From_Equation(k, theta)));
      polyline(p, line_type(red), ellipse);
      const double major = g.Range_From_Equation(k, m.major_direction);
      const xy_type a1 = point(m.major_direction + 180, major), a2 = point(m.major_direction, major);
      line(p, line_type(red), a1.x, a1.y, a2.x, a2.y);
      const double minor = g.Range_From_Equation(k, m.minor_direction);
      const xy_type b1 = point(m.minor_direction + 180, minor), b2 = point(m.minor_direction, minor);
      line(p, line_type(green, psDot), b1.x, b1.y, b2.x, b2.y);
    });
  }

  // One chart per spoke direction from 0 to 180 degrees: the lags of that
  // direction, model k's curve and its range; `per_row` charts to a row.
  // Returns the lowest row's cy.
  double direction_charts(int k, int per_row, double cy) {
    const TGeoStat& g = m_g;
    double cx = 2.8;
    int n = 1;
    for (double theta = 0; theta < 180 && std::nearbyint(theta) < 180; theta += g.Spoke_Spacing) {
      text(m_d, cx + 1, cy + 1, 0.12, 2, 0, Real_To_Text(1, theta));
      bars(cx, cy);
      std::vector<xy_type> lags;
      for (const Lag_Type& l : g.Lag_Stream)
        if (std::nearbyint(std::fabs(theta - l.Azimuth)) < g.Spoke_Tolerance)
          lags.push_back(at(cx, cy, l.Distance, l.Variance));
      if (lags.size() >= 2) polyline(m_d, line_type(yellow, psDash), lags);
      std::vector<xy_type> curve;
      const double s = m_dmax / 100;
      for (double dist = s;; dist += s) {
        curve.push_back(at(cx, cy, dist, g.Variance_From_Equation(k, theta, dist)));
        if (dist > m_dmax || !(s > 0)) break;
      }
      polyline(m_d, line_type(fuchsia), curve);
      const double r = g.Range_From_Equation(k, theta);
      if (r < m_dmax) {
        const xy_type bottom = at(cx, cy, r, 0), top = at(cx, cy, r, g.Variance_From_Equation(k, theta, r));
        line(m_d, line_type(teal, psDot), bottom.x, bottom.y, top.x, top.y);
      }
      for (const xy_type& p : lags) cross(m_d, p.x, p.y);
      if (++n > per_row) {
        cx = 2.8;
        cy -= 1.2;
        n = 1;
      } else {
        cx += 1.2;
      }
    }
    return cy;
  }

 private:
  // A lag in a chart cell: distance and variance over their largest.
  xy_type at(double cx, double cy, double distance, double variance) const {
    return xy_type{cx + distance / m_dmax, cy + variance / m_vmax};
  }
  void bars(double cx, double cy) {
    scale_bar(m_d, cx, cy, cx, cy + 1, m_vmax, "Semi-Variance");
    scale_bar(m_d, cx, cy, cx + 1, cy, m_dmax, "Distance");
  }

  TGPrime& m_d;
  const TPlot_Document_Maker m_maker;
  const TGeoStat& m_g;
  double m_dmax = -1E27, m_vmax = -1E27;
};

}  // namespace

bool TVarioMatrix::Create_Matrix_Diagram(const Rectangle_Type& Map_Rect, TGeoStat& g,
                                         const TVario_Matrix_Options& Layout) {
  const TPlot_Document_Maker maker = Plot_Document_Maker();
  if (!maker) throw EOvError("2D plot documents are not available yet.");
  if (!(g.Spoke_Spacing > 0) || !(g.Distance_Increment > 0))
    throw EOvError("The variogram matrix needs a positive spoke spacing and distance increment.");
  Zardoz_Show_Line("Creating diagram ...");
  S2D = maker();
  S2D->Header().Diagram = scChart;
  S2D->save_layer("Default", true, false, 0);
  TGPrime& d = *S2D;
  TMatrix_Drawer drawer(d, maker, g);
  double cx = 0, cy = 0;
  drawer.parameters(cx, cy);
  cx = 1.6;
  drawer.search_panel(cx, cy, Map_Rect);
  cx += 1.2;
  drawer.lag_panel(cx, cy);
  cx += 1.2;
  drawer.all_lags_chart(cx, cy);
  cy -= 1.2;

  for (int k = 0; k < 8; ++k) {
    if (!Layout.Include[static_cast<std::size_t>(k)]) continue;
    drawer.model_table(k, cy);
    drawer.ellipse_panel(k, 1.6, cy);
    cy = drawer.direction_charts(k, Layout.Variograms_Per_Row, cy);
    cy -= 1.2;
  }
  const Rectangle_Type extents = d.GetBounds();
  rectangle(d, line_type(black), extents.X_Min - 0.1, extents.Y_Min - 0.1, extents.X_Max + 0.1, extents.Y_Max + 0.1);
  return true;
}

void Install_Variogram_Matrix(TShow_Plot_File viewer) {
  plot_viewer = viewer;
  Set_Show_Variogram_Matrix([](const TGeoStat& geostat, const TVario_Matrix_Options& layout, double x_min, double y_min,
                               double x_max, double y_max) {
    TVarioMatrix matrix;
    TGeoStat copy = geostat;
    matrix.Create_Matrix_Diagram(Make_Rectangle(x_min, y_min, x_max, y_max), copy, layout);
    const std::string file = Make_Temp_File_Name("Variograms");
    matrix.S2D->SaveToFile(file);
    matrix.S2D.reset();
    if (!plot_viewer) throw EOvError("The 2D viewer is not available yet.");
    plot_viewer(file);
  });
}
