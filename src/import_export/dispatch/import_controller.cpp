/*
 * Sets up a block import and carries its choices between the stored settings, the wizard and the
 * writers. A controller switches the error reporter to file mode for its lifetime and gives the
 * former mode back at its end. Loader fills the wizard from the settings, runs it as a batch or in
 * its window, and writes the choices back only when the result is 1. The Location field map kept
 * in LocRec is shared by these steps: a script's map or the wizard fills it, and SetLocRecVars
 * copies it to the writer of the Location block.
 */
#include "import_export/dispatch/import_controller.h"
#include "import_export/dispatch/penetrometer_format.h"

#include <cstdio>

#include "coords/coordinate_converter.h"
#include "platform/errors/ov_error.h"
#include "core/message_boxes.h"
#include "core/program_environment.h"
#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "core/text_file_reader.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "platform/text_lines.h"
#include "database/dict_data.h"
#include "database/dm.h"
#include "database/misc_table.h"
#include "import_export/exchange/blocks/location_writers.h"
#include "import_export/exchange/blocks/overwrite_options.h"
#include "import_export/import_layer/import_formats.h"
#include "import_export/loader/load_dm.h"

namespace {

// Without a DNA object the run counts as one of the window, so questions may be asked.
bool script_run() { return DNA && DNA->Batch_Mode(); }


// The include flags and the blocks each leaves out when it is off. The
// type-table, "Well Construction" and "Comment" flags name their blocks by
// title, the lookup-table flag by the kinds' names: each is taken to mean
// the block it names, so that switching off a flag never lets its block in.
struct TIncludeFlag {
  const char* Flag;
  // Compared without regard to case with the key half of the reader's "key=title" entries, not
  // with the title.
  std::vector<std::string> Keys;
};

// Built at the first call and kept, so the references handed out stay valid for the rest of the
// program.
const std::vector<TIncludeFlag>& include_flags() {
  static const std::vector<TIncludeFlag> flags = [] {
    std::vector<TIncludeFlag> list = {
        {"INCLUDE_PROJECT_DIMENSIONS", {"Dimensions"}},
        {"INCLUDE_PROJECT_UNITS", {"Units"}},
        {"INCLUDE_AQUIFER_UNITS", {"AquiferType"}},
        {"INCLUDE_BITMAP_UNITS", {"BitmapType"}},
        {"INCLUDE_LITHOLOGY_TABLE", {"LithType"}},
        {"INCLUDE_STRAT_UNITS", {"StratType"}},
        {"INCLUDE_WELLCONST_UNITS", {"WellConstructionType"}},
        {"INCLUDE_IDAT_TITLES", {"IntervalType"}},
        {"INCLUDE_ITXT_TITLES", {"ITextType"}},
        {"INCLUDE_TDAT_TITLES", {"TmIntervalType"}},
        {"INCLUDE_PDAT_TITLES", {"PointType"}},
        {"INCLUDE_PTXT_TITLES", {"PTextType"}},
        {"INCLUDE_LOCATIONS", {"Location"}},
        {"INCLUDE_ORIENTATIONS", {"Orientation"}},
        {"INCLUDE_LITHOLOGY", {"Lithology"}},
        {"INCLUDE_STRATIGRAPHY", {"Stratigraphy"}},
        {"INCLUDE_WELLCONSTRUCTION", {"WellConstruction"}},
        {"INCLUDE_IDAT", {"Interval"}},
        {"INCLUDE_ITXT", {"IText"}},
        {"INCLUDE_TDAT", {"TmInterval"}},
        {"INCLUDE_PDAT", {"Point"}},
        {"INCLUDE_PTXT", {"PText"}},
        {"INCLUDE_FRACTURES", {"Fracture"}},
        {"INCLUDE_COLORS", {"RockColor"}},
        {"INCLUDE_VECTORS", {"Vector"}},
        {"INCLUDE_AQUIFERS", {"Aquifer"}},
        {"INCLUDE_SYMBOLS", {"Symbol"}},
        {"INCLUDE_PATTERNS", {"Pattern"}},
        {"INCLUDE_BITMAPS", {"Bitmap"}},
        {"INCLUDE_COMMENTS", {"Comments"}},
        {"INCLUDE_MISC_TABLES", {}}};
    // The keys go to the last entry of the list, so INCLUDE_MISC_TABLES has to stay at the end; a
    // flag added after it would receive them instead. Each key is a "t" and the table type's name,
    // for every type from mttMinMaxColor to mttSymbolIndex.
    for (int type = mttMinMaxColor; type <= mttSymbolIndex; ++type)
      list.back().Keys.push_back("t" + Table_Type_Name(static_cast<TMTableType>(type)));
    return list;
  }();
  return flags;
}

}  // namespace

