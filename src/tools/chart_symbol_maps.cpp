/*
 * Draws small charts of several columns at data locations on a map, as starbursts, pies, spiders
 * or bars. TGU_ChartMap::Process binds the columns, counts those switched on, sets Percent and
 * calls the chart's Prepare before it creates S2D and starts the base class's run. Process_Row
 * draws one row's chart into S2D, and Finalize adds the border and key after a successful run.
 * Prepare depends on Used_Rays and Percent, and Process_Row on the sizes Prepare worked out. Rays
 * and m_options.Rays are matched by index throughout.
 */
#include "tools/chart_symbol_maps.h"

#include <algorithm>
#include <cmath>

#include "core/angles.h"
#include "core/format_text.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "datasheet/super_grid.h"
#include "plot2d/s2d_object.h"

namespace {

// Wedges, bars and backgrounds have a thin solid black border.
const LType Chart_Border{psSolid, 1, clBlack};

xy_type Along_Bearing(double x, double y, double distance, double bearing) {
  xy_type p{};
  Move_Along_Azimuth(p.x, p.y, x, y, bearing, distance);
  return p;
}

}  // namespace

// --- The common part --------------------------------------------------------------------------

TGU_ChartMap::TGU_ChartMap(TOvCommandType op_type_, TSuperGrid& datasheet, const TChartMapOptions& options)
    : TDataGator(op_type_, false, datasheet), m_options(options) {}

TGU_ChartMap::~TGU_ChartMap() = default;

bool TGU_ChartMap::Process() {
  if (!DefCol(XY, m_options.X_Column, m_options.Output_XY_Units, true, true, m_options.Y_Column)) return false;
  Used_Rays = 0;
  for (std::size_t n = 0; n < Rays.size(); ++n) {
    TRay& ray = Rays[n];
    ray.Plot = m_options.Rays[n].Plot;
    if (!ray.Plot) continue;
    DefCol(ray.Col, m_options.Rays[n].Column, Units_Undefined, false, false);
    ray.Caption = GatorGrid.Column_Name(m_options.Rays[n].Column);
    ray.Min = 1E27;
    ray.Max = -1E27;
    ++Used_Rays;
  }
  // The number of charted columns divides the chart among them.
  if (Used_Rays == 0) {
    Zardoz_Error("No column is chosen to be charted: switch on at least one of the chart's columns.");
    return false;
  }
  const Rectangle_Type project = Diagram_Project_XY();
  // One hundredth of the project's diagonal: a project of 300 by 400 has a diagonal of 500, so
  // Percent is 5 and a radius option of 2 becomes 10 map units.
  Percent = std::hypot(project.X_Max - project.X_Min, project.Y_Max - project.Y_Min) / 100;
  // Runs before S2D is replaced, so a refusal leaves an earlier map in place.
  if (!Prepare()) return false;
  S2D = std::make_unique<S2D_Object>(scMap, true, "");
  Layer = S2D->Layer_Number(Layer_Name());
  const bool done = TDataGator::Process();
  if (done) Finalize();
  return done;
}

void TGU_ChartMap::Finalize() {
  if (m_options.Border) S2D->save_perimeter_annotation(Border_Layer_Name(), *m_options.Border);
  Draw_Key();
  TDataGator::Finalize();
}

// Measures what has been drawn so far, so it must be called after the rows are done. The offsets
// are percentages of the plot's own diagonal, not of the project's as with Percent.
xy_type TGU_ChartMap::Key_Corner() {
  double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
  S2D->GetExtents(x_min, y_min, x_max, y_max);
  const double plot_percent = std::hypot(x_max - x_min, y_max - y_min) / 100;
  return xy_type{x_max + m_options.Index_X_Offset * plot_percent, y_max + m_options.Index_Y_Offset * plot_percent};
}

