// Backups, restores and archives of the current project: zip files in the
// project's Backup folder, numbered so that the largest number is the newest.

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <pugixml.hpp>
#include <string>
#include <system_error>
#include <utility>

#include "core/db/db_connection.h"
#include "core/file_utilities.h"
#include "core/format_text.h"
#include "core/html_message.h"
#include "core/message_boxes.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/run_messages.h"
#include "core/service_slots.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/dict_data.h"
#include "database/dm.h"
#include "database/global_obj.h"
#include "database/new_project_wizard.h"
#include "database/project_questions.h"
#include "platform/mem_ini_file.h"
#include "platform/zip_archive.h"

namespace fs = std::filesystem;

namespace {

TExchangeExport exchange_export = nullptr;
TChooseBackupDialog choose_backup_dialog = nullptr;
TArchivePasswordPrompt archive_password_prompt = nullptr;
[[maybe_unused]] const bool exchange_export_slot = Register_Service_Slot(
    {"Exchange_Export", true, [] { return exchange_export != nullptr; }, ""});
[[maybe_unused]] const bool choose_backup_dialog_slot =
    Register_Window_Slot("Choose_Backup_Dialog", [] { return choose_backup_dialog != nullptr; });
[[maybe_unused]] const bool archive_password_prompt_slot =
    Register_Window_Slot("Archive_Password_Prompt", [] { return archive_password_prompt != nullptr; });

bool embedded_project() { return dm && TProviderSupp::Get_ProviderType(dm->ConnectionString()) == ptAccess; }

// The settings files of a System folder: every "*Menus.ini", in any case,
// since each user prefix has its own.
void add_settings_files(const std::string& folder, std::vector<platform::TZipSource>& sources) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& item : fs::directory_iterator(folder + "/System", error)) {
    const std::string name = item.path().filename().string();
    if (item.is_regular_file(error) && Ends_With_Ignoring_Case(name, "Menus.ini")) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) sources.push_back({"System/" + name, folder + "/System/" + name});
}

void add_dictionary_files(std::vector<platform::TZipSource>& sources) {
  std::vector<std::string> files;
  dmDict->GetCdFilenames(&files);
  for (const std::string& file : files) sources.push_back({"System/" + fs::path(file).filename().string(), file});
}

std::uint64_t total_size(const std::vector<platform::TZipSource>& sources) {
  std::uint64_t total = 0;
  std::error_code error;
  for (const auto& source : sources) {
    const auto size = fs::file_size(source.File_Name, error);
    if (!error) total += size;
  }
  return total;
}

// The zip progress: the total announced first, then the gauge follows the
// share written; a restore keeps the gauge running instead of clearing it.
platform::TZipCallbacks zip_callbacks(TGlobalObj& project, std::uint64_t total, bool cancellable) {
  project.zTotalSize2 = static_cast<std::int64_t>(total);
  project.zTotalProgress2 = 0;
  if (project.zNegProg)
    Zardoz_Progress(100, 100);
  else
    Zardoz_Clear();
  platform::TZipCallbacks callbacks;
  callbacks.Progress = [&project](double fraction) {
    project.zTotalProgress2 = static_cast<std::int64_t>(fraction * static_cast<double>(project.zTotalSize2));
    Zardoz_Progress(fraction * 100.0, 100.0);
  };
  if (cancellable) callbacks.Cancelled = [] { return Zardoz_Cancelled.load(); };
  return callbacks;
}

// A consistent, compacted copy of the open embedded database. The live file
// is not moved away for this: a failure then cannot leave the project
// without its database.
void compacted_copy(const std::string& target) {
  std::error_code error;
  fs::remove(target, error);
  if (!dm->Connected()) dm->OpenDatabase();
  dm->ADOConnection1.Execute("VACUUM INTO :file", {{"file", TDbValue::Text(target)}});
}

