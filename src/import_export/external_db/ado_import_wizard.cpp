/*
 * Keeps the state behind a multi-page import from an ODBC source: one page per project table, each
 * mapping source columns onto project fields. TAdoImportWizard owns the connection, the borehole
 * key and the row source, and every page reads through that one source. A page edits its own copy
 * of the field map and hands it to its importer just before an import or a template save. Value
 * pages add a TAssayFrame, which picks the data types to import. The source has to be opened
 * before tables can be chosen, and the Location page supplies the borehole key that the source's
 * joins refer to.
 */
#include "import_export/external_db/ado_import_wizard.h"

#include <algorithm>

#include "coords/coordinate_converter.h"
#include "coords/datum_catalogue.h"
#include "core/run_messages.h"
#include "core/service_slots.h"
#include "core/text_utilities.h"
#include "database/dm.h"
#include "core/db/db_connection.h"
#include "core/db/db_error.h"
#include "core/db/odbc_connection.h"
#include "platform/text_lines.h"

namespace {

TAdoImportWizardWindow wizard_window = nullptr;
// Runs the registration during static initialisation. The lambda reads wizard_window when it is
// called, so a window installed later is still noticed.
[[maybe_unused]] const bool wizard_slot =
    Register_Window_Slot("Ado_Import_Wizard", [] { return wizard_window != nullptr; });

// Names and list items are matched through this one comparison, so the lists, the pages and the
// template look-ups agree on what counts as the same name.
bool same_text(const std::string& a, const std::string& b) { return Texts_Equal(a, b, false); }

bool list_has(const std::vector<std::string>& list, const std::string& item) {
  return std::any_of(list.begin(), list.end(), [&](const std::string& entry) { return same_text(entry, item); });
}

// Erases the first match only and does nothing when there is none, so callers need not check
// beforehand.
void remove_item(std::vector<std::string>& list, const std::string& item) {
  const auto at = std::find_if(list.begin(), list.end(), [&](const std::string& entry) { return same_text(entry, item); });
  if (at != list.end()) list.erase(at);
}

}  // namespace

// =====================================================================================
// TAssayFrame
// =====================================================================================

void TAssayFrame::SetAvailFields(const std::vector<std::string>& columns) {
  NameColumns = columns;
  ValueColumns = columns;
  // The filter has to run before SetLayout, which copies ValueColumns into Choose for the
  // side-by-side layout.
  if (ImTable) ImTable->RemoveNonNumericFields(ValueColumns);
  SetLayout(Columnar);
}

// The two layouts choose from different things: Columnar offers the distinct values of the name
// column, the other the source columns themselves. Entries of one mean nothing in the other, so
// Import is emptied. The importer's HorizontalMode is always the opposite of Columnar.
void TAssayFrame::SetLayout(bool columnar) {
  Columnar = columnar;
  Import.clear();
  if (columnar) {
    Choose.clear();
    if (ImTable && !AssayName.empty()) ImTable->SetLbAssayFields(Choose, AssayName);
  } else {
    Choose = ValueColumns;
  }
  if (ImTable) ImTable->HorizontalMode = !columnar;
}

// Both lists are dropped because their entries were values of the name column chosen before.
void TAssayFrame::SetNameColumn(const std::string& column) {
  AssayName = column;
  Import.clear();
  Choose.clear();
  if (ImTable) ImTable->SetLbAssayFields(Choose, column);
}

void TAssayFrame::MoveToImport(const std::string& item) {
  // An item that is not in the source list is ignored, so a stale selection cannot put an entry
  // into Import twice.
  if (!list_has(Choose, item)) return;
  remove_item(Choose, item);
  Import.push_back(item);
}

void TAssayFrame::MoveToChoose(const std::string& item) {
  if (!list_has(Import, item)) return;
  remove_item(Import, item);
  Choose.push_back(item);
}

// Taken from the last to the first, so they arrive in reverse order.
void TAssayFrame::MoveAllToImport() {
  while (!Choose.empty()) {
    Import.push_back(Choose.back());
    Choose.pop_back();
  }
}

