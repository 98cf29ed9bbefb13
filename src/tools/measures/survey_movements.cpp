/*
 * Two survey tools over datasheet rows. The first locates points without coordinates: its rows
 * only collect points and sightings, and Finalize then draws lines back from the known points that
 * were sighted and averages where they cross. The second works row by row, turning two dated
 * positions into direction, inclination, distance and velocity. Both bind their columns in Process
 * before the base class passes over the rows.
 */
#include "tools/measures/survey_movements.h"

#include <cmath>

#include "core/angles.h"
#include "core/date_time.h"
#include "core/format_settings.h"
#include "core/format_text.h"
#include "core/plane_geometry.h"
#include "core/text_utilities.h"
#include "datasheet/super_grid.h"
#include "platform/text_lines.h"
#include "tools/measures/output_columns.h"

namespace {

// Sheet angles are in degrees while the trigonometric functions take radians; multiplying by this
// converts.
constexpr double degrees = M_PI / 180;

}  // namespace

// --- Sighting survey ------------------------------------------------------------------------

TGU_Triangulation::TGU_Triangulation(TOvCommandType command, TSuperGrid& datasheet, const TTriSurvOptions& options)
    : TDataGator(command, false, datasheet), m_options(options) {}

// The lists and the count are reset first, so that a repeated run does not mix in points from an
// earlier one.
bool TGU_Triangulation::Process() {
  const TTriSurvOptions& o = m_options;
  CPs.clear();
  Sightings.clear();
  Located = 0;
  if (!DefCol(Point, o.Point_Column, false)) return false;
  if (!DefCol(XY, o.X_Column, o.Output_XY_Units, true, false, o.Y_Column)) return false;
  if (!DefCol(Z, o.Z_Column, o.Output_Z_Units, true, false)) return false;
  if (!DefCol(Start, o.Start_Column, false)) return false;
  if (!DefCol(Stop, o.Stop_Column, false)) return false;
  if (!DefCol(Azimuth, o.Azimuth_Column, Units_Undefined, false, false)) return false;
  if (!DefCol(Inclination, o.Inclination_Column, Units_Undefined, false, false)) return false;
  if (!TDataGator::Process()) return false;
  Finalize();
  return true;
}

// A row may carry a point, a sighting, both or neither; the two halves are read independently and
// need not concern the same point.
void TGU_Triangulation::Process_Row() {
  if (Point.Found) {
    CP_Type cp;
    cp.Row_Number = GatorRow;
    cp.Point_Number = Point.Value;
    // A point with only part of its coordinates counts as unknown, and locating it overwrites all
    // three cells.
    cp.Defined = XY.Found && Z.Found;
    if (cp.Defined) {
      cp.x = XY.X;
      cp.y = XY.Y;
      cp.z = Z.Value;
    }
    CPs.push_back(cp);
  }
  if (Start.Found && Stop.Found && Azimuth.Found && Inclination.Found)
    Sightings.push_back(Sighting_Type{Start.Value, Stop.Value, Azimuth.Value, Inclination.Value});
}

// Must run after all rows are read, since a sighting may stand above the points it names. Points
// located here are not marked as defined, so they never serve as targets for others and the
// results do not depend on the order of the unknown points.
void TGU_Triangulation::Finalize() {
  struct Line_Type {
    double x1, y1, z1, inclination, x2, y2;
  };
  const TTriSurvOptions& o = m_options;
  for (const CP_Type& unknown : CPs) {
    if (unknown.Defined) continue;
    std::vector<Line_Type> lines;
    for (const Sighting_Type& s : Sightings) {
      if (s.Start != unknown.Point_Number) continue;
      // Reverses the sighting so that it runs from the known point to the unknown one: 30 becomes
      // 210 and 270 becomes 90. A negative azimuth can leave a negative remainder, so -200 gives
      // -20 and then 340.
      double back = std::fmod(s.Azimuth + 180, 360);
      if (back < 0) back += 360;
      const double back_inclination = -s.Inclination;
      // Each line starts at the known point and is made long enough to act as a ray. If several
      // defined points share the sighted number, each of them adds a line.
      for (const CP_Type& target : CPs)
        if (target.Point_Number == s.Stop && target.Defined)
          lines.push_back(Line_Type{target.x, target.y, target.z, back_inclination,
                                    target.x + 1E10 * std::sin(back * degrees),
                                    target.y + 1E10 * std::cos(back * degrees)});
    }
    // One line gives a direction but no position, so the point stays unlocated.
    if (lines.size() < 2) continue;
    double sum_x = 0, sum_y = 0, sum_z = 0;
    std::int32_t crossings = 0;
    // Seen from the unknown point the sighted point lies h tan(inclination)
    // higher, so the unknown point lies h tan(back inclination) above it: a
    // sighting that looked down places the unknown point higher.
    auto elevation = [](const Line_Type& line, double x, double y) {
      // The horizontal run from the known point to the crossing. With a run of 100 and a sighting
      // at -45, the back inclination is 45 and the crossing lies 100 above the known point.
      const double h = std::hypot(x - line.x1, y - line.y1);
      return line.z1 + h * std::tan(line.inclination * degrees);
    };
    for (std::size_t a = 0; a < lines.size(); ++a)
      for (std::size_t b = a + 1; b < lines.size(); ++b) {
        double x = 0, y = 0;
        // Each pair of lines is tried once, so three lines give at most three crossings. Pairs
        // that do not meet are passed over and do not weigh on the average.
        if (!Segment_Intersection(x, y, lines[a].x1, lines[a].y1, lines[a].x2, lines[a].y2, lines[b].x1,
                                  lines[b].y1, lines[b].x2, lines[b].y2))
          continue;
        ++crossings;
        sum_x += x;
        sum_y += y;
        // The two lines meet in plan but may pass at different heights there, so the crossing
        // takes the mean of both.
        sum_z += (elevation(lines[a], x, y) + elevation(lines[b], x, y)) / 2;
      }
    // Leaves the row untouched and avoids dividing by zero.
    if (crossings == 0) continue;
    const std::int32_t row = unknown.Row_Number;
    // In the sheet's own number format, so that the sheet reads them back.
    GatorGrid.Add(o.X_Column, row, sum_x / crossings, 2);
    GatorGrid.Add(o.Y_Column, row, sum_y / crossings, 2);
    GatorGrid.Add(o.Z_Column, row, sum_z / crossings, 2);
    ++Located;
  }
  CPs.clear();
  Sightings.clear();
  TDataGator::Finalize();
}

