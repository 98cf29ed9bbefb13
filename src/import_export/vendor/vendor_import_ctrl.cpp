/*
 * Prepares one vendor well-data import: a settings object chosen by load type supplies record
 * templates, and their fields become rows in a wizard state that a user edits or a script accepts
 * as it stands. Loader drives the sequence: settings go into the controller, RunFieldMap fills the
 * wizard and gets a result, and on result 1 the choices go back into the templates and the
 * settings. The templates and the wizard rows are tied by position alone, so both must be walked
 * in the same order. Later, SetLocRecVars and SetRecFauxVals apply the finished map and the
 * default values to records, and Apply_Vendor_Fields makes the added columns.
 */
#include "import_export/vendor/vendor_import_ctrl.h"

#include <algorithm>
#include <filesystem>

#include "database/location_field_map.h"
#include "core/drawing_attributes.h"
#include "core/location_fields.h"
#include "core/message_boxes.h"
#include "core/program_environment.h"
#include "core/run_messages.h"
#include "core/service_slots.h"
#include "core/text_file_reader.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/dict_data.h"
#include "database/dm.h"
#include "import_export/exchange/blocks/overwrite_options.h"
#include "import_export/loader/load_dm.h"
#include "import_export/vendor/gds.h"
#include "import_export/vendor/ihs_297.h"
#include "import_export/vendor/kgs.h"
#include "import_export/vendor/vendor_rows.h"
#include "import_export/vendor/wcs.h"
#include "platform/text_lines.h"

namespace {

// Without a DNA object the run counts as interactive, so the window path is taken.
bool ctrl_script_run() { return DNA && DNA->Batch_Mode(); }

TLocFieldMapWindow wizard_window = nullptr;

// Registered during static initialization, while wizard_window is still null; the lambda reads the
// pointer when it is called, so a window installed later is seen.
[[maybe_unused]] const bool window_slot =
    Register_Window_Slot("Loc_Field_Map_Wizard", [] { return wizard_window != nullptr; });

// The error_code overload makes a failed lookup return false instead of throwing. An empty name
// and a directory also give false.
bool ctrl_file_exists(const std::string& name) {
  std::error_code error;
  return !name.empty() && std::filesystem::is_regular_file(name, error);
}

// The information box with its title, as the field-map notes were shown.
TRunMessage field_note(const std::string& text) { return {TRunMessage::TKind::Information, "Information", text, 0}; }

}  // namespace

void Set_Loc_Field_Map_Window(TLocFieldMapWindow window) { wizard_window = window; }
TLocFieldMapWindow Loc_Field_Map_Window() { return wizard_window; }

// --- The wizard's state --------------------------------------------------------------------

TfrmLocFieldMap::TfrmLocFieldMap() = default;

// The label text contains the delimiter, so it is rebuilt at once. That rebuild can also set
// NameFields to its default.
void TfrmLocFieldMap::SetNameDelimiter(char value) {
  fNameDelimiter = value;
  SetNameFieldsText();
}

void TfrmLocFieldMap::SetUniqueMapping(bool value) {
  // Duplicates are resolved only on the change from off to on; setting true again leaves the rows
  // alone.
  const bool turned_on = value && !fUniqueMapping;
  fUniqueMapping = value;
  if (!turned_on) return;
  // The earliest row keeps its caption. With rows mapped to "Well Status", "API Number", "Well
  // Status", the third goes to "Comments" and keeps its tick, while the first two stay. Blank and
  // "Comments" rows may repeat.
  for (std::size_t i = 0; i < Rows.size(); ++i) {
    if (Texts_Equal(Rows[i].DataField, "Comments", false) || Rows[i].DataField.empty()) continue;
    for (std::size_t j = i + 1; j < Rows.size(); ++j)
      if (Texts_Equal(Rows[j].DataField, Rows[i].DataField, false)) Rows[j].DataField = "Comments";
  }
}

