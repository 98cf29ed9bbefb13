// Readers of borehole data for the diagram engines, maps and tools: lists
// of boreholes with their collars in output units, the layer tables in the
// order the engines consume them, one borehole's row, counts and depth
// ranges, layer unit rows, and the borehole nearest to a point.

#include <algorithm>

#include "core/format_text.h"
#include "core/ranges.h"
#include "core/text_utilities.h"
#include "database/client_dataset.h"
#include "database/detached_dataset.h"
#include "database/dm.h"
#include "core/db/db_error.h"
#include "core/db/sql_tokens.h"

namespace {

// Goes into the SQL text of BoreHoleData, where the database reads it as plain white space between
// clauses.
constexpr const char* CRLF_dm_borehole_readers = "\r\n";

// The stored columns every borehole list carries after [BhId].
constexpr const char* Borehole_Column_Names[] = {"Enabled",      "Name",       "Easting",         "Northing",
                                                 "Elevation",    "TotalDepth", "CollarElevation", "Orientation",
                                                 "SymbolTypeId", "Color"};
// "[Enabled], [Name], ... [Color], ".
const std::string Borehole_Columns = [] {
  // Built once at start-up from the array above, so the SELECT lists and the test for an already
  // listed extra field rest on the same names. The text ends in a comma, so each query must put
  // another column after it.
  std::string columns;
  for (const char* name : Borehole_Column_Names) columns += std::string("[") + name + "], ";
  return columns;
}();
// Gives the result set the columns ProjectX to ProjectTD, which Collar_List then overwrites row by
// row. The text has no comma at its end, so FROM can follow directly.
const char* const Collar_Placeholders =
    "[Elevation] as ProjectX, [Elevation] as ProjectY, [Elevation] as ProjectZ, [CollarElevation] as ProjectCE, "
    "[Elevation] as ProjectTD ";

// Table and field names cannot be bound as parameters, so they enter the SQL text in brackets. A
// bracket inside the name would end the quoting early, so such a name is refused, as is an empty
// one: Well Pick becomes [Well Pick], while a]b throws.
std::string Bracketed_dm_borehole_readers(const std::string& name) {
  if (name.empty() || name.find_first_of("[]") != std::string::npos)
    throw EOvError("Invalid table or field name \"" + name + "\"");
  return "[" + name + "]";
}

// " WHERE [BhId] = :BhId" for one borehole (id 0 or more), else nothing.
std::string One_Borehole(int id) { return id >= 0 ? " WHERE [BhId] = :BhId" : ""; }

}  // namespace

// Each row's collar is computed from the stored row; the copy then carries
// it in the placeholder columns, and edits of the copy never reach the table.
std::unique_ptr<TClientDataSet> Tdm::Collar_List(TDbQuery& Query, bool Degrees, bool LeaveOutUnplaced) {
  // The caller must have set the parameters already, because the query is opened here.
  Query.Open();
  std::unique_ptr<TClientDataSet> list = Detached_Structure(Query);
  for (; !Query.Eof(); Query.Next()) {
    double x = 0, y = 0, z = 0, td = 0, ce = 0;
    // An unusable collar leaves the placeholder columns null.
    const bool placed =
        Degrees ? Compute_Collar_DD(Query, x, y, z, td, ce) : Compute_Collar(Query, fOutUnits, x, y, z, td, ce);
    // A row is dropped only if Missing_Collar_Field can name what is absent, and the user is then
    // warned by borehole name. A collar that fails in another way falls through and is listed
    // without a position.
    if (!placed && LeaveOutUnplaced) {
      if (const std::string missing = Missing_Collar_Field(Query); !missing.empty()) {
        Warn_Unplaced_Borehole(Query.FieldByName("Name").AsString(), missing);
        continue;
      }
    }
    list->Append();
    // Values are copied by position, which relies on the detached structure keeping the query's
    // column order. The Project columns briefly receive their aliased stored values here and must
    // be overwritten afterwards.
    for (int i = 0; i < Query.FieldCount(); ++i) list->Fields(i).SetValue(Query.Fields(i).Value());
    if (!placed) {
      // The placeholders are copies of stored columns: an unplaced row must
      // not pass them off as its position.
      auto value_or_null = [](double v) { return Is_No_Data(v) ? TDbValue::Null() : TDbValue::Real(v); };
      list->FieldByName("ProjectX").SetValue(TDbValue::Null());
      list->FieldByName("ProjectY").SetValue(TDbValue::Null());
      // X and Y are null in every unplaced row, but elevation, depth and collar elevation are
      // judged one by one: whatever is not the no-data mark is kept.
      list->FieldByName("ProjectZ").SetValue(value_or_null(z));
      list->FieldByName("ProjectTD").SetValue(value_or_null(td));
      list->FieldByName("ProjectCE").SetValue(value_or_null(ce));
      list->Post();
      continue;
    }
    list->FieldByName("ProjectX").SetAsFloat(x);
    list->FieldByName("ProjectY").SetAsFloat(y);
    list->FieldByName("ProjectZ").SetAsFloat(z);
    list->FieldByName("ProjectTD").SetAsFloat(td);
    list->FieldByName("ProjectCE").SetAsFloat(ce);
    list->Post();
  }
  // Merging turns the appended rows into the list's original data; otherwise they would stay in
  // its change log as pending inserts. The caller receives the list standing on its first row.
  list->MergeChangeLog();
  list->First();
  return list;
}

