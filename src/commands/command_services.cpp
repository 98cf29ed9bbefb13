#include "commands/command_services.h"

#include <atomic>
#include <cmath>
#include <filesystem>

#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/zardoz.h"
#include "platform/mem_ini_file.h"

namespace {

std::atomic<bool> program_end_requested{false};

// The folder whose settings file was opened while no current-project module
// is there to open the whole project.
std::string settings_only_folder;
std::string read_settings_only_folder() { return settings_only_folder; }

bool open_project_settings_only(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (folder.empty() || !fs::is_directory(folder, ec)) {
    Zardoz_Error("The project folder \"" + folder + "\" does not exist.");
    return false;
  }
  std::string plain = fs::absolute(folder, ec).lexically_normal().string();
  while (plain.size() > 1 && plain.back() == '/') plain.pop_back();
  fs::create_directories(fs::path(plain) / "System", ec);
  if (Project_INI) Project_INI->UpdateFile();
  Project_INI = std::make_unique<platform::TMemIniFile>(Project_Settings_File_Name(plain, "_"));
  settings_only_folder = plain;
  Set_Project_Folder_Source(&read_settings_only_folder);
  Zardoz_Log_Line("The project database is not available yet in this build; only the settings file of \"" + plain +
                  "\" is open.");
  return true;
}

}  // namespace

int Nodes_From_Spacing(double minimum, double maximum, double spacing) {
  if (spacing == 0) return 1;
  return static_cast<int>(std::lround((maximum - minimum) / spacing)) + 1;
}

TCommandServices& Command_Services() {
  static TCommandServices services;
  return services;
}

std::string Not_Available_Text(const std::string& what) { return what + " is not available yet in this build."; }

bool Change_Project_Folder(const std::string& folder) {
  if (const auto& change = Command_Services().Change_Project_Folder) return change(folder);
  return open_project_settings_only(folder);
}

void Request_Program_End(bool restore_mode) {
  if (const auto& close = Command_Services().Close_Main_Window) {
    close(restore_mode);
    return;
  }
  program_end_requested = true;
}

bool Program_End_Requested() { return program_end_requested; }

void Clear_Program_End_Request() { program_end_requested = false; }
