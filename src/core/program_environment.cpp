#include "core/program_environment.h"

#include <sys/stat.h>

#include <array>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include "core/date_time.h"
#include "core/file_utilities.h"
#include "core/message_boxes.h"
#include "core/program_variables.h"
#include "core/safe_save.h"
#include "core/service_slots.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "platform/known_folders.h"
#include "platform/mem_ini_file.h"
#include "platform/registry.h"

namespace fs = std::filesystem;

std::unique_ptr<TDNA> DNA;
bool Start_Main_Window = true;

namespace {

TBrowseForFolder browse_dialog = nullptr;
TGlobalIniReset global_ini_reset = nullptr;
[[maybe_unused]] const bool browse_dialog_slot =
    Register_Window_Slot("Browse_For_Folder", [] { return browse_dialog != nullptr; });
// The start-up checks install the reset when they open the global settings.
[[maybe_unused]] const bool global_ini_reset_slot =
    Register_Batch_Slot("Global_INI_Reset", [] { return global_ini_reset != nullptr; });

constexpr std::array<const char*, 6> switch_names{"Regserver", "Unregserver", "Embedding", "Diag", "Project", "HIDE"};

constexpr const char* registry_key = "Software\\Vantorel\\Orvane16";

// a + "/" + b without doubling a trailing "/" of a.
std::string join(const std::string& a, const std::string& b) {
  if (a.empty() || a.back() == '/') return a + b;
  return a + "/" + b;
}

bool starts_with_ignoring_case(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && Texts_Equal(text.substr(0, prefix.size()), prefix, false);
}

// The word of a "/" argument: what follows the "/" up to ":" or the end.
std::string slash_word(const std::string& argument) {
  const auto colon = argument.find(':');
  return argument.substr(1, colon == std::string::npos ? std::string::npos : colon - 1);
}

// True when the argument is the switch `name`. "-" switches match when their
// text begins with the name (the Project switch may carry its folder);
// "/" switches only by their whole word.
bool is_named_switch(const std::string& argument, const std::string& name) {
  if (!Is_Switch_Argument(argument)) return false;
  if (argument.front() == '-') return starts_with_ignoring_case(argument.substr(1), name);
  return Texts_Equal(slash_word(argument), name, false);
}

bool folder_exists(const std::string& folder) {
  std::error_code ec;
  return !folder.empty() && fs::is_directory(folder, ec);
}

int file_day_number(const fs::path& file) {
  struct stat status {};
  if (file.empty() || ::stat(file.c_str(), &status) != 0) return 0;
  std::tm local{};
  localtime_r(&status.st_mtime, &local);
  double date = 0;
  Try_Encode_Date(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, date);
  return static_cast<int>(date);
}

void add_item(std::ostringstream& report, int indent, const std::string& label, const std::string& value) {
  report << Pad_With_Dot_Leader(std::string(static_cast<std::size_t>(indent), ' ') + label, 33) << value << "\n";
}

}  // namespace

void Set_Browse_For_Folder(TBrowseForFolder dialog) { browse_dialog = dialog; }

void Set_Global_INI_Reset(TGlobalIniReset reset) { global_ini_reset = reset; }

bool Browse_For_Folder(const std::string& caption, bool new_style, std::string& folder) {
  return browse_dialog &&
         browse_dialog(caption.empty() ? "Select Project Data Folder ..." : caption, new_style, folder);
}

bool Is_Switch_Argument(const std::string& argument) {
  if (argument.empty()) return false;
  if (argument.front() == '-') return true;
  if (argument.front() != '/') return false;
  // On this system "/" also begins every absolute path, so a "/" argument is
  // a switch only when it names one and no such file or folder exists.
  const std::string word = slash_word(argument);
  bool named = false;
  for (const char* name : switch_names) named = named || Texts_Equal(word, name, false);
  std::error_code ec;
  return named && !fs::exists(argument, ec);
}

TDNA::TDNA(const std::vector<std::string>& arguments, const fs::path& program_file) {
  Geek_Mode = fs::exists(fs::path(Get_Special_Folder(CSIDL_PERSONAL)) / "OV_EXPERIMENTAL.txt");
  Orvane_Exe_Date = file_day_number(program_file);
  const fs::path bin_folder = program_file.parent_path();
  Vantorel_Folder = bin_folder.has_parent_path() ? bin_folder.parent_path().string() : std::string();
  read_command_line(arguments);
  read_overrides();
  derive_program_folders();
  derive_data_folders();
  derive_config_folders();
}