// Also works from the back: Import C, B, A arrives in an empty Choose as A, B, C, so moving
// everything across and back restores the order.
void TAssayFrame::MoveAllToChoose() {
  while (!Import.empty()) {
    Choose.push_back(Import.back());
    Import.pop_back();
  }
}

// Copies the choices into the importer ahead of a run. An empty import list fails in both layouts;
// the name and value columns are required only when Columnar, since side-by-side columns carry
// their own names.
bool TAssayFrame::SetupImport() {
  if (!ImTable || Import.empty()) return false;
  ImTable->ImportCols = Import;
  ImTable->HorizontalMode = !Columnar;
  if (Columnar) {
    if (AssayName.empty() || AssayValue.empty()) return false;
    ImTable->AssayName = AssayName;
    ImTable->AssayValue = AssayValue;
  }
  return true;
}

// The reverse of SetupImport, used after a template has filled the importer. Choose is rebuilt in
// full first and then loses whatever is in Import, so an entry shows in one list only.
void TAssayFrame::UpdateFromTable() {
  if (!ImTable) return;
  Columnar = !ImTable->HorizontalMode;
  if (Columnar) {
    AssayName = ImTable->AssayName;
    AssayValue = ImTable->AssayValue;
    Choose.clear();
    if (!AssayName.empty()) ImTable->SetLbAssayFields(Choose, AssayName);
  } else {
    AssayName.clear();
    AssayValue.clear();
    Choose = ValueColumns;
  }
  Import = ImTable->ImportCols;
  for (const std::string& item : Import) remove_item(Choose, item);
}

void TAssayFrame::UpdateTableFromFrame() {
  if (ImTable) ImTable->ImportCols = Import;
}

void TAssayFrame::ClearFrame() {
  Choose.clear();
  Import.clear();
  NameColumns.clear();
  ValueColumns.clear();
}

// =====================================================================================
// TFieldMapFrame
// =====================================================================================

TFieldMapFrame::TFieldMapFrame(const std::string& project_table, TOdbcRowSource* source)
    : fProjectTable(project_table), fSource(source) {
  if (same_text(project_table, "Location")) {
    fImTable = std::make_unique<TImportLocTable>();
  } else if (Is_Value_Table(project_table)) {
    auto values = std::make_unique<TImportIPTable>();
    fAssay = std::make_unique<TAssayFrame>();
    // The frame keeps a plain pointer to the importer. Moving the unique_ptr afterwards hands over
    // ownership but leaves the object at the same address, so the pointer stays valid.
    fAssay->ImTable = values.get();
    fImTable = std::move(values);
  } else {
    fImTable = std::make_unique<TImportTable>();
  }
  fImTable->Source = source;
  fImTable->SetOvTable(project_table);
  // Rows is a working copy that the grid edits; the importer sees the changes only when FieldMap
  // is assigned from it again.
  Rows = fImTable->FieldMap;
}

void TFieldMapFrame::ClearFrame() {
  Available.clear();
  // Only the source columns are blanked. The rows stay, because they stand for the project's
  // fields and not for the source's.
  for (TFieldMapEntry& row : Rows) row.Value.clear();
  if (fAssay) fAssay->ClearFrame();
}

void TFieldMapFrame::SetImportTable(const std::string& name) {
  // Choosing the current table again keeps the mapping already made. An empty name always goes on,
  // so that it clears the page.
  if (same_text(fImTable->ImportTable(), name) && !name.empty()) return;
  ClearFrame();
  fImTable->SetImportTable(name);
  if (name.empty()) return;
  std::vector<TDbColumnDescription> columns;
  try {
    columns = fSource->Columns(name);
  } catch (const std::exception& error) {
    // Resetting the name lets the same table be tried again; otherwise the early return above
    // would take it as already loaded.
    fImTable->SetImportTable({});
    throw EDbError(std::string(error.what()) + "\n" + "SELECT * FROM " + fSource->QuoteName(name));
  }
  for (const TDbColumnDescription& column : columns) Available.push_back(column.Name);
  if (fAssay) fAssay->SetAvailFields(Available);
}

