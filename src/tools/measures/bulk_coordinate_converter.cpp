/*
 * Converts the coordinates of each datasheet row from one kind to another and writes them to
 * output columns of the same sheet. Process checks the two kinds, prepares columns and settings,
 * and then starts the base class's run over the rows. Process_Row loads a row's inputs into the
 * shared Coordinate_Converter, runs it, and lets Write_Outputs copy the results from that same
 * object. A row that fails is counted and passed over, and the count is reported in one warning at
 * the end. The kind number from the options decides the unit, the number of columns and their
 * titles.
 */
#include "tools/measures/bulk_coordinate_converter.h"

#include <cmath>

#include "coords/coordinate_converter.h"
#include "coords/datum_catalogue.h"
#include "coords/vorn_grid.h"
#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "datasheet/column_types.h"
#include "datasheet/super_grid.h"
#include "tools/measures/output_columns.h"

namespace {

// The position in this table is the kind number used in the options, so 0 is XY_DD and 8 is
// XY_SPC_Feet. Reordering the entries would change what existing option values mean.
constexpr TOV_Units Kind_Units[Bulk_Coordinate_Kinds] = {
    XY_DD,         XY_DDM_String, XY_DDM,       XY_DMS_String, XY_DMS,    XY_LCS_Feet,
    XY_LCS_Meters, XY_PLS,        XY_SPC_Feet,  XY_SPC_Meters, XY_UTM_Feet, XY_UTM_Meters};

// The titles of the output columns of each kind.
const std::array<const char*, 6>& Output_Titles(TOV_Units unit) {
  // Arrays shorter than six are filled up with null pointers. The titles given for a kind must
  // therefore be at least as many as Bulk_Kind_Columns returns for it, or Define_Outputs would
  // pass a null title.
  static const std::array<const char*, 6> lon_lat = {"Longitude", "Latitude"};
  static const std::array<const char*, 6> ddm = {"Longitude Degrees", "Longitude Decimal Minutes", "Latitude Degrees",
                                                 "Latitude Decimal Minutes"};
  static const std::array<const char*, 6> dms = {"Longitude Degrees", "Longitude Minutes", "Longitude Decimal Seconds",
                                                 "Latitude Degrees",  "Latitude Minutes",  "Latitude Decimal Seconds"};
  static const std::array<const char*, 6> local = {"Local Easting", "Local Northing"};
  static const std::array<const char*, 6> pls = {"PLS Meridian", "PLS Range", "PLS Township", "PLS Section",
                                                 "PLS Description"};
  static const std::array<const char*, 6> state_plane = {"State Plane Easting", "State Plane Northing"};
  static const std::array<const char*, 6> utm = {"UTM Easting", "UTM Northing"};
  switch (unit) {
    case XY_DDM: return ddm;
    case XY_DMS: return dms;
    case XY_LCS_Feet:
    case XY_LCS_Meters: return local;
    case XY_PLS: return pls;
    case XY_SPC_Feet:
    case XY_SPC_Meters: return state_plane;
    case XY_UTM_Feet:
    case XY_UTM_Meters: return utm;
    // Serves decimal degrees and both text kinds, which all have one longitude and one latitude
    // column.
    default: return lon_lat;
  }
}

// Kinds written as two coordinate columns of their own unit; the others are
// written as text columns.
bool Is_Pair_Kind(TOV_Units unit) {
  return unit == XY_DD || unit == XY_LCS_Feet || unit == XY_LCS_Meters || unit == XY_SPC_Feet ||
         unit == XY_SPC_Meters || unit == XY_UTM_Feet || unit == XY_UTM_Meters;
}

}  // namespace

// A number outside 0 to 11 becomes Units_Undefined, which Process tests for before it uses either
// kind.
TOV_Units Bulk_Kind_Unit(std::int32_t kind) {
  return kind >= 0 && kind < Bulk_Coordinate_Kinds ? Kind_Units[kind] : Units_Undefined;
}

// An unknown kind also gets 2, so this count does not show whether a kind is valid.
int Bulk_Kind_Columns(std::int32_t kind) {
  switch (Bulk_Kind_Unit(kind)) {
    case XY_DDM: return 4;
    case XY_DMS: return 6;
    case XY_PLS: return 5;
    default: return 2;
  }
}

