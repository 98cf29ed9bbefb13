/*
 * Brings the program's folders, system files and settings into working order at start-up.
 * Run_Start_Up_Checks drives the sequence on the one TDNA object, which the steps read and change;
 * the database steps and the open-file dialog are handed in beforehand through two setters and
 * kept in file-level variables. The shipped table files are installed before the settings that
 * name them are tested. The system folders come before the user folders, because
 * System_Files_Are_Current is set by the first check and read by the second.
 */
#include "core/start_up_checks.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "core/file_utilities.h"
#include "core/folder_copy.h"
#include "core/html_message.h"
#include "core/message_boxes.h"
#include "core/program_environment.h"
#include "core/program_information.h"
#include "core/program_variables.h"
#include "core/service_slots.h"
#include "core/zardoz.h"
#include "platform/known_folders.h"
#include "platform/mem_ini_file.h"

namespace fs = std::filesystem;

namespace {

TSystemDatabaseSteps system_database_steps;
TOpenFileDialog open_file_dialog = nullptr;
// The constant exists for its initialiser, which registers the hook. The query reads the variable
// only when it is called, so steps installed later are still seen.
[[maybe_unused]] const bool database_steps_slot = Register_Batch_Slot(
    "System_Database_Steps", [] { return system_database_steps.Build && system_database_steps.Create_Module; });
[[maybe_unused]] const bool open_file_dialog_slot =
    Register_Window_Slot("Open_File_Dialog", [] { return open_file_dialog != nullptr; });

// Installations dated up to 18 March 2014 always get their tutorials again.
constexpr int Last_Tutorial_Refresh_Date = 41716;

std::string join_start_up_checks(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// The error_code form keeps a folder that cannot be examined from throwing; it counts as missing,
// like an empty name.
bool folder_exists_start_up_checks(const std::string& folder) {
  std::error_code ec;
  return !folder.empty() && fs::is_directory(folder, ec);
}

// Whether the folder holds a bitmap (a raster symbol).
bool holds_bitmaps(const std::string& folder) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string extension = it->path().extension().string();
    // tolower is undefined for negative values, which a plain char may hold for a non-ASCII
    // letter, hence the cast through unsigned char.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".bmp") return true;
  }
  return false;
}

bool file_exists_start_up_checks(const std::string& file) {
  std::error_code ec;
  return !file.empty() && fs::is_regular_file(file, ec);
}

