/*
 * Turns pairs of datasheet values into diagram coordinates and draws the axis frame around them.
 * Rows pass a filter into the point set, the axis ranges are settled from the data or the manual
 * limits, and then the points are rewritten in diagram units while their data values are kept
 * aside for the fits. The scaling methods share the ranges and logarithmic spans with the frame
 * and the overlays, so the ranges must be computed before anything is scaled or drawn.
 */
#include "diagrams/scattergram.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/ranges.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "plot2d/s2d_object.h"

// Reports the first problem found. The range tests are written as a negated "less than", so equal
// limits and NaN are refused too.
std::string Scattergram_Options_Problem(const TScattergram_Options& o) {
  if (o.scat_manual_range) {
    if (!(o.scat_x_min_range < o.scat_x_max_range))
      return "The manual X range (SCATTERGRAM X_MIN_RANGE, X_MAX_RANGE) must have its minimum below its maximum.";
    if (!(o.scat_y_min_range < o.scat_y_max_range))
      return "The manual Y range (SCATTERGRAM Y_MIN_RANGE, Y_MAX_RANGE) must have its minimum below its maximum.";
    // Needed only with a manual range: without one, Process_Row has already dropped the values at
    // or below 0, so the data minimum has a logarithm.
    if (o.scat_log_x && o.scat_x_min_range <= 0)
      return "A logarithmic X axis needs a manual minimum (SCATTERGRAM X_MIN_RANGE) above 0.";
    if (o.scat_log_y && o.scat_y_min_range <= 0)
      return "A logarithmic Y axis needs a manual minimum (SCATTERGRAM Y_MIN_RANGE) above 0.";
  }
  if (o.scat_manual_subdivisions &&
      (o.scat_x_minor_subdivisions <= 0 || o.scat_x_major_subdivisions <= 0 || o.scat_y_minor_subdivisions <= 0 ||
       o.scat_y_major_subdivisions <= 0))
    return "The manual subdivisions (SCATTERGRAM X_MINOR_SUBDIVISIONS ... Y_MAJOR_SUBDIVISIONS) must be above 0.";
  // Unscale_X and Unscale_Y divide by these sizes, and a size of 0 would put every point at one
  // coordinate.
  if (!(o.scat_diagram_width > 0) || !(o.scat_diagram_height > 0))
    return "The diagram size (SCATTERGRAM DIAGRAM_WIDTH, DIAGRAM_HEIGHT) must be above 0.";
  return {};
}

// The options are copied into the base class, so later changes to the caller's structure do not
// reach this diagram.
TGU_Scattergram::TGU_Scattergram(TOvCommandType op_type, bool new_datasheet, TSuperGrid& datasheet,
                                 const TScattergram_Options& options)
    : TDataGator(op_type, new_datasheet, datasheet), TScattergram_Options(options) {}

// Defined here, where S2D_Object is a complete type: the header only declares it, and the
// unique_ptr cannot delete an incomplete type.
TGU_Scattergram::~TGU_Scattergram() = default;

bool TGU_Scattergram::Process() {
  Zardoz_Show_Line("Extracting data from datasheet into memory stream ...");
  // One call binds both columns to XY, which Process_Row then reads as X and Y. If it fails,
  // nothing has been reset or drawn.
  if (!DefCol(XY, scat_x_column, Units_Undefined, false, true, scat_y_column)) return false;
  Init_Min_Max(x_min, x_max);
  Init_Min_Max(y_min, y_max);
  Particles.Initialize(XYZ_Particles);
  const bool ran = TDataGator::Process();
  if (ran) Finalize();
  return ran;
}

// Rows that a logarithm cannot take are skipped first, then those outside the manual limits. A
// value equal to a limit is kept.
void TGU_Scattergram::Process_Row() {
  const double x = XY.X, y = XY.Y;
  if ((scat_log_x && x <= 0) || (scat_log_y && y <= 0)) return;
  if (scat_manual_range &&
      (x < scat_x_min_range || x > scat_x_max_range || y < scat_y_min_range || y > scat_y_max_range))
    return;
  Particles.Add_XYZ(Data_Row(), x, y, 0);
}

