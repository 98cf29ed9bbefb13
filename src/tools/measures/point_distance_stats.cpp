/*
 * Collects the sheet's points and reports statistics over all their pairs. Process_Row only
 * gathers the points that pass the filter; the measuring waits for Finish, because a pair needs
 * both of its points. Finish calls Point_Distance_Figures, which measures each point against the
 * later ones on threads and merges the partial results on the calling thread. The totals then go
 * into the text report, which is saved last.
 */
#include "tools/measures/point_distance_stats.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/angles.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "datasheet/super_grid.h"
#include "modeling/extraction/spatial_filter.h"
#include "platform/portion_threads.h"
#include "tools/measures/output_columns.h"

namespace {

constexpr double Least_Separation = 1E-7;
constexpr double Infinity = std::numeric_limits<double>::infinity();

// Count, extremes and sum of a stream of values. The extremes start at opposite infinities, so the
// first value replaces both, and merging an accumulator that counted nothing changes nothing.
struct Running {
  std::int64_t Count = 0;
  double Min = Infinity, Max = -Infinity, Sum = 0;
  void Add(double v) {
    ++Count;
    Min = std::min(Min, v);
    Max = std::max(Max, v);
    Sum += v;
  }
  void Add(const Running& r) {
    Count += r.Count;
    Min = std::min(Min, r.Min);
    Max = std::max(Max, r.Max);
    Sum += r.Sum;
  }
};

// What one point contributes: its pairs with every later point.
struct Point_Pairs {
  Running Length, Horizontal, Vertical, Azimuth, Inclination;
  // These stay infinite when no partner was counted, so they may be summed only after a check that
  // there was one.
  double Nearest_Length = Infinity, Nearest_Horizontal = Infinity, Nearest_Vertical = Infinity;
};

// Looking only at later points takes each pair once: four points give 3 + 2 + 1 = 6 pairs. The
// function reads the shared points and writes only to its own slot, which is what lets many calls
// run at once.
void Measure_Point(const std::vector<xyz_type>& points, std::size_t i, Point_Pairs& p) {
  // Slots are reused from block to block, so whatever the previous block left must go first.
  p = Point_Pairs{};
  const xyz_type& a = points[i];
  for (std::size_t j = i + 1; j < points.size(); ++j) {
    const xyz_type& b = points[j];
    double azimuth = 0, inclination = 0, length = 0;
    Segment_Azimuth_Inclination(a, b, azimuth, inclination, length);
    // A pair has no direction: a line and its reverse fold together.
    if (azimuth >= 180) azimuth -= 180;
    p.Azimuth.Add(azimuth);
    // The sign depends only on which point comes first in the sheet, so -30 and 30 count as the
    // same slope.
    p.Inclination.Add(std::fabs(inclination));
    p.Length.Add(length);
    p.Nearest_Length = std::min(p.Nearest_Length, length);
    const double dx = a.X - b.X, dy = a.Y - b.Y;
    const double horizontal = std::sqrt(dx * dx + dy * dy);
    // Points that coincide in plan are left out of the horizontal figures only; their pair still
    // counts in length, azimuth and inclination. The vertical test below works the same way for
    // points at one level.
    if (horizontal > Least_Separation) {
      p.Horizontal.Add(horizontal);
      p.Nearest_Horizontal = std::min(p.Nearest_Horizontal, horizontal);
    }
    const double vertical = std::fabs(a.Z - b.Z);
    if (vertical > Least_Separation) {
      p.Vertical.Add(vertical);
      p.Nearest_Vertical = std::min(p.Nearest_Vertical, vertical);
    }
  }
}

// Zeroes stand in for the infinite extremes of an empty accumulator; Count tells a reader whether
// they are real.
void Set_Measure(TPointDistanceFigures::Measure& m, const Running& r, double nearest_sum) {
  m.Count = r.Count;
  m.Min = r.Count ? r.Min : 0;
  m.Max = r.Count ? r.Max : 0;
  m.Sum = r.Sum;
  m.Nearest_Sum = nearest_sum;
}

void Set_Angle(TPointDistanceFigures::Angle& a, const Running& r) {
  a.Min = r.Count ? r.Min : 0;
  a.Max = r.Count ? r.Max : 0;
  a.Sum = r.Sum;
}

}  // namespace

