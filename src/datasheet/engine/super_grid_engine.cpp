#include "datasheet/engine/super_grid_engine.h"

#include <cctype>
#include <cmath>
#include <functional>
#include <string>

#include "commands/command_services.h"
#include "core/message_boxes.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "datasheet/engine/datasheet_engine_services.h"
#include "datasheet/engine/hidden_sheet.h"
#include "datasheet/engine/super_filters.h"
#include "datasheet/super_grid.h"

namespace {

bool batch_mode() { return DNA && DNA->Batch_Mode(); }

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Says that the service is missing; the command then leaves the sheet alone.
template <typename Hook>
bool available(const Hook& hook, const std::string& what) {
  if (hook) return true;
  Zardoz_Error(Not_Available_Text(what));
  return false;
}

}  // namespace

bool Datasheet_Engine_Service_Present(TOvCommandType command) {
  const TDatasheet_Engine_Services& services = Datasheet_Engine_Services();
  switch (command) {
    case ado_2_tv_command:
      return bool(services.Show_Ado_Datasheet_Import);
    case dbf_2_tv_command:
      return bool(services.Show_Dbf_Import);
    case dxf_xyz_2_tv_command:
      return bool(services.Run_Datasheet_Conversion);
    case geonics_em38_2_tv_command:
      return bool(services.Import_Geonics_EM38_File);
    case gsm19_2_tv_command:
      return bool(services.Import_Gsm19_File);
    case las_import_to_grid_command:
      return bool(services.Las_To_Grid);
    case modpath_2_tv_command:
      return bool(services.Import_Modpath_File);
    case neic_2_tv_command:
      return bool(services.Import_Neic_File);
    case seg_p1_2_tv_command:
      return bool(services.Import_Seg_P1_File);
    case shp_2_tv_command:
      return bool(services.Show_Shapefile_Import);
    case xls_2_tv_command:
      return bool(services.Import_Datasheet_Excel);
    case tv_2_dbf_command:
      return bool(services.Show_Dbf_Export);
    case tv_2_txt_command:
      return bool(services.Export_Datasheet_Text);
    case tv_2_xls_command:
      return bool(services.Export_Datasheet_Excel);
    case tv_print_command:
      return bool(services.Show_Datasheet_Print_Dialog);
    default:
      return true;
  }
}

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
  return engine.Process(command);
}

bool TSuperGrid_Engine::Process(TOvCommandType command) {
  switch (command) {
    case csv_2_tv_command:
      Import_Delimited_Text(GetVarFileName("ASCII2ATD", "INPUT_FILE", ""), ',',
                            GetVarBool("ASCII2ATD", "INCLUDES_HEADER", false),
                            GetVarBool("ASCII2ATD", "PROCESS_HEADER", false), GetVarBool("ASCII2ATD", "ONE_ROW", false),
                            GetVarInt("ASCII2ATD", "HEADER_LINES_TO_SKIP", 0), 1, false);
      return true;
    case txt_2_tv_command:
      Import_Delimited_Text(GetVarFileName("ASCII2ATD", "INPUT_FILE", ""),
                            static_cast<char>(GetVarInt("ASCII2ATD", "DELIMITER", 0)),
                            GetVarBool("ASCII2ATD", "INCLUDES_HEADER", false),
                            GetVarBool("ASCII2ATD", "PROCESS_HEADER", false), GetVarBool("ASCII2ATD", "ONE_ROW", false),
                            GetVarInt("ASCII2ATD", "HEADER_LINES_TO_SKIP", 0),
                            GetVarInt("ASCII2ATD", "DECIMATION_INTERVAL", 0),
                            GetVarBool("ASCII2ATD", "COLLAPSE_DELIMITERS", false));
      return true;
    case locate_point_command:
      Locate_Nearest_Row();
      return true;
    case numbers_to_colors_command:
      return Numbers_To_Colors();
    case tv_2_bm_command:
      Copy_Sheet_To_Locations_And_Stratigraphy();
      return true;
    case tv_loc_2_bm_command:
      Copy_Sheet_To_Locations();
      return true;
    case tv_col_abs_command:
      return Column_Absolute();
    case tv_col_col_math_command:
      return Column_And_Column_Math();
    case tv_col_con_math_command:
      return Column_And_Constant_Math();
    case tv_col_filter_command:
      return Column_Filter();
    case tv_col_fix_command:
      return Column_Fix();
    case tv_col_increment_command:
      return Column_Increment();
    case tv_col_merge_command:
      return Column_Merge();
    case tv_col_translate_command:
      return Column_Translate();
    case tv_decimal_to_rgb_command:
      return Decimal_To_RGB();
    case tv_rgb_to_decimal_command:
      return RGB_To_Decimal();
    case tv_filter_command:
    case tv_polyfilter_command:
    case tv_project_filter_command:
      return Run_Filter(command);
    case tv_row_sort_command:
      return Row_Sort();
    case tv_columns_command:
      // The datasheet window edits its columns itself; the command has no
      // work of its own.
      if (!batch_mode()) return true;
      Zardoz_Error("\"tv_columns\" belongs to the datasheet window, which edits the columns itself; on its own it "
                   "does nothing.");
      return false;
    default:
      return Run_Exchange(command);
  }
}