// An unknown flag gives an empty list, which excludes no block.
std::vector<std::string> Include_Flag_Keys(const std::string& flag) {
  for (const TIncludeFlag& entry : include_flags())
    if (Texts_Equal(entry.Flag, flag, false)) return entry.Keys;
  return {};
}

const std::vector<std::string>& Block_Include_Flags() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list;
    for (const TIncludeFlag& entry : include_flags()) list.emplace_back(entry.Flag);
    return list;
  }();
  return names;
}

// An entry stays only when the file has a block of its title and its key is not among the excluded
// ones. The two tests use different halves of "key=title", since the file names blocks by title
// and the include flags name them by key.
void FilterExpectedBlocks(std::vector<std::string>& expected, const std::vector<std::string>& available,
                          const std::vector<std::string>& excluded) {
  std::vector<bool> drop(expected.size(), false);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    bool found = false;
    for (const std::string& block : available) found = found || Texts_Equal(block, Expected_Entry_Title(expected[i]), false);
    bool off = false;
    for (const std::string& key : excluded) off = off || Texts_Equal(key, Expected_Entry_Key(expected[i]), false);
    drop[i] = !found || off;
  }
  // Erasing runs from the back so that the indexes in drop still fit the entries ahead: with
  // entries 0 and 2 of three to drop, 2 goes first and 0 is still in its place.
  for (std::size_t i = expected.size(); i-- > 0;)
    if (drop[i]) expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(i));
}

// --- TImportCtl -----------------------------------------------------------------------------

TImportCtl::TImportCtl() {
  // The reporter's mode and error count are taken before anything is changed, because the
  // destructor restores the one and measures this import's errors against the other.
  if (!ErrorObj) throw EOvError("The import reporter must exist before an import controller.");
  errorMode = ErrorObj->Mode();
  errorCnt = ErrorObj->ErrorCount;
  ErrorObj->ShowDisableMsgCbx = true;
  ErrorObj->SetSuppressDlg(script_run());
  ErrorObj->SetMode(elmFile);
  fDupDlg = std::make_unique<TdlgOverwriteOpt>();
}

// All the work sits inside a try block, since an exception that left a destructor would end the
// program.
TImportCtl::~TImportCtl() {
  if (!ErrorObj) return;
  try {
    ErrorObj->SetMode(errorMode);
    ErrorObj->ShowDisableMsgCbx = false;
    // Only errors since the constructor count: 3 before and 8 now make 5. A script is never asked,
    // whatever the count.
    const int added = ErrorObj->ErrorCount - errorCnt;
    if (!script_run() && added > 0) {
      char count[32];
      std::snprintf(count, sizeof count, "%d", added);
      const std::string log = ErrorObj->ErrFilename();
      TMessageRequest question;
      question.kind = TMessageKind::Information;
      question.title = "Information";
      question.text = "There were " + std::string(count) + " import errors. Would you like to view the error log: \r" + log;
      question.yes_no = true;
      question.default_answer = TMessageAnswer::No;
      // The command asks once the import has returned; by then the run's
      // reporter has closed the log, unless the import ran outside a command
      // and is asked at once.
      Report_Run_Request(question, [log](TMessageAnswer answer) {
        // The log's name is captured by value, because the answer can come when this controller no
        // longer exists.
        if (answer != TMessageAnswer::Yes) return TRunMessage{};
        try {
          if (ErrorObj && ErrorObj->ErrFilename() == log) ErrorObj->CloseErrFile();
          std::string text;
          for (const std::string& line : Read_Text_File_Lines(log)) text += line + "\r\n";
          return TRunMessage{TRunMessage::TKind::Warning, {}, text, 0};
        } catch (const std::exception& error) {
          // A log that cannot be shown ends nothing: the import is over.
          Zardoz_Log_Line(error.what());
          return TRunMessage{};
        }
      });
    }
  } catch (const std::exception& error) {
    // A log that cannot be shown must not end the import's clean-up.
    Zardoz_Log_Line(error.what());
  }
}

