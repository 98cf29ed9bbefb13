#include "shell/program_start.h"

#include <cstdlib>
#include <ctime>
#include <iostream>
#include <memory>

#include "commands/command_table.h"
#include "commands/menu_variables.h"
#include "commands/program_commands.h"
#include "commands/script_processor.h"
#include "core/file_utilities.h"
#include "core/ov_memory_stream.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/start_up_checks.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/commands/database_commands.h"
#include "database/data_modules.h"
#include "database/dm.h"
#include "database/global_obj.h"
#include "datasheet/engine/datasheet_commands.h"
#include "grid_formats/commands/grid_format_commands.h"
#include "maps/commands/grid_map_commands.h"
#include "modeling/commands/block_tools_commands.h"
#include "modeling/commands/datasheet_model_commands.h"
#include "modeling/commands/grid_commands.h"
#include "modeling/commands/solid_commands.h"
#include "platform/mem_ini_file.h"
#include "platform/system_info.h"
#include "shell/automation_server.h"
#include "tools/plot_file_exports.h"

int Initial_Memory_Load = 0;

namespace {

// Run once per process, before the environment exists.
void initialise_units() {
  // Floating-point exceptions are masked by default on Linux (no traps are
  // enabled), which is what the drawing and clipping code expects: overflows
  // and divisions by zero give infinities instead of signals.
  Define_Command_Attributes();
  Register_Menu_Variable_Table();
  Register_Program_Commands();
  Register_Database_Commands();
  Register_Datasheet_Commands();
  Register_Solid_Commands();
  Register_Grid_Commands();
  Register_Datasheet_Model_Commands();
  Register_Block_Tool_Commands();
  Register_Grid_Map_Commands();
  Register_Grid_Format_Commands();
  Register_Plot_File_Export_Commands();
  std::srand(static_cast<unsigned>(std::time(nullptr)));
}

// Regserver writes the session bus's service file, so that a client can
// have the bus start the program; Unregserver removes it. Either ends the
// program.
TProgramStart register_automation_service(const std::filesystem::path& program_file) {
  bool unregister = false;
  for (const auto& argument : DNA->Arguments)
    if (Is_Switch_Argument(argument) && argument.size() >= 12 && Texts_Equal(argument.substr(1, 11), "Unregserver", false))
      unregister = true;
  std::string error;
  const bool done = unregister ? Unregister_Automation_Service(error) : Register_Automation_Service(program_file, error);
  if (!done) {
    std::cerr << error << "\n";
    return {false, 1, false};
  }
  return {false, 0, false};
}

}  // namespace

TProgramStart Start_Program(const std::vector<std::string>& arguments, const std::filesystem::path& program_file) {
  TProgramStart start;
  initialise_units();
  Disable_Window_Ghosting();
  try {
    DNA = std::make_unique<TDNA>(arguments, program_file);
  } catch (const EProgramTermination& termination) {
    return {false, termination.Exit_Code, false};
  }
  if (DNA->Registering) return register_automation_service(program_file);
  start.Batch = DNA->Batch_Mode();
  return start;
}

TProgramStart Finish_Program_Start() {
  try {
    Run_Start_Up_Checks();
  } catch (const EProgramTermination& termination) {
    return {false, termination.Exit_Code, false};
  }
  // The checks make the progress window anew, which forgets the batch mode
  // the command line set.
  DNA->Set_Batch_Mode(DNA->Batch_Mode());
  if (const auto status = platform::Memory_Status()) Initial_Memory_Load = status->memory_load;
  if (!Start_Main_Window) return {false, 0, false};
  Create_Data_Modules();
  return {true, 0, DNA->Batch_Mode()};
}

int Run_Batch_Script() {
  DNA->Set_Batch_Mode(true);
  int errors = 0;
  bool read_to_end = false;
  try {
    read_to_end = RunOclScript(DNA->Batch_File_Name, false, &errors);
  } catch (const std::exception& failure) {
    std::cerr << failure.what() << "\n";
  }
  DNA->Set_Batch_Mode(false);
  if (read_to_end && errors == 0) return 0;
  std::cerr << "The script " << DNA->Batch_File_Name << (read_to_end ? " ran" : " stopped") << " with " << errors
            << (errors == 1 ? " error" : " errors") << "; see the run log " << Zardoz_Get_Log_File_Path() << "\n";
  return 1;
}

void End_Program() {
  try {
    Free_Data_Modules();
  } catch (const std::exception& failure) {
    std::cerr << failure.what() << "\n";
  }
  try {
    if (DNA && DNA->Global_INI) DNA->Global_INI->UpdateFile();
    if (Project_INI) Project_INI->UpdateFile();
  } catch (const std::exception& failure) {
    std::cerr << failure.what() << "\n";
  }
  Delete_Temp_Files();
  Report_Unfreed_Memory_Streams();
  Zardoz_Destroy();
  Project_INI.reset();
  DNA.reset();
}
