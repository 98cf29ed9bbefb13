/*
 * Switches the running program from one project folder to another and takes the switch back when
 * it fails. Set_project_folder notes the present project in a TChange, closes the database and the
 * dictionary and hands over to Run_Change, which settles the folder, the dictionary in its System
 * subfolder, the settings file and the connection, and then opens or creates the database. The
 * steps share that TChange and the globals Project_INI, UserId, Password, dm and dmDict, so their
 * order matters. An EChangeFolderError is a change given up and is reported as information; other
 * failures are reported as errors. The remaining code upgrades the data version of an open project
 * and opens another project's database without changing to it.
 */
#include "database/global_obj.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/date_time.h"
#include "core/format_text.h"
#include "core/html_message.h"
#include "core/message_boxes.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/run_messages.h"
#include "core/service_slots.h"
#include "core/start_up_checks.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/db_base_data.h"
#include "database/dict_data.h"
#include "database/dm.h"
#include "database/new_project_wizard.h"
#include "database/outfo.h"
#include "database/project_questions.h"
#include "core/db/connection_string.h"
#include "core/db/db_connection.h"
#include "core/db/db_query.h"
#include "platform/atomic_file.h"
#include "platform/folder_lock.h"
#include "platform/mem_ini_file.h"
#include "platform/run_journal.h"

namespace fs = std::filesystem;

std::unique_ptr<TGlobalObj> GlobalObj;

namespace {

// The folder source is a plain function, which cannot carry an object, so the object it reads is
// kept here. Null gives an empty folder.
TGlobalObj* current_object = nullptr;
// This pointer and the two after it stay null until a setter below fills them, so code that uses
// one has to test it first.
INewProjectWizard* new_project_wizard = nullptr;
TConnectionDialog connection_dialog = nullptr;
IDictionaryUpgrade* dictionary_upgrade = nullptr;
// The constants exist for the registration their initialisers perform while the program starts.
// The lambdas read the pointers when they are called, so a window set later is still seen.
[[maybe_unused]] const bool new_project_wizard_slot =
    Register_Window_Slot("New_Project_Wizard", [] { return new_project_wizard != nullptr; });
[[maybe_unused]] const bool connection_dialog_slot =
    Register_Window_Slot("Connection_Dialog", [] { return connection_dialog != nullptr; });
[[maybe_unused]] const bool dictionary_upgrade_slot =
    Register_Batch_Slot("Dictionary_Upgrade", [] { return dictionary_upgrade != nullptr; });

std::string read_current_project_folder() { return current_object ? current_object->project_folder() : std::string(); }

// Takes either kind of separator, and all of them at the end: "/data/Demo//" becomes "/data/Demo".
// The size test keeps a lone "/" from becoming an empty text.
std::string without_trailing_separators(std::string folder) {
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder;
}

// A project database file of 0 bytes (a copy or a disk that failed): not a
// database, and nothing in it to lose.
bool empty_database_file(const std::string& file) {
  std::error_code error;
  // A file that is not there gives false, not true, so callers test for a missing file separately.
  return fs::is_regular_file(file, error) && fs::file_size(file, error) == 0 && !error;
}

bool is_undefined(const std::string& data_source) {
  return data_source.empty() || Texts_Equal(data_source, "UNDEFINED", false);
}

// The embedded database of a project folder: named after the folder.
std::string embedded_database_file(const std::string& folder) {
  // "/data/Demo" gives "/data/Demo/Demo" plus the extension. A folder that is renamed therefore
  // implies another database file.
  return folder + "/" + TGlobalObj::Folder_Name_Only(folder) + Project_Database_Extension;
}

std::string embedded_connection_string(const std::string& database_file) {
  return "Provider=SQLite;Data Source=" + database_file + ";Persist Security Info=False";
}

// The strings for ptSqlServer name PostgreSQL as their provider; database_on_server relies on that
// when it asks pg_database.
std::string server_connection_string(const std::string& catalog, const std::string& server) {
  return "Provider=PostgreSQL;Integrated Security=SSPI;Persist Security Info=False;Initial Catalog=" + catalog +
         ";Data Source=" + server;
}

// The provider of new databases by its caption; the embedded one for a
// caption that names none.
TProviderType provider_of_caption(const std::string& caption) {
  const TProviderType type = Provider_Type_From_Caption(caption);
  // ptUnknown comes back both for a caption nobody knows and for the caption of ptUnknown itself.
  // Only the first becomes the embedded provider; the second stays, and Choose_Connection then
  // asks for a connection.
  if (type == ptUnknown && !Texts_Equal(Trim_Text(caption), ProviderTypeCaptions[ptUnknown], false)) return ptAccess;
  return type;
}

// The server reports a refused login in its own words; a cancelled prompt
// says "login".
bool is_login_error(const std::string& message) {
  std::string lower = message;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  // "password authentication failed" matches the second word. Open_Loop offers to create the
  // database only for messages that match here and gives up on the others.
  return lower.find("login") != std::string::npos || lower.find("authentication") != std::string::npos;
}

std::string catalog_of(const std::string& connection_string) {
  // Either key may name the database; "Initial Catalog" wins when both do.
  std::string catalog = Value_After_Key(connection_string, "Initial Catalog", ';');
  if (catalog.empty()) catalog = Value_After_Key(connection_string, "Database", ';');
  return catalog;
}

// Whether the server of the connection string holds a database of that
// name, asked of the server's maintenance database.
bool database_on_server(const std::string& connection_string, const std::string& catalog) {
  std::string maintenance, without_database;
  // PostgreSQL connects to one database at a time and refuses one that does not exist, so the
  // question cannot be asked through the catalog itself. "Database" is emptied so that it does not
  // name a second one.
  Set_Keyed_Value(connection_string, "Initial Catalog", "postgres", maintenance, ';');
  Set_Keyed_Value(maintenance, "Database", std::string(), without_database, ';');
  TDbConnection server;
  try {
    server.Open(without_database);
  } catch (const std::exception& error) {
    // A server that cannot be reached also counts as not holding the database; the reason goes to
    // the log alone.
    Zardoz_Log_Line(std::string("The database server could not be asked for its databases: ") + error.what());
    return false;
  }
  TDbQuery query(server);
  // Both sides are lowered, so "Demo" finds a database called "demo". The name is a bound value,
  // so quotes in it do no harm to the statement.
  query.SetSQL("SELECT datname FROM pg_database WHERE lower(datname) = lower(:name)");
  query.ParamByName("name").Value = TDbValue::Text(catalog);
  query.Open();
  return !query.Eof();
}

void set_current_directory(const std::string& folder) {
  std::error_code error;
  // The error code keeps this from throwing when the folder is gone; the working directory then
  // stays as it was. Roll_Back calls this outside its try block and depends on that.
  if (!folder.empty()) fs::current_path(folder, error);
}

// The dictionary module's own setting comes first, then the program data folder; the result is
// empty when neither is known.
std::string master_dictionary_folder() {
  return dmDict && !dmDict->Config_Folder.empty() ? dmDict->Config_Folder
                                                  : (DNA ? DNA->Orvane_PrgData_Folder : std::string());
}

// Month and day get no leading zero: day 41717 gives "2014.3.19".
std::string dotted_date(int day_number) {
  const TDateTimeParts parts = Decode_Date_Time(day_number);
  return std::to_string(parts.Year) + "." + std::to_string(parts.Month) + "." + std::to_string(parts.Day);
}

}  // namespace