// A borehole name takes precedence over IncludeOnlyEnabled. With a name, the borehole is returned
// even if disabled, and without a usable collar it stays in the list with a null position. Without
// a name, the flag both selects the enabled boreholes and drops those with a missing collar field.
std::unique_ptr<TClientDataSet> Tdm::BoreHoleData(bool IncludeOnlyEnabled, const std::string& ExtraFieldName,
                                                  const std::string& BoleholeName) {
  std::string sql = std::string("SELECT [BhId], ") + Borehole_Columns;
  // An extra field that is one of the listed columns (named as the database
  // names it, case aside) is already there; any other name, even one inside a
  // listed name such as an optional "Elev" or "North", is a column of its own.
  const bool listed = Sql_Same_Name("BhId", ExtraFieldName) ||
                      std::any_of(std::begin(Borehole_Column_Names), std::end(Borehole_Column_Names),
                                  [&](const char* column) { return Sql_Same_Name(column, ExtraFieldName); });
  if (!ExtraFieldName.empty() && !listed) sql += Bracketed_dm_borehole_readers(ExtraFieldName) + ", ";
  sql += std::string(Collar_Placeholders) + " FROM [Location]" + CRLF_dm_borehole_readers;
  if (!BoleholeName.empty())
    sql += " WHERE ([Name] = :Name)";
  else if (IncludeOnlyEnabled)
    sql += " WHERE ([Enabled] = :Enabled)";
  sql += std::string(CRLF_dm_borehole_readers) + " ORDER BY [BhId]";
  auto query = New_Query(sql);
  // The tests repeat those of the WHERE clause in the same order, so that a parameter is set only
  // when the SQL contains it.
  if (!BoleholeName.empty())
    query->ParamByName("Name").Value = TDbValue::Text(BoleholeName);
  else if (IncludeOnlyEnabled)
    query->ParamByName("Enabled").Value = TDbValue::Boolean(true);
  return Collar_List(*query, false, IncludeOnlyEnabled && BoleholeName.empty());
}

// Collars come from Compute_Collar_DD, so the output units of the project play no part here. A
// negative id lists every enabled borehole; the id of a disabled one gives an empty list.
// Boreholes with a missing collar field are left out with a warning.
std::unique_ptr<TClientDataSet> Tdm::BoreHoleData_dd(int id) {
  std::string sql = "SELECT [BhId], " + Borehole_Columns +
                    "[GEIcon], [Elevation] as ProjectX, [Elevation] as ProjectY, [Elevation] as ProjectZ, "
                    "[Elevation] as ProjectTD, [CollarElevation] as ProjectCE  FROM [Location] WHERE [Enabled] = "
                    ":Enabled";
  if (id >= 0) sql += " AND [BhId] = :BhId";
  sql += " ORDER BY [BhId]";
  auto query = New_Query(sql);
  query->ParamByName("Enabled").Value = TDbValue::Boolean(true);
  if (id >= 0) query->ParamByName("BhId").Value = TDbValue::Integer(id);
  return Collar_List(*query, true, true);
}

