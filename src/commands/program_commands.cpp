#include "commands/program_commands.h"

#include "commands/command_run.h"
#include "commands/command_services.h"
#include "commands/menu_inspection.h"
#include "commands/option_node_dialogs.h"
#include "commands/script_processor.h"
#include "core/menu_settings.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/zardoz.h"
#include "database/project_questions.h"
#include "platform/output_journal_suspension.h"

namespace {

TCommandResult menu_export(TCommandContext&) {
  Export_Menu_Settings();
  return {};
}

TCommandResult menu_import(TCommandContext&) {
  Import_Menu_Settings();
  return {};
}

// After the global settings were rebuilt the program must end: the main
// window closes in restore mode, or the program main ends the run.
TCommandResult menu_reset(TCommandContext&) {
  if (!GetVarBool("MENU_RESET", "GLOBAL", false) && !GetVarBool("MENU_RESET", "PROJECT", false)) {
    Zardoz_Error("Neither MENU_RESET GLOBAL nor MENU_RESET PROJECT is chosen; no settings were reset.");
    return TCommandResult::Failed();
  }
  if (Reset_Menu_Settings(&Project_Question_Answer)) Request_Program_End(true);
  return {};
}

// Runs the script named by OCL FILE_NAME in batch mode and restores the
// batch mode it found, whatever the script did.
TCommandResult ocl(TCommandContext& context) {
  if (context.Form) context.Form->Hide();
  const bool was_batch = DNA->Batch_Mode();
  struct TRestore {
    bool batch;
    ~TRestore() { DNA->Set_Batch_Mode(batch); }
  } restore{was_batch};
  DNA->Set_Batch_Mode(true);
  Zardoz_Set_Batch_Type(GetVarBool("OCL", "SHOW_ERRORS", false) ? btShowError : btLogError);
  // A script run from a script must not wipe the errors its caller has
  // counted so far: they are put back, with the inner script's, afterwards.
  const int counted_before = Zardoz_Get_Batch_Errors();
  Zardoz_Set_Batch_Errors(0);
  int inner_errors = 0;
  // Each command of the script keeps or takes back its own files; a
  // failure later in the script does not undo what earlier commands made.
  const platform::TOutputJournalSuspension own_outputs;
  const bool read_to_end = RunOclScript(GetVarFileName("OCL", "FILE_NAME", std::string()),
                                        GetVarBool("OCL", "IGNORE_PROMPTS", false), &inner_errors);
  Zardoz_Set_Batch_Errors(counted_before + inner_errors);
  return TCommandResult{read_to_end, {}};
}

TCommandResult inspect_menus(TCommandContext&) {
  Inspect_Menus();
  return {};
}

// Commands 469 and 711: the pattern and symbol files are edited in their
// editors, which need the window.
void register_table_editor(TOvCommandType command, const char* key) {
  Register_Window_Command_With_Service(
      command,
      [key](TCommandContext&) {
        Option_Node_Dialogs().Edit_Type_Table(key, true);
        return TCommandResult{};
      },
      [] { return static_cast<bool>(Option_Node_Dialogs().Edit_Type_Table); });
}

// Commands 423 and 597: the project's output dimensions read from, or
// written to, the dimensions file that LOAD_DIMENSIONS INPUT_FILE or
// SAVE_DIMENSIONS OUTPUT_FILE names, as the script lines LOAD_DIMENSIONS: and
// SAVE_DIMENSIONS: do with the file they name.
bool dimensions_reachable(bool service_present) {
  if (!service_present) Zardoz_Error(Not_Available_Text("The project dimensions of the project database"));
  return service_present;
}

TCommandResult load_dimensions(TCommandContext&) {
  const TCommandServices& services = Command_Services();
  if (!dimensions_reachable(static_cast<bool>(services.Load_Dimensions_File)) ||
      !Input_File_Exists("LOAD_DIMENSIONS", "INPUT_FILE", "dimensions"))
    return TCommandResult::Failed();
  return TCommandResult{services.Load_Dimensions_File(GetVarFileName("LOAD_DIMENSIONS", "INPUT_FILE", "")), {}};
}

TCommandResult save_dimensions(TCommandContext&) {
  const TCommandServices& services = Command_Services();
  if (!dimensions_reachable(static_cast<bool>(services.Save_Dimensions_File)) ||
      !Output_File_Named("SAVE_DIMENSIONS", "OUTPUT_FILE", "dimensions"))
    return TCommandResult::Failed();
  services.Save_Dimensions_File(GetVarFileName("SAVE_DIMENSIONS", "OUTPUT_FILE", ""));
  return {};
}

}  // namespace

void Register_Program_Commands() {
  Register_Command(load_dimensions_command, &load_dimensions);
  Register_Command(save_dimensions_command, &save_dimensions);
  register_table_editor(pattern_table_command, "PATTERN_TABLE");
  register_table_editor(symbol_table_command, "SYMBOL_TABLE");
  Register_Command(inspect_menus_command, &inspect_menus);
  Register_Command(menu_export_command, &menu_export);
  Register_Command(menu_import_command, &menu_import);
  Register_Command(menu_reset_command, &menu_reset);
  Register_Command(ocl_command, &ocl);
}
