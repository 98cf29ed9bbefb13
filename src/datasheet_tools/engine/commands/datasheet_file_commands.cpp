#include "datasheet_tools/engine/commands/datasheet_file_commands.h"

#include <cctype>
#include <filesystem>
#include <string>

#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "commands/command_services.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/zardoz.h"
#include "datasheet/super_grid.h"

namespace {

bool in_script() { return DNA && DNA->Batch_Mode(); }

TSuperGrid* target_sheet(TCommandContext& context) {
  if (!context.SuperGrid) Zardoz_Error(Not_Available_Text("The Utilities datasheet"));
  return context.SuperGrid;
}

// Command 588. A script has no one to answer the file prompt: it opens the
// file the prompt proposes, GENERAL ATD_FILE_NAME, which a DEFINE line sets.
TCommandResult tv_open(TCommandContext& context) {
  TSuperGrid* sheet = target_sheet(context);
  if (!sheet) return TCommandResult::Failed();
  if (!in_script()) return sheet->File_Open() ? TCommandResult{} : TCommandResult::Failed();
  if (!Input_File_Exists("GENERAL", "ATD_FILE_NAME", "datasheet")) return TCommandResult::Failed();
  const std::string name = GetVarFileName("GENERAL", "ATD_FILE_NAME", "");
  if (!sheet->XML_Load(name)) {
    Zardoz_Error("The datasheet file \"" + name + "\" could not be read.");
    return TCommandResult::Failed();
  }
  TSuperGrid::Add_To_History(name);
  return {};
}

// A script's "Save As": the file GENERAL DATASHEET_OUTPUT names, in the
// project folder when it names no folder. False after saying why.
bool save_as_in_script(TSuperGrid& sheet) {
  if (!Output_File_Named("GENERAL", "DATASHEET_OUTPUT", "datasheet")) return false;
  // A name an earlier run left in the settings would have the sheet replace
  // that run's file.
  if (Datasheet_Output_Name.empty()) {
    Zardoz_Error("No output datasheet file is named by this script (DEFINE: GENERAL DATASHEET_OUTPUT); \"" +
                 GetVarFileName("GENERAL", "DATASHEET_OUTPUT", "") + "\", which an earlier run named, is left as it is.");
    return false;
  }
  sheet.File_Name = Datasheet_Output_Name;
  sheet.XML_Save(sheet.File_Name, false);
  TSuperGrid::Add_To_History(sheet.File_Name);
  SetVarFileName("GENERAL", "ATD_FILE_NAME", sheet.File_Name);
  sheet.Update_Status(false, false, false, true);
  return true;
}

// Command 594. The datasheet's file becomes the one the program reopens;
// an untitled sheet is saved as command 595 saves it.
TCommandResult tv_save(TCommandContext& context) {
  TSuperGrid* sheet = target_sheet(context);
  if (!sheet) return TCommandResult::Failed();
  SetVarFileName("GENERAL", "ATD_FILE_NAME", sheet->File_Name);
  if (!in_script()) {
    sheet->File_Save();
    return {};
  }
  // The older ATD format cannot be written, and an untitled sheet has no
  // name to write to: both are saved under the script's output name.
  std::string bare = std::filesystem::path(sheet->File_Name).filename().string();
  for (char& c : bare) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (bare.empty() || bare.starts_with("UNTITLED") || bare.ends_with(".ATD"))
    return save_as_in_script(*sheet) ? TCommandResult{} : TCommandResult::Failed();
  sheet->File_Save();
  return {};
}

// Command 595.
TCommandResult tv_save_as(TCommandContext& context) {
  TSuperGrid* sheet = target_sheet(context);
  if (!sheet) return TCommandResult::Failed();
  if (!in_script()) {
    sheet->File_Save_As();
    return {};
  }
  return save_as_in_script(*sheet) ? TCommandResult{} : TCommandResult::Failed();
}

// Command 596. A script's template goes to TV_SAVE_AS_TEMPLATE OUTPUT_FILE,
// with the template extension added to a name that has none, as the save
// dialog adds it.
TCommandResult tv_save_as_template(TCommandContext& context) {
  TSuperGrid* sheet = target_sheet(context);
  if (!sheet) return TCommandResult::Failed();
  if (!in_script()) {
    sheet->File_Save_Template();
    return {};
  }
  if (!Output_File_Named("TV_SAVE_AS_TEMPLATE", "OUTPUT_FILE", "template")) return TCommandResult::Failed();
  std::string name = GetVarFileName("TV_SAVE_AS_TEMPLATE", "OUTPUT_FILE", "");
  if (!std::filesystem::path(name).has_extension()) name += ".ovDatTemplate";
  sheet->XML_Save(name, true);
  return {};
}

}  // namespace

void Register_Datasheet_File_Commands() {
  Register_Command(tv_open_command, &tv_open);
  Register_Command(tv_save_command, &tv_save);
  Register_Command(tv_save_as_command, &tv_save_as);
  Register_Command(tv_save_as_template_command, &tv_save_as_template);
}
