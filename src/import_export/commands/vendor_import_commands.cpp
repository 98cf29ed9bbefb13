#include "import_export/commands/vendor_import_commands.h"

#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "commands/command_services.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "import_export/commands/block_import_commands.h"
#include "import_export/commands/import_questions.h"
#include "core/program_environment.h"
#include "import_export/vendor/other_programs.h"
#include "import_export/vendor/vendor_imports.h"
#include "import_export/vendor/vendor_rows.h"
#include "import_export/vendor/wcs_datasheet.h"
#include "core/zardoz.h"
#include "datasheet/super_grid.h"

namespace {

// Where each format keeps its choices.
struct TVendorVariables {
  const char* Section;
  const char* FileName;
  bool HasCleanStrat;
};

TVendorVariables variables_of(int load_type) {
  switch (load_type) {
    case vltIHS: return {"IHS_2_BM", "FILE_NAME", true};
    case vltGDS: return {"GDS_2_BM", "DAT_FILE_NAME", true};
    case vltGDSCsv:
    case vltGDSCsvTexas: return {"GDS_2_BM", "CSV_FILE_NAME", true};
    case vltTobin: return {"TOBIN2DB", "INPUT_FILE", false};
    default: return {"KGS_2_BM", "INPUT_FILE", true};
  }
}

TVendorImportSettings Read_Settings(int load_type) {
  const TVendorVariables v = variables_of(load_type);
  TVendorImportSettings settings;
  settings.ReplaceMode = GetVarInt("BM_EXCHANGE", "REPLACE_MODE", 0);
  const std::string delimiter = GetVarString("IHS_2_BM", "DELIMITER", " ");
  settings.Delimiter = delimiter.empty() ? ' ' : delimiter[0];
  settings.FileName = GetVarFileName(v.Section, v.FileName, "");
  if (v.HasCleanStrat) settings.CleanStrat = GetVarBool(v.Section, "CLEANSTRAT", false);
  settings.SetSymbol = GetVarBool(v.Section, "SETSYMBOL", false);
  settings.WellName = GetVarString(v.Section, "WELLNAME", "");
  if (load_type == vltKGS) settings.StratFile = GetVarFileName(v.Section, "STRAT_FILE", "");
  settings.SkipBadRows = GetVarBool("BM_EXCHANGE", "SKIP_BAD_ROWS", false);
  Import_Questions(settings.ExistingData, settings.AskExistingData, settings.AskSkipBadRows);
  return settings;
}

// The choices of a confirmed run are the next run's proposal.
void Store_Settings(int load_type, const TVendorImportSettings& settings) {
  const TVendorVariables v = variables_of(load_type);
  SetVarInt("BM_EXCHANGE", "REPLACE_MODE", settings.ReplaceMode);
  SetVarString("IHS_2_BM", "DELIMITER", std::string(1, settings.Delimiter));
  SetVarFileName(v.Section, v.FileName, settings.FileName);
  if (v.HasCleanStrat) SetVarBool(v.Section, "CLEANSTRAT", settings.CleanStrat);
  SetVarBool(v.Section, "SETSYMBOL", settings.SetSymbol);
  SetVarString(v.Section, "WELLNAME", settings.WellName);
  if (load_type == vltKGS) SetVarFileName(v.Section, "STRAT_FILE", settings.StratFile);
}

// Command 738: what a run writes, read once; every attribute is on by
// default, in the columns from 2 on in the options' order.
TTobinSheetOptions Read_Tobin_Sheet_Options() {
  const std::string s = "TOBIN2GU";
  TTobinSheetOptions o;
  o.Input_File = GetVarFileName(s, "INPUT_FILE", "");
  for (std::size_t k = 0; k < Tobin_Sheet_Output_Count; ++k) {
    o.On[k] = GetVarBool(s, Tobin_Sheet_Outputs[k].Switch, true);
    o.Column[k] = GetVarInt(s, Tobin_Sheet_Outputs[k].Column_Key, static_cast<int>(k) + 2);
  }
  return o;
}

}  // namespace

void Register_Vendor_Import_Commands() {
  Add_Vendor_Import_Formats();
  Register_Command(tobin_wcs_2_tv_command, [](TCommandContext& context) {
    if (!context.SuperGrid) {
      Zardoz_Error(Not_Available_Text("The datasheet"));
      return TCommandResult::Failed();
    }
    const TTobinSheetOptions options = Read_Tobin_Sheet_Options();
    if (options.Input_File.empty() && Zardoz_Get_Batch_Mode()) {
      Zardoz_Error("No well-data file is named: set TOBIN2GU INPUT_FILE to the file to import.");
      return TCommandResult::Failed();
    }
    TGU_Tobin2GU tool(*context.SuperGrid, options);
    if (!tool.Process()) return TCommandResult::Failed();
    Keep_Batch_Datasheet(*context.SuperGrid);
    return TCommandResult{};
  });
  for (const TOvCommandType command : {ihs_2_bm_command, gds_2_bm_command, gdscsv_2_bm_command, gdscsvtx_2_bm_command,
                                       kgs_2_bm_command, tobin_2_bm_command}) {
    const bool sort_question = command != tobin_2_bm_command;
    Register_Command(command, [command, sort_question](TCommandContext&) {
      if (!Existing_Data_Setting_Valid()) return TCommandResult::Failed();
      const int load_type = Vendor_Load_Type(command);
      const bool imported = Import_Borehole_Data(sort_question, true, [command, load_type] {
        TVendorImportSettings settings = Read_Settings(load_type);
        // A script names its file in the options (the window's wizard asks
        // for one): without it, say which option to set.
        if (settings.FileName.empty() && Zardoz_Get_Batch_Mode()) {
          const TVendorVariables v = variables_of(load_type);
          Zardoz_Error(std::string("No well-data file is named: set ") + v.Section + " " + v.FileName +
                       " to the file to import.");
          return false;
        }
        const bool result = Import_Vendor_File(command, settings);
        if (settings.Confirmed) Store_Settings(load_type, settings);
        return result;
      });
      return imported ? TCommandResult{} : TCommandResult::Failed();
    });
  }
  Register_Command(gint_2_bm_command, [](TCommandContext&) {
    return Import_Borehole_Data(false, true, [] { return ImportGINT(); }) ? TCommandResult{}
                                                                           : TCommandResult::Failed();
  });
  // The window asks for the database each time; a script names it. Rows
  // the project holds and rows that cannot be read are treated as in every
  // borehole import (BM_EXCHANGE EXISTING_DATA and SKIP_BAD_ROWS, or the
  // window's questions).
  Register_Command(halvek_2_bm_command, [](TCommandContext&) {
    if (!Existing_Data_Setting_Valid()) return TCommandResult::Failed();
    const bool script = DNA && DNA->Batch_Mode();
    const std::string file = script ? GetVarFileName("HALVEK_IMPORT", "DATABASE", "") : std::string();
    TImportOptions options = Table_Import_Settings();
    Import_Questions(options.Existing_Data, options.Ask_Existing_Data, options.Ask_Skip_Bad_Rows);
    return Import_Borehole_Data(false, true, [file, options] { return ImportHalvek(file, options); })
               ? TCommandResult{}
               : TCommandResult::Failed();
  });
}