// An entry whose name is absolute or climbs out of its folder would write
// outside the project; such a backup is not restored at all.
bool entry_leaves_project(const std::string& name) {
  if (name.empty()) return false;
  if (name.front() == '/' || name.front() == '\\') return true;
  if (name.size() >= 2 && name[1] == ':') return true;
  std::string part;
  for (std::size_t i = 0; i <= name.size(); ++i) {
    if (i == name.size() || name[i] == '/' || name[i] == '\\') {
      if (part == "..") return true;
      part.clear();
    } else {
      part += name[i];
    }
  }
  return false;
}

std::string entry_file_name(const std::string& name) {
  const auto separator = name.find_last_of("/\\");
  return separator == std::string::npos ? name : name.substr(separator + 1);
}

// The folders of an entry name, "" for an entry at the root.
std::string entry_folder(const std::string& name) {
  const auto separator = name.find_last_of("/\\");
  return separator == std::string::npos ? std::string() : name.substr(0, separator);
}

// One file of a backup on its way into the project: extracted beside the
// file it replaces, checked, and only then put in its place, the replaced
// file kept aside until the project has opened again.
struct TRestoreFile {
  std::size_t index = 0;
  std::string name;    // the entry's name, for messages
  std::string target;  // the file it becomes
  std::string staged;  // the extracted copy
  std::string saved;   // the replaced file, moved aside
  bool swapped = false;
  bool had_target = false;
  bool into_project = true;  // false: ignored
  int claim = 0;             // 0 for an entry in its own folder, 1 for one elsewhere
};

std::string beside(const std::string& file, const std::string& tag) {
  const fs::path path(file);
  return (path.parent_path() / ("." + path.filename().string() + "." + tag + "-" + std::to_string(::getpid())))
      .string();
}

// Where each entry goes. Dictionary and settings files (".xml", ".ini") go to
// the dictionary folder and the database to the project's database file. When
// two entries name one file, the one in its own folder (System, or the root
// for the database; older backups hold everything at the root) wins and the
// other is ignored; two equal claims refuse the backup. Entries that a backup
// of the program never holds are ignored too: extracting them anywhere would
// let a hand-made zip replace files beside the project, another backup among
// them. Their names go to `ignored`. Empty, or the reason for refusing.
std::string plan_restore(const platform::TZipReader& reader, const std::string& dictionary, const std::string& database,
                         std::vector<TRestoreFile>& files, std::vector<std::string>& ignored) {
  std::map<std::string, std::size_t> by_target;
  for (std::size_t i = 0; i < reader.Entries().size(); ++i) {
    const platform::TZipEntry& entry = reader.Entries()[i];
    const std::string name = entry_file_name(entry.Name);
    if (entry.Directory || name.empty()) continue;
    const std::string folder = Lower_Case(entry_folder(entry.Name));
    TRestoreFile file;
    file.index = i;
    file.name = entry.Name;
    if (Ends_With_Ignoring_Case(name, ".xml") || Ends_With_Ignoring_Case(name, ".ini")) {
      file.target = dictionary + "/" + name;
      file.claim = folder == "system" || folder.empty() ? 0 : 1;
    } else if (!database.empty() && Ends_With_Ignoring_Case(name, Project_Database_Extension)) {
      file.target = database;
      file.claim = folder.empty() ? 0 : 1;
    } else {
      file.into_project = false;
    }
    if (file.into_project) {
      const std::string key = Lower_Case(file.target);
      const auto found = by_target.find(key);
      if (found != by_target.end()) {
        TRestoreFile& other = files[found->second];
        if (other.claim == file.claim)
          return "The backup holds two entries for the file " + name + " (\"" + other.name + "\" and \"" + entry.Name +
                 "\").";
        TRestoreFile& loser = other.claim < file.claim ? file : other;
        loser.into_project = false;
        if (&loser == &other) {
          by_target.erase(found);
          by_target[key] = files.size();
        }
      } else {
        by_target[key] = files.size();
      }
    }
    files.push_back(file);
  }
  for (const TRestoreFile& file : files)
    if (!file.into_project) ignored.push_back(file.name);
  std::erase_if(files, [](const TRestoreFile& file) { return !file.into_project; });
  return {};
}

