#pragma once

#include <memory>
#include <string>
#include <vector>

#include "coords/units.h"
#include "core/run_messages.h"
#include "import_export/external_db/ado_import_table.h"

class TDbConnection;
class TOdbcConnection;

// The data layout and data types of a value page (interval, point, time and
// text tracks): which source columns (side by side) or which values of a
// name column (one value a row) become the data types imported.
class TAssayFrame {
 public:
  // The page's importer; not owned.
  IImportIPTable* ImTable = nullptr;

  bool Columnar = false;
  std::string AssayName, AssayValue;
  // "Column for Name" offers every column, "Column for Value" the numeric
  // ones of a numeric table.
  std::vector<std::string> NameColumns, ValueColumns;
  // "Fields to Choose From:" and "Fields to Import:".
  std::vector<std::string> Choose, Import;

  void SetAvailFields(const std::vector<std::string>& columns);
  // "Data Layout" clicked: the import list is emptied and the choose list
  // filled anew for the layout.
  void SetLayout(bool columnar);
  // The name column chosen: its distinct values are the types to choose from.
  void SetNameColumn(const std::string& column);
  void MoveToImport(const std::string& item);    // "<"
  void MoveToChoose(const std::string& item);    // ">"
  void MoveAllToImport();                        // "<<"
  void MoveAllToChoose();                        // ">>"
  // The frame's choices into the importer; false when something is missing.
  bool SetupImport();
  void UpdateFromTable();
  void UpdateTableFromFrame();
  void ClearFrame();
};

// One data page of the outside-database wizard: the source table chosen for
// the page's project table, the mapping of source columns onto the project
// fields (row 0 of the importer's map is the first row here) and the source
// columns still available. The page owns its importer.
class TFieldMapFrame {
 public:
  TFieldMapFrame(const std::string& project_table, TOdbcRowSource* source);

  const std::string& ProjectTable() const { return fProjectTable; }
  TImportTable& Importer() { return *fImTable; }
  TImportLocTable* Location() { return dynamic_cast<TImportLocTable*>(fImTable.get()); }
  TAssayFrame* Assay() { return fAssay.get(); }

  // The map rows as the grid shows them: project field, source column, flag.
  std::vector<TFieldMapEntry> Rows;
  std::vector<std::string> Available;
  bool Unique = true;

  // A source table chosen (empty: "- none -"). Fails with the source's
  // message and the query when the table cannot be read; the frame is then
  // left cleared.
  void SetImportTable(const std::string& name);
  void ClearFrame();
  // "<": the chosen available column onto the row; false ("Select an
  // available field.") when no column is chosen.
  bool Add(int row, const std::string& column);
  // ">", a double click and Delete: the row's column back to the list.
  void Remove(int row);
  // "Clear Import Fields".
  void ClearImportFields();
  void SetUnique(bool value);
  // Drag and drop: a grid row onto another, a column onto a row, a row onto
  // the available list.
  void DropRow(int from, int to);
  void DropColumn(const std::string& column, int row);

  // The grid into the importer and the import run; the assay frame must be
  // complete on a value page (false when it is not, nothing imported).
  bool ImportData(const TImportOptions& options);
  // The rows of the chosen source table, for the page's preview.
  std::unique_ptr<TDbCursor> Preview();
  void SaveToTemplate(TXMLTableTypeList Tables);
  // The template's source table (none when the source lacks it) and mapping.
  void SetFromTemplate(const TXMLTableType& Table, const std::vector<std::string>& source_tables);

 private:
  void Return_Column(const std::string& column);
  std::string fProjectTable;
  TOdbcRowSource* fSource;
  std::unique_ptr<TImportTable> fImTable;
  std::unique_ptr<TAssayFrame> fAssay;
};

// The pages of the wizard from Location on, by project table.
const std::vector<std::string>& Ado_Wizard_Tables();

// The outside-database import wizard without its window: the source, its
// delimiters and units, the borehole key and one frame per project table.
class TAdoImportWizard {
 public:
  explicit TAdoImportWizard(TDbConnection* project);
  ~TAdoImportWizard();

  std::unique_ptr<TOdbcConnection> cnImport;
  std::vector<std::string> lstImportTableNames;
  TBhRefKey BhRefKey;
  TOdbcRowSource Source;
  std::vector<std::unique_ptr<TFieldMapFrame>> Frames;  // Location first
  bool FieldAdded = false;
  bool IncludeSource = false;

  // Delimiters of the source.
  bool DelimitIdentifiers = false;
  std::string LeftDelimiter, RightDelimiter;

  // Units of the source.
  TOV_Units XYUnits = XY_LCS_Meters;
  TOV_Units ZUnits = Linear_Meters;
  double LCSLon = 0, LCSLat = 0;
  int SPCZone = 502, UTMZone = 13, UTMDatum = 22;
  // The project's units as the proposal.
  void Units_From_Project();

  TFieldMapFrame& Frame(const std::string& project_table);
  // Opens the source (closing one open before, which empties every frame):
  // its tables, delimiters by provider, and the frames' table lists.
  void OpenSource(const std::string& connection_string);
  bool Connected() const;
  bool Keyed() const { return BhRefKey.IsRefSet(); }
  void ApplyDelims();
  // The coordinate converter takes the source's system as input.
  void ApplyUnits();
  // The Location page: its source table and primary key.
  void SetLocationTable(const std::string& table);
  void SetPrimaryKey(const std::string& column);
  // The name column follows the first row of the Location map.
  void UpdateDisplay();
  // Imports the frame's table (the Location page's first when it is that one).
  bool ImportFrame(TFieldMapFrame& frame, const TImportOptions& options);

  void SaveTemplate(const std::string& file);
  // False when the template cannot be applied; `message` is what the
  // window shows: why, or that the template names no data source while
  // none is open (the template is applied all the same).
  bool OpenTemplate(const std::string& file, TRunMessage& message);

 private:
  TDbConnection* fProject;
};

// The wizard's window (command 6), installed by the window face; empty in
// scripts.
using TAdoImportWizardWindow = void (*)();
void Set_Ado_Import_Wizard_Window(TAdoImportWizardWindow window);
TAdoImportWizardWindow Ado_Import_Wizard_Window();
