/*
 * Answers the 2D plot engine's questions about the open project through function pointers that are
 * installed once. Each callback consults the database module or Outfo when it is called, so the
 * same pointers serve as projects open and close. With no connection the lookups report false or
 * an empty list, while the extents come from Outfo or its defaults. Database rows are copied into
 * plain structures before a callback returns, so no query outlives the call.
 */
#include "database/plot_project_sources.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/errors/ov_error.h"
#include "database/dm.h"
#include "database/outfo.h"
#include "database/track_kinds.h"
#include "core/db/db_query.h"
#include "plot2d/coord_sys.h"
#include "plot2d/plot_project.h"

namespace {

bool project_open_for_plots() { return dm && dm->Connected(); }

// On false, cs is left untouched; on true, only these six fields are overwritten.
bool copy_project_coordinate_system(TCoordSys& cs) {
  if (!project_open_for_plots()) return false;
  cs.FCoordUnits = dm->OutXYUnits();
  cs.FDepthUnits = dm->OutZUnits();
  cs.FLocalReference = dm->LCSOrigin();
  cs.FUTMZone = dm->UTMZone();
  cs.FUTMDatum = dm->UTMDatum();
  cs.FStatePlaneZone = dm->SPCZone();
  return true;
}

TPlotProjectExtents project_extents_for_plots() {
  // Built once, on the first call, and used while Outfo is empty; it gives 0 to 100 on each axis.
  // TOutfo cannot be copied, hence the reference below.
  static const TOutfo defaults;
  const TOutfo& o = Outfo ? *Outfo : defaults;
  TPlotProjectExtents extents;
  extents.X_Min = o.X_Min;
  extents.X_Max = o.X_Max;
  extents.Y_Min = o.Y_Min;
  extents.Y_Max = o.Y_Max;
  extents.Z_Min = o.Z_Min;
  extents.Z_Max = o.Z_Max;
  // This follows the custom diagram size setting, so it can differ from the diagonal of the
  // extents above.
  extents.Size_2D = o.Project_Size(Size_2D);
  return extents;
}

bool plot_table_exists(const std::string& name, const std::string& kind) {
  return project_open_for_plots() && dm->MiscTableExists(name, kind);
}

// The name comes from a plot file: it only ever names a table, written as
// one bracketed identifier.
std::vector<TIndexRow> read_index_rows(const std::string& name, std::int32_t style) {
  std::vector<TIndexRow> rows;
  if (!project_open_for_plots()) return rows;
  // A bracket inside the name would end the quoted identifier early: "a] b" would become [a] b].
  // The check raises an error instead of returning an empty list, but only when a project is open.
  if (name.find_first_of("[]") != std::string::npos) throw EOvError("Invalid table name \"" + name + "\"");
  TDbQuery query(dm->ADOConnection1);
  query.SetSQL(dm->ProviderSupp().AdjustQueryString("SELECT * FROM [" + name + "]"));
  query.Open();
  for (; !query.Eof(); query.Next()) {
    if (query.IsEmpty()) break;
    TIndexRow row;
    auto integer = [&](const char* field) { return static_cast<std::int32_t>(query.FieldByName(field).AsInteger()); };
    // The style selects which columns the table must have; fields not read keep their TIndexRow
    // defaults. The number field holds PatternTypeId for style 2 and SymbolTypeId for styles
    // outside 0 to 2.
    switch (style) {
      case 0:
        row.color = integer("Color");
        break;
      case 1:
        row.width = integer("LineWidth");
        row.color = integer("LineColor");
        row.pen_style = static_cast<TPenStyle>(integer("LineStyle"));
        break;
      case 2:
        row.size = query.FieldByName("PatternSize").AsFloat();
        row.width = integer("PatternThick");
        row.background = integer("Background");
        row.color = integer("Foreground");
        row.number = integer("PatternTypeId");
        break;
      default:
        row.color = integer("Color");
        row.number = integer("SymbolTypeId");
        break;
    }
    row.caption = query.FieldByName("Caption").AsString();
    rows.push_back(std::move(row));
  }
  query.Close();
  return rows;
}

std::vector<TPlotLegendUnit> read_legend_units(std::int32_t track_type, const std::string& order_by) {
  std::vector<TPlotLegendUnit> units;
  if (!project_open_for_plots()) return units;
  // The engine passes the track type as a plain integer, which must be a TLayerTrackType value.
  // The unique_ptr frees the query even if reading a field throws.
  std::unique_ptr<TDbQuery> rows = dm->GetUnits(static_cast<TLayerTrackType>(track_type), false, order_by);
  for (; !rows->Eof(); rows->Next()) {
    auto integer = [&](const char* field) { return static_cast<std::int32_t>(rows->FieldByName(field).AsInteger()); };
    TPlotLegendUnit unit;
    unit.Background = integer("Background");
    unit.Foreground = integer("Foreground");
    unit.Pattern = integer("PatternTypeId");
    unit.Pattern_Size = rows->FieldByName("PatternSize").AsFloat();
    unit.Pattern_Thickness = integer("PatternThick");
    unit.Name = rows->FieldByName("Name").AsString();
    units.push_back(std::move(unit));
  }
  rows->Close();
  return units;
}

}  // namespace

// Needs no open project, and calling it again merely stores the same pointers.
void Install_Plot_Project_Services() {
  // Taken by reference so that the assignments reach the engine's own hooks rather than a copy.
  TPlotProjectCoordinates& coordinates = Plot_Project_Coordinates();
  coordinates.Coordinate_System = &copy_project_coordinate_system;
  coordinates.Extents = &project_extents_for_plots;
  TPlotLookupTables& tables = Plot_Lookup_Tables();
  tables.Table_Exists = &plot_table_exists;
  tables.Index_Rows = &read_index_rows;
  tables.Legend_Units = &read_legend_units;
}
