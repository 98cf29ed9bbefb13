#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "coords/units.h"
#include "core/value_lists.h"
#include "import_export/external_db/import_template.h"
#include "platform/db/db_backend.h"

class TDbConnection;
class TOdbcConnection;

// Copies tables of an outside database (the source, reached through its own
// ODBC connection) into the project's borehole tables, under a map of source
// columns onto project fields. Every row belongs to a borehole: the source
// names its boreholes in its own borehole table (the one mapped onto
// Location), which each source row joins by its borehole reference column;
// the name found there is looked up among the project's boreholes.

// How a run reports progress: the overall and the detail percentage, a text,
// and Aborted, which the callee sets when the user asked to stop.
using TStatusCallback =
    std::function<void(int MajorProgress, int MinorProgress, const std::string& StatusMessage, bool& Aborted)>;

// The source's borehole table as every table of a run refers to it.
struct TBhRefKey {
  std::string fkTable;  // the source table mapped onto Location
  std::string fkField;  // its primary-key column
  std::string Display;  // its column of borehole names
  // Unit of the source's depths and elevations.
  TOV_Units zUnits = Linear_Meters;

  void Clear() { fkTable.clear(), fkField.clear(), Display.clear(); }
  bool IsRefSet() const { return !fkTable.empty() && !fkField.empty() && !Display.empty(); }
};

// One entry of a field map: the project field (its short description, the
// project table's own name for its type field, or "Borehole Reference"),
// the source column mapped onto it (empty: unmapped) and whether a wizard
// shows it as required.
struct TFieldMapEntry {
  std::string Name;
  std::string Value;
  int Flag = 0;
};

// The entry that names the source column joining a row to its borehole.
inline constexpr const char* Borehole_Reference = "Borehole Reference";

// Copies one source table into one project table that has no importer of
// its own (orientation, lithology, stratigraphy, fractures, aquifers ...).
class TImportTable {
 public:
  TImportTable();
  virtual ~TImportTable();
  TImportTable(const TImportTable&) = delete;
  TImportTable& operator=(const TImportTable&) = delete;

  // Identifier delimiters of the source; a blank means none.
  void SetDelims(char left, char right);
  char lDelim = ' ', rDelim = ' ';

  virtual void SetImportTable(const std::string& name);
  const std::string& ImportTable() const { return fImportTable; }
  // The source table's name as statements write it.
  std::string _ImportTable_() const { return QuoteName(fImportTable); }
  // Builds the field map from the data dictionary's description of the table.
  virtual void SetOvTable(const std::string& name);
  const std::string& OvTable() const { return fOvTable; }
  const std::string& ForeignKeyTable() const { return fForeignKeyTable; }
  void SetForeignKeyTable(const std::string& name);

  TOdbcConnection* ImportConnection = nullptr;
  TDbConnection* OvConnection = nullptr;
  TStatusCallback StatusCallback;
  // The type table's key field; the Location importer keeps the primary key
  // of the source's borehole table here instead.
  std::string ForeignKeyField;
  std::vector<TFieldMapEntry> FieldMap;

  // Imports every row. bhList (names to BhId) is shared by the tables of a
  // run; it is made from the project's boreholes when null.
  virtual void ImportData(std::unique_ptr<TIdValueList>& bhList, TBhRefKey& BhRefKey);
  virtual void SaveToTemplate(TXMLTableTypeList Tables);
  virtual void SetFromTemplate(const TXMLTableType& Table);
  // Maps the entry of that name (ignoring case); an empty value unmaps it;
  // an unknown name changes nothing.
  void SetFieldMapValue(const std::string& name, const std::string& value);
  int FieldMapIndex(const std::string& name) const;

  std::string QuoteName(const std::string& name) const;
  // The source table's columns, as a query of all its columns gives them.
  std::vector<TDbColumnDescription> Source_Columns();