void TfrmLocFieldMap::SetNameFieldsText() {
  // An unset first entry replaces the whole list by one row number, so entries behind it are
  // dropped too. If no row is mapped to "API Number" the entry stays 0 and the label comes out
  // empty, which OkCheck refuses.
  if (NameFields.empty() || NameFields.front() == 0) {
    int api = 0;
    for (std::size_t i = 0; i < Rows.size(); ++i)
      if (Texts_Equal(Rows[i].DataField, "API Number", false)) api = static_cast<int>(i) + 1;
    NameFields.assign(1, api);
  }
  // Translates a 1-based grid row into its input field name; 0 or a row past the end gives an
  // empty text rather than an access outside Rows.
  const auto cell = [this](int row) {
    return row > 0 && row <= static_cast<int>(Rows.size()) ? Rows[static_cast<std::size_t>(row) - 1].InputField
                                                          : std::string();
  };
  fNameText = cell(NameFields.front());
  // Unset entries are skipped together with their delimiter: rows {3, 0, 5} with '_' give the name
  // of row 3, one '_' and the name of row 5.
  for (std::size_t i = 1; i < NameFields.size(); ++i)
    if (NameFields[i] > 0) fNameText += fNameDelimiter + cell(NameFields[i]);
}

void TfrmLocFieldMap::SetNameFields(const std::vector<std::string>& chosen, const std::string& delimiter) {
  NameFields.clear();
  // The outer loop runs over the chosen names so that their order becomes the order in the
  // borehole name. A name without a row is left out, and where several rows share a name the first
  // one is taken. If nothing matches, the list stays empty and SetNameFieldsText falls back to the
  // "API Number" row.
  for (const std::string& name : chosen)
    for (std::size_t i = 0; i < Rows.size(); ++i)
      if (Texts_Equal(Rows[i].InputField, name, false)) {
        NameFields.push_back(static_cast<int>(i) + 1);
        break;
      }
  fNameDelimiter = delimiter.empty() ? ' ' : delimiter[0];
  SetNameFieldsText();
}

// False means the row was not changed: the row number is out of range, no dialog is installed for
// a new field, or the user cancelled it.
bool TfrmLocFieldMap::ChooseItem(int row, const std::string& item) {
  if (row < 1 || row > static_cast<int>(Rows.size())) return false;
  TRow& target = Rows[static_cast<std::size_t>(row) - 1];
  if (item == " " || item.empty()) {
    target.DataField.clear();
    target.Selected = false;
    return true;
  }
  std::string caption = item;
  if (item == "< new field >") {
    const TAsk_New_Location_Field& ask = Ask_New_Location_Field();
    if (!ask) {
      Report_Run_Error("Error", "The New Field dialog needs the program's window.");
      return false;
    }
    // The input field's name is the proposal for both the identifier and the label; the dialog
    // receives the variables and can change them before they are used below.
    std::string name = Make_Identifier(target.InputField);
    std::string label = target.InputField;
    int type = 0;
    if (!ask(ComboItems, name, label, type)) return false;
    // FieldAdded makes TakeFieldMap look the new label up in the dictionary rows and makes
    // Apply_Vendor_Fields check the database for its column. The label joins ComboItems because
    // TakeFieldMap searches there.
    FieldAdded = true;
    ComboItems.push_back(label);
    caption = label;
  }
  // The row that loses the caption keeps its tick, so a ticked one is then imported as a comment
  // rather than ignored.
  if (fUniqueMapping && !Texts_Equal(caption, "Comments", false))
    for (std::size_t i = 0; i < Rows.size(); ++i)
      if (static_cast<int>(i) + 1 != row && Texts_Equal(Rows[i].DataField, caption, false))
        Rows[i].DataField = "Comments";
  target.DataField = caption;
  target.Selected = true;
  return true;
}

// The mapping is kept when the tick goes, so ticking the row again restores the same target. Rows
// outside the grid, such as the header row 0, are ignored.
void TfrmLocFieldMap::ToggleRow(int row) {
  if (row >= 1 && row <= static_cast<int>(Rows.size()))
    Rows[static_cast<std::size_t>(row) - 1].Selected = !Rows[static_cast<std::size_t>(row) - 1].Selected;
}

void TfrmLocFieldMap::SetAll(bool selected) {
  for (TRow& row : Rows) row.Selected = selected;
}