// With no points or one point the loop does not run, and the result is true with zero pairs. On
// cancellation only the point count has been filled in, so the other figures must not be used.
bool Point_Distance_Figures(const std::vector<xyz_type>& points, std::int32_t threads,
                            TPointDistanceFigures& figures) {
  figures = TPointDistanceFigures{};
  const std::size_t n = points.size();
  figures.Points = static_cast<std::int64_t>(n);
  Running length, horizontal, vertical, azimuth, inclination;
  double nearest_length = 0, nearest_horizontal = 0, nearest_vertical = 0;
  // Points are measured a block at a time on the threads and folded in row
  // order, so the sums do not depend on how many threads ran.
  constexpr std::size_t block = 1024;
  std::vector<Point_Pairs> pairs(std::min(block, n));
  for (std::size_t first = 0; first + 1 < n; first += block) {
    // The last point has no later partner and is not measured. For 2500 points the blocks hold
    // 1024, 1024 and 451, which makes 2499.
    const std::size_t count = std::min(block, n - 1 - first);
    platform::Run_Portions_On_Threads(std::max(threads, 1), count,
                                      [&](std::size_t k) { Measure_Point(points, first + k, pairs[k]); });
    // Floating-point sums depend on the order of addition, so this merge must stay sequential and
    // outside the threads.
    for (std::size_t k = 0; k < count; ++k) {
      const Point_Pairs& p = pairs[k];
      length.Add(p.Length);
      horizontal.Add(p.Horizontal);
      vertical.Add(p.Vertical);
      azimuth.Add(p.Azimuth);
      inclination.Add(p.Inclination);
      // Needs no check: each measured point has at least one later partner, and lengths count
      // without a lower limit, so the value has been set.
      nearest_length += p.Nearest_Length;
      // A point with no separated later partner has no nearest one.
      if (p.Horizontal.Count) nearest_horizontal += p.Nearest_Horizontal;
      if (p.Vertical.Count) nearest_vertical += p.Nearest_Vertical;
    }
    Zardoz_Progress(static_cast<double>(first + count), static_cast<double>(n));
    // Checked between blocks, so a block that has begun is finished before the run stops.
    if (Zardoz_Cancelled) return false;
  }
  figures.Pairs = length.Count;
  Set_Measure(figures.Length, length, nearest_length);
  Set_Measure(figures.Horizontal, horizontal, nearest_horizontal);
  Set_Measure(figures.Vertical, vertical, nearest_vertical);
  Set_Angle(figures.Azimuth, azimuth);
  Set_Angle(figures.Inclination, inclination);
  return true;
}

TGU_Point_Distance_Stats::TGU_Point_Distance_Stats(TSuperGrid& datasheet, const TPointDistanceOptions& options)
    : TDataGator(point_distance_stats_command, false, datasheet), m_options(options) {}

// Abort is called only for a cancelled run; an empty point list ends with its error message and a
// plain false. Finalize is reached only once the report has been saved.
bool TGU_Point_Distance_Stats::Process() {
  const TPointDistanceOptions& o = m_options;
  if (!DefCol(XY, o.X_Column, o.Output_XY_Units, true, true, o.Y_Column)) return false;
  if (o.Include_Z && !DefCol(Z1, o.Z_Column, o.Output_Z_Units, true, true)) return false;
  // Points is a public member that outlives a run, so a second run would otherwise measure the
  // first one's points too.
  Points.clear();
  if (!TDataGator::Process()) return false;
  if (!Finish()) {
    if (Zardoz_Cancelled) Abort();
    return false;
  }
  Finalize();
  return true;
}

