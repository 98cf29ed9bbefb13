#include "import_export/commands/ags_import_commands.h"

#include "commands/command_run.h"
#include "core/project_file_names.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "import_export/ags/ags_import_table.h"
#include "import_export/ags/ags_import_wizard.h"
#include "import_export/commands/block_import_commands.h"
#include "import_export/commands/import_questions.h"
#include "import_export/external_db/ado_import_table.h"

bool Run_Ags_Import() {
  if (!dm || !dm->Connected()) {
    Zardoz_Error("No project database is open.");
    return false;
  }
  // Depths and elevations are converted into the project's vertical unit.
  if (!Ensure_Project_Z_Units()) return false;
  bool imported = false;
  if (const TAgsImportWizardWindow wizard = Ags_Import_Wizard_Window(); wizard && !Zardoz_Get_Batch_Mode()) {
    // The wizard imports table by table and says what went wrong itself.
    wizard();
    imported = dm->Connected();
  } else {
    if (!Existing_Data_Setting_Valid()) return false;
    const std::string template_file = GetVarFileName("AGS_IMPORT", "TEMPLATE", "");
    const std::string ags_file = GetVarFileName("AGS_IMPORT", "AGS_FILE", "");
    imported = Run_Ags_Import_Template(ags_file, template_file, Table_Import_Settings());
  }
  // Every borehole whose collar, survey or samples the import changed is
  // marked; it is brought up to date whole now, as after every borehole
  // import, so that maps and models of the next command see it.
  if (dm->Connected()) dm->CheckXYZValues(true);
  if (imported) {
    Ask_Update_Project_Dimensions();
    if (const auto& add = Block_Import_Window().Add_Optional_Fields) add();
  }
  return imported;
}

void Register_Ags_Import_Commands() {
  Register_Command(ags_2_bm_command,
                   [](TCommandContext&) { return Run_Ags_Import() ? TCommandResult{} : TCommandResult::Failed(); });
}
