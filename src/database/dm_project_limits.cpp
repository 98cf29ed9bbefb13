// Questions about the project as a whole: the extent of its boreholes,
// the value range of a track, the statistics report, who is connected,
// and whether a server holds a database of a given name.

#include <algorithm>
#include <cmath>

#include "core/angles.h"
#include "core/db/connection_string.h"
#include "core/format_text.h"
#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/dm.h"

namespace {

void Widen(xyz_type& Max, xyz_type& Min, const xyz_type& p) {
  Min = {std::min(Min.X, p.X), std::min(Min.Y, p.Y), std::min(Min.Z, p.Z)};
  Max = {std::max(Max.X, p.X), std::max(Max.Y, p.Y), std::max(Max.Z, p.Z)};
}

}  // namespace

// Vertical boreholes count with their collar and bottom, inclined ones
// with the collar and the bottom along their one survey station, deviated
// ones with the extent of their computed path; any other survey kind, and
// an inclined or deviated borehole without station or path, and one
// without a position, not at all.
bool Tdm::GetProjLimits(xyz_type& Max, xyz_type& Min, TOV_Units project_units, bool AllHoles) {
  if (qLocNames.State() == TDataSetState::dsEdit || qLocNames.State() == TDataSetState::dsInsert)
    PostDataSet(qLocNames);
  if (!CheckXYZValues(true)) return false;
  const xyz_type caller_max = Max, caller_min = Min;
  Min = {1E27, 1E27, 1E27};
  Max = {-1E27, -1E27, -1E27};

  auto collars = New_Query(
      std::string("SELECT [BhId], [Easting], [Northing], [Elevation], [CollarElevation], [TotalDepth], [Orientation] "
                  "FROM [Location] ") +
      (AllHoles ? "" : "WHERE [Enabled] = :val ") + "ORDER BY [BhId]");
  auto paths =
      New_Query(std::string(" SELECT O.[BhId], Min([X]) AS MinX, Max([X]) AS MaxX, Min([Y]) AS MinY, Max([Y]) AS MaxY, "
                            "Min([Z]) AS MinZ, Max([Z]) AS MaxZ FROM [Ouroboros] O ") +
                (AllHoles ? "" : "INNER JOIN [Location] L ON O.[BhId]=L.[BhId] WHERE [Enabled] = :val ") +
                "GROUP BY O.[BhId] ORDER BY O.[BhId]");
  auto stations = New_Query(" SELECT O.[BhId], O.[Depth], O.[Azimuth], " + GetOrientationQryString("O.") +
                            " FROM [Orientation] O INNER JOIN [Location] L ON O.[BhId]=L.[BhId] WHERE L.[Orientation] "
                            "= 2 " +
                            (AllHoles ? "" : "AND [Enabled] = :val ") + "ORDER BY O.[BhId], O.[Depth]");
  for (TDbQuery* query : {collars.get(), paths.get(), stations.get()}) {
    if (!AllHoles) query->ParamByName("val").Value = TDbValue::Boolean(true);
    query->Open();
  }

  // Thousands of deviated holes take a while: the gauge moves, and a
  // cancel leaves the extent unanswered (false) rather than half scanned.
  const std::int64_t holes = collars->RecordCount();
  std::int64_t scanned = 0;
  for (; !collars->Eof(); collars->Next()) {
    Zardoz_Progress(static_cast<double>(scanned++), static_cast<double>(holes));
    if (Zardoz_Cancelled) {
      Max = caller_max, Min = caller_min;
      return false;
    }
    const TDbValue bhid = collars->FieldByName("BhId").Value();
    double x = 0, y = 0, z = 0, td = 0, ce = 0;
    // A borehole without a position has no place in the extent.
    if (!Compute_Collar(*collars, project_units, x, y, z, td, ce)) continue;
    const std::int64_t orientation = collars->FieldByName("Orientation").AsInteger();
    if (orientation >= -2 && orientation <= 1) {
      Widen(Max, Min, {x, y, std::min(z, z - td)});
      Min.Z = std::min(Min.Z, std::max(z, z - td));
      Max.Z = std::max(Max.Z, std::max(z, z - td));
    } else if (orientation == 2) {
      if (!stations->Locate("BhId", {bhid})) continue;
      // The first station the path takes: one without an inclination, or
      // inclined without an azimuth, is skipped as the path skips it.
      auto unusable = [&] {
        const TDbField& azimuth = stations->Fields(2);
        const TDbField& inclination = stations->Fields(3);
        return inclination.IsNull() || (azimuth.IsNull() && std::fabs(inclination.AsFloat() + 90) > 1E-7);
      };
      while (!stations->Eof() && stations->Fields(0).Value() == bhid && unusable()) stations->Next();
      if (stations->Eof() || !(stations->Fields(0).Value() == bhid)) continue;
      const xyz_type collar{x, y, z};
      xyz_type bottom{};
      Move_XYZ_Along_Direction(collar, bottom, stations->Fields(2).AsFloat(), stations->Fields(3).AsFloat(), td);
      Widen(Max, Min, collar);
      Widen(Max, Min, bottom);
    } else if (orientation == 3) {
      if (!paths->Locate("BhId", {bhid})) continue;
      auto at = [&](const char* name) { return Compute_Z(paths->FieldByName(name).AsFloat()); };
      Widen(Max, Min, {x + at("MinX"), y + at("MinY"), z + at("MinZ")});
      Widen(Max, Min, {x + at("MaxX"), y + at("MaxY"), z + at("MaxZ")});
    }
  }
  if (Min.X > Max.X) {
    Min = {0, 0, 0};
    Max = {100, 100, 100};
  }
  return true;
}

