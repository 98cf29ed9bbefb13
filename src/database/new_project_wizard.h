#pragma once

#include <string>
#include <vector>

#include "coords/units.h"
#include "core/records.h"

class TDbConnection;
class TdmDict;

// What the current project needs from dialogs and modules that are built
// elsewhere: the New Project wizard, the connection dialog, the upgrade of
// an older data dictionary, the borehole exchange export of the import
// module, and the two small dialogs of a restore and an archive. Each is
// installed by its owner; while one is missing, the step that needs it
// reports plainly that it is not available yet.

// The answers of the New Project wizard. The current project presets them
// (folder, upgrade template) before the wizard is shown.
struct TNewProjectChoices {
  std::string Folder;                     // the new project folder
  bool Script_Only = false;               // only write the server's SQL creation script
  bool Prompt_For_Data_Source = false;    // choose the connection in the connection dialog
  bool Login_Prompt = false;              // show the database login prompt
  std::string Server;                     // the database server
  std::string Catalog;                    // the server database; empty: the project's name
  int Provider = 0;                       // 0 embedded, 1 server, 2 other; -1 none chosen
  std::string Working_Connection_String;  // a tested server connection, may be empty
  TOV_Units Z_Units = Units_Undefined;
  TOV_Units Out_XY_Units = Units_Undefined;
  TOV_Units Coord_Type = Units_Undefined;
  xy_type LCS_Origin{0, 0};
  int UTM_Datum = 0;
  int UTM_Zone = 0;
  int SPC_Zone = 0;
  // "Create New Project with Data or Settings from Existing Project".
  bool Other_Project = false;
  std::string Template_Folder;
  bool Database_Data = false;  // the template's structure, types tables and borehole data
  int Borehole_Data = 0;       // 0: all boreholes
  bool Menu_Settings_Visible = true;
};

class INewProjectWizard {
 public:
  virtual ~INewProjectWizard() = default;
  // Shows the wizard modally on the preset choices; true when accepted.
  virtual bool Execute(TNewProjectChoices& choices) = 0;
  // Copies the template project's dictionary and settings file into the new
  // folder (before its dictionary opens).
  virtual void Copy_Settings(const std::string& new_folder, const TNewProjectChoices& choices) = 0;
  // Copies the template's units, dimensions and chosen tables into the new
  // project's open database.
  virtual void Copy_Data(const std::string& new_folder, const TNewProjectChoices& choices) = 0;
};
// Not owned; nullptr removes it.
void Set_New_Project_Wizard(INewProjectWizard* wizard);
INewProjectWizard* New_Project_Wizard();

// The connection dialog: shows the initial string; true with the chosen one.
using TConnectionDialog = bool (*)(const std::string& initial, std::string& chosen);
void Set_Connection_Dialog(TConnectionDialog dialog);
TConnectionDialog Connection_Dialog();

// Converting and completing dictionaries and databases of older versions.
class IDictionaryUpgrade {
 public:
  virtual ~IDictionaryUpgrade() = default;
  // Converts a previous-generation dictionary folder in place.
  virtual void FixTablesForUnicode(TdmDict& dictionary, const std::string& folder, const std::string& master) = 0;
  // Brings the open dictionary up to the master dictionary.
  virtual void UpdateDictionary(TdmDict& dictionary, const std::string& master) = 0;
  // Adds to the open database what the dictionary has and it lacks.
  virtual void CheckDb(TdmDict& dictionary, TDbConnection& connection, std::vector<std::string>& report) = 0;
};
void Set_Dictionary_Upgrade(IDictionaryUpgrade* upgrade);
IDictionaryUpgrade* Dictionary_Upgrade();

// Writes the project's borehole data as the block exchange text file named by
// BM_EXCHANGE REPORT_NAME, with the other BM_EXCHANGE options, on its own
// connection to the project database (which is closed while it runs); it
// stops on the cancel flag.
using TExchangeExport = void (*)();
void Set_Exchange_Export(TExchangeExport exporter);

// "Restore Database Backup": the backup files (names only) in list order; true
// with the chosen one.
using TChooseBackupDialog = bool (*)(const std::vector<std::string>& files, std::string& chosen);
void Set_Choose_Backup_Dialog(TChooseBackupDialog dialog);

// The password of a protected archive; false when the user gives none.
using TArchivePasswordPrompt = bool (*)(std::string& password);
void Set_Archive_Password_Prompt(TArchivePasswordPrompt prompt);