// Needs Compute_Ranges to have run, since it divides by the range. Over a width of 100, a linear
// axis of 0 to 50 puts 20 at 40; a logarithmic axis of 1 to 100 has a span of 2 and puts 10 at 50.
double TGU_Scattergram::Scale_X(double x) const {
  if (scat_log_x) return (std::log10(x) - std::log10(x_min)) * scat_diagram_width / m_log_range_x;
  return (x - x_min) / (x_max - x_min) * scat_diagram_width;
}

double TGU_Scattergram::Scale_Y(double y) const {
  if (scat_log_y) return (std::log10(y) - std::log10(y_min)) * scat_diagram_height / m_log_range_y;
  return (y - y_min) / (y_max - y_min) * scat_diagram_height;
}

// The exact inverse of Scale_X: on the logarithmic axis of 1 to 100, coordinate 50 gives 10^(0 +
// 50 * 2 / 100) = 10. The regression line uses it to follow its bend.
double TGU_Scattergram::Unscale_X(double x) const {
  if (scat_log_x) return std::pow(10.0, std::log10(x_min) + x * m_log_range_x / scat_diagram_width);
  return x_min + x / scat_diagram_width * (x_max - x_min);
}

double TGU_Scattergram::Unscale_Y(double y) const {
  if (scat_log_y) return std::pow(10.0, std::log10(y_min) + y * m_log_range_y / scat_diagram_height);
  return y_min + y / scat_diagram_height * (y_max - y_min);
}

namespace {

// Whole decades round a logarithmic axis: one decade below a minimum under
// 1, and one above a maximum over 1.
void Log_Axis_Range(double& min, double& max) {
  // Truncation goes towards zero, which rounds a negative logarithm up, so a minimum below 1 needs
  // the extra decade: 0.05 has -1.30, cut to -1, less 1 gives 0.01, while 20 gives 10.
  min = min < 1 ? std::pow(10.0, std::trunc(std::log10(min)) - 1) : std::pow(10.0, std::trunc(std::log10(min)));
  // The mirror case: 50 has 1.70, cut to 1, plus 1 gives 100. An exact power above 1 also moves
  // out a decade, 100 becoming 1000.
  max = max > 1 ? std::pow(10.0, std::trunc(std::log10(max)) + 1) : std::pow(10.0, std::trunc(std::log10(max)));
  // One value exactly 1 gives 1 .. 1: a decade keeps the scale defined.
  if (!(max > min)) max = 10 * min;
}

// A range of no width (every value the same) has no scale: it is widened by
// a tenth of its value each way, or by 1 round 0.
void Widen_Empty_Range(double& min, double& max) {
  if (max > min) return;
  // A single value of 50 becomes 45 to 55, and -20 becomes -22 to -18; the absolute value keeps
  // the limits in order when negative.
  const double half = min == 0 ? 1 : std::fabs(min) / 10;
  min -= half;
  max += half;
}

}  // namespace

