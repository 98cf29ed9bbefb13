/*
 * Fills a datasheet with one row per borehole: fixed collar columns first, then optional columns
 * at total depth, then columns chosen by the dictionary and the settings. BM_To_SuperGrid defines
 * the columns, runs the query and walks its rows. Define_Location_Columns and
 * Write_Location_Values go through the same field list with the same tests, which is what puts a
 * value under its own title without a stored map. The registered command checks that the database,
 * the dictionary and a datasheet are there before it starts the copy. The data module dm and the
 * dictionary dmDict are shared, and reading the fields moves the dictionary's position.
 */
#include "database_tools/commands/location_to_datasheet.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "commands/command_run.h"
#include "commands/command_services.h"
#include "core/format_text.h"
#include "core/loop_progress.h"
#include "core/program_variables.h"
#include "core/ranges.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/client_dataset.h"
#include "database/dict_data.h"
#include "database/dm.h"
#include "database/worm.h"
#include "datasheet/column_types.h"
#include "datasheet/super_grid.h"
#include "core/db/db_query.h"

namespace {

constexpr int Location_Decimals = 6;

// Read afresh at each call, with false as the default for a switch that is not set.
bool Setting_On(const char* name) { return GetVarBool("LOC_2_KX", name, false); }

// A copy of one dictionary row, so that filling the sheet does not depend on where cdField stands.
// Program comes from IsOV and Displayed from IsDisplayed.
struct TDictField {
  std::string Name, ShortDesc, Type;
  bool Program = false, Displayed = false;
};

// The Location table's field rows of the dictionary, in order.
std::vector<TDictField> Location_Fields() {
  std::vector<TDictField> fields;
  // The loop below has no table test of its own, so it relies on this call to leave just the rows
  // of Location in cdField.
  dmDict->PositionCdTable("Location");
  TClientDataSet& rows = dmDict->cdField;
  for (rows.First(); !rows.Eof(); rows.Next())
    fields.push_back({rows.FieldByName("FieldName").AsString(), rows.FieldByName("ShortDesc").AsString(),
                      rows.FieldByName("ColType").AsString(), rows.FieldByName("IsOV").AsBoolean(),
                      rows.FieldByName("IsDisplayed").AsBoolean()});
  return fields;
}

// The coordinate groups in the order they are offered.
const std::vector<std::pair<const char*, std::vector<const char*>>>& Coordinate_Groups() {
  // Pairs a LOC_2_KX setting with the field names it switches on. The order here is also the order
  // of the columns in the sheet.
  static const std::vector<std::pair<const char*, std::vector<const char*>>> groups = {
      {"BM_COORD_LCS", {"lcs_x", "lcs_y", "lcs_unit"}},
      {"BM_COORD_DD", {"dd_lon", "dd_lat"}},
      {"BM_COORD_PLS",
       {"pls_meridian", "pls_range", "pls_township", "pls_section", "pls_offset_based", "pls_x_offset", "pls_fwl",
        "pls_y_offset", "pls_fsl", "pls_description"}},
      {"BM_COORD_SPC", {"spc_zone", "spc_x", "spc_y", "spc_unit"}},
      {"BM_COORD_UTM", {"utm_datum", "utm_zone", "utm_x", "utm_y", "utm_unit"}}};
  return groups;
}

// Defines the dictionary's and the coordinate groups' columns from column
// next on; returns the next free column.
std::int32_t Define_Location_Columns(TSuperGrid& sheet, const std::vector<TDictField>& fields, std::int32_t next) {
  for (const TDictField& field : fields) {
    // Symbol and GEIcon are tested before the hidden fields, so they get a column even when the
    // dictionary does not display them. Write_Location_Values repeats these tests in this order;
    // changing one without the other shifts the values sideways.
    if (Texts_Equal(field.Type, "Symbol", false)) {
      sheet.Define_Column(next++, "Symbol", ctSymbol, Units_Undefined, 60);
    } else if (Texts_Equal(field.Name, "GEIcon", false)) {
      sheet.Define_Column(next++, "GEIcon", ctRasterSym, Units_Undefined, 60);
    } else if (field.Program || !field.Displayed) {
      // No column number is used up here. The field can still appear further right through its
      // coordinate group.
      continue;
    } else {
      sheet.Define_Column(next++, field.ShortDesc, Texts_Equal(field.Type, "Datetime", false) ? ctDate : ctText,
                          Units_Undefined, 60);
    }
  }
  for (const auto& [setting, names] : Coordinate_Groups()) {
    if (!Setting_On(setting)) continue;
    for (const char* name : names) {
      const auto field = std::find_if(fields.begin(), fields.end(),
                                      [name](const TDictField& f) { return Texts_Equal(f.Name, name, false); });
      // A name the dictionary lacks leaves no gap, because next moves on only when a column is
      // defined.
      if (field == fields.end()) continue;
      // Of the names in the groups, dd_lon and dd_lat match and become coordinate columns in
      // XY_DD; the others stay text.
      if (std::string(name).find("dd_") != std::string::npos)
        sheet.Define_Column(next++, field->ShortDesc, ctXY, XY_DD, 60);
      else
        sheet.Define_Column(next++, field->ShortDesc, ctText, Units_Undefined, 60);
    }
  }
  return next;
}

// Writes the dictionary values of one borehole. The counter col moves only for fields that got
// their own column, null or not. With first column 9 and the fields symbol, hidden, displayed, the
// symbol goes to 9 and the displayed field to 10.
void Write_Location_Values(TSuperGrid& sheet, TDbQuery& boreholes, const std::vector<TDictField>& fields,
                           std::int32_t row, std::int32_t first_dictionary_column) {
  std::int32_t col = first_dictionary_column;
  for (const TDictField& field : fields) {
    const TDbField* value = boreholes.FindField(field.Name);
    if (Texts_Equal(field.Type, "Symbol", false)) {
      const TDbField* symbol = boreholes.FindField("SymbolTypeId");
      const TDbField* colour = boreholes.FindField("Color");
      // Symbol type 14 with colour 255 is written as "14/255". A field missing from the query
      // leaves its side of the slash empty.
      sheet.Add(col++, row,
                Format_Text("%s/%s", symbol ? symbol->AsString() : std::string(),
                            colour ? colour->AsString() : std::string()));
    } else if (Texts_Equal(field.Name, "GEIcon", false)) {
      sheet.Add(col++, row, value && !value->IsNull() ? value->AsString() : std::string("1"));
    } else if (field.Program || !field.Displayed) {
      // Such fields fill the coordinate-group columns titled after them.
      if (!value || value->IsNull()) continue;
      // The first column with the matching title takes the value, so this relies on distinct
      // titles. When the group is off and no title matches, the value is dropped.
      for (std::int32_t c = first_dictionary_column; c < sheet.ColCount(); ++c)
        if (sheet.Cells(c, 0) == field.ShortDesc) {
          sheet.Add(c, row, value->AsString());
          break;
        }
    } else {
      // The column is claimed before the null test, so an empty value leaves a blank cell and does
      // not pull the later values to the left.
      const std::int32_t own = col++;
      if (!value || value->IsNull()) continue;
      if (Texts_Equal(field.Type, "Float", false))
        sheet.Add(own, row, value->AsFloat(), Location_Decimals);
      else
        sheet.Add(own, row, value->AsString());
    }
  }
}

}  // namespace