bool TSuperGrid_Engine::Run_Filter(TOvCommandType command) {
  TSuperGrid& sheet = *SuperGrid;
  if (command == tv_filter_command && !Filter_Columns_In_Sheet()) return false;
  if (!sheet.Can_Continue()) {
    // The user who cancels the save question has chosen not to filter. A
    // script cannot choose: its titled sheet's changes could not be saved
    // (an untitled one is not asked about in a script), so the rows were not
    // filtered and the run must not count the command as done.
    if (!batch_mode()) return true;
    Zardoz_Error("The datasheet rows were not filtered: the datasheet has unsaved changes that could not be saved "
                 "before filtering.");
    return false;
  }
  Zardoz_Show_Line("Filtering ...");
  bool result = false;
  if (command == tv_filter_command) {
    TSuperFilter filter(sheet);
    result = filter.Process();
  } else if (command == tv_polyfilter_command) {
    TSuperPolyFilter filter(sheet);
    result = filter.Process();
  } else {
    TSuperProjectFilter filter(sheet);
    result = filter.Process();
  }
  sheet.Set_Modified(result);
  return true;
}

// The wrappers around the imports and exports of the data-exchange
// subsystem. Each first makes sure its service exists, so that a missing one
// never leaves a cleared sheet behind.
bool TSuperGrid_Engine::Run_Exchange(TOvCommandType command) {
  TSuperGrid& sheet = *SuperGrid;
  const TDatasheet_Engine_Services& services = Datasheet_Engine_Services();
  switch (command) {
    case ado_2_tv_command: {
      if (!available(services.Show_Ado_Datasheet_Import, "The ADO datasheet import")) return false;
      std::string table_name;
      if (!services.Show_Ado_Datasheet_Import(sheet, table_name)) return true;
      SetVarFileName("GENERAL", "ATD_FILE_NAME", table_name + ".ovDat");
      Name_Untitled_Sheet("");
      Offer_Dimension_Update();
      return true;
    }
    case dbf_2_tv_command:
      if (!available(services.Show_Dbf_Import, "The dBase import")) return false;
      if (!sheet.Can_Continue()) return true;
      services.Show_Dbf_Import(sheet);
      Name_Untitled_Sheet("");
      return true;
    case dxf_xyz_2_tv_command:
      if (!available(services.Run_Datasheet_Conversion, "The DXF to XYZ conversion")) return false;
      services.Run_Datasheet_Conversion(dxf_xyz_2_tv_command, sheet);
      Offer_Dimension_Update();
      return true;
    case geonics_em38_2_tv_command:
      if (!available(services.Import_Geonics_EM38_File, "The Geonics EM38 import")) return false;
      services.Import_Geonics_EM38_File(GetVarFileName("GEONICS_EM38", "INPUT_FILE", ""), sheet);
      sheet.Set_Modified(true);
      return true;
    case gsm19_2_tv_command:
      if (!available(services.Import_Gsm19_File, "The GSM-19 import")) return false;
      services.Import_Gsm19_File(sheet);
      sheet.Set_Modified(true);
      Offer_Dimension_Update();
      return true;
    case las_import_to_grid_command:
      if (!available(services.Las_To_Grid, "The LAS import")) return false;
      if (!sheet.Can_Continue()) return true;
      sheet.Clear(2, 3);
      sheet.Set_Modified(services.Las_To_Grid(sheet));
      Name_Untitled_Sheet("");
      return true;
    case modpath_2_tv_command:
      if (!available(services.Import_Modpath_File, "The MODPATH import")) return false;
      services.Import_Modpath_File(sheet);
      sheet.Set_Modified(true);
      return true;
    case neic_2_tv_command: {
      if (!available(services.Import_Neic_File, "The NEIC earthquake-catalogue import")) return false;
      if (!sheet.Can_Continue()) return true;
      sheet.Clear(sheet.ColCount() - 1, 100);
      {
        THiddenSheet hidden(sheet);
        services.Import_Neic_File(sheet);
      }
      Offer_Dimension_Update();
      return true;
    }
    case seg_p1_2_tv_command:
      if (!available(services.Import_Seg_P1_File, "The SEG-P1 import")) return false;
      if (!sheet.Can_Continue()) return true;
      sheet.Clear(sheet.ColCount() - 1, 100);
      services.Import_Seg_P1_File(sheet);
      Offer_Dimension_Update();
      sheet.Update_Status(false, false, true, true);
      return true;
    case shp_2_tv_command:
      if (!available(services.Show_Shapefile_Import, "The shapefile import")) return false;
      if (!sheet.Can_Continue()) return true;
      sheet.Clear(sheet.ColCount() - 1, 100);
      services.Show_Shapefile_Import(sheet);
      Name_Untitled_Sheet("");
      return true;
    case xls_2_tv_command:
      if (!available(services.Import_Datasheet_Excel, "The Excel import")) return false;
      services.Import_Datasheet_Excel(sheet);
      sheet.Set_Modified(true);
      // The panels are renewed first: renewing the file panel afterwards
      // would put "UNTITLED" back over the workbook's name.
      sheet.Update_Status(true, true, true, true);
      Name_Untitled_Sheet(GetVarFileName("XLS2DATAGRID", "INPUT_FILE", ""));
      sheet.UpdateUnits(sheet.Unitz);
      Offer_Dimension_Update();
      return true;
    case tv_2_dbf_command:
      if (!available(services.Show_Dbf_Export, "The dBase export")) return false;
      services.Show_Dbf_Export(sheet);
      return true;
    case tv_2_txt_command:
      if (!available(services.Export_Datasheet_Text, "The delimited-text export")) return false;
      services.Export_Datasheet_Text(sheet, GetVarFileName("EXPORT_TXT", "REPORT_NAME", ""),
                                     GetVarInt("EXPORT_TXT", "DELIMITER", 0), GetVarBool("TV2TXT", "QUOTES", false),
                                     GetVarBool("EXPORT_TXT", "INCLUDE_COLUMN_TITLES", false),
                                     GetVarBool("TV2TXT", "REMOVE_COMMAS", false),
                                     GetVarBool("EXPORT_TXT", "EDIT_FILE", false));
      return true;
    case tv_2_xls_command:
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

void TSuperGrid_Engine::Offer_Dimension_Update() {
  if (batch_mode()) return;
  TMessageRequest question;
  question.kind = TMessageKind::Question;
  question.title = "Update Project Dimensions";
  question.text = "Do you want to update the project dimensions based on this new data?";
  question.yes_no = true;
  question.default_answer = TMessageAnswer::Yes;
  if (Show_Message_Request(question) != TMessageAnswer::Yes) return;
  const auto& dialog = Datasheet_Engine_Services().Show_Output_Dimensions_For_Scan;
  if (available(dialog, "The \"Output Units & Dimensions\" dialog")) dialog(*SuperGrid);
}

void TSuperGrid_Engine::Name_Untitled_Sheet(const std::string& source_name) {
  TSuperGrid& sheet = *SuperGrid;
  if (!sheet.Has_Status_Bar()) return;
  // An untitled sheet's panel shows "UNTITLED"; older sheets showed the
  // untitled file's name itself.
  const std::string shown = lower(sheet.Status_Panels()[3]);
  if (shown != "untitled" && shown != "untitled.ovdat") return;
  std::string name = source_name;
  const auto separator = name.find_last_of("/\\");
  const auto dot = name.find_last_of('.');
  if (dot != std::string::npos && (separator == std::string::npos || dot > separator)) name.erase(dot);
  sheet.Set_Status_Panel(3, name + ".ovDat");
}

void TSuperGrid_Engine::Locate_Nearest_Row() {
  const int x_column = GetVarInt("LOCATE_POINT", "X_COLUMN", 0);
  const int y_column = GetVarInt("LOCATE_POINT", "Y_COLUMN", 0);
  const double easting = GetVarFloat("LOCATE_POINT", "EASTING", 0);
  const double northing = GetVarFloat("LOCATE_POINT", "NORTHING", 0);
  Zardoz_Show_Line("Searching ...");
  TSuperGrid& sheet = *SuperGrid;
  double best_distance = 1E27;
  std::int32_t best_row = -1;
  // Every row from the units row on, switched off or not; a text that is no
  // number reads as -1.7E308 and so lies far away.
  for (std::int32_t row = 1; row < sheet.RowCount(); ++row) {
    if (sheet.Cell_Is_Empty(x_column, row) || sheet.Cell_Is_Empty(y_column, row)) continue;
    const double x = Text_To_Real_Def(sheet.Cells(x_column, row), Failed_Conversion_Value);
    const double y = Text_To_Real_Def(sheet.Cells(y_column, row), Failed_Conversion_Value);
    const double distance = std::sqrt((easting - x) * (easting - x) + (northing - y) * (northing - y));
    if (distance < best_distance) {
      best_distance = distance;
      best_row = row;
    }
  }
  if (best_row < 0) {
    Zardoz_Show_Line("No row holds both coordinates.");
    return;
  }
  sheet.Selection = TGridRect{1, best_row, sheet.ColCount() - 1, best_row};
}