// The pointer is kept but not owned: whoever registers the wizard keeps it alive while it is
// registered, and null takes it away again. The same holds for the dictionary upgrade.
void Set_New_Project_Wizard(INewProjectWizard* wizard) { new_project_wizard = wizard; }
INewProjectWizard* New_Project_Wizard() { return new_project_wizard; }
void Set_Connection_Dialog(TConnectionDialog dialog) { connection_dialog = dialog; }
TConnectionDialog Connection_Dialog() { return connection_dialog; }
void Set_Dictionary_Upgrade(IDictionaryUpgrade* upgrade) { dictionary_upgrade = upgrade; }
IDictionaryUpgrade* Dictionary_Upgrade() { return dictionary_upgrade; }

// What one change remembers and decides on its way.
struct TGlobalObj::TChange {
  // The project to come back to.
  std::unique_ptr<platform::TMemIniFile> saved_ini;
  // Tells whether Project_INI has been moved into saved_ini. The pointer alone cannot tell,
  // because saved_ini is also null when no settings were open before the change.
  bool settings_replaced = false;
  // With no project open this is the default folder, so that Roll_Back has somewhere to go.
  std::string old_folder;
  std::string old_connection;
  bool old_login_prompt = false;
  std::string old_user, old_password;

  // The project to go to.
  std::string folder;
  // The last part of the folder; it serves as the catalog on a server when no other was chosen.
  std::string name;
  // True while folder holds the Prompt_For_Source marker instead of a path. Run_New_Project_Wizard
  // clears it once there is a real folder.
  bool new_project_mode = false;

  // The database.
  std::string server;
  // Empty means not decided yet: Choose_Connection falls back to name, Create_Database to the
  // catalog in the connection string.
  std::string catalog;
  bool prompt_for_source = false;
  TProviderType provider = ptAccess;
  // Usually a whole connection string, but older settings may hold a bare file name, and
  // Choose_Connection puts the plain file here for a new embedded database.
  std::string data_source;
  bool login_prompt = false;
  // The wizard sets this as a wish; Choose_Connection then corrects it by looking whether the
  // database exists. Open_Loop acts on it, and Create_Database clears it once it succeeds.
  bool create_database = false;
  // False makes Create_Database show the server script instead of running it.
  bool execute_scripts = false;
  // The database file a script run's project names but lacks; empty when
  // there is none to miss.
  std::string missing_database;
  // The project's database file is there but empty (0 bytes): it holds
  // nothing to keep, so it is made anew, in a script run too.
  bool remake_empty_database = false;

  // The wizard.
  bool wizard_ran = false;
  // wizard_ran is also true in a script run, where nobody saw a window. This one is true only when
  // the user went through the wizard, so that there are answers worth storing.
  bool wizard_shown = false;
  TNewProjectChoices choices;
};

// --- Life ----------------------------------------------------------------------------------------

TGlobalObj::TGlobalObj() {
  // The object made last is the one the folder source reads.
  current_object = this;
  Set_Project_Folder_Source(&read_current_project_folder);
}

TGlobalObj::~TGlobalObj() {
  // When a newer object has taken over, the older one leaves the folder source alone as it goes.
  if (current_object == this) {
    current_object = nullptr;
    Set_Project_Folder_Source(nullptr);
  }
}

// --- Names ---------------------------------------------------------------------------------------

std::string TGlobalObj::Folder_Name_Only(const std::string& folder) {
  // "/data/Demo/" gives "Demo", and "/" gives an empty text, which ValidateFolder refuses as the
  // root.
  const std::string plain = without_trailing_separators(folder);
  const auto separator = plain.find_last_of("/\\");
  return separator == std::string::npos ? plain : plain.substr(separator + 1);
}

std::string TGlobalObj::project() const { return Folder_Name_Only(fProjectFolder); }

std::string TGlobalObj::dictionary_folder() const { return fProjectFolder + "/System"; }

// This is the file the folder name implies, whatever the settings say; the connection in use is
// the one dm holds.
std::string TGlobalObj::ProjectDB() const { return embedded_database_file(fProjectFolder); }

std::string TGlobalObj::backup_folder() const {
  const std::string folder = fProjectFolder + "/Backup";
  std::error_code error;
  // Whether the folder could be made is judged by its being there afterwards, so one that already
  // existed is as good as a new one.
  fs::create_directories(folder, error);
  if (!fs::is_directory(folder, error)) throw EOvError("Cannot create Backup folder.");
  return folder;
}