// Sets the ranges, then the intervals, then the final axis limits. The order matters because a
// linear range is snapped to its minor interval, which must exist by then.
void TGU_Scattergram::Compute_Ranges() {
  if (scat_manual_range) {
    x_min = scat_x_min_range, x_max = scat_x_max_range;
    y_min = scat_y_min_range, y_max = scat_y_max_range;
  } else {
    x_min = Particles.X3.Min, x_max = Particles.X3.Max;
    y_min = Particles.Y3.Min, y_max = Particles.Y3.Max;
    // Logarithmic axes are left alone here, because widening could take a limit off its decade;
    // Log_Axis_Range deals with their single values.
    if (!scat_log_x) Widen_Empty_Range(x_min, x_max);
    if (!scat_log_y) Widen_Empty_Range(y_min, y_max);
  }
  if (scat_manual_subdivisions) {
    x_minor = scat_x_minor_subdivisions, x_major = scat_x_major_subdivisions;
    y_minor = scat_y_minor_subdivisions, y_major = scat_y_major_subdivisions;
  } else {
    Nice_Contour_Interval(25, x_minor, x_major, x_min, x_max);
    Nice_Contour_Interval(25, y_minor, y_major, y_min, y_max);
  }
  // Whole decades apply to manual limits as well: 5 to 50 is drawn as 1 to 100, though Process_Row
  // still kept only points from 5 to 50. The span must be taken after the limits move, as Scale_X
  // divides by it.
  if (scat_log_x) {
    Log_Axis_Range(x_min, x_max);
    m_log_range_x = std::log10(x_max) - std::log10(x_min);
  } else {
    Snap_Range_To_Step(x_min, x_max, x_minor);
  }
  if (scat_log_y) {
    Log_Axis_Range(y_min, y_max);
    m_log_range_y = std::log10(y_max) - std::log10(y_min);
  } else {
    Snap_Range_To_Step(y_min, y_max, y_minor);
  }
}

void TGU_Scattergram::Finalize() {
  if (!Particles.Finalize(1, false)) {
    // Nothing to draw; the rows left out are still listed.
    TDataGator::Finalize();
    return;
  }
  Compute_Ranges();
  // Taken before the loop overwrites X3 and Y3; the fits need data units, while the connectors and
  // symbols need diagram units.
  m_data_x = Particles.X3.Dat;
  m_data_y = Particles.Y3.Dat;
  for (std::size_t n = 0; n < m_data_x.size(); ++n) {
    Particles.X3.Dat[n] = Scale_X(m_data_x[n]);
    Particles.Y3.Dat[n] = Scale_Y(m_data_y[n]);
  }
  // The point set's ranges follow its new coordinates.
  Particles.Finalize(1, false);

  // Without a document the points are still scaled and the ranges set. With one, the frame goes
  // first so that its titles are placed by the frame's extents alone, not by the overlays.
  if (S2D) {
    if (scat_plot_border_annotation) Plot_Axis_Frame();
    if (scat_connect_points) Plot_Connector(0, scat_connect_line_type);
    if (scat_plot_smoothed_curve) Plot_Connector(scat_smoothing_factor, scat_smoothing_line_type);
    if (scat_plot_regression) Plot_Regression();
    if (scat_plot_polynomial) Plot_Polynomial();
    if (include_symbols || include_labels) Plot_Points();
  }
  TDataGator::Finalize();
}

// --- Axis frame ----------------------------------------------------------------------------------