// A zero character as delimiter becomes a space. A mode outside 0 to 3 throws here, before the
// wizard is prepared.
void TImportCtl::LoadCommonVars(const TBlockImportSettings& settings) {
  Delim = settings.Delimiter ? settings.Delimiter : ' ';
  if (settings.ReplaceMode < 0 || settings.ReplaceMode > 3) throw EOvError("Invalid Replace Mode option.");
  SetOverWriteOpt(settings.ReplaceMode);
}

// Loader calls this after a confirmed run only, so a cancelled wizard leaves the stored mode and
// delimiter alone.
void TImportCtl::SaveCommonVars(TBlockImportSettings& settings) const {
  settings.ReplaceMode = OverWriteOpt();
  settings.Delimiter = Delim;
}

// --- TAsciiImportCtrl ----------------------------------------------------------------------

TAsciiImportCtrl::TAsciiImportCtrl() = default;
TAsciiImportCtrl::~TAsciiImportCtrl() = default;

// The order matters: the common choices and the Location record must be ready before the wizard
// runs, and the wizard's result before anything is stored. When the result is not 1, the settings
// come back as they were given.
void TAsciiImportCtrl::Loader(TImportReaderType ReaderType, TBlockImportSettings& settings) {
  LoadCommonVars(settings);
  Wizard.WarnOnExisting = !ErrorObj->SuppressDlg();
  Wizard.ColumnTitles = settings.IncludeColumnTitles;
  Wizard.MultiplyDepths = settings.MultiplyDepths;
  // With multiplying switched off the factor is 1.0, whatever number the settings hold: a stored
  // 0.3048 then has no effect on the depths.
  Wizard.DepthMultiplier = settings.MultiplyDepths ? settings.DepthMultiplier : 1.0;
  Wizard.ReaderType = ReaderType;
  SetFileName(settings.FileName);
  // The default columns are those of the Location block as the program
  // writes it: name, switch, symbol, colour, icon, easting, northing,
  // elevation, collar elevation, total depth.
  const std::vector<int> default_columns = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  switch (ReaderType) {
    case irtAscii:
      fFileFilter = Import_Dialog_Filter(Import_Format(Block_Text_Format));
      LocRec = std::make_unique<TOVLocation>(default_columns, DupDlg());
      Wizard.HelpTopic = 337;
      Wizard.Caption = "Text Import Wizard";
      break;
    case irtExcel:
      fFileFilter = Import_Dialog_Filter(Import_Format(Block_Workbook_Format));
      LocRec = std::make_unique<TOVLocation>(default_columns, DupDlg());
      Wizard.HelpTopic = 338;
      Wizard.Caption = "Excel Import Wizard";
      Wizard.ColumnTitles = true;
      Wizard.ColumnTitlesShown = false;
      break;
    // No Location record is made for this kind, which is why the later steps test LocRec or the
    // reader type before they use it.
    case irtPenetrometer:
      fFileFilter = Import_Dialog_Filter(Penetrometer_Import_Format());
      Wizard.Caption = "Penetrometer (FieldScout Spectrum SC9000) Import Wizard";
      break;
  }
  Wizard.LocationRec = LocRec.get();
  Wizard.FileFilter = fFileFilter;
  if (ReaderType != irtPenetrometer) {
    LocRec->AddOptionLocFields();
    // Two fixed items come before the fields, so the field at index 0 of LocationLst is item 2 of
    // this list.
    Wizard.FieldItems = {" ", "< new field >"};
    for (const TLocField& field : LocRec->LocationLst) Wizard.FieldItems.push_back(field.Caption);
  }
  // Has to come before BatchForm, which works with the same record through Wizard.LocationRec.
  if (script_run() && LocRec) ApplyLocFieldsMap(settings.LocFieldsMap);
  if (script_run() || ReaderType == irtPenetrometer) {
    // A script imports in the project's own units unless the file's Units
    // block says otherwise; the depth multiplier is the settings'.
    if (dm) {
      Wizard.SetXY_Units(dm->CoordType());
      Wizard.LCSLon = dm->LCSOrigin().x;
      Wizard.LCSLat = dm->LCSOrigin().y;
      Wizard.SPCZone = dm->SPCZone();
      Wizard.UTMDatum = dm->UTMDatum();
      Wizard.UTMZone = dm->UTMZone();
    }
    Wizard.MatchTitlesInBatch = fMapFromTitles;
    FormResult = Wizard.BatchForm(settings.SynonymTable, dmLoad ? &dmLoad->Connection() : nullptr);
    // Reported only after BatchForm: until the titles are matched every field stands at -1, and
    // the message would list no column.
    if (fMapFromTitles) Report_Batch_Field_Map();
    // The include flags act on the reader's own list, so the blocks they drop are no longer
    // expected by whatever reads that list later.
    if (Reader()) FilterExpectedBlocks(Reader()->ExpectedBlocks, Reader()->AvailableBlocks, settings.ExcludedBlocks);
  } else {
    TAsciiImportWizardWindow window = Ascii_Import_Wizard_Window();
    if (!window) {
      Report_Run_Error("Error", Wizard.Caption + ": the import wizard's window is not in this build.");
      // Any result but 1 ends Loader without confirming; a window that cannot be opened is thus
      // treated like a cancelled one.
      FormResult = 2;
    } else {
      FormResult = window(Wizard);
    }
    // Takes over the user's choice in the wizard about warnings; the duplicate dialog reads it
    // back from the reporter further down.
    ErrorObj->SetSuppressDlg(!Wizard.WarnOnExisting);
  }
  if (FormResult != 1) return;
  settings.Confirmed = true;
  SaveCommonVars(settings);
  DupDlg().SetOverwriteOption(static_cast<TOverWriteOption>(OverWriteOpt()));
  DupDlg().SupressDlg = ErrorObj->SuppressDlg() || script_run();
  settings.FileName = FileName();
  settings.IncludeColumnTitles = Wizard.ColumnTitles;
  settings.MultiplyDepths = Wizard.MultiplyDepths;
  settings.DepthMultiplier = Wizard.DepthMultiplier;
  // A field added in the wizard is in the dictionary only: its column is
  // made now, before any block writes to it.
  if (Wizard.FieldAdded && dmDict) {
    // The loader's connection is preferred and the project's is used when there is no loader; with
    // neither, no column is made here.
    if (dmLoad)
      dmDict->CheckDb(dmLoad->Connection(), nullptr);
    else if (dm)
      dmDict->CheckDb(dm->ADOConnection1, nullptr);
  }
}

