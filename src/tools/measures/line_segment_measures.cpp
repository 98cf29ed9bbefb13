/*
 * Turns two points per row into bearing, length and midpoint, once in plan and once in three
 * dimensions. In both classes Process validates units and columns, binds the inputs and titles the
 * outputs before handing over to the base class, whose pass over the rows feeds Process_Row.
 * Process_Row relies on that setup: it reads the bound points and writes straight to the output
 * columns without checking them again. Finalize follows only after a successful pass.
 */
#include "tools/measures/line_segment_measures.h"

#include <cmath>

#include "core/angles.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "datasheet/column_types.h"
#include "datasheet/super_grid.h"
#include "tools/measures/output_columns.h"

namespace {

// The result is true when the run was refused, the reverse of what Process returns, so callers
// answer false on it. The message has already been shown by then.
bool Refuse_Lon_Lat(TOV_Units output_xy_units) {
  if (!Is_Lon_Lat_Unit(output_xy_units)) return false;
  Zardoz_Error("This program does not work with Lon/Lat points due to the curvature of the earth.");
  return true;
}

// The unit indexes the table directly, without a range check, so it must be one of the table's own
// units.
int Unit_Decimals(TOV_Units unit) { return Unit_Table[unit].Decimals; }

}  // namespace

// Covers the numeric and the string forms alike. A longitude/latitude kind left out of this list
// would pass as a plane unit and have its degrees measured as lengths.
bool Is_Lon_Lat_Unit(TOV_Units units) {
  return units == XY_DD || units == XY_DDM || units == XY_DDM_String || units == XY_DMS || units == XY_DMS_String;
}

// --- In plan -------------------------------------------------------------------------------------

TGU_LineStat::TGU_LineStat(TSuperGrid& datasheet, const TLineStatOptions& options)
    : TDataGator(linestat_command, false, datasheet), m_options(options) {}

// The order matters: units are refused before the sheet is touched, output columns are checked
// next, inputs are bound after that, and headings are set last. A run that fails on an input
// column therefore leaves the output headings as they were, though the sheet may already have
// grown.
bool TGU_LineStat::Process() {
  const TLineStatOptions& o = m_options;
  if (Refuse_Lon_Lat(o.Output_XY_Units)) return false;
  m_measured_unit = XY_Units_To_Z_Units(o.Output_XY_Units);
  // Lengths go out in the unit asked for when it is a length the measured
  // one converts to; otherwise in the unit they were measured in.
  m_length_unit = Unit_Kind(o.Length_Units) == TUnit_Kind::Linear && Unit_Kind(m_measured_unit) == TUnit_Kind::Linear
                      ? o.Length_Units
                      : m_measured_unit;
  // Columns are checked only for the results switched on, so an unusable number in a switched-off
  // column does not stop the run.
  if (o.Compute_Bearings && !Prepare_Output_Columns(GatorGrid, {o.Bearing_Column})) return false;
  if (o.Compute_Lengths && !Prepare_Output_Columns(GatorGrid, {o.Length_Column})) return false;
  if (o.Compute_Midpoints && !Prepare_Output_Columns(GatorGrid, {o.Midpoint_X_Column, o.Midpoint_Y_Column}))
    return false;
  if (!DefCol(P1, o.X1_Column, o.Output_XY_Units, true, true, o.Y1_Column)) return false;
  if (!DefCol(P2, o.X2_Column, o.Output_XY_Units, true, true, o.Y2_Column)) return false;
  if (o.Compute_Bearings) GatorGrid.Define_Column(o.Bearing_Column, "Bearing", ctText, Units_Undefined);
  if (o.Compute_Lengths) GatorGrid.Define_Column(o.Length_Column, "Length", ctZValue, m_length_unit);
  if (o.Compute_Midpoints) {
    GatorGrid.Define_Column(o.Midpoint_X_Column, "Midpoint-X", ctXY, o.Output_XY_Units);
    GatorGrid.Define_Column(o.Midpoint_Y_Column, "Midpoint-Y", ctXY, o.Output_XY_Units);
  }
  const bool processed = TDataGator::Process();
  if (processed) Finalize();
  return processed;
}

// Needs the units Process worked out; the differences run from point 1 to point 2, so swapping the
// points turns the bearing around.
void TGU_LineStat::Process_Row() {
  const TLineStatOptions& o = m_options;
  const double dx = P2.X - P1.X, dy = P2.Y - P1.Y;
  if (o.Compute_Bearings) {
    double bearing = Azimuth_From_Delta(dx, dy);
    // Opposite directions become one: 225 is written as 45 and 180 as 0, so the result stays below
    // 180.
    if (o.Bi_Directional && bearing >= 180) bearing -= 180;
    GatorGrid.Add(o.Bearing_Column, GatorRow, Real_To_Text(o.Bearing_Decimals, bearing));
  }
  if (o.Compute_Lengths) {
    // The length is taken in the measured unit first and converted afterwards: dx = 3 and dy = 4
    // give 5, and that 5 is what gets converted.
    double length = std::sqrt(dx * dx + dy * dy);
    if (m_length_unit != m_measured_unit) length = Convert_Unit_Value(m_measured_unit, m_length_unit, length);
    GatorGrid.Add(o.Length_Column, GatorRow, Real_To_Text(o.Length_Decimals, length));
  }
  // Both points are in the output units already: their middle is too.
  if (o.Compute_Midpoints) {
    // Midpoints take their decimals from the XY unit, unlike bearings and lengths, whose decimals
    // are options.
    const int decimals = Unit_Decimals(o.Output_XY_Units);
    GatorGrid.Add(o.Midpoint_X_Column, GatorRow, Real_To_Text(decimals, (P1.X + P2.X) / 2));
    GatorGrid.Add(o.Midpoint_Y_Column, GatorRow, Real_To_Text(decimals, (P1.Y + P2.Y) / 2));
  }
}

