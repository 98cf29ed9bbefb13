#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"
#include "core/run_messages.h"
#include "import_export/dispatch/import_controller.h"
#include "import_export/import_layer/import_run.h"
#include "import_export/vendor/ihs_records.h"
#include "import_export/vendor/loc_field_list.h"

class TIhsImportCtrl;

// The load types of the vendor imports.
enum TVendorLoadType {
  vltIHS = 1,
  vltGDS = 2,
  vltGDSCsv = 3,
  vltGDSCsvTexas = 4,
  vltTobin = 5,
  vltKGS = 6,
};

// The choices of a vendor import as the command layer reads them from the
// format's settings section (IHS_2_BM, GDS_2_BM, TOBIN2DB, KGS_2_BM) and the
// common ones (BM_EXCHANGE REPLACE_MODE, IHS_2_BM DELIMITER), and as it
// stores them back after a confirmed run.
struct TVendorImportSettings {
  int ReplaceMode = 0;
  char Delimiter = ' ';
  std::string FileName;
  // Kansas Geological Survey: the tops file.
  std::string StratFile;
  bool CleanStrat = false;
  bool SetSymbol = false;
  // The display names of the fields that form a borehole's name, ";"-joined.
  std::string WellName;
  // Set when the run was confirmed: the command layer then stores the above.
  bool Confirmed = false;
  // What the import does with rows it cannot read and with the downhole
  // rows of a borehole the project has (BM_EXCHANGE SKIP_BAD_ROWS and
  // EXISTING_DATA, or in the window the questions in their place).
  bool SkipBadRows = false;
  TExistingData ExistingData = TExistingData::Skip;
  std::function<TExistingData(const TExistingGroup&, bool&)> AskExistingData;
  std::function<bool(std::size_t, const std::vector<std::string>&)> AskSkipBadRows;
};

// The location field-map wizard of every vendor import: the input file, the
// overwrite and stratigraphy options, the fields whose values name a
// borehole, the IHS defaults, and for each field of the vendor's records
// whether and where it is imported. The window of ui/ shows and edits this
// state; a script run goes through it without a window.
class TfrmLocFieldMap {
 public:
  TfrmLocFieldMap();

  // One row of the field grid: ticked (imported), the input field's display
  // name, the caption of the Location field it goes to (or "Comments") and
  // the record's name.
  struct TRow {
    bool Selected = false;
    std::string InputField;
    std::string DataField;
    std::string Record;
  };

  std::string Caption = "Map Import Fields to Location Fields";
  int HelpTopic = 0;
  // Row 0 of the grid.
  std::string Header[4];

  // "File Selection"
  std::string FileName;
  std::string FileFilter;
  // The Kansas Geological Survey's tops file, offered only by its settings.
  bool StratFileShown = false;
  std::string StratFilename;
  std::string StratFilter;
  // The input file was chosen in the file dialog (also run once before the
  // wizard is shown): the Kansas settings read its column names.
  std::function<void(const std::string&)> OnFileChosen;
  // Takes the choices back into the controller once the window closed with
  // OK; set by the controller. The window runs it right away, so that the
  // notes it makes come then; else the controller runs it after the window.
  std::function<void()> TakeBack;
  // What the controller has to tell about the map it filled (before the
  // window, or when a file was chosen) or took back: a field it cannot find.
  // The window shows them as soon as that step has returned and forgets
  // them; what is left the controller reports (a script: at once).
  std::vector<TRunMessage> Notes;

  // "Borehole Options"
  int OverwriteIndex = 0;
  // 0 "Match Tops && Bottoms", 1 "Import Data As-Is".
  int CleanStratIndex = 1;
  bool CleanStratShown = true;
  bool WarnOnExisting = true;
  bool SetSymbol = false;
  // 0 "Longitude/Latitude", 1 "PLSS Data".
  int EastingNorthingIndex = 0;

  // "IHS Defaults"
  bool IhsDefaultsShown = false;
  double InnerRadius = 0.25, OuterRadius = 0.5, TubingThickness = 0.25, CasingThickness = 0.5;
  pattern_rec DrillStemPattern{10, 3.0, 0x00FF00, 0, 1};
  pattern_rec CorePattern{7, 3.0, 0xC0C0C0, 0, 1};

  // "Location Fields": the rows after the header, row r of the grid at
  // Rows[r - 1]; the combo's items (" ", "< new field >", captions).
  std::vector<TRow> Rows;
  std::vector<std::string> ComboItems;
  bool FieldAdded = false;

  // Grid rows (1 = first data row) of the fields forming the name, in order;
  // 0 unset.
  std::vector<int> NameFields;

  char NameDelimiter() const { return fNameDelimiter; }
  void SetNameDelimiter(char value);
  bool UniqueMapping() const { return fUniqueMapping; }
  // Turned on, every later row with a caption an earlier row has (other
  // than "Comments") goes to "Comments".
  void SetUniqueMapping(bool value);

  // The borehole-name label: the first name field defaults to the last row
  // mapped onto "API Number".
  void SetNameFieldsText();
  const std::string& NameFieldsText() const { return fNameText; }
  // The "Borehole Name Field" dialog's answer: the chosen input fields in
  // order and the delimiter text (its first character; a blank when empty).
  void SetNameFields(const std::vector<std::string>& chosen, const std::string& delimiter);

  // The combo closed up on an item for a data row (1-based): " " empties
  // and unticks the row, a caption maps the row onto it (with unique mapping
  // taking it from any other row), "< new field >" asks for a new Location
  // field and maps the row onto it. False when the new field was cancelled.
  bool ChooseItem(int row, const std::string& item);
  void ToggleRow(int row);
  void SetAll(bool selected);