// --- Movement analysis ----------------------------------------------------------------------

TGU_MovementAnalysis::TGU_MovementAnalysis(TOvCommandType command, TSuperGrid& datasheet,
                                           const TMovementOptions& options)
    : TDataGator(command, false, datasheet), m_options(options) {}

// Output columns are checked before the inputs are bound and titled only afterwards, so a refused
// input column leaves the headings unchanged.
bool TGU_MovementAnalysis::Process() {
  const TMovementOptions& o = m_options;
  if (!Prepare_Output_Columns(GatorGrid,
                              {o.Direction_Column, o.Inclination_Column, o.Distance_Column, o.Velocity_Column}))
    return false;
  if (!DefCol(P1, o.X1_Column, o.Output_XY_Units, true, true, o.Y1_Column)) return false;
  if (!DefCol(P2, o.X2_Column, o.Output_XY_Units, true, true, o.Y2_Column)) return false;
  if (!DefCol(Z1, o.Z1_Column, o.Output_Z_Units, true, true)) return false;
  if (!DefCol(Z2, o.Z2_Column, o.Output_Z_Units, true, true)) return false;
  if (!DefCol(Date1, o.Date_1_Column, true)) return false;
  if (!DefCol(Date2, o.Date_2_Column, true)) return false;
  TSuperGrid& sheet = GatorGrid;
  sheet.Define_Column(o.Direction_Column, "Direction", ctText, Units_Undefined);
  sheet.Define_Column(o.Inclination_Column, "Inclination", ctText, Units_Undefined);
  sheet.Define_Column(o.Distance_Column, "Distance", ctZValue, o.Output_Z_Units, 40);
  sheet.Define_Column(o.Velocity_Column, "Velocity", ctText, Units_Undefined);
  if (!TDataGator::Process()) return false;
  Finalize();
  return true;
}

void TGU_MovementAnalysis::Process_Row() {
  const TMovementOptions& o = m_options;
  const std::string first = Trim_Text(Date1.Value), second = Trim_Text(Date2.Value);
  // A blank date skips the row silently, while text that cannot be read as a date is reported with
  // its field and row. Either way the row's result cells are not written.
  if (first.empty() || second.empty()) return;
  double date_1 = 0, date_2 = 0;
  const TFormatSettings& format = Local_Format_Settings();
  if (!Try_Text_To_DateTime_Settings(first, format, date_1)) {
    Field_Error("Date-1", first, GatorRow);
    return;
  }
  if (!Try_Text_To_DateTime_Settings(second, format, date_2)) {
    Field_Error("Date-2", second, GatorRow);
    return;
  }
  double direction = 0, inclination = 0, distance = 0;
  Segment_Azimuth_Plunge_Length(direction, inclination, distance, P1.X, P1.Y, Z1.Value, P2.X, P2.Y, Z2.Value);
  const double days = date_2 - date_1;
  // Distance per day: 0.5 over 10 days gives 0.05. Equal or reversed dates give 0, which avoids a
  // division by zero and a negative velocity; the other three results are still written.
  const double velocity = days > 0 ? distance / days : 0;
  TSuperGrid& sheet = GatorGrid;
  sheet.Add(o.Direction_Column, GatorRow, direction, 1);
  sheet.Add(o.Inclination_Column, GatorRow, inclination, 1);
  sheet.Add(o.Distance_Column, GatorRow, distance, 6);
  sheet.Add(o.Velocity_Column, GatorRow, velocity, 6);
}