namespace {

// Positions along one axis in diagram units.
struct TAxis_Marks {
  // labels[n] belongs to major[n], so the two lists must grow together; minor marks carry no text.
  std::vector<double> minor, major;
  // The values written at the major positions.
  std::vector<std::string> labels;
};

TAxis_Marks Axis_Marks(bool log_axis, double min, double max, double minor_step, double major_step, double length) {
  TAxis_Marks marks;
  if (log_axis) {
    // The limits are powers of ten, so the difference is a whole number up to rounding. For 0.01
    // to 100 over a length of 100 there are 4 decades of 25 units, and the first minor mark lies
    // at log10(2) * 25, about 7.5.
    const auto decades = static_cast<std::int32_t>(std::nearbyint(std::log10(max) - std::log10(min)));
    const double decade = length / std::max(decades, 1);
    for (std::int32_t k = 0; k < decades; ++k)
      for (std::int32_t m = 2; m <= 9; ++m) marks.minor.push_back((k + std::log10(m)) * decade);
    double value = min;
    for (std::int32_t k = 0; k <= decades; ++k, value *= 10) {
      marks.major.push_back(k * decade);
      marks.labels.push_back(value < 1 ? Real_To_Text(6, value)
                                       : Integer_To_Grouped_Text(static_cast<long long>(std::trunc(value))));
    }
    return marks;
  }
  const double range = max - min;
  const double tolerance = 1E-9 * std::fabs(range);
  const auto place = [&](double v) { return (v - min) / range * length; };
  for (std::int64_t k = 0;; ++k) {
    // Multiplying by k avoids the rounding error that repeated addition would build up, and the
    // tolerance keeps a mark that lands a hair beyond the maximum.
    const double v = min + static_cast<double>(k) * minor_step;
    if (v > max + tolerance) break;
    marks.minor.push_back(place(v));
  }
  const int decimals = Decimals_For_Range(min, max);
  // Major marks sit at multiples of the step, not at steps from the minimum: 3 to 21 by 5 gives k
  // = 1 to 4, so 5, 10, 15 and 20. The small allowance saves an end mark lost to rounding: 0.3 /
  // 0.1 comes out just under 3.
  const double first = std::ceil(min / major_step - 1E-9), last = std::floor(max / major_step + 1E-9);
  for (double k = first; k <= last; ++k) {
    const double v = k * major_step;
    marks.major.push_back(place(v));
    marks.labels.push_back(Real_To_Text(decimals, v));
  }
  return marks;
}

// The order is relied on: the values index the alignment table and the array of sides in
// Plot_Axis_Frame, whose loops run from West to North.
enum TSide { West, East, South, North };

// Alignment of the labels along a side for their text angle.
void Label_Alignment(TSide side, std::int32_t angle, std::int32_t& h, std::int32_t& v) {
  switch (side) {
    case West:
      if (angle == 0) h = 1, v = 2;
      else if (angle == 180) h = 1, v = 0;
      else h = 2, v = 1;
      return;
    case East:
      if (angle == 0) h = 1, v = 0;
      else if (angle == 180) h = 1, v = 2;
      else h = 0, v = 1;
      return;
    case South:
      if (angle == 0 || angle == 45) h = 2, v = 1;
      else if (angle == 135 || angle == 180) h = 0, v = 1;
      else h = 1, v = 0;
      return;
    case North:
      if (angle == 0 || angle == 45) h = 0, v = 1;
      else if (angle == 135 || angle == 180) h = 2, v = 1;
      else h = 1, v = 2;
      return;
  }
}

void Title_Alignment(TSide side, std::int32_t angle, std::int32_t& h, std::int32_t& v) {
  // Angles 0, 90 and 180; any other angle anchors the title's bottom left.
  static constexpr std::int32_t table[4][3][2] = {
      {{1, 2}, {2, 1}, {1, 0}},
      {{1, 0}, {0, 1}, {1, 2}},
      {{2, 1}, {1, 0}, {0, 1}},
      {{0, 1}, {1, 2}, {2, 1}},
  };
  const std::int32_t column = angle == 0 ? 0 : angle == 90 ? 1 : angle == 180 ? 2 : -1;
  if (column < 0) {
    h = 0, v = 2;
    return;
  }
  // For these three angles the anchors equal those of Label_Alignment, so titles and labels grow
  // away from the diagram in the same way.
  h = table[side][column][0];
  v = table[side][column][1];
}

}  // namespace