 protected:
  int ImportRowCount();
  void LoadBoreholeList(std::unique_ptr<TIdValueList>& bhList);
  void ResolveBoreholeList(std::unique_ptr<TIdValueList>& bhList);
  void ReportWarning(const std::string& caption, const std::string& text);
  void UpdateStatus(int major, int minor, bool& cancel, const std::string& text);
  // The lines of the source query: SELECT, FROM, and ORDER BY or WHERE.
  std::string Query_Text() const;
  // Adds the borehole name (the last column) and the join to the source's
  // borehole table.
  void JoinBoreholeReference(const TBhRefKey& key);
  void Begin_Import();

  std::vector<std::string> fQuery;
  std::string fImportTable;
  std::string fOvTable;
  std::string fForeignKeyTable;
  int fMajorProgress = -1, fMinorProgress = -1;

 private:
  void FillTypeTable(TIdValueList& types, const std::string& type_column);
};

// Copies the source's borehole table into Location: what happens to a
// borehole whose name the project has already is asked (create it under a
// new name, skip it, replace the old one), coordinates and elevations are
// converted into the project's systems, and unmapped coordinates and depths
// become 0. The run's borehole list then leads later tables to the new rows.
class TImportLocTable : public TImportTable {
 public:
  void SetOvTable(const std::string& name) override;
  void ImportData(std::unique_ptr<TIdValueList>& bhList, TBhRefKey& BhRefKey) override;
  void SaveToTemplate(TXMLTableTypeList Tables) override;
  void SetFromTemplate(const TXMLTableType& Table) override;
};

// What the assay frame of a value page needs of its importer, whether the
// rows come from an outside database or from an AGS file: the data layout
// (side by side or one type a row with its name and value columns), the
// columns or names to import, the names a column holds and the numeric
// columns of a numeric table.
class IImportIPTable {
 public:
  virtual ~IImportIPTable() = default;
  virtual void SetLbAssayFields(std::vector<std::string>& list, const std::string& column) = 0;
  virtual void RemoveNonNumericFields(std::vector<std::string>& list) = 0;

  std::vector<std::string> ImportCols;
  std::string AssayName, AssayValue;
  bool HorizontalMode = true;
};

// The five tables of typed values (Interval, Point, TmInterval, IText,
// PText). Horizontal layout: each chosen source column is a data type named
// after it; columnar layout: one column names the type, another holds the
// value. Missing types are created by name.
class TImportIPTable : public TImportTable, public IImportIPTable {
 public:
  void SetImportTable(const std::string& name) override;
  void SetOvTable(const std::string& name) override;
  void ImportData(std::unique_ptr<TIdValueList>& bhList, TBhRefKey& BhRefKey) override;
  void SaveToTemplate(TXMLTableTypeList Tables) override;
  void SetFromTemplate(const TXMLTableType& Table) override;

  // The distinct values of a source column (the type names of the columnar
  // layout); the column becomes AssayName.
  void SetLbAssayFields(std::vector<std::string>& list, const std::string& column) override;
  // Leaves in the list only the numeric source columns (every one for a
  // text table).
  void RemoveNonNumericFields(std::vector<std::string>& list) override;

  bool TextValues = false;
  const std::string& TypeIdName() const { return fTypeIdName; }

 private:
  std::string fTypeTable, fTypeIdName;
  std::vector<std::string> fPositionColumns;
  int ImportQueryFieldCount = 0;
  int fTypeNameSize = 0;
  std::int32_t TypeIdFor(const std::string& type_name);
  void OpenAssayQuery(const TBhRefKey& key, const std::string& type_name, std::vector<TDbValue>& parameters);
};

// Interval, Point, TmInterval, IText or PText (any case): the tables of
// typed values.
bool Is_Value_Table(const std::string& name);

// A table of typed values: its type table and key, its position fields in
// the order of an insert, and whether it holds texts.
struct TValueTable {
  const char* Table;
  const char* TypeTable;
  const char* TypeIdName;
  std::vector<const char*> Positions;
  bool Text;
};
// The value table of that name (any case), or null.
const TValueTable* Value_Table_Of(const std::string& name);

