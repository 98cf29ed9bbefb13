/*
 * Holds the single set of service hooks and supplies the fallbacks for when a hook is empty. While
 * the program initialises its statics, a table of hooks is registered as named slots; modules fill
 * the hooks later through the shared accessor. Opening a project and ending the program both try
 * their hook first: without it, the former opens just the settings file and the latter raises a
 * flag that stays set until it is cleared.
 */
#include "commands/command_services.h"

#include <atomic>
#include <cmath>
#include <filesystem>

#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/service_slots.h"
#include "core/zardoz.h"
#include "platform/mem_ini_file.h"

namespace {

// Raised only when no main window hook took the request. It is atomic, so one thread may ask for
// the end while another polls.
std::atomic<bool> program_end_requested{false};

// Every hook of the set with the face that must fill it. Open_Document is
// not listed: without a hook the desktop opens the document.
[[maybe_unused]] const bool command_service_slots = [] {
  using S = TCommandServices;
  // M is deduced from the member pointer, so one lambda serves hooks of every signature. The
  // accessor is passed as a function, not as a reference to its result.
  auto slot = []<class M>(const char* name, bool batch, M S::*member, const char* awaiting = "") {
    Register_Member_Slot(std::string("Command_Services.") + name, batch, &Command_Services, member, awaiting);
  };
  constexpr bool batch = true, window = false;
  slot("Change_Project_Folder", batch, &S::Change_Project_Folder);
  slot("Backup_Database", batch, &S::Backup_Database);
  slot("Post_Connection", batch, &S::Post_Connection);
  slot("Process_Sql_Statement", batch, &S::Process_Sql_Statement);
  slot("Refresh_Database", window, &S::Refresh_Database);
  slot("Project_Database_Lost", batch, &S::Project_Database_Lost);
  slot("Read_Project_Dimensions", batch, &S::Read_Project_Dimensions);
  slot("Save_Project_Dimensions", batch, &S::Save_Project_Dimensions);
  slot("Load_Dimensions_File", batch, &S::Load_Dimensions_File);
  slot("Save_Dimensions_File", batch, &S::Save_Dimensions_File);
  slot("Refresh_Dimensions_Frame", window, &S::Refresh_Dimensions_Frame);
  slot("Append_Project_Notes", window, &S::Append_Project_Notes);
  slot("Utilities_Datasheet", batch, &S::Utilities_Datasheet);
  slot("Datasheet_Columns", batch, &S::Datasheet_Columns);
  slot("Load_Datasheet", batch, &S::Load_Datasheet);
  slot("Show_Utilities_Datasheet", window, &S::Show_Utilities_Datasheet);
  slot("Current_Borehole_Id", window, &S::Current_Borehole_Id);
  slot("Enable_Borehole_List", window, &S::Enable_Borehole_List);
  slot("Go_To_Borehole", window, &S::Go_To_Borehole);
  slot("Show_Borehole_Manager", window, &S::Show_Borehole_Manager);
  slot("Save_Borehole_Tab_Settings", window, &S::Save_Borehole_Tab_Settings);
  slot("Show_Point_In_Google_Earth", batch, &S::Show_Point_In_Google_Earth);
  slot("Merge_Usage_History", batch, &S::Merge_Usage_History);
  slot("Show_Memory_Status", window, &S::Show_Memory_Status);
  slot("Close_Main_Window", window, &S::Close_Main_Window);
  slot("Open_2D_Viewer_With_Document", window, &S::Open_2D_Viewer_With_Document);
  slot("Open_2D_Viewer_With_File", window, &S::Open_2D_Viewer_With_File);
  slot("Show_Scene_File", window, &S::Show_Scene_File);
  slot("Ask_Window_Question", window, &S::Ask_Window_Question);
  slot("Ask_Window_Warning", window, &S::Ask_Window_Warning);
  slot("Ask_Window_Go_On", window, &S::Ask_Window_Go_On);
  slot("Ask_Window_Go_On_Or_Halt", window, &S::Ask_Window_Go_On_Or_Halt);
  slot("Ask_Window_Yes_To_All", window, &S::Ask_Window_Yes_To_All);
  slot("Grid_Statistics_Report", batch, &S::Grid_Statistics_Report);
  slot("Solid_Statistics_Report", batch, &S::Solid_Statistics_Report);
  slot("Make_Grid_Diagram", batch, &S::Make_Grid_Diagram);
  slot("Create_Options_Form", window, &S::Create_Options_Form);
  // The value has no meaning; it gives the static something to be initialised with, which is what
  // makes the registrations run.
  return true;
}();

// The folder whose settings file was opened while no current-project module
// is there to open the whole project.
std::string settings_only_folder;
// Reads the variable at each call, so a later change of folder is seen without setting the source
// again.
std::string read_settings_only_folder() { return settings_only_folder; }

bool open_project_settings_only(const std::string& folder) {
  namespace fs = std::filesystem;
  // With an error code these calls do not throw; a folder that cannot be examined counts as
  // missing and is refused.
  std::error_code ec;
  if (folder.empty() || !fs::is_directory(folder, ec)) {
    Zardoz_Error("The project folder \"" + folder + "\" does not exist.");
    return false;
  }
  // Normalising keeps a trailing slash: "/data/a/../p/" becomes "/data/p/", and the loop then
  // leaves "/data/p". The size test keeps the root "/" from becoming empty.
  std::string plain = fs::absolute(folder, ec).lexically_normal().string();
  while (plain.size() > 1 && plain.back() == '/') plain.pop_back();
  fs::create_directories(fs::path(plain) / "System", ec);
  // The assignment below destroys the previous settings object, so its file is updated first.
  if (Project_INI) Project_INI->UpdateFile();
  Project_INI = std::make_unique<platform::TMemIniFile>(Project_Settings_File_Name(plain, "_"));
  settings_only_folder = plain;
  Set_Project_Folder_Source(&read_settings_only_folder);
  Zardoz_Log_Line("The project database is not available yet in this build; only the settings file of \"" + plain +
                  "\" is open.");
  return true;
}

}  // namespace

// Built on the first call, so static initialisers in other source files can use it whatever their
// order.
TCommandServices& Command_Services() {
  static TCommandServices services;
  return services;
}

std::string Not_Available_Text(const std::string& what) { return what + " is not available yet in this build."; }

// The hook's answer is final: when it refuses a folder, the settings-only fallback is not tried.
bool Change_Project_Folder(const std::string& folder) {
  if (const auto& change = Command_Services().Change_Project_Folder) return change(folder);
  return open_project_settings_only(folder);
}

// With a window the flag stays down, so Program_End_Requested does not report this request.
// Without one, restore_mode has no effect.
void Request_Program_End(bool restore_mode) {
  if (const auto& close = Command_Services().Close_Main_Window) {
    close(restore_mode);
    return;
  }
  program_end_requested = true;
}

// Reading does not reset the request; it holds until Clear_Program_End_Request is called.
bool Program_End_Requested() { return program_end_requested; }

void Clear_Program_End_Request() { program_end_requested = false; }
