/*
 * Brings the program up before its windows exist and takes it down after them. Start_Program
 * answers the help and version switches, registers the commands, builds DNA from the arguments and
 * settles whether a script or the window is to run. Finish_Program_Start runs the checks and then
 * creates the data modules, which End_Program frees again. Finish_Program_Start and
 * Run_Batch_Script use DNA without testing it, so Start_Program has to succeed first; End_Program
 * also copes with a null DNA. Run_Batch_Script leaves its result in batch_outcome, from which
 * End_Program writes the last line of the run log.
 */
#include "shell/program_start.h"

#include <cstdlib>
#include <ctime>
#include <iostream>
#include <memory>

#include "borehole_diagrams/commands/scan_commands.h"
#include "borehole_outputs/commands/borehole_output_commands.h"
#include "calculators/commands/calculator_commands.h"
#include "calculators/commands/image_commands.h"
#include "commands/command_table.h"
#include "commands/menu_variables.h"
#include "commands/program_commands.h"
#include "commands/script_processor.h"
#include "core/file_utilities.h"
#include "core/ov_memory_stream.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/ended_runs.h"
#include "core/start_up_checks.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database_tools/commands/database_commands.h"
#include "database/data_modules.h"
#include "database/dm.h"
#include "database/global_obj.h"
#include "datasheet_tools/engine/datasheet_commands.h"
#include "diagrams/commands/diagram_commands.h"
#include "grid_tools/commands/grid_format_commands.h"
#include "grid_tools/commands/grid_tool_commands.h"
#include "import_export/commands/block_export_commands.h"
#include "kml/commands/kml_commands.h"
#include "plot2d_exchange/commands/exchange_commands.h"
#include "maps/commands/grid_map_commands.h"
#include "maps/commands/map_composer_commands.h"
#include "strip_logs/commands/strip_log_commands.h"
#include "model_building/section_engines/section_commands.h"
#include "model_building/fence_engines/commands/fence_commands.h"
#include "model_building/profile_engines/profile_commands.h"
#include "model_building/plan_engines/commands/plan_commands.h"
#include "model_building/contact_picker/picker.h"
#include "model_building/datasheet_points/commands/points_3d_commands.h"
#include "tools/commands/tool_map_commands.h"
#include "tools/commands/tool_import_commands.h"
#include "tools/commands/tool_model_commands.h"
#include "tools/commands/tool_scene_commands.h"
#include "tools/geostats/commands/geostats_commands.h"
#include "tools/measures/commands/measure_commands.h"
#include "tools/volumetrics/commands/volumetrics_commands.h"
#include "tools/surface/commands/surface_commands.h"
#include "tools/analyses/commands/analysis_commands.h"
#include "model_building/strat_tables/commands/strat_table_commands.h"
#include "model_building/structure_surfaces/commands/structure_surface_commands.h"
#include "import_export/conversions/commands/datasheet_conversion_commands.h"
#include "import_export/conversions/commands/picture_commands.h"
#include "import_export/conversions/commands/plot_conversion_commands.h"
#include "import_export/conversions/commands/previous_version_commands.h"
#include "model_building/model_engines/commands/model_commands.h"
#include "model_building/lith_grids/commands/lith_grid_commands.h"
#include "model_building/log_computations/log_computation_commands.h"
#include "model_building/log_statistics/commands/log_statistics_commands.h"
#include "modeling_tools/commands/block_tools_commands.h"
#include "modeling_tools/commands/datasheet_model_commands.h"
#include "modeling_tools/commands/grid_commands.h"
#include "modeling_tools/commands/solid_commands.h"
#include "import_export/commands/block_import_commands.h"
#include "import_export/commands/vendor_import_commands.h"
#include "import_export/commands/ado_import_commands.h"
#include "import_export/commands/ags_import_commands.h"
#include "import_export/commands/assay_import_commands.h"
#include "import_export/commands/log_import_commands.h"
#include "import_export/tallyra/commands/tallyra_commands.h"
#include "platform/mem_ini_file.h"
#include "scene3d_output/commands/scene_file_commands.h"
#include "scene3d_output/commands/scene_image_commands.h"
#include "strip_logs/logs3d/commands/log3d_commands.h"
#include "platform/system_info.h"
#include "shell/automation_server.h"
#include "tools/commands/plot_file_exports.h"
#include "well_tools/commands/well_tool_commands.h"

// Stays 0 until Finish_Program_Start has passed the checks, and also afterwards when the platform
// gives no memory status, so 0 can mean "not known".
int Initial_Memory_Load = 0;

