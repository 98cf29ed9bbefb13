#include "import_export/commands/log_import_commands.h"

#include "commands/command_run.h"
#include "commands/command_services.h"
#include "platform/errors/ov_error.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/zardoz.h"
#include "import_export/commands/import_questions.h"
#include "database/dict_data.h"
#include "database/dm.h"
#include "import_export/log_imports/log_cpt_imports.h"

namespace {

// What every borehole import reads in a script: BM_EXCHANGE SKIP_BAD_ROWS
// and EXISTING_DATA, and in the window the questions in their place.
void Read_Run_Options(TLogImportRun& run) {
  run.Import.Skip_Bad_Rows = GetVarBool("BM_EXCHANGE", "SKIP_BAD_ROWS", false);
  Import_Questions(run.Import.Existing_Data, run.Import.Ask_Existing_Data, run.Import.Ask_Skip_Bad_Rows);
}

TCologImportOptions Read_Colog_Options() {
  TCologImportOptions o;
  Read_Run_Options(o);
  o.Input_File = GetVarFileName("COLOG_IMPORT", "INPUT_FILE", "");
  o.Header_Lines = GetVarInt("COLOG_IMPORT", "HEADER_LINES", 0);
  o.Missing_Value = GetVarFloat("COLOG_IMPORT", "MISSING_VALUE", -999);
  return o;
}

TFugroLithologyOptions Read_Fugro_Lithology_Options() {
  TFugroLithologyOptions o;
  Read_Run_Options(o);
  o.File_Name = GetVarFileName("FUGRO2LITH", "FILE_NAME", "");
  o.Starting_Row = GetVarInt("FUGRO2LITH", "STARTING_ROW", 8);
  return o;
}

TFugroPointOptions Read_Fugro_Point_Options() {
  const std::string s = "FUGRO2PDATA";
  static const char* const readings[] = {"TIP", "SLEEVE", "F_RATIO", "PIEZO"};
  TFugroPointOptions o;
  Read_Run_Options(o);
  o.File_Name = GetVarFileName(s, "FILE_NAME", "");
  o.Starting_Row = GetVarInt(s, "STARTING_ROW", 8);
  for (int k = 0; k < 4; ++k) {
    o.Include[k] = GetVarBool(s, std::string("INCLUDE_") + readings[k] + "_DATA", k == frTip);
    o.Track[k] = GetVarInt(s, std::string(readings[k]) + "_TRACK", 0);
  }
  return o;
}

// The borehole the import replaces: the current one of the Borehole Manager,
// which it keeps in GENERAL BOREHOLE_NAME (a script names it there).
int Target_Borehole(TCommandContext& context) {
  const std::optional<std::string> name = Single_Borehole_Name(context);
  if (!name) return -1;
  const int id = dm->GetBoreholeByName(*name);
  if (id <= 0) Zardoz_Error("The borehole \"" + *name + "\" to import into was not found.");
  return id;
}

// The database is read again and the Borehole Manager goes back to the
// borehole, whose pages then show the new rows.
void Show_Borehole(int id) {
  dm->RefreshDatabase();
  if (Command_Services().Go_To_Borehole)
    Command_Services().Go_To_Borehole(id);
  else
    dm->GoToBorehole(id);
}

void Register(TOvCommandType command, TLogImportResult (*run)(int borehole)) {
  Register_Command(command, [run](TCommandContext& context) {
    if (!dm || !dm->Connected()) {
      Zardoz_Error("No project database is open.");
      return TCommandResult::Failed();
    }
    if (!Existing_Data_Setting_Valid()) return TCommandResult::Failed();
    const int borehole = Target_Borehole(context);
    if (borehole <= 0) return TCommandResult::Failed();
    // The import has told what came of the file (a missing or unreadable
    // file too); nothing was written unless it was imported.
    const TLogImportResult result = run(borehole);
    if (!result.Imported) return TCommandResult::Failed();
    // What was left out (columns without a track, tracks that do not exist)
    // is told as a warning, so that a script's run shows it.
    for (const std::string& note : result.Notes) Zardoz_Warning(note);
    Zardoz_Show_Line(std::to_string(result.Rows) + " row(s) imported.");
    Show_Borehole(borehole);
    return TCommandResult{};
  });
}

}  // namespace

void Register_Log_Import_Commands() {
  Register(colog_2_pdata_command, [](int borehole) {
    // The track list follows the P-Data page's columns as the user left them.
    if (Command_Services().Save_Borehole_Tab_Settings) Command_Services().Save_Borehole_Tab_Settings("Point");
    return Import_Colog_Point_Data(*dm, dmDict.get(), borehole, Read_Colog_Options());
  });
  Register(fugro_2_lith_command, [](int borehole) {
    return Import_Fugro_Lithology(*dm, borehole, Read_Fugro_Lithology_Options());
  });
  Register(fugro_2_pdata_command, [](int borehole) {
    return Import_Fugro_Point_Data(*dm, borehole, Read_Fugro_Point_Options());
  });
}