// A project without the WellPick table has no picks (reading them makes no
// table): the same columns, no rows.
std::unique_ptr<TClientDataSet> Tdm::BoreHolePicks() {
  // The condition 1 = 0 is never true, so the second form yields columns without rows. Both forms
  // need the alias L, because the SELECT list names L.[BhId]. In the joined form a borehole
  // appears once for each of its WellPick rows.
  const std::string picked = ADOConnection1.TableExists("WellPick")
                                 ? " FROM [Location] L INNER JOIN [WellPick] W ON L.[BhId]=W.[BhId] ORDER BY L.[BhId]"
                                 : " FROM [Location] L WHERE 1 = 0";
  auto query = New_Query(std::string("SELECT L.[BhId], ") + Borehole_Columns + Collar_Placeholders + picked);
  // Disabled boreholes are included, since the SQL has no condition on [Enabled]; those with a
  // missing collar field are not.
  return Collar_List(*query, false, true);
}

namespace {

// The callers' queries are local and end with the call, so the rows are copied into a dataset that
// outlives them. Parameters must be set before this call.
std::unique_ptr<TClientDataSet> Read_Detached(TDbQuery& query) {
  query.Open();
  return Detached_Copy(query);
}

}  // namespace

// A layer appears only if its borehole has a WellPick row and its unit exists in StratType, as
// both joins are inner. The two forms share one column list, so callers see the same fields with
// or without picks. [Name] comes last here but second in StratData, so field positions differ
// between the two.
std::unique_ptr<TClientDataSet> Tdm::StratPicks() {
  const std::string columns =
      "SELECT S.[BhId], [Depth1], [Depth2], S.[StratTypeId], [x1], [y1], [z1], [x2], [y2], [z2], [Name]  FROM ";
  auto query = New_Query(ADOConnection1.TableExists("WellPick")
                             ? columns +
                                   "([Stratigraphy] S INNER JOIN [WellPick] W ON S.[BhId]=W.[BhId])   INNER JOIN "
                                   "[StratType] ST ON S.[StratTypeId]=ST.[StratTypeId]   ORDER BY S.[BhId], [GValue]"
                             : columns +
                                   "[Stratigraphy] S INNER JOIN [StratType] ST ON S.[StratTypeId]=ST.[StratTypeId] "
                                   "WHERE 1 = 0");
  return Read_Detached(*query);
}

// Within a borehole the rows follow [GValue] and not depth, so the unit order holds even where
// depths are null or out of sequence. A layer whose StratTypeId has no row in StratType is left
// out by the join.
std::unique_ptr<TClientDataSet> Tdm::StratData() {
  auto query = New_Query(
      "SELECT [BhId], [Name], [Depth1], [Depth2], S.[StratTypeId], [x1], [y1], [z1], [x2], [y2], [z2]  FROM "
      "[Stratigraphy] S  INNER JOIN [StratType] ST ON S.[StratTypeId]=ST.[StratTypeId]   ORDER BY [BhId], [GValue]");
  return Read_Detached(*query);
}

// Ordered and joined like StratData, but the result carries no [Name] column.
std::unique_ptr<TClientDataSet> Tdm::HydroStratData() {
  auto query = New_Query(
      "SELECT [BhId], [Depth1], [Depth2], S.[HydroStratTypeId], [x1], [y1], [z1], [x2], [y2], [z2]  FROM "
      "[HydroStratigraphy] S  INNER JOIN [HydroStratType] ST ON S.[HydroStratTypeId]=ST.[HydroStratTypeId]   ORDER "
      "BY [BhId], [GValue]");
  return Read_Detached(*query);
}

// Unlike its neighbours this returns the open query itself, not a copy; the caller owns it and
// reads it from its first row. A negative id reads all boreholes.
std::unique_ptr<TDbQuery> Tdm::ColorData(int id) {
  auto query = New_Query("SELECT [BhId], [Depth1], [Depth2], [Color], [ColorText] FROM [RockColor] " +
                         One_Borehole(id) + " ORDER BY [BhId], [Depth1], [Depth2]");
  if (id >= 0) query->ParamByName("BhId").Value = TDbValue::Integer(id);
  query->Open();
  return query;
}