TDNA::~TDNA() { Global_INI.reset(); }

void TDNA::read_command_line(const std::vector<std::string>& arguments) {
  Arguments = arguments;
  // "-Project <folder>" as two arguments: the folder belongs to the switch
  // and is no file to open.
  std::size_t project_folder_at = arguments.size();
  for (std::size_t i = 0; i + 1 < arguments.size(); ++i)
    if (is_named_switch(arguments[i], "Project") && arguments[i].size() == 1 + std::string("Project").size() &&
        !Is_Switch_Argument(arguments[i + 1])) {
      project_folder_at = i + 1;
      break;
    }
  for (std::size_t i = 0; i < arguments.size(); ++i)
    if (i != project_folder_at && !Is_Switch_Argument(arguments[i])) Batch_File_Name = arguments[i];
  std::error_code ec;
  // A file named relative to the shell's folder is taken from there: the
  // program works in the project folder once it has started.
  if (!Batch_File_Name.empty() && fs::path(Batch_File_Name).is_relative()) {
    const fs::path absolute = fs::absolute(Batch_File_Name, ec);
    if (!ec) Batch_File_Name = absolute.lexically_normal().string();
  }
  Set_Batch_Mode(!Batch_File_Name.empty() && fs::is_regular_file(Batch_File_Name, ec) &&
                 Texts_Equal(fs::path(Batch_File_Name).extension().string(), ".ocl", false));

  auto find_switch = [&](const std::string& name) -> int {
    for (std::size_t i = 0; i < arguments.size(); ++i)
      if (is_named_switch(arguments[i], name)) return static_cast<int>(i);
    return -1;
  };
  // One chain: the first switch name found wins, whatever else is given.
  if (find_switch("Regserver") >= 0 || find_switch("Unregserver") >= 0) {
    Registering = true;
    Geek_Mode = false;
  } else if (find_switch("Diag") >= 0) {
    Diag = true;
    Start_Main_Window = false;
  } else if (find_switch("Embedding") >= 0) {
    OvCOM = true;
  } else if (const int at = find_switch("Project"); at >= 0) {
    Prjct = true;
    const std::string& argument = arguments[static_cast<std::size_t>(at)];
    const std::size_t switch_length = 1 + std::string("Project").size();
    if (argument.size() > switch_length) {
      Prjct_Folder = argument.substr(switch_length);
      if (Prjct_Folder.front() == ':') Prjct_Folder.erase(0, 1);
    } else if (static_cast<std::size_t>(at) + 1 < arguments.size() &&
               !Is_Switch_Argument(arguments[static_cast<std::size_t>(at) + 1])) {
      Prjct_Folder = arguments[static_cast<std::size_t>(at) + 1];
    }
  }
}

void TDNA::read_overrides() {
  platform::TRegistry registry;
  if (registry.OpenKeyReadOnly(registry_key)) {
    // The first value that cannot be read ends the reading; what was read
    // before it stays.
    try {
      OvSymbols = Trim_Text(registry.ReadString("OvSymbols"));
      OvPatterns = Trim_Text(registry.ReadString("OvPatterns"));
      RasterSymbols = Trim_Text(registry.ReadString("RasterSymbols"));
      OvSystem = Trim_Text(registry.ReadString("OvSystem"));
      OvData = Trim_Text(registry.ReadString("OvData"));
      OvLandgrid = Trim_Text(registry.ReadString("OvLandgrid"));
      OvColors = registry.ReadInteger("OvColors");
      if (registry.ValueExists("OvCopyTutorials")) OvCopyTutorials = registry.ReadInteger("OvCopyTutorials");
    } catch (const platform::ERegistryException&) {
    }
    registry.CloseKey();
  }
  for (std::string* text : {&OvSymbols, &OvPatterns, &RasterSymbols, &OvSystem, &OvData, &OvLandgrid})
    if (text->find('%') != std::string::npos) *text = Expand_Environment_Text(*text);
}

