/*
 * Holds the state behind the AGS import wizard, without its window: the open file, one page for
 * each project table, the coordinate settings, and templates read and written. Open_File must
 * succeed before a page can show a group's headings, because the pages read them through the
 * shared Source, which borrows the wizard's Reader. SetGroup and Map then move headings between a
 * page's Available list and its importer's FieldMap. Import_Pages passes the importers of the
 * filled pages to one table import run, after ApplyUnits has put the coordinate settings into the
 * global converter. Open_Template and Save_Template take the same page state from and to a file.
 */
#include "import_export/ags/ags_import_wizard.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>

#include "coords/coordinate_converter.h"
#include "coords/datum_catalogue.h"
#include "platform/errors/ov_error.h"
#include "core/service_slots.h"
#include "core/text_utilities.h"
#include "database/dm.h"
#include "import_export/ags/ags_import_format.h"
#include "import_export/exchange/error_obj.h"
#include "import_export/external_db/dict_table_fields.h"
#include "platform/text_lines.h"

namespace {

namespace fs = std::filesystem;

// Null until Set_Ags_Import_Wizard_Window is called, so a caller has to check for null before
// opening the window.
TAgsImportWizardWindow ags_wizard_window = nullptr;

// The constant exists for the registration that its initialiser runs at program start. The lambda
// looks at the pointer when it is called, so a window set later is still found.
[[maybe_unused]] const bool ags_wizard_slot =
    Register_Window_Slot("Ags_Import_Wizard", [] { return ags_wizard_window != nullptr; });

bool wizard_same(const std::string& a, const std::string& b) { return Texts_Equal(a, b, false); }

void remove_heading(std::vector<std::string>& list, const std::string& heading) {
  list.erase(std::remove_if(list.begin(), list.end(), [&](const std::string& h) { return wizard_same(h, heading); }),
             list.end());
}

// Takes off one pair of quotes and the blanks on either side of it. A text that is a single quote
// character stays as it is, since the same character would be both front and back.
std::string without_quotes(std::string text) {
  text = Trim_Text(text);
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = Trim_Text(text.substr(1, text.size() - 2));
  return text;
}

}  // namespace

// ---------------------------------------------------------------- page

TAgsTablePage::TAgsTablePage(std::string table, TAgsRowSource& source) : fTable(std::move(table)), fSource(source) {
  if (wizard_same(fTable, "Location")) {
    auto location = std::make_unique<TImportLocTable>();
    // The coordinate fields an AGS file can give.
    location->Coordinate_Fields = {"dd_lon", "dd_lat", "lcs_x", "lcs_y", "lcs_unit",
                                   "utm_datum", "utm_zone", "utm_x", "utm_y", "utm_unit"};
    fImporter = std::move(location);
  } else if (Is_Value_Table(fTable)) {
    auto values = std::make_unique<TImportIPTable>();
    fAssay = std::make_unique<TAssayFrame>();
    // A raw pointer to the importer that fImporter takes over on the next line. Moving the
    // unique_ptr does not move the object, so the pointer stays valid as long as fImporter keeps
    // it.
    fAssay->ImTable = values.get();
    fImporter = std::move(values);
  } else {
    fImporter = std::make_unique<TImportTable>();
  }
  fImporter->Source = &fSource;
  fImporter->SetOvTable(fTable);
}

bool TAgsTablePage::Is_Location() const { return wizard_same(fTable, "Location"); }

void TAgsTablePage::Clear() {
  Group.clear();
  Available.clear();
  // Only the values are emptied; the rows stay, because Map, Unmap and the proposals address them
  // by index.
  for (TFieldMapEntry& entry : fImporter->FieldMap) entry.Value.clear();
  if (auto* values = Values()) {
    values->ImportCols.clear();
    values->AssayName.clear();
    values->AssayValue.clear();
    values->HorizontalMode = true;
  }
  if (fAssay) {
    fAssay->ClearFrame();
    fAssay->Columnar = false;
    fAssay->AssayName.clear();
    fAssay->AssayValue.clear();
  }
}