// The checks run in a fixed order and the first failure is returned, so the user sees one message
// at a time. An empty Message means that all checks passed.
TfrmLocFieldMap::TProblem TfrmLocFieldMap::OkCheck() const {
  if (Trim_Text(FileName).empty()) return {"You must select a file to process.", "File"};
  if (!ctrl_file_exists(FileName)) return {"The file does not exist, you must select a file to process.", "File"};
  if (fNameText.empty()) return {"You must select a field or fields to use for the borehole name.", "NameButton"};
  if (IhsDefaultsShown) {
    // The difference alone does not prove the radii positive: inner -2 and outer -1 differ by 1
    // and pass here, and are stopped by the next check. The defaults 0.25 and 0.5 pass all three.
    if (OuterRadius - InnerRadius <= 0) return {"Outer Radius must be greater then the Inner Radius.", "InnerRadius"};
    if (OuterRadius <= 0) return {"Outer Radius must be greater than zero.", "OuterRadius"};
    if (InnerRadius <= 0) return {"Inner Radius must be greater than zero.", "InnerRadius"};
    if (TubingThickness <= 0) return {"Tubing Thickness must be greater than zero.", "TubingThickness"};
    if (CasingThickness <= 0) return {"Casing Thickness must be greater than zero.", "CasingThickness"};
  }
  return {};
}

// --- Settings per format -------------------------------------------------------------------

void TCtrlSettings::Load_Common(const TVendorImportSettings& settings) {
  fController.SetFileName(settings.FileName);
  fController.CleanStrat = settings.CleanStrat;
  fController.SetSymbol = settings.SetSymbol;
  // The names must be in place before RunFieldMap, which sizes NameFields from them and lets
  // FillFieldGrid look up their rows.
  fController.SetWellNameFields(settings.WellName);
}

void TCtrlSettings::Save_Common(TVendorImportSettings& settings) const {
  settings.FileName = fController.FileName();
  settings.CleanStrat = fController.CleanStrat;
  settings.SetSymbol = fController.SetSymbol;
  settings.WellName = fController.GetWellNameFields();
}

// The order of the templates sets the order of the grid rows. Load appends without clearing, so it
// is meant to run once for each controller.
void TIHSSettings::Load(const TVendorImportSettings& settings) {
  fController.Templates.push_back(std::make_unique<TIhsGenInfoRecord>());
  fController.Templates.push_back(std::make_unique<TIhsBCLocationRecord>());
  fController.Templates.push_back(std::make_unique<TIhsFootageLocRecord>());
  fController.Templates.push_back(std::make_unique<TIhsOperatorRecord>());
  fController.fFileFilter = Import_Dialog_Filter(Vendor_Import_Format(vltIHS));
  Load_Common(settings);
  fController.Wizard.Caption = "Map IHS Import Fields to Location Fields";
  fController.Wizard.HelpTopic = 407;
  fController.Wizard.IhsDefaultsShown = true;
}

void TGDSSettings::Load(const TVendorImportSettings& settings) {
  fController.Templates.push_back(std::make_unique<TGdsHeaderRecordS>());
  fController.fFileFilter = Import_Dialog_Filter(Vendor_Import_Format(vltGDS));
  Load_Common(settings);
  fController.Wizard.Caption = "Map GDSII Import Fields to Location Fields";
  fController.Wizard.HelpTopic = 406;
}

// The one step in which the two flat-file formats differ; Load calls it virtually and shares the
// filter, caption and help topic between them.
std::unique_ptr<TCustomIhsRecord> TGDS_CSVSettings::Make_Template() const {
  return std::make_unique<TGdsHeaderCsvTrRecord>();
}

std::unique_ptr<TCustomIhsRecord> TGDS_CSV_TXSettings::Make_Template() const {
  return std::make_unique<TGdsHeaderCsvTxRecord>();
}

void TGDS_CSVSettings::Load(const TVendorImportSettings& settings) {
  fController.Templates.push_back(Make_Template());
  fController.fFileFilter = Import_Dialog_Filter(Vendor_Import_Format(vltGDSCsv));
  Load_Common(settings);
  fController.Wizard.Caption = "Map GDS Flat File Import Fields to Location Fields";
  fController.Wizard.HelpTopic = 406;
}