void TGU_ChartMap::Measure_Columns() {
  for (std::size_t n = 0; n < Rays.size(); ++n) {
    TRay& ray = Rays[n];
    if (!ray.Plot) continue;
    const TUniStats& stats = Compute_Column_Stats(m_options.Rays[n].Column, false, 0, false, 0);
    // A column without a number charts as zeros.
    if (stats.Population == 0) {
      // The zero Range is what the charts test before they divide by it.
      ray.Min = ray.Max = ray.Range = 0;
      continue;
    }
    ray.Min = stats.Min;
    ray.Max = stats.Max;
    ray.Range = stats.Range;
  }
}

// --- Starburst --------------------------------------------------------------------------------

bool TGU_BurstMap::Prepare() {
  Max_Radius = m_options.Max_Radius * Percent;
  Inner_Radius = m_options.Inner_Radius * Percent;
  Label_Offset = m_options.Label_Offset * Percent;
  Font = m_options.Label_Font;
  // Scales the copy only; m_options keeps the percentage, so a second run does not scale it twice.
  Font.size *= Percent;
  Measure_Columns();
  Sector_Width = 360.0 / Used_Rays;
  return true;
}

void TGU_BurstMap::Process_Row() {
  const double x = XY.X, y = XY.Y;
  if (!m_options.AutoScale) {
    // Without the column ranges the row's longest ray sets where the
    // captions line up.
    Max_Radius = 0;
    for (std::size_t n = 0; n < Rays.size(); ++n)
      if (Rays[n].Plot)
        Max_Radius = std::max(Max_Radius, std::fabs(std::max(Value(Rays[n]), Rays[n].Min)) * m_options.Rays[n].Scaler +
                                              Inner_Radius);
  }
  double a = 0;
  for (std::size_t n = 0; n < Rays.size(); ++n) {
    const TRay& ray = Rays[n];
    if (!ray.Plot) continue;
    const double v = Value(ray);
    double length = 0;
    if (m_options.AutoScale) {
      // For a column from 10 to 60 and a Max_Radius of 20, the value 35 gives 25 / 50 * 20 = 10. A
      // column of equal values has Range 0 and gets no length.
      if (ray.Range != 0 && v >= ray.Min) length = (v - ray.Min) / ray.Range * Max_Radius;
    } else {
      length = std::max(v, ray.Min) * m_options.Rays[n].Scaler;
    }
    S2D->save_wedge(Layer, x, y, Inner_Radius, Inner_Radius + length, a, a + Sector_Width, true,
                    m_options.Rays[n].Color, true, Chart_Border, false, 0, Chart_Border, 0);
    if (m_options.Plot_Labels && length != 0) {
      const double bearing = a + Sector_Width / 2;
      const xy_type from = Along_Bearing(x, y, Inner_Radius + length, bearing);
      // The callout takes up what the ray leaves, so the captions line up. With inner radius 2,
      // Max_Radius 20 and offset 3, a ray of 10 starts its callout at 12 and runs 13, a ray of 20
      // starts at 22 and runs 3, and both end at 25.
      S2D->save_callout(Layer, from.x, from.y, bearing, Max_Radius - length + Label_Offset, Font, false, clWhite,
                        ray.Caption, m_options.Radial_Labels);
    }
    // Advances for plotted columns only, so one that is switched off leaves no gap.
    a += Sector_Width;
  }
}

void TGU_BurstMap::Draw_Key() {
  if (!m_options.Symbol_Index) return;
  const xy_type key = Key_Corner();
  const double cx = key.x + Max_Radius, cy = key.y + Max_Radius;
  double a = 0;
  for (std::size_t n = 0; n < Rays.size(); ++n) {
    if (!Rays[n].Plot) continue;
    // The key shows its rays at full length, so the callouts need only Label_Offset.
    S2D->save_wedge(Layer, cx, cy, Inner_Radius, Inner_Radius + Max_Radius, a, a + Sector_Width, true,
                    m_options.Rays[n].Color, true, Chart_Border, false, 0, Chart_Border, 0);
    const double bearing = a + Sector_Width / 2;
    const xy_type from = Along_Bearing(cx, cy, Inner_Radius + Max_Radius, bearing);
    S2D->save_callout(Layer, from.x, from.y, bearing, Label_Offset, Font, false, clWhite, Rays[n].Caption,
                      m_options.Radial_Labels);
    a += Sector_Width;
  }
}

