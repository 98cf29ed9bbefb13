#pragma once

#include <string>

class TDNA;

// What the program does right after the program environment DNA exists and
// before any window: the progress window and its run log, the system
// database, the Global INI with every SYS variable, the pattern and symbol
// files, and the system and user folders (with the tutorials and raster
// symbols refreshed on the first run after an installation). A condition that
// cannot be repaired shows its box and raises EProgramTermination (exit code
// 1); the program's main returns that code before building any window.

// The file of the system database in the system-database folder.
inline constexpr const char* System_Database_File_Name = "ov_system.sqlite";
// The AGS data dictionaries that lie beside it.
inline constexpr const char* AGS3_Dictionary_File_Name = "AGS3DD.sqlite";
inline constexpr const char* AGS4_Dictionary_File_Name = "AGS4DD.sqlite";
// The shipped pattern library and symbol file, installed into the program's
// data folder from the tables folder.
inline constexpr const char* Default_Pattern_File_Name = "Toolvane.OvPat";
inline constexpr const char* Default_Symbol_File_Name = "ov_sym.sym";

// The system database belongs to the graphics tables, which are built on
// this module; they hand the start-up checks their two steps
// (graphics_tables/system_database.h, Install_System_Database_Steps).
struct TSystemDatabaseSteps {
  // Writes the system database file anew from the text tables of the tables
  // folder; false with the reason when it cannot.
  bool (*Build)(const std::string& database_file, const std::string& tables_folder, std::string& error_text) = nullptr;
  // Makes the one system data module on the file (opened on first use) and
  // gives the colour texts of the program its colour names.
  void (*Create_Module)(const std::string& database_file) = nullptr;
};
void Set_System_Database_Steps(const TSystemDatabaseSteps& steps);

// The open-file dialog of the table choices. The chosen file replaces
// file_name and the result is true; without an installed dialog every
// prompt counts as cancelled.
struct TOpenFilePrompt {
  std::string Title;
  std::string Default_Extension;
  // "Description|*.ext|All Files (*.*)|*.*" pairs.
  std::string Filter;
  std::string Initial_Folder;
  int Help_Context = 0;
};
using TOpenFileDialog = bool (*)(const TOpenFilePrompt& prompt, std::string& file_name);
void Set_Open_File_Dialog(TOpenFileDialog dialog);

// Runs once, after DNA exists and the variable table is registered.
void Run_Start_Up_Checks();

// Opens the Global INI (creating it with its defaults when the file does not
// exist) and tests the pattern and symbol files.
void Set_Global_INI(TDNA& dna);
// Empties the Global INI, writes every SYS table default, the project
// folder, the two table files (tested) and the colour-system names, and
// saves the file. Installed as TDNA::Reset_Global_INI.
void Reset_Global_INI(TDNA& dna);

// Keeps SYS PATTERN_TABLE / SYMBOL_TABLE on an existing file with a folder;
// otherwise the override or the default file when it exists, else the user
// is asked (a cancel keeps the old value).
void TestPatternFile(TDNA& dna);
void TestSymbolFile(TDNA& dna);
// Lets the user choose the file, starting with file_name or, when it is
// empty, the current SYS value; true when a file was chosen and stored.
bool Set_Pattern_Table(const std::string& file_name);
bool Set_Symbol_Table(const std::string& file_name);

// The program-data, system-database, temporary, raster-symbol and land-grid
// folders, with the system files put in place.
void Check_System_Folders(TDNA& dna);
// The documents folder, the user root, the tutorials and the processor count.
void Check_Folders(TDNA& dna);
// Refreshes the installation date and copies the tutorial projects into the
// user root when due.
void Update_Tutorials(TDNA& dna);
// The default project folder: <user root>/Samples when it exists, else the
// first subfolder of the user root (by name) that holds more than 2 files;
// empty when there is none or no user root.
std::string Default_Folder(const TDNA& dna);

// What an installer puts in place before the first start: the shipped
// pattern library and symbol file are copied from the tables folder into the
// program's data folder when they are not there yet, so that a first start
// finds the files its Global INI names without asking.
void Install_Shipped_Table_Files(TDNA& dna);

// The same for the tutorial projects: the installation's "Tutorials" folder
// beside its tables is copied into the program's tutorials folder when that
// does not exist yet. The tutorial update of the start-up checks then copies
// them into the user's root, where the "Samples" project becomes the default
// project folder of a first start.
void Install_Shipped_Tutorials(TDNA& dna);