void TDNA::derive_program_folders() {
  Help_Folder = join(Vantorel_Folder, "Help");
  Error_File_Path = join(Help_Folder, "Orvane16_Errors.txt");
  Help_File_Path = join(Help_Folder, "Orvane16.chm");
  Orvane_Folder = join(Vantorel_Folder, "Orvane16");
  const char* tables = std::getenv("OV_TABLES");
  Orvane_Tables_Folder = (tables && *tables) ? std::string(tables) : join(Orvane_Folder, "Tables");
  Datums_File_Path = join(Orvane_Tables_Folder, "Datums.xml");
  Help_URL = "https://www.vantorel.com/help/orvane16/";
}

void TDNA::derive_data_folders() {
  Documents_Folder = Get_Special_Folder(CSIDL_PERSONAL);
  if (!OvData.empty()) {
    User_Root_Folder = OvData;
  } else if (!Documents_Folder.empty() && folder_exists(Documents_Folder)) {
    User_Root_Folder = Documents_Folder + "Orvane16 Data";
  } else if (!Registering && Start_Main_Window) {
    std::string chosen = (platform::Home_Folder() / "Orvane16 Data").string();
    if (!Browse_For_Folder("Choose or create a Folder to contain all of your Orvane16 Project folders.", true,
                           chosen)) {
      const std::string text = "A Root of the Project folders is necessary for the execution of the program";
      ShowError("Orvane16", text);
      throw EProgramTermination(text, 1);
    }
    User_Root_Folder = chosen;
  }

  PrgData_Folder = Get_Special_Folder(CSIDL_COMMON_APPDATA);
  Vantorel_PrgData_Folder = PrgData_Folder + "Vantorel";
  Orvane_PrgData_Folder = join(Vantorel_PrgData_Folder, "Orvane16");
  Orvane_Tutorials_Folder = join(Orvane_PrgData_Folder, "Tutorials");
  if (Texts_Equal(Orvane_Folder, Standard_Orvane_Folder, false)) {
    Orvane_PrgData_Folder = join(Orvane_Folder, "System");
    OvCopyTutorials = 1;
    admin_mode = Geek_Mode;
  } else {
    admin_mode = false;
  }
  Version_File_Path = join(Orvane_PrgData_Folder, "Version.txt");
  Orvane_SystemDb_Folder = OvSystem.empty() ? Orvane_PrgData_Folder : OvSystem;
  Raster_Symbols_Folder = RasterSymbols.empty() ? join(Vantorel_PrgData_Folder, "RasterSymbols") : RasterSymbols;
  if (OvLandgrid.empty()) OvLandgrid = join(Vantorel_PrgData_Folder, "Landgrid");
}

void TDNA::derive_config_folders() {
  AppData_Folder = Get_Special_Folder(CSIDL_LOCAL_APPDATA);
  // The per-user data folder may not exist yet on a fresh account; the
  // desktop conventions let a program create it rather than ask.
  std::error_code ec;
  if (!AppData_Folder.empty()) fs::create_directories(AppData_Folder, ec);
  Vantorel_Config_Folder = AppData_Folder + "Vantorel";
  if ((AppData_Folder.empty() || !folder_exists(AppData_Folder)) && !Registering && Start_Main_Window) {
    std::string chosen = AppData_Folder;
    if (!Browse_For_Folder("Choose or create a folder for system settings used for all of your projects.", true,
                           chosen)) {
      const std::string text = "A folder to store system settings is necessary for the execution of the program";
      ShowError("Orvane16", text);
      throw EProgramTermination(text, 1);
    }
    Vantorel_Config_Folder = chosen;
  }
  Orvane_Config_Folder = join(Vantorel_Config_Folder, "Orvane16");
  ATD_History_Path = join(Orvane_Config_Folder, "ATD_History_List.txt");
  Project_History_Path = join(Orvane_Config_Folder, "Project_History_List.txt");
  DU3Z_History_Path = join(Orvane_Config_Folder, "Du3Z_History_List.txt");
  Flight_Recorder_Path = AppData_Folder.empty() ? std::string() : join(Orvane_Config_Folder, "Orvane_Log.txt");
  Usage_Recorder_Path = join(Orvane_Config_Folder, "Orvane_Usage.bin");
  History_Report_Path = join(Orvane_Config_Folder, "Orvane_History_Report.txt");
  Global_INI_Path = join(Orvane_Config_Folder, "Orvane_Menus.ini");
  Temp_Folder = join(Orvane_Config_Folder, "Temp");
}

