#include "datasheet/engine/super_filters.h"

#include <string>

#include "core/errors/ov_error.h"
#include "core/program_variables.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/outfo.h"
#include "datasheet/super_grid.h"
#include "modeling/streams/point_streams.h"

namespace {

Tdm& project_database() {
  if (!dm) throw EOvError("The project database is not available.");
  return *dm;
}

}  // namespace

// --- Value ranges -----------------------------------------------------------------------------------

TSuperFilter::TSuperFilter(TSuperGrid& sheet) : TDataGator(tv_filter_command, false, sheet) {}

bool TSuperFilter::Process() {
  const char letters[] = "ABCDE";
  for (std::size_t k = 0; k < Tests.size(); ++k) {
    const std::string letter(1, letters[k]);
    TRangeTest& test = Tests[k];
    test.Filter = GetVarBool("TV_FILTER", "FILTER_" + letter, false);
    if (!test.Filter) continue;
    DefVar(test.Column, "TV_FILTER", "COLUMN_" + letter, Units_Undefined, false, false);
    test.Min = GetVarFloat("TV_FILTER", letter + "_MIN", 0);
    test.Max = GetVarFloat("TV_FILTER", letter + "_MAX", 0);
  }
  if (TDataGator::Process()) Finalize();
  return true;
}

void TSuperFilter::Process_Row() {
  for (const TRangeTest& test : Tests) {
    if (!test.Filter || !test.Column.Found) continue;
    if (test.Column.Value < test.Min || test.Column.Value > test.Max) {
      GatorGrid.Set_Row(GatorRow, false);
      return;
    }
  }
}

// --- Polygon ------------------------------------------------------------------------------------------

TSuperPolyFilter::TSuperPolyFilter(TSuperGrid& sheet)
    : TDataGator(tv_polyfilter_command, false, sheet), PolyStream(std::make_unique<polystream_object>()) {}

TSuperPolyFilter::~TSuperPolyFilter() = default;

bool TSuperPolyFilter::Process() {
  const std::string table_name = GetVarString("TABLES", "POLYGON_TABLE", "");
  Keep_Interior_Points = GetVarBool("TV_POLYFILTER", "KEEP_INTERIOR_POINTS", false);
  PolyStream->load_from_db(table_name);
  // Without an area every row would count as outside: keeping the interior
  // would switch the whole sheet off after a table that could not be read.
  if (PolyStream->Total_Points < 3) {
    Zardoz_Error("The polygon table \"" + table_name + "\" holds fewer than three vertices; no rows were switched.");
    return true;
  }
  DefVar(xy, "TV_POLYFILTER", "X_COLUMN", project_database().OutXYUnits(), true, true, "Y_COLUMN");
  if (TDataGator::Process()) Finalize();
  return true;
}

void TSuperPolyFilter::Process_Row() {
  const bool inside = PolyStream->Inside(xy.X, xy.Y);
  GatorGrid.Set_Row(GatorRow, Keep_Interior_Points ? inside : !inside);
}

// --- Project box ----------------------------------------------------------------------------------------

TSuperProjectFilter::TSuperProjectFilter(TSuperGrid& sheet) : TDataGator(tv_project_filter_command, false, sheet) {}

bool TSuperProjectFilter::Process() {
  Tdm& database = project_database();
  if (!Outfo) throw EOvError("The project dimensions are not available.");
  x_min = Outfo->X_Min, x_max = Outfo->X_Max;
  y_min = Outfo->Y_Min, y_max = Outfo->Y_Max;
  z_min = Outfo->Z_Min, z_max = Outfo->Z_Max;

  XY_Filter = GetVarBool("TV_PROJECT_FILTER", "XY_FILTER", false);
  XY_Buffer = GetVarFloat("TV_PROJECT_FILTER", "XY_BUFFER", 0);
  XY_Percent = GetVarBool("TV_PROJECT_FILTER", "XY_PERCENT", false);
  const double x_buffer = XY_Percent ? XY_Buffer * (x_max - x_min) / 100 : XY_Buffer;
  const double y_buffer = XY_Percent ? XY_Buffer * (y_max - y_min) / 100 : XY_Buffer;
  x_min -= x_buffer, x_max += x_buffer;
  y_min -= y_buffer, y_max += y_buffer;

  Z_Filter = GetVarBool("TV_PROJECT_FILTER", "Z_FILTER", false);
  Z_Buffer = GetVarFloat("TV_PROJECT_FILTER", "Z_BUFFER", 0);
  Z_Percent = GetVarBool("TV_PROJECT_FILTER", "Z_PERCENT", false);
  const double z_buffer = Z_Percent ? (z_max - z_min) * Z_Buffer / 100 : Z_Buffer;
  z_min -= z_buffer, z_max += z_buffer;

  DefVar(xy, "TV_PROJECT_FILTER", "X_COLUMN", database.OutXYUnits(), XY_Filter, XY_Filter, "Y_COLUMN");
  if (!Aborting) DefVar(z, "TV_PROJECT_FILTER", "Z_COLUMN", database.OutZUnits(), Z_Filter, Z_Filter);
  if (TDataGator::Process()) Finalize();
  return true;
}

void TSuperProjectFilter::Process_Row() {
  const bool outside_xy = XY_Filter && (xy.X < x_min || xy.X > x_max || xy.Y < y_min || xy.Y > y_max);
  const bool outside_z = Z_Filter && (z.Value < z_min || z.Value > z_max);
  if (outside_xy || outside_z) GatorGrid.Set_Row(GatorRow, false);
}
