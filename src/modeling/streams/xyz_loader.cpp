/*
 * Turns datasheet rows into a point set. Process checks the XY unit, then reads, converts and adds
 * row after row, and Finalize completes the set with optional resampling and smoothing.
 * Load_Datasheet_File_Particles wraps this for a file: it loads the sheet, copies the options into
 * a loader, runs it and moves the points out to the caller. The options must be set before
 * Process, which reads them as it goes.
 */
#include "modeling/streams/xyz_loader.h"

#include <cmath>

#include "coords/units.h"
#include "core/angles.h"
#include "core/format_text.h"
#include "core/space_geometry.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "datasheet/sheet_coordinates.h"
#include "datasheet/super_grid.h"

namespace {

// Largest 3D distance between consecutive resampled points, in the units of the loaded
// coordinates.
constexpr double Resample_Step = 0.4;

}  // namespace

// The sheet is held by reference and must outlive the loader.
TXYZ_Loader::TXYZ_Loader(TSuperGrid& sheet) : m_sheet(sheet) {}

void TXYZ_Loader::abort_with(const std::string& message) {
  Zardoz_Error(message);
  Zardoz_Close();
}

// On false the values are not to be used: x may already be written when y turns out unreadable.
bool TXYZ_Loader::read_xy(std::int32_t row, double& x, double& y) const {
  const std::string x_text = Trim_Text(m_sheet.Cell(2, row));
  const std::string y_text = Trim_Text(m_sheet.Cell(3, row));
  if (x_text.empty() || y_text.empty()) return false;
  // Hemisphere letters and bearings read as signed numbers.
  return Text_To_Real_Mixed(x_text, x, m_sheet.NumericFormat) && Text_To_Real_Mixed(y_text, y, m_sheet.NumericFormat);
}

double TXYZ_Loader::read_z(std::int32_t row) const {
  // With one elevation for all, column 4 is not looked at.
  if (override_elevations) return elevation;
  double z = 0;
  if (!Try_Text_To_Real_Settings(std::string(m_sheet.Cell(4, row)), m_sheet.NumericFormat, z)) return 0;
  const TOV_Units input = m_sheet.ColUnit(4);
  // Conversion needs two different linear units. In any other case, such as a column whose unit is
  // not a length, the number is kept as it stands.
  if (Z_Output_Units != Units_Undefined && input != Z_Output_Units && Unit_Kind(input) == TUnit_Kind::Linear &&
      Unit_Kind(Z_Output_Units) == TUnit_Kind::Linear)
    z = Convert_Unit_Value(input, Z_Output_Units, z);
  return z;
}

bool TXYZ_Loader::Process() {
  // The unit of column 2 serves for both X and Y.
  const TOV_Units xy_input = m_sheet.ColUnit(2);
  if (xy_input == Units_Undefined) {
    abort_with(Format_Text("Units Must Be Specified For XY Columns: %s (%d) and %s (%d)", m_sheet.Column_Name(2), 2,
                           m_sheet.Column_Name(3), 3));
    return false;
  }
  Particles.Initialize(XYZ_Particles);
  for (std::int32_t row = m_sheet.First_Data_Row(); row < m_sheet.RowCount(); ++row) {
    if (!m_sheet.RowEnabled(row) || m_sheet.Row_Is_Blank(row)) continue;
    double x = 0, y = 0;
    // The order matters: the conversion works in place on values that read_xy has filled, and runs
    // only when both were read.
    if (!read_xy(row, x, y) || !Convert_Sheet_XY(m_sheet, xy_input, XY_Output_Units, x, y)) continue;
    Process_Row(row, x, y, read_z(row));
    // Tested after the row is added, so on cancelling the points read so far stay in Particles,
    // without the Finalize step.
    if (Zardoz_Cancelled) {
      abort_with("Loading the datasheet points was cancelled.");
      return false;
    }
  }
  Finalize();
  return true;
}

void TXYZ_Loader::Process_Row(std::int32_t row, double x, double y, double z) {
  Particles.Add_XYZ(m_sheet.Data_Row_Of(row), x, y, z);
}

void TXYZ_Loader::Finalize() {
  if (!Particles.Finalize(1, false)) return;
  // Resampling comes before smoothing, so the smoothing works on the denser points.
  if (resample) Resample_Points();
  if (smoothing > 0) Particles.XY_Smooth(smoothing, true);
}

// The points as a polyline in row order, walked in steps of 0.4 from each
// point towards the next and ending on every data point, so that consecutive
// points lie at most 0.4 apart in 3D.
void TXYZ_Loader::Resample_Points() {
  if (Particles.Population < 2) return;
  TParticles resampled;
  resampled.Initialize(XYZ_Particles);
  // Reads the original points, which stay in place until the new set replaces them at the end.
  const auto at = [this](std::int32_t k) {
    const auto i = static_cast<std::size_t>(k);
    return xyz_type{Particles.X3.Dat[i], Particles.Y3.Dat[i], Particles.Z3.Dat[i]};
  };
  xyz_type current = at(0);
  // Anchoring puts one extra point at elevation 0 under the first point's XY; no steps are filled
  // in between the two.
  if (Resample_Anchored) resampled.Add_XYZ(-1, current.X, current.Y, 0);
  // Resampled points carry the ID -1 in place of a data-row number.
  resampled.Add_XYZ(-1, current);
  for (std::int32_t k = 1; k < Particles.Population; ++k) {
    const xyz_type target = at(k);
    double azimuth = 0, inclination = 0, distance = 0;
    Segment_Azimuth_Inclination(current, target, azimuth, inclination, distance);
    // The strict test leaves the end to the line after the loop, which adds the data point
    // exactly. A distance of 1.0 gives steps at 0.4 and 0.8 and then the point itself; a distance
    // of 0.3 gives only the point.
    for (double walked = Resample_Step; walked < distance; walked += Resample_Step) {
      xyz_type step;
      Move_XYZ_Along_Direction(current, step, azimuth, inclination, walked);
      resampled.Add_XYZ(-1, step);
    }
    resampled.Add_XYZ(-1, target);
    current = target;
  }
  resampled.Finalize(0, false);
  Particles = resampled;
}

bool Load_Datasheet_File_Particles(const std::string& file_name, TParticles& particles, bool override_elevations,
                                   TOV_Units z_output_units, TOV_Units xy_output_units, std::int32_t smoothing,
                                   bool resample_anchored, bool resample, std::int32_t minimum_points,
                                   double elevation) {
  TSuperGrid sheet(Generic_Personality);
  // A file that cannot be loaded leaves the caller's set untouched.
  if (!sheet.XML_Load(file_name)) return false;
  TXYZ_Loader loader(sheet);
  loader.override_elevations = override_elevations;
  loader.elevation = elevation;
  loader.Z_Output_Units = z_output_units;
  loader.XY_Output_Units = xy_output_units;
  loader.smoothing = smoothing;
  loader.Resample_Anchored = resample_anchored;
  loader.resample = resample;
  loader.Process();
  particles.Take_Particles(std::move(loader.Particles));
  // Success is judged by the count alone, so with a minimum of 0 an empty set passes too and the
  // caller has to test for it.
  return particles.Population >= minimum_points;
}