// Puts a column back at the end of the list, not at its former place. Blank and already listed
// columns are skipped, so callers can pass a row's value unchecked.
void TFieldMapFrame::Return_Column(const std::string& column) {
  if (!column.empty() && !list_has(Available, column)) Available.push_back(column);
}

// False means only that no column was chosen. A row outside the grid changes nothing and still
// gives true.
bool TFieldMapFrame::Add(int row, const std::string& column) {
  if (column.empty()) return false;
  if (row < 0 || row >= static_cast<int>(Rows.size())) return true;
  TFieldMapEntry& entry = Rows[static_cast<std::size_t>(row)];
  // The row's old column goes back before it is overwritten, or it would vanish from both the grid
  // and the list.
  Return_Column(entry.Value);
  entry.Value = column;
  remove_item(Available, column);
  return true;
}

void TFieldMapFrame::Remove(int row) {
  if (row < 0 || row >= static_cast<int>(Rows.size())) return;
  TFieldMapEntry& entry = Rows[static_cast<std::size_t>(row)];
  Return_Column(entry.Value);
  entry.Value.clear();
}

void TFieldMapFrame::ClearImportFields() {
  for (std::size_t row = 0; row < Rows.size(); ++row) Remove(static_cast<int>(row));
}

// Turning uniqueness on keeps the first row that uses a column and blanks later ones: rows A, B, A
// become A, B and empty. Turning it off lists the mapped columns again, so that they can be used
// on further rows.
void TFieldMapFrame::SetUnique(bool value) {
  Unique = value;
  if (value) {
    std::vector<std::string> seen;
    for (TFieldMapEntry& entry : Rows) {
      if (entry.Value.empty()) continue;
      if (list_has(seen, entry.Value)) {
        entry.Value.clear();
        continue;
      }
      seen.push_back(entry.Value);
      remove_item(Available, entry.Value);
    }
  } else {
    for (const TFieldMapEntry& entry : Rows) Return_Column(entry.Value);
  }
}

// Moves a mapping rather than swapping two. With X on row 0 and Y on row 2, dropping row 2 onto
// row 0 leaves Y on row 0, row 2 empty and X available. Dropping a row onto itself is refused, as
// it would blank the row.
void TFieldMapFrame::DropRow(int from, int to) {
  const int count = static_cast<int>(Rows.size());
  if (from < 0 || to < 0 || from >= count || to >= count || from == to) return;
  TFieldMapEntry& target = Rows[static_cast<std::size_t>(to)];
  TFieldMapEntry& source = Rows[static_cast<std::size_t>(from)];
  Return_Column(target.Value);
  target.Value = source.Value;
  source.Value.clear();
  remove_item(Available, target.Value);
}

void TFieldMapFrame::DropColumn(const std::string& column, int row) {
  if (column.empty() || row < 0 || row >= static_cast<int>(Rows.size())) return;
  TFieldMapEntry& entry = Rows[static_cast<std::size_t>(row)];
  // Without uniqueness the available list is left alone, so the same column can be dropped on
  // several rows.
  if (Unique) {
    Return_Column(entry.Value);
    remove_item(Available, column);
  }
  entry.Value = column;
}

bool TFieldMapFrame::ImportData(const TImportOptions& options) {
  // An incomplete assay frame stops the run before the source is read.
  if (fAssay && !fAssay->SetupImport()) return false;
  fImTable->FieldMap = Rows;
  return Run_Table_Import({fImTable.get()}, *fSource, options).Imported;
}

std::unique_ptr<TDbCursor> TFieldMapFrame::Preview() {
  // Null tells the caller that no table is chosen and there is nothing to show.
  if (fImTable->ImportTable().empty()) return nullptr;
  return fSource->All_Rows(fImTable->ImportTable());
}

