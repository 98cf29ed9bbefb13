/*
 * Holds the choices behind a block import and turns them into what the import reads from.
 * SetupReader lists the file's blocks, pairs them with project tables by name and, through
 * ReadUnitsBlock and ShowLocationBlock, takes units and Location columns from the file itself.
 * BlockRows, FieldRows and OvTableNames carry those choices, and the window, a script or a
 * template changes them through SetBlockMapping and SetLocMapping. Nothing edited there counts
 * until ApplyMappings writes it into the reader's expected-block entries ("key=block"), the
 * Location fields' input columns and the global coordinate converter. Finish and BatchForm
 * therefore both end with that call.
 */
#include "import_export/dispatch/ascii_import_setup.h"

#include <cstdio>
#include <filesystem>

#include "coords/coordinate_converter.h"
#include "coords/datum_catalogue.h"
#include "coords/projection_parameters.h"
#include "platform/errors/ov_error.h"
#include "core/program_environment.h"
#include "core/run_messages.h"
#include "core/service_slots.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "platform/text_lines.h"
#include "database/dict_data.h"
#include "database/dm.h"
#include "database/misc_table.h"
#include "database/misc_table_kinds.h"
#include "import_export/exchange/blocks/location_writers.h"
#include "import_export/exchange/blocks/project_writers.h"
#include "import_export/external_db/ado_import_table.h"
#include "import_export/external_db/import_template.h"
#include "database/location_field_map.h"