// BhId -1 asks for the enabled boreholes, any other value for that one
// borehole (enabled or not; an id that no borehole has finds nothing).
bool Tdm::Get_Track_Limits(TDataTrackType Kind, int TypeId, bool Positive, std::string& bhName, double& MinVal,
                           double& MaxVal, int BhId) {
  bhName.clear();
  MinVal = 1E27;
  MaxVal = -1E27;
  const TTrackKindInfo& info = *Track_Kind_Info(Kind);
  const std::string v = std::string("[") + info.Table + "]", t = std::string("[") + info.TypeTable + "]",
                    id = std::string("[") + info.TypeIdField + "]";
  const bool all = BhId == -1;
  std::string sql = " SELECT " + t + ".[Name], Min([Value]) AS MinOfValue, Max([Value]) AS MaxOfValue FROM ";
  if (all) sql += " [Location] loc INNER JOIN (";
  sql += "   " + v + " INNER JOIN " + t + " ON " + v + "." + id + " = " + t + "." + id + " ";
  if (all) sql += ") ON " + v + ".[BhId] = loc.[BhId] ";
  sql += " WHERE (" + t + "." + id + " = :TypeId)";
  sql += all ? " AND ([Enabled] = :Enabled)" : " AND ([BhId] = :BhId)";
  if (Positive) sql += " AND ( [Value]>0 )";
  sql += " GROUP BY " + t + ".[Name]";
  auto query = New_Query(sql);
  query->ParamByName("TypeId").Value = TDbValue::Integer(TypeId);
  if (all)
    query->ParamByName("Enabled").Value = TDbValue::Boolean(true);
  else
    query->ParamByName("BhId").Value = TDbValue::Integer(BhId);
  query->Open();
  if (query->IsEmpty()) return false;
  bhName = query->Fields(0).AsString();
  MinVal = query->Fields(1).AsFloat();
  MaxVal = query->Fields(2).AsFloat();
  return true;
}

bool Tdm::GetILimits(int IntervalId, bool Positive, std::string& bhName, double& MinVal, double& MaxVal, int BhId) {
  return Get_Track_Limits(dttIData, IntervalId, Positive, bhName, MinVal, MaxVal, BhId);
}

bool Tdm::GetTLimits(int TmIntervalId, bool Positive, std::string& bhName, double& MinVal, double& MaxVal, int BhId) {
  return Get_Track_Limits(dttTData, TmIntervalId, Positive, bhName, MinVal, MaxVal, BhId);
}

bool Tdm::GetPLimits(int PointId, bool Positive, std::string& bhName, double& MinVal, double& MaxVal, int BhId) {
  return Get_Track_Limits(dttPData, PointId, Positive, bhName, MinVal, MaxVal, BhId);
}

