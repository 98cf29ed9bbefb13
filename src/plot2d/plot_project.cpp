#include "plot2d/plot_project.h"

#include "platform/errors/ov_error.h"
#include "core/service_slots.h"

namespace {

[[maybe_unused]] const bool plot_project_coordinate_slots =
    Register_Member_Slot("Plot_Project_Coordinate_System", true, &Plot_Project_Coordinates,
                         &TPlotProjectCoordinates::Coordinate_System) &&
    Register_Member_Slot("Plot_Project_Extents", true, &Plot_Project_Coordinates, &TPlotProjectCoordinates::Extents);
[[maybe_unused]] const bool plot_lookup_table_slots =
    Register_Member_Slot("Plot_Lookup_Table_Exists", true, &Plot_Lookup_Tables, &TPlotLookupTables::Table_Exists) &&
    Register_Member_Slot("Plot_Index_Table_Rows", true, &Plot_Lookup_Tables, &TPlotLookupTables::Index_Rows) &&
    Register_Member_Slot("Plot_Legend_Units", true, &Plot_Lookup_Tables, &TPlotLookupTables::Legend_Units);

[[noreturn]] void plot_project_missing(const char* what) {
  throw EOvError(std::string("The project's ") + what + " is not available yet.");
}

}  // namespace

TPlotProjectCoordinates& Plot_Project_Coordinates() {
  static TPlotProjectCoordinates coordinates;
  return coordinates;
}

TPlotLookupTables& Plot_Lookup_Tables() {
  static TPlotLookupTables tables;
  return tables;
}

bool Plot_Project_Coordinate_System(TCoordSys& cs) {
  const TPlotProjectCoordinates& hooks = Plot_Project_Coordinates();
  if (!hooks.Coordinate_System) plot_project_missing("coordinate system");
  return hooks.Coordinate_System(cs);
}

TPlotProjectExtents Plot_Project_Extents() {
  const TPlotProjectCoordinates& hooks = Plot_Project_Coordinates();
  if (!hooks.Extents) plot_project_missing("dimensions");
  return hooks.Extents();
}

const TPlotLookupTables& Checked_Plot_Lookup_Tables() {
  const TPlotLookupTables& tables = Plot_Lookup_Tables();
  if (!tables.Table_Exists || !tables.Index_Rows || !tables.Legend_Units) plot_project_missing("lookup tables");
  return tables;
}
