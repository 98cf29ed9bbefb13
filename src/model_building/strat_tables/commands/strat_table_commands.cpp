#include "model_building/strat_tables/commands/strat_table_commands.h"

#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "commands/command_services.h"
#include "commands/option_reads.h"
#include "core/zardoz.h"
#include "datasheet/super_grid.h"
#include "model_building/strat_tables/strat_tables.h"

namespace {

using option_reads::file;
using option_reads::flag;
using option_reads::integer;

bool have_sheet(const TCommandContext& context) {
  if (context.SuperGrid) return true;
  Zardoz_Error(Not_Available_Text("The datasheet"));
  return false;
}

// Command 317.
TCommandResult grids_to_logs_run(TCommandContext& context) {
  if (!have_sheet(context)) return TCommandResult::Failed();
  const char* s = "GRIDS_2_LOGS";
  TGrids_To_Logs_Options o;
  o.unit_name_column = integer(s, "UNIT_NAME_COLUMN");
  o.superface_column = integer(s, "SUPERFACE_COLUMN");
  o.subface_column = integer(s, "SUBFACE_COLUMN");
  o.overwrite = flag(s, "OVERWRITE");
  o.prompt = flag(s, "PROMPT");
  o.Replace_Depth = Command_Services().Ask_Window_Yes_To_All;
  return TCommandResult{grids_to_logs(*context.SuperGrid, o), {}};
}

// Command 43: the datasheet becomes the table of unit tops and bases.
TCommandResult bm_2_gu_run(TCommandContext& context) {
  if (!have_sheet(context)) return TCommandResult::Failed();
  TSuperGrid& sheet = *context.SuperGrid;
  // The user may keep unsaved changes of the sheet by cancelling.
  if (!sheet.Can_Continue()) return TCommandResult::Failed();
  if (!strat_to_datagrid(sheet)) return TCommandResult::Failed();
  if (const auto& show = Command_Services().Show_Utilities_Datasheet) show();
  Keep_Batch_Datasheet(sheet);
  return TCommandResult{};
}

// Command 403.
TCommandResult lith_2_idata_run(TCommandContext&) {
  const char* s = "LITH2IDATA";
  if (!Input_File_Exists(s, "TABLE_NAME", "lithology table")) return TCommandResult::Failed();
  if (integer(s, "TRACK") <= 0) {
    Zardoz_Error("No I-data track is chosen to receive the lithology values (LITH2IDATA TRACK).");
    return TCommandResult::Failed();
  }
  lith_to_idata(file(s, "TABLE_NAME"), integer(s, "TRACK"));
  return TCommandResult{};
}

}  // namespace

void Register_Strat_Table_Commands() {
  Register_Command(grids_to_logs_command, &grids_to_logs_run);
  Register_Command(bm_2_gu_command, &bm_2_gu_run);
  Register_Command(lith_2_idata_command, &lith_2_idata_run);
}
