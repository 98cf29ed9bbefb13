#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/errors/ov_error.h"

class TDbConnection;
struct TNewProjectChoices;

// A project change refused or abandoned for a reason the user should read;
// the previous project is put back.
class EChangeFolderError : public EOvError {
 public:
  using EOvError::EOvError;
};

// The text written to project_folder to start a new project in the wizard.
inline constexpr const char* Prompt_For_Source = "Prompt for Source";
// The data version this program requires of a project's database and dictionary.
inline constexpr int Required_Data_Version = 31;

// The current project. The program always works inside one project folder:
// its database (an SQLite file named after the folder, or a server database
// that the project settings name), its data dictionary in System/, its
// settings file System/Menus.Ini and every output. Writing the project
// folder is the only way the program changes project: the database module
// (dm) and the dictionary module (dmDict) are closed, the folder is made a
// usable project (its dictionary and database created when missing), and
// everything is opened again; when any step fails the previous project is
// put back. Backups, restores and archives of the project are made here too.
//
// Paths are native ("/" between folders); the project folder is kept without
// a trailing "/".
class TGlobalObj {
 public:
  // Registers the project folder as the program's (core/project_file_names.h).
  TGlobalObj();
  ~TGlobalObj();
  TGlobalObj(const TGlobalObj&) = delete;
  TGlobalObj& operator=(const TGlobalObj&) = delete;

  // The zip progress of a backup or restore.
  std::int64_t zTotalSize2 = 0;
  std::int64_t zTotalProgress2 = 0;
  bool zNegProg = false;

  // The database login remembered while the program runs (never stored).
  std::string UserId;
  std::string Password;
  bool UseLoginDlg = false;

  // --- The project ---------------------------------------------------------------------
  // The folder's last component.
  std::string project() const;
  const std::string& project_folder() const { return fProjectFolder; }
  // Changes project (see the class comment); the folder "Prompt for Source"
  // (any case) starts the New Project wizard. True when the new project is
  // open; false when the folder was refused or the previous project was put
  // back (the reason has been shown).
  bool Set_project_folder(const std::string& value);
  // <folder>/System
  std::string dictionary_folder() const;
  // <folder>/<name>.sqlite: the project's embedded database file.
  std::string ProjectDB() const;
  // <folder>/Backup, created when missing; EOvError "Cannot create Backup
  // folder." when it cannot be.
  std::string backup_folder() const;

  bool CreateNewProject();
  // False, after an HTML error, for a root folder, a folder named System or
  // Backup, or the user-data root itself.
  static bool ValidateFolder(const std::string& folder);
  // Brings an open project whose database or dictionary is older than the
  // required version up to date, or refuses it (EChangeFolderError "Cannot
  // open database" for a database below version 17). An installation older
  // than the data ends the program (EProgramTermination).
  void CheckDatabaseVersion();
  // A connection (owned by the caller) to another project's database, opened
  // when asked, and the connection string its settings name; null when the
  // folder holds no project database (after a warning) or anything fails (the
  // reason goes to the run log).
  std::unique_ptr<TDbConnection> OpenAProject(const std::string& folder, bool open,
                                              std::string* connection_string = nullptr);
  // "Version Info - Program <exe date>, Data <database version>, Dictionary <dictionary version>"
  std::string VersionStr() const;
  std::string Get_Pattern_Table_File() const;
  void Set_Pattern_Table_File(const std::string& file_name);
  static std::string Folder_Name_Only(const std::string& folder);

  // --- Backups, restores and archives ------------------------------------------------------
  // 6 (Yes) without asking when ask is off; 7 (No) in batch mode; otherwise
  // the answer of the "Backup?" question: 6, 7 or 2 (Cancel).
  int Ask_Backup(bool ask);
  // Zips the dictionary, the settings files and (embedded database) a
  // compacted copy of the database into Backup/<project>NNN.zip when the
  // answer is Yes; returns the answer. Callers stop their operation on 2.
  // `written`, when given, receives the zip's name once it was written
  // (empty when the backup failed).
  int BackupDatabase(bool ask, std::string* written = nullptr);
  // The same for a project folder that is not open.
  int BackupDatabase(const std::string& folder, bool ask);
  // Backup/ArchiveNNN.zip: the borehole data as an exchange text file, the
  // dictionary and both settings files.
  void ArchiveDatabase();
  // Restores the backup the user chooses.
  void RestoreDatabase();
  // Restores the project from a backup file, all or nothing: every entry is
  // first checked to stay inside the project (an absolute name or ".."
  // refuses the whole backup), extracted beside its place and checked (the
  // database must pass its integrity check, dictionary files must be
  // well-formed); only then are the dictionary and settings files put into
  // System/ and the database over the project's database, the replaced files
  // kept until the project has opened again. Any failure puts everything
  // back. The dictionary and database are open again in every case. False
  // when nothing was restored (the reason has been shown).
  bool RestoreDatabase(const std::string& zip_file);
  // The backup chosen in the restore dialog, or empty.
  std::string Choose_Backup_File();

 private:
  // The dictionary merged with the master and the database completed, after
  // a backup of the project and in one transaction of the database, with a
  // message that names the backup.
  void Upgrade_Project_Data(int database_version, int dictionary_version);
  std::string fProjectFolder;

  struct TChange;
  void Run_Change(TChange& change);
  void Roll_Back(TChange& change);
  void Run_New_Project_Wizard(TChange& change, const std::string& preset);
  void Upgrade_Previous_Generation(TChange& change);
  void Choose_Connection(TChange& change);
  void Open_Loop(TChange& change);
  void Create_Database(TChange& change);
  void Write_New_Project_Values(const TChange& change);
  void Ask_Connection(TChange& change, const std::string& connection_string);
  std::string Fix_Access_Data_Source(TChange& change, const std::string& connection_string);
  // Opens the settings, dictionary and database again; false when the
  // project's own dictionary or its database did not open.
  bool Reopen_After_Restore(const std::string& settings_file);
};

// The one current-project object, made with the data modules at start-up and
// freed at exit.
extern std::unique_ptr<TGlobalObj> GlobalObj;
