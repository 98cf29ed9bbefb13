#include "import_export/commands/block_import_commands.h"

#include <exception>

#include "commands/command_run.h"
#include "commands/command_services.h"
#include "core/message_boxes.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/service_slots.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/global_obj.h"
#include "database/outfo.h"
#include "import_export/commands/import_questions.h"
#include "import_export/dispatch/import_controller.h"
#include "import_export/dispatch/import_dispatch.h"
#include "import_export/loader/load_dm.h"

namespace {

[[maybe_unused]] const bool window_slots =
    Register_Member_Slot("Block_Import_Location_Page", false, &Block_Import_Window,
                         &TBlockImportWindow::Show_Location_Page) &&
    Register_Member_Slot("Block_Import_Optional_Fields", false, &Block_Import_Window,
                         &TBlockImportWindow::Add_Optional_Fields) &&
    Register_Member_Slot("Block_Import_Sort_Stratigraphy", false, &Block_Import_Window,
                         &TBlockImportWindow::Ask_Sort_Stratigraphy) &&
    Register_Member_Slot("Block_Import_Dimensions_Scan", false, &Block_Import_Window,
                         &TBlockImportWindow::Show_Output_Dimensions_For_Scan);

bool batch_mode() { return DNA && DNA->Batch_Mode(); }

// The input file of each reader kind.
void file_variable(TOvCommandType command, std::string& section, std::string& name) {
  section = "BM_EXCHANGE";
  switch (command) {
    case xls_2_bm_command:
      name = "XLS_FILE_NAME";
      break;
    case penetrometer_2_bm_command:
      section = "SC9000_IMPORT";
      name = "INPUT_FILE";
      break;
    default:
      name = "REPORT_NAME";
      break;
  }
}

TBlockImportSettings Read_Settings(TOvCommandType command) {
  TBlockImportSettings settings;
  settings.ReplaceMode = GetVarInt("BM_EXCHANGE", "REPLACE_MODE", 0);
  const std::string delimiter = GetVarString("IHS_2_BM", "DELIMITER", " ");
  settings.Delimiter = delimiter.empty() ? ' ' : delimiter[0];
  settings.IncludeColumnTitles = GetVarBool("BM_EXCHANGE", "INCLUDE_COLUMN_TITLES", true);
  settings.MultiplyDepths = GetVarBool("BM_EXCHANGE", "MULTIPLY_DEPTHS", false);
  settings.DepthMultiplier = GetVarFloat("BM_EXCHANGE", "DEPTH_MULTIPLIER", 1.0);
  std::string section, name;
  file_variable(command, section, name);
  settings.FileName = GetVarFileName(section, name, "");
  settings.LocFieldsMap = GetVarString("BM_EXCHANGE", "LOC_FIELDS_MAP", "");
  settings.SynonymTable = GetVarString("BM_EXCHANGE", "SYNONYM_TABLE", "");
  for (const std::string& flag : Block_Include_Flags())
    if (!GetVarBool("BM_EXCHANGE", flag, true))
      for (const std::string& key : Include_Flag_Keys(flag)) settings.ExcludedBlocks.push_back(key);
  settings.NegativeRule.Behavior = GetVarInt("GENERAL", "NEGATIVE_BEHAVIOR", 0);
  settings.NegativeRule.Replacement = GetVarFloat("GENERAL", "NEGATIVE_REPLACEMENT", 0);
  settings.SkipBadRows = GetVarBool("BM_EXCHANGE", "SKIP_BAD_ROWS", false);
  Import_Questions(settings.ExistingData, settings.AskExistingData, settings.AskSkipBadRows);
  return settings;
}

// The choices of a confirmed run are the next run's proposal.
void Store_Settings(TOvCommandType command, const TBlockImportSettings& settings) {
  SetVarInt("BM_EXCHANGE", "REPLACE_MODE", settings.ReplaceMode);
  SetVarString("IHS_2_BM", "DELIMITER", std::string(1, settings.Delimiter));
  std::string section, name;
  file_variable(command, section, name);
  if (command == txt_2_bm_command) SetVarBool("BM_EXCHANGE", "INCLUDE_COLUMN_TITLES", settings.IncludeColumnTitles);
  SetVarFileName(section, name, settings.FileName);
  SetVarBool("BM_EXCHANGE", "MULTIPLY_DEPTHS", settings.MultiplyDepths);
  SetVarFloat("BM_EXCHANGE", "DEPTH_MULTIPLIER", settings.DepthMultiplier);
}

void call(const std::function<void()>& hook) {
  if (hook) hook();
}

}  // namespace

// After new boreholes came in without dimensions the user may scan them.
void Ask_Update_Project_Dimensions() {
  if (batch_mode()) return;
  TMessageRequest question;
  question.kind = TMessageKind::Question;
  question.title = "Update Project Dimensions";
  question.text = "Do you want to update the project dimensions based on this new data?";
  question.yes_no = true;
  question.default_answer = TMessageAnswer::Yes;
  if (Show_Message_Request(question) == TMessageAnswer::Yes) call(Block_Import_Window().Show_Output_Dimensions_For_Scan);
}

TBlockImportWindow& Block_Import_Window() {
  static TBlockImportWindow window;
  return window;
}

bool Import_Borehole_Exchange(TOvCommandType command, bool offer_strat_sort, bool batch_allowed) {
  if (!Existing_Data_Setting_Valid()) return false;
  return Import_Borehole_Data(offer_strat_sort, batch_allowed, [command] {
    TBlockImportSettings settings = Read_Settings(command);
    const bool imported = ImportSTF(command, settings);
    if (settings.Confirmed) Store_Settings(command, settings);
    return imported;
  });
}

bool Import_Borehole_Data(bool offer_strat_sort, bool batch_allowed, const std::function<bool()>& import) {
  if (!dm || !dm->Connected()) {
    Zardoz_Error("No project database is open.");
    return false;
  }
  try {
    TDbQuery none(dm->ADOConnection1);
    dm->qLocNamesBeforeInsert(none);
  } catch (const EZardozAbort&) {
    return false;
  }
  if (batch_mode() && !batch_allowed) {
    Zardoz_Error("Command is not implemented for OCL");
    return false;
  }
  call(Block_Import_Window().Show_Location_Page);
  if (GlobalObj && GlobalObj->BackupDatabase(true) == 2) return false;
  bool imported = false;
  bool dimensions = false;
  {
    TLoadModuleScope loader;
    imported = import();
    dimensions = loader->dimensions_imported;
    loader->ADOConnection1.Close();
  }
  dm->RefreshDatabase();
  if (!imported) return false;
  if (offer_strat_sort && !batch_mode()) call(Block_Import_Window().Ask_Sort_Stratigraphy);
  dm->CheckXYZValues(true);
  if (dimensions) {
    if (Outfo) Outfo->Load_From_Temp();
    call(Command_Services().Refresh_Dimensions_Frame);
  } else {
    Ask_Update_Project_Dimensions();
  }
  call(Block_Import_Window().Add_Optional_Fields);
  return true;
}

void Register_Block_Import_Commands() {
  for (const TOvCommandType command : {txt_2_bm_command, xls_2_bm_command, penetrometer_2_bm_command})
    Register_Command(command, [command](TCommandContext&) {
      return Import_Borehole_Exchange(command, false, true) ? TCommandResult{} : TCommandResult::Failed();
    });
}
