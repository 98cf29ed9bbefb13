/*
 * Sums scattered thickness points into a layer's volume and mass and saves both in a text report.
 * Process checks the density unit, sets up the columns and filter limits and starts the row run.
 * Process_Row filters the rows and collects points, and Finish triangulates them once the last row
 * is in. Work is done in metres, cubic metres and kilograms; the project's units enter only when
 * the report lines are built.
 */
#include "tools/measures/thickness_volume.h"

#include <algorithm>
#include <cmath>

#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "datasheet/super_grid.h"
#include "modeling/grid/triangulation.h"
#include "tools/measures/output_columns.h"

namespace {

// The value in `to` when that is a unit of the value's kind; otherwise the
// value stays in `from`. `unit` is the unit the value ends in.
double In_Unit(double value, TOV_Units from, TOV_Units to, TOV_Units& unit) {
  unit = from;
  // A target of another kind is no error: 2 metres asked for in a volume unit stay 2, and `unit`
  // says metres, so a printed label still fits its number.
  if (to == from || Unit_Kind(to) != Unit_Kind(from)) return value;
  unit = to;
  return Convert_Unit_Value(from, to, value);
}

std::string With_Unit(double value, TOV_Units unit) {
  std::string text;
  Format_Value_With_Units(unit, value, text);
  return text;
}

}  // namespace

TOV_Units Plan_Metres_Of(TOV_Units xy_units) {
  switch (xy_units) {
    case XY_LCS_Feet:
    case XY_LCS_Meters: return XY_LCS_Meters;
    case XY_SPC_Feet:
    case XY_SPC_Meters: return XY_SPC_Meters;
    // UTM metres land here too, along with longitude/latitude and undefined units.
    default: return XY_UTM_Meters;
  }
}

double Thickness_Volume(const std::vector<xyz_type>& points, std::int64_t& triangles) {
  std::vector<xy_type> plan(points.size());
  // The plan keeps the order of `points`, because the triangle corners below are used as indices
  // into `points`.
  for (std::size_t k = 0; k < points.size(); ++k) plan[k] = {points[k].X, points[k].Y};
  const std::vector<TDelaunay_Triangle> network = Delaunay_Triangulation(plan);
  triangles = static_cast<std::int64_t>(network.size());
  double volume = 0;
  for (const TDelaunay_Triangle& t : network) {
    const xyz_type& a = points[static_cast<std::size_t>(t.v[0])];
    const xyz_type& b = points[static_cast<std::size_t>(t.v[1])];
    const xyz_type& c = points[static_cast<std::size_t>(t.v[2])];
    // Twice the plan area times the mean thickness, halved.
    const double twice_area = std::fabs((b.X - a.X) * (c.Y - a.Y) - (c.X - a.X) * (b.Y - a.Y));
    // Corners (0,0), (4,0), (0,3) with thicknesses 1, 2, 3 give a doubled area of 12 and a sum of
    // 6, so 12 x 6 / 6 = 12 cubic metres: area 6 times mean 2. The absolute value lets corners run
    // either way round without a prism being subtracted.
    volume += twice_area * (a.Z + b.Z + c.Z) / 6;
  }
  return volume;
}

TGU_EzVolume::TGU_EzVolume(TSuperGrid& datasheet, const TEzVolumeOptions& options)
    : TDataGator(ezvolume_command, false, datasheet), m_options(options) {}

bool TGU_EzVolume::Process() {
  const TEzVolumeOptions& o = m_options;
  // Without a density unit the mass would be a number of no known unit.
  if (Unit_Kind(o.Density_Units) != TUnit_Kind::Density) {
    Zardoz_Error("The density factor's units (EZVOLUME DENSITY_UNITS) name no density unit.");
    return false;
  }
  // The column's own units pick the plan system: State Plane feet are asked for as State Plane
  // metres, not UTM.
  if (!DefCol(XY, o.X_Column, Plan_Metres_Of(GatorGrid.ColUnit(o.X_Column)), true, true, o.Y_Column)) return false;
  if (!DefCol(Z1, o.Thickness_Column, Linear_Meters, true, true)) return false;
  TOV_Units unit = Units_Undefined;
  // A filter thickness without a length unit is taken as metres.
  const TOV_Units filter_units =
      Unit_Kind(o.Thickness_Filter_Units) == TUnit_Kind::Linear ? o.Thickness_Filter_Units : Linear_Meters;
  // Both limits must be in metres before the first row, since Process_Row compares them with
  // thicknesses asked for in metres. A limit of 10 feet becomes 3.048.
  m_min_meters = In_Unit(o.Min_Thickness_Filter, filter_units, Linear_Meters, unit);
  m_max_meters = In_Unit(o.Max_Thickness_Filter, filter_units, Linear_Meters, unit);
  // These members outlive a run; without the reset a second Process would add its points to the
  // first run's.
  Points.clear();
  Unused_Points = 0;
  if (!TDataGator::Process()) return false;
  if (!Finish()) return false;
  Finalize();
  return true;
}