TGU_CoordCon::TGU_CoordCon(TSuperGrid& datasheet, const TBulkConverterOptions& options)
    : TDataGator(coord_conv_command, false, datasheet), m_options(options) {}

// Binds the input fields to the columns of the input kind, in the order in which Process_Row reads
// them back. It needs m_in to be set, and the first column that is refused ends the chain with
// false.
bool TGU_CoordCon::Declare_Inputs() {
  const std::array<std::int32_t, 6>& c = m_options.Input.Columns;
  switch (m_in) {
    case XY_DDM_String:
    case XY_DMS_String:
      return DefCol(input_lon_string, c[0], true) && DefCol(input_lat_string, c[1], true);
    case XY_DDM:
      return DefCol(input_lon_deg, c[0], true) && DefCol(input_lon_min, c[1], Units_Undefined, false, true) &&
             DefCol(input_lat_deg, c[2], true) && DefCol(input_lat_min, c[3], Units_Undefined, false, true);
    case XY_DMS:
      return DefCol(input_lon_deg, c[0], true) && DefCol(input_lon_min_whole, c[1], true) &&
             DefCol(input_lon_sec, c[2], Units_Undefined, false, true) && DefCol(input_lat_deg, c[3], true) &&
             DefCol(input_lat_min_whole, c[4], true) && DefCol(input_lat_sec, c[5], Units_Undefined, false, true);
    case XY_PLS:
      return DefCol(input_pls_meridian, c[0], true) &&
             DefCol(input_pls_range, c[1], Units_Undefined, false, true) &&
             DefCol(input_pls_township, c[2], Units_Undefined, false, true) &&
             DefCol(input_pls_section, c[3], true) && DefCol(input_pls_description, c[4], true);
    // The remaining kinds, decimal degrees, local, State Plane and UTM, are plain X and Y number
    // pairs.
    default:
      return DefCol(input_x, c[0], Units_Undefined, false, true) &&
             DefCol(input_y, c[1], Units_Undefined, false, true);
  }
}

// Pair kinds get coordinate columns that carry the output unit; degrees with minutes, land-survey
// and text kinds get a title alone.
void TGU_CoordCon::Define_Outputs() {
  const std::array<std::int32_t, 6>& c = m_options.Output.Columns;
  const std::array<const char*, 6>& titles = Output_Titles(m_out);
  const int count = Bulk_Kind_Columns(m_options.Output.Type);
  for (int k = 0; k < count; ++k) {
    if (Is_Pair_Kind(m_out))
      GatorGrid.Define_Column(c[static_cast<std::size_t>(k)], titles[static_cast<std::size_t>(k)], ctXY, m_out, 40);
    else
      GatorGrid.Define_Column(c[static_cast<std::size_t>(k)], titles[static_cast<std::size_t>(k)]);
  }
  GatorGrid.Set_Modified(true);
}