void TGU_Point_Distance_Stats::Process_Row() {
  // Without Z every point lies at level 0, and the spatial filter is also asked about level 0.
  const xyz_type point{XY.X, XY.Y, m_options.Include_Z ? Z1.Value : 0.0};
  if (m_options.Spatial_Filter && m_options.Spatial_Filter->Is_Spatially_Filtered(point.X, point.Y, point.Z)) return;
  Points.push_back(point);
}

bool TGU_Point_Distance_Stats::Finish() {
  const TPointDistanceOptions& o = m_options;
  if (Points.empty()) {
    Zardoz_Error("This program requires at least 1 data points.");
    return false;
  }
  Zardoz_Show_Line("Measuring " + Integer_To_Grouped_Text(static_cast<long long>(Points.size())) + " points ...");
  if (!Point_Distance_Figures(Points, o.Threads, Figures)) return false;
  const TPointDistanceFigures& f = Figures;
  const double n = static_cast<double>(f.Points);
  // An undefined Z unit gives a bare number with two decimals; otherwise the unit's own formatting
  // applies.
  const auto distance = [&](double value) {
    if (o.Output_Z_Units == Units_Undefined) return Real_To_Text(2, value);
    std::string text;
    Format_Value_With_Units(o.Output_Z_Units, value, text);
    return text;
  };
  const auto degrees = [](double value) { return Real_To_Text(1, value) + " Degrees"; };
  // A figure with nothing counted has no value.
  const auto or_none = [](std::int64_t count, const std::string& text) { return count ? text : std::string("n/a"); };
  std::vector<std::string> lines = {"", "Point Combinations ... " + std::to_string(f.Pairs) + " Points", ""};
  const auto distance_lines = [&](const TPointDistanceFigures::Measure& m, std::int64_t count) {
    lines.push_back("   Minimum ........... " + or_none(count, distance(m.Min)));
    lines.push_back("   Maximum ........... " + or_none(count, distance(m.Max)));
    lines.push_back("   Average ........... " + or_none(count, distance(m.Sum / static_cast<double>(count))));
    lines.push_back("   Average Minimum ... " + or_none(count, distance(m.Nearest_Sum / n)));
    lines.emplace_back();
  };
  const auto angle_lines = [&](const TPointDistanceFigures::Angle& a) {
    lines.push_back("   Minimum ........... " + or_none(f.Pairs, degrees(a.Min)));
    lines.push_back("   Maximum ........... " + or_none(f.Pairs, degrees(a.Max)));
    lines.push_back("   Average ........... " +
                    or_none(f.Pairs, degrees(a.Sum / static_cast<double>(std::max<std::int64_t>(f.Pairs, 1)))));
    lines.emplace_back();
  };
  if (o.Include_Z) {
    lines.insert(lines.end(), {"3D Distance:", ""});
    distance_lines(f.Length, f.Pairs);
  }
  lines.insert(lines.end(), {"Horizontal Distance:", ""});
  // This population can be smaller than the number of pairs, so the distance lines below divide by
  // it and not by the pair count.
  lines.push_back("   Population (D>0) .. " + std::to_string(f.Horizontal.Count) + " Points");
  distance_lines(f.Horizontal, f.Horizontal.Count);
  if (o.Include_Z) {
    lines.insert(lines.end(), {"Vertical Distance:", ""});
    lines.push_back("   Population (D>0) .. " + std::to_string(f.Vertical.Count) + " Points");
    distance_lines(f.Vertical, f.Vertical.Count);
  }
  lines.insert(lines.end(), {"Azimuth:", ""});
  angle_lines(f.Azimuth);
  if (o.Include_Z) {
    lines.insert(lines.end(), {"Inclination:", ""});
    angle_lines(f.Inclination);
  }
  // Saved only after all lines are built, so a cancelled run leaves an earlier report in place. A
  // failed save raises an error that passes through Process and skips Finalize.
  Save_Report_Lines(o.Report_File_Name, lines);
  return true;
}