void TWCSSettings::Load(const TVendorImportSettings& settings) {
  fController.Templates.push_back(std::make_unique<TWcsHeader2Record>());
  fController.fFileFilter = Import_Dialog_Filter(Vendor_Import_Format(vltTobin));
  Load_Common(settings);
  // Every Tobin well is one line: there are no tops to match.
  fController.CleanStrat = false;
  // With the option hidden, TakeFieldMap yields false for CleanStrat whatever the index says, so
  // the value forced above survives the wizard.
  fController.Wizard.CleanStratShown = false;
  fController.Wizard.Caption = "Map Tobin WCS Import Fields to Location Fields";
  fController.Wizard.HelpTopic = 343;
}

// The controller's CleanStrat was forced to false in Load. The caller's value is put back after
// Save_Common, so a Tobin run does not overwrite the user's stored choice.
void TWCSSettings::Save(TVendorImportSettings& settings) const {
  const bool clean = settings.CleanStrat;
  Save_Common(settings);
  settings.CleanStrat = clean;
}

void TKGSSettings::Load(const TVendorImportSettings& settings) {
  fController.Templates.push_back(std::make_unique<TKgsHeaderRecord>());
  fController.fFileFilter = Import_Dialog_Filter(Vendor_Import_Format(vltKGS));
  Load_Common(settings);
  // The wizard does not propose a remembered file that has gone; a script
  // names its files, and one that does not exist refuses the import.
  const bool script = ctrl_script_run();
  if (!script && !ctrl_file_exists(settings.FileName)) fController.SetFileName("");
  TfrmLocFieldMap& wizard = fController.Wizard;
  wizard.Caption = "Map Kansas Geological Survey Import Fields to Location Fields";
  wizard.HelpTopic = 408;
  wizard.StratFileShown = true;
  wizard.StratFilter = fController.fFileFilter;
  wizard.StratFilename = script || ctrl_file_exists(settings.StratFile) ? settings.StratFile : std::string();
  // The callback refers to this settings object, which the controller owns beside the Wizard, so
  // it must not be called once the settings object is gone.
  wizard.OnFileChosen = [this](const std::string& name) { FilenameAfterDialog(name); };
  // From here on the tops file lives in the wizard; before Load, the getter gives an empty name
  // and the setter does nothing.
  fLoaded = true;
}

void TKGSSettings::Save(TVendorImportSettings& settings) const {
  Save_Common(settings);
  settings.StratFile = StratFilename();
}

std::string TKGSSettings::StratFilename() const { return fLoaded ? fController.Wizard.StratFilename : std::string(); }

void TKGSSettings::SetStratFilename(const std::string& value) {
  if (fLoaded) fController.Wizard.StratFilename = value;
}

// Both early returns leave the file name, the template and the grid as they were, so a bad choice
// does not disturb the current map.
void TKGSSettings::FilenameAfterDialog(const std::string& FileName) {
  if (FileName.empty()) return;
  if (!ctrl_file_exists(FileName)) {
    // In a script the import's reader refuses the file, once.
    if (!ctrl_script_run()) Zardoz_Error("The file '" + FileName + "' does not exist.");
    return;
  }
  fController.SetFileName(FileName);
  const std::vector<std::string> lines = Read_Text_File_Lines(FileName);
  // The first line alone supplies the column names; an empty file gives an empty list.
  const std::vector<std::string> names = lines.empty() ? std::vector<std::string>() : Kgs_Column_Names(lines.front());
  for (const auto& record : fController.Templates)
    if (auto* header = dynamic_cast<TKgsHeaderRecord*>(record.get())) {
      header->AddFields(names);
      break;
    }
  // The order counts: the template must have its fields before the grid is built from them, and
  // the rows must exist before the name label reads them. FillFieldGrid starts from the templates,
  // so row edits not yet taken back are replaced.
  fController.FillFieldGrid();
  fController.Wizard.SetNameFieldsText();
}