std::string TGlobalObj::Get_Pattern_Table_File() const { return GetVarString("SYS", "PATTERN_TABLE", std::string()); }

void TGlobalObj::Set_Pattern_Table_File(const std::string& file_name) {
  SetVarString("SYS", "PATTERN_TABLE", file_name);
}

std::string TGlobalObj::VersionStr() const {
  return Format_Text("Version Info - Program %d, Data %d, Dictionary %d", DNA ? DNA->Orvane_Exe_Date : 0,
                     dm ? dm->Version() : -1, dmDict ? dmDict->Version() : 0);
}

// The marker in place of a path puts Set_project_folder into new project mode.
bool TGlobalObj::CreateNewProject() { return Set_project_folder(Prompt_For_Source); }

// Judges the last part of the path alone: "/data/Demo/Backup" is refused, and so is a folder
// called Backup anywhere else, because a project uses System and Backup as its own subfolders. An
// empty path has an empty name and is refused like the root. The user hears the reason here, so
// callers need only return.
bool TGlobalObj::ValidateFolder(const std::string& folder) {
  const std::string name = Folder_Name_Only(folder);
  std::string refusal;
  if (name.empty() || name == "/") {
    refusal = "The project folder cannot be the <b>root</b> folder.";
  } else if (Texts_Equal(name, "System", false) || Texts_Equal(name, "Backup", false)) {
    refusal = "The project folder cannot be the <b>\"" + name + "\"</b> folder.";
  } else if (DNA && !DNA->User_Root_Folder.empty() &&
             Texts_Equal(name, Folder_Name_Only(DNA->User_Root_Folder), false)) {
    refusal = "The project folder should be a sub-folder of the <b>\"" + name + "\"</b> folder.";
  }
  if (refusal.empty()) return true;
  Report_Run_Html_Error(refusal);
  return false;
}

// --- The change ------------------------------------------------------------------------------------

bool TGlobalObj::Set_project_folder(const std::string& value) {
  // Thrown before anything has changed, so there is nothing to roll back.
  if (!dm || !dmDict) throw EOvError("The project database and dictionary modules must exist before a project opens.");
  TChange change;
  // Pending settings of the present project are written while Project_INI still belongs to it;
  // Run_Change puts another object there.
  if (Project_INI) Project_INI->UpdateFile();
  change.old_user = UserId;
  change.old_password = Password;
  // A project that is open is remembered as it is. Otherwise the default folder and its embedded
  // database stand in for it.
  if (!fProjectFolder.empty() && !dm->ConnectionString().empty()) {
    change.old_folder = fProjectFolder;
    change.old_connection = dm->ConnectionString();
  } else {
    change.old_folder = DNA ? Default_Folder(*DNA) : std::string();
    if (!change.old_folder.empty())
      change.old_connection = embedded_connection_string(embedded_database_file(change.old_folder));
  }
  change.old_login_prompt = dm->LoginPrompt;

  std::string folder = without_trailing_separators(Trim_Text(value));
  // User name and password belong to the project being left. Naming the same folder again keeps
  // them, which lets a project be reopened without a new login. The texts are compared as given,
  // before the path is made absolute.
  if (folder != change.old_folder) {
    UserId.clear();
    Password.clear();
  }
  if (folder.empty() && DNA) folder = Default_Folder(*DNA);
  if (Texts_Equal(folder, Prompt_For_Source, false)) {
    change.new_project_mode = true;
    change.name = folder;
  } else if (!folder.empty()) {
    std::error_code error;
    // "/data/old/../Demo" becomes "/data/Demo", so that the name is taken from the real last part.
    // The normal form can end in a separator again, as "/data/Demo/." does, hence the second
    // trimming.
    folder = without_trailing_separators(fs::absolute(folder, error).lexically_normal().string());
    change.name = Folder_Name_Only(folder);
  }
  change.folder = folder;
  // Checked before the databases are closed: a refused folder leaves the present project open.
  if (!ValidateFolder(folder)) return false;

  // From here nothing is open, so a failure below has to go through Roll_Back or leave the program
  // without a project.
  dm->CloseDatabase();
  dmDict->CloseDictionary();
  try {
    Run_Change(change);
  } catch (const EChangeFolderError& error) {
    Report_Run_Information(error.what());
    // Neither pointer is set only when no settings were open before and the change ended before
    // making any. There is no project to return to, and none is opened in its place.
    if (!Project_INI && !change.saved_ini) {
      fProjectFolder.clear();
      return false;
    }
    Roll_Back(change);
    return false;
  } catch (const std::exception& error) {
    Report_Run_Html_Error(error.what());
    Roll_Back(change);
    return false;
  }
  return true;
}