// The order matters: the units come first because the column handling depends on them, and the
// column titles come last, after the checks that can still refuse the run.
bool TGU_CoordCon::Process() {
  const TBulkConverterOptions& o = m_options;
  m_in = Bulk_Kind_Unit(o.Input.Type);
  m_out = Bulk_Kind_Unit(o.Output.Type);
  if (m_in == Units_Undefined || m_out == Units_Undefined) {
    Zardoz_Error("Unknown coordinate kind (BULKCONVERTER INPUT_TYPE " + std::to_string(o.Input.Type) +
                 ", OUTPUT_TYPE " + std::to_string(o.Output.Type) + "); the kinds are numbered 0 to 11.");
    return false;
  }
  const std::array<std::int32_t, 6>& out = o.Output.Columns;
  // Only the columns the output kind uses are passed on, so numbers left in the rest of the six
  // options have no effect.
  switch (Bulk_Kind_Columns(o.Output.Type)) {
    case 4:
      if (!Prepare_Output_Columns(GatorGrid, {out[0], out[1], out[2], out[3]})) return false;
      break;
    case 5:
      if (!Prepare_Output_Columns(GatorGrid, {out[0], out[1], out[2], out[3], out[4]})) return false;
      break;
    case 6:
      if (!Prepare_Output_Columns(GatorGrid, {out[0], out[1], out[2], out[3], out[4], out[5]})) return false;
      break;
    default:
      if (!Prepare_Output_Columns(GatorGrid, {out[0], out[1]})) return false;
  }

  // Starts from the sheet's own unit settings, so whatever is not replaced below keeps the sheet's
  // value.
  m_in_dat = GatorGrid.Unitz;
  m_in_dat.XY_Units = m_in;
  m_in_dat.LCS_Lon = o.Input.LCS_Origin_Lon;
  m_in_dat.LCS_Lat = o.Input.LCS_Origin_Lat;
  m_in_dat.SPC_Zone = o.Input.SPC_Zone;
  Datum_Record_By_Index(o.Input.UTM_Datum, m_in_dat.Datum);
  m_in_dat.UTM_Zone = o.Input.UTM_Zone;
  if (!Declare_Inputs()) return false;

  // The output starts as a copy of the input settings and replaces only what its own kind needs.
  // From UTM to State Plane, for example, the zone is the output's own while the datum stays that
  // of the input.
  m_out_dat = m_in_dat;
  m_out_dat.XY_Units = m_out;
  if (m_out == XY_LCS_Feet || m_out == XY_LCS_Meters) {
    m_out_dat.LCS_Lon = o.Output.LCS_Origin_Lon;
    m_out_dat.LCS_Lat = o.Output.LCS_Origin_Lat;
  } else if (m_out == XY_SPC_Feet || m_out == XY_SPC_Meters) {
    m_out_dat.SPC_Zone = o.Output.SPC_Zone;
  } else if (m_out == XY_UTM_Feet || m_out == XY_UTM_Meters) {
    Datum_Record_By_Index(o.Output.UTM_Datum, m_out_dat.Datum);
    m_out_dat.UTM_Zone = o.Output.UTM_Zone;
  }
  // The land grid is opened once, before any row: without its files no row
  // of a land-survey conversion can convert.
  if (m_in == XY_PLS || m_out == XY_PLS) {
    try {
      Coordinate_Converter.Init_PLS_Object_If_Necessary();
    } catch (const EOvError& failure) {
      Zardoz_Error(failure.what());
      return false;
    }
  }
  // A refused input column or a land grid that fails to open has returned by now, without the
  // output columns being defined.
  Define_Outputs();

  // The count and the message belong to a single run and are cleared before its first row.
  Failed_Rows = 0;
  m_first_failure.clear();
  if (!TDataGator::Process()) return false;
  // The sheet takes the output settings only after the run has succeeded; when the base class
  // returns false, this and the warning are skipped.
  GatorGrid.UpdateUnits(m_out_dat);
  GatorGrid.Set_Modified(true);
  if (Failed_Rows > 0)
    Report_Run_Warning(Integer_To_Grouped_Text(Failed_Rows) + " row" + (Failed_Rows == 1 ? " was" : "s were") +
                       " not converted and left as they were" +
                       (m_first_failure.empty() ? std::string(".") : " (" + m_first_failure + ")."));
  Finalize();
  return true;
}