void TGU_Scattergram::Plot_Axis_Frame() {
  S2D_Object& plot = *S2D;
  const double W = scat_diagram_width, H = scat_diagram_height;
  const double gx = 0.01 * W, gy = 0.01 * H;
  const TAxis_Marks xm = Axis_Marks(scat_log_x, x_min, x_max, x_minor, x_major, W);
  const TAxis_Marks ym = Axis_Marks(scat_log_y, y_min, y_max, y_minor, y_major, H);

  if (scat_plot_minor_verticals)
    for (const double x : xm.minor) plot.Save_Line(0, scat_minor_vertical_ltype, x, 0, x, H, true);
  if (scat_plot_major_verticals)
    for (const double x : xm.major) plot.Save_Line(0, scat_major_vertical_ltype, x, 0, x, H, true);
  if (scat_plot_minor_horizontals)
    for (const double y : ym.minor) plot.Save_Line(0, scat_minor_horizontal_ltype, 0, y, W, y, true);
  if (scat_plot_major_horizontals)
    for (const double y : ym.major) plot.Save_Line(0, scat_major_horizontal_ltype, 0, y, W, y, true);

  // Must follow the order of TSide, as it is indexed by it.
  const axis_type* sides[4] = {&west_axis, &east_axis, &south_axis, &north_axis};
  for (std::int32_t s = West; s <= North; ++s) {
    const axis_type& a = *sides[s];
    if (!a.include) continue;
    const TSide side = static_cast<TSide>(s);
    const bool vertical = side == West || side == East;
    const TAxis_Marks& marks = vertical ? ym : xm;
    // With a width of 200 and a size of 2, a west tick is 4 long: major ticks run from 0 to -4,
    // minor ones to -3, and labels start at -6, one gap of 2 further out.
    const double tick = a.tick.size * (vertical ? W : H) / 100;
    // The edge the side runs along, and which way is outward.
    const double edge = side == West || side == South ? 0 : vertical ? W : H;
    const double out = side == West || side == South ? -1 : 1;
    const auto line = [&](const LType& type, double along, double from, double to) {
      if (vertical) plot.Save_Line(0, type, from, along, to, along, true);
      else plot.Save_Line(0, type, along, from, along, to, true);
    };
    if (a.tick.include) {
      const LType minor{psSolid, 1, a.tick.color}, major{psSolid, 2, a.tick.color};
      for (const double p : marks.minor) line(minor, p, edge, edge + out * 0.75 * tick);
      for (const double p : marks.major) line(major, p, edge, edge + out * tick);
    }
    if (a.tick.lab.include) {
      const font2d& f = a.tick.lab.font;
      std::int32_t h = 0, v = 0;
      Label_Alignment(side, f.angle, h, v);
      const double gap = vertical ? gx : gy;
      const double across = edge + out * ((a.tick.include ? tick : 0) + gap);
      for (std::size_t n = 0; n < marks.major.size(); ++n) {
        const double p = marks.major[n];
        plot.save_txt(0, vertical ? across : p, vertical ? p : across, f.angle, f.size * W / 100, h, v, f.color, false,
                      clWhite, marks.labels[n]);
      }
    }
    // The side's own axis line along the diagram's edge.
    const LType axis_line{psSolid, 2, clBlack};
    if (vertical) plot.Save_Line(0, axis_line, edge, 0, edge, H, true);
    else plot.Save_Line(0, axis_line, 0, edge, W, edge, true);
  }

  // Titles stand clear of everything drawn so far.
  double left = 0, bottom = 0, right = 0, top = 0;
  // Read once before the loop, so all titles are centred on the same extents and one title does
  // not shift the next.
  plot.GetExtents(left, bottom, right, top);
  for (std::int32_t s = West; s <= North; ++s) {
    const axis_type& a = *sides[s];
    if (!a.include || !a.title.include) continue;
    const TSide side = static_cast<TSide>(s);
    double x = 0, y = 0;
    switch (side) {
      case West: x = left - gx, y = (bottom + top) / 2; break;
      case East: x = right + gx, y = (bottom + top) / 2; break;
      case South: x = (left + right) / 2, y = bottom - gy; break;
      case North: x = (left + right) / 2, y = top + gy; break;
    }
    const font2d& f = a.title.font;
    std::int32_t h = 0, v = 0;
    Title_Alignment(side, f.angle, h, v);
    plot.save_txt(0, x, y, f.angle, f.size * W / 100, h, v, f.color, false, clWhite, a.title.caption);
  }
}