// Extracts every entry beside its place and checks what the project will
// open: a database must pass the engine's integrity check and a dictionary
// file must be well-formed XML. Empty, or the reason (the extracted copies
// are then removed by the caller).
std::string stage_restore(const platform::TZipReader& reader, std::vector<TRestoreFile>& files) {
  std::size_t done = 0;
  for (TRestoreFile& file : files) {
    std::error_code error;
    fs::create_directories(fs::path(file.target).parent_path(), error);
    file.staged = beside(file.target, "restore");
    try {
      reader.Extract(file.index, file.staged);
    } catch (const platform::EZipError& failure) {
      return std::string("Zip Compression Error: \r\n") + failure.what();
    }
    if (Ends_With_Ignoring_Case(file.target, Project_Database_Extension)) {
      const std::string problem = Check_Embedded_Database_File(file.staged);
      if (!problem.empty()) return "The database \"" + file.name + "\" of the backup is damaged: " + problem;
    } else if (Ends_With_Ignoring_Case(file.target, ".xml")) {
      pugi::xml_document document;
      const pugi::xml_parse_result parsed = document.load_file(file.staged.c_str());
      if (!parsed) return "The dictionary file \"" + file.name + "\" of the backup is damaged: " + parsed.description();
    }
    Zardoz_Progress(static_cast<double>(++done), static_cast<double>(files.size()));
  }
  return {};
}

void remove_staged(const std::vector<TRestoreFile>& files) {
  for (const TRestoreFile& file : files)
    if (!file.staged.empty() && !file.swapped) Remove_File(file.staged);
}

// Puts each extracted file in its place, the replaced one kept aside. A
// failure raises "Restore failed with file: ..." after the caller's roll-back
// has what it needs.
void swap_restore(std::vector<TRestoreFile>& files) {
  for (TRestoreFile& file : files) {
    Zardoz_Show_Line("Copying the file: " + entry_file_name(file.name));
    std::error_code error;
    file.had_target = fs::exists(file.target, error);
    if (file.had_target) {
      file.saved = beside(file.target, "before-restore");
      fs::rename(file.target, file.saved, error);
      if (error)
        throw EOvError(Format_Text("Restore failed with file: %s\r\n%s (%d)", entry_file_name(file.name),
                                   "Error in creation of destination. " + error.message(), -1));
    }
    fs::rename(file.staged, file.target, error);
    if (error) {
      std::error_code ignored;
      if (file.had_target) fs::rename(file.saved, file.target, ignored);
      throw EOvError(Format_Text("Restore failed with file: %s\r\n%s (%d)", entry_file_name(file.name),
                                 "Error in creation of destination. " + error.message(), -1));
    }
    file.swapped = true;
  }
}

// Puts back every file the restore replaced.
void roll_back_restore(std::vector<TRestoreFile>& files) {
  for (auto it = files.rbegin(); it != files.rend(); ++it) {
    if (!it->swapped) continue;
    std::error_code error;
    if (it->had_target)
      fs::rename(it->saved, it->target, error);
    else
      fs::remove(it->target, error);
    if (error)
      Zardoz_Error("Unable to put back " + it->target + ": " + error.message() + ". Its previous version is " +
                   it->saved + ".");
    it->swapped = false;
  }
}

// A journal beside the database means another program is writing to it, or
// one ended in the middle of a write: the engine would apply that journal to
// the restored file and damage it.
bool database_journal_present(const std::string& database) {
  std::error_code error;
  return !database.empty() && (fs::exists(database + "-journal", error) || fs::exists(database + "-wal", error));
}

// A backup name split into its stem and the number before ".zip" (-1
// without one), for ordering the backups by number.
std::pair<std::string, long long> backup_name_parts(const std::string& name) {
  std::string stem = Lower_Case(name);
  if (Ends_With_Ignoring_Case(stem, ".zip")) stem.resize(stem.size() - 4);
  std::size_t digits = stem.size();
  while (digits > 0 && stem[digits - 1] >= '0' && stem[digits - 1] <= '9') --digits;
  long long number = -1;
  if (digits < stem.size() && stem.size() - digits <= 18) number = std::stoll(stem.substr(digits));
  stem.resize(digits);
  return {stem, number};
}