void TGlobalObj::Run_Change(TChange& change) {
  // These are the program-wide defaults for a new project; the wizard's choices replace them.
  change.server = GetVarString("SYS", "DEFAULT_SOURCE", std::string());
  change.prompt_for_source = GetVarBool("SYS", "PROMPT_SOURCE", false);
  change.provider = provider_of_caption(GetVarString("SYS", "DEFAULT_PROVIDERTYPE", ProviderTypeCaptions[ptAccess]));

  std::error_code error;
  // A folder that is not there is taken for a new project. In new project mode the folder is still
  // the marker, so the wizard has to supply a path before the disk is touched.
  if (change.new_project_mode || !fs::is_directory(change.folder, error)) {
    Run_New_Project_Wizard(change, std::string());
    fs::create_directories(change.folder, error);
    if (!fs::is_directory(change.folder, error)) throw EOvError("Cannot create folder " + change.folder);
  }
  // Two programs started at once on a folder that is not yet a project would
  // each find it empty and build its dictionary, settings and database over
  // the other's: one program at a time opens or makes the project of a folder,
  // and the next one finds what the first has finished.
  const platform::TFolderLock folder_lock(change.folder, [&] {
    // Called while the lock is awaited, so that the program does not seem to hang. folder_lock
    // lives until Run_Change ends, which keeps the creation of the database under the lock too.
    Zardoz_Show_Line("Waiting for another program that is opening the project " + change.folder + " ...");
  });
  if (!fs::is_directory(change.folder + "/System", error)) {
    // A folder that already has its database is a project that lacks only its System folder: that
    // is made again without questions. wizard_ran keeps the wizard from coming up a second time.
    if (!fs::exists(embedded_database_file(change.folder), error) && !change.wizard_ran)
      Run_New_Project_Wizard(change, change.folder);
    fs::create_directories(change.folder + "/System", error);
    if (!fs::is_directory(change.folder + "/System", error))
      throw EOvError("Cannot create folder " + change.folder + "/System");
    // Comes before the dictionary and the settings file are looked for, so that anything copied to
    // them is found below.
    if (change.wizard_ran && change.choices.Other_Project && new_project_wizard)
      new_project_wizard->Copy_Settings(change.folder, change.choices);
  }
  if (!dmDict->TestDictionaryUpgrade(change.folder + "/System")) Upgrade_Previous_Generation(change);

  // Worked out only now, because the upgrade above may have replaced change.folder with the folder
  // of the new project.
  const std::string system = change.folder + "/System";
  std::string message;
  // A project without a dictionary gets a copy from the master folder. The project's own one is
  // opened afterwards in either case, so later work does not run on the master.
  if (!dmDict->TestDictionaryExists(system, message)) {
    dmDict->OpenDictionary(master_dictionary_folder());
    dmDict->CopyCdFiles(system);
  }
  dmDict->OpenDictionary(system);

  const std::string settings_file = Project_Settings_File_Name(change.folder, "_");
  const bool settings_exist = fs::exists(settings_file, error);
  change.saved_ini = std::move(Project_INI);
  // Set before the new object is made: if its constructor throws, Roll_Back knows that the old
  // settings are in saved_ini.
  change.settings_replaced = true;
  Project_INI = std::make_unique<platform::TMemIniFile>(settings_file);
  // Existing settings win over what the wizard left in the change. Without them data_source stays
  // empty, which Choose_Connection takes as undefined.
  if (settings_exist) {
    change.data_source = GetVarString("GENERAL", "DATA_SOURCE", std::string());
    change.login_prompt = GetVarBool("GENERAL", "LOGIN_PROMPT", false);
    change.execute_scripts = GetVarBool("GENERAL", "EXECUTE_SCRIPTS", true);
  } else {
    Zardoz_Show_Line("Creating Project Settings file ...");
    Write_Variable_Defaults(false);
    dm->CloseDatabase();
  }

  Choose_Connection(change);

  // From here project(), ProjectDB() and the folder source answer for the new project; Roll_Back
  // sets the old folder again.
  fProjectFolder = change.folder;
  set_current_directory(fProjectFolder);
  dm->LoginPrompt = GetVarBool("GENERAL", "LOGIN_PROMPT", false);

  Open_Loop(change);

  // Reached only when Open_Loop returned, so a database that fails to open does not get its folder
  // stored here.
  SetVarString("SYS", "PROJECT_FOLDER", fProjectFolder);
  // The settings keep naming the database that is missing.
  if (change.missing_database.empty()) {
    SetVarString("GENERAL", "DATA_SOURCE", dm->ConnectionString());
    SetVarBool("GENERAL", "LOGIN_PROMPT", dm->LoginPrompt);
  }
  Project_INI->UpdateFile();
  if (DNA && DNA->Global_INI) DNA->Global_INI->UpdateFile();
  if (DNA) Update_Recent_File_List(fProjectFolder, DNA->Project_History_Path, 10);

  if (change.wizard_ran && change.choices.Other_Project && new_project_wizard) {
    // The data can be copied only now that the new project's database and tables are in place.
    new_project_wizard->Copy_Data(fProjectFolder, change.choices);
    dm->OpenDatabase();
  }
  // The old settings are let go as the last step, since a failure up to here still needs them in
  // Roll_Back.
  change.saved_ini.reset();
}

// Fills the choices, lets the user or the script's folder settle them, and moves the result into
// the change. The preset is empty when no folder is suggested, a path when an existing folder is
// to become a project, or "x15" for an upgrade. change.folder may differ afterwards, so callers
// must read it again.
void TGlobalObj::Run_New_Project_Wizard(TChange& change, const std::string& preset) {
  change.wizard_ran = true;
  TNewProjectChoices& choices = change.choices;
  choices.Provider = change.provider;
  choices.Server = change.server;
  // For an upgrade the old project becomes the template whose data is copied, and the new folder
  // gets the same name under the user's root: "/old/Demo" suggests "Demo" there.
  if (preset == "x15") {
    choices.Other_Project = true;
    choices.Template_Folder = change.folder;
    choices.Database_Data = true;
    choices.Borehole_Data = 0;
    choices.Menu_Settings_Visible = false;
    choices.Folder = (DNA ? DNA->User_Root_Folder : std::string()) + "/" + Folder_Name_Only(change.folder);
  } else if (!preset.empty()) {
    choices.Folder = preset;
  } else if (DNA && DNA->Batch_Mode() && !change.new_project_mode) {
    // A script cannot answer the wizard: the folder it names is the new project.
    choices.Folder = change.folder;
  }

  if (DNA && DNA->Batch_Mode()) {
    // In a script run the folder the script named replaces a suggestion. In new project mode there
    // is no such folder; the choice stays as it is, and an empty one ends the change below.
    if (!change.new_project_mode && !change.folder.empty() && !choices.Folder.empty()) choices.Folder = change.folder;
  } else {
    if (!new_project_wizard)
      throw EChangeFolderError(
          "The New Project wizard is not available yet in this build.\r\nProject was not changed.");
    // The wizard edits the choices in place; false means that the user turned it down.
    if (!new_project_wizard->Execute(choices)) throw EChangeFolderError("Project was not changed.");
    change.wizard_shown = true;
  }
  if (Trim_Text(choices.Folder).empty()) throw EChangeFolderError("Project was not changed.");

  change.create_database = true;
  change.execute_scripts = !choices.Script_Only;
  change.prompt_for_source = choices.Prompt_For_Data_Source;
  change.login_prompt = choices.Login_Prompt;
  std::error_code error;
  change.folder =
      without_trailing_separators(fs::absolute(Trim_Text(choices.Folder), error).lexically_normal().string());
  change.name = Folder_Name_Only(change.folder);
  change.new_project_mode = false;
  change.server = choices.Server;
  change.catalog = choices.Catalog.empty() ? change.name : choices.Catalog;
  // A negative provider stands for no choice and becomes the embedded one.
  change.provider = choices.Provider < 0 ? ptAccess : static_cast<TProviderType>(choices.Provider);
  fs::create_directories(change.folder, error);
  if (!fs::is_directory(change.folder, error)) throw EOvError("Cannot create folder: " + change.folder);
}

