#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "database/client_dataset.h"
#include "database/jet_catalog.h"
#include "database/provider_supp.h"
#include "core/db/db_catalog.h"

class TDbConnection;
class TDbQuery;
class TDictDataSet;
class TEditField;
class TLst;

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
  // Stores the dictionary version: the SchemaVer of every Table row.
  void SetVersion(int value);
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

  // --- Editing rules (dict_editing_rules.cpp) ---
  // Handlers the datasets call. A refused post or delete shows its message
  // and raises EZardozAbort, the silent abort; the dataset keeps its state.
  void cdIndexFieldBeforePost(TClientDataSet& DataSet);
  void cdIndexFieldBeforeDelete(TClientDataSet& DataSet);
  void cdIndexFieldAfterDelete(TClientDataSet& DataSet);
  void cdIndexFieldAfterCancel(TClientDataSet& DataSet);
  void cdIndexBeforeDelete(TClientDataSet& DataSet);
  void cdTableBeforeDelete(TClientDataSet& DataSet);
  void cdFieldColTypeIdChange(TField& Sender);
  void cdFieldBeforePost(TClientDataSet& DataSet);
  // Field order of the current table: 1, 2, 3 ... as the fields stand; the
  // current field swapped with the one before (Up) or after it.
  void RenumberFields();
  void RenumberFieldColOrder(bool Up);
  // Moves Fieldname one place in the current index, or with an empty name
  // only writes the index's column order again.
  void RenumberIndexColOrder(const std::string& Fieldname, bool Up);
  // Drops the column from the database and its row from the dictionary; a
  // field of the program only when AllowOVFieldDelete is set. False, with an
  // error shown, when nothing was deleted; a column that the database
  // refuses to drop keeps its dictionary row, so its values stay in view.
  bool DeleteField(TDbConnection& Connection, const std::string& TableName, const std::string& FieldName,
                   bool AllowOVFieldDelete);
  // The names, size and caption of a foreign key's key and result fields;
  // outputs of an id that is not found keep their values.
  void GetForeignKeyData(std::int64_t luKeyId, std::int64_t luResultId, std::string& luKeyField,
                         std::string& luResultField, int& luSize, std::string& luDisplayLabel);

  // --- Datasets and field lists (dict_field_lists.cpp) ---
  // Makes TableName the current table, with cdField on its first field.
  // Raises EDbError "Table 'T' not found in data dictionary.".
  void PositionCdTable(const std::string& TableName);
  void PositionCdTabSheet(const std::string& TableName);
  // A new, closed query "qrym" + TableName over the table's fields, with the
  // parameter BhId when the table is a borehole table.
  std::unique_ptr<TDictDataSet> CreateDataSet(const std::string& TableName, TDbConnection& Conn,
                                              const std::function<void(TDbQuery&)>& DataSetAfterInsert);
  // Persistent fields, and lookups before foreign keys, of the table's shown,
  // required, editable or computed fields.
  void CreatePersistentFields(const std::string& TableName, TDictDataSet& aDataSet);
  // The persistent field of the current Field row; none for a type the
  // editors do not know.
  TEditField* ColField(TDictDataSet& aDataSet);
  void ListLocationFields(std::vector<std::string>* List, bool IncludeOVRequired);
  // "FieldName=TypeName" entries.
  void ListLocationFieldsWType(std::vector<std::string>* List, bool IncludeOVRequired);
  void ListTableFields(const std::string& TableName, std::vector<std::string>& List, bool IncludeOVRequired);
  // Drops from a comma-separated sort list every name that is no field of
  // the current table (" DESC" marks go too); true when any was dropped.
  bool CheckLocationIndex(std::string& SortList);

  // --- Dictionary additions (dict_additions.cpp) ---
  bool AddAField(const std::string& TableName, const std::string& Fieldname, const std::string& ShortDesc,
                 const std::string& LongDesc, const std::string& FType, bool Display, int Size, bool IsOv);
  void AddATable(const std::string& FromTable, const std::string& ToTable, const std::string& ToShortDesc,
                 const std::string& ToLongDesc, bool IsOv);
  // Adds the dataset's columns the dictionary table lacks.
  void CheckTable(const std::string& TableName, TDbQuery& Table, bool DisplayNewFields);
  void SetFloat();
  void AddXYZ();
  void AddX1Y1Z1X2Y2Z2();
  void InsertTabColumn(int ColIndex, int Width, const std::string& FieldName, const std::string& Caption, bool Visible);
  void SaveXmlToFile(const std::string& path);

  // --- Upgrade (dict_upgrade.cpp) ---
  // Converts the dictionary files of a previous version in apath; the
  // master Field.xml in MstrPath gives the new layout of Field.
  void FixTablesForUnicode(const std::string& apath, const std::string& MstrPath);
  // Merges the master dictionary of path into the open dictionary and
  // opens it again.
  void UpdateDictionary(const std::string& path);
  static void WidenStringFields(const std::string& file);
  static void RebuildFieldFile(const std::string& file, const std::string& master_field_file);

  // --- Structure check (dict_structure_check.cpp, dict_jet_check.cpp) ---
  // Compares the database with the dictionary and repairs it; the findings
  // go to sList (or to a list of its own when none is given).
  void CheckDb(TDbConnection& Conn, TLst* sList);

  // --- XML export (dict_xml_export.cpp) ---
  struct TTableItem {
    std::string TableName;
    std::string Fields;  // "[a], [b], ..."
    bool PrimaryTable = false;
  };
  struct TfkTables {
    std::string TableName;
    std::string RelatedTable;
  };
  void ListExportTables(std::vector<TfkTables>& ForeignKeyPairs, std::vector<TTableItem>& Tables, bool OvOnly);
  void ExportXML(const std::string& path, bool IncludeXML, bool IncludeXSD, TDbConnection& Conn, bool OvOnly);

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
  friend class TDictionaryMerge;
  struct TMasterTag {};
  explicit TdmDict(TMasterTag);

  std::vector<TTableListItem> fDictTables;
  std::vector<std::string> fIndexFields;
  bool fHoldRenumberOfIndexFields = false;
  bool fClonedTable = false;
  bool fClonedField = false;
  int fVersion = 0;
  // The type of the Field row before it was edited, so that only a real
  // change of type resets size and precision.
  TDbValue fColTypeIdBefore;

  void Build_Datasets();
  void Point_Files(const std::string& folder);
  void cdTableAfterOpen();
  void cdFieldAfterOpen();
  bool CreateCatalog(const std::string& ConnectionString, std::unique_ptr<TDbConnection>& Connection);
  bool Run_Script(TDbConnection& Conn, const std::string& ConnStr, const std::string& Script);
  void Attach_Editing_Rules();
  // The catalogue column of the current Field row, as AddJetColumn builds it.
  TCatalogColumn Field_Catalog_Column();
  void CreateLookupField(TDictDataSet& aDataSet);
  bool Field_Listed(bool IncludeOVRequired, bool test_internal);

  // The check of a running CheckDb.
  struct TCheck;
  void Check_Server_Db(TDbConnection& Conn, TCheck& check);
  bool CheckSQLColumns(TCheck& check, const std::string& T);
  void CheckSQLForeignKeys(TCheck& check, const std::string& T, const std::vector<TForeignKeyInfo>& ForeignKeys);
  void CheckSQLIndexes(TCheck& check, const std::string& T);
  void CheckSQLIndexColumns(TCheck& check, const std::vector<TDbIndexInfo>& indexes, size_t found);
  void RebuildSQLColumn(TCheck& check, const std::string& T, const std::string& C);
  void FillNewForeignKeyColumn(TCheck& check, const TForeignKeyInfo& ForeignKey);
  void DropSQLTable(TCheck& check, const std::string& T);
  void CheckJetDb(TDbConnection& Conn, TLst& List);
  void CheckJetColumns(TJetCatalog& Catalog, TCatalogTable& Table, std::vector<TForeignKeyInfo>& ForeignKeys,
                       TLst& List);
  void Fill_Nulls(TDbConnection& Conn, const std::string& table, const std::string& column);
  void Check_Jet_Column_Shape(TJetCatalog& Catalog, TCatalogTable& Table, size_t Position, TLst& List);
  void Check_Jet_Column_Properties(TJetCatalog& Catalog, TCatalogTable& Table, size_t Position, TLst& List);
  void Check_Jet_Keys(TJetCatalog& Catalog, TCatalogTable& Table, std::vector<TForeignKeyInfo>& ForeignKeys,
                      TLst& List);
  void CheckJetIndexes(TJetCatalog& Catalog, TCatalogTable& Table, TLst& List);
  void CheckJetIndexColumns(TJetCatalog& Catalog, TCatalogTable& Table, size_t Position, TLst& List);
  void Write_Xml_Schema(const std::string& file, const std::vector<TfkTables>& pairs, bool OvOnly);
  void Write_Xml_Data(const std::string& file, const std::string& schema_name, const std::vector<TTableItem>& tables,
                      TDbConnection& Conn);

 public:
  // The referenced table and column of the current field's foreign key,
  // with cdForeignTable and cdForeignField moved to them; EDbError when the
  // dictionary lacks either.
  void Resolve_Foreign_Key(std::string& related_table, std::string& related_column);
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
