#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/errors/ov_error.h"

namespace platform {
class TMemIniFile;
}

// Where everything lies and how the program was started. One instance, DNA,
// is made before any window exists; every other part reads its fields and
// nothing else computes these paths. Folder fields are full paths without a
// trailing "/" except Documents_Folder, PrgData_Folder and AppData_Folder,
// which keep the known folder's trailing "/".
//
// The machine-wide overrides come from platform::TRegistry (the INI file of
// the administrator); the known folders from platform/known_folders.h. The
// program file sits in <root>/bin; its tables lie in <root>/Orvane16/Tables,
// or in the folder that the environment variable OV_TABLES names.

// Raised where the program must end (a refused folder prompt); the program's
// main returns the exit code.
class EProgramTermination : public EOvError {
 public:
  EProgramTermination(const std::string& message, int exit_code) : EOvError(message), Exit_Code(exit_code) {}
  int Exit_Code;
};

// The folder-browse dialog, installed by the window side of the program. The
// chosen folder replaces `folder` (with a trailing "/") and the result is
// true; without an installed dialog every prompt counts as cancelled.
using TBrowseForFolder = bool (*)(const std::string& caption, bool new_style, std::string& folder);
void Set_Browse_For_Folder(TBrowseForFolder dialog);
bool Browse_For_Folder(const std::string& caption, bool new_style, std::string& folder);

// How the start-up checks rebuild the Global INI with its defaults. Until
// they install it, a reset of the global settings reports that it is not
// available yet.
class TDNA;
using TGlobalIniReset = void (*)(TDNA& environment);
void Set_Global_INI_Reset(TGlobalIniReset reset);

// The program-information report runs without windows; the program main builds
// its windows only while this is set.
extern bool Start_Main_Window;

// The switch names of the command line, compared ignoring case.
bool Is_Switch_Argument(const std::string& argument);

// "Revision 2016.3.5" for a program file dated 5 March 2016 (by its day
// number or by the file itself).
std::string Program_Revision_Text(int program_file_day);
std::string Program_Revision_Text(const std::filesystem::path& program_file);

// The installation folder that counts as the standard one (compared ignoring case).
inline constexpr const char* Standard_Orvane_Folder = "/opt/Vantorel/Orvane16";

class TDNA {
 public:
  // Reads the arguments (without the program's own name), the machine-wide
  // overrides and the known folders, and derives every folder. A refused
  // folder prompt shows its error box and raises EProgramTermination (1).
  TDNA(const std::vector<std::string>& arguments, const std::filesystem::path& program_file);
  ~TDNA();
  TDNA(const TDNA&) = delete;
  TDNA& operator=(const TDNA&) = delete;

  // --- Command line and modes ---
  // The arguments as given, without the program's own name.
  std::vector<std::string> Arguments;
  std::string Batch_File_Name;
  bool Registering = false;
  bool Diag = false;
  bool OvCOM = false;
  bool Prjct = false;
  std::string Prjct_Folder;
  bool Geek_Mode = false;
  bool admin_mode = false;
  int NumberOfProcessors = 0;
  bool System_Files_Are_Current = false;
  int Orvane_Exe_Date = 0;
  // Opened by the start-up checks; owned here.
  std::unique_ptr<platform::TMemIniFile> Global_INI;

  // --- Machine-wide overrides (empty or 0 when absent) ---
  std::string OvSymbols;
  std::string OvPatterns;
  std::string RasterSymbols;
  std::string OvSystem;
  std::string OvData;
  std::string OvLandgrid;
  int OvColors = 0;
  int OvCopyTutorials = 0;

  // --- Folders and files ---
  std::string Vantorel_Folder;
  std::string Help_Folder;
  std::string Error_File_Path;
  std::string Help_File_Path;
  std::string Orvane_Folder;
  std::string Orvane_Tables_Folder;
  std::string Documents_Folder;
  std::string User_Root_Folder;
  std::string PrgData_Folder;
  std::string Vantorel_PrgData_Folder;
  std::string Orvane_PrgData_Folder;
  std::string Orvane_Tutorials_Folder;
  std::string Version_File_Path;
  std::string Orvane_SystemDb_Folder;
  std::string Raster_Symbols_Folder;
  std::string AppData_Folder;
  std::string Vantorel_Config_Folder;
  std::string Orvane_Config_Folder;
  std::string ATD_History_Path;
  std::string Project_History_Path;
  std::string DU3Z_History_Path;
  std::string Flight_Recorder_Path;
  std::string Usage_Recorder_Path;
  std::string History_Report_Path;
  std::string Global_INI_Path;
  std::string Temp_Folder;
  std::string Help_URL;
  // Handed to the datum catalogue when it is made.
  std::string Datums_File_Path;

  // --- Properties ---
  bool Batch_Mode() const { return fBatch_Mode; }
  // Also sets the batch flag of the progress window when it exists.
  void Set_Batch_Mode(bool value);

  // Re-reads SYS USER_PREFIX when the Global INI is open.
  std::string UserPrefix();
  // Ignored when equal to the cached prefix (ignoring case); otherwise
  // cached and, with the Global INI open, written to SYS USER_PREFIX.
  void Set_UserPrefix(const std::string& value);

  // SYS IMPORTED_LANDGRID_FOLDER when SYS USE_IMPORTED_LANDGRID is set and
  // the folder is named; otherwise OvLandgrid.
  std::string Landgrid_Folder() const;
  // "Revision 2016.3.5" for a program file dated 5 March 2016.
  std::string Orvane_Exe_Version() const;

  // The first integer of the version file (0 when the file is missing or
  // does not begin with one), cached after the first read.
  int Last_Installation_Date();
  // Rewrites the version file when the value differs from the cache.
  void Set_Last_Installation_Date(int value);

  // Re-applies the batch mode and gives the help browser its settings.
  void SetAssist(bool& batch_mode, std::string& tables_folder, std::string& help_file, std::string& help_url);

  std::string FolderReport();

  // Empties the Global INI and writes its defaults again (the start-up
  // checks install how; see Set_Global_INI_Reset). False when it could not run.
  bool Reset_Global_INI();

 private:
  void read_command_line(const std::vector<std::string>& arguments);
  void read_overrides();
  void derive_program_folders();
  void derive_data_folders();
  void derive_config_folders();

  bool fBatch_Mode = false;
  std::string fUserPrefix;
  int fLast_Installation_Date = -1;
};

// The one program environment, from start-up to exit.
extern std::unique_ptr<TDNA> DNA;