void TGU_EzVolume::Process_Row() {
  const double thickness = Z1.Value;
  // Both limits are inclusive: with 1 to 5 metres, thicknesses of 1 and 5 stay, while 0.99 and
  // 5.01 are only counted.
  if (m_options.Thickness_Filter && (thickness < m_min_meters || thickness > m_max_meters)) {
    ++Unused_Points;
    return;
  }
  Points.push_back({XY.X, XY.Y, thickness});
}

// Runs after the row pass, because the network needs all kept points at once. The filter has
// already acted, so the count tested here is of points that passed it.
bool TGU_EzVolume::Finish() {
  const TEzVolumeOptions& o = m_options;
  // Fewer than three points make no triangle, and a volume of 0 from them
  // would read as a measured empty layer.
  if (Points.size() < 3) {
    Zardoz_Error("This program requires at least 3 data points.");
    return false;
  }
  if (o.Thickness_Filter && Unused_Points > 0)
    Report_Run_Note("Note: " + Integer_To_Grouped_Text(Unused_Points) +
                    " points will be ignored because they lie outside of the user-defined thickness range.");
  Zardoz_Show_Line("Triangulating " + Integer_To_Grouped_Text(static_cast<long long>(Points.size())) + " points ...");
  // Dereferencing these iterators relies on the size check above: an empty list would give end
  // iterators.
  const auto [lowest, highest] = std::minmax_element(Points.begin(), Points.end(),
                                                     [](const xyz_type& a, const xyz_type& b) { return a.Z < b.Z; });
  Min_Thickness = lowest->Z;
  Max_Thickness = highest->Z;
  std::int64_t triangles = 0;
  Volume = Thickness_Volume(Points, triangles);
  Triangles = triangles;
  Zardoz_Show_Line("Adding volumes for " + Integer_To_Grouped_Text(Triangles) + " prisms...");
  TOV_Units unit = Units_Undefined;
  // Process has made sure the unit is a density, so the factor arrives in kilograms per cubic
  // metre: 100 cubic metres at 2 tonnes per cubic metre give 200,000 kg.
  Mass = Volume * In_Unit(o.Density_Factor, o.Density_Units, Density_Kilograms_Per_Cubic_Meter, unit);

  TOV_Units volume_unit = Units_Undefined, mass_unit = Units_Undefined, z_unit = Units_Undefined;
  // The members stay metric for callers; these locals carry the report's units. Both thicknesses
  // convert between the same two units, so one z_unit serves both.
  const double volume = In_Unit(Volume, Volume_Cubic_Meters, o.Volume_Units, volume_unit);
  const double mass = In_Unit(Mass, Mass_Kilograms, o.Mass_Units, mass_unit);
  const double thinnest = In_Unit(Min_Thickness, Linear_Meters, o.Output_Z_Units, z_unit);
  const double thickest = In_Unit(Max_Thickness, Linear_Meters, o.Output_Z_Units, z_unit);

  Zardoz_Show_Line("Creating volumetric report ...");
  std::vector<std::string> lines;
  if (!o.Primary_Title.empty()) lines.push_back(o.Primary_Title);
  if (!o.Secondary_Title.empty()) lines.push_back(o.Secondary_Title);
  lines.insert(lines.end(),
               {"", "Volumetric Report:", "", "   Volume .............................. " + With_Unit(volume, volume_unit),
                "   Mass ................................ " + With_Unit(mass, mass_unit),
                "   Minimum Thickness ................... " + With_Unit(thinnest, z_unit),
                "   Maximum Thickness ................... " + With_Unit(thickest, z_unit),
                "   Total Points Used For Calculation ... " +
                    Integer_To_Grouped_Text(static_cast<long long>(Points.size())),
                ""});
  if (o.Thickness_Filter) {
    // The limits are printed in the output unit, not the one they were entered in, so they compare
    // directly with the thicknesses above.
    const double minimum = In_Unit(m_min_meters, Linear_Meters, o.Output_Z_Units, unit);
    const double maximum = In_Unit(m_max_meters, Linear_Meters, o.Output_Z_Units, unit);
    lines.insert(lines.end(), {"Filtering Activated:", "",
                               "   Minimum User-Defined Thickness ... " + With_Unit(minimum, unit),
                               "   Maximum User-Defined Thickness ... " + With_Unit(maximum, unit),
                               "   Points Removed By Filter ......... " + Integer_To_Grouped_Text(Unused_Points), ""});
  }
  lines.insert(lines.end(), {"Volumetric calculations performed by Delaunay Triangulation method.", "",
                             "Mass calculated by multiplying volume by density factor (" +
                                 With_Unit(o.Density_Factor, o.Density_Units) + ").",
                             ""});
  Save_Report_Lines(o.Report_File_Name, lines);
  return true;
}