// Gives each Location field its input column by the position of its name in the map. With "A,,B"
// field A reads column 0 and field B column 2, because the blank entry still counts as a column.
void TAsciiImportCtrl::ApplyLocFieldsMap(const std::string& map) {
  const std::string text = Trim_Text(map);
  if (text.empty()) {
    // Without a map the Location block's own column titles name the fields
    // (as the window proposes them); a block without titles keeps the
    // default columns.
    if (Wizard.ColumnTitles) {
      fMapFromTitles = true;
      for (TLocField& field : LocRec->LocationLst) field.InputFieldNo = -1;
      return;
    }
    Report_Batch_Field_Map();
    return;
  }
  // Clears the default columns first; otherwise a field the map does not name would still be read
  // from its default position.
  for (TLocField& field : LocRec->LocationLst) field.InputFieldNo = -1;
  std::vector<std::string> names;
  Split_To_List(',', text, names, false, false, 0);
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string name = Trim_Text(names[i]);
    if (name.empty()) continue;
    const int index = LocRec->FindLocField(name);
    if (index < 0) {
      // An unknown name costs only its own column: it is reported as a warning and the names after
      // it keep their positions.
      ErrorObj->ReportError(esWarning, "Missing Field Map", "Field Map fieldname \"" + name + "\" was not found.", -1);
      continue;
    }
    LocRec->LocationLst[static_cast<std::size_t>(index)].InputFieldNo = static_cast<int>(i);
  }
}

