#include "import_export/commands/block_export_commands.h"

#include "commands/command_run.h"
#include "platform/errors/ov_error.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/service_slots.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/new_project_wizard.h"
#include "import_export/loader/load_dm.h"

namespace {

constexpr const char* Section = "BM_EXCHANGE";

TExportOptionsDialog export_options_dialog = nullptr;
[[maybe_unused]] const bool export_options_dialog_slot =
    Register_Window_Slot("Export_Options_Dialog", [] { return export_options_dialog != nullptr; });

// The defaults are those of the menu table: every table, no XYZ columns,
// column titles, no viewer.
bool Default_Of(const TExchangeItemDef& item) {
  const std::string flag = item.Flag;
  return flag != "INCLUDE_XYZ" && flag != "EDIT_FILE";
}

// Runs the export on a loader module of its own; the project module's
// connection is closed meanwhile and opened again afterwards, whatever
// happens.
bool Export_With_Loader(bool excel, const TBlockExportOptions& options, std::int32_t active_borehole) {
  dm->CloseDatabase();
  bool written = false;
  try {
    TLoadModuleScope loader;
    loader->active_borehole = active_borehole;
    written = excel ? loader->XLSExport(options) : loader->ASCIIExport(options);
  } catch (...) {
    dm->OpenDatabase();
    throw;
  }
  dm->OpenDatabase();
  return written;
}

// The project archive's exchange file: the text export with the options the
// archive has just set.
void Archive_Exchange_Export() {
  if (!dm) throw EOvError("The project database is not open.");
  const TBlockExportOptions options = Read_Block_Export_Options(false);
  TLoadModuleScope loader;
  loader->active_borehole = -1;
  if (!loader->ASCIIExport(options))
    throw EOvError("The borehole data could not be written to \"" + options.Path + "\".");
}

}  // namespace

TBlockExportOptions Read_Block_Export_Options(bool excel) {
  TBlockExportOptions options;
  for (const TExchangeItemDef& item : Block_Export_Items()) {
    if (item.StoreAs == TExchangeStorage::Boolean && item.Member)
      options.*item.Member = GetVarBool(Section, item.Flag, Default_Of(item));
    else if (item.StoreAs == TExchangeStorage::Integer)
      options.ExportAllLogs = GetVarInt(Section, item.Flag, 2);
  }
  options.Path = GetVarFileName(Section, Block_Export_File_Variable(excel), excel ? "Export.xlsx" : "Export.txt");
  options.Batch = DNA && DNA->Batch_Mode();
  return options;
}

void Set_Export_Options_Dialog(TExportOptionsDialog dialog) { export_options_dialog = dialog; }

bool Run_Block_Export(TOvCommandType command) {
  const bool excel = command == bm_2_xls_command;
  if (!excel && command != bm_2_txt_command) return false;
  if (!dm || !dm->Connected()) {
    Zardoz_Error("No project database is open.");
    return false;
  }
  const bool batch = DNA && DNA->Batch_Mode();
  if (!batch) {
    if (!export_options_dialog) {
      Zardoz_Error("The Export Options dialog is not available in this build.");
      return false;
    }
    if (!export_options_dialog(command)) return false;
  }
  // Samples whose coordinates are stale are brought up to date first, so
  // that the XYZ columns are right.
  if (!dm->CheckXYZValues(!batch)) return false;
  const TBlockExportOptions options = Read_Block_Export_Options(excel);
  const std::int32_t active = dm->GetBoreholeByName(GetVarString("GENERAL", "BOREHOLE_NAME", ""));
  return Export_With_Loader(excel, options, active);
}

void Register_Block_Export_Commands() {
  for (TOvCommandType command : {bm_2_txt_command, bm_2_xls_command})
    Register_Command(command, [](TCommandContext& context) {
      return Run_Block_Export(context.Command) ? TCommandResult{} : TCommandResult::Failed();
    });
  Set_Exchange_Export(&Archive_Exchange_Export);
}