void TGlobalObj::Upgrade_Previous_Generation(TChange& change) {
  // 5 and above count as Orvane15, 0 to 4 as Orvane14 and a negative version as Orvane2006. Only
  // the first can be upgraded here; the others end with advice to export and import.
  const int version = TDBData(change.folder).Version();
  const std::string generation = version > 4 ? "Orvane15" : version >= 0 ? "Orvane14" : "Orvane2006";
  std::string html = "<br><p>This project appears to be a <b>" + generation + "</b> project.</p><p><i>\"" +
                     change.folder + "\"</i></p>";
  if (version < 5)
    throw EOvError(html +
                   "<br><hr><br><p>To upgrade a project from a version before <b>Orvane15</b>, you will need to export "
                   "your project data from that project and then import the data into a new <b>Orvane16</b> "
                   "project.</p>");
  html +=
      "<br><hr><br><p>To upgrade a <b>Orvane15</b> project to the <b>Orvane16</b> format, a new project folder and "
      "database will be created, and your Orvane15 project data will be copied into it.</p><br>";
  html += " <hr> <br><p><font size=\"-1\" color=\"blue\">Do you wish to proceed?</font></p>";
  // Saying no is not an error, so it leaves as an EChangeFolderError and the previous project
  // comes back.
  if (!Project_Html_Question_Answer(html))
    throw EChangeFolderError("Project is from a previous version of Orvane and was not upgraded.");

  // Must be taken before the wizard runs, which replaces change.folder with the new project's
  // folder.
  const std::string old_system = change.folder + "/System";
  Run_New_Project_Wizard(change, "x15");
  const std::string new_system = change.folder + "/System";
  std::string message;
  std::error_code error;
  // Either a dictionary or a database in the target is enough to stop, so that the upgrade does
  // not write over another project.
  if (dmDict->TestDictionaryExists(new_system, message) || fs::exists(embedded_database_file(change.folder), error))
    throw EOvError("<p>The new Project: <b>\"" + change.folder +
                   "\"</b></p><p> already exists, upgrade cannot be completed.</p>");
  // Tested before the first dictionary file is copied.
  if (!dictionary_upgrade)
    throw EOvError("Upgrading the data dictionary of a previous version is not available yet in this build.");
  // The old dictionary is copied first, and the steps after it are given the new folder. The
  // tables are converted before the copy is opened and brought up to the master dictionary.
  dmDict->CopyCdFiles(old_system, new_system);
  dictionary_upgrade->FixTablesForUnicode(*dmDict, new_system, master_dictionary_folder());
  dmDict->OpenDictionary(new_system);
  dictionary_upgrade->UpdateDictionary(*dmDict, master_dictionary_folder());
}

// Leaves dm with the connection string to use, without opening it. Without a usable data source,
// or when the wizard asked for a database, the string is built from the provider; otherwise the
// one in the settings is followed.
void TGlobalObj::Choose_Connection(TChange& change) {
  if (is_undefined(change.data_source) || change.create_database) {
    std::string connection;
    switch (change.provider) {
      case ptAccess: {
        change.data_source = embedded_database_file(change.folder);
        std::error_code error;
        // The wish to create gives way to what is on the disk: a database that is already there is
        // opened, not made anew, unless it is empty.
        change.create_database = !fs::exists(change.data_source, error);
        if (empty_database_file(change.data_source)) change.create_database = change.remake_empty_database = true;
        connection = embedded_connection_string(change.data_source);
        break;
      }
      case ptSqlServer:
        if (is_undefined(change.server))
          throw EChangeFolderError("Project was not changed. No SQL Server was specified.");
        // A project in "/data/Demo" gets the catalog "Demo" unless another was chosen.
        if (change.catalog.empty()) change.catalog = change.name;
        // A connection string from the wizard keeps its other parts, and only its catalog is set.
        if (!change.choices.Working_Connection_String.empty())
          Set_Keyed_Value(change.choices.Working_Connection_String, "Initial Catalog", change.catalog, connection, ';');
        else
          connection = server_connection_string(change.catalog, change.server);
        change.create_database = !database_on_server(connection, change.catalog);
        break;
      default:
        // With no known provider there is nothing to build a string from, so the user is asked,
        // starting from an empty one.
        change.prompt_for_source = true;
        change.data_source.clear();
        break;
    }
    if (change.prompt_for_source) {
      Ask_Connection(change, connection);
    } else {
      dm->SetConnectionString(connection);
    }
    return;
  }
  change.provider = TProviderSupp::Get_ProviderType(change.data_source);
  std::string connection = change.data_source;
  if (change.provider == ptAccess) connection = Fix_Access_Data_Source(change, connection);
  dm->SetConnectionString(connection);
  dm->LoginPrompt = change.login_prompt;
  // A script runs on a project whose database it names; it never answers
  // for the user whether an empty one should stand in for a file that is not
  // there (a project copied to a folder of another name, say). The project
  // opens without it: what needs no database still runs, and the rest fails
  // naming the file.
  if (change.create_database && !change.remake_empty_database && DNA && DNA->Batch_Mode()) {
    change.create_database = false;
    // Naming the file here makes Open_Loop skip the opening and Run_Change leave DATA_SOURCE as it
    // is.
    change.missing_database = Value_After_Key(connection, "Data Source", ';');
  }
}