bool backup_name_before(const std::string& a, const std::string& b) {
  const auto first = backup_name_parts(a), second = backup_name_parts(b);
  if (first != second) return first < second;
  return a < b;
}

}  // namespace

void Set_Exchange_Export(TExchangeExport exporter) { exchange_export = exporter; }
void Set_Choose_Backup_Dialog(TChooseBackupDialog dialog) { choose_backup_dialog = dialog; }
void Set_Archive_Password_Prompt(TArchivePasswordPrompt prompt) { archive_password_prompt = prompt; }

int TGlobalObj::Ask_Backup(bool ask) {
  if (!ask) return 6;
  if (DNA && DNA->Batch_Mode()) return 7;
  TMessageRequest question;
  question.kind = TMessageKind::Question;
  question.title = "Backup?";
  question.text = embedded_project() ? "Before beginning this operation would you like to backup your database?"
                                     : "Before beginning this operation would you like to backup your settings?\r\n"
                                       "Database backups are done through the database server.";
  question.yes_no = true;
  question.with_cancel = true;
  question.default_answer = TMessageAnswer::Yes;
  switch (Project_Question_Answer(question)) {
    case TMessageAnswer::Yes:
      return 6;
    case TMessageAnswer::No:
      return 7;
    default:
      return 2;
  }
}

int TGlobalObj::BackupDatabase(bool ask, std::string* written) {
  if (written) written->clear();
  const int answer = Ask_Backup(ask);
  if (answer != 6) return answer;
  Zardoz_Show_Line("Backing up Orvane.");
  const bool embedded = embedded_project();
  std::string database_copy;
  try {
    const std::string backup = backup_folder();
    // The settings are changed in memory; the backup holds them as they are now.
    if (Project_INI) Project_INI->UpdateFile();
    std::vector<platform::TZipSource> sources;
    add_dictionary_files(sources);
    add_settings_files(fProjectFolder, sources);
    if (embedded) {
      database_copy = backup + "/" + project() + Project_Database_Extension;
      try {
        compacted_copy(database_copy);
      } catch (const std::exception& error) {
        Zardoz_Error(std::string("Unable to create the backup file. Make sure the database is not open by some other "
                                 "application\r\n") +
                     error.what());
        // A copy that stopped part way (a full disk) is no database: it must
        // not stay in the Backup folder beside the backups.
        Remove_File(database_copy);
        database_copy.clear();
        Zardoz_Close();
        return answer;
      }
      sources.push_back({project() + Project_Database_Extension, database_copy});
    }
    const std::string zip_name = Make_Backup_File_Name(backup + "/" + project() + ".zip");
    try {
      platform::Write_Zip(zip_name, sources, std::string(), zip_callbacks(*this, total_size(sources), false));
      if (written) *written = zip_name;
      if (embedded)
        Report_Run_Html_Information("<p>A backup was saved as : </p><br><p><b>" + zip_name + "</b></p>");
      else
        Report_Run_Html_Information("<p>Orvane data dictionary and settings were backed up and saved as : </p><br><p><b>" +
                         zip_name + "</b></p><p>The database must be backed up through the database server.</p>");
    } catch (const platform::EZipError& error) {
      Zardoz_Error_Fmt("Zip Compression Error: \r\n%s\r\n -- Unable to create the backup zip file. --", error.what());
    }
  } catch (const std::exception& error) {
    Zardoz_Error(std::string(error.what()) + " - unable to create the backup zip file.");
  }
  if (!database_copy.empty()) Remove_File(database_copy);
  Zardoz_Show_Line("Done backing up Orvane.");
  Zardoz_Close();
  return answer;
}