void TFieldMapFrame::SaveToTemplate(TXMLTableTypeList Tables) {
  fImTable->FieldMap = Rows;
  if (fAssay) fAssay->UpdateTableFromFrame();
  fImTable->SaveToTemplate(Tables);
}

void TFieldMapFrame::SetFromTemplate(const TXMLTableType& Table, const std::vector<std::string>& source_tables) {
  std::string stored;
  // The template's name is replaced by the source's own spelling of it. When no source table
  // matches, stored stays empty and SetImportTable clears the page.
  for (const std::string& name : source_tables)
    if (same_text(name, Trim_Text(Table.TableName()))) stored = name;
  SetImportTable(stored);
  // The importer starts from the page's rows, applies the template to them, and the result is read
  // back into the grid. Mapped columns then leave the available list, and the assay frame comes
  // last because it reads what the importer has just loaded.
  fImTable->FieldMap = Rows;
  fImTable->SetFromTemplate(Table);
  Rows = fImTable->FieldMap;
  for (const TFieldMapEntry& entry : Rows) remove_item(Available, entry.Value);
  if (fAssay) fAssay->UpdateFromTable();
}

// =====================================================================================
// TAdoImportWizard
// =====================================================================================

const std::vector<std::string>& Ado_Wizard_Tables() {
  // The order here is the order of the pages and of the tables in a saved template.
  static const std::vector<std::string> tables = {
      "Location", "Orientation", "Bitmap",     "RockColor", "Fracture",   "Interval", "IText",
      "Lithology", "Pattern",    "Point",      "PText",     "Stratigraphy", "Symbol", "TmInterval",
      "Vector",   "Aquifer",     "WellConstruction"};
  return tables;
}

TAdoImportWizard::TAdoImportWizard(TDbConnection* project)
    : cnImport(std::make_unique<TOdbcConnection>()), fProject(project) {
  // The row source points at the wizard's own connection and key, so later changes to BhRefKey
  // reach every page without being passed on.
  Source.Connection = cnImport.get();
  Source.Key = &BhRefKey;
  for (const std::string& table : Ado_Wizard_Tables())
    Frames.push_back(std::make_unique<TFieldMapFrame>(table, &Source));
}

TAdoImportWizard::~TAdoImportWizard() {
  // The pages go first because their importers refer to Source, which reads through this
  // connection.
  Frames.clear();
  cnImport->Close();
}

void TAdoImportWizard::Units_From_Project() {
  // Without an open project module the units keep the values they had.
  if (!dm) return;
  XYUnits = dm->CoordType();
  ZUnits = dm->ZUnits();
  BhRefKey.zUnits = ZUnits;
  LCSLon = dm->LCSOrigin().x;
  LCSLat = dm->LCSOrigin().y;
  SPCZone = dm->SPCZone();
  UTMZone = dm->UTMZone();
  UTMDatum = dm->UTMDatum();
}

TFieldMapFrame& TAdoImportWizard::Frame(const std::string& project_table) {
  for (const auto& frame : Frames)
    if (same_text(frame->ProjectTable(), project_table)) return *frame;
  throw EOvError("The wizard has no page for the table '" + project_table + "'.");
}

bool TAdoImportWizard::Connected() const { return cnImport->Connected() && fProject && fProject->Connected(); }

void TAdoImportWizard::OpenSource(const std::string& connection_string) {
  if (cnImport->Connected()) {
    cnImport->Close();
    for (const auto& frame : Frames) frame->ClearFrame();
  }
  // Table names and key are dropped before the attempt to open, so a failed open leaves nothing
  // behind from the previous source.
  lstImportTableNames.clear();
  BhRefKey.Clear();
  cnImport->Open(connection_string);
  lstImportTableNames = cnImport->Table_Names();
  // The delimiters follow the database system: a table Wells is written [Wells] where brackets are
  // used and "Wells" elsewhere.
  const bool brackets = Odbc_Source_Uses_Brackets(cnImport->Dbms_Name());
  LeftDelimiter = brackets ? "[" : "\"";
  RightDelimiter = brackets ? "]" : "\"";
  DelimitIdentifiers = true;
  ApplyDelims();
}