// --- Pie --------------------------------------------------------------------------------------

bool TGU_PieMap::Prepare() {
  Inner_Radius = m_options.Inner_Radius * Percent;
  Outer_Radius = m_options.Outer_Radius * Percent;
  Label_Offset = m_options.Label_Offset * Percent;
  Font = m_options.Label_Font;
  Font.size *= Percent;
  return true;
}

void TGU_PieMap::Process_Row() {
  double sum = 0;
  for (const TRay& ray : Rays)
    if (ray.Plot) sum += Value(ray);
  // A zero sum gives no shares to divide, so the location stays without a pie.
  if (sum == 0) return;
  double a = 0;
  for (std::size_t n = 0; n < Rays.size(); ++n) {
    const TRay& ray = Rays[n];
    if (!ray.Plot) continue;
    // Values 10, 30 and 60 give 36, 108 and 216 degrees.
    const double s = Value(ray) / sum * 360;
    xy_type centre{XY.X, XY.Y};
    // An exploded slice moves out along its middle bearing by half the outer radius, and its label
    // starts from the moved centre.
    if (m_options.Rays[n].Explode) centre = Along_Bearing(XY.X, XY.Y, Outer_Radius / 2, a + s / 2);
    S2D->save_wedge(Layer, centre.x, centre.y, Inner_Radius, Outer_Radius, a, a + s, true, m_options.Rays[n].Color,
                    true, Chart_Border, false, 0, Chart_Border, 0);
    if (m_options.Plot_Labels && s > 0.001) {
      const xy_type from = Along_Bearing(centre.x, centre.y, Outer_Radius, a + s / 2);
      S2D->save_callout(Layer, from.x, from.y, a + s / 2, Label_Offset, Font, false, clWhite, ray.Caption,
                        m_options.Radial_Labels);
    }
    a += s;
  }
}

// --- Spider -----------------------------------------------------------------------------------

bool TGU_SpiderMap::Prepare() {
  Max_Radius = m_options.Max_Radius * Percent;
  Label_Offset = m_options.Label_Offset * Percent;
  Font = m_options.Label_Font;
  Font.size *= Percent;
  if (!m_options.AutoScale)
    for (std::size_t n = 0; n < Rays.size(); ++n)
      if (Rays[n].Plot && !(m_options.Rays[n].Maximum > 0)) {
        // A ray reaches the full radius at its maximum: without one it has
        // no length.
        Zardoz_Error(Format_Text("The maximum of the spider ray %d (%s) must be greater than 0 when the rays "
                                 "are not scaled automatically.",
                                 static_cast<int>(n + 1), Rays[n].Caption));
        return false;
      }
  Measure_Columns();
  Sector_Width = 360.0 / Used_Rays;
  return true;
}

void TGU_SpiderMap::Process_Row() {
  const double x = XY.X, y = XY.Y;
  if (m_options.Perimeter_Circle)
    S2D->save_circle(Layer, x, y, Max_Radius, m_options.Fill_Circle, m_options.Circle_Fill_Color, true,
                     m_options.Circle_LType, true);
  // save_polyfill draws from this shared list, so points left from the previous location must go
  // first.
  S2D->XyList.Clear();
  double a = 0;
  for (std::size_t n = 0; n < Rays.size(); ++n) {
    const TRay& ray = Rays[n];
    if (!ray.Plot) continue;
    const double v = std::max(Value(ray), ray.Min);
    double d = 0;
    if (m_options.AutoScale) {
      // The column's minimum falls on the centre and its maximum on the rim; with Range 0 the
      // corner stays at the centre.
      if (ray.Range != 0) d = Max_Radius * (v - ray.Min) / ray.Range;
    } else {
      // With Maximum 40 and Max_Radius 20 the value 30 lies at 15. A value above Maximum is not
      // held back and lies outside the circle.
      d = Max_Radius * v / m_options.Rays[n].Maximum;
    }
    S2D->XyList.Add(Along_Bearing(x, y, d, a));
    a += Sector_Width;
  }
  if (m_options.Fill_Polygons || m_options.Plot_Perimeter)
    S2D->save_polyfill(Layer, m_options.Fill_Polygons, m_options.Polyfill_Color, m_options.Plot_Perimeter,
                       m_options.Perimeter_LType, false, 0, Chart_Border, 0, 100, true);
  // Starts again at bearing 0 so that the axes pass through the corners just placed.
  a = 0;
  for (const TRay& ray : Rays) {
    if (!ray.Plot) continue;
    const xy_type end = Along_Bearing(x, y, Max_Radius, a);
    if (m_options.Plot_Axes) S2D->Save_Line(Layer, m_options.Axis_LType, x, y, end.x, end.y, true);
    if (m_options.Plot_Labels)
      S2D->save_callout(Layer, end.x, end.y, a, Label_Offset, Font, false, clWhite, ray.Caption,
                        m_options.Radial_Labels);
    a += Sector_Width;
  }
}