// Lets two spellings of one folder compare equal: "/data//" becomes "/data", while a lone "/"
// stays as the root.
std::string without_trailing_delimiter(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string program_file_name() { return platform::Executable_Path().filename().string(); }

[[noreturn]] void end_program(const std::string& reason) { throw EProgramTermination(reason, 1); }

// The two table files differ only in their names, variables and dialogs.
struct TTableFile {
  const char* variable;
  const char* default_name;
  // A pointer to the TDNA member that can name another file for this table; it is read with dna.*,
  // so one routine serves both tables.
  std::string TDNA::*override_name;
  const char* title;
  const char* extension;
  const char* filter;
  int help_context;
};

const TTableFile pattern_table{"PATTERN_TABLE",
                               Default_Pattern_File_Name,
                               &TDNA::OvPatterns,
                               "Open a Pattern File",
                               "OvPat",
                               "Pattern File (*.OvPat)|*.OvPat|All Files (*.*)|*.*",
                               458};
const TTableFile symbol_table{"SYMBOL_TABLE",
                              Default_Symbol_File_Name,
                              &TDNA::OvSymbols,
                              "Open a Symbol File",
                              "sym",
                              "Symbol File (*.sym)|*.sym|All Files (*.*)|*.*",
                              481};

std::string default_table_file(const TDNA& dna, const TTableFile& table) {
  return join_start_up_checks(dna.Vantorel_PrgData_Folder, table.default_name);
}

// start goes into the dialog as the proposal and comes back as the choice. The SYS value is
// written only after the dialog returns true, so a cancel or a dialog that is not installed
// changes nothing.
bool choose_table_file(const TTableFile& table, const std::string& file_name) {
  std::string start = file_name.empty() ? GetVarString("SYS", table.variable, std::string()) : file_name;
  TOpenFilePrompt prompt;
  prompt.Title = table.title;
  prompt.Default_Extension = table.extension;
  prompt.Filter = table.filter;
  prompt.Initial_Folder = fs::path(start).parent_path().string();
  prompt.Help_Context = table.help_context;
  if (!open_file_dialog || !open_file_dialog(prompt, start)) return false;
  SetVarString("SYS", table.variable, start);
  return true;
}

void test_table_file(TDNA& dna, const TTableFile& table) {
  const std::string current = GetVarString("SYS", table.variable, std::string());
  // A bare name would be looked up in whatever folder the program happens
  // to run in; only a full name counts.
  if (file_exists_start_up_checks(current) && fs::path(current).has_parent_path()) return;
  const std::string& override_name = dna.*table.override_name;
  // An override that names no existing file is passed over for the default file. If that is
  // missing too, its name still serves as the dialog's starting point.
  const std::string candidate = file_exists_start_up_checks(override_name) ? override_name : default_table_file(dna, table);
  if (file_exists_start_up_checks(candidate))
    SetVarString("SYS", table.variable, candidate);
  else
    choose_table_file(table, candidate);
}

// A system file missing from the system-database folder is copied there from
// the program's data folder. The system database, which the program builds
// from its text tables, is built in place when there is nothing to copy.
void put_system_file_in_place(const TDNA& dna, const char* name, bool can_build) {
  const std::string target = join_start_up_checks(dna.Orvane_SystemDb_Folder, name);
  if (file_exists_start_up_checks(target)) return;
  const std::string source = join_start_up_checks(dna.Orvane_PrgData_Folder, name);
  const bool same_folder =
      without_trailing_delimiter(dna.Orvane_SystemDb_Folder) == without_trailing_delimiter(dna.Orvane_PrgData_Folder);
  // Two files that differ in can_build take different ways here. A dictionary goes to the copy
  // even when its source is missing, as it has no other origin; the system database is copied only
  // from an existing source and is otherwise built below. With both folders the same there is
  // nothing to copy, since the target was just found missing.
  if (!same_folder && (!can_build || file_exists_start_up_checks(source))) {
    Copy_File_Checked(source, target);
    return;
  }
  if (!can_build) return;
  if (!system_database_steps.Build) {
    Zardoz_Error("The system database " + target + " cannot be built: the graphics tables are not available yet.");
    return;
  }
  std::error_code ec;
  fs::create_directories(dna.Orvane_SystemDb_Folder, ec);
  std::string error_text;
  if (!system_database_steps.Build(target, dna.Orvane_Tables_Folder, error_text))
    Zardoz_Error("Unable to build the system database " + target + ":\r\n" + error_text);
}

// An existing target is left as it is, so a table file the user has changed survives later starts.
void copy_if_missing(const std::string& source, const std::string& target) {
  if (!file_exists_start_up_checks(source) || file_exists_start_up_checks(target)) return;
  std::error_code ec;
  fs::create_directories(fs::path(target).parent_path(), ec);
  Copy_File_Checked(source, target);
}

// Rewrites the version file; a data folder the user may not write (a
// shared installation) leaves the date as it was and says so in the log.
void record_installation_date(TDNA& dna) {
  try {
    std::error_code ec;
    fs::create_directories(fs::path(dna.Version_File_Path).parent_path(), ec);
    dna.Set_Last_Installation_Date(dna.Orvane_Exe_Date);
  } catch (const EOvError& error) {
    Zardoz_Log_Message(mtWarning, error.what(), 0);
  }
}

std::vector<fs::path> subfolders_by_name(const std::string& folder) {
  std::vector<fs::path> folders;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // A separate error code, because ec ends the loop: an entry whose type cannot be read is
    // skipped and the remaining ones are still visited.
    std::error_code type_ec;
    if (it->is_directory(type_ec)) folders.push_back(it->path());
  }
  // A directory iterator gives no fixed order; sorting makes the first match in Default_Folder the
  // same on each run.
  std::sort(folders.begin(), folders.end());
  return folders;
}