void TAdoImportWizard::ApplyDelims() {
  // Both delimiters are needed; with either missing, blanks are set, which the row source takes as
  // none. The empty checks also guard the [0] below.
  const bool on = DelimitIdentifiers && !LeftDelimiter.empty() && !RightDelimiter.empty();
  Source.lDelim = on ? LeftDelimiter[0] : ' ';
  Source.rDelim = on ? RightDelimiter[0] : ' ';
}

void TAdoImportWizard::ApplyUnits() {
  // The converter is shared by the whole program, so its input side is set again before each
  // import instead of being trusted to hold the last values. The output side comes from the
  // project.
  TUnitz& in = Coordinate_Converter.InDat;
  in.XY_Units = XYUnits;
  in.LCS_Lon = LCSLon;
  in.LCS_Lat = LCSLat;
  Datum_Record_By_Index(UTMDatum, in.Datum);
  in.SPC_Zone = SPCZone;
  in.UTM_Zone = UTMZone;
  in.Z_Units = ZUnits;
  BhRefKey.zUnits = ZUnits;
  if (dm) dm->SetCCOutDatFromDB();
}

void TAdoImportWizard::SetLocationTable(const std::string& table) {
  TFieldMapFrame& location = Frame("Location");
  location.SetImportTable(table);
  if (table.empty()) {
    BhRefKey.Clear();
    return;
  }
  BhRefKey.fkTable = location.Importer().ImportTable();
  // The old primary key belonged to the former table. Keyed() stays false until SetPrimaryKey
  // names a new one.
  BhRefKey.fkField.clear();
  location.Importer().ForeignKeyField.clear();
  UpdateDisplay();
}

void TAdoImportWizard::SetPrimaryKey(const std::string& column) {
  // The key column is held twice: in BhRefKey for the joins and in the Location importer, from
  // which OpenTemplate takes it back after loading. Set it through here to keep the two equal.
  BhRefKey.fkField = column;
  Frame("Location").Importer().ForeignKeyField = column;
}

void TAdoImportWizard::UpdateDisplay() {
  const TFieldMapFrame& location = Frame("Location");
  // Row 0 of the Location map is the borehole name, so its source column is the one that joined
  // tables show. Call this again after that row changes.
  BhRefKey.Display = location.Rows.empty() ? std::string() : location.Rows[0].Value;
}

bool TAdoImportWizard::ImportFrame(TFieldMapFrame& frame, const TImportOptions& options) {
  ApplyUnits();
  return frame.ImportData(options);
}

void TAdoImportWizard::SaveTemplate(const std::string& file) {
  // Brings the Location importer's key column into line with BhRefKey before the pages write
  // themselves out.
  SetPrimaryKey(BhRefKey.fkField);
  ApplyUnits();
  TXMLAdoImportTemplateType t = New_Ado_Import_Template();
  t.SetIndent(true);
  if (IncludeSource) t.SetConnectionString(cnImport->ConnectionString());
  // Written as one two-character text such as []. When it is left out, OpenTemplate finds fewer
  // than two characters and turns delimiting off.
  if (DelimitIdentifiers && !LeftDelimiter.empty() && !RightDelimiter.empty() && LeftDelimiter[0] != ' ' &&
      RightDelimiter[0] != ' ')
    t.SetKeyDelims(std::string(1, LeftDelimiter[0]) + RightDelimiter[0]);
  t.SetXYUnits(Units_To_Name(XYUnits));
  t.SetZUnits(Units_To_Name(ZUnits));
  // An origin of 0, 0 can be left out because a missing element reads as 0.
  if (LCSLon != 0 || LCSLat != 0) {
    t.SetLCSLon(LCSLon);
    t.SetLCSLat(LCSLat);
  }
  t.SetSPCZone(static_cast<std::uint32_t>(SPCZone));
  t.SetUTMZone(UTMZone);
  t.SetUTMDatum(static_cast<std::uint32_t>(UTMDatum));
  for (const auto& frame : Frames) frame->SaveToTemplate(t.Table());
  t.SaveToFile(file);
}