int TGlobalObj::BackupDatabase(const std::string& folder, bool ask) {
  const int answer = Ask_Backup(ask);
  if (answer != 6) return answer;
  Zardoz_Show_Line("Backing up Orvane.");
  std::string plain = folder;
  while (plain.size() > 1 && plain.back() == '/') plain.pop_back();
  try {
    const std::string backup = plain + "/Backup";
    std::error_code error;
    fs::create_directories(backup, error);
    Zardoz_Show_Line("Compressing Orvane backup.");
    std::vector<std::string> tables;
    dmDict->GetCdTableNames(tables);
    std::vector<platform::TZipSource> sources;
    const std::string name = Folder_Name_Only(plain);
    // Files the folder does not have are left out.
    auto add_if_present = [&](const std::string& entry) {
      if (fs::is_regular_file(plain + "/" + entry, error)) sources.push_back({entry, plain + "/" + entry});
    };
    for (const std::string& table : tables) add_if_present("System/" + table + ".xml");
    add_settings_files(plain, sources);
    add_if_present(name + Project_Database_Extension);
    add_if_present("System/junk.ini");
    const std::string zip_name = Make_Backup_File_Name(backup + "/" + name + ".zip");
    try {
      platform::Write_Zip(zip_name, sources, std::string(), zip_callbacks(*this, total_size(sources), false));
      Report_Run_Note("\r\nA backup was saved as : \r\n" + zip_name);
    } catch (const platform::EZipError& zip_error) {
      Zardoz_Error_Fmt("Zip Compression Error: \r\n%s\r\n -- Unable to create the backup zip file. --",
                       zip_error.what());
    }
  } catch (const std::exception& failure) {
    Zardoz_Error(std::string(failure.what()) + " - unable to create the backup zip file.");
  }
  Zardoz_Close();
  return answer;
}

void TGlobalObj::ArchiveDatabase() {
  Zardoz_Show_Line("Archiving Orvane.");
  std::string archive_text, global_copy;
  try {
    const std::string backup = backup_folder();
    archive_text = backup + "/Archive.txt";
    global_copy = backup + "/GlobalSettings.ini";
    const char* const section = "BM_EXCHANGE";
    SetVarInt(section, "EXPORT_ALL_LOGS", 3);
    SetVarBool(section, "EXPORT_TO_ONE_FILE", true);
    SetVarBool(section, "INCLUDE_XYZ", false);
    for (const char* name : {"INCLUDE_COLUMN_TITLES",
                             "INCLUDE_PROJECT_DIMENSIONS",
                             "INCLUDE_AQUIFER_UNITS",
                             "INCLUDE_BITMAP_UNITS",
                             "INCLUDE_LITHOLOGY_TABLE",
                             "INCLUDE_STRAT_UNITS",
                             "INCLUDE_WELLCONST_UNITS",
                             "INCLUDE_IDAT_TITLES",
                             "INCLUDE_ITXT_TITLES",
                             "INCLUDE_TDAT_TITLES",
                             "INCLUDE_PDAT_TITLES",
                             "INCLUDE_PTXT_TITLES",
                             "INCLUDE_LOCATIONS",
                             "INCLUDE_ORIENTATIONS",
                             "INCLUDE_LITHOLOGY",
                             "INCLUDE_STRATIGRAPHY",
                             "INCLUDE_WELLCONSTRUCTION",
                             "INCLUDE_IDAT",
                             "INCLUDE_ITXT",
                             "INCLUDE_TDAT",
                             "INCLUDE_PDAT",
                             "INCLUDE_PTXT",
                             "INCLUDE_FRACTURES",
                             "INCLUDE_COLORS",
                             "INCLUDE_VECTORS",
                             "INCLUDE_AQUIFERS",
                             "INCLUDE_SYMBOLS",
                             "INCLUDE_PATTERNS",
                             "INCLUDE_BITMAPS",
                             "INCLUDE_COMMENTS",
                             "INCLUDE_MISC_TABLES"})
      SetVarBool(section, name, true);
    SetVarBool(section, "EDIT_FILE", false);
    SetVarFileName(section, "REPORT_NAME", archive_text);

    dm->CloseDatabase();
    try {
      if (!exchange_export)
        throw EOvError("The borehole data export, which writes the archive's exchange file, is not installed.");
      exchange_export();
    } catch (...) {
      dm->OpenDatabase();
      throw;
    }
    // Opening the database closes the progress window, which forgets a
    // cancel given during the export.
    const bool cancelled = Zardoz_Cancelled;
    dm->OpenDatabase();

    if (cancelled) {
      Report_Run_Warning("Archive operation aborted");
      Remove_File(archive_text);
      Zardoz_Close();
      return;
    }
    Zardoz_Show_Line("Compressing Orvane archive.");
    if (Project_INI) Project_INI->UpdateFile();
    std::vector<platform::TZipSource> sources;
    add_dictionary_files(sources);
    add_settings_files(fProjectFolder, sources);
    if (DNA && DNA->Global_INI) {
      DNA->Global_INI->UpdateFile();
      Copy_File_Checked(DNA->Global_INI->FileName().string(), global_copy);
      sources.push_back({"Backup/GlobalSettings.ini", global_copy});
    }
    sources.push_back({"Backup/Archive.txt", archive_text});

    std::string password;
    TMessageRequest protect;
    protect.kind = TMessageKind::Question;
    protect.text = "Do you want to password protect the archive?";
    protect.yes_no = true;
    protect.default_answer = TMessageAnswer::No;
    if (Project_Question_Answer(protect) == TMessageAnswer::Yes) {
      if (!archive_password_prompt)
        throw EOvError("The password prompt is not available yet in this build; the archive was not written.");
      if (!archive_password_prompt(password) || password.empty())
        throw EOvError("No password was given; the archive was not written.");
    }
    const std::string zip_name = Make_Backup_File_Name(backup_folder() + "/Archive.zip");
    try {
      if (platform::Write_Zip(zip_name, sources, password, zip_callbacks(*this, total_size(sources), true)))
        Report_Run_Note("\r\nAn archive was saved as : \r\n" + zip_name);
      else
        Report_Run_Warning("Archive operation aborted");
    } catch (const platform::EZipError& error) {
      Zardoz_Error_Fmt("Zip Compression Error: \r\n%s\r\n -- Unable to create the archive zip file. --", error.what());
    }
  } catch (const std::exception& error) {
    Zardoz_Error(std::string(error.what()) + " - unable to create the archive zip file.");
  }
  if (!archive_text.empty()) Remove_File(archive_text);
  if (!global_copy.empty()) Remove_File(global_copy);
  Zardoz_Close();
}