int file_count(const fs::path& folder) {
  int count = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code type_ec;
    if (it->is_regular_file(type_ec)) ++count;
  }
  return count;
}

// A folder that cannot be read counts as empty, which makes the tutorial copy due.
bool folder_is_empty(const fs::path& folder) {
  std::error_code ec;
  return fs::is_empty(folder, ec) || ec;
}

}  // namespace

void Set_System_Database_Steps(const TSystemDatabaseSteps& steps) { system_database_steps = steps; }

void Set_Open_File_Dialog(TOpenFileDialog dialog) { open_file_dialog = dialog; }

bool Prompt_Open_File(const TOpenFilePrompt& prompt, std::string& file_name) {
  // The dialog works on a copy, so file_name keeps its value on a cancel even if the dialog has
  // altered its argument.
  std::string chosen = file_name;
  if (!open_file_dialog || !open_file_dialog(prompt, chosen)) return false;
  file_name = chosen;
  return true;
}

void Run_Start_Up_Checks() {
  if (!DNA) throw EOvError("The start-up checks need the program environment.");
  TDNA& dna = *DNA;
  Zardoz_Create(dna.Error_File_Path, dna.Flight_Recorder_Path);
  // Registration needs only the log created above. The diagnostics run goes a little further and
  // opens the Global INI for its report, but touches neither the system database nor the user
  // folders.
  if (dna.Registering) return;
  if (dna.Diag) {
    Install_Shipped_Table_Files(dna);
    Set_Global_INI(dna);
    Show_Diagnostics_Report("", false);
    return;
  }
  if (!system_database_steps.Create_Module)
    throw EOvError("The system database is not available yet: no system data module is installed.");
  // The module is made before Check_System_Folders puts the database file in place. This works
  // because the file is opened on first use, so nothing in between may query the database.
  system_database_steps.Create_Module(join_start_up_checks(dna.Orvane_SystemDb_Folder, System_Database_File_Name));
  // Must come before Set_Global_INI, whose table tests would otherwise find no default file on a
  // first start and open the dialog.
  Install_Shipped_Table_Files(dna);
  Install_Shipped_Tutorials(dna);
  Set_Global_INI(dna);
  Check_System_Folders(dna);
  Check_Folders(dna);
}

void Set_Global_INI(TDNA& dna) {
  // The hook has to be set before dna.Reset_Global_INI is called a few lines below.
  Set_Global_INI_Reset(&Reset_Global_INI);
  if (!folder_exists_start_up_checks(dna.Orvane_Config_Folder)) {
    Html_Error("<p>The System folder does not exist:</p><p><i>" + dna.Orvane_Config_Folder + "</i></p>");
    end_program("The System folder does not exist: " + dna.Orvane_Config_Folder);
  }
  dna.Global_INI = std::make_unique<platform::TMemIniFile>(dna.Global_INI_Path);
  // The object exists in memory whether or not there is a file. Without a file it is filled with
  // the defaults and saved.
  if (!file_exists_start_up_checks(dna.Global_INI_Path)) dna.Reset_Global_INI();
  TestPatternFile(dna);
  TestSymbolFile(dna);
}

