/*
 * Gives the datasheet commands their shared helpers: a check that the service behind a command is
 * installed, the question about project dimensions after a transfer, a name for an untitled sheet
 * and a search for the row nearest to a point. Dialogs, imports and exports are reached through
 * callbacks in Datasheet_Engine_Services; a callback may be unset, so it is tested before it is
 * called. The engine methods work on the sheet in SuperGrid, which must be set before they run.
 */
#include "datasheet_tools/engine/super_grid_engine.h"

#include <cctype>
#include <cmath>
#include <functional>
#include <string>

#include "commands/command_services.h"
#include "core/message_boxes.h"
#include "core/run_messages.h"
#include "core/program_environment.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "datasheet_tools/engine/datasheet_engine_services.h"
#include "datasheet/super_grid.h"

namespace {

bool batch_mode() { return DNA && DNA->Batch_Mode(); }

}  // namespace

// Only tests whether the callback is set and calls nothing. CSV and text imports share one
// callback, so they are present or absent together.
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
    case csv_2_tv_command:
    case txt_2_tv_command:
      return bool(services.Import_Delimited_Text);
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
    // Commands not listed depend on no callback in this table and count as present.
    default:
      return true;
  }
}

void TSuperGrid_Engine::Offer_Dimension_Update() {
  // A batch run has nobody to answer, so the dimensions stay as they are.
  if (batch_mode()) return;
  TMessageRequest question;
  question.kind = TMessageKind::Question;
  question.title = "Update Project Dimensions";
  question.text = "Do you want to update the project dimensions based on this new data?";
  question.yes_no = true;
  question.default_answer = TMessageAnswer::Yes;
  // The transfer runs to its end without waiting for a click: its command
  // asks once it has returned. The sheet outlives the command that asks.
  TSuperGrid* sheet = SuperGrid;
  // The answer may arrive after this engine is gone, so the lambda captures the sheet's pointer
  // and not the engine. The dialog is looked up only when the answer comes, and the empty message
  // returned asks nothing further.
  Report_Run_Request(question, [sheet](TMessageAnswer answer) {
    if (answer != TMessageAnswer::Yes) return TRunMessage{};
    const auto& dialog = Datasheet_Engine_Services().Show_Output_Dimensions_For_Scan;
    if (dialog)
      dialog(*sheet);
    else
      Zardoz_Error(Not_Available_Text("The \"Output Units & Dimensions\" dialog"));
    return TRunMessage{};
  });
}

void TSuperGrid_Engine::Name_Untitled_Sheet(const std::string& source_name) {
  TSuperGrid& sheet = *SuperGrid;
  if (!sheet.Has_Status_Bar()) return;
  // An untitled sheet's panel shows "UNTITLED"; older sheets showed the
  // untitled file's name itself.
  const std::string shown = Lower_Case(sheet.Status_Panels()[3]);
  // A sheet that already has a name keeps it, so importing into a saved sheet does not rename it.
  // The comparison is made in lower case.
  if (shown != "untitled" && shown != "untitled.ovdat") return;
  std::string name = source_name;
  const auto separator = name.find_last_of("/\\");
  const auto dot = name.find_last_of('.');
  // Only a dot after the last separator begins an extension: "data/wells.txt" becomes
  // "data/wells.ovDat", while "data.v2/wells" keeps its folder's dot and becomes
  // "data.v2/wells.ovDat".
  if (dot != std::string::npos && (separator == std::string::npos || dot > separator)) name.erase(dot);
  sheet.Set_Status_Panel(3, name + ".ovDat");
}

void TSuperGrid_Engine::Locate_Nearest_Row(const TLocate_Point_Options& options) {
  const int x_column = options.X_COLUMN, y_column = options.Y_COLUMN;
  const double easting = options.EASTING, northing = options.NORTHING;
  Zardoz_Show_Line("Searching ...");
  TSuperGrid& sheet = *SuperGrid;
  // Also the limit of the search: a row at this distance or beyond is never chosen. The square of
  // a failed conversion overflows to infinity, so one unreadable coordinate is enough to rule a
  // row out.
  double best_distance = 1E27;
  std::int32_t best_row = -1;
  // Every row from the units row on, switched off or not; a text that is no
  // number reads as -1.7E308 and so lies far away.
  for (std::int32_t row = 1; row < sheet.RowCount(); ++row) {
    if (sheet.Cell_Is_Empty(x_column, row) || sheet.Cell_Is_Empty(y_column, row)) continue;
    const double x = Text_To_Real_Def(sheet.Cells(x_column, row), Failed_Conversion_Value);
    const double y = Text_To_Real_Def(sheet.Cells(y_column, row), Failed_Conversion_Value);
    const double distance = std::sqrt((easting - x) * (easting - x) + (northing - y) * (northing - y));
    // The strict comparison keeps the uppermost of several rows at the same distance.
    if (distance < best_distance) {
      best_distance = distance;
      best_row = row;
    }
  }
  if (best_row < 0) {
    Zardoz_Show_Line("No row holds both coordinates.");
    return;
  }
  // Selects the whole row from column 1 to the last column; when nothing was found, the earlier
  // selection stays.
  sheet.Selection = TGridRect{1, best_row, sheet.ColCount() - 1, best_row};
}