// Every borehole counts, enabled or not. When the coordinate recomputation
// is cancelled the dimensions are not known and show as zeros.
std::vector<std::string> Tdm::Statistics() {
  xyz_type Max{0, 0, 0}, Min{0, 0, 0};
  GetProjLimits(Max, Min, fOutUnits, true);
  std::vector<std::string> report;
  report.push_back("Project Dimensions");
  report.push_back(Format_Text("%15s : Min = %12f, Max = %12f", "X (Easting)  ", Min.X, Max.X));
  report.push_back(Format_Text("%15s : Min = %12f, Max = %12f", "Y (Northing) ", Min.Y, Max.Y));
  report.push_back(Format_Text("%15s : Min = %12f, Max = %12f", "Z (Elevation)", Min.Z, Max.Z));
  const double dx = Max.X - Min.X, dy = Max.Y - Min.Y;
  report.push_back(Format_Text("Diagonal Distance = %f", std::sqrt(dx * dx + dy * dy)));
  const std::pair<const char*, TDataTrackType> sections[] = {
      {"Interval Data", dttIData}, {"Time Interval Data", dttTData}, {"Point Data", dttPData}};
  for (const auto& [title, kind] : sections) {
    const TTrackKindInfo& info = *Track_Kind_Info(kind);
    report.emplace_back();
    report.emplace_back(title);
    auto query = New_Query(
        std::string(" SELECT [Name], Min([Value]) AS MinOfValue, Max([Value]) AS MaxOfValue, Count(*) AS CntOfValue, "
                    "Avg([Value]) AS Average ") +
        " FROM [" + info.Table + "] t1 INNER JOIN [" + info.TypeTable + "] t2 ON t1.[" + info.TypeIdField + "] = t2.[" +
        info.TypeIdField + "]  GROUP BY [Name]");
    query->Open();
    for (; !query->Eof(); query->Next())
      report.push_back(Format_Text("%15s : Min = %12f, Max = %12f, Population = %6d, Average = %12f",
                                   query->Fields(0).AsString(), query->Fields(1).AsFloat(), query->Fields(2).AsFloat(),
                                   query->Fields(3).AsInteger(), query->Fields(4).AsFloat()));
  }
  return report;
}

// On the server, the sessions connected to the project database; the
// embedded database keeps no list of its users, so there it is the user
// of this program on this computer.
std::string Tdm::GetUsers() {
  std::string result;
  const bool server = ADOConnection1.Provider() == TDbProvider::PostgreSQL;
  try {
    for (const TDatabaseUser& user : List_Database_Users(ADOConnection1))
      result += Format_Text("  %s on %s\r\n", Trim_Text(user.Login), Trim_Text(user.Host));
  } catch (const std::exception& error) {
    Report_Run_Warning(
        std::string(server ? "Could not list the users.\r\n" : "Could not open the schema to list the users.\r\n") +
        error.what());
  }
  return result;
}

// The server's list of databases is read on a connection of its own to the
// server's maintenance database. Only a server has such a list.
bool Tdm::IsDatabasesOnServer(const std::string& SQLServerConnectionString, const std::string& Catalog) {
  if (SQLServerConnectionString.empty()) return false;
  try {
    if (Parse_Db_Connection_String(SQLServerConnectionString).Provider != TDbProvider::PostgreSQL) return false;
    std::string without_catalog, maintenance;
    Set_Keyed_Value(SQLServerConnectionString, "Initial Catalog", "", without_catalog, ';');
    Set_Keyed_Value(without_catalog, "Database", "postgres", maintenance, ';');
    TDbConnection connection;
    connection.Open(maintenance);
    TDbQuery catalogs(connection);
    catalogs.SetSQL("SELECT datname FROM pg_database");
    catalogs.Open();
    for (; !catalogs.Eof(); catalogs.Next())
      if (Texts_Equal(catalogs.Fields(0).AsString(), Catalog, false)) return true;
    return false;
  } catch (const std::exception& error) {
    Report_Run_Error("Error", error.what());
    return false;
  }
}