  // The checks of Finish; empty when the wizard may close, else the message
  // and the name of the control to focus ("File", "NameButton",
  // "InnerRadius", "OuterRadius", "TubingThickness", "CasingThickness").
  struct TProblem {
    std::string Message;
    std::string Control;
  };
  TProblem OkCheck() const;

 private:
  char fNameDelimiter = '_';
  bool fUniqueMapping = true;
  std::string fNameText;
};

// The window of the wizard: shows the state modally and gives its result
// (1 OK). Installed by the window face.
using TLocFieldMapWindow = int (*)(TfrmLocFieldMap& wizard);
void Set_Loc_Field_Map_Window(TLocFieldMapWindow window);
TLocFieldMapWindow Loc_Field_Map_Window();

// What differs per vendor format: the record templates the wizard lists,
// the file filter, the settings read and written, the wizard's caption,
// help topic and pages.
class TCtrlSettings {
 public:
  explicit TCtrlSettings(TIhsImportCtrl& controller) : fController(controller) {}
  virtual ~TCtrlSettings() = default;
  virtual void Load(const TVendorImportSettings& settings) = 0;
  virtual void Save(TVendorImportSettings& settings) const = 0;

 protected:
  TIhsImportCtrl& fController;
  void Load_Common(const TVendorImportSettings& settings);
  void Save_Common(TVendorImportSettings& settings) const;
};

class TIHSSettings : public TCtrlSettings {
 public:
  using TCtrlSettings::TCtrlSettings;
  void Load(const TVendorImportSettings& settings) override;
  void Save(TVendorImportSettings& settings) const override { Save_Common(settings); }
};
class TGDSSettings : public TCtrlSettings {
 public:
  using TCtrlSettings::TCtrlSettings;
  void Load(const TVendorImportSettings& settings) override;
  void Save(TVendorImportSettings& settings) const override { Save_Common(settings); }
};
class TGDS_CSVSettings : public TCtrlSettings {
 public:
  using TCtrlSettings::TCtrlSettings;
  void Load(const TVendorImportSettings& settings) override;
  void Save(TVendorImportSettings& settings) const override { Save_Common(settings); }

 protected:
  virtual std::unique_ptr<TCustomIhsRecord> Make_Template() const;
};
class TGDS_CSV_TXSettings : public TGDS_CSVSettings {
 public:
  using TGDS_CSVSettings::TGDS_CSVSettings;

 protected:
  std::unique_ptr<TCustomIhsRecord> Make_Template() const override;
};
class TWCSSettings : public TCtrlSettings {
 public:
  using TCtrlSettings::TCtrlSettings;
  void Load(const TVendorImportSettings& settings) override;
  void Save(TVendorImportSettings& settings) const override;
};
class TKGSSettings : public TCtrlSettings {
 public:
  using TCtrlSettings::TCtrlSettings;
  void Load(const TVendorImportSettings& settings) override;
  void Save(TVendorImportSettings& settings) const override;
  std::string StratFilename() const;
  void SetStratFilename(const std::string& value);
  // The input file was chosen: its first line's column names become the
  // header template's fields and the grid is filled again. A file that does
  // not exist is refused with "The file '%s' does not exist.".
  void FilenameAfterDialog(const std::string& FileName);

 private:
  bool fLoaded = false;
};

// Sets up and finishes one vendor well-data import: its settings object by
// load type, the Location fields the vendor fields can go to, the wizard
// (or, in a script, the same set-up without it), and the user's field
// mapping handed to every record read from the file.
class TIhsImportCtrl : public TImportCtl {
 public:
  // Raises EIhsError "Unknown importer load request. (%d)" for a load type
  // outside 1 to 6.
  explicit TIhsImportCtrl(int LoadType);
  ~TIhsImportCtrl() override;

  // The settings, the wizard (not in a script), and after OK the choices
  // back into `settings` with Confirmed set.
  void Loader(TVendorImportSettings& settings);
  void SetWellNameFields(const std::string& text);
  std::string GetWellNameFields() const;
  // Copies the user's mapping of the template of the record's name into the
  // record's fields of the same display names.
  void SetLocRecVars(TCustomIhsRecord* record) const;
  // Values the IHS records lack, from the "IHS Defaults" page.
  void SetRecFauxVals(TCustomIhsRecord* record) const;
  void FillFieldGrid();
  void RunFieldMap();
  // Adds the vendor's Location columns (API, WellStatus) the project lacks
  // to the dictionary, and the columns of every added field to the
  // database: called once the file was read whole, before the first well
  // is written.
  void Apply_Vendor_Fields();

  // Kansas Geological Survey: the tops file; "" for the other formats.
  std::string StratFilename() const;
  void SetStratFilename(const std::string& value);

  int LoadType() const { return fLoadType; }
  TCtrlSettings& Settings() { return *fCtrlSetter; }

  TfrmLocFieldMap Wizard;
  TLcFieldList LocRec;
  // The format's record templates, in the order the wizard lists them.
  std::vector<std::unique_ptr<TCustomIhsRecord>> Templates;
  bool CleanStrat = false;
  bool SetSymbol = false;
  bool Use_LonLat = true;
  std::vector<std::string> lstNameFields;

 private:
  int fLoadType;
  std::unique_ptr<TCtrlSettings> fCtrlSetter;
  // Vendor columns offered in the wizard that the dictionary does not have yet.
  std::vector<std::string> fPendingFields;
  // Whether the wizard's choices were taken back since it was filled.
  bool fTakenBack = false;
  void EnsureVendorLocFields();
  // The wizard's choices back into the settings and the field maps.
  void TakeFieldMap();
  // Reports the notes the window has not shown.
  void ReportNotes();
};