// --- The controller ------------------------------------------------------------------------

TIhsImportCtrl::TIhsImportCtrl(int LoadType) : fLoadType(LoadType) {
  // The wizard's own default is on. Turned off here, several input fields can be mapped to the
  // same Location field.
  Wizard.SetUniqueMapping(false);
  Wizard.Header[0] = "Select";
  Wizard.Header[1] = "Input Field  -->";
  Wizard.Header[2] = "Data Field";
  Wizard.Header[3] = "Input File Record";
  // The settings object is only created here; its templates and values arrive when Loader calls
  // Load. The pairing of load type and class matters, because RunFieldMap casts to TKGSSettings on
  // the strength of it.
  switch (LoadType) {
    case vltIHS:
      fCtrlSetter = std::make_unique<TIHSSettings>(*this);
      break;
    case vltGDS:
      fCtrlSetter = std::make_unique<TGDSSettings>(*this);
      break;
    case vltGDSCsv:
      fCtrlSetter = std::make_unique<TGDS_CSVSettings>(*this);
      break;
    case vltGDSCsvTexas:
      fCtrlSetter = std::make_unique<TGDS_CSV_TXSettings>(*this);
      break;
    case vltTobin:
      fCtrlSetter = std::make_unique<TWCSSettings>(*this);
      break;
    case vltKGS:
      fCtrlSetter = std::make_unique<TKGSSettings>(*this);
      break;
    default:
      throw EIhsError("Unknown importer load request. (" + std::to_string(LoadType) + ")");
  }
}

TIhsImportCtrl::~TIhsImportCtrl() = default;

void TIhsImportCtrl::SetWellNameFields(const std::string& text) {
  lstNameFields.clear();
  std::size_t start = 0;
  // Empty parts are dropped: "A;;B" gives "A" and "B", and an empty text gives an empty list.
  // Since start moves one past each semicolon or the end, the loop finishes once the last part is
  // taken.
  while (start <= text.size()) {
    const std::size_t semicolon = std::min(text.find(';', start), text.size());
    if (semicolon > start) lstNameFields.push_back(text.substr(start, semicolon - start));
    start = semicolon + 1;
  }
}

// Joins what SetWellNameFields split. After a confirmed run the list holds the names of the rows
// picked in the wizard, so that is what gets stored.
std::string TIhsImportCtrl::GetWellNameFields() const {
  std::string text;
  for (std::size_t i = 0; i < lstNameFields.size(); ++i) text += (i ? ";" : "") + lstNameFields[i];
  return text;
}

std::string TIhsImportCtrl::StratFilename() const {
  const auto* kgs = dynamic_cast<const TKGSSettings*>(fCtrlSetter.get());
  return kgs ? kgs->StratFilename() : std::string();
}

void TIhsImportCtrl::SetStratFilename(const std::string& value) {
  if (auto* kgs = dynamic_cast<TKGSSettings*>(fCtrlSetter.get())) kgs->SetStratFilename(value);
}

void TIhsImportCtrl::Loader(TVendorImportSettings& settings) {
  TBlockImportSettings common;
  common.ReplaceMode = settings.ReplaceMode;
  common.Delimiter = settings.Delimiter;
  LoadCommonVars(common);
  fCtrlSetter->Load(settings);
  RunFieldMap();
  // Any result other than 1 leaves the caller's settings untouched, including Confirmed.
  if (FormResult != 1) return;
  SaveCommonVars(common);
  settings.ReplaceMode = common.ReplaceMode;
  settings.Delimiter = common.Delimiter;
  fCtrlSetter->Save(settings);
  settings.Confirmed = true;
}

namespace {

struct TVendorField {
  const char *Name, *LongDesc, *ShortDesc;
};
const TVendorField Vendor_Fields[] = {
    {"API", "American Petroleum Institute (API) well identification number.", "API Number"},
    {"WellStatus", "Drilling status of the well", "Well Status"}};

}  // namespace