// One_Borehole adds an unqualified [BhId], which works only while LithType has no column of that
// name. Intervals whose type is not in LithType are dropped by the join.
std::unique_ptr<TClientDataSet> Tdm::LithData(int id) {
  auto query = New_Query(
      "SELECT [BhId], [Depth1], [Depth2], [GValue], L.[LithTypeId] FROM [Lithology] L INNER JOIN [LithType] LT on "
      "L.[LithTypeId]=LT.[LithTypeId]" +
      One_Borehole(id) + " ORDER BY [BhId], [Depth1], [Depth2]");
  if (id >= 0) query->ParamByName("BhId").Value = TDbValue::Integer(id);
  return Read_Detached(*query);
}

// No type table is joined, so rows with a null or unknown WellConstTypeId come through as well.
// The sort is by borehole alone, which leaves the order within one borehole to the database.
std::unique_ptr<TClientDataSet> Tdm::WellConstData(int id) {
  auto query = New_Query(
      "SELECT [BhId], [Depth1], [Depth2], [Diameter1], [Diameter2], [Offset], [WellConstTypeId], [Comment], [x1], "
      "[y1], [z1], [x2], [y2], [z2]  FROM [WellConstruction] " +
      One_Borehole(id) + " ORDER BY [BhId]");
  if (id >= 0) query->ParamByName("BhId").Value = TDbValue::Integer(id);
  return Read_Detached(*query);
}

// --- One borehole ------------------------------------------------------------------------------

std::unique_ptr<TDbQuery> Tdm::load_index(int BhId) {
  // The column list is taken from the database itself, so columns that only some projects have are
  // included. Memo columns are skipped and cannot be read from the result.
  std::string columns;
  for (const TDbColumnInfo& column : ADOConnection1.Columns("Location")) {
    if (column.FieldType == TDbFieldType::ftMemo || column.FieldType == TDbFieldType::ftWideMemo) continue;
    columns += (columns.empty() ? "" : ", ") + Bracketed_dm_borehole_readers(column.Name);
  }
  auto query = New_Query("SELECT " + columns + " FROM [Location] WHERE [BhId] = :BhId ");
  query->ParamByName("BhId").Value = TDbValue::Integer(BhId);
  query->Open();
  // A null pointer means that no such borehole exists. Otherwise the caller owns an open query
  // standing on its row.
  if (query->IsEmpty()) return nullptr;
  return query;
}

// All five outputs are zeroed first, so an unknown borehole gives zeros and false. The emptiness
// test must stay in front of Compute_Collar, which reads the current row.
bool Tdm::GetXYZValues(int BhId, double& x, double& y, double& z, double& td, double& ce) {
  x = y = z = td = ce = 0;
  auto query = New_Query(
      "SELECT [Easting], [Northing], [Elevation], [TotalDepth], [CollarElevation]  FROM [Location] WHERE [BhId] = "
      ":BhId ");
  query->ParamByName("BhId").Value = TDbValue::Integer(BhId);
  query->Open();
  return !query->IsEmpty() && Compute_Collar(*query, fOutUnits, x, y, z, td, ce);
}

// Because of GROUP BY, a borehole without rows gives an empty result and not a row with a count of
// 0, hence the separate branch. The table must have [BhId] and [Depth]. Depths 2, 5 and 9 give a
// population of 3, a minimum of 2 and a maximum of 9.
void Tdm::GetPopMinMaxPoint(const std::string& TableName, int BhId, int& Population, double& MinVal, double& MaxVal) {
  auto query = New_Query("SELECT Count(*) AS Population, Min([Depth]) AS MinDepth, Max([Depth]) AS MaxDepth  FROM " +
                         Bracketed_dm_borehole_readers(TableName) + " WHERE [BhId]= :BhId  GROUP BY [BhId] ");
  query->ParamByName("BhId").Value = TDbValue::Integer(BhId);
  query->Open();
  if (query->IsEmpty()) {
    Population = 0, MinVal = 0, MaxVal = 0;
    return;
  }
  Population = static_cast<int>(query->FieldByName("Population").AsInteger());
  MinVal = query->FieldByName("MinDepth").AsFloat();
  MaxVal = query->FieldByName("MaxDepth").AsFloat();
}

