#pragma once

#include <memory>
#include <string>
#include <vector>

#include "database/client_dataset.h"
#include "database/jet_catalog.h"
#include "database/provider_supp.h"
#include "platform/db/db_catalog.h"

class TDbConnection;

// One register entry: a dictionary table's name and its dataset.
struct TTableListItem {
  std::string TableName;
  TClientDataSet* Table = nullptr;
};

// A foreign key of the embedded database, collected while its tables are
// built and created after all of them exist.
struct TForeignKeyInfo {
  std::string TableName;
  std::string ColumnName;
  TAdoDataType ColumnType = adEmpty;
  int ColumnSize = 0;
  std::string RelatedTable;
  std::string RelatedColumn;
};

// The data dictionary: the description of every table, field, index and
// key of a project database, and of the Borehole Manager's tab sheets and
// grid columns, held as in-memory tables that are read from and written to
// the XML files of a dictionary folder (the project's System folder, or the
// master copy in the program-data folder). New project databases are built
// from it.
class TdmDict {
 public:
  // The module of the program: folders from the program environment (the
  // master copy in Orvane_PrgData_Folder, seeded there from the tables
  // shipped with the program when missing or older).
  TdmDict();
  // A module without folders, for a second (master) dictionary.
  static std::unique_ptr<TdmDict> CreateMstr();
  ~TdmDict();
  TdmDict(const TdmDict&) = delete;
  TdmDict& operator=(const TdmDict&) = delete;

  // The dictionary datasets. The clones are declared after their sources.
  TClientDataSet cdTable{"cdTable"};
  TClientDataSet cdFieldType{"cdFieldType"};
  TClientDataSet cdField{"cdField"};
  TClientDataSet cdIndex{"cdIndex"};
  TClientDataSet cdIndexField{"cdIndexField"};
  TClientDataSet cdTabSheet{"cdTabSheet"};
  TClientDataSet cdTabColumn{"cdTabColumn"};
  TClientDataSet cdKey{"cdKey"};
  TClientDataSet cdForeignTable{"cdForeignTable"};
  TClientDataSet cdForeignField{"cdForeignField"};

  // Folder of the master copy, and the user's data root.
  std::string Config_Folder;
  std::string Data_Folder;
  // Provider support while SQL is built or a database is compared.
  std::unique_ptr<TProviderSupp> PvrSupp;

  int Version() const { return fVersion; }
  // The folder of the open dictionary, with a trailing "/"; empty when closed.
  std::string CurrentPath() const;
  // Opens the dictionary of the folder unless it is the one open.
  void SetCurrentPath(const std::string& folder);
  const std::vector<TTableListItem>& DictTables() const { return fDictTables; }

  // --- Opening and closing ---
  void OpenDictionary(const std::string& path);
  void CloseDictionary();
  // True when each of the seven register files exists in path and is not
  // empty; otherwise Msg names the first that fails ("Field.xml is empty.").
  bool TestDictionaryExists(const std::string& path, std::string& Msg) const;
  // True when path has no Key.xml, or when its Key, FieldType and Field
  // files read with the fields of this layout; false for a dictionary of a
  // previous version (8-bit text columns).
  bool TestDictionaryUpgrade(const std::string& path);
  // Posts a pending edit and reads the dataset again (a filtered dataset
  // then follows its parent).
  void RefreshTable(TClientDataSet& DataSet);

  // --- Keys ---
  void GetNextKey(TClientDataSet& DataSet);
  void GetNextKeyVal(const std::string& Name, TClientDataSet& DataSet);
  void UpdateKeyValues();
  void MergeChanges();
  void AfterPost(TClientDataSet& DataSet);
  // Insert handlers: a new key, and the row's place under its parent.
  void AfterInsertSetId(TClientDataSet& DataSet);
  void cdIndexFieldAfterInsert(TClientDataSet& DataSet);
  void AfterInsertTabColSetId(TClientDataSet& DataSet);
  // The field names of the current index, in index order.
  void LoadIndexFields();
  const std::vector<std::string>& IndexFields() const { return fIndexFields; }

