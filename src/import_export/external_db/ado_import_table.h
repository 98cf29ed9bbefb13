#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "coords/units.h"
#include "import_export/external_db/import_template.h"
#include "import_export/external_db/table_import.h"
#include "import_export/import_layer/import_formats.h"
#include "core/db/db_backend.h"

class TOdbcConnection;

// The tables of an outside database (reached through its own ODBC
// connection) as the row source of a table import. Every row belongs to a
// borehole: the source names its boreholes in its own borehole table (the
// one mapped onto Location), which each source row joins by its borehole
// reference column; the name found there is the row's borehole.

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

class TOdbcRowSource : public TTableRowSource {
 public:
  TOdbcConnection* Connection = nullptr;
  const TBhRefKey* Key = nullptr;
  // Identifier delimiters of the source; a blank means none.
  char lDelim = ' ', rDelim = ' ';

  // A source name as statements write it, a delimiter inside doubled.
  std::string QuoteName(const std::string& name) const;
  // The columns of a source table, as a query of all its columns gives them.
  std::vector<TDbColumnDescription> Columns(const std::string& table);
  // The rows of a source table for a preview.
  std::unique_ptr<TDbCursor> All_Rows(const std::string& table);

  std::string Name() const override;
  // Location's table as it is; any other joined to the borehole table, the
  // borehole's name as the last column (a row without one has none).
  TSourceTable Read_Table(const TImportTable& table) override;
  TOV_Units Depth_Units() const override { return Key ? Key->zUnits : Linear_Meters; }
  std::vector<std::string> Distinct_Values(const TImportTable& table, const std::string& column) override;
  void Remove_Non_Numeric(const TImportTable& table, std::vector<std::string>& columns) override;

 private:
  void check_open() const;
};

// The database file an SQLite connection string names (the program's own
// form, Data Source=, or the ODBC driver's, Database=); empty for another
// kind of source.
std::string Source_Database_File(const std::string& connection_string);

// The row of the import formats for a database file the imports read as a
// source (SQLite, "db;sqlite", told by its header string), added on first
// use. Its reader gives every table of the file as a group of records.
inline constexpr const char* Source_Database_Format_Name = "SQLite database";
const TImportFormat& Source_Database_Format();

// The project's vertical unit, asked for (as every borehole insert asks)
// when the project has none; false after the error "The project must have
// a value for linear value's units to continue" when it still has none.
bool Ensure_Project_Z_Units();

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
  // Every table of the template in one run; false when nothing was imported.
  bool ImportData(const TImportOptions& options);

  char lDelim = ' ', rDelim = ' ';
  std::vector<std::string> lstImportTableNames;
  std::unique_ptr<TOdbcConnection> cnImport;
  TBhRefKey BhRefKey;
  TOdbcRowSource Source;
  std::vector<std::unique_ptr<TImportTable>> Tables;
  // The database file of the source last opened, when it is one.
  const std::string& Source_File() const { return fSourceFile; }

 private:
  int fErrorLogOrigMode = 0;
  std::string fSourceFile;
  bool AddTableFromTemplate(const TXMLTableType& Table, std::unique_ptr<TImportTable> importer);
};

// The whole script command: the data link file (may be empty or missing)
// names a source that the template may replace. Problems go to the import
// log and the script's stderr; false when the template was missing, a
// failure stopped the run or nothing was imported.
bool Run_Ado_Import_Template(const std::string& DataLinkFile, const std::string& TemplateFile,
                             const TImportOptions& options);
