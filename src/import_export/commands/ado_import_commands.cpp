#include "import_export/commands/ado_import_commands.h"

#include "commands/command_run.h"
#include "core/project_file_names.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "datasheet/super_grid.h"
#include "import_export/commands/block_import_commands.h"
#include "import_export/commands/import_questions.h"
#include "import_export/external_db/ado_import_table.h"
#include "import_export/external_db/ado_import_wizard.h"

bool Run_Ado_Template_Import() {
  if (!dm || !dm->Connected()) {
    Zardoz_Error("No project database is open.");
    return false;
  }
  if (!Existing_Data_Setting_Valid()) return false;
  const std::string template_file = GetVarFileName("ADO_IMPORT", "TEMPLATE", "");
  const std::string data_link = GetVarFileName("ADO_IMPORT", "DATA_LINK", "");
  // Nothing is read without its template: say which setting names it.
  if (!Input_File_Exists("ADO_IMPORT", "TEMPLATE", "import template")) return false;
  const bool imported = Run_Ado_Import_Template(data_link, template_file, Table_Import_Settings());
  // Every borehole whose collar, survey or samples the import changed is
  // marked; it is brought up to date whole now, as after every borehole
  // import, so that maps and models of the next command see it.
  if (dm->Connected()) dm->CheckXYZValues(true);
  return imported;
}

bool Run_Ado_Import_Wizard() {
  if (!dm || !dm->Connected()) {
    Zardoz_Error("No project database is open.");
    return false;
  }
  const TAdoImportWizardWindow window = Ado_Import_Wizard_Window();
  if (!window) return false;
  window();
  if (!dm->Connected()) return false;
  dm->CheckXYZValues(true);
  Ask_Update_Project_Dimensions();
  if (const auto& add = Block_Import_Window().Add_Optional_Fields) add();
  return true;
}

void Register_Ado_Import_Commands() {
  Register_Window_Command_With_Service(
      ado_2_bm_command, [](TCommandContext&) { return Run_Ado_Import_Wizard() ? TCommandResult{} : TCommandResult::Failed(); },
      [] { return Ado_Import_Wizard_Window() != nullptr; });
  Register_Command(ado_2_bm_ocl_command, [](TCommandContext& context) {
    // Unsaved changes of the datasheet are offered for saving first.
    if (context.SuperGrid && !context.SuperGrid->Can_Continue()) return TCommandResult::Failed();
    return Run_Ado_Template_Import() ? TCommandResult{} : TCommandResult::Failed();
  });
}