bool BM_To_SuperGrid(int AllLogs, TSuperGrid& SuperGrid) {
  TSuperGrid& sheet = SuperGrid;
  sheet.Clear(200, sheet.RowCount());
  dm->SetUnitzFromDB(sheet.Unitz);
  const TOV_Units xy = dm->OutXYUnits(), z = dm->OutZUnits();
  const bool at_td = Setting_On("BM_COORD_AT_TD");
  sheet.Define_Column(1, "Status", ctStatus, Units_Undefined, 20);
  sheet.Define_Column(2, "Borehole", ctText, Units_Undefined, 60);
  sheet.Define_Column(3, "Enabled", ctText, Units_Undefined, 40);
  sheet.Define_Column(4, "Easting", ctXY, xy, 60);
  sheet.Define_Column(5, "Northing", ctXY, xy, 70);
  sheet.Define_Column(6, "Elevation", ctZValue, z, 60);
  sheet.Define_Column(7, "Collar Elevation", ctZValue, z, 60);
  sheet.Define_Column(8, "Total Depth", ctZValue, z, 60);
  // The next free column: 9 after the eight fixed ones, 12 when the three columns at total depth
  // are added.
  std::int32_t next = 9;
  if (at_td) {
    sheet.Define_Column(9, "Easting at TD", ctXY, xy, 60);
    sheet.Define_Column(10, "Northing at TD", ctXY, xy, 70);
    sheet.Define_Column(11, "Elevation at TD", ctZValue, z, 60);
    next = 12;
  }
  // Kept before next moves on, since the row writer starts again from this column for each
  // borehole.
  const std::int32_t first_dictionary_column = next;
  const std::vector<TDictField> fields = Location_Fields();
  next = Define_Location_Columns(sheet, fields, next);
  // Leaves two blank columns on the right: with next at 14 the count is 16, and columns 14 and 15
  // stay empty. The sheet's own maximum caps it.
  sheet.Set_ColCount(std::min(next + 2, TSuperGrid::Max_Columns));

  TDbQuery boreholes(dm->ADOConnection1);
  if (AllLogs == 1) {
    const int id = dm->GetBoreholeByName(GetVarString("GENERAL", "BOREHOLE_NAME", ""));
    // A negative id means that no borehole has the name.
    if (id < 0) return false;
    boreholes.SetSQL("SELECT * FROM [Location] WHERE [BhId] = :BhId");
    boreholes.ParamByName("BhId").Value = TDbValue::Integer(id);
  } else if (AllLogs == 2) {
    boreholes.SetSQL("SELECT * FROM [Location] WHERE [Enabled] = :Enabled ORDER BY [Name]");
    boreholes.ParamByName("Enabled").Value = TDbValue::Boolean(true);
  } else {
    boreholes.SetSQL("SELECT * FROM [Location] ORDER BY [Name]");
  }
  boreholes.Open();
  const double count = boreholes.RecordCount();
  // Room for the title rows, the boreholes and ten blank rows: 25 boreholes under one fixed row
  // give 36.
  sheet.Set_RowCount(boreholes.RecordCount() + sheet.FixedRows() + 10);
  std::int32_t row = sheet.First_Data_Row();
  for (; !boreholes.Eof(); boreholes.Next(), ++row) {
    // A project of thousands of holes (each with its path at TD) takes a
    // while: the gauge moves and Cancel stops the copy.
    Zardoz_Step(row - sheet.First_Data_Row(), count);
    double x = 0, y = 0, elevation = 0, td = 0, ce = 0;
    // Mind the order of the results: total depth comes before collar elevation here, while the
    // sheet has collar elevation in column 7 and total depth in column 8.
    dm->Compute_Collar(boreholes, xy, x, y, elevation, td, ce);
    sheet.Add(2, row, boreholes.FieldByName("Name").AsString());
    sheet.Add(3, row, boreholes.FieldByName("Enabled").AsString());
    // A collar missing a value (null in the row) leaves its cell empty.
    auto add_value = [&](std::int32_t column, double value) {
      if (!Is_No_Data(value)) sheet.Add(column, row, value, Location_Decimals);
    };
    add_value(4, x);
    add_value(5, y);
    add_value(6, elevation);
    add_value(7, ce);
    add_value(8, td);
    if (at_td) {
      double z_conversion = 1;
      // When no worm is returned for the borehole, its three cells at total depth stay empty. The
      // worm is released at the end of this block, so a long list does not pile them up.
      if (std::unique_ptr<TWorm> worm = dm->GetAnOutputWorm(
              z_conversion, static_cast<int>(boreholes.FieldByName("BhId").AsInteger()), -1)) {
        TWormRec bottom{};
        worm->Depth_To_XYZ(td, bottom);
        sheet.Add(9, row, bottom.x, Location_Decimals);
        sheet.Add(10, row, bottom.y, Location_Decimals);
        sheet.Add(11, row, bottom.z, Location_Decimals);
      }
    }
    Write_Location_Values(sheet, boreholes, fields, row, first_dictionary_column);
  }
  sheet.Col = 2;
  return true;
}