std::string TGlobalObj::Choose_Backup_File() {
  const std::string backup = backup_folder();
  const std::string prefix = Lower_Case(project());
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& item : fs::directory_iterator(backup, error)) {
    const std::string name = item.path().filename().string();
    const std::string lower = Lower_Case(name);
    if (item.is_regular_file(error) && lower.rfind(prefix, 0) == 0 && Ends_With_Ignoring_Case(name, ".zip"))
      names.push_back(name);
  }
  // The largest number comes last, so that the dialog preselects the newest:
  // by number, not by text, since Model1000.zip follows Model999.zip.
  std::sort(names.begin(), names.end(), backup_name_before);
  if (names.empty()) {
    Report_Run_Note("There are no Backups to restore.");
    return {};
  }
  if (!choose_backup_dialog) {
    Zardoz_Error("Choosing a backup to restore is not available yet in this build.");
    return {};
  }
  std::string chosen;
  if (!choose_backup_dialog(names, chosen) || chosen.empty()) return {};
  return backup + "/" + chosen;
}

void TGlobalObj::RestoreDatabase() {
  const std::string zip_file = Choose_Backup_File();
  if (!zip_file.empty()) RestoreDatabase(zip_file);
}

bool TGlobalObj::RestoreDatabase(const std::string& zip_file) {
  TMessageRequest question;
  question.kind = TMessageKind::Question;
  question.title = "Database Restore";
  question.text =
      "Would you like to save a copy of the current files before replacing them with the contents of: \r\n" +
      fs::path(zip_file).filename().string();
  question.yes_no = true;
  question.default_answer = TMessageAnswer::No;
  if (Project_Question_Answer(question) == TMessageAnswer::Yes) BackupDatabase(false);

  Zardoz_Show_Line("Restoring Orvane database from " + zip_file + ".");
  std::unique_ptr<platform::TZipReader> reader;
  try {
    reader = std::make_unique<platform::TZipReader>(zip_file);
  } catch (const std::exception& error) {
    Zardoz_Error_Fmt("Zip Compression Error: \r\n%s", error.what());
    return false;
  }
  // Everything is checked before anything is closed or replaced, so that a
  // refused or damaged backup leaves the project as it was.
  for (const platform::TZipEntry& entry : reader->Entries())
    if (entry_leaves_project(entry.Name)) {
      Zardoz_Error("The backup \"" + zip_file + "\" holds the entry \"" + entry.Name +
                   "\", which lies outside the project folder. Nothing was restored.");
      return false;
    }

  // The project's own System folder, also while the dictionary open is the
  // program's master copy: a restore never writes outside the project.
  const std::string dictionary = dictionary_folder();
  const std::string database = embedded_project() ? ProjectDB() : std::string();
  std::vector<TRestoreFile> files;
  std::vector<std::string> ignored;
  std::string problem;
  try {
    problem = plan_restore(*reader, dictionary, database, files, ignored);
  } catch (const std::exception& error) {
    problem = error.what();
  }
  if (problem.empty() && !ignored.empty()) {
    std::string names;
    for (const std::string& name : ignored) names += (names.empty() ? "\"" : ", \"") + name + "\"";
    Report_Run_Warning("The backup \"" + fs::path(zip_file).filename().string() +
                       "\" holds entries that are not part of a project backup; they were not restored: " + names +
                       ".");
  }
  zNegProg = true;
  if (problem.empty()) {
    std::uint64_t total = 0;
    for (const TRestoreFile& file : files) total += reader->Entries()[file.index].Size;
    zip_callbacks(*this, total, false);
    problem = stage_restore(*reader, files);
  }
  if (problem.empty()) {
    dm->CloseDatabase();
    if (database_journal_present(database))
      problem = "The project database is in use by another program, or was left in the middle of a change.";
  }
  if (!problem.empty()) {
    remove_staged(files);
    Zardoz_Error(problem + "\r\nNothing was restored.");
    if (!dm->Connected()) {
      try {
        dm->OpenDatabase();
      } catch (const std::exception& error) {
        Zardoz_Error(error.what());
      }
    }
    zNegProg = false;
    Zardoz_Close();
    return false;
  }

  dmDict->CloseDictionary();
  std::string settings_file;
  if (Project_INI) {
    Project_INI->UpdateFile();
    settings_file = Project_INI->FileName().string();
    Project_INI.reset();
  }
  bool restored = false;
  try {
    swap_restore(files);
    restored = true;
  } catch (const std::exception& error) {
    Zardoz_Error(error.what());
    roll_back_restore(files);
  }
  if (!Reopen_After_Restore(settings_file) && restored) {
    // What the backup held does not open: the project gets its own files back.
    Zardoz_Error("The restored project could not be opened. The files it replaced were put back.");
    dm->CloseDatabase();
    dmDict->CloseDictionary();
    Project_INI.reset();
    roll_back_restore(files);
    restored = false;
    Reopen_After_Restore(settings_file);
  }
  remove_staged(files);
  for (const TRestoreFile& file : files)
    if (restored && file.had_target) Remove_File(file.saved);
  zNegProg = false;
  Zardoz_Close();
  return restored;
}

bool TGlobalObj::Reopen_After_Restore(const std::string& settings_file) {
  const std::string dictionary = dictionary_folder();
  try {
    if (!settings_file.empty()) Project_INI = std::make_unique<platform::TMemIniFile>(settings_file);
    if (!dmDict->TestDictionaryUpgrade(dictionary)) {
      IDictionaryUpgrade* upgrade = Dictionary_Upgrade();
      if (!upgrade)
        throw EOvError(
            "The restored data dictionary is of a previous version, and upgrading it is not available yet "
            "in this build.");
      upgrade->FixTablesForUnicode(*dmDict, dictionary, dmDict->Config_Folder);
    }
    dmDict->OpenDictionary(dictionary);
    dm->OpenDatabase();
  } catch (const std::exception& error) {
    Zardoz_Error(error.what());
    return false;
  }
  // The dictionary falls back on the program's master copy when the
  // project's own does not open; for a restore that is a failure.
  return fs::path(dmDict->CurrentPath()) == fs::path(dictionary + "/") && dm->Connected();
}