void Reset_Global_INI(TDNA& dna) {
  dna.Global_INI->Clear();
  // The general defaults go in first, so that the project folder and table files set below replace
  // them and not the other way round.
  Write_Variable_Defaults(true);
  SetVarString("SYS", "PROJECT_FOLDER", Default_Folder(dna));
  // An override is taken here without a look at the disk; the test that follows replaces it when
  // the file does not exist.
  SetVarString("SYS", pattern_table.variable,
               dna.OvPatterns.empty() ? default_table_file(dna, pattern_table) : dna.OvPatterns);
  TestPatternFile(dna);
  SetVarString("SYS", symbol_table.variable,
               dna.OvSymbols.empty() ? default_table_file(dna, symbol_table) : dna.OvSymbols);
  TestSymbolFile(dna);
  dna.Global_INI->WriteString("COLORSYSTEM", "1", "Vantorel Default Colors");
  dna.Global_INI->WriteString("COLORSYSTEM", "2", "Munsell Colors");
  dna.Global_INI->UpdateFile();
}

void TestPatternFile(TDNA& dna) { test_table_file(dna, pattern_table); }

void TestSymbolFile(TDNA& dna) { test_table_file(dna, symbol_table); }

bool Set_Pattern_Table(const std::string& file_name) { return choose_table_file(pattern_table, file_name); }

bool Set_Symbol_Table(const std::string& file_name) { return choose_table_file(symbol_table, file_name); }

void Install_Shipped_Table_Files(TDNA& dna) {
  for (const TTableFile* table : {&pattern_table, &symbol_table})
    copy_if_missing(join_start_up_checks(dna.Orvane_Tables_Folder, table->default_name), default_table_file(dna, *table));
}

void Install_Shipped_Tutorials(TDNA& dna) {
  const std::string shipped = join_start_up_checks(dna.Orvane_Folder, "Tutorials");
  if (!folder_exists_start_up_checks(shipped) || folder_exists_start_up_checks(dna.Orvane_Tutorials_Folder)) return;
  if (without_trailing_delimiter(shipped) == without_trailing_delimiter(dna.Orvane_Tutorials_Folder)) return;
  std::error_code ec;
  fs::create_directories(dna.Orvane_Tutorials_Folder, ec);
  Copy_Folder(shipped, dna.Orvane_Tutorials_Folder, true, true, false, "*.*");
}

void Check_System_Folders(TDNA& dna) {
  // Any difference counts, whether the program is newer or older than the recorded date. The new
  // date is not written here but in Update_Tutorials, so that the raster symbols below still see
  // the old state.
  dna.System_Files_Are_Current = dna.Last_Installation_Date() == dna.Orvane_Exe_Date;
  std::error_code ec;
  if (!folder_exists_start_up_checks(dna.Vantorel_PrgData_Folder) && (!fs::create_directories(dna.Vantorel_PrgData_Folder, ec) || ec)) {
    const std::string text = "The Orvane System folder does not exist.\n(" + dna.Vantorel_PrgData_Folder + ")";
    ShowError("Unable to execute " + program_file_name(), text);
    end_program(text);
  }
  put_system_file_in_place(dna, System_Database_File_Name, true);
  put_system_file_in_place(dna, AGS3_Dictionary_File_Name, false);
  put_system_file_in_place(dna, AGS4_Dictionary_File_Name, false);
  fs::create_directories(dna.Temp_Folder, ec);

  // The raster symbols the program ships lie in its own folder; an older
  // installation left them in the configuration folder.
  const std::string shipped = join_start_up_checks(dna.Orvane_Folder, "RasterSymbols");
  const std::string raster_source = folder_exists_start_up_checks(shipped)
                                        ? shipped
                                        : join_start_up_checks(dna.Vantorel_Config_Folder, "RasterSymbols");
  // Three cases: a missing folder is made and filled, an existing one is updated when the
  // installation has changed or it holds no bitmap, and otherwise it is left alone.
  if (!folder_exists_start_up_checks(dna.Raster_Symbols_Folder)) {
    fs::create_directories(dna.Raster_Symbols_Folder, ec);
    Copy_Folder(raster_source, dna.Raster_Symbols_Folder, false, true, false, "*.*");
  } else if (!dna.System_Files_Are_Current || !holds_bitmaps(dna.Raster_Symbols_Folder)) {
    // A folder made empty (by an installation that had none to give)
    // gets the symbols too: without them every icon is the viewer's pin.
    Update_Folder(raster_source, dna.Raster_Symbols_Folder, false, false, "*.*");
  }
  if (!dna.OvLandgrid.empty()) fs::create_directories(dna.OvLandgrid, ec);
}