void TDNA::Set_Batch_Mode(bool value) {
  fBatch_Mode = value;
  if (Zardoz_Exists()) Zardoz_Set_Batch_Mode(value);
}

std::string TDNA::UserPrefix() {
  if (Global_INI) fUserPrefix = GetVarString("SYS", "USER_PREFIX", std::string());
  return fUserPrefix;
}

void TDNA::Set_UserPrefix(const std::string& value) {
  if (Texts_Equal(value, fUserPrefix, false)) return;
  fUserPrefix = value;
  if (Global_INI) SetVarString("SYS", "USER_PREFIX", value);
}

std::string TDNA::Landgrid_Folder() const {
  if (Global_INI && GetVarBool("SYS", "USE_IMPORTED_LANDGRID", false)) {
    const std::string folder = GetVarString("SYS", "IMPORTED_LANDGRID_FOLDER", std::string());
    if (!folder.empty()) return folder;
  }
  return OvLandgrid;
}

std::string TDNA::Orvane_Exe_Version() const { return Program_Revision_Text(Orvane_Exe_Date); }

std::string Program_Revision_Text(int program_file_day) {
  const TDateTimeParts parts = Decode_Date_Time(program_file_day);
  return "Revision " + std::to_string(parts.Year) + "." + std::to_string(parts.Month) + "." + std::to_string(parts.Day);
}

std::string Program_Revision_Text(const fs::path& program_file) {
  return Program_Revision_Text(file_day_number(program_file));
}

int TDNA::Last_Installation_Date() {
  if (fLast_Installation_Date != -1) return fLast_Installation_Date;
  int value = 0;
  std::ifstream in(Version_File_Path);
  std::string first;
  // A file that does not begin with a number counts as no installation
  // date, which makes the start-up checks rewrite it.
  if (in >> first && !Try_Val_Integer(first, value)) value = 0;
  fLast_Installation_Date = value;
  return value;
}

void TDNA::Set_Last_Installation_Date(int value) {
  if (value == fLast_Installation_Date) return;
  Save_File_Safely(Version_File_Path, std::to_string(value) + "\n");
  fLast_Installation_Date = value;
}

void TDNA::SetAssist(bool& batch_mode, std::string& tables_folder, std::string& help_file, std::string& help_url) {
  Set_Batch_Mode(fBatch_Mode);
  batch_mode = fBatch_Mode;
  tables_folder = Orvane_Tables_Folder;
  help_file = Help_File_Path;
  help_url = Help_URL;
}

bool TDNA::Reset_Global_INI() {
  if (!global_ini_reset) {
    Zardoz_Error("Restoring the global default settings is not available yet.");
    return false;
  }
  global_ini_reset(*this);
  return true;
}