  // --- Files ---
  // Nothing happens for a null list.
  void GetCdFilenames(std::vector<std::string>* List) const;
  void GetCdTableNames(std::vector<std::string>& List) const;
  void CopyCdFiles(const std::string& path);
  void CopyCdFiles(const std::string& FromPath, const std::string& ToPath);
  void DisableAllControls();
  void EnableAllControls();
  void ClearDataSet(TClientDataSet& DataSet);
  // Moves to the first record whose first column equals the id.
  static bool PositionDataSet(TClientDataSet& DataSet, std::int64_t Id);

  // --- Building databases ---
  // Creates the embedded database the connection string names ("Provider=
  // SQLite;Data Source=<file>") and builds every dictionary table in it.
  void CreateNewJetDatabase(const std::string& ConnectionString);
  // The DDL script that creates database ProjectName and every table on a
  // server of that kind: statements separated by "|".
  void CreateNewSQLDatabase(const std::string& ProjectName, TProviderType PvdrTyp, std::string& Script);
  // Runs a script on a private connection. USE and CREATE DATABASE lines
  // are carried out first, outside any transaction (the server creates no
  // database inside one); the rest runs in one transaction on a connection
  // to the database the script uses. True when every statement ran.
  bool ExecuteDDLScript(const std::string& ConnStr, const std::string& Script, bool LoginPrompt);
  bool ExecuteDDLScript(TDbConnection& Conn, const std::string& Script);
  // Offers the script as an SQL script file (a "GO" line after every
  // statement) through the save dialog the window side installs.
  void ReportScript(const std::string& Script);
  // The lines ReportScript saves.
  static std::vector<std::string> Script_Lines(const std::string& Script);
  static TDbFieldType ColTypeFt(const std::string& sType);
  static TAdoDataType ColTypeAdo(const std::string& sType);

  // Builders on the current dictionary rows.
  void AddJetTable(TJetCatalog& Catalog, std::vector<TForeignKeyInfo>& ForeignKeys);
  void AddJetColumn(TJetCatalog& Catalog, TCatalogTable& Table, std::vector<TForeignKeyInfo>& ForeignKeys);
  void AddJetIndex(TJetCatalog& Catalog, TCatalogTable& Table);
  void AddJetForeignKeys(TJetCatalog& Catalog, const std::vector<TForeignKeyInfo>& ForeignKeys);
  void SQLTableScript(std::string& Script, std::string& ForeignKeyScript);
  std::string SQLColumnDef(bool ForceNull);
  std::string SQLColumnType();
  void SQLIndexScript(std::string& Script);
  void SQLIndexesScript(std::string& Script);

 private:
  struct TMasterTag {};
  explicit TdmDict(TMasterTag);

  std::vector<TTableListItem> fDictTables;
  std::vector<std::string> fIndexFields;
  bool fClonedTable = false;
  bool fClonedField = false;
  int fVersion = 0;

  void Build_Datasets();
  void Point_Files(const std::string& folder);
  void cdTableAfterOpen();
  void cdFieldAfterOpen();
  bool CreateCatalog(const std::string& ConnectionString, std::unique_ptr<TDbConnection>& Connection);
  bool Run_Script(TDbConnection& Conn, const std::string& ConnStr, const std::string& Script);
};

// Copies the master dictionary shipped with the program into the master
// folder when the folder holds no complete dictionary or an older one
// (a lower Location SchemaVer).
void Install_Master_Dictionary(const std::string& shipped_folder, const std::string& master_folder);

// The program's dictionary module, made at start-up after the database module.
extern std::unique_ptr<TdmDict> dmDict;

// The save dialog of ReportScript: chooses a file (the chosen name replaces
// file_name) and gives true, or false when cancelled. Installed by the window
// side; without it the script is not saved and the run log says so.
struct TSaveScriptDialog {
  std::string Title;
  std::string InitialFolder;
  std::string DefaultExtension;
  std::string Filter;
  bool OverwritePrompt = true;
};
using TSaveScriptPrompt = bool (*)(const TSaveScriptDialog& dialog, std::string& file_name);
void Set_Save_Script_Prompt(TSaveScriptPrompt prompt);