namespace {

// The fields an AGS group's headings fill by the standard's names, found by
// the ending of the heading whatever group it belongs to (HOLE_NATE in AGS
// 3, LOCA_NATE in AGS 4; SAMP_TOP in ERES). An empty table: any table with
// the field. The field "*" is the table's type (its code).
struct TAgsProposal {
  const char* Table;
  const char* Field;
  // In order of preference, and in upper case, because ends_with raises only the heading to upper
  // case.
  std::vector<const char*> Endings;
};

const std::vector<TAgsProposal>& Ags_Proposals() {
  static const std::vector<TAgsProposal> proposals = {
      {"Location", "Easting", {"_NATE"}},   {"Location", "Northing", {"_NATN"}},
      {"Location", "Elevation", {"_GL"}},   {"Location", "TotalDepth", {"_FDEP"}},
      {"Location", "Comments", {"_REM"}},   {"Location", "dd_lon", {"_LON"}},
      {"Location", "dd_lat", {"_LAT"}},     {"", "Depth1", {"_TOP", "_DPTH"}},
      {"", "Depth2", {"_BASE"}},            {"", "Depth", {"_TOP", "_DPTH"}},
      {"Lithology", "*", {"_LEG"}},         {"Lithology", "Comment", {"_DESC"}},
      {"Stratigraphy", "*", {"_GEOL"}},
  };
  return proposals;
}

// The text must be longer than the ending: SAMP_TOP ends with _TOP, but a heading that is just
// _TOP does not match.
bool ends_with(const std::string& text, const char* ending) {
  const std::string upper = Upper_Case(text), tail = ending;
  return upper.size() > tail.size() && upper.compare(upper.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

void TAgsTablePage::propose_mapping() {
  // The dictionary table links the two names of a field: a map row carries the short description,
  // while the proposals use the field name.
  const std::vector<TDictTableField> fields = Dict_Table_Fields(Is_Location() ? "Location" : fTable);
  std::vector<TFieldMapEntry>& map = fImporter->FieldMap;
  for (std::size_t row = 0; row < map.size(); ++row) {
    // Rows already filled keep their heading, such as row 0, where SetGroup has put the hole-id
    // heading.
    if (!map[row].Value.empty()) continue;
    std::string field = "*";
    if (!wizard_same(map[row].Name, fTable)) {
      field.clear();
      for (const TDictTableField& f : fields)
        if (wizard_same(f.ShortDesc, map[row].Name)) field = f.FieldName;
    }
    if (field.empty()) continue;
    for (const TAgsProposal& proposal : Ags_Proposals()) {
      if ((*proposal.Table && !wizard_same(proposal.Table, fTable)) || !wizard_same(proposal.Field, field)) continue;
      std::string heading;
      // The endings form the outer loop, so an earlier ending wins wherever its heading stands:
      // with SAMP_DPTH before SAMP_TOP in Available, Depth1 still gets SAMP_TOP. Among headings
      // with the same ending the first one is taken.
      for (const char* ending : proposal.Endings)
        for (const std::string& available : Available)
          if (heading.empty() && ends_with(available, ending)) heading = available;
      if (!heading.empty()) {
        // Map takes the heading out of Available, so a later row cannot be proposed the same one.
        // The name is passed as a copy because that list changes during the call.
        Map(static_cast<int>(row), heading);
        break;
      }
    }
  }
}

// Starts from an empty page, so any earlier mapping is lost. When the file lacks the group, Group
// keeps the name but no headings become available.
void TAgsTablePage::SetGroup(const std::string& group, bool propose) {
  Clear();
  if (group.empty() || !fSource.Reader) return;
  Group = group;
  fImporter->SetImportTable(group);
  if (!fSource.Load(group)) return;
  const TInputBlockAgs& block = fSource.Reader->AgsBlock();
  for (const std::string& heading : block.ColTitles) {
    // The hole-id heading goes straight to the first row of the map and is not offered in
    // Available. If the map has no rows it is listed like the others.
    if (wizard_same(heading, fSource.Reader->BhRefName) && !fImporter->FieldMap.empty())
      fImporter->FieldMap[0].Value = heading;
    else
      Available.push_back(heading);
  }
  if (propose) propose_mapping();
  // Comes after the proposals, so the frame is offered only the headings they left over.
  if (fAssay) fAssay->SetAvailFields(Available);
}

void TAgsTablePage::Map(int row, const std::string& heading) {
  if (row < 0 || row >= static_cast<int>(fImporter->FieldMap.size()) || heading.empty()) return;
  TFieldMapEntry& entry = fImporter->FieldMap[static_cast<std::size_t>(row)];
  // The heading being replaced goes back to the list before the new one is removed. Mapping the
  // same heading again therefore adds it and takes it out, and leaves no duplicate.
  if (!entry.Value.empty()) Available.push_back(entry.Value);
  entry.Value = heading;
  remove_heading(Available, heading);
}

void TAgsTablePage::Unmap(int row) {
  if (row < 0 || row >= static_cast<int>(fImporter->FieldMap.size())) return;
  TFieldMapEntry& entry = fImporter->FieldMap[static_cast<std::size_t>(row)];
  if (!entry.Value.empty()) Available.push_back(entry.Value);
  entry.Value.clear();
}

// Empties row 0 as well, so the hole-id heading ends up in Available with the rest.
void TAgsTablePage::Clear_Mapping() {
  for (int row = 0; row < static_cast<int>(fImporter->FieldMap.size()); ++row) Unmap(row);
}

void TAgsTablePage::SetFromTemplate(const TXMLTableType& Table) {
  fImporter->SetFromTemplate(Table);
  // Headings the template has mapped must leave the list, or they could be mapped a second time.
  for (const TFieldMapEntry& entry : fImporter->FieldMap) remove_heading(Available, entry.Value);
  if (fAssay) fAssay->UpdateFromTable();
}

// A page without an assay frame is always ready. The text in why is set only when the result is
// false.
bool TAgsTablePage::SetupImport(std::string& why) {
  if (!fAssay) return true;
  if (fAssay->SetupImport()) return true;
  why = fAssay->Columnar && (fAssay->AssayName.empty() || fAssay->AssayValue.empty())
            ? "Choose the columns of the names and of the values."
            : "Choose the data to import.";
  return false;
}

// ---------------------------------------------------------------- wizard

const std::vector<std::string>& TAgsImportWizard::Page_Tables() {
  // The order here is the order of Pages, and so also the order in which Save_Template writes the
  // tables.
  static const std::vector<std::string> tables = {
      "Location",   "Orientation", "Bitmap",       "RockColor", "Fracture",   "Interval",
      "IText",      "Lithology",   "Pattern",      "Point",     "PText",      "Stratigraphy",
      "Symbol",     "TmInterval",  "Vector",       "Aquifer",   "WellConstruction"};
  return tables;
}

TAgsImportWizard::TAgsImportWizard(TDbConnection* project) {
  // Code that uses the global dmAGS works with this wizard's dictionary from here until the
  // destructor.
  dmAGS = &Dictionary;
  fProject = project;
  for (const std::string& table : Page_Tables()) Pages.push_back(std::make_unique<TAgsTablePage>(table, Source));
}

TAgsImportWizard::~TAgsImportWizard() {
  // The pages hold a reference to Source, and Source a plain pointer to the reader, so they are
  // let go in that order. The global is cleared only if it still points to this wizard's
  // dictionary.
  Pages.clear();
  Source.Reader = nullptr;
  Reader.reset();
  if (dmAGS == &Dictionary) dmAGS = nullptr;
}

void TAgsImportWizard::Units_From_Project() {
  if (!dm) return;
  Coordinates.XYUnits = dm->CoordType();
  Coordinates.ZUnits = Linear_Meters;
  Coordinates.LCSLon = dm->LCSOrigin().x;
  Coordinates.LCSLat = dm->LCSOrigin().y;
  Coordinates.UTMZone = dm->UTMZone();
  Coordinates.UTMDatum = dm->UTMDatum();
}

bool TAgsImportWizard::Open_File(const std::string& file, bool report) {
  // Whatever was open is dropped before the new name is checked, so after a failure no reader,
  // group list or page content of the old file remains. A blank name or a missing file returns
  // false with Open_Fault empty; a file that was refused leaves its reason there.
  Source.Reader = nullptr;
  Reader.reset();
  Open_Fault.clear();
  lstImportTableNames.clear();
  for (const auto& page : Pages) page->Clear();
  FileName = file;
  if (Trim_Text(file).empty()) return false;
  std::error_code error;
  if (!std::filesystem::is_regular_file(std::filesystem::path(reinterpret_cast<const char8_t*>(file.c_str())), error))
    return false;
  try {
    const TImportFormat& ags = Ags_Import_Format();
    Check_Import_File(ags, file);
    TReadOptions options;
    // The second value is Reader_Only: raw comes back without rows, and the pages load groups
    // through the reader when they need them.
    options.Reader_Setup = TAgsReadSetup{&Dictionary, true};
    const TRawFile raw = ags.Read(file, options);
    Reader = std::any_cast<std::shared_ptr<TAGSReader>>(raw.Reader_Result);
    lstImportTableNames = Reader->AvailableBlocks;
    // Set last, so on every failure path Source still has the null pointer given at the start.
    Source.Reader = Reader.get();
    return true;
  } catch (const std::exception& failure) {
    Reader.reset();
    const auto* fault = dynamic_cast<const EImportFault*>(&failure);
    Open_Fault = fault ? fault->Reason() : failure.what();
    if (report && ErrorObj) ErrorObj->ReportError(esError, "Error assigning table", Open_Fault, -1);
    return false;
  }
}

bool TAgsImportWizard::Usable() const {
  return Reader && fProject && fProject->Connected();
}

// The converter is global, so the settings are written to it anew before each import and on
// opening or saving a template.
void TAgsImportWizard::ApplyUnits() {
  TUnitz& in = Coordinate_Converter.InDat;
  in.XY_Units = Coordinates.XYUnits;
  in.LCS_Lon = Coordinates.LCSLon;
  in.LCS_Lat = Coordinates.LCSLat;
  in.UTM_Zone = Coordinates.UTMZone;
  Datum_Record_By_Index(Coordinates.UTMDatum, in.Datum);
  // Depths and elevations of AGS files are metres, whatever a template says.
  in.Z_Units = Linear_Meters;
  if (dm) dm->SetCCOutDatFromDB();
}

TAgsTablePage* TAgsImportWizard::Page(const std::string& table) {
  for (const auto& page : Pages)
    if (wizard_same(page->Table(), table)) return page.get();
  return nullptr;
}

void TAgsImportWizard::Open_Template(const std::string& file, bool its_file) {
  // The optional lets the template be built inside the try block and used after it.
  std::optional<TXMLAdoImportTemplateType> loaded;
  try {
    loaded.emplace(Load_Ado_Import_Template(file));
  } catch (const ETemplateRootError&) {
    throw EOvError("The Template file is invalid (XML root should be AdoImportTemplate.)");
  }
  const TXMLAdoImportTemplateType& t = *loaded;
  std::string data_file = its_file ? without_quotes(t.ConnectionString()) : std::string();
  if (!data_file.empty()) {
    // A file named relative to the template lies beside it.
    if (fs::path(data_file).is_relative()) data_file = (fs::path(file).parent_path() / data_file).string();
    // Throws only when the path does not exist. A file that is there but was refused does not stop
    // the template here; Open_Fault holds the reason.
    if (!Open_File(data_file) && !fs::exists(data_file))
      throw EOvError("File \"" + data_file + "\" does not exist.");
  } else if (!Usable()) {
    throw EOvError(
        "The template does not contain the AGS filename and none has been defined.\r\nPlease set the AGS filename then "
        "open the template.");
  }
  Read_Template_Coordinates(t, Coordinates);
  // A template saved with longitude and latitude opens with them again: left
  // at the project's kind, its degrees would be stored as projected values.
  if (Units_From_Enum_Name(t.XYUnits()) == XY_DD) Coordinates.XYUnits = XY_DD;
  ApplyUnits();
  const TXMLTableTypeList tables = t.Table();
  // A page imports one group. A hand-edited template can name a project
  // table the wizard has no page for, or give one page a second group: the
  // table left out is told, not dropped without a word.
  std::set<const TAgsTablePage*> mapped;
  auto left_out = [](const std::string& table, const std::string& why) {
    if (ErrorObj)
      ErrorObj->ReportError(esWarning, "Template Table Left Out",
                            "The template's table '" + table + "' is not imported: " + why + ".", -1);
  };
  for (int i = 0; i < tables.Count(); ++i) {
    const TXMLTableType element = tables.Items(i);
    const std::string target = Trim_Text(element.OvTableName());
    const std::string wanted = Trim_Text(element.TableName());
    TAgsTablePage* page = Page(target);
    if (!page) {
      left_out(wanted, "the project has no table '" + target + "' that an AGS group is imported into");
      continue;
    }
    std::string group;
    for (const std::string& name : lstImportTableNames)
      if (wizard_same(name, wanted)) group = name;
    // Checked before the page is marked as taken, so a group the file lacks does not use up its
    // page. If a template maps HOLE and then LOCA to Location and the file has only LOCA, LOCA
    // still gets the page.
    if (group.empty()) {
      if (ErrorObj) ErrorObj->ReportError(esWarning, "Missing Block", "Block '" + wanted + "' was not found.", -1);
      continue;
    }
    if (!mapped.insert(page).second) {
      left_out(wanted, "an earlier table of the template is imported into " + target + ", which takes one group");
      continue;
    }
    // SetGroup has to come first: it clears the field map and lists the headings, and would wipe
    // out a mapping already read from the template.
    page->SetGroup(group);
    page->SetFromTemplate(element);
  }
}

void TAgsImportWizard::Save_Template(const std::string& file, bool include_file_name) {
  ApplyUnits();
  if (TAgsTablePage* location = Page("Location"); location && Reader)
    location->Importer().ForeignKeyField = Reader->BhRefName;
  TXMLAdoImportTemplateType t = New_Ado_Import_Template();
  t.SetIndent(true);
  // Without the file name, the template can be opened only while a file is already open in the
  // wizard.
  if (include_file_name) t.SetConnectionString(FileName);
  t.SetXYUnits(Units_To_Name(Coordinates.XYUnits));
  t.SetZUnits(Units_To_Name(Linear_Meters));
  // An origin of 0, 0 counts as not set and is left out; one coordinate other than zero is enough
  // for both to be written.
  if (Coordinates.LCSLon != 0 || Coordinates.LCSLat != 0) {
    t.SetLCSLon(Coordinates.LCSLon);
    t.SetLCSLat(Coordinates.LCSLat);
  }
  t.SetUTMZone(Coordinates.UTMZone);
  t.SetUTMDatum(static_cast<std::uint32_t>(Coordinates.UTMDatum));
  for (const auto& page : Pages) {
    if (page->Group.empty()) continue;
    if (TAssayFrame* assay = page->Assay()) {
      assay->UpdateTableFromFrame();
      TImportIPTable& values = *page->Values();
      // The two flags are opposites: Columnar means one column of names and one of values,
      // HorizontalMode a column for each value. The column names are blanked in horizontal mode so
      // that old choices are not saved.
      values.HorizontalMode = !assay->Columnar;
      values.AssayName = assay->Columnar ? assay->AssayName : std::string();
      values.AssayValue = assay->Columnar ? assay->AssayValue : std::string();
    }
    page->Importer().SaveToTemplate(t.Table());
  }
  t.SaveToFile(file);
}

TImportOutcome TAgsImportWizard::Import_Pages(const std::vector<TAgsTablePage*>& pages, const TImportOptions& options) {
  ApplyUnits();
  std::vector<TImportTable*> tables;
  for (TAgsTablePage* page : pages) {
    if (page->Group.empty()) continue;
    // A value page with nothing chosen is passed over without a message here; the page's own
    // SetupImport gives the reason.
    if (TAssayFrame* assay = page->Assay(); assay && !assay->SetupImport()) continue;
    tables.push_back(&page->Importer());
  }
  // A page of the window imports its group alone: a failure undoes that
  // group's rows, and what earlier pages imported stays.
  TImportOptions run = options;
  // Both counts are checked: if several pages were passed and only one has a group, the text in
  // options.Undone stays as the caller gave it.
  if (tables.size() == 1 && pages.size() == 1)
    run.Undone = "the " + tables.front()->OvTable() + " import of " + tables.front()->ImportTable() +
                 " (the tables imported before it stay in the project)";
  // The importers remain owned by their pages, so the pages must live until the run ends.
  return Run_Table_Import(tables, Source, run);
}

void Set_Ags_Import_Wizard_Window(TAgsImportWizardWindow window) { ags_wizard_window = window; }
TAgsImportWizardWindow Ags_Import_Wizard_Window() { return ags_wizard_window; }
