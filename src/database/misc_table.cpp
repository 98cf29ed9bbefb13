/*
 * Holds what lookup tables of all kinds have in common: the texts of the kinds, the binding of a
 * table object to its store, and the rules for new rows. A table object starts unbound; Load or
 * LoadSys picks a loader and Bind installs it, after which opening, saving and copying are passed
 * on to that loader. The rows then live in the dataset, whose insert and post events come back to
 * AfterInsert and BeforePost. Column order matters here, because the post rules find the first
 * data column by its position after the key columns.
 */
#include "database/misc_table.h"

#include <array>

#include "core/db/db_error.h"
#include "core/run_messages.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/misc_table_loaders.h"

namespace {

struct TTableTypeText {
  const char* identifier;
  const char* name;
  const char* caption;
};

// Indexed by the ordinal of TMTableType, so the rows must stay in the enumeration's order. A row
// too many does not compile, but a row too few does and leaves null pointers at the end.
constexpr std::array<TTableTypeText, Misc_Table_Type_Count> table_types{{
    {"mttUnknown", "Unknown", "Unknown"},
    {"mttMinMaxColor", "MinMaxColor", "Color Fill Table"},
    {"mttContour", "Contour", "Contour Table"},
    {"mttPointmapRange", "PointMapRange", "Point Map Range Table"},
    {"mttPointmap3DRange", "3DPointMapRange", "3D Point Map Range Table"},
    {"mttXy", "XYCoordinate", "XY Coordinate Table"},
    {"mttXyPair", "XYPair", "XY Pair Table"},
    {"mttXyz", "XYZ", "XYZ Table"},
    {"mttFaults", "Faults", "Fault Table"},
    {"mttProfile", "Profile", "Profile Table"},
    {"mttPolygon", "Polygon", "Polygon Table"},
    {"mttPolygons", "Polygons", "Polygon List Table"},
    {"mttBargraphScale", "BargraphScale", "Bargraph Scale Table"},
    {"mttIdwtbSector", "IDWSolidModelingSec", "3D IDW Sector Table"},
    {"mttDw2DtbSector", "DWGriddingSector", "2D DW Sector Table"},
    {"mttSynonym", "Synonym", "Synonym Table"},
    {"mttColorIndex", "ColorIndex", "Color Index Table"},
    {"mttLineStyleIndex", "LineStyleIndex", "Line Style Index Table"},
    {"mttPatternIndex", "PatternIndex", "Pattern Index Table"},
    {"mttSymbolIndex", "SymbolIndex", "Symbol Index Table"},
    {"mttColorName", "ColorNames", "Color Names"},
    {"mttDensity", "RockDensity", "Rock Densities"},
    {"mttDlgAttribute", "DlgAttributes", "DLG Attributes"},
    {"mttLandGrid", "LandGrid", "Land Grid"},
    {"mttWellStatus", "WellStatus", "Well Status"},
}};

// Guards the array index: the enumeration is an int underneath, so a number cast to it can lie
// outside 0 to 24.
bool in_range(TMTableType type) { return type >= mttUnknown && type <= mttWellStatus; }

// Whether any field from `first` on holds a value.
bool any_data_from(TClientDataSet& DataSet, int first) {
  for (int i = first; i < DataSet.FieldCount(); ++i)
    if (!DataSet.Fields(i).IsNull()) return true;
  return false;
}

}  // namespace

std::string Table_Type_Name(TMTableType type) { return in_range(type) ? table_types[type].name : "Unknown"; }

std::string Table_Type_Caption(TMTableType type) { return in_range(type) ? table_types[type].caption : "Unknown"; }

std::string Table_Type_Identifier(TMTableType type) {
  return in_range(type) ? table_types[type].identifier : std::to_string(static_cast<int>(type));
}

// Scans from ordinal 0, so "Unknown" is found too and gives true with mttUnknown. When nothing
// matches, type keeps the value the caller gave it.
bool Table_Type_Of_Name(const std::string& name, TMTableType& type) {
  for (int i = 0; i < Misc_Table_Type_Count; ++i)
    if (Texts_Equal(table_types[static_cast<size_t>(i)].name, name, false)) {
      type = static_cast<TMTableType>(i);
      return true;
    }
  return false;
}

// This test and the next rest on the enumeration keeping the project kinds together ahead of the
// system kinds; mttUnknown belongs to neither.
bool Is_Project_Table_Type(TMTableType type) { return type >= mttMinMaxColor && type <= mttSymbolIndex; }

bool Is_System_Table_Type(TMTableType type) { return type >= mttColorName && type <= mttWellStatus; }

// The longest name, IDWSolidModelingSec, has 19 characters and with the "t" comes to exactly 20,
// so the cut takes nothing from the present names.
std::string Misc_Data_Table_Name(TMTableType type) { return ("t" + Table_Type_Name(type)).substr(0, 20); }

// ---------------------------------------------------------------- TCustomMiscTable

TCustomMiscTable::TCustomMiscTable() = default;

TCustomMiscTable::~TCustomMiscTable() {
  // The loader's events refer to the dataset; the dataset goes first.
  fDataset.reset();
  fTableLoader.reset();
}

