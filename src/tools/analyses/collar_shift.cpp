/*
 * Fits borehole elevations to a reference grid by walking one query over the enabled boreholes and
 * editing its rows in place. Each borehole passes through collar lookup, node lookup, unit
 * conversion and comparison, and a failure in the first two leaves it unchanged. Report lines
 * gather in memory and are written once after the loop, before the project is refreshed and
 * coordinates are recalculated.
 */
#include "tools/analyses/collar_shift.h"

#include <cmath>
#include <vector>

#include "coords/units.h"
#include "core/ranges.h"
#include "core/safe_save.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "database/data_track_type.h"
#include "database/dm.h"
#include "modeling/grid/grd.h"
#include "core/db/db_query.h"

bool Shift_Collars(const std::string& report_file, const TShift_Collars_Options& options) {
  if (!dm) return false;
  const TOV_Units grid_units = options.feet ? Linear_Feet : Linear_Meters;
  TDbQuery boreholes(dm->ADOConnection1);
  boreholes.SetSQL(std::string("SELECT [BhId], [Name], [Easting], [Northing], ") +
                   "[Elevation], [TotalDepth], [NeedXYZCalc] , [CollarElevation] FROM [Location] " +
                   "WHERE [Enabled] = :val " + "ORDER BY [BhId]");
  boreholes.ParamByName("val").Value = TDbValue::Boolean(true);
  boreholes.Open();
  std::string report;
  // The report file is made at the start, so that a grid that cannot be
  // read leaves it empty rather than holding an older run's lines.
  if (options.report) Save_File_Safely(report_file, "");

  TGrd grid;
  std::string grid_name = options.grid_name;
  if (grid_name.empty() || !grid.Load(grid_name, "")) return false;

  const std::int64_t count = boreholes.RecordCount();
  std::int64_t done = 0;
  bool cancelled = false;
  for (boreholes.First(); !boreholes.Eof(); boreholes.Next()) {
    if (Zardoz_Cancelled) {
      cancelled = true;
      break;
    }
    Zardoz_Progress(static_cast<double>(done++), static_cast<double>(count));
    const std::string name = boreholes.FieldByName("Name").AsString();
    Zardoz_Show_Line("Adjusting " + name + "...");
    double x = 0, y = 0, z = 0, td = 0, ce = 0;
    // x and y arrive in dm->OutXYUnits(), so the grid's nodes must be laid out in those units; the
    // feet option concerns only the node values.
    if (!dm->Compute_Collar(boreholes, dm->OutXYUnits(), x, y, z, td, ce)) {
      if (options.report) report += name + ": Collar position is unknown. - Elevation will be unchanged.\r\n";
      continue;
    }
    const std::int32_t column = grid.X_Local(x), row = grid.Y_Local(y);
    // The indexes must be checked before Node reads the grid, since a collar may lie beyond its
    // edges.
    if (column < 0 || column >= grid.X_Nodes || row < 0 || row >= grid.Y_Nodes) {
      if (options.report) report += name + ": Outside Reference Grid - Elevation will be unchanged.\r\n";
      continue;
    }
    double g = grid.Node(column, row);
    if (Is_No_Data(g)) {
      if (options.report) report += name + ": Corresponding grid node is null. - Elevation will be unchanged.\r\n";
      continue;
    }
    // Conversion comes before the comparison so that both elevations are in the project's units: a
    // node of 328.084 feet counts as 100 in a project in metres.
    if (grid_units != dm->ZUnits()) {
      double converted = g;
      if (Convert_Units(grid_units, dm->ZUnits(), converted, g)) g = converted;
    }
    const double elevation = boreholes.FieldByName("Elevation").AsFloat();
    const double collar = boreholes.FieldByName("CollarElevation").AsFloat();
    if (std::fabs(elevation - g) <= 1E-7) continue;
    // Taken from the stored values before either is overwritten. With ground 100, collar 101.5 and
    // a node of 103.2, the stick-up is 1.5 and the new collar 104.7.
    const double stick_up = collar - elevation;
    if (options.report) {
      report += name + ": Original Ground Elevation = " + Real_To_Text(2, elevation) +
                " New Ground Elevation = " + Real_To_Text(2, g) + "\r\n";
      report += name + ": Original Collar Elevation = " + Real_To_Text(2, collar) +
                " New Collar Elevation = " + Real_To_Text(2, g + stick_up) + "\r\n";
    }
    boreholes.Edit();
    boreholes.FieldByName("Elevation").SetAsFloat(g);
    boreholes.FieldByName("CollarElevation").SetAsFloat(g + stick_up);
    boreholes.Post();
  }
  boreholes.Close();
  // A cancelled run gets here too, so the report then covers the boreholes handled before the
  // stop.
  if (options.report) Save_File_Safely(report_file, report);
  dm->RefreshDatabase();
  dm->CalculateXYZValues(false, false, dttUnknown);
  return !cancelled;
}