namespace {

// Run once per process, before the environment exists.
void initialise_units() {
  // Floating-point exceptions are masked by default on Linux (no traps are
  // enabled), which is what the drawing and clipping code expects: overflows
  // and divisions by zero give infinities instead of signals.
  Define_Command_Attributes();
  // On a first start DNA is still null while these functions run, so a registration must not read
  // the program environment. A new command module needs its own line here.
  Register_Menu_Variable_Table();
  Register_Program_Commands();
  Register_Database_Commands();
  Register_Block_Import_Commands();
  Register_Vendor_Import_Commands();
  Register_Ado_Import_Commands();
  Register_Ags_Import_Commands();
  Register_Assay_Import_Commands();
  Register_Log_Import_Commands();
  Register_Datasheet_Commands();
  Register_Solid_Commands();
  Register_Grid_Commands();
  Register_Datasheet_Model_Commands();
  Register_Block_Tool_Commands();
  Register_Grid_Map_Commands();
  Register_Map_Composer_Commands();
  Register_Strip_Log_Commands();
  Register_Diagram_Commands();
  Register_Grid_Format_Commands();
  Register_Grid_Tool_Commands();
  Register_Scan_Commands();
  Register_Plot_File_Export_Commands();
  Register_Kml_Commands();
  Register_Plot_Exchange_Commands();
  Register_Section_Commands();
  Register_Fence_Commands();
  Register_Scene_Image_Commands();
  Register_Scene_File_Commands();
  Register_Log3D_Commands();
  Register_Profile_Commands();
  Register_Plan_Commands();
  Register_Contact_Picker_Commands();
  Register_Model_Commands();
  Register_Points_3D_Commands();
  Register_Tool_Map_Commands();
  Register_Tool_Model_Commands();
  Register_Tool_Import_Commands();
  Register_Tool_Scene_Commands();
  Register_Geostats_Commands();
  Register_Measure_Commands();
  Register_Volumetrics_Commands();
  Register_Surface_Commands();
  Register_Analysis_Commands();
  Register_Strat_Table_Commands();
  Register_Structure_Surface_Commands();
  Register_Calculator_Report_Commands();
  Register_Calculator_Image_Commands();
  Register_Previous_Version_Commands();
  Register_Datasheet_Conversion_Commands();
  Register_Picture_Commands();
  Register_Plot_Conversion_Commands();
  Register_Lith_Grid_Commands();
  Register_Log_Computation_Commands();
  Register_Log_Statistics_Commands();
  Register_Strat_Thickness_Command();
  Register_Well_Tool_Commands();
  Register_Borehole_Output_Commands();
  Register_Block_Export_Commands();
  Register_Tallyra_Commands();
  // The seed is the time in whole seconds: two runs started within the same second draw the same
  // sequence of random numbers.
  std::srand(static_cast<unsigned>(std::time(nullptr)));
}

// Regserver writes the session bus's service file, so that a client can
// have the bus start the program; Unregserver removes it. Either ends the
// program.
TProgramStart register_automation_service(const std::filesystem::path& program_file) {
  // Registering is the default, and one Unregserver switch anywhere among the arguments turns it
  // into removal. The switch sign and the word make 12 characters, so for "-Unregserver" substr(1,
  // 11) gives "Unregserver". The length test comes first because a shorter argument cannot hold
  // the whole word; text after the twelfth character is ignored.
  bool unregister = false;
  for (const auto& argument : DNA->Arguments)
    if (Is_Switch_Argument(argument) && argument.size() >= 12 && Texts_Equal(argument.substr(1, 11), "Unregserver", false))
      unregister = true;
  // The service functions fill in this text when they fail. It goes to stderr with exit status 1,
  // while success ends with status 0. Go_On is false either way, so no window or script follows a
  // registration.
  std::string error;
  const bool done = unregister ? Unregister_Automation_Service(error) : Register_Automation_Service(program_file, error);
  if (!done) {
    std::cerr << error << "\n";
    return {false, 1, false};
  }
  return {false, 0, false};
}

const char* const usage_text =
    "Usage: orvane16 [switches] [script.ocl | file]\n"
    "\n"
    "Without arguments the program opens its window. With a command script (.ocl) it runs the\n"
    "script in batch mode, without windows and without a display, and ends; every warning and\n"
    "error of the script is written to stderr as <script>:<line>: <message> (the run log\n"
    "Orvane_Log.txt in the configuration folder has them too). Any other file is opened in\n"
    "the window.\n"
    "\n"
    "Switches (- or /, in any case):\n"
    "  -Project <folder>   start with this project folder (also -Project:<folder>)\n"
    "  -HIDE               a script's own progress lines go to the run log only\n"
    "  -Diag               write the program-information report and end\n"
    "  -Regserver          install the automation service (D-Bus) and end\n"
    "  -Unregserver        remove the automation service and end\n"
    "  -h, --help, /?      show this help and end\n"
    "  --version           show the version and end\n"
    "\n"
    "Exit status:\n"
    "  0  done; a script was read to its end without errors (warnings may have been printed)\n"
    "  1  the script reported errors or stopped early (EXIT:, a fault)\n"
    "  2  the command line cannot be served: no display for the window, or the named file\n"
    "     does not exist\n";

// The switches that only ask about the program are answered before anything
// else starts, with or without a display.
bool answer_information_switch(const std::vector<std::string>& arguments, const std::filesystem::path& program_file,
                               int& exit_code) {
  // The arguments are tried from left to right and the first one that matches decides, wherever it
  // stands: "script.ocl --version" prints the version and the script does not run. The comparison
  // is exact, on the whole argument. exit_code is written only when the result is true.
  for (const std::string& argument : arguments) {
    if (argument == "--help" || argument == "-h" || argument == "/?" || argument == "-?") {
      std::cout << usage_text;
      exit_code = 0;
      return true;
    }
    if (argument == "--version") {
      std::cout << "Orvane16 " << Program_Revision_Text(program_file) << "\n";
      exit_code = 0;
      return true;
    }
  }
  return false;
}

bool display_available() {
  // One variable with a non-empty value is enough; a variable set to empty text counts as not set.
  // QT_QPA_PLATFORM is among them because Qt can be given a platform, such as offscreen, that
  // needs no display server. No connection is tried, so a true result does not prove that the
  // display answers.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

}  // namespace

// The order of the steps matters: information switches first, as they need no environment, then
// the registrations, then DNA, and last the decisions that read DNA. The services of the modules
// are not installed yet, so nothing here may count on them.
TProgramStart Start_Program(const std::vector<std::string>& arguments, const std::filesystem::path& program_file) {
  TProgramStart start;
  // exit_code lives just for this statement. Go_On is false in the result, so the caller ends with
  // that status, before the commands are registered and DNA is made.
  if (int exit_code = 0; answer_information_switch(arguments, program_file, exit_code)) return {false, exit_code, false};
  initialise_units();
  Disable_Window_Ghosting();
  try {
    // When the constructor throws, the assignment does not take place and DNA keeps its former
    // value, which is null on a first start. EProgramTermination carries the exit status to hand
    // on; other exceptions pass through to the caller.
    DNA = std::make_unique<TDNA>(arguments, program_file);
  } catch (const EProgramTermination& termination) {
    return {false, termination.Exit_Code, false};
  }
  // DNA stays allocated on this early end and on the ones below; End_Program is what resets it.
  if (DNA->Registering) return register_automation_service(program_file);
  start.Batch = DNA->Batch_Mode();
  // A script that is not there ends the run with that error, display or
  // not: the window would otherwise open for nothing, and on a virtual
  // display a scheduled run would wait for ever.
  if (!start.Batch && Start_Main_Window) {
    // The error_code forms of the file tests report a path that cannot be examined as false
    // instead of throwing. With Batch false, "orvane16 missing.ocl" prints "missing.ocl does not
    // exist." and ends with status 2. A folder named plans.ocl fails is_regular_file but passes
    // exists, and so gets " is not a file." instead.
    std::error_code ec;
    const std::filesystem::path file = DNA->Batch_File_Name;
    if (!file.empty() && Texts_Equal(file.extension().string(), ".ocl", false) &&
        !std::filesystem::is_regular_file(file, ec)) {
      std::cerr << "orvane16: " << file.string()
                << (std::filesystem::exists(file, ec) ? " is not a file." : " does not exist.") << "\n";
      return {false, 2, false};
    }
  }
  // The window needs a display; without one only a script can run.
  if (!start.Batch && Start_Main_Window && !display_available()) {
    // Status 2 is certain by now and only the message is still open. A named file that is missing
    // is reported ahead of the missing display; without a file name, or with a file that exists,
    // the message is about the display.
    std::error_code ec;
    const std::string& file = DNA->Batch_File_Name;
    if (!file.empty() && !std::filesystem::exists(file, ec))
      std::cerr << "orvane16: " << file << " does not exist.\n";
    else
      std::cerr << "orvane16: there is no display (DISPLAY and WAYLAND_DISPLAY are empty), so the window cannot open.\n"
                   "To run a command script without a display: orvane16 script.ocl. See orvane16 --help.\n";
    return {false, 2, false};
  }
  // Go_On and Exit_Code still have their defaults here, true and 0, so the caller carries on with
  // Batch as set above.
  return start;
}

// Call it after Start_Program returned with Go_On true and after the services are installed. The
// data modules come last because the checks, the batch mode and the ended runs have to be settled
// before the project is read.
TProgramStart Finish_Program_Start() {
  try {
    // A condition that cannot be repaired arrives as EProgramTermination and becomes an early end
    // with its own exit status. The data modules do not exist yet at that point.
    Run_Start_Up_Checks();
  } catch (const EProgramTermination& termination) {
    return {false, termination.Exit_Code, false};
  }
  // The checks make the progress window anew, which forgets the batch mode
  // the command line set.
  DNA->Set_Batch_Mode(DNA->Batch_Mode());
  // Before anything reads the project: a killed run's half-done command
  // must not be taken for the user's files.
  Finish_Ended_Runs();
  if (const auto status = platform::Memory_Status()) Initial_Memory_Load = status->memory_load;
  // A start that wants no main window ends here with status 0, once the checks have run and before
  // the data modules are made.
  if (!Start_Main_Window) return {false, 0, false};
  // This call is outside the try block above, so an exception from it reaches the caller.
  Create_Data_Modules();
  return {true, 0, DNA->Batch_Mode()};
}

namespace {

// How the script of the command line ended, for the run log's last line;
// empty when no script ran.
std::string batch_outcome;

}  // namespace

// Needs the data modules when the script's commands work on the project, so it follows
// Finish_Program_Start. It reports through its return value and batch_outcome, and an exception
// derived from std::exception does not leave the script run.
int Run_Batch_Script() {
  DNA->Set_Batch_Mode(true);
  int errors = 0;
  bool read_to_end = false;
  try {
    // When this throws, read_to_end keeps its false, since the assignment is not reached, and the
    // run counts as stopped early. Whatever was written to errors before the throw is kept, and
    // the handler adds one to it.
    read_to_end = RunOclScript(DNA->Batch_File_Name, false, &errors);
  } catch (const std::exception& failure) {
    // Counted: a run that ends on a fault never reads as free of errors.
    std::cerr << failure.what() << "\n";
    Zardoz_Log_Line(std::string("-- The script ended on a fault: ") + failure.what());
    ++errors;
  }
  // Reached after a fault too, because the handler above falls through to here; the batch mode is
  // therefore not left on for what follows.
  DNA->Set_Batch_Mode(false);
  batch_outcome = "The script " + DNA->Batch_File_Name;
  if (read_to_end && errors == 0) {
    batch_outcome += " ran without errors";
    return 0;
  }
  // Three endings are possible from here. A script read to its end with 2 errors gives " ran with
  // 2 errors". One that stopped early with 1 error gives " stopped before its last line with 1
  // error". One that stopped early with none, as EXIT: can do, gets no count at all, yet the exit
  // status is 1 as well.
  batch_outcome += read_to_end ? " ran" : " stopped before its last line";
  if (errors > 0 || read_to_end) batch_outcome += " with " + std::to_string(errors) + (errors == 1 ? " error" : " errors");
  std::cerr << batch_outcome << "; see the run log " << Zardoz_Get_Log_File_Path() << "\n";
  return 1;
}

// Works after a start that ended early as well as after a full run, since DNA and the settings
// files are tested before use. The data modules go first, while the environment and the log are
// still there.
int End_Program(int exit_code) {
  // Holds the text of the latest closing failure, and empty means none. If both steps below fail,
  // the second text replaces the first here, while stderr has both.
  std::string fault;
  try {
    // Has a try block of its own, so that a failure here does not keep the settings files from
    // being written.
    Free_Data_Modules();
  } catch (const std::exception& failure) {
    std::cerr << failure.what() << "\n";
    fault = failure.what();
  }
  try {
    if (DNA && DNA->Global_INI) DNA->Global_INI->UpdateFile();
    if (Project_INI) Project_INI->UpdateFile();
  } catch (const std::exception& failure) {
    // Settings the run changed and could not keep (a full disk) make it a
    // failed run, as the script's own errors do.
    std::cerr << failure.what() << "\n";
    fault = failure.what();
  }
  // A closing failure turns 0 into 1 but leaves another status alone: 0 with a full disk ends as
  // 1, and a status of 2 stays 2.
  if (!fault.empty() && exit_code == 0) exit_code = 1;
  // The run log's last line says how the run ended, in the same terms as
  // the exit status, after every line the closing steps wrote.
  if (!batch_outcome.empty()) {
    // After a script with two errors the line reads "-- The script a.ocl ran with 2 errors; exit
    // status 1." A closing failure is put in before the exit status.
    std::string last = "-- " + batch_outcome;
    if (!fault.empty()) last += "; closing failed: " + fault;
    Zardoz_Log_Line(last + "; exit status " + std::to_string(exit_code) + ".");
    // Cleared so that another start and end within the same process, as in a test, does not log
    // this script again.
    batch_outcome.clear();
  }
  Delete_Temp_Files();
  Report_Unfreed_Memory_Streams();
  // Has to come after the last Zardoz_Log_Line above. DNA goes last of all, so that the steps
  // before it still find the environment.
  Zardoz_Destroy();
  Project_INI.reset();
  DNA.reset();
  return exit_code;
}