void TGU_SpiderMap::Draw_Key() {
  if (!m_options.Symbol_Index) return;
  const xy_type key = Key_Corner();
  const double cx = key.x, cy = key.y;
  double a = 0;
  for (const TRay& ray : Rays) {
    if (!ray.Plot) continue;
    // The key has no polygon. Its callouts start at the centre and run the radius plus the offset,
    // so the captions stand as far out as on a chart.
    S2D->save_callout(Layer, cx, cy, a, Max_Radius + Label_Offset, Font, false, clWhite, ray.Caption,
                      m_options.Radial_Labels);
    a += Sector_Width;
  }
}

// --- Bar chart --------------------------------------------------------------------------------

bool TGU_BarchartMap::Prepare() {
  Width = m_options.Width * Percent;
  Height = m_options.Height * Percent;
  X_Margin = Width * 0.025;
  Y_Margin = Height * 0.05;
  Measure_Columns();
  Column_Width = Width / Used_Rays;
  // With Autosize the text size equals the bar width: a Width of 30 shared by 5 columns gives 6.
  Label_Size = m_options.Autosize ? Column_Width : m_options.Label_Size * Percent;
  return true;
}

void TGU_BarchartMap::Process_Row() {
  const double y = XY.Y;
  // The location marks the middle of the chart's base, so the bars start half a width to its left.
  double a = XY.X - Width / 2;
  if (m_options.Borders) {
    const Rectangle_Type back{a - X_Margin, y, a + Width + X_Margin, y + Height + Y_Margin};
    S2D->save_rectangle(Layer, Chart_Border, back, true, m_options.Background, false, 0, Chart_Border, 0, 100, true);
  }
  for (std::size_t n = 0; n < Rays.size(); ++n) {
    const TRay& ray = Rays[n];
    if (!ray.Plot) continue;
    const double v = Value(ray);
    // Bars are scaled from zero, not from the column's minimum: with Max 80 and Height 40 the
    // value 20 is 10 high. A column whose maximum is not above 0 gets flat bars.
    const double h = ray.Max > 0 ? v / ray.Max * Height : 0;
    const Rectangle_Type bar{a, y, a + Column_Width, y + h};
    S2D->save_rectangle(Layer, Chart_Border, bar, true, m_options.Rays[n].Color, false, 0, Chart_Border, 0, 100, true);
    S2D->Save_Line(Layer, Chart_Border, a, y, a + Column_Width, y, true);
    if (m_options.Plot_Labels) {
      std::string caption = ray.Caption;
      // In printf-style formats a negative precision counts as none given and prints six decimals,
      // hence the lower limit of 0.
      if (m_options.Include_Values) caption += " (" + Format_Text("%.*f", std::max(0, m_options.Decimals), v) + ")";
      S2D->save_txt(Layer, a + Column_Width / 2, y - Label_Size / 2, m_options.Label_Angle, Label_Size, 0, 1, clBlack,
                    false, clWhite, caption);
    }
    a += Column_Width;
  }
}
