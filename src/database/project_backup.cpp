// Backups, restores and archives of the current project: zip files in the
// project's Backup folder, numbered so that the largest number is the newest.

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/file_utilities.h"
#include "core/format_text.h"
#include "core/html_message.h"
#include "core/message_boxes.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/service_slots.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/dict_data.h"
#include "database/dm.h"
#include "database/global_obj.h"
#include "database/new_project_wizard.h"
#include "platform/db/db_connection.h"
#include "platform/mem_ini_file.h"
#include "platform/zip_archive.h"

namespace fs = std::filesystem;

namespace {

TExchangeExport exchange_export = nullptr;
TChooseBackupDialog choose_backup_dialog = nullptr;
TArchivePasswordPrompt archive_password_prompt = nullptr;
[[maybe_unused]] const bool exchange_export_slot = Register_Service_Slot(
    {"Exchange_Export", true, [] { return exchange_export != nullptr; }, "the block exchange export"});
[[maybe_unused]] const bool choose_backup_dialog_slot =
    Register_Window_Slot("Choose_Backup_Dialog", [] { return choose_backup_dialog != nullptr; });
[[maybe_unused]] const bool archive_password_prompt_slot =
    Register_Window_Slot("Archive_Password_Prompt", [] { return archive_password_prompt != nullptr; });

std::string lower_case(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool ends_with_ignoring_case(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && lower_case(text.substr(text.size() - tail.size())) == lower_case(tail);
}

bool embedded_project() { return dm && TProviderSupp::Get_ProviderType(dm->ConnectionString()) == ptAccess; }

// The settings files of a System folder: every "*Menus.ini", in any case,
// since each user prefix has its own.
void add_settings_files(const std::string& folder, std::vector<platform::TZipSource>& sources) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& item : fs::directory_iterator(folder + "/System", error)) {
    const std::string name = item.path().filename().string();
    if (item.is_regular_file(error) && ends_with_ignoring_case(name, "Menus.ini")) names.push_back(name);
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

// Copies one restored file over its place, keeping the file's time.
void restore_copy(const std::string& source, const std::string& target, const std::string& name) {
  auto fail = [&name](const std::string& reason, int code) {
    throw EOvError(Format_Text("Restore failed with file: %s\r\n%s (%d)", name, reason, code));
  };
  std::error_code error;
  if (!fs::is_regular_file(source, error)) fail("Error in open of source.", -3);
  fs::copy_file(source, target, fs::copy_options::overwrite_existing, error);
  if (error) fail("Error in creation of destination.", -1);
  const auto time = fs::last_write_time(source, error);
  if (!error) fs::last_write_time(target, time, error);
  if (error) fail("Error setting date/time of destination.", -4);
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
  switch (Show_Message_Request(question)) {
    case TMessageAnswer::Yes:
      return 6;
    case TMessageAnswer::No:
      return 7;
    default:
      return 2;
  }
}

int TGlobalObj::BackupDatabase(bool ask) {
  const int answer = Ask_Backup(ask);
  if (answer != 6) return answer;
  Zardoz_Show_Line("Backing up Orvane.");
  const bool embedded = embedded_project();
  std::string database_copy;
  try {
    const std::string backup = backup_folder();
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
        database_copy.clear();
        Zardoz_Close();
        return answer;
      }
      sources.push_back({project() + Project_Database_Extension, database_copy});
    }
    const std::string zip_name = Make_Backup_File_Name(backup + "/" + project() + ".zip");
    try {
      platform::Write_Zip(zip_name, sources, std::string(), zip_callbacks(*this, total_size(sources), false));
      if (embedded)
        Html_Information("<p>A backup was saved as : </p><br><p><b>" + zip_name + "</b></p>");
      else
        Html_Information("<p>Orvane data dictionary and settings were backed up and saved as : </p><br><p><b>" +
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
      Zardoz_Information("\r\nA backup was saved as : \r\n" + zip_name);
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
        throw EOvError(
            "The borehole data export, which writes the archive's exchange file, is not available yet in "
            "this build.");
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
      Zardoz_Warning("Archive operation aborted");
      Remove_File(archive_text);
      Zardoz_Close();
      return;
    }
    Zardoz_Show_Line("Compressing Orvane archive.");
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
    if (Zardoz_Confirm("Do you want to password protect the archive?")) {
      if (!archive_password_prompt)
        throw EOvError("The password prompt is not available yet in this build; the archive was not written.");
      if (!archive_password_prompt(password) || password.empty())
        throw EOvError("No password was given; the archive was not written.");
    }
    const std::string zip_name = Make_Backup_File_Name(backup_folder() + "/Archive.zip");
    try {
      if (platform::Write_Zip(zip_name, sources, password, zip_callbacks(*this, total_size(sources), true)))
        Zardoz_Information("\r\nAn archive was saved as : \r\n" + zip_name);
      else
        Zardoz_Warning("Archive operation aborted");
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
  const std::string prefix = lower_case(project());
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& item : fs::directory_iterator(backup, error)) {
    const std::string name = item.path().filename().string();
    const std::string lower = lower_case(name);
    if (item.is_regular_file(error) && lower.rfind(prefix, 0) == 0 && ends_with_ignoring_case(name, ".zip"))
      names.push_back(name);
  }
  // By name, as the desktop lists them: the largest number comes last.
  std::sort(names.begin(), names.end());
  if (names.empty()) {
    Zardoz_Information("There are no Backups to restore.");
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
  if (Show_Message_Request(question) == TMessageAnswer::Yes) BackupDatabase(false);

  Zardoz_Show_Line("Restoring Orvane database from " + zip_file + ".");
  std::unique_ptr<platform::TZipReader> reader;
  try {
    reader = std::make_unique<platform::TZipReader>(zip_file);
  } catch (const std::exception& error) {
    Zardoz_Error_Fmt("Zip Compression Error: \r\n%s", error.what());
    return false;
  }
  // Everything is checked before anything is closed or written, so that a
  // refused backup leaves the project as it was.
  for (const platform::TZipEntry& entry : reader->Entries())
    if (entry_leaves_project(entry.Name)) {
      Zardoz_Error("The backup \"" + zip_file + "\" holds the entry \"" + entry.Name +
                   "\", which lies outside the project folder. Nothing was restored.");
      return false;
    }

  // The project's own System folder, also while the dictionary open is the
  // program's master copy: a restore never writes outside the project.
  const std::string dictionary = dictionary_folder();
  const std::string backup = backup_folder();
  dm->CloseDatabase();
  dmDict->CloseDictionary();
  std::string settings_file;
  if (Project_INI) {
    Project_INI->UpdateFile();
    settings_file = Project_INI->FileName().string();
    Project_INI.reset();
  }
  zNegProg = true;
  bool restored = false;
  try {
    std::vector<std::size_t> extracted;
    std::uint64_t total = 0;
    for (const platform::TZipEntry& entry : reader->Entries()) total += entry.Size;
    zip_callbacks(*this, total, false);
    try {
      for (std::size_t i = 0; i < reader->Entries().size(); ++i) {
        const std::string name = entry_file_name(reader->Entries()[i].Name);
        if (reader->Entries()[i].Directory || name.empty()) continue;
        reader->Extract(i, backup + "/" + name);
        extracted.push_back(i);
        Zardoz_Progress(static_cast<double>(extracted.size()), static_cast<double>(reader->Entries().size()));
      }
    } catch (const platform::EZipError& error) {
      Zardoz_Error_Fmt("Zip Compression Error: \r\n%s", error.what());
      extracted.clear();
      throw;
    }
    for (const std::size_t i : extracted) {
      const std::string name = entry_file_name(reader->Entries()[i].Name);
      Zardoz_Show_Line("Copying the file: " + name);
      const std::string source = backup + "/" + name;
      std::string target;
      if (ends_with_ignoring_case(name, ".xml") || ends_with_ignoring_case(name, ".ini"))
        target = dictionary + "/" + name;
      else if (ends_with_ignoring_case(name, Project_Database_Extension))
        target = ProjectDB();
      if (target.empty()) continue;
      restore_copy(source, target, name);
      Remove_File(source);
    }
    restored = true;
  } catch (const platform::EZipError&) {
    // Shown above.
  } catch (const std::exception& error) {
    Zardoz_Error(error.what());
  }
  Reopen_After_Restore(settings_file);
  return restored;
}

void TGlobalObj::Reopen_After_Restore(const std::string& settings_file) {
  try {
    if (!settings_file.empty()) Project_INI = std::make_unique<platform::TMemIniFile>(settings_file);
    const std::string dictionary = dictionary_folder();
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
  }
  zNegProg = false;
  Zardoz_Close();
}