// The vendor's own Location columns are offered in the wizard at once, but
// the dictionary and the database gain them only when the file was found
// whole (Apply_Vendor_Fields): a run that imports nothing changes nothing.
void TIhsImportCtrl::EnsureVendorLocFields() {
  for (const TVendorField& field : Vendor_Fields) {
    // A column already in LocRec is not made pending, so Apply_Vendor_Fields adds just those that
    // were absent here.
    if (LocRec.FindLocField(field.Name) >= 0) continue;
    LocRec.push_back(TLcField{field.ShortDesc, field.Name, {}, false, {}});
    fPendingFields.push_back(field.Name);
  }
}

void TIhsImportCtrl::Apply_Vendor_Fields() {
  // A field added by the user needs the database check below even when no vendor column is
  // pending.
  bool added = Wizard.FieldAdded;
  for (const std::string& name : fPendingFields) {
    // An absent dictionary is an error only while vendor columns wait to be added. The list is
    // cleared after the loop, so a throw here leaves the names pending.
    if (!dmDict) throw EOvError("The data dictionary is not open.");
    for (const TVendorField& field : Vendor_Fields)
      if (name == field.Name) {
        dmDict->AddAField("Location", field.Name, field.ShortDesc, field.LongDesc, "String", true, 80, false);
        added = true;
      }
  }
  fPendingFields.clear();
  if (!added || !dmDict) return;
  // The new columns are made before any well writes to them.
  if (dmLoad)
    dmDict->CheckDb(dmLoad->Connection(), nullptr);
  else if (dm)
    dmDict->CheckDb(dm->ADOConnection1, nullptr);
  // With the flag and the pending list both cleared, a second call returns early without checking
  // the database again.
  Wizard.FieldAdded = false;
}

// Runs in three stages: fill the wizard from the controller, get a result from the window or the
// script, then take the choices back. LocRec has to be complete before the combo and the grid are
// filled, since both get their captions from it.
void TIhsImportCtrl::RunFieldMap() {
  LocRec.AddLocFields();
  LocRec.AddLocFieldArray({"dd_lon", "dd_lat", "pls_meridian", "pls_range", "pls_township", "pls_section",
                           "pls_offset_based", "pls_x_offset", "pls_fwl", "pls_y_offset", "pls_fsl", "pls_description"});
  EnsureVendorLocFields();
  if (fLoadType == vltTobin) LocRec.AddLocFieldArray({"spc_zone", "spc_x", "spc_y", "spc_unit"});
  // These two texts are compared literally in ChooseItem and must stay the same there.
  Wizard.ComboItems = {" ", "< new field >"};
  for (const TLcField& field : LocRec) Wizard.ComboItems.push_back(field.Caption);

  Wizard.CleanStratIndex = CleanStrat ? 0 : 1;
  // The wizard asks whether to warn while ErrorObj stores whether to suppress, so the value is
  // inverted here and again in TakeFieldMap.
  Wizard.WarnOnExisting = !ErrorObj->SuppressDlg();
  Wizard.SetSymbol = SetSymbol;
  Wizard.OverwriteIndex = OverWriteOpt();
  Wizard.FileName = FileName();
  Wizard.FileFilter = fFileFilter;
  Wizard.SetNameDelimiter(Delim);
  // One unset slot for each remembered name; FillFieldGrid puts in the row numbers it finds. This
  // follows SetNameDelimiter because that call can itself replace NameFields.
  Wizard.NameFields.assign(lstNameFields.size(), 0);
  // The Kansas header gets its columns from the file, so they are read before the grid is filled.
  // FilenameAfterDialog may return early, and the FillFieldGrid call that follows covers that case
  // too.
  if (fLoadType == vltKGS) static_cast<TKGSSettings&>(*fCtrlSetter).FilenameAfterDialog(FileName());
  FillFieldGrid();
  Wizard.SetNameFieldsText();

  // Reset before the callback is handed out; a flag left from an earlier run would make
  // TakeFieldMap return without doing anything.
  fTakenBack = false;
  Wizard.TakeBack = [this] { TakeFieldMap(); };
  if (ctrl_script_run()) {
    FormResult = 1;
  } else if (TLocFieldMapWindow window = Loc_Field_Map_Window()) {
    FormResult = window(Wizard);
  } else {
    Report_Run_Error("Error", Wizard.Caption + ": the import wizard's window is not in this build.");
    FormResult = 2;
  }
  // Notes from filling the grid are reported before the result is tested, so a cancelled wizard
  // does not swallow them.
  ReportNotes();
  if (FormResult != 1) return;
  // A window that already ran TakeBack has set the flag. Otherwise the choices are taken here, and
  // the second ReportNotes reports what that step added.
  if (!fTakenBack) TakeFieldMap();
  ReportNotes();
}