std::string TDNA::FolderReport() {
  std::ostringstream r;
  r << "           Variable Name        \n" << std::string(32, '-') << "\n";
  r << "Program Files\n";
  add_item(r, 1, "Vantorel_Folder", Vantorel_Folder);
  r << "  Help\n";
  add_item(r, 3, "Error_File_Path", Error_File_Path);
  add_item(r, 3, "Help_File", Help_File_Path);
  if (admin_mode) {
    add_item(r, 2, "Orvane_Folder", Orvane_Folder);
    add_item(r, 3, "Orvane_Tables_Folder", Orvane_Tables_Folder);
  }
  add_item(r, 3, "Orvane_Datums", Datums_File_Path);
  r << "\nProgram Data\n";
  add_item(r, 1, "CSIDL_COMMON_APPDATA", Get_Special_Folder(CSIDL_COMMON_APPDATA));
  add_item(r, 1, "Vantorel_PrgData_Folder", Vantorel_PrgData_Folder);
  add_item(r, 2, "Orvane_PrgData_Folder", Orvane_PrgData_Folder);
  add_item(r, 2, "Orvane_SystemDb_Folder", Orvane_SystemDb_Folder);
  add_item(r, 2, "Raster_Symbols_Folder", Raster_Symbols_Folder);
  add_item(r, 2, "Landgrid_Folder", Landgrid_Folder());
  add_item(r, 2, "Version_File_Path", Version_File_Path);
  r << "\nUsers\n User\n";
  add_item(r, 2, "CSIDL_PERSONAL", Get_Special_Folder(CSIDL_PERSONAL));
  add_item(r, 2, "Documents_Folder", Documents_Folder);
  add_item(r, 3, "User_Root_Folder", User_Root_Folder);
  static constexpr std::array<const char*, 3> tutorial_modes{
      "(0) Overwrite all Tutorials files", "(1) Update Tutorials files", "(2) Do not write Tutorials files"};
  if (OvCopyTutorials >= 0 && OvCopyTutorials <= 2)
    r << "     OvCopyTutorials is ........ " << tutorial_modes[static_cast<std::size_t>(OvCopyTutorials)] << "\n";
  r << " AppData\n  Local\n";
  add_item(r, 3, "CSIDL_LOCAL_APPDATA", Get_Special_Folder(CSIDL_LOCAL_APPDATA));
  add_item(r, 3, "Vantorel_Config_Folder", Vantorel_Config_Folder);
  add_item(r, 4, "Orvane_Config_Folder", Orvane_Config_Folder);
  if (admin_mode) {
    add_item(r, 5, "ATD_History_Path", ATD_History_Path);
    add_item(r, 5, "Flight_Recorder_Path", Flight_Recorder_Path);
    add_item(r, 5, "Usage_Recorder_Path", Usage_Recorder_Path);
    add_item(r, 5, "History_Report_Path", History_Report_Path);
    add_item(r, 5, "Global_INI_Path", Global_INI_Path);
    add_item(r, 5, "Project_History_Path", Project_History_Path);
    add_item(r, 5, "Temp_Folder", Temp_Folder);
  }
  r << "\nPublic\n";
  add_item(r, 1, "CSIDL_COMMON_DOCUMENTS", Get_Special_Folder(CSIDL_COMMON_DOCUMENTS));
  if (Global_INI) {
    r << "\n";
    add_item(r, 0, "Symbol Table", Global_INI->ReadString("SYS", "SYMBOL_TABLE", std::string()));
    add_item(r, 0, "Pattern Table", Global_INI->ReadString("SYS", "PATTERN_TABLE", std::string()));
  }
  r << "\nOverrides\n";
  const std::array<std::pair<const char*, const std::string*>, 6> overrides{{{"OvSystem", &OvSystem},
                                                                             {"OvSymbols", &OvSymbols},
                                                                             {"OvPatterns", &OvPatterns},
                                                                             {"RasterSymbols", &RasterSymbols},
                                                                             {"OvData", &OvData},
                                                                             {"OvLandgrid", &OvLandgrid}}};
  for (const auto& [label, value] : overrides)
    if (!value->empty()) add_item(r, 1, label, *value);
  add_item(r, 1, "OvColors", std::to_string(OvColors));
  r << "\n";
  add_item(r, 0, "Orvane_EXE_Date", std::to_string(Orvane_Exe_Date));
  add_item(r, 0, "Last_Installation_Date", std::to_string(Last_Installation_Date()));
  add_item(r, 0, "System Files Are Current", System_Files_Are_Current ? "True" : "False");
  if (admin_mode) add_item(r, 0, "Geek Mode", Geek_Mode ? "True" : "False");
  add_item(r, 0, "Batch Mode", fBatch_Mode ? "True" : "False");
  add_item(r, 0, "Batch File Name", Batch_File_Name.empty() ? "- none -" : Batch_File_Name);
  add_item(r, 0, "Project Folder", Global_INI ? GetVarString("SYS", "PROJECT_FOLDER", std::string()) : std::string());
  add_item(r, 0, "Help URL", Help_URL);
  add_item(r, 0, "User", Get_Windows_User_Name());
  add_item(r, 0, "Computer", Get_Computer_Name());
  if (!fUserPrefix.empty()) add_item(r, 0, "UserPrefix", fUserPrefix);
  return r.str();
}