// Keeps an embedded project's data source in step with its folder and sets create_database when
// the file is missing or empty. It does not clear that flag, so an earlier request to create
// stands.
std::string TGlobalObj::Fix_Access_Data_Source(TChange& change, const std::string& connection_string) {
  std::string connection = connection_string;
  std::string file = Value_After_Key(connection, "Data Source", ';');
  if (file.empty() && connection.find('=') == std::string::npos) {
    // A bare file name, as older settings may hold.
    file = Trim_Text(connection);
    connection = embedded_connection_string(file);
  }
  // Settings copied from "/data/Old" to "/data/New" still name a file in "/data/Old". That parent
  // differs from the project folder, so the file becomes "/data/New/New" plus the extension. A
  // file inside the folder keeps its name, whatever it is, and DATA_SOURCE_FIXED set to false
  // turns the move off.
  if (GetVarBool("GENERAL", "DATA_SOURCE_FIXED", true) &&
      !Texts_Equal(without_trailing_separators(fs::path(file).parent_path().string()), change.folder, false)) {
    file = embedded_database_file(change.folder);
    std::string moved;
    Set_Keyed_Value(connection, "Data Source", file, moved, ';');
    connection = moved;
  }
  std::error_code error;
  if (!fs::exists(file, error)) change.create_database = true;
  if (empty_database_file(file)) change.create_database = change.remake_empty_database = true;
  return connection;
}

void TGlobalObj::Ask_Connection(TChange& change, const std::string& connection_string) {
  if (!connection_dialog)
    throw EChangeFolderError(
        Zardoz_Get_Batch_Mode()
            ? "A script run cannot ask for the project's database connection.\r\nProject was not changed"
            : "The connection dialog is not available yet in this build.\r\nProject was not changed");
  std::string chosen;
  if (!connection_dialog(connection_string, chosen)) throw EChangeFolderError("Project was not changed");
  // The user may have picked another kind of database than the wizard or the settings, so the
  // provider is read from the answer.
  change.provider = TProviderSupp::Get_ProviderType(chosen);
  if (change.provider == ptAccess) {
    chosen = Fix_Access_Data_Source(change, chosen);
  } else {
    // A connection of its own tries the string, so dm stays out of it. Any failure to open is
    // taken to mean that the database has still to be made.
    TDbConnection test;
    try {
      Open_Database_Connection(test, chosen, change.login_prompt);
      test.Close();
      // Without a catalog the trial shows only that the server answers, not that the project has a
      // database there.
      if (catalog_of(chosen).empty()) change.create_database = true;
    } catch (const std::exception&) {
      change.create_database = true;
    }
    if (change.catalog.empty()) change.catalog = catalog_of(chosen);
  }
  dm->CloseDatabase();
  dm->SetConnectionString(chosen);
}

// Returns with the database open, or without one when a script run lacks its file, and otherwise
// throws. A second round comes only after the user agreed to create the database.
void TGlobalObj::Open_Loop(TChange& change) {
  if (!change.missing_database.empty()) {
    dm->Set_Missing_Database(change.missing_database);
    Zardoz_Show_Line("The project database \"" + change.missing_database +
                     "\" was not found: commands that need it will fail.");
    return;
  }
  for (;;) {
    try {
      if (change.create_database) Create_Database(change);
      dm->OpenDatabase();
      return;
    } catch (const EChangeFolderError&) {
      // Passed on as it is. Wrapped like the errors below, a change that was given up would be
      // reported as a failure.
      throw;
    } catch (const std::exception& error) {
      if (!is_login_error(error.what())) throw EOvError(std::string("Could not open the database.  ") + error.what());
      TMessageRequest question;
      question.kind = TMessageKind::Error;
      question.title = project();
      question.text = "Failed to open the connection. Do you want to try to create the database?";
      question.yes_no = true;
      question.default_answer = TMessageAnswer::No;
      if (Project_Question_Answer(question) != TMessageAnswer::Yes)
        throw EChangeFolderError("Project was not changed.");
      // The next round creates the database before it tries to open it.
      change.create_database = true;
    }
  }
}