void Register_Location_To_Datasheet() {
  Register_Command(bm_loc_2_tv_command, [](TCommandContext& context) {
    // These tests come first because the copy uses dm, dmDict and the sheet without testing them
    // again.
    if (!dm || !dm->Connected() || !dmDict) {
      Zardoz_Error("No project database is open.");
      return TCommandResult::Failed();
    }
    if (!context.SuperGrid) {
      Zardoz_Error(Not_Available_Text("The datasheet"));
      return TCommandResult::Failed();
    }
    // Has to run before the copy, which writes the coordinates as it finds them.
    dm->CheckXYZValues(false);
    const bool copied = BM_To_SuperGrid(GetVarInt("BM_EXCHANGE", "EXPORT_ALL_LOGS", 0), *context.SuperGrid);
    // Shown before the result is looked at, so a failed copy still brings up the sheet with its
    // new titles. The service is optional and is tested before the call.
    if (Command_Services().Show_Utilities_Datasheet) Command_Services().Show_Utilities_Datasheet();
    if (!copied) {
      Zardoz_Error("The borehole \"" + GetVarString("GENERAL", "BOREHOLE_NAME", "") +
                   "\" (GENERAL BOREHOLE_NAME) is not in the project; no borehole was copied.");
      return TCommandResult::Failed();
    }
    return TCommandResult{};
  });
}