void Tdm::GetPopMinMaxInterval(const std::string& TableName, int BhId, int& Population, double& MinVal, double& MaxVal,
                               double& MinDt, double& MaxDt, bool AddDate) {
  Population = 0, MinVal = 0, MaxVal = 0, MinDt = 0, MaxDt = 0;
  std::string sql =
      "SELECT Count(*) AS Population,  Min([Depth1]) AS MinOfD1, Max([Depth1]) AS MaxOfD1, Min([Depth2]) AS "
      "MinOfD2, Max([Depth2]) AS MaxOfD2";
  // Named only on request, since the query would fail on a table without [SampleDate]. When
  // AddDate is false both date outputs stay 0.
  if (AddDate) sql += ", Min([SampleDate]) AS MinOfT, Max([SampleDate]) AS MaxOfT";
  sql += " FROM " + Bracketed_dm_borehole_readers(TableName) + " WHERE [BhId]= :BhId  GROUP BY [BhId] ";
  auto query = New_Query(sql);
  query->ParamByName("BhId").Value = TDbValue::Integer(BhId);
  query->Open();
  if (query->IsEmpty()) return;
  Population = static_cast<int>(query->FieldByName("Population").AsInteger());
  // Either end of an interval may be the shallower one, so both columns are compared. For the
  // intervals 10 to 5 and 12 to 20 the minima are 10 and 5 and the maxima 12 and 20, giving a
  // range of 5 to 20.
  MinVal = std::min(query->FieldByName("MinOfD1").AsFloat(), query->FieldByName("MinOfD2").AsFloat());
  MaxVal = std::max(query->FieldByName("MaxOfD1").AsFloat(), query->FieldByName("MaxOfD2").AsFloat());
  if (AddDate) {
    MinDt = query->FieldByName("MinOfT").AsDateTime();
    MaxDt = query->FieldByName("MaxOfT").AsDateTime();
  }
}

// --- Layer unit rows ----------------------------------------------------------------------------

bool Tdm::Load_Unit(TDbQuery& Query, int Id) {
  // Closing first makes the new id take effect when the query is opened again. The query stays
  // open for callers to read the unit; after an unknown id it is open but empty.
  Query.Close();
  Query.ParamByName("Id").Value = TDbValue::Integer(Id);
  Query.Open();
  return !Query.IsEmpty();
}

bool Tdm::Load_Unit_By_Name(TDbQuery& Query, const std::string& Table, const std::string& Key,
                            const std::string& Name) {
  // Closed before the search, so that a name not found leaves no earlier unit loaded. That differs
  // from an unknown id, which leaves the query open and empty.
  Query.Close();
  auto list = New_Query("SELECT [" + Key + "], [Name] FROM [" + Table + "] ", TDbCursorType::ForwardOnly);
  list->Open();
  // Names are compared by Texts_Equal and not by the database. The first match decides, and its id
  // then loads the full row through Load_Unit.
  for (; !list->Eof(); list->Next())
    if (Texts_Equal(list->Fields(1).AsString(), Name, false))
      return Load_Unit(Query, static_cast<int>(list->Fields(0).AsInteger()));
  return false;
}

// Each kind of unit has its own query, so loading a lithology unit does not disturb a stratigraphy
// unit loaded before.
bool Tdm::load_aquifer_unit(int Id) { return Load_Unit(qAquiferTypeValues, Id); }
bool Tdm::load_lith_unit(int Id) { return Load_Unit(qLithTypeValues, Id); }
bool Tdm::load_strat_unit(int Id) { return Load_Unit(qStratTypeValues, Id); }
bool Tdm::load_hydrostrat_unit(int Id) { return Load_Unit(qHydroStratTypeValues, Id); }
bool Tdm::load_well_const_unit(int Id) { return Load_Unit(qWellConstTypeValues, Id); }

bool Tdm::load_aquifer_unit(const std::string& Name) {
  return Load_Unit_By_Name(qAquiferTypeValues, "AquiferType", "AquiferTypeId", Name);
}

bool Tdm::load_strat_unit(const std::string& Name) {
  return Load_Unit_By_Name(qStratTypeValues, "StratType", "StratTypeId", Name);
}

// --- Other services -----------------------------------------------------------------------------

