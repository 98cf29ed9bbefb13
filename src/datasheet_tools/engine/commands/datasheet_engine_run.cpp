#include <string>

#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "commands/command_services.h"
#include "commands/option_reads.h"
#include "core/output_contents.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/zardoz.h"
#include "datasheet_tools/engine/datasheet_engine_services.h"
#include "datasheet_tools/engine/hidden_sheet.h"
#include "datasheet_tools/engine/super_filters.h"
#include "datasheet_tools/engine/super_grid_engine.h"
#include "datasheet/super_grid.h"

// The command rows of the datasheet engine: each reads its command's
// options by section and name (caller defaults 0, false or empty; the menu
// and variable table supplies the effective ones) and hands them to the
// engine, or runs an import or export of the data-exchange subsystem.

namespace {

bool script_run() { return DNA && DNA->Batch_Mode(); }

// Says that the service is missing; the command then leaves the sheet alone.
template <typename Hook>
bool available(const Hook& hook, const std::string& what) {
  if (hook) return true;
  Zardoz_Error(Not_Available_Text(what));
  return false;
}

// An export of a sheet of column titles alone would replace a file of data
// with an empty table: the command says so instead.
bool sheet_holds_rows(const TSuperGrid& sheet) {
  if (Sheet_Has_Data_Row(sheet)) return true;
  Report_No_Data("the datasheet has no data rows (every row is blank)");
  return false;
}

using option_reads::flag;
using option_reads::integer;
using option_reads::real;
using option_reads::text;

TColor_Columns color_columns(const char* section) {
  return {integer(section, "DECIMAL_COLUMN"), integer(section, "RED_COLUMN"), integer(section, "GREEN_COLUMN"),
          integer(section, "BLUE_COLUMN")};
}

TColumn_Filter_Options read_column_filter() {
  const char* const s = "COLUMN_FILTER";
  TColumn_Filter_Options o;
  o.COLUMN = integer(s, "COLUMN");
  o.LOW_STOP_FILTER = flag(s, "LOW_STOP_FILTER");
  o.LOW_STOP_CUTOFF = real(s, "LOW_STOP_CUTOFF");
  o.LOW_STOP_REPLACEMENT = text(s, "LOW_STOP_REPLACEMENT");
  o.HIGH_STOP_FILTER = flag(s, "HIGH_STOP_FILTER");
  o.HIGH_STOP_CUTOFF = real(s, "HIGH_STOP_CUTOFF");
  o.HIGH_STOP_REPLACEMENT = text(s, "HIGH_STOP_REPLACEMENT");
  return o;
}

TColumn_Increment_Options read_column_increment() {
  const char* const s = "INCREMENT";
  TColumn_Increment_Options o;
  o.COLUMN = integer(s, "COLUMN");
  o.STARTING_ROW = integer(s, "STARTING_ROW");
  o.ENDING_ROW = integer(s, "ENDING_ROW");
  o.INITIAL_VALUE = real(s, "INITIAL_VALUE");
  o.INCREMENT = real(s, "INCREMENT");
  o.DECIMALS = integer(s, "DECIMALS");
  return o;
}

// The second and third keys are read only when switched on.
TRow_Sort_Options read_row_sort() {
  const char* const s = "ROW_SORT";
  TRow_Sort_Options o;
  const char* const use[] = {nullptr, "SORT_COLUMN2", "SORT_COLUMN3"};
  const char* const column[] = {"INDEX_COLUMN", "INDEX_COLUMN2", "INDEX_COLUMN3"};
  const char* const ascending[] = {"ASCENDING", "ASCENDING2", "ASCENDING3"};
  const char* const numeric[] = {"NUMERIC", "NUMERIC2", "NUMERIC3"};
  for (std::size_t k = 0; k < o.Keys.size(); ++k) {
    o.Used[k] = !use[k] || flag(s, use[k]);
    if (o.Used[k]) o.Keys[k] = {integer(s, column[k]), flag(s, ascending[k]), flag(s, numeric[k])};
  }
  return o;
}

// A test's column and bounds are read only when the test is on.
TRange_Filter_Options read_range_filter() {
  TRange_Filter_Options o;
  const char letters[] = "ABCDE";
  for (std::size_t k = 0; k < o.Tests.size(); ++k) {
    const std::string letter(1, letters[k]);
    TRange_Filter_Options::TTest& test = o.Tests[k];
    test.FILTER = GetVarBool("TV_FILTER", "FILTER_" + letter, false);
    if (!test.FILTER) continue;
    test.COLUMN = GetVarInt("TV_FILTER", "COLUMN_" + letter, 0);
    test.MIN = GetVarFloat("TV_FILTER", letter + "_MIN", 0);
    test.MAX = GetVarFloat("TV_FILTER", letter + "_MAX", 0);
  }
  return o;
}

TPoly_Filter_Options read_poly_filter() {
  TPoly_Filter_Options o;
  o.POLYGON_TABLE = text("TABLES", "POLYGON_TABLE");
  o.KEEP_INTERIOR_POINTS = flag("TV_POLYFILTER", "KEEP_INTERIOR_POINTS");
  o.X_COLUMN = integer("TV_POLYFILTER", "X_COLUMN");
  o.Y_COLUMN = integer("TV_POLYFILTER", "Y_COLUMN");
  return o;
}

TProject_Filter_Options read_project_filter() {
  const char* const s = "TV_PROJECT_FILTER";
  TProject_Filter_Options o;
  o.XY_FILTER = flag(s, "XY_FILTER");
  o.XY_BUFFER = real(s, "XY_BUFFER");
  o.XY_PERCENT = flag(s, "XY_PERCENT");
  o.Z_FILTER = flag(s, "Z_FILTER");
  o.Z_BUFFER = real(s, "Z_BUFFER");
  o.Z_PERCENT = flag(s, "Z_PERCENT");
  o.X_COLUMN = integer(s, "X_COLUMN");
  o.Y_COLUMN = integer(s, "Y_COLUMN");
  o.Z_COLUMN = integer(s, "Z_COLUMN");
  return o;
}

bool run_filter(TSuperGrid_Engine& engine, TOvCommandType command) {
  TSuperGrid& sheet = *engine.SuperGrid;
  const TRange_Filter_Options range = command == tv_filter_command ? read_range_filter() : TRange_Filter_Options{};
  if (command == tv_filter_command && !engine.Filter_Columns_In_Sheet(range)) return false;
  if (!sheet.Can_Continue()) {
    // The user who cancels the save question has chosen not to filter. A
    // script cannot choose: its titled sheet's changes could not be saved
    // (an untitled one is not asked about in a script), so the rows were not
    // filtered and the run must not count the command as done.
    if (!script_run()) return true;
    Zardoz_Error("The datasheet rows were not filtered: the datasheet has unsaved changes that could not be saved "
                 "before filtering.");
    return false;
  }
  Zardoz_Show_Line("Filtering ...");
  bool result = false;
  if (command == tv_filter_command) {
    TSuperFilter filter(sheet, range);
    result = filter.Process();
  } else if (command == tv_polyfilter_command) {
    TSuperPolyFilter filter(sheet, read_poly_filter());
    result = filter.Process();
  } else {
    TSuperProjectFilter filter(sheet, read_project_filter());
    result = filter.Process();
  }
  sheet.Set_Modified(result);
  return true;
}

// The wrappers around the imports and exports of the data-exchange
// subsystem. Each first makes sure its service exists, so that a missing one
// never leaves a cleared sheet behind.
bool run_exchange(TSuperGrid_Engine& engine, TOvCommandType command) {
  TSuperGrid& sheet = *engine.SuperGrid;
  const TDatasheet_Engine_Services& services = Datasheet_Engine_Services();
  switch (command) {
    case ado_2_tv_command: {
      if (!available(services.Show_Ado_Datasheet_Import, "The ADO datasheet import")) return false;
      std::string table_name;
      if (!services.Show_Ado_Datasheet_Import(sheet, table_name)) return true;
      SetVarFileName("GENERAL", "ATD_FILE_NAME", table_name + ".ovDat");
      engine.Name_Untitled_Sheet("");
      engine.Offer_Dimension_Update();
      return true;
    }
    case dbf_2_tv_command:
      if (!available(services.Show_Dbf_Import, "The dBase import")) return false;
      if (!sheet.Can_Continue()) return true;
      if (!services.Show_Dbf_Import(sheet)) return false;
      engine.Name_Untitled_Sheet("");
      return true;
    case dxf_xyz_2_tv_command:
      if (!available(services.Run_Datasheet_Conversion, "The DXF to XYZ conversion")) return false;
      if (!services.Run_Datasheet_Conversion(dxf_xyz_2_tv_command, sheet)) return false;
      engine.Offer_Dimension_Update();
      return true;
    case geonics_em38_2_tv_command:
      if (!available(services.Import_Geonics_EM38_File, "The Geonics EM38 import")) return false;
      if (!services.Import_Geonics_EM38_File(GetVarFileName("GEONICS_EM38", "INPUT_FILE", ""), sheet)) return false;
      sheet.Set_Modified(true);
      return true;
    case gsm19_2_tv_command:
      if (!available(services.Import_Gsm19_File, "The GSM-19 import")) return false;
      if (!services.Import_Gsm19_File(sheet)) return false;
      sheet.Set_Modified(true);
      engine.Offer_Dimension_Update();
      return true;
    case las_import_to_grid_command:
      if (!available(services.Las_To_Grid, "The LAS import")) return false;
      if (!sheet.Can_Continue()) {
        // In the window the user chose Cancel; a script has nobody who did,
        // so the import that did not start is a failure with its reason.
        if (!script_run()) return true;
        Zardoz_Error("The LAS file was not imported: the datasheet's unsaved changes could not be saved first.");
        return false;
      }
      // The import clears the sheet only once its file was read whole.
      if (!services.Las_To_Grid(sheet)) return false;
      sheet.Set_Modified(true);
      engine.Name_Untitled_Sheet("");
      // A script has no window to show the curves in: they go to the file
      // it names as its datasheet output.
      Keep_Batch_Datasheet(sheet);
      return true;
    case modpath_2_tv_command:
      if (!available(services.Import_Modpath_File, "The MODPATH import")) return false;
      if (!services.Import_Modpath_File(sheet)) return false;
      sheet.Set_Modified(true);
      return true;
    case neic_2_tv_command: {
      if (!available(services.Import_Neic_File, "The NEIC earthquake-catalogue import")) return false;
      if (!sheet.Can_Continue()) return true;
      bool read = false;
      {
        THiddenSheet hidden(sheet);
        read = services.Import_Neic_File(sheet);
      }
      if (!read) return false;
      engine.Offer_Dimension_Update();
      return true;
    }
    case seg_p1_2_tv_command:
      if (!available(services.Import_Seg_P1_File, "The SEG-P1 import")) return false;
      if (!sheet.Can_Continue()) return true;
      if (!services.Import_Seg_P1_File(sheet)) return false;
      engine.Offer_Dimension_Update();
      sheet.Update_Status(false, false, true, true);
      return true;
    case shp_2_tv_command:
      if (!available(services.Show_Shapefile_Import, "The shapefile import")) return false;
      if (!sheet.Can_Continue()) return true;
      // The import fills a fresh sheet once the file read whole.
      if (!services.Show_Shapefile_Import(sheet)) return false;
      engine.Name_Untitled_Sheet("");
      return true;
    case xls_2_tv_command:
      if (!available(services.Import_Datasheet_Excel, "The Excel import")) return false;
      if (!services.Import_Datasheet_Excel(sheet)) return false;
      sheet.Set_Modified(true);
      // The panels are renewed first: renewing the file panel afterwards
      // would put "UNTITLED" back over the workbook's name.
      sheet.Update_Status(true, true, true, true);
      engine.Name_Untitled_Sheet(GetVarFileName("XLS2DATAGRID", "INPUT_FILE", ""));
      sheet.UpdateUnits(sheet.Unitz);
      engine.Offer_Dimension_Update();
      return true;
    case tv_2_dbf_command:
      if (!available(services.Show_Dbf_Export, "The dBase export")) return false;
      services.Show_Dbf_Export(sheet);
      return true;
    case tv_2_txt_command:
      if (!sheet_holds_rows(sheet)) return true;
      if (!available(services.Export_Datasheet_Text, "The delimited-text export")) return false;
      services.Export_Datasheet_Text(sheet, GetVarFileName("EXPORT_TXT", "REPORT_NAME", ""),
                                     GetVarInt("EXPORT_TXT", "DELIMITER", 0), GetVarBool("TV2TXT", "QUOTES", false),
                                     GetVarBool("EXPORT_TXT", "INCLUDE_COLUMN_TITLES", false),
                                     GetVarBool("TV2TXT", "REMOVE_COMMAS", false),
                                     GetVarBool("EXPORT_TXT", "EDIT_FILE", false));
      return true;
    case tv_2_xls_command:
      if (!sheet_holds_rows(sheet)) return true;
      if (!available(services.Export_Datasheet_Excel, "The Excel export")) return false;
      services.Export_Datasheet_Excel(sheet);
      return true;
    case tv_print_command:
      if (!available(services.Show_Datasheet_Print_Dialog, "The datasheet printing dialog")) return false;
      services.Show_Datasheet_Print_Dialog(sheet);
      return true;
    default:
      return true;
  }
}

bool run_command(TSuperGrid_Engine& engine, TOvCommandType command) {
  switch (command) {
    case csv_2_tv_command:
    case txt_2_tv_command: {
      const TDatasheet_Engine_Services& services = Datasheet_Engine_Services();
      if (!available(services.Import_Delimited_Text, "The delimited-text import")) return false;
      const char* const s = "ASCII2ATD";
      TDatasheet_Text_Import o;
      o.File = GetVarFileName(s, "INPUT_FILE", "");
      const bool csv = command == csv_2_tv_command;
      o.Delimiter = csv ? ',' : static_cast<char>(integer(s, "DELIMITER"));
      o.Includes_Header = flag(s, "INCLUDES_HEADER");
      o.Process_Header = flag(s, "PROCESS_HEADER");
      o.One_Row = flag(s, "ONE_ROW");
      o.Header_Lines_To_Skip = integer(s, "HEADER_LINES_TO_SKIP");
      o.Decimation = csv ? 1 : integer(s, "DECIMATION_INTERVAL");
      o.Collapse_Delimiters = !csv && flag(s, "COLLAPSE_DELIMITERS");
      if (!services.Import_Delimited_Text(*engine.SuperGrid, o)) return false;
      engine.Offer_Dimension_Update();
      return true;
    }
    case locate_point_command:
      engine.Locate_Nearest_Row({integer("LOCATE_POINT", "X_COLUMN"), integer("LOCATE_POINT", "Y_COLUMN"),
                                 real("LOCATE_POINT", "EASTING"), real("LOCATE_POINT", "NORTHING")});
      return true;
    case numbers_to_colors_command:
      return engine.Numbers_To_Colors(
          {integer("NUMBERS_TO_COLORS", "NUMBER_COLUMN"), integer("NUMBERS_TO_COLORS", "COLOR_COLUMN")});
    case tv_2_bm_command:
      engine.Copy_Sheet_To_Locations_And_Stratigraphy();
      return true;
    case tv_loc_2_bm_command:
      engine.Copy_Sheet_To_Locations();
      return true;
    case tv_col_abs_command:
      return engine.Column_Absolute({integer("COLUMN_ABSOLUTE", "INPUT_COLUMN"),
                                     integer("COLUMN_ABSOLUTE", "OUTPUT_COLUMN"), integer("COLUMN_ABSOLUTE", "DECIMALS")});
    case tv_col_col_math_command: {
      const char* const s = "COLUMN_MATH";
      return engine.Column_And_Column_Math({integer(s, "COLUMN_A"), integer(s, "COLUMN_B"), integer(s, "OPERATION"),
                                            integer(s, "COLUMN_C"), integer(s, "DECIMALS")});
    }
    case tv_col_con_math_command: {
      const char* const s = "COLUMN_AND_CONSTANT_MATH";
      return engine.Column_And_Constant_Math({integer(s, "COLUMN_A"), integer(s, "OPERATION"), real(s, "CONSTANT"),
                                              integer(s, "COLUMN_B"), integer(s, "DECIMALS")});
    }
    case tv_col_filter_command:
      return engine.Column_Filter(read_column_filter());
    case tv_col_fix_command:
      return engine.Column_Fix({integer("COLUMN_FIX", "STARTING_COLUMN"), integer("COLUMN_FIX", "ENDING_COLUMN"),
                                integer("COLUMN_FIX", "DECIMALS")});
    case tv_col_increment_command:
      return engine.Column_Increment(read_column_increment());
    case tv_col_merge_command:
      return engine.Column_Merge({integer("COLUMN_MERGE", "COLUMN_A"), integer("COLUMN_MERGE", "COLUMN_B"),
                                  integer("COLUMN_MERGE", "COLUMN_C"), text("COLUMN_MERGE", "SEPARATOR")});
    case tv_col_translate_command:
      return engine.Column_Translate({integer("COLUMN_TRANSLATE", "INPUT_COLUMN"),
                                      integer("COLUMN_TRANSLATE", "OUTPUT_COLUMN"),
                                      text("TABLES", "TRANSLATION_TABLE")});
    case tv_decimal_to_rgb_command:
    case tv_rgb_to_decimal_command: {
      const bool converted = command == tv_decimal_to_rgb_command
                                 ? engine.Decimal_To_RGB(color_columns("DECIMAL_TO_RGB"))
                                 : engine.RGB_To_Decimal(color_columns("RGB_TO_DECIMAL"));
      if (converted) Keep_Batch_Datasheet(*engine.SuperGrid);
      return converted;
    }
    case tv_filter_command:
    case tv_polyfilter_command:
    case tv_project_filter_command:
      return run_filter(engine, command);
    case tv_row_sort_command:
      return engine.Row_Sort(read_row_sort());
    case tv_columns_command:
      // The datasheet window edits its columns itself; the command has no
      // work of its own.
      if (!script_run()) return true;
      Zardoz_Error(Window_Only_Text(command));
      return false;
    default:
      return run_exchange(engine, command);
  }
}

}  // namespace

bool Run_Datasheet_Engine(TOvCommandType command, TSuperGrid& sheet) {
  // Run from its option form, a command changes the sheet behind its view:
  // the view shows the new cells, row switches and cursor only when told,
  // also after a command that stopped on an error.
  struct TRepaint {
    TSuperGrid& sheet;
    ~TRepaint() {
      if (ISheetView* view = sheet.View()) view->Repaint();
    }
  } repaint{sheet};
  TSuperGrid_Engine engine(sheet);
  return run_command(engine, command);
}