void Check_Folders(TDNA& dna) {
  const std::string documents = without_trailing_delimiter(dna.Documents_Folder);
  if (!folder_exists_start_up_checks(documents)) {
    std::string text = "The Windows \"CSIDL_Personal\" folder does not exist.\n";
    if (!documents.empty()) text += "(" + documents + ")\n";
    ShowError("Unable to execute " + program_file_name(), text);
    end_program(text);
  }
  std::error_code ec;
  // create_directory makes only the last level, so the parent of the user root must exist already.
  if (!folder_exists_start_up_checks(dna.User_Root_Folder)) fs::create_directory(dna.User_Root_Folder, ec);
  Update_Tutorials(dna);
  if (dna.Global_INI) {
    dna.NumberOfProcessors = GetVarInt("SYS", "NUMBER_PROCESSORS", -1);
    // A stored 1 or less, including the -1 of a missing entry, means not yet counted: the
    // processors are counted and the result stored. A stored 4 is kept, so a number set by hand
    // lasts.
    if (dna.NumberOfProcessors <= 1) {
      dna.NumberOfProcessors = Get_Processor_Count(dna.Registering);
      SetVarInt("SYS", "NUMBER_PROCESSORS", dna.NumberOfProcessors);
    }
  }
}

void Update_Tutorials(TDNA& dna) {
  bool copy_due = false;
  // Both conditions must be met to skip this block: the installation is current and its date lies
  // above the limit. A date of 41716 still enters it, 41717 does not.
  if (!dna.System_Files_Are_Current || dna.Last_Installation_Date() <= Last_Tutorial_Refresh_Date) {
    // This comes before the check for a tutorials folder, so the date is renewed even where there
    // are no tutorials. If the write fails, the old date makes the work due again at the next
    // start, while the flag below settles this run.
    record_installation_date(dna);
    dna.System_Files_Are_Current = true;
    copy_due = true;
  }
  if (!folder_exists_start_up_checks(dna.Orvane_Tutorials_Folder)) return;
  // OvCopyTutorials picks the mode: 0 copies, 1 updates, 2 or more does neither. One empty
  // tutorial folder, such as one just made here, is enough to make the whole set due.
  if (dna.OvCopyTutorials < 2) {
    for (const fs::path& tutorial : subfolders_by_name(dna.Orvane_Tutorials_Folder)) {
      const fs::path target = fs::path(dna.User_Root_Folder) / tutorial.filename();
      std::error_code ec;
      if (!fs::is_directory(target, ec)) fs::create_directory(target, ec);
      if (folder_is_empty(target)) copy_due = true;
    }
  }
  if (!copy_due) return;
  if (dna.OvCopyTutorials == 0)
    Copy_Folder(dna.Orvane_Tutorials_Folder, dna.User_Root_Folder, true, true, true, "*.*");
  else if (dna.OvCopyTutorials == 1)
    Update_Folder(dna.Orvane_Tutorials_Folder, dna.User_Root_Folder, true, true, "*.*");
}

std::string Default_Folder(const TDNA& dna) {
  if (!folder_exists_start_up_checks(dna.User_Root_Folder)) return {};
  const std::string samples = join_start_up_checks(dna.User_Root_Folder, "Samples");
  if (folder_exists_start_up_checks(samples)) return samples;
  // file_count looks only at files directly in the folder, so one that holds nothing but
  // subfolders is passed over.
  for (const fs::path& folder : subfolders_by_name(dna.User_Root_Folder))
    if (file_count(folder) > 2) return folder.string();
  return {};
}