void TIhsImportCtrl::ReportNotes() {
  for (const TRunMessage& note : Wizard.Notes) Report_Run_Message(note);
  Wizard.Notes.clear();
}

void TIhsImportCtrl::TakeFieldMap() {
  if (fTakenBack) return;
  fTakenBack = true;

  SetOverWriteOpt(Wizard.OverwriteIndex);
  CleanStrat = Wizard.CleanStratShown && Wizard.CleanStratIndex == 0;
  SetSymbol = Wizard.SetSymbol;
  Use_LonLat = Wizard.EastingNorthingIndex == 0;
  SetFileName(Wizard.FileName);
  Delim = Wizard.NameDelimiter();
  // A script never saw the warning option, so the suppression state of ErrorObj is left alone; the
  // duplicate dialog is suppressed for scripts in any case.
  if (!ctrl_script_run()) ErrorObj->SetSuppressDlg(!Wizard.WarnOnExisting);
  DupDlg().SetOverwriteOption(static_cast<TOverWriteOption>(OverWriteOpt()));
  DupDlg().SupressDlg = ErrorObj->SuppressDlg() || ctrl_script_run();

  if (Wizard.FieldAdded && dmDict) {
    // A field the user added in the wizard is in the dictionary already; its
    // column is made with the vendor's, once the file was read whole.
    if (ILocationFieldSource* source = Location_Field_Source()) {
      const std::vector<TDictFieldRow> rows = source->Location_Field_Rows();
      // Starts at 1 to pass over the blank item. Captions LocRec already knows are skipped, which
      // leaves the user's new ones; they must be in LocRec before the loop below looks up
      // captions.
      for (std::size_t i = 1; i < Wizard.ComboItems.size(); ++i) {
        const std::string& item = Wizard.ComboItems[i];
        if (LocRec.FindLocCaption(item) >= 0) continue;
        for (const TDictFieldRow& row : rows)
          if (Texts_Equal(row.ShortDescription, item, false)) {
            LocRec.push_back(TLcFieldList::MakeDDLocField(row));
            break;
          }
      }
    }
  }

  // One counter runs across all templates, in the nesting FillFieldGrid used to create the rows.
  // With templates of 4 and 3 fields, the second template's first field reads Rows[4]. A change to
  // the order in one method must be made in the other.
  std::size_t row = 0;
  for (const auto& record : Templates)
    for (const auto& field : record->Fields) {
      if (row >= Wizard.Rows.size()) break;
      const TfrmLocFieldMap::TRow& cell = Wizard.Rows[row++];
      // The tick decides first: an unticked row is ignored whatever its caption, and a ticked
      // "Comments" row is kept as a comment.
      if (!cell.Selected) {
        field->FieldMap = IhsFmIgnore;
      } else if (Texts_Equal(cell.DataField, "Comments", false)) {
        field->FieldMap = IhsFmComment;
      } else {
        field->FieldMap = IhsFmField;
        const int index = LocRec.FindLocCaption(cell.DataField);
        if (index >= 0)
          field->DataFieldName = LocRec[static_cast<std::size_t>(index)].FieldName;
        else
          Wizard.Notes.push_back(field_note("'" + cell.DataField + "' field was not found."));
      }
    }
  // Row numbers are turned back into display names, because numbers hold just for this grid while
  // names can be stored and matched in a later run. Unset entries drop out.
  lstNameFields.clear();
  for (const int name_row : Wizard.NameFields)
    if (name_row > 0 && name_row <= static_cast<int>(Wizard.Rows.size()))
      lstNameFields.push_back(Wizard.Rows[static_cast<std::size_t>(name_row) - 1].InputField);
}