// The converter is a shared object, so both settings are assigned again for each row instead of
// relying on what its last use left there.
void TGU_CoordCon::Process_Row() {
  TCoordinateConverter& c = Coordinate_Converter;
  c.InDat = m_in_dat;
  c.OutDat = m_out_dat;
  switch (m_in) {
    case XY_DDM_String:
      c.X_DDM_String = input_lon_string.Value;
      c.Y_DDM_String = input_lat_string.Value;
      break;
    case XY_DMS_String:
      c.X_DMS_String = input_lon_string.Value;
      c.Y_DMS_String = input_lat_string.Value;
      break;
    case XY_DDM:
      c.X_Degrees = input_lon_deg.Value;
      c.X_Minutes = input_lon_min.Value;
      c.Y_Degrees = input_lat_deg.Value;
      c.Y_Minutes = input_lat_min.Value;
      break;
    case XY_DMS:
      c.X_Degrees = input_lon_deg.Value;
      c.X_Minutes = input_lon_min_whole.Value;
      c.X_Seconds = input_lon_sec.Value;
      c.Y_Degrees = input_lat_deg.Value;
      c.Y_Minutes = input_lat_min_whole.Value;
      c.Y_Seconds = input_lat_sec.Value;
      break;
    case XY_PLS:
      // PLS can be used here because Process initialized it before the first row whenever either
      // kind is land survey.
      c.PLS->_Meridian = input_pls_meridian.Value;
      c.PLS->_Range = input_pls_range.Value;
      c.PLS->_Township = input_pls_township.Value;
      c.PLS->_Section = input_pls_section.Value;
      c.PLS->_Description = input_pls_description.Value;
      break;
    default:
      c.X = input_x.Value;
      c.Y = input_y.Value;
  }
  bool converted = false;
  // A conversion can fail by returning false or by throwing, and both count as a failed row. The
  // exception is caught here so that one bad row does not end the run. Only the first message is
  // kept; failures that merely return false supply none, and the warning then ends without a
  // reason.
  try {
    converted = c.Process();
  } catch (const EOvError& failure) {
    if (m_first_failure.empty()) m_first_failure = failure.what();
  }
  // Returning before Write_Outputs leaves the row's output cells untouched, as the final warning
  // says.
  if (!converted) {
    ++Failed_Rows;
    return;
  }
  Write_Outputs();
}

// Reads the results straight from the shared converter, so it must follow a successful conversion
// of the same row, before anything else uses that object.
void TGU_CoordCon::Write_Outputs() {
  const TCoordinateConverter& c = Coordinate_Converter;
  const std::array<std::int32_t, 6>& col = m_options.Output.Columns;
  TSuperGrid& sheet = GatorGrid;
  const std::int32_t row = GatorRow;
  // Rounds before the cast, which would otherwise cut off the fraction: minutes held as 29.9999999
  // are written as 30 and not 29.
  const auto whole = [](double value) { return static_cast<std::int64_t>(std::nearbyint(value)); };
  switch (m_out) {
    case XY_DD:
      sheet.Add(col[0], row, c.X, 6);
      sheet.Add(col[1], row, c.Y, 6);
      break;
    case XY_DDM_String:
      sheet.Add(col[0], row, c.X_DDM_String);
      sheet.Add(col[1], row, c.Y_DDM_String);
      break;
    case XY_DMS_String:
      sheet.Add(col[0], row, c.X_DMS_String);
      sheet.Add(col[1], row, c.Y_DMS_String);
      break;
    case XY_DDM:
      sheet.Add(col[0], row, static_cast<std::int64_t>(c.X_Degrees));
      sheet.Add(col[1], row, c.X_Minutes, 3);
      sheet.Add(col[2], row, static_cast<std::int64_t>(c.Y_Degrees));
      sheet.Add(col[3], row, c.Y_Minutes, 3);
      break;
    case XY_DMS:
      sheet.Add(col[0], row, static_cast<std::int64_t>(c.X_Degrees));
      sheet.Add(col[1], row, whole(c.X_Minutes));
      sheet.Add(col[2], row, c.X_Seconds, 2);
      sheet.Add(col[3], row, static_cast<std::int64_t>(c.Y_Degrees));
      sheet.Add(col[4], row, whole(c.Y_Minutes));
      sheet.Add(col[5], row, c.Y_Seconds, 2);
      break;
    case XY_PLS:
      sheet.Add(col[0], row, static_cast<std::int64_t>(c.PLS->_Meridian));
      // Range and township are formatted as text by the land-survey object, while meridian and
      // section are written as whole numbers.
      sheet.Add(col[1], row, c.PLS->RangeStr(c.PLS->_Range, true));
      sheet.Add(col[2], row, c.PLS->TownshipStr(c.PLS->_Township, true));
      sheet.Add(col[3], row, static_cast<std::int64_t>(c.PLS->_Section));
      sheet.Add(col[4], row, c.PLS->_Description);
      break;
    // Local, State Plane and UTM results, in feet or metres, share this X and Y pair.
    default:
      sheet.Add(col[0], row, c.X, 1);
      sheet.Add(col[1], row, c.Y, 1);
  }
}
