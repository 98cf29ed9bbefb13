/*
 * Switches datasheet rows off by value ranges, by a polygon or by the project box. In each filter
 * Process prepares the limits, declares the columns with DefCol and starts the base class's pass,
 * which hands the rows to Process_Row; that method compares the values read for the current row
 * with limits held in the object. Limits must therefore be complete before the pass starts.
 * Finalize follows only a pass that reports success, while the result of Process is true in either
 * case.
 */
#include "datasheet_tools/engine/super_filters.h"

#include <string>
#include <utility>

#include "platform/errors/ov_error.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/outfo.h"
#include "datasheet/super_grid.h"
#include "modeling/streams/point_streams.h"

namespace {

// Turns an absent database into an error with a message, so that the filters can use the reference
// without testing it.
Tdm& project_database() {
  if (!dm) throw EOvError("The project database is not available.");
  return *dm;
}

}  // namespace

// --- Value ranges -----------------------------------------------------------------------------------

TSuperFilter::TSuperFilter(TSuperGrid& sheet, const TRange_Filter_Options& options)
    : TDataGator(tv_filter_command, false, sheet) {
  for (std::size_t k = 0; k < Tests.size(); ++k) {
    Tests[k].Filter = options.Tests[k].FILTER;
    Tests[k].Min = options.Tests[k].MIN;
    Tests[k].Max = options.Tests[k].MAX;
    // The column number waits here until Process hands it to DefCol together with the test's
    // Column object.
    m_columns[k] = options.Tests[k].COLUMN;
  }
}

bool TSuperFilter::Process() {
  for (std::size_t k = 0; k < Tests.size(); ++k)
    if (Tests[k].Filter) DefCol(Tests[k].Column, m_columns[k], Units_Undefined, false, false);
  if (TDataGator::Process()) Finalize();
  return true;
}

void TSuperFilter::Process_Row() {
  for (const TRangeTest& test : Tests) {
    // Found is tested before Value is used, so a cell without a number cannot fail a test. With
    // limits 2 and 5, the values 2 and 5 stay and 5.1 switches the row off.
    if (!test.Filter || !test.Column.Found) continue;
    if (test.Column.Value < test.Min || test.Column.Value > test.Max) {
      GatorGrid.Set_Row(GatorRow, false);
      return;
    }
  }
}

// --- Polygon ------------------------------------------------------------------------------------------

TSuperPolyFilter::TSuperPolyFilter(TSuperGrid& sheet, TPoly_Filter_Options options)
    : TDataGator(tv_polyfilter_command, false, sheet),
      PolyStream(std::make_unique<polystream_object>()),
      Options(std::move(options)),
      Keep_Interior_Points(Options.KEEP_INTERIOR_POINTS) {}

// Defined here because the header only forward-declares polystream_object, and destroying the
// unique_ptr needs the complete type.
TSuperPolyFilter::~TSuperPolyFilter() = default;

bool TSuperPolyFilter::Process() {
  const std::string& table_name = Options.POLYGON_TABLE;
  PolyStream->load_from_db(table_name);
  // Without an area every row would count as outside: keeping the interior
  // would switch the whole sheet off after a table that could not be read.
  if (PolyStream->Total_Points < 3) {
    Zardoz_Error("The polygon table \"" + table_name + "\" holds fewer than three vertices; no rows were switched.");
    return true;
  }
  DefCol(xy, Options.X_COLUMN, project_database().OutXYUnits(), true, true, Options.Y_COLUMN);
  if (TDataGator::Process()) Finalize();
  return true;
}

void TSuperPolyFilter::Process_Row() {
  const bool inside = PolyStream->Inside(xy.X, xy.Y);
  // Unlike the other two filters, this one sets the switch for each row it is given, to true as
  // well as to false.
  GatorGrid.Set_Row(GatorRow, Keep_Interior_Points ? inside : !inside);
}

// --- Project box ----------------------------------------------------------------------------------------

TSuperProjectFilter::TSuperProjectFilter(TSuperGrid& sheet, const TProject_Filter_Options& options)
    : TDataGator(tv_project_filter_command, false, sheet),
      XY_Filter(options.XY_FILTER),
      XY_Buffer(options.XY_BUFFER),
      XY_Percent(options.XY_PERCENT),
      Z_Filter(options.Z_FILTER),
      Z_Buffer(options.Z_BUFFER),
      Z_Percent(options.Z_PERCENT),
      X_Column(options.X_COLUMN),
      Y_Column(options.Y_COLUMN),
      Z_Column(options.Z_COLUMN) {}

bool TSuperProjectFilter::Process() {
  Tdm& database = project_database();
  if (!Outfo) throw EOvError("The project dimensions are not available.");
  // The dimensions are copied afresh on each run and widened only in these members, so repeated
  // runs do not add up their buffers and the project keeps its own limits.
  x_min = Outfo->X_Min, x_max = Outfo->X_Max;
  y_min = Outfo->Y_Min, y_max = Outfo->Y_Max;
  z_min = Outfo->Z_Min, z_max = Outfo->Z_Max;

  // A percentage refers to the full extent and is applied on each side: 10 percent of an extent
  // from 0 to 200 is 20, giving -20 to 220. Both limits are still unwidened at this point.
  const double x_buffer = XY_Percent ? XY_Buffer * (x_max - x_min) / 100 : XY_Buffer;
  const double y_buffer = XY_Percent ? XY_Buffer * (y_max - y_min) / 100 : XY_Buffer;
  x_min -= x_buffer, x_max += x_buffer;
  y_min -= y_buffer, y_max += y_buffer;

  const double z_buffer = Z_Percent ? (z_max - z_min) * Z_Buffer / 100 : Z_Buffer;
  z_min -= z_buffer, z_max += z_buffer;

  DefCol(xy, X_Column, database.OutXYUnits(), XY_Filter, XY_Filter, Y_Column);
  // Once the XY columns have led to an abort, the Z column is no longer asked for.
  if (!Aborting) DefCol(z, Z_Column, database.OutZUnits(), Z_Filter, Z_Filter);
  if (TDataGator::Process()) Finalize();
  return true;
}

void TSuperProjectFilter::Process_Row() {
  // Values exactly on a limit count as inside. A test that is switched off never looks at its
  // values, which may not have been read.
  const bool outside_xy = XY_Filter && (xy.X < x_min || xy.X > x_max || xy.Y < y_min || xy.Y > y_max);
  const bool outside_z = Z_Filter && (z.Value < z_min || z.Value > z_max);
  if (outside_xy || outside_z) GatorGrid.Set_Row(GatorRow, false);
}