void Tdm::EnableAllBoreholes(bool Enable) {
  // A row still being edited is posted before the dataset closes, so its changes are kept. The
  // update then reaches every borehole, and reopening makes qLocNames show the new flags.
  if (qLocNames.State() == TDataSetState::dsEdit || qLocNames.State() == TDataSetState::dsInsert)
    PostDataSet(qLocNames);
  qLocNames.Close();
  ADOConnection1.Execute(Adjusted("UPDATE [Location] SET [Enabled] = :Enabled"),
                         {{"Enabled", TDbValue::Boolean(Enable)}});
  qLocNames.Open();
}

// An unknown name throws before anything is loaded. Otherwise the reference is to the table
// TrackTable holds for that kind, with its rows freshly loaded.
TClientDataSet& Tdm::ReLoadTable(const std::string& aTableName) {
  const TDataTrackType kind = Track_Kind_Of_Table(aTableName);
  if (kind == dttUnknown)
    throw EDbError(Format_Text("Request to re-load table '%s' - failed!", aTableName) + "\r\nUnknown table name.");
  Load_Track_Table(kind);
  return *TrackTable(kind);
}

// The enum value serves as the index, so Unit_Table must keep the order of TOV_Units.
std::string Tdm::ZUnitCaption() const { return Unit_Table[static_cast<size_t>(fZUnits)].Name; }

// XRef and YRef must be in out_units, because the collars are converted to them before the search.
// If no borehole qualifies, the result is -1 and bhName is empty.
int Tdm::GetClosestPoint(double XRef, double YRef, TOV_Units out_units, bool IncludeOnlyEnabled, std::string& bhName) {
  return Closest_Collar(Collar_Points(out_units, IncludeOnlyEnabled), XRef, YRef, bhName);
}

std::vector<Tdm::TCollarPoint> Tdm::Collar_Points(TOV_Units out_units, bool IncludeOnlyEnabled) {
  std::string sql =
      "SELECT [BhId], [Name], [Easting], [Northing], [Elevation], [TotalDepth], [CollarElevation] FROM [Location] ";
  if (IncludeOnlyEnabled) sql += " WHERE [Enabled] = :Enabled";
  auto query = New_Query(sql);
  if (IncludeOnlyEnabled) query->ParamByName("Enabled").Value = TDbValue::Boolean(true);
  query->Open();
  std::vector<TCollarPoint> collars;
  for (; !query->Eof(); query->Next()) {
    double x = 0, y = 0, z = 0, td = 0, ce = 0;
    // A borehole without a position is never the nearest one.
    if (!Compute_Collar(*query, out_units, x, y, z, td, ce)) continue;
    collars.push_back({static_cast<int>(query->FieldByName("BhId").AsInteger()),
                       query->FieldByName("Name").AsString(), x, y});
  }
  return collars;
}

// Squared distances are compared, which gives the same order as true ones without a square root:
// from the origin, a collar at (3, 4) scores 25 and wins over one at (6, 8) with 100. Elevation
// plays no part.
int Tdm::Closest_Collar(const std::vector<TCollarPoint>& collars, double XRef, double YRef, std::string& bhName) {
  bhName.clear();
  const TCollarPoint* nearest = nullptr;
  // Also an upper limit: a collar whose squared distance reaches this value is not chosen, and the
  // result can then be -1 even for a list with entries.
  double best = 1E27;
  for (const TCollarPoint& collar : collars) {
    const double d = (collar.X - XRef) * (collar.X - XRef) + (collar.Y - YRef) * (collar.Y - YRef);
    if (d >= best) continue;  // of equal candidates the first wins
    best = d;
    nearest = &collar;
  }
  if (!nearest) return -1;
  bhName = nearest->Name;
  return nearest->BhId;
}

// Moves x and y onto the nearest enabled collar. They keep their values when snapping is off, when
// there are no logs or when no collar is found.
void Tdm::ClosestPoint(double& x, double& y, bool snap) {
  if (!snap || total_logs() == 0) return;
  std::string name;
  const int id = GetClosestPoint(x, y, fOutUnits, true, name);
  if (id < 0) return;
  // Must precede Compute_Collar, which reads the row this call selects in qLocCollar. The search
  // took x and y by value, so they can now be overwritten.
  SetLocCollar(id);
  double z = 0, td = 0, ce = 0;
  Compute_Collar(qLocCollar, fOutUnits, x, y, z, td, ce);
  qLocCollar.Close();
}