// The key of the type `name` in the type table, which gets the name when it
// lacks it; raises EDbError naming the value table when it cannot be added.
std::int32_t Find_Or_Add_Type_Id(TDbConnection& db, const std::string& value_table, const std::string& type_table,
                                 const std::string& type_id_name, const std::string& name);

// A value table's part of an import template (layout, the columnar layout's
// type and value columns, the field map and the source's chosen columns),
// written and read alike by every importer that saves templates.
void Save_Value_Table_Template(TXMLTableTypeList Tables, const std::string& import_table, const std::string& ov_table,
                               bool horizontal, const std::string& assay_name, const std::string& assay_value,
                               const std::vector<TFieldMapEntry>& field_map, const std::vector<std::string>& columns);
void Load_Value_Table_Template(const TXMLTableType& Table, bool& horizontal, std::string& assay_name,
                               std::string& assay_value, std::vector<std::string>& columns);

// A date written as yyyymmdd, as a day number; an empty text gives day 0.
// Raises EConvertError "'%s' is not a valid date" otherwise.
double DateFromYYYYMMDD(const std::string& value);

// The question of an existing borehole: 1 Create New Record, 2 Skip this
// Record, 3 Replace Existing Record, 0 closed; ForAll answers the remaining
// duplicates of the call alike. Installed by the window face; without it
// (scripts) an existing borehole is skipped and the skip is logged.
using TAskBoreholeOverwrite = std::function<int(const std::string& Name, bool& ForAll)>;
void Set_Ask_Borehole_Overwrite(TAskBoreholeOverwrite ask);
// The project's vertical unit, asked for (as every borehole insert asks)
// when the project has none; false after the error "The project must have
// a value for linear value's units to continue" when it still has none.
bool Ensure_Project_Z_Units();

// The question as installed; empty in scripts.
const TAskBoreholeOverwrite& Borehole_Overwrite_Asker();

// The two-bar progress dialog of a run, made by the window face; without it
// the progress window shows the texts and its Cancel stops the run.
class IDualStatus {
 public:
  virtual ~IDualStatus() = default;
  virtual void InitDlgSingle() = 0;
  virtual void InitDlgDouble() = 0;
  virtual void Show() = 0;
  virtual void UpdateStatus(int overall, int detail, const std::string& text, bool& cancelled) = 0;
};
using TDualStatusMaker = std::function<std::unique_ptr<IDualStatus>()>;
void Set_Dual_Status_Maker(TDualStatusMaker maker);
// The window's dialog, or the progress window's stand-in.
std::unique_ptr<IDualStatus> Make_Dual_Status();

// The outside-database import of a saved template, without a wizard.
class TOclAdoImporter {
 public:
  TOclAdoImporter();
  ~TOclAdoImporter();
  TOclAdoImporter(const TOclAdoImporter&) = delete;
  TOclAdoImporter& operator=(const TOclAdoImporter&) = delete;

  void OpenImportConnection(const std::string& connection_string);
  void OpenFromTemplate(const std::string& file_name);
  void ImportData();

  char lDelim = ' ', rDelim = ' ';
  std::vector<std::string> lstImportTableNames;
  std::unique_ptr<TOdbcConnection> cnImport;
  TBhRefKey BhRefKey;
  std::vector<std::unique_ptr<TImportTable>> Tables;

 private:
  int fErrorLogOrigMode = 0;
  bool AddTableFromTemplate(const TXMLTableType& Table, std::unique_ptr<TImportTable> importer);
};

// The whole script command: the data link file (may be empty or missing)
// names a source that the template may replace. Problems go to the import
// log; false when the template was missing or a failure stopped the run.
bool Run_Ado_Import_Template(const std::string& DataLinkFile, const std::string& TemplateFile);