void TCustomMiscTable::DefineFields(const TVisitFieldProc& DoField) {
  DoField("Id", "id", TFieldType::ftAutoInc, lookup::ctKey, 0, 4, false, false);
}

// The old dataset goes before the old loader is replaced, for the reason given in the destructor.
// Connection and name are set before the loader's Load runs, so they already describe the new
// binding by then.
void TCustomMiscTable::Bind(std::unique_ptr<TDataLoader> loader, const std::string& AName, TDbConnection* AConnection) {
  fDataset.reset();
  fColumns.clear();
  fTableLoader = std::move(loader);
  fConnection = AConnection;
  fSourceTableName = AName;
  fTableLoader->Load(AName);
}

void TCustomMiscTable::Load(const std::string& AName, TDbConnection* AConnection) {
  if (AConnection)
    Bind(std::make_unique<TDbDataLoader>(*this), AName, AConnection);
  else
    Bind(std::make_unique<TFileDataLoader>(*this), AName, nullptr);
}

void TCustomMiscTable::LoadSys(const std::string& AName, TDbConnection* AConnection) {
  if (AConnection)
    Bind(std::make_unique<TSysDbDataLoader>(*this), AName, AConnection);
  else
    Bind(std::make_unique<TFileDataLoader>(*this), AName, nullptr);
}

namespace {
// Turns a call made before Load or LoadSys into an EDbError instead of a null dereference.
TDataLoader& loader_of(TDataLoader* loader) {
  if (!loader) throw EDbError("No table specified to load.");
  return *loader;
}
}  // namespace

void TCustomMiscTable::Open() { loader_of(fTableLoader.get()).OpenTable(); }

void TCustomMiscTable::Save() { loader_of(fTableLoader.get()).SaveTable(); }

void TCustomMiscTable::SaveAsTab(const std::string& FileName, char Delimiter) {
  loader_of(fTableLoader.get()).SaveAsTab(FileName, Delimiter);
}

void TCustomMiscTable::SaveAsTable(const std::string& NewName, TDbConnection* AConnection) {
  loader_of(fTableLoader.get()).SaveAsTable(NewName, AConnection);
}

// The pointer leads into fColumns, so it is good only until the next Load or LoadSys clears the
// list.
const TMiscColumn* TCustomMiscTable::FindColumn(const std::string& FieldName) const {
  for (const TMiscColumn& column : fColumns)
    if (Texts_Equal(column.FieldName, FieldName, false)) return &column;
  return nullptr;
}

// ---------------------------------------------------------------- TMiscTable

void TMiscTable::DefineFields(const TVisitFieldProc& DoField) {
  // The base goes first so that id, ProjectTablesId and SortOrder take positions 0, 1 and 2; a
  // kind adds its own columns from 3 on.
  TCustomMiscTable::DefineFields(DoField);
  DoField("ProjectTablesId", "ProjectTablesId", TFieldType::ftInteger, lookup::ctFKey, 0, 4, false, true);
  DoField("Order", "SortOrder", TFieldType::ftFloat, lookup::ctFloat, 40, 8, true, true);
}

void TMiscTable::AfterInsert(TClientDataSet& DataSet) {
  DataSet.FieldByName("ProjectTablesId").SetAsInteger(fProjectTablesId);
  // With three rows present the new one gets order 4.
  if (TField* order = DataSet.FindField("SortOrder")) order->SetAsFloat(DataSet.RecordCount() + 1);
  // The cancel ends insert state inside the caller's own insert call, so code that may add a
  // second profile row has to check State before it fills in fields.
  if (fTableType == mttProfile && !fSeveralProfileRows && DataSet.RecordCount() > 0) DataSet.Cancel();
}

void TMiscTable::BeforePost(TClientDataSet& DataSet) {
  if (DataSet.State() != TDataSetState::dsInsert) return;
  TField* order = DataSet.FindField("SortOrder");
  // AfterInsert has already filled ProjectTablesId and SortOrder, so counting them would make an
  // empty row look filled. With SortOrder at position 2 the search starts at 3.
  const int first = order ? order->Index() + 1 : DataSet.FieldByName("ProjectTablesId").Index() + 1;
  if (!any_data_from(DataSet, first)) {
    // Cancelled before the throw, so no half-made row is left when the abort reaches the caller.
    DataSet.Cancel();
    throw EZardozAbort();
  }
  if (order && order->IsNull()) {
    Report_Run_Warning("The Index field cannot be empty.");
    DataSet.Cancel();
    throw EZardozAbort();
  }
}

// ---------------------------------------------------------------- TSysMiscTable

void TSysMiscTable::BeforePost(TClientDataSet& DataSet) {
  if (DataSet.State() != TDataSetState::dsInsert) return;
  // System tables have neither register nor order column, so data begins right after id, at
  // position 1.
  if (!any_data_from(DataSet, DataSet.FieldByName("id").Index() + 1)) {
    DataSet.Cancel();
    throw EZardozAbort();
  }
}

bool Misc_Table_Exists(const std::string& TableName, TMTableType TableType) {
  if (!dm) return false;
  return dm->MiscTableExists(TableName, Table_Type_Name(TableType));
}