namespace {

TAsciiImportWizardWindow wizard_window = nullptr;
// The lambda reads the pointer each time it is called, so a window installed after this static
// registration is still seen.
[[maybe_unused]] const bool wizard_slot =
    Register_Window_Slot("Ascii_Import_Wizard", [] { return wizard_window != nullptr; });

// False also while no program environment exists, so code running that early behaves as an
// interactive run.
bool batch_mode() { return DNA && DNA->Batch_Mode(); }


bool in_list(const std::vector<std::string>& list, const std::string& text) {
  for (const auto& item : list)
    if (Texts_Equal(item, text, false)) return true;
  return false;
}

// The lookup-table kinds' block keys ("t" and the kind's name).
bool is_lookup_key(const std::string& key) {
  // Walks the enum by number, so a kind is recognised only when its value lies between these two
  // ends. A kind placed outside them would escape ClearProjectTables.
  for (int type = mttMinMaxColor; type <= mttSymbolIndex; ++type)
    if (key == "t" + Table_Type_Name(static_cast<TMTableType>(type))) return true;
  return false;
}

// Text for the units question only: %g keeps six significant digits, so -104.123456 shows as
// -104.123 and 1234567 as 1.23457e+06. The value used for the import is not rounded.
std::string format_g(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

}  // namespace

void Set_Ascii_Import_Wizard_Window(TAsciiImportWizardWindow window) { wizard_window = window; }
TAsciiImportWizardWindow Ascii_Import_Wizard_Window() { return wizard_window; }

TdlgAsciiImport::TdlgAsciiImport() = default;
TdlgAsciiImport::~TdlgAsciiImport() = default;

const std::vector<std::pair<std::string, TOV_Units>>& TdlgAsciiImport::Coordinate_Systems() {
  // This list is also the set of units SetXY_Units accepts, so a system missing here cannot be
  // selected from a Units block or a template either.
  static const std::vector<std::pair<std::string, TOV_Units>> systems = {
      {"Local (Feet)", XY_LCS_Feet},
      {"Local (Meters)", XY_LCS_Meters},
      {"Lon/Lat (Decimal Degrees)", XY_DD},
      {"State Plane (Feet)", XY_SPC_Feet},
      {"State Plane ( Meters)", XY_SPC_Meters},
      {"UTM (Feet)", XY_UTM_Feet},
      {"UTM (Meters)", XY_UTM_Meters},
      {"PLSS (Public Land Survey System)", XY_PLS}};
  return systems;
}

// A unit that is not one of the offered systems becomes local feet, so fXY_Units always has an
// entry in the choice after this call.
void TdlgAsciiImport::SetXY_Units(TOV_Units value) {
  bool known = false;
  for (const auto& [text, units] : Coordinate_Systems()) known = known || units == value;
  fXY_Units = known ? value : XY_LCS_Feet;
}

// Feet and metre variants share a page because they need the same settings. Local systems fall to
// the default, as would a unit added without a case of its own.
std::string TdlgAsciiImport::Settings_Page() const {
  switch (fXY_Units) {
    case XY_SPC_Feet:
    case XY_SPC_Meters:
      return "State Plane";
    case XY_UTM_Feet:
    case XY_UTM_Meters:
      return "UTM";
    case XY_DD:
    case XY_PLS:
      return "No Settings";
    default:
      return "Local";
  }
}

// Without an open project there is nothing to convert to, so the unit is stored and the multiplier
// left as it was.
void TdlgAsciiImport::SetZUnits(TOV_Units value) {
  fZUnits = value;
  if (!dm) return;
  // Equal units put back only the multiplier; MultiplyDepths keeps its value.
  if (value == dm->ZUnits()) {
    DepthMultiplier = 1.0;
  } else {
    MultiplyDepths = true;
    double factor = 1.0;
    // Converting the value 1.0 yields the factor itself: a file in feet for a project in metres
    // gives about 0.3048.
    Convert_Units(value, dm->ZUnits(), factor, 1.0);
    DepthMultiplier = factor;
  }
}

// The project's values are set first and the reader is built last, so a Units block in the file
// replaces the project's proposal rather than the other way round.
bool TdlgAsciiImport::Prepare_From_Project() {
  if (!dm) return false;
  if (!Ensure_Project_Z_Units()) return false;
  SetXY_Units(dm->CoordType());
  // Set directly and not through SetZUnits: the unit is the project's own, so DepthMultiplier
  // needs no new value here.
  fZUnits = dm->ZUnits();
  LCSLon = dm->LCSOrigin().x;
  LCSLat = dm->LCSOrigin().y;
  SPCZone = dm->SPCZone();
  UTMDatum = dm->UTMDatum();
  UTMZone = dm->UTMZone();
  // Has to come before Rebuild, because the title matching done while the Location block is listed
  // searches both FieldItems and the Location field list.
  Add_Coordinate_Fields();
  Rebuild();
  return true;
}

void TdlgAsciiImport::Add_Coordinate_Fields() {
  if (!LocationRec) return;
  LocationRec->AddLocFieldArray({"dd_lon", "dd_lat", "lcs_x", "lcs_y", "lcs_unit", "spc_zone", "spc_x", "spc_y",
                                 "spc_unit", "utm_datum", "utm_zone", "utm_x", "utm_y", "utm_unit", "pls_meridian",
                                 "pls_range", "pls_township", "pls_section", "pls_offset_based", "pls_x_offset",
                                 "pls_fwl", "pls_y_offset", "pls_fsl", "pls_description"});
  // The check keeps a caption from being offered twice when the form is prepared again or the
  // controller has already supplied it.
  for (const TLocField& field : LocationRec->LocationLst)
    if (!in_list(FieldItems, field.Caption)) FieldItems.push_back(field.Caption);
}

TRunMessage TdlgAsciiImport::Rebuild() {
  // Everything derived from the old file goes first, so a file name that leads nowhere leaves
  // empty grids and not the previous file's blocks.
  Reader.reset();
  OvTableNames.clear();
  BlockRows.clear();
  FieldRows.clear();
  TRunMessage failure;
  // The overload with an error code makes an unreachable path count as "no file" instead of
  // throwing.
  std::error_code error;
  if (!FileName.empty() && std::filesystem::is_regular_file(FileName, error)) {
    failure = SetupReader({}, nullptr);
    Zardoz_Close();
  }
  return failure;
}

// The first block of that name wins when a file repeats one; -1 means the file has none.
int TdlgAsciiImport::Block_Row(const std::string& block) const {
  for (std::size_t i = 0; i < BlockRows.size(); ++i)
    if (Texts_Equal(BlockRows[i].Block, block, false)) return static_cast<int>(i);
  return -1;
}

// The first match wins, and Fill_Table_Names puts Dimensions, Units and Comments first. A
// dictionary table described as "Units" would therefore resolve to the fixed entry.
std::string TdlgAsciiImport::Table_Key(const std::string& display_name) const {
  for (const auto& [name, key] : OvTableNames)
    if (Texts_Equal(name, display_name, false)) return key;
  return {};
}

// Empty when the key was not offered, which happens for an expected block the dictionary has no
// table for.
std::string TdlgAsciiImport::Display_Name(const std::string& key) const {
  for (const auto& [name, table] : OvTableNames)
    if (Texts_Equal(table, key, false)) return name;
  return {};
}

// Needs a reader, whose expected blocks decide which dictionary tables are offered beside the
// three fixed ones. An expected key without a dictionary row is left out of the choice.
void TdlgAsciiImport::Fill_Table_Names() {
  OvTableNames = {{"Dimensions", "Dimensions"}, {"Units", "Units"}, {"Comments", "Comments"}};
  if (dmDict) {
    TClientDataSet& tables = dmDict->cdTable;
    if (!tables.Active()) tables.Open();
    for (const std::string& entry : Reader->ExpectedBlocks) {
      const std::string key = Expected_Entry_Key(entry);
      for (tables.First(); !tables.Eof(); tables.Next()) {
        if (!Texts_Equal(tables.FieldByName("TableName").AsString(), key, false)) continue;
        std::string shown = tables.FieldByName("ShortDesc").AsString();
        // A table without a description is offered under its key, since an empty display name
        // would read as "not imported" in BlockRows.
        if (shown.empty()) shown = key;
        OvTableNames.emplace_back(shown, key);
        break;
      }
    }
  }
  // The blank first item is the way to unmap a block: SetBlockMapping trims it to an empty name.
  TableItems = {" "};
  for (const auto& [name, key] : OvTableNames) TableItems.push_back(name);
}

// Works in two stages. Inside the try the reader is created, the blocks listed and each expected
// block paired with a row; after it the Units and Location blocks are read through the pairing
// just made.
TRunMessage TdlgAsciiImport::SetupReader(const std::string& SynonymTable, TDbConnection* Connection) {
  try {
    switch (ReaderType) {
      case irtAscii:
        Reader = std::make_unique<TASCIIReader>();
        break;
      case irtExcel: {
        // A script's import reads the workbook right after this set-up,
        // with nobody between to change the file: the sheets read here are
        // kept for it.
        auto workbook = std::make_unique<TExcelReader>();
        workbook->Keep_Sheets_Read = batch_mode();
        Reader = std::move(workbook);
        break;
      }
      case irtPenetrometer:
        Reader = std::make_unique<TPenReader>();
        // Switched off in the setting itself, because the value is handed to the reader's block
        // further down.
        ColumnTitles = false;
        break;
    }
    Reader->Set_File_Name(FileName);
    // Without a file name there are no blocks to list; the reader stays and no failure is given.
    if (Reader->Filename().empty()) return {};
    // Synonyms apply only to a script run that names an existing synonym table and brings a
    // connection.
    if (batch_mode() && !SynonymTable.empty() && Connection && Misc_Table_Exists(SynonymTable, mttSynonym)) {
      TSynonym synonyms;
      synonyms.Load(SynonymTable, Connection);
      synonyms.Open();
      TClientDataSet& rows = *synonyms.Dataset();
      for (rows.First(); !rows.Eof(); rows.Next()) {
        const std::string target = rows.FieldByName("Target").AsString();
        // Renaming has to precede the pairing below, which searches by title. A row with Target
        // "Location" and Replacement "Collars" makes the entry "Location=Collars", so the block
        // Collars is found. When several rows share a target, the last one holds.
        for (std::string& entry : Reader->ExpectedBlocks)
          if (Texts_Equal(Expected_Entry_Key(entry), target, false))
            entry = Expected_Entry_Key(entry) + "=" + rows.FieldByName("Replacement").AsString();
      }
    }
    // Set before the reader looks at the file, so the first line of a block is taken as titles or
    // as data according to the user's choice.
    Reader->Block().hasColTitles = ColumnTitles;
    Reader->GetAvailableBlocks();
    // Must come before the pairing, as Display_Name finds nothing until the table names are
    // filled.
    Fill_Table_Names();
    BlockRows.clear();
    for (const std::string& block : Reader->AvailableBlocks) BlockRows.push_back({block, {}});
    // Blocks named as the list expects them, or after their key or the
    // table's display name, are mapped at once.
    for (std::string& entry : Reader->ExpectedBlocks) {
      // Three names are tried in turn: title, key, display name. For an entry "Point=P-Data" and a
      // file with a block "Point", the title fails, the key matches and the entry becomes
      // "Point=Point".
      const std::string key = Expected_Entry_Key(entry);
      const std::string title = Expected_Entry_Title(entry);
      const int row = Block_Row(title);
      if (row >= 0) {
        BlockRows[static_cast<std::size_t>(row)].Table = Display_Name(key);
        // The entry already names this block, so it is not rewritten.
        continue;
      }
      const int key_row = Block_Row(key);
      if (key_row < 0) {
        const std::string shown = Display_Name(key);
        const int shown_row = shown.empty() ? -1 : Block_Row(shown);
        if (shown_row >= 0) {
          BlockRows[static_cast<std::size_t>(shown_row)].Table = shown;
          entry = key + "=" + shown;
        }
      } else {
        BlockRows[static_cast<std::size_t>(key_row)].Table = Display_Name(key);
        entry = key + "=" + key;
      }
    }
  } catch (const EZardozAbort&) {
    // A cancelled read is not an error: no message is given, and the missing reader is what tells
    // Finish that the set-up has to be done again.
    Reader.reset();
    return {};
  } catch (const std::exception& e) {
    return TRunMessage::Error("Error", e.what());
  }
  // Runs after the try block, so an exception from reading the Units or Location block reaches the
  // caller.
  for (const TBlockRow& row : BlockRows)
    if (Texts_Equal(row.Table, "Units", false)) ReadUnitsBlock(row.Block);
  const std::string location = Display_Name("Location");
  for (const TBlockRow& row : BlockRows) {
    if (location.empty() || !Texts_Equal(row.Table, location, false)) continue;
    // A script's settings give their map as input column numbers. They are carried into the grid
    // here because ApplyMappings resets each InputFieldNo and derives it again from the grid;
    // without this step the script's map would be lost. InputFieldNo 2 captions the third column,
    // and a number beyond the block's columns is ignored.
    if (ShowLocationBlock(row.Block) && batch_mode() && LocationRec)
      for (const TLocField& field : LocationRec->LocationLst)
        if (field.InputFieldNo >= 0 && field.InputFieldNo < static_cast<int>(FieldRows.size()))
          SetLocMapping(static_cast<std::size_t>(field.InputFieldNo), field.Caption);
    break;
  }
  return {};
}

int TdlgAsciiImport::BatchForm(const std::string& SynonymTable, TDbConnection* Connection) {
  // A failure is reported but does not end the set-up; ApplyMappings does nothing when no reader
  // was left.
  Report_Run_Message(SetupReader(SynonymTable, Connection));
  ApplyMappings();
  return 1;
}

void TdlgAsciiImport::SetBlockMapping(std::size_t row, const std::string& display_name) {
  if (row >= BlockRows.size()) return;
  // Read before the row is overwritten, since afterwards nothing tells that this block had been
  // the Location block.
  const bool was_location = Texts_Equal(Table_Key(BlockRows[row].Table), "Location", false);
  BlockRows[row].Table = Trim_Text(display_name);
  if (BlockRows[row].Table.empty()) {
    // FieldRows describe the columns of the Location block, so they go when it is no longer
    // imported.
    if (was_location) FieldRows.clear();
    return;
  }
  // The block that had the table gives it up first, so that unmapping it
  // does not empty the Location grid of the block that takes it over.
  for (std::size_t other = 0; other < BlockRows.size(); ++other)
    if (other != row && Texts_Equal(BlockRows[other].Table, BlockRows[row].Table, false))
      SetBlockMapping(other, {});
  const std::string key = Table_Key(BlockRows[row].Table);
  // Reading happens only once the other block has let go of the table, because that release
  // empties FieldRows.
  if (Texts_Equal(key, "Location", false)) ShowLocationBlock(BlockRows[row].Block);
  if (Texts_Equal(key, "Units", false)) ReadUnitsBlock(BlockRows[row].Block);
}

void TdlgAsciiImport::SetLocMapping(std::size_t row, const std::string& caption) {
  if (row >= FieldRows.size()) return;
  FieldRows[row].Caption = caption;
  // Clearing a caption stops here, which also ends the recursion below. Comments may be chosen for
  // several columns.
  if (caption.empty() || !UniqueMapping || Texts_Equal(caption, "Comments", false)) return;
  for (std::size_t other = 0; other < FieldRows.size(); ++other)
    if (other != row && Texts_Equal(FieldRows[other].Caption, caption, false)) SetLocMapping(other, {});
}

// The grid is emptied first, so each false return leaves no columns from an earlier block.
bool TdlgAsciiImport::ShowLocationBlock(const std::string& block_name) {
  FieldRows.clear();
  if (!Reader) return false;
  // The Location entry is pointed at this block before the reader is asked to find it.
  for (std::string& entry : Reader->ExpectedBlocks)
    if (Texts_Equal(Expected_Entry_Key(entry), "Location", false)) entry = Expected_Entry_Key(entry) + "=" + block_name;
  Zardoz_Log_Line("Searching data blocks");
  // Only the columns are shown here: the import reads the rows itself.
  if (!Reader->FindBlock(block_name) || !Reader->NextBlockTitles()) return false;
  TInputBlock& block = Reader->Block();
  // Without titles the number of columns comes from the block itself.
  const int columns = block.hasColTitles ? static_cast<int>(block.ColTitles.size()) : block.ColCount;
  for (int c = 0; c < columns; ++c) {
    char number[32];
    // Columns without titles are numbered from 1 and padded to two places: "Field  1", "Field 12".
    // A template saved from such a file refers to its columns by these names.
    std::snprintf(number, sizeof number, "Field %2d", c + 1);
    FieldRows.push_back({block.hasColTitles ? block.ColTitles[static_cast<std::size_t>(c)] : number, {}});
  }
  // Matching waits until all rows exist, because giving a caption to one column may take it from
  // another.
  if (LocationRec) AutoMatchFields();
  Zardoz_Close();
  return true;
}

// For each column without a caption the title is compared with the captions offered, then with the
// field names, then with the aliases; the first of these to give a caption decides. "TD" normally
// reaches the aliases and gets the caption of the field TotalDepth.
void TdlgAsciiImport::AutoMatchFields() {
  // A script's map comes from its settings unless it gave none.
  if ((batch_mode() && !MatchTitlesInBatch) || fApplyingTemplate || !LocationRec) return;
  static const std::pair<const char*, const char*> aliases[] = {
      {"Bore", "Name"},           {"TD", "TotalDepth"},        {"Symbol", "SymbolTypeId"},
      {"Range", "pls_range"},     {"Township", "pls_township"}, {"Section", "pls_section"},
      {"Meridian", "pls_meridian"}, {"Legal", "pls_description"}, {"Longitude", "dd_lon"},
      {"Latitude", "dd_lat"},     {"CollarOffset", "CollarElevation"}};
  // Empty when the Location list has no such field, in which case the alias leads nowhere and the
  // column stays unmapped.
  auto caption_of = [&](const std::string& field_name) -> std::string {
    for (const TLocField& field : LocationRec->LocationLst)
      if (Texts_Equal(field.FieldName, field_name, false)) return field.Caption;
    return {};
  };
  for (std::size_t row = 0; row < FieldRows.size(); ++row) {
    // A mapping already made is not replaced by a guess from the title.
    if (!FieldRows[row].Caption.empty()) continue;
    const std::string title = Trim_Text(FieldRows[row].Title);
    std::string caption;
    for (const std::string& item : FieldItems)
      if (Texts_Equal(item, title, false) && !Trim_Text(item).empty()) caption = item;
    if (caption.empty()) caption = caption_of(title);
    if (caption.empty())
      for (const auto& [alias, field] : aliases)
        if (Texts_Equal(title, alias, false)) caption = caption_of(field);
    // With UniqueMapping on, a later column takes the caption from an earlier one: of "Longitude"
    // followed by "dd_lon", only the second stays mapped.
    if (!caption.empty()) SetLocMapping(row, caption);
  }
}

void TdlgAsciiImport::ReadUnitsBlock(const std::string& block_name) {
  if (!Reader) return;
  // The conditions run in the order the reader needs: find the block, read it, then make sure a
  // first line exists before it is parsed.
  if (Reader->FindBlock(block_name) && Reader->NextBlock() && Reader->Block().LineCount() > 0) {
    TOVUnitSettings units({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    if (units.ParseString(Reader->Block().Lines[0])) {
      // The two setters are used so that an unsupported system is replaced and the depth
      // multiplier follows the file's vertical unit. A line that does not parse changes none of
      // these values.
      SetXY_Units(units.CoordType);
      SetZUnits(units.ZUnits);
      LCSLon = units.LCSOriginLon;
      LCSLat = units.LCSOriginLat;
      SPCZone = units.SPCZone;
      UTMDatum = units.UTMDatum;
      UTMZone = units.UTMZone;
      UnitsSetFromData = true;
    }
  }
  Zardoz_Close();
}

void TdlgAsciiImport::ClearProjectTables() {
  for (std::size_t row = 0; row < BlockRows.size(); ++row) {
    if (BlockRows[row].Table.empty()) continue;
    const std::string key = Table_Key(BlockRows[row].Table);
    // Position 1 or later means the key has a prefix: "PointType" (found at 5) is cleared, while a
    // key starting with "Type" is not cleared by this test. Lookup tables are recognised by their
    // "t" keys.
    const auto type_at = key.find("Type");
    if ((type_at != std::string::npos && type_at >= 1) || is_lookup_key(key)) SetBlockMapping(row, {});
  }
}

// Works on the grids alone; the reader's expected blocks follow at the next ApplyMappings.
void TdlgAsciiImport::ClearAllMappings() {
  for (TBlockRow& row : BlockRows) row.Table.clear();
  FieldRows.clear();
}

void TdlgAsciiImport::ClearAllFields() {
  // Titles stay, so the same columns can be mapped again without reading the file.
  for (TFieldRow& row : FieldRows) row.Caption.clear();
}

void TdlgAsciiImport::ApplyUnits() {
  // The converter is a program-wide object, so these values stay in force for later conversions
  // until something else sets them.
  TUnitz& in = Coordinate_Converter.InDat;
  in.XY_Units = fXY_Units;
  in.LCS_Lon = LCSLon;
  in.LCS_Lat = LCSLat;
  // UTMDatum is an index into the datum catalogue, whereas the converter wants the datum's record.
  Datum_Record_By_Index(UTMDatum, in.Datum);
  in.SPC_Zone = SPCZone;
  in.UTM_Zone = UTMZone;
  in.Z_Units = fZUnits;
  if (dm) dm->SetCCOutDatFromDB();
}

// Can be called repeatedly, since each result is rebuilt from the grids and not adjusted from the
// last call.
void TdlgAsciiImport::ApplyMappings() {
  if (!LocationRec || !Reader) return;
  ApplyUnits();
  std::vector<TLocField>& fields = LocationRec->LocationLst;
  const int elevation = LocationRec->FindLocField("Elevation");
  for (TLocField& field : fields) {
    // Cleared for every field, so a column unmapped since the last call is no longer read.
    field.InputFieldNo = -1;
    field.OffsetFieldNo = -1;
    for (std::size_t row = 0; row < FieldRows.size(); ++row) {
      if (!Texts_Equal(FieldRows[row].Caption, field.Caption, false)) continue;
      field.InputFieldNo = static_cast<int>(row);
      // A column titled CollarOffset that fills CollarElevation is marked with the index of the
      // Elevation field. Under another title the same mapping leaves OffsetFieldNo at -1.
      if (Texts_Equal(field.FieldName, "CollarElevation", false) &&
          Texts_Equal(Trim_Text(FieldRows[row].Title), "CollarOffset", false))
        field.OffsetFieldNo = elevation;
      // When several columns carry the same caption, the first one supplies the field.
      break;
    }
  }
  std::vector<std::string>& expected = Reader->ExpectedBlocks;
  // Titles are blanked first and filled from the grid next; those still blank are dropped at the
  // end. "Point=P-Data" becomes "Point=", then "Point=Assays" if the block Assays is mapped to
  // that table, and otherwise disappears.
  for (std::string& entry : expected) entry = Expected_Entry_Key(entry) + "=";
  for (const TBlockRow& row : BlockRows) {
    if (row.Table.empty()) continue;
    const std::string key = Table_Key(row.Table);
    if (key.empty()) continue;
    bool found = false;
    for (std::string& entry : expected) {
      if (!Texts_Equal(Expected_Entry_Key(entry), key, false)) continue;
      entry = Expected_Entry_Key(entry) + "=" + row.Block;
      found = true;
      break;
    }
    // Adds tables the reader did not list, and also keys that an earlier call dropped and the user
    // has mapped since.
    if (!found) expected.push_back(key + "=" + row.Block);
  }
  std::erase_if(expected, [](const std::string& entry) { return Expected_Entry_Title(entry).empty(); });
}

std::string TdlgAsciiImport::Confirm_Units_Text() const {
  if (!dm) return {};
  // One wording serves both the file's system and the project's, with the origin, zone or datum
  // lines that the unit calls for.
  auto horizontal = [](TOV_Units units, double lon, double lat, int spc, int datum, int utm) {
    std::string text = std::string(" horizontal units: <b>") + Unit_Table[units].Name + "</b>.";
    switch (units) {
      case XY_LCS_Feet:
      case XY_LCS_Meters:
        text += "<p>&#160;&#160;- LCS Origin: <b>(" + format_g(lon) + ", " + format_g(lat) + ")</b></p>";
        break;
      case XY_SPC_Feet:
      case XY_SPC_Meters:
        text += "<p>&#160;&#160;- State Plane Zone = <b>" + SPC_Zone_Caption(spc, true) + "</b></p>";
        break;
      case XY_UTM_Feet:
      case XY_UTM_Meters:
        text += "<p>&#160;&#160;- <b>Datum = " + Datum_Caption(datum, true) + "</b></p><p>&#160;&#160;- <b>" +
                UTM_Zone_Caption(utm, true) + "</b></p>";
        break;
      default:
        break;
    }
    return text;
  };
  auto vertical = [](TOV_Units units) { return std::string(" vertical units: <b>") + Unit_Table[units].Name + "</b>."; };
  std::string text = " <p><font size=\"1\" color=\"blue\"> Please confirm your choice of Units:</font></p><hr> ";
  bool horizontal_part = false;
  // The horizontal part appears only when the fields at positions 5 and 6 both have an input
  // column; the size test protects those two accesses.
  if (LocationRec && LocationRec->LocationLst.size() > 6 && LocationRec->LocationLst[5].InputFieldNo >= 0 &&
      LocationRec->LocationLst[6].InputFieldNo >= 0) {
    horizontal_part = true;
    text += "<p><br>The Imported data's" + horizontal(fXY_Units, LCSLon, LCSLat, SPCZone, UTMDatum, UTMZone) + "</p>";
    if (fXY_Units == dm->CoordType())
      text += "<p>&#160;&#160;Imported with no conversion.</p>";
    else
      text += " <p>&#160;&#160;Imported data will be converted to project's" +
              horizontal(dm->CoordType(), dm->LCSOrigin().x, dm->LCSOrigin().y, dm->SPCZone(), dm->UTMDatum(),
                         dm->UTMZone()) +
              "</p>";
    text += " ";
  }
  text += "<p>The Imported data's" + vertical(fZUnits) + "</p>";
  if (fZUnits == dm->ZUnits()) {
    // No horizontal data and the same vertical unit leave nothing to ask, so the text built so far
    // is discarded.
    if (!horizontal_part) return {};
    text += "<p>&#160;&#160;Imported with no conversion.</p>";
  } else {
    text += " <p>&#160;&#160;Imported data will be converted to project's" + vertical(dm->ZUnits()) + "</p>";
  }
  if (DepthMultiplier != 1.0)
    text += "&#160;&#160;--- <b>Depths and Elevations multiplied by " + format_g(DepthMultiplier) + "</b>.";
  text += " <hr>";
  return text + "<p><br><font size=\"1\" color=\"blue\"><i>Do you wish to proceed?</i></font>";
}

bool TdlgAsciiImport::Finish(TRunMessage& failure) {
  failure = {};
  // The reader is missing when the file was never read or the reading was cancelled, so the set-up
  // is tried once more.
  if (!Reader) {
    try {
      failure = SetupReader({}, nullptr);
    } catch (const std::exception& e) {
      failure = TRunMessage::Error("Error", std::string("Could not set up the import\r\n") + e.what());
      return false;
    }
    // Cancelled again: there is no message to show, and the wizard stays open.
    if (!Reader) return false;
  }
  ApplyMappings();
  return true;
}

// --- Templates ------------------------------------------------------------------------------

void TdlgAsciiImport::SaveAsTempate(const std::string& file) {
  ApplyUnits();
  TXMLAdoImportTemplateType t = New_Ado_Import_Template();
  t.SetIndent(true);
  // Without the file name the template can be applied to whichever file is chosen when it is
  // opened.
  if (IncludeFileInTemplate) t.SetConnectionString(FileName);
  t.SetXYUnits(Units_To_Name(fXY_Units));
  t.SetZUnits(Units_To_Name(fZUnits));
  // An origin of 0, 0 is treated as not set and is not written.
  if (LCSLon != 0 || LCSLat != 0) {
    t.SetLCSLon(LCSLon);
    t.SetLCSLat(LCSLat);
  }
  t.SetSPCZone(static_cast<std::uint32_t>(SPCZone));
  t.SetUTMZone(UTMZone);
  t.SetUTMDatum(static_cast<std::uint32_t>(UTMDatum));
  for (const TBlockRow& row : BlockRows) {
    if (row.Table.empty()) continue;
    TXMLTableType table = t.Table().Add();
    table.SetTableName(row.Block);
    table.SetOvTableName(row.Table);
    // Only the Location table has column mappings. It is recognised by its plain name or by the
    // dictionary's display name, as either may stand in the row.
    if (!Texts_Equal(row.Table, "Location", false) && !Texts_Equal(Table_Key(row.Table), "Location", false)) continue;
    for (const TFieldRow& field : FieldRows) {
      if (field.Caption.empty()) continue;
      TXMLFieldType mapped = table.Field().Add();
      mapped.SetOvField(field.Caption);
      mapped.SetImField(field.Title);
    }
  }
  t.SaveToFile(file);
  // Reached only when saving succeeded; an exception leaves the earlier template name in place.
  TemplateFile = file;
}

bool TdlgAsciiImport::OpenFromTemplate(const std::string& file, TRunMessage& message) {
  message = {};
  // Held by pointer so that it can be loaded inside the try and still be used after it.
  std::unique_ptr<TXMLAdoImportTemplateType> loaded;
  try {
    loaded = std::make_unique<TXMLAdoImportTemplateType>(Load_Ado_Import_Template(file));
  } catch (const ETemplateRootError&) {
    message = TRunMessage::Error("Error", Invalid_Template_Root_Text);
    return false;
  } catch (const std::exception& error) {
    message = TRunMessage::Error("Error", error.what());
    return false;
  }
  const TXMLAdoImportTemplateType& t = *loaded;
  TemplateFile = file;
  std::string source = Trim_Text(t.ConnectionString());
  // Removes one pair of enclosing quotes; the length test keeps a lone quote character from
  // counting as both ends.
  if (source.size() >= 2 && source.front() == '"' && source.back() == '"') source = Trim_Text(source.substr(1, source.size() - 2));
  std::error_code error;
  if (!source.empty()) {
    FileName = source;
    IncludeFileInTemplate = true;
    // A failure here does not stop the template: units are still applied, and the message goes to
    // the window with a true result.
    message = Rebuild();
  } else if (FileName.empty() || !std::filesystem::is_regular_file(FileName, error)) {
    message = TRunMessage::Information(
        "The template does not contain an import filename and none has been defined.\r\n"
        "Please set the import filename then open the template.");
    return false;
  }
  // Starts from the current values, taken after Rebuild and so including units the data file
  // brought with it.
  TTemplateCoordinates coordinates{XY_Units(), ZUnits(), LCSLon, LCSLat, SPCZone, UTMZone, UTMDatum};
  Read_Template_Coordinates(t, coordinates);
  if (coordinates.XYUnits != XY_Units()) SetXY_Units(coordinates.XYUnits);
  // An unchanged unit is not set again, which keeps a DepthMultiplier that is already in place.
  if (coordinates.ZUnits != ZUnits()) SetZUnits(coordinates.ZUnits);
  LCSLon = coordinates.LCSLon;
  LCSLat = coordinates.LCSLat;
  SPCZone = coordinates.SPCZone;
  UTMZone = coordinates.UTMZone;
  UTMDatum = coordinates.UTMDatum;
  ClearAllMappings();
  // Mapping the Location block lists its columns and would match them by title. The flag holds
  // that back, so columns the template leaves out stay unmapped.
  fApplyingTemplate = true;
  try {
    const TXMLTableTypeList tables = t.Table();
    for (int i = 0; i < tables.Count(); ++i) {
      const TXMLTableType table = tables.Items(i);
      for (std::size_t row = 0; row < BlockRows.size(); ++row) {
        if (!Texts_Equal(BlockRows[row].Block, table.TableName(), false)) continue;
        // Has to precede the field loop: this call fills FieldRows with the columns the template's
        // fields refer to.
        SetBlockMapping(row, table.OvTableName());
        if (!Texts_Equal(table.OvTableName(), "Location", false) &&
            !Texts_Equal(Table_Key(table.OvTableName()), "Location", false))
          continue;
        const TXMLFieldTypeList fields = table.Field();
        for (int f = 0; f < fields.Count(); ++f) {
          const std::string title = Trim_Text(fields.Items(f).ImField());
          for (std::size_t r = 0; r < FieldRows.size(); ++r)
            if (FieldRows[r].Title == title) {
              const std::string caption = fields.Items(f).OvField();
              // A caption made only of blanks means "not imported"; others are passed on
              // unchanged.
              SetLocMapping(r, Trim_Text(caption).empty() ? std::string() : caption);
            }
        }
      }
    }
  } catch (...) {
    // Cleared on exceptions too, since a flag left set would switch title matching off for the
    // rest of this set-up's life.
    fApplyingTemplate = false;
    throw;
  }
  fApplyingTemplate = false;
  return true;
}

bool TdlgAsciiImport::AddNewLocationField(std::size_t row) {
  if (row >= FieldRows.size() || !LocationRec) return false;
  const TAsk_New_Location_Field& ask = Ask_New_Location_Field();
  if (!ask) return false;
  std::string name = FieldRows[row].Title, caption;
  int type = 0;
  // The type comes back as a plain number and is checked against the enum's range before the cast
  // below. Nothing has been changed yet when the dialog is cancelled.
  if (!ask(FieldItems, name, caption, type) || type < lfBoolean || type > lfList) return false;
  FieldItems.push_back(caption);
  LocationRec->AddLocField(caption, name, false, static_cast<TLocFieldType>(type), "");
  FieldAdded = true;
  // Comes last, and with UniqueMapping on it takes the caption from any other column that held it.
  SetLocMapping(row, caption);
  return true;
}