// Makes the database in one of three ways: by a script on a server, from a connection string that
// names no file, or as an embedded file. Each writes the first project values once the tables are
// in.
void TGlobalObj::Create_Database(TChange& change) {
  const std::string connection = dm->ConnectionString();
  if (change.provider == ptSqlServer) {
    const std::string catalog = change.catalog.empty() ? catalog_of(connection) : change.catalog;
    std::string script;
    dmDict->CreateNewSQLDatabase(catalog, ptSqlServer, script);
    // The user gets the script to run by hand. As there is no database yet, the change ends here
    // and the previous project comes back.
    if (!change.execute_scripts) {
      dmDict->ReportScript(script);
      throw EChangeFolderError("Project was not changed. Build the database and then change into this project.");
    }
    // The script creates the database itself, so it runs on the server
    // without one.
    std::string without_catalog;
    Set_Keyed_Value(connection, "Initial Catalog", std::string(), without_catalog, ';');
    dmDict->ExecuteDDLScript(without_catalog, script, dm->LoginPrompt);
    if (Outfo) Outfo->Set_Defaults();
    dm->CloseDatabase();
    Write_New_Project_Values(change);
  } else if (Value_After_Key(connection, "Data Source", ';').empty()) {
    dmDict->CreateNewJetDatabase(connection);
    if (Outfo) Outfo->Set_Defaults();
    Write_New_Project_Values(change);
  } else {
    // The file is built under a name of its own and takes its place only
    // when its tables and first values are in: a program that ends halfway
    // leaves no database that the next run would take for the project's.
    // Until then nothing in it is worth keeping, so its commits wait for no
    // disk; one flush before the rename makes the whole file safe.
    const std::string file = Value_After_Key(connection, "Data Source", ';');
    // A name of this program's own: two scripts that start together on a
    // new folder each build their own file, and neither removes the
    // other's while it is being built.
    const std::string partial = file + "." + std::to_string(::getpid()) + ".partial";
    std::error_code error;
    // An earlier program with the same process number may have left such a file. When there is
    // none, the error is ignored.
    fs::remove(partial, error);
    std::string named, building;
    Set_Keyed_Value(connection, "Data Source", partial, named, ';');
    Set_Keyed_Value(named, "Synchronous", "Off", building, ';');
    // dm has to point at the partial file because Write_New_Project_Values writes through dm.
    dm->SetConnectionString(building);
    try {
      dmDict->CreateNewJetDatabase(building);
      if (Outfo) Outfo->Set_Defaults();
      Write_New_Project_Values(change);
      // Closed before the flush and the rename: SQLite finds a journal by the name of its
      // database, so the file must not be renamed while it is in use.
      dm->CloseDatabase();
      const int flushed = platform::Flush_File_To_Disk(partial);
      if (flushed != 0) throw EOvError("Unable to create the database " + file + ": " + std::strerror(flushed));
      // Only an empty file is replaced. When another program has put its
      // new database in place meanwhile, that one is the project's and
      // this one goes.
      const bool replace_empty = empty_database_file(file);
      // RENAME_NOREPLACE makes the test and the move one step: if another program's file has
      // appeared, the call fails with EEXIST instead of replacing it. With 0 the empty file is
      // replaced.
      if (::renameat2(AT_FDCWD, partial.c_str(), AT_FDCWD, file.c_str(), replace_empty ? 0 : RENAME_NOREPLACE) != 0) {
        // Kept at once, because later calls may change errno.
        const int failure = errno;
        // EEXIST with a file that has content means that the other program's database stays and is
        // the one opened next. Any other failure, or an empty file in the way, is an error.
        if (failure != EEXIST || empty_database_file(file))
          throw EOvError("Unable to create the database " + file + ": " + std::strerror(failure));
        fs::remove(partial, error);
      } else if (replace_empty) {
        Zardoz_Show_Line("The project database \"" + file + "\" was an empty file (0 bytes); a new one was made in its place.");
      }
      // The new name must outlive a power loss as the file's bytes do.
      (void)platform::Flush_Folder_To_Disk(fs::path(file).parent_path().string());
    } catch (...) {
      // dm lets go of the partial file before it is removed and gets the final name back, so that
      // it does not go on naming a file that is gone.
      dm->CloseDatabase();
      fs::remove(partial, error);
      dm->SetConnectionString(connection);
      throw;
    }
    dm->SetConnectionString(connection);
  }
  // Not reached when creation throws, so the request then still stands.
  change.create_database = false;
}

// The new project's settings as one transaction: one flush to the disk
// instead of one for each value.
void TGlobalObj::Write_New_Project_Values(const TChange& change) {
  dm->Run_In_Transaction([&] {
    // A new database carries the version of the dictionary it was built from, which
    // CheckDatabaseVersion later compares with the required one.
    dm->SetVersion(dmDict->Version());
    dm->SetZUnits(change.choices.Z_Units);
    dm->SetCoordType(change.choices.Coord_Type);
    dm->SetOutXYUnits(change.choices.Out_XY_Units);
    // In a script run nobody was asked for these, so they are not written.
    if (change.wizard_shown) {
      dm->SetLCSOrigin(change.choices.LCS_Origin);
      dm->SetUTMDatum(change.choices.UTM_Datum);
      dm->SetUTMZone(change.choices.UTM_Zone);
      dm->SetSPCZone(change.choices.SPC_Zone);
    }
  });
}

// Brings back the settings, folder, login, connection and open databases of the project before the
// change. The settings come first, since the later steps use them.
void TGlobalObj::Roll_Back(TChange& change) {
  if (change.settings_replaced) Project_INI = std::move(change.saved_ini);
  fProjectFolder = change.old_folder;
  set_current_directory(fProjectFolder);
  try {
    // Happens when no project was open before: the old folder is then the default one, and its
    // settings have yet to be loaded.
    if (!Project_INI && !fProjectFolder.empty()) {
      Project_INI = std::make_unique<platform::TMemIniFile>(Project_Settings_File_Name(fProjectFolder, "_"));
      SetVarString("SYS", "PROJECT_FOLDER", fProjectFolder);
      Project_INI->UpdateFile();
    }
    dm->CloseDatabase();
    // Put back before the database is opened, which may need them.
    UserId = change.old_user;
    Password = change.old_password;
    dm->SetConnectionString(change.old_connection);
    dm->LoginPrompt = change.old_login_prompt;
    // No former project and no default folder: there is nothing to open.
    if (fProjectFolder.empty()) return;
    dmDict->OpenDictionary(fProjectFolder + "/System");
    dm->OpenDatabase();
  } catch (const std::exception& error) {
    // A second failure is reported and not thrown, so Set_project_folder still returns false.
    Report_Run_Html_Error("<p>The previous project could not be opened again.</p><p><i>\"" + fProjectFolder + "\"</i></p><p>" +
               error.what() + "</p>");
  }
}

// --- Checks of an open project ------------------------------------------------------------------