// --- In three dimensions ---------------------------------------------------------------------------

TGU_LineStat_3D::TGU_LineStat_3D(TSuperGrid& datasheet, const TLineStat3DOptions& options)
    : TDataGator(linestat3d_command, false, datasheet), m_options(options) {}

// Differs from the plan version in having no switches: all nine results are written, so each
// output column must be valid or the run ends before any input is bound.
bool TGU_LineStat_3D::Process() {
  const TLineStat3DOptions& o = m_options;
  if (Refuse_Lon_Lat(o.Output_XY_Units)) return false;
  if (!Prepare_Output_Columns(GatorGrid, {o.Bearing_Column, o.Bidirectional_Column, o.Inclination_Column,
                                          o.Length_Column, o.HLength_Column, o.VLength_Column, o.Midpoint_X_Column,
                                          o.Midpoint_Y_Column, o.Midpoint_Z_Column}))
    return false;
  if (!DefCol(P1, o.X1_Column, o.Output_XY_Units, true, true, o.Y1_Column)) return false;
  if (!DefCol(P2, o.X2_Column, o.Output_XY_Units, true, true, o.Y2_Column)) return false;
  if (!DefCol(Z1, o.Z1_Column, o.Output_Z_Units, true, true)) return false;
  if (!DefCol(Z2, o.Z2_Column, o.Output_Z_Units, true, true)) return false;
  TSuperGrid& sheet = GatorGrid;
  sheet.Define_Column(o.Bearing_Column, "Bearing", ctText, Units_Undefined);
  sheet.Define_Column(o.Bidirectional_Column, "Bi-Directional Bearing (0-180)", ctText, Units_Undefined);
  sheet.Define_Column(o.Inclination_Column, "Inclination", ctText, Units_Undefined);
  sheet.Define_Column(o.Length_Column, "Length", ctZValue, o.Output_Z_Units);
  sheet.Define_Column(o.HLength_Column, "Horizontal Distance", ctZValue, o.Output_Z_Units);
  sheet.Define_Column(o.VLength_Column, "Vertical Distance", ctZValue, o.Output_Z_Units);
  sheet.Define_Column(o.Midpoint_X_Column, "Midpoint-X", ctXY, o.Output_XY_Units);
  sheet.Define_Column(o.Midpoint_Y_Column, "Midpoint-Y", ctXY, o.Output_XY_Units);
  sheet.Define_Column(o.Midpoint_Z_Column, "Midpoint-Z", ctZValue, o.Output_Z_Units);
  const bool processed = TDataGator::Process();
  if (processed) Finalize();
  return processed;
}

// The helper supplies azimuth, inclination and 3D length; the horizontal and vertical parts are
// worked out here from the same two points. From (0, 0, 0) to (3, 4, 12) the horizontal part is 5
// and the vertical 12.
void TGU_LineStat_3D::Process_Row() {
  const TLineStat3DOptions& o = m_options;
  const xyz_type a{P1.X, P1.Y, Z1.Value}, b{P2.X, P2.Y, Z2.Value};
  double azimuth = 0, inclination = 0, length = 0;
  Segment_Azimuth_Inclination(a, b, azimuth, inclination, length);
  const double dx = b.X - a.X, dy = b.Y - a.Y;
  const double horizontal = std::sqrt(dx * dx + dy * dy);
  // The sign is dropped, so this column does not tell a rise from a fall.
  const double vertical = std::fabs(a.Z - b.Z);
  // Kept beside the full azimuth because both are written: 270 goes out as 270 in one column and
  // 90 in the other.
  const double folded = azimuth >= 180 ? azimuth - 180 : azimuth;
  const int xy_decimals = Unit_Decimals(o.Output_XY_Units), z_decimals = Unit_Decimals(o.Output_Z_Units);
  TSuperGrid& sheet = GatorGrid;
  sheet.Add(o.Bearing_Column, GatorRow, Real_To_Text(1, azimuth));
  sheet.Add(o.Bidirectional_Column, GatorRow, Real_To_Text(1, folded));
  sheet.Add(o.Inclination_Column, GatorRow, Real_To_Text(1, inclination));
  sheet.Add(o.Length_Column, GatorRow, Real_To_Text(z_decimals, length));
  sheet.Add(o.HLength_Column, GatorRow, Real_To_Text(z_decimals, horizontal));
  sheet.Add(o.VLength_Column, GatorRow, Real_To_Text(z_decimals, vertical));
  sheet.Add(o.Midpoint_X_Column, GatorRow, Real_To_Text(xy_decimals, (a.X + b.X) / 2));
  sheet.Add(o.Midpoint_Y_Column, GatorRow, Real_To_Text(xy_decimals, (a.Y + b.Y) / 2));
  sheet.Add(o.Midpoint_Z_Column, GatorRow, Real_To_Text(z_decimals, (a.Z + b.Z) / 2));
}