bool TAdoImportWizard::OpenTemplate(const std::string& file, TRunMessage& message) {
  message = {};
  std::unique_ptr<TXMLAdoImportTemplateType> loaded;
  try {
    // The root error is caught first, ahead of the general handler, because it has its own message
    // text.
    loaded = std::make_unique<TXMLAdoImportTemplateType>(Load_Ado_Import_Template(file));
  } catch (const ETemplateRootError&) {
    message = TRunMessage::Error("Error", Invalid_Template_Root_Text);
    return false;
  } catch (const std::exception& error) {
    message = TRunMessage::Error("Error", error.what());
    return false;
  }
  const TXMLAdoImportTemplateType& t = *loaded;
  const std::string source = Trim_Text(t.ConnectionString());
  if (!source.empty()) {
    try {
      // Opening the source sets delimiters by database system; those of the template are applied
      // afterwards and win.
      OpenSource(source);
    } catch (const std::exception& error) {
      message = TRunMessage::Error("Error", std::string("Could not open Data Source.  \n") + error.what());
      return false;
    }
    IncludeSource = true;
  } else if (!cnImport->Connected()) {
    message = TRunMessage::Information(
        "The template does not contain the Data Source information and none has been defined.\n"
        "Please set the Data Source then open the template.");
  }
  const std::string delims = t.KeyDelims();
  DelimitIdentifiers = delims.size() >= 2;
  LeftDelimiter = DelimitIdentifiers ? delims.substr(0, 1) : " ";
  RightDelimiter = DelimitIdentifiers ? delims.substr(1, 1) : " ";
  // Starts from the current settings, so a value the template holds in unreadable form leaves the
  // present one in place.
  TTemplateCoordinates coordinates{XYUnits, ZUnits, LCSLon, LCSLat, SPCZone, UTMZone, UTMDatum};
  Read_Template_Coordinates(t, coordinates);
  XYUnits = coordinates.XYUnits;
  ZUnits = coordinates.ZUnits;
  LCSLon = coordinates.LCSLon;
  LCSLat = coordinates.LCSLat;
  SPCZone = coordinates.SPCZone;
  UTMZone = coordinates.UTMZone;
  UTMDatum = coordinates.UTMDatum;
  ApplyDelims();
  // Units and delimiters are applied by now, but mapping needs the source's columns, so without a
  // connection the tables are skipped and the message set above explains why.
  if (!cnImport->Connected()) return true;
  const TXMLTableTypeList tables = t.Table();
  bool location_done = false;
  for (int i = 0; i < tables.Count(); ++i) {
    const TXMLTableType table = tables.Items(i);
    const std::string project_table = Trim_Text(table.OvTableName());
    if (same_text(project_table, "Location")) {
      if (location_done) continue;  // a second Location table has no page
      location_done = true;
      TFieldMapFrame& location = Frame("Location");
      location.SetFromTemplate(table, lstImportTableNames);
      // The key is rebuilt from the loaded page: table, primary key, then the name column, which
      // needs the rows already filled.
      BhRefKey.fkTable = location.Importer().ImportTable();
      SetPrimaryKey(location.Importer().ForeignKeyField);
      UpdateDisplay();
      continue;
    }
    // A template table whose project table has no page is passed over silently.
    for (const auto& frame : Frames)
      if (!same_text(frame->ProjectTable(), "Location") && same_text(frame->ProjectTable(), project_table))
        frame->SetFromTemplate(table, lstImportTableNames);
  }
  return true;
}

// Passing null removes the window, and the registered slot then reports none.
void Set_Ado_Import_Wizard_Window(TAdoImportWizardWindow window) { wizard_window = window; }
TAdoImportWizardWindow Ado_Import_Wizard_Window() { return wizard_window; }