void TGlobalObj::CheckDatabaseVersion() {
  // Data and dictionary carry versions of their own, and one that is behind is enough to go on to
  // the upgrade. An installation that is too old ends the program, and a database before version
  // 17 is refused.
  const int database_version = dm->Version();
  const int dictionary_version = dmDict->Version();
  if (database_version >= Required_Data_Version && dictionary_version >= Required_Data_Version) return;
  constexpr int first_installer_date = 41717;  // 19 March 2014
  // Without DNA the date is 0, which counts as too old.
  const int installed = DNA ? DNA->Last_Installation_Date() : 0;
  if (installed < first_installer_date) {
    const std::string indent = "&#160;&#160;&#160;";
    Report_Run_Html_Error(
        "<p><b><font color=\"red\">Your Data Dictionary / Database is out of date and your current installation was "
        "not installed with the Installer.</font></b></p>"
        "<p>The Required Data Version is <b><i>" +
        std::to_string(Required_Data_Version) + "</i></b></p><p>" + indent +
        "Data Dictionary version = " + std::to_string(dictionary_version) + "</p><p>" + indent +
        "Database version = " + std::to_string(database_version) +
        "</p><p>The Required Program Version is on or after <b><i>2014.3.19</i></b></p>"
        "<p>" +
        indent + "Last Installation = " + dotted_date(installed) + "</p><p>" + indent +
        "Orvane Executable = " + dotted_date(DNA ? DNA->Orvane_Exe_Date : 0) + "</p><hr>");
    throw EProgramTermination("The installation is older than the project data.", 1);
  }
  if (database_version < 17) {
    Report_Run_Html_Error(
        "<p><font size=\"-1\" color=\"red\">This database is from a previous version of Orvane</font></p>"
        "<p>Please create a new Orvane16 project, basing it on this one. </p><p>&#160;&#160;&#160;<i>" +
        fProjectFolder + "</i></p>");
    // The refused project is taken out of the stored settings, which are written at once because
    // the exception below ends the work here.
    SetVarString("SYS", "PROJECT_FOLDER", std::string());
    if (DNA && DNA->Global_INI) DNA->Global_INI->UpdateFile();
    dm->qLocNames.Close();
    throw EChangeFolderError("Cannot open database");
  }
  try {
    // Thrown inside the try block so that it is reported like any other failed upgrade.
    if (!dictionary_upgrade)
      throw EOvError(
          Format_Text("Updating the data dictionary to version %d is not available "
                      "yet in this build.",
                      Required_Data_Version));
    Upgrade_Project_Data(database_version, dictionary_version);
  } catch (const EChangeFolderError&) {
    throw;
  } catch (const std::exception& error) {
    Zardoz_Error(std::string("Error updating the Data Dictionary.\r\n") + error.what());
  }
}

void TGlobalObj::Upgrade_Project_Data(int database_version, int dictionary_version) {
  // What the project is now goes into a backup first: an upgrade that a
  // user regrets, or one that stops part way, can be undone from it. No
  // backup, no upgrade.
  std::string backup;
  BackupDatabase(false, &backup);
  // The path stays empty when no backup was written, and that is the only sign looked at here.
  if (backup.empty())
    throw EOvError(Format_Text("The project was not upgraded from data version %d to %d because its backup could not "
                               "be written; it stays as it was.",
                               std::min(database_version, dictionary_version), Required_Data_Version));
  // The dictionary goes first: CheckDb is given it for the database changes, and its new version
  // is the one stored below.
  dictionary_upgrade->UpdateDictionary(*dmDict, master_dictionary_folder());
  std::vector<std::string> report;
  // The query is closed so that it does not hold its table while the structure changes, and opened
  // again only if it was open before.
  const bool names_open = dm->qLocNames.Active();
  if (names_open) dm->qLocNames.Close();
  // The database changes (columns, tables, indexes and the version) are one
  // transaction: a step that fails leaves the database as it was, and the
  // next opening tries again.
  dm->Run_In_Transaction([&] {
    dictionary_upgrade->CheckDb(*dmDict, dm->ADOConnection1, report);
    dm->SetVersion(dmDict->Version());
  });
  // Shown after the transaction has ended, so that no line tells of a change that was taken back.
  for (const std::string& line : report) Zardoz_Show_Line(line);
  if (names_open) dm->qLocNames.Open();
  // The lower of the two versions from before the upgrade is named: data at 18 with a dictionary
  // at 20 is reported as 18.
  Report_Run_Note(Format_Text("The project \"%s\" was made by an earlier version of the program (data version %d); "
                              "its database and data dictionary were upgraded to version %d. The project as it "
                              "was is in the backup %s.",
                              fProjectFolder, std::min(database_version, dictionary_version), dmDict->Version(),
                              backup));
}

// Reads the other project's settings file directly, so Project_INI and the present project are
// left alone. The caller owns the connection, which is not yet open when open is false; null means
// failure.
std::unique_ptr<TDbConnection> TGlobalObj::OpenAProject(const std::string& folder, bool open,
                                                        std::string* connection_string) {
  const std::string plain = without_trailing_separators(folder);
  try {
    const platform::TMemIniFile settings(Project_Settings_File_Name(plain, "_"));
    std::string source = settings.ReadString("GENERAL", "DATA_SOURCE", std::string());
    if (is_undefined(source)) {
      const std::string file = embedded_database_file(plain);
      std::error_code error;
      // Without a data source in the settings the file named after the folder must be there. This
      // case is shown to the user, while the failures caught below only go to the log.
      if (!fs::exists(file, error)) {
        TMessageRequest warning;
        warning.kind = TMessageKind::Warning;
        warning.text = "This is not a valid project folder.\r" + plain;
        Report_Run_Request(warning);
        return nullptr;
      }
      source = embedded_connection_string(file);
    }
    auto connection = std::make_unique<TDbConnection>();
    // The caller gets the string without its password, while the full one is used for opening. It
    // is filled in before the attempt, so it is there even when opening fails.
    if (connection_string) *connection_string = Db_Connection_String_Without_Password(source);
    if (open) Open_Database_Connection(*connection, source, settings.ReadBool("GENERAL", "LOGIN_PROMPT", false));
    return connection;
  } catch (const std::exception& error) {
    Zardoz_Log_Line("The project database of \"" + plain + "\" could not be opened: " + error.what());
    return nullptr;
  }
}
