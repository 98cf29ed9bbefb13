#include "core/menu_settings.h"

#include <vector>

#include "core/file_utilities.h"
#include "core/message_boxes.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/run_messages.h"
#include "core/safe_save.h"
#include "core/script_data_services.h"
#include "core/service_slots.h"
#include "core/text_file_reader.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "platform/mem_ini_file.h"

namespace {

TShowTextFile text_file_viewer = nullptr;
[[maybe_unused]] const bool text_file_viewer_slot =
    Register_Window_Slot("Show_Text_File", [] { return text_file_viewer != nullptr; });

platform::TMemIniFile& global_ini() { return Settings_File_Of("SYS"); }

platform::TMemIniFile& project_ini() { return Settings_File_Of(std::string()); }

// Takes the values of the lines whose section and name the target already
// holds; the others are added to the report. Values go straight into the
// target: a section of the Global INI other than SYS (COLORSYSTEM) must not
// be routed to the project file by its name.
int import_lines(const std::vector<std::string>& lines, platform::TMemIniFile& target,
                 std::vector<std::string>& report) {
  int refused = 0;
  std::string section;
  for (const auto& line : lines) {
    if (line.empty()) continue;
    if (line.find('[') != std::string::npos) {
      section = line.size() >= 2 ? line.substr(1, line.size() - 2) : std::string();
      continue;
    }
    const auto equals = line.find('=');
    const std::string name = line.substr(0, equals);
    const std::string value = equals == std::string::npos ? std::string() : line.substr(equals + 1);
    if (target.ValueExists(section, name)) {
      target.WriteString(section, name, value);
    } else {
      ++refused;
      report.push_back(section + "," + name);
    }
  }
  return refused;
}

void write_report(const std::string& file_name, const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  Save_File_Safely(file_name, text);
}

}  // namespace

void Restore_Project_Default_Settings() {
  Zardoz_Show_Line("Restoring Project default settings ...");
  platform::TMemIniFile& file = project_ini();
  TProjectConnectionSettings connection;
  if (IScriptDataServices* services = Script_Data_Services()) {
    connection = services->Project_Connection();
  } else {
    // Without the database module the connection is the one these settings
    // opened, so the stored values are carried over.
    connection.Data_Source = file.ReadString("GENERAL", "DATA_SOURCE", std::string());
    connection.Login_Prompt = file.ReadBool("GENERAL", "LOGIN_PROMPT", false);
    connection.Execute_Scripts = file.ReadBool("GENERAL", "EXECUTE_SCRIPTS", false);
  }
  file.Clear();
  Write_Variable_Defaults(false);
  SetVarString("GENERAL", "DATA_SOURCE", connection.Data_Source);
  SetVarBool("GENERAL", "LOGIN_PROMPT", connection.Login_Prompt);
  SetVarBool("GENERAL", "EXECUTE_SCRIPTS", connection.Execute_Scripts);
  file.UpdateFile();
}

void Set_Show_Text_File(TShowTextFile viewer) { text_file_viewer = viewer; }

namespace {
TReportKeeper report_keeper = nullptr;
}  // namespace

void Set_Report_Keeper(TReportKeeper keeper) { report_keeper = keeper; }

void Show_Report_File(const std::string& file_name, const std::string& caption) {
  if (report_keeper)
    report_keeper(file_name, caption);
  else
    Show_Text_File(file_name);
}

void Show_Text_File(const std::string& file_name) {
  if (text_file_viewer) {
    text_file_viewer(file_name);
    return;
  }
  std::string text;
  for (const auto& line : Read_Text_File_Lines(file_name)) text += line + "\n";
  TMessageRequest request;
  request.title = file_name;
  request.text = text;
  Report_Run_Request(request);
}

bool Export_Menu_Settings() {
  if (GetVarBool("MENU_EXPORT", "GLOBAL", false)) {
    global_ini().UpdateFile();
    Copy_File_Checked(global_ini().FileName().string(), GetVarFileName("MENU_EXPORT", "FILE_NAME", std::string()));
  }
  if (GetVarBool("MENU_EXPORT", "PROJECT", false)) {
    project_ini().UpdateFile();
    Copy_File_Checked(project_ini().FileName().string(),
                      GetVarFileName("MENU_EXPORT", "PROJ_FILE_NAME", std::string()));
  }
  return false;
}

bool Import_Menu_Settings() {
  std::vector<std::string> report{"The following variables were not imported because they were",
                                  "generated from an earlier version of the program. ",
                                  "Do not be alarmed: the program will simply use the ",
                                  "default values if the settings have been renamed.", ""};
  int refused = 0;
  if (GetVarBool("MENU_IMPORT", "GLOBAL", false)) {
    const auto lines = Read_Text_File_Lines(GetVarFileName("MENU_IMPORT", "FILE_NAME", std::string()));
    refused += import_lines(lines, global_ini(), report);
    global_ini().UpdateFile();
  }
  if (GetVarBool("MENU_IMPORT", "PROJECT", false)) {
    const auto lines = Read_Text_File_Lines(GetVarFileName("MENU_IMPORT", "PROJ_FILE_NAME", std::string()));
    refused += import_lines(lines, project_ini(), report);
    project_ini().UpdateFile();
  }
  if (refused > 0) {
    const std::string report_file = DNA->Orvane_Config_Folder + "/Menu_Import_Errors.txt";
    write_report(report_file, report);
    Show_Text_File(report_file);
  }
  return false;
}

bool Reset_Menu_Settings(const std::function<TMessageAnswer(const TMessageRequest& question)>& confirm) {
  const bool global = GetVarBool("MENU_RESET", "GLOBAL", false);
  const bool project = GetVarBool("MENU_RESET", "PROJECT", false);
  if (!global && !project) return false;

  TMessageRequest question;
  question.kind = TMessageKind::Error;
  question.yes_no = true;
  question.default_answer = TMessageAnswer::No;
  question.title = global && project ? "Settings Restoration Confirmation"
                   : project         ? "Project Restoration Confirmation"
                                     : "Global Restoration Confirmation";
  question.text = "Are you sure that you want to reset all of the ";
  if (global != project) question.text += project ? "Project " : "Global ";
  question.text +=
      " program settings to their original default values?\nNote:\n"
      "   - All data that has not been stored will be lost.";
  if (global)
    question.text +=
        "\n   - The program will terminate after restoring the default values."
        "\n   - You will need to restart the program.";
  if (!confirm) {
    Report_Run_Request(question);
    return false;
  }
  if (confirm(question) != TMessageAnswer::Yes) return false;

  bool must_end = false;
  if (global) {
    Zardoz_Show_Line("Restoring Global default settings ...");
    must_end = DNA->Reset_Global_INI();
  }
  if (project) Restore_Project_Default_Settings();
  return must_end;
}