// Serves both the default columns and those matched from titles. Columns are stored from 0 and
// told from 1, so InputFieldNo 4 reads as column 5; fields at -1 are left out.
void TAsciiImportCtrl::Report_Batch_Field_Map() {
  std::string message = "No field mapping was specified, the default mapping is being used:";
  for (const TLocField& field : LocRec->LocationLst)
    if (field.InputFieldNo >= 0)
      message += "\r\n    data for the field '" + field.FieldName + "' is expected in column " +
                 std::to_string(field.InputFieldNo + 1) + " of the input.";
  message += "\r\nNo other data will be imported.";
  ErrorObj->ReportError(esInformation, "Missing Field Mapping", message, -1);
}

// Decides whether the Location writer is to ask for the XYZ calculation. Modes 0 to 2 always do;
// mode 3, update, does so only when the file brings a block whose table is marked with CreateTab
// above 0. Without the dictionary, mode 3 leaves it off.
void TAsciiImportCtrl::CheckNeedForXYZCalc(TCustomReader& reader) {
  SetNeedXYZCalc = true;
  if (OverWriteOpt() < 3) return;
  SetNeedXYZCalc = false;
  if (!dmDict) return;
  TClientDataSet& sheets = dmDict->cdTabSheet;
  if (!sheets.Active()) sheets.Open();
  for (sheets.First(); !sheets.Eof() && !SetNeedXYZCalc; sheets.Next()) {
    if (sheets.FieldByName("CreateTab").AsInteger() <= 0) continue;
    const std::string table = sheets.FieldByName("TableName").AsString();
    // Starts at 1, so the first expected block never counts: an update with that block alone needs
    // no calculation on its account.
    for (std::size_t i = 1; i < reader.ExpectedBlocks.size(); ++i)
      if (Texts_Equal(Expected_Entry_Key(reader.ExpectedBlocks[i]), table, false)) SetNeedXYZCalc = true;
  }
  // The data set belongs to the dictionary and is shared, so its cursor is put back on the first
  // record after the search.
  sheets.First();
}

// Hands the controller's field map to a writer; one that is not a Location writer is left
// untouched. The XYZ choice is copied as it stands, so CheckNeedForXYZCalc has to run before this.
void TAsciiImportCtrl::SetLocRecVars(TOVCustomPrime& writer) {
  auto* location = dynamic_cast<TOVLocation*>(&writer);
  if (!location || !LocRec) return;
  location->SetNeedXYZCalc = SetNeedXYZCalc;
  location->Converter = &Coordinate_Converter;
  const std::vector<TLocField>& mine = LocRec->LocationLst;
  // Adds the fields the writer's list lacks at its end: with 14 fields here and 12 there, those at
  // 12 and 13 are added. The lists are matched by index alone, so both must begin with the same
  // fields in the same order.
  for (std::size_t i = location->LocationLst.size(); i < mine.size(); ++i)
    location->AddLocField(mine[i].Caption, mine[i].FieldName, mine[i].Required, mine[i].FieldType, mine[i].Default);
  for (std::size_t i = 0; i < mine.size() && i < location->LocationLst.size(); ++i) {
    // Only the column numbers are copied for fields the writer already has; their names, types and
    // defaults remain the writer's own.
    location->LocationLst[i].InputFieldNo = mine[i].InputFieldNo;
    location->LocationLst[i].OffsetFieldNo = mine[i].OffsetFieldNo;
  }
}