void TIhsImportCtrl::FillFieldGrid() {
  Wizard.Rows.clear();
  for (const auto& record : Templates)
    for (const auto& field : record->Fields) {
      TfrmLocFieldMap::TRow row;
      // Taken before the row is appended, hence the + 1: the first field gets grid row 1.
      const int grid_row = static_cast<int>(Wizard.Rows.size()) + 1;
      // The position k in the remembered list, not the order of the grid, decides the slot, so the
      // parts of a borehole name keep their sequence. The comparison is exact, and if several
      // fields share the name the last one holds the slot.
      for (std::size_t k = 0; k < lstNameFields.size(); ++k)
        if (lstNameFields[k] == field->DisplayName) {
          if (Wizard.NameFields.size() <= k) Wizard.NameFields.resize(k + 1, 0);
          Wizard.NameFields[k] = grid_row;
        }
      switch (field->FieldMap) {
        // An ignored field is unticked but shows "Comments", so ticking it without choosing a
        // target imports it as a comment.
        case IhsFmIgnore:
          row.DataField = "Comments";
          break;
        case IhsFmField: {
          row.Selected = true;
          const int index = LocRec.FindLocField(field->DataFieldName);
          if (index >= 0)
            row.DataField = LocRec[static_cast<std::size_t>(index)].Caption;
          else
            Wizard.Notes.push_back(field_note("'" + field->DataFieldName + "' was not found"));
          break;
        }
        case IhsFmComment:
          row.Selected = true;
          row.DataField = "Comments";
          break;
      }
      row.InputField = field->DisplayName;
      row.Record = record->RecordName;
      Wizard.Rows.push_back(row);
    }
}

// Fields are paired by display name, not by position, so a record may hold its fields in another
// order than the template. Fields with no name or no twin keep the map they have, and the search
// ends at the first template with the record's name.
void TIhsImportCtrl::SetLocRecVars(TCustomIhsRecord* record) const {
  if (!record) return;
  for (const auto& templ : Templates) {
    if (templ->RecordName != record->RecordName) continue;
    for (const auto& field : record->Fields)
      if (const TIhsField* twin = templ->FieldByName(field->DisplayName); twin && !field->DisplayName.empty()) {
        field->FieldMap = twin->FieldMap;
        field->DataFieldName = twin->DataFieldName;
      }
    return;
  }
}

void TIhsImportCtrl::SetRecFauxVals(TCustomIhsRecord* record) const {
  if (!record) return;
  if (dynamic_cast<TIhsIPPerfsRecord*>(record)) {
    Set_Field_Number(record->Field(3), Wizard.InnerRadius);
    Set_Field_Number(record->Field(4), Wizard.OuterRadius);
  } else if (dynamic_cast<TIhsTubingDataRecord*>(record)) {
    Set_Field_Number(record->Field(2), 0);
    // The thickness counts on both sides: 2.875 in field 4 with the default 0.25 gives 2.875 - 2 *
    // 0.25 = 2.375 in field 3.
    Set_Field_Number(record->Field(3), Field_Number(record->Field(4)) - 2 * Wizard.TubingThickness);
  } else if (dynamic_cast<TIhsCasingDataRecord*>(record)) {
    Set_Field_Number(record->Field(4), 0);
    // The same calculation for casing: 5.5 in field 6 with the default 0.5 gives 4.5 in field 5.
    Set_Field_Number(record->Field(5), Field_Number(record->Field(6)) - 2 * Wizard.CasingThickness);
  } else if (dynamic_cast<TIhsDrillStemRecord*>(record)) {
    // The pattern is stored as text, since a record field takes it through SetAsString; the core
    // record below does the same with its own pattern.
    record->Field(12).SetAsString(Pattern_Rec_To_Text(Wizard.DrillStemPattern));
  } else if (dynamic_cast<TIhsCoreDataRecord*>(record)) {
    record->Field(8).SetAsString(Pattern_Rec_To_Text(Wizard.CorePattern));
  }
}
