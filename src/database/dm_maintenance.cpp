// Whole-database maintenance: compacting the embedded file, merging
// touching intervals of one unit, and multiplying stored depths and
// elevations into another unit.

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/format_text.h"
#include "core/project_file_names.h"
#include "core/run_messages.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "core/db/connection_string.h"
#include "core/db/db_catalog.h"
#include "core/db/db_error.h"

namespace fs = std::filesystem;

// --- Compaction ----------------------------------------------------------------------------------

namespace {

std::uintmax_t File_Size(const std::string& file) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(file, error);
  return error ? 0 : size;
}

}  // namespace

std::string Tdm::CompactDatabase(const std::string& NewName) {
  if (fPvrSupp->ProviderType() != ptAccess) return {};
  const TDbConnectionSettings settings = Parse_Db_Connection_String(fConnectionString);
  if (settings.Provider != TDbProvider::SQLite || settings.File.empty())
    throw EDbError("Database must be Access (Jet).");
  const std::string source = settings.File;

  if (!NewName.empty()) {
    // The project keeps working on its own file; the compacted copy goes to
    // NewName. An existing file there is not overwritten.
    const fs::path folder = fs::path(NewName).parent_path();
    std::error_code error;
    if (!folder.empty() && !fs::is_directory(folder, error)) fs::create_directory(folder, error);
    if (!Connected()) OpenDatabase();
    ADOConnection1.Execute("VACUUM INTO :file", {{"file", TDbValue::Text(NewName)}});
    const std::uintmax_t before = File_Size(source), after = File_Size(NewName);
    fSpaceSavings = before > after ? before - after : 0;
    return NewName;
  }

  // The file as it was is kept in the project's backup folder; the project
  // file itself is then compacted in place.
  std::string project_folder = Current_Project_Folder();
  if (project_folder.empty()) project_folder = fs::path(source).parent_path().string();
  const std::string backup_folder = project_folder + "/Backup";
  const std::string backup = backup_folder + "/" + fs::path(source).filename().string();
  CloseDatabase();
  {
    std::error_code error;
    fs::create_directories(backup_folder, error);
    fs::remove(backup, error);
    if (!fs::copy_file(source, backup, error) || error) {
      OpenDatabase();
      Zardoz_Error("Unable to create the backup file. Make sure the database is not open by some other application");
      return {};
    }
  }
  try {
    const std::uintmax_t before = File_Size(source);
    {
      // A connection of its own, with no statement of the module open on the file.
      TDbConnection compactor;
      compactor.Open(fConnectionString);
      compactor.Execute("VACUUM");
    }
    const std::uintmax_t after = File_Size(source);
    fSpaceSavings = before > after ? before - after : 0;
  } catch (...) {
    OpenDatabase();
    throw;
  }
  OpenDatabase();
  return backup;
}

// --- Consolidation ---------------------------------------------------------------------------------

namespace {

struct TLayerRow {
  TDbValue Key;
  std::int64_t BhId = 0;
  TDbValue Type;
  double Depth1 = 0;
  TDbValue Depth2;
};

double Real_Or_Zero(const TDbValue& value) { return value.IsNull() ? 0.0 : value.AsFloat(); }

bool Same_Value(const TDbValue& a, const TDbValue& b) {
  if (a.IsNull() || b.IsNull()) return a.IsNull() == b.IsNull();
  return a.AsString() == b.AsString();
}

}  // namespace

void Tdm::Consolidate(const std::string& Tablename, const std::string& TypeField, int AllHoles, int BoreId) {
  const bool strat = Texts_Equal(Tablename, "Stratigraphy", false);
  if (!strat && !Texts_Equal(Tablename, "Lithology", false))
    throw EOvError("Only the Lithology and Stratigraphy tables can be consolidated.");
  if (!Texts_Equal(TypeField, strat ? "StratTypeId" : "LithTypeId", false))
    throw EOvError("Unknown type column " + TypeField + ".");
  const bool current = BoreId == -1;
  const int bore = current ? current_log() : BoreId;

  std::string sql = "SELECT T.* FROM [" + Tablename + "] T";
  if (AllHoles == 1)
    sql += "\r\n  WHERE T.[BhId] = " + std::to_string(bore);
  else if (AllHoles == 2)
    sql += "\r\n INNER JOIN [Location] L ON L.[BhId]=T.[BhId] WHERE [Enabled] = " + fPvrSupp->SQLBoolValue(true);
  sql += "\r\n  ORDER BY T.BhId, Depth1, Depth2 ";

  std::vector<TLayerRow> rows;
  std::string key_field;
  {
    auto query = New_Query(sql, TDbCursorType::ForwardOnly);
    query->Open();
    key_field = query->Fields(0).FieldName();
    for (; !query->Eof(); query->Next())
      rows.push_back({query->Fields(0).Value(), query->FieldByName("BhId").AsInteger(),
                      query->FieldByName(TypeField).Value(), Real_Or_Zero(query->FieldByName("Depth1").Value()),
                      query->FieldByName("Depth2").Value()});
  }
  if (rows.empty()) return;
  Zardoz_Show_Line("Consolidating \"" + Tablename + "\" Values");

  const std::string update =
      Adjusted("UPDATE [" + Tablename + "] SET [Depth2] = :Depth2 WHERE [" + key_field + "] = :Key");
  const std::string remove = Adjusted("DELETE FROM [" + Tablename + "] WHERE [" + key_field + "] = :Key");
  std::vector<int> changed;
  ADOConnection1.BeginTrans();
  try {
    int percent = -1;
    size_t kept = 0;
    while (kept < rows.size()) {
      const TLayerRow& k = rows[kept];
      TDbValue bottom = k.Depth2;
      size_t next = kept + 1;
      // A row merges when it follows with the same unit in the same borehole
      // and starts no lower than the running bottom. The merged interval
      // reaches the deepest base of its rows: a row lying inside the kept
      // one must not cut it short. A blank base of a stratigraphic layer is
      // an unknown base and carries on; in the lithology a blank base adds
      // nothing.
      for (; next < rows.size(); ++next) {
        const TLayerRow& r = rows[next];
        if (r.BhId != k.BhId || !Same_Value(r.Type, k.Type) || r.Depth1 > Real_Or_Zero(bottom)) break;
        const bool deeper = !r.Depth2.IsNull() && (bottom.IsNull() || r.Depth2.AsFloat() > bottom.AsFloat());
        if (deeper || (strat && r.Depth2.IsNull())) bottom = r.Depth2;
      }
      const bool differs = Real_Or_Zero(bottom) != Real_Or_Zero(k.Depth2) ||
                           (strat && bottom.IsNull() != k.Depth2.IsNull());
      if (differs) {
        const TDbValue base = strat || !bottom.IsNull() ? bottom : TDbValue::Real(0);
        ADOConnection1.Execute(update, {{"Depth2", base}, {"Key", k.Key}});
        if (changed.empty() || changed.back() != k.BhId) changed.push_back(static_cast<int>(k.BhId));
      }
      for (size_t m = kept + 1; m < next; ++m) ADOConnection1.Execute(remove, {{"Key", rows[m].Key}});
      kept = next;
      const int now = static_cast<int>(100.0 * kept / rows.size());
      if (now > percent) {
        percent = now;
        Zardoz_Progress(static_cast<double>(kept), static_cast<double>(rows.size()));
      }
    }
    ADOConnection1.CommitTrans();
  } catch (...) {
    ADOConnection1.RollbackTrans();
    OpenDatabase();
    throw;
  }
  if (!changed.empty()) SetNeedXYZCalc(changed, true);
  OpenDatabase();
  if (current) GoToBorehole(bore);
}

// --- Unit conversion ---------------------------------------------------------------------------------

namespace {

// ROUND(([col] * :Factor), decimals): the factor is bound, never written
// into the statement in some locale's digits.
std::string Rounded(const std::string& column, int decimals) {
  return "[" + column + "] = (ROUND(([" + column + "] * :Factor), " + std::to_string(decimals) + "))";
}

}  // namespace

void Tdm::ConvertDepthFields(const std::string& Where, int decimals, double ConversionFactor) {
  if (std::fabs(ConversionFactor) <= 1E-7) throw EOvError("The conversion factor cannot be equal to zero.");
  const std::string point = " SET " + Rounded("Depth", decimals) + " ";
  const std::string interval = " SET " + Rounded("Depth1", decimals) + ", " + Rounded("Depth2", decimals) + " ";
  // A condition on Location reaches the borehole tables through their BhId.
  std::string where = Where;
  if (!Where.empty() && Where.find("([BhId]") == std::string::npos)
    where = "WHERE [BhId] IN (SELECT [Location].[BhId] FROM [Location] " + Where + ")";
  // Every stored depth of a borehole changes unit with its total depth: the
  // survey stations and the hydro-stratigraphy too, or the converted
  // boreholes would be drawn along paths and layers still in the old unit.
  // Survey stations keep every digit: rounded, they would bend the path.
  const char* point_tables[] = {"Fracture", "Symbol", "Vector", "Point", "PText"};
  const char* interval_tables[] = {"Aquifer",          "Bitmap",     "RockColor", "Lithology", "Stratigraphy",
                                   "Pattern",          "WellConstruction", "TmInterval", "Interval", "IText",
                                   "HydroStratigraphy"};
  auto convert = [&](const std::string& table, std::string assignment) {
    if (!ADOConnection1.TableExists(table)) return;
    // An image's first and last pixel rows are depths as well.
    if (Texts_Equal(table, "Bitmap", false))
      for (const TDbColumnInfo& column : ADOConnection1.Columns(table))
        if (Texts_Equal(column.Name, "Depth1Adj", false) || Texts_Equal(column.Name, "Depth2Adj", false))
          assignment.insert(assignment.size() - 1, ", " + Rounded(column.Name, decimals));
    const std::int64_t n = ADOConnection1.Execute(Adjusted("UPDATE [" + table + "] " + assignment + where),
                                                  {{"Factor", TDbValue::Real(ConversionFactor)}});
    if (n == 0)
      Zardoz_Show_Line_Fmt("No %s records were updated.", table);
    else if (n == 1)
      Zardoz_Show_Line_Fmt("One %s record was updated.", table);
    else
      Zardoz_Show_Line_Fmt("%d %s records were updated.", n, table);
  };
  for (const char* table : point_tables) convert(table, point);
  for (const char* table : interval_tables) convert(table, interval);
  convert("Orientation", " SET [Depth] = ([Depth] * :Factor) ");
}

bool Tdm::ConvertLocationFieldValue(int Option, const std::string& FieldName, double ConversionFactor,
                                    int IncludedBoreholes, int BhId, int decimals, std::string& errmsg) {
  errmsg.clear();
  if (std::fabs(ConversionFactor) <= 1E-7) {
    errmsg = "The conversion factor cannot be equal to zero.";
    return false;
  }
  std::string where;
  if (IncludedBoreholes == 1)
    where = "WHERE ([BhId] = " + std::to_string(BhId) + ")";
  else if (IncludedBoreholes == 2)
    where = "WHERE ([Location].[Enabled] = " + fPvrSupp->SQLBoolValue(true) + ")";

  const int level = ADOConnection1.BeginTrans();
  try {
    std::string assignment;
    switch (Option) {
      case 0: {
        const TDbColumnInfo* column = nullptr;
        const std::vector<TDbColumnInfo> columns = ADOConnection1.Columns("Location");
        for (const TDbColumnInfo& c : columns)
          if (Texts_Equal(c.Name, FieldName, false)) column = &c;
        if (!column) {
          errmsg = Format_Text("The field '%s' was not found in the Location table.", FieldName);
        } else if (column->FieldType != TDbFieldType::ftFloat && column->FieldType != TDbFieldType::ftBCD) {
          errmsg = Format_Text("The field '%s' does not contain floating point numbers.", FieldName);
        }
        if (!errmsg.empty()) {
          ADOConnection1.RollbackTrans();
          return false;
        }
        assignment = Rounded(column->Name, decimals);
        break;
      }
      case 1:
        assignment = Rounded("CollarElevation", decimals) + "," + Rounded("Elevation", decimals);
        break;
      case 2:
        assignment = Rounded("CollarElevation", decimals) + "," + Rounded("Elevation", decimals) + "," +
                     Rounded("TotalDepth", decimals);
        ConvertDepthFields(where, decimals, ConversionFactor);
        break;
      case 3:
        assignment = Rounded("TotalDepth", decimals);
        ConvertDepthFields(where, decimals, ConversionFactor);
        break;
      default:
        errmsg = Format_Text("Unknown conversion request (%d).", Option);
        ADOConnection1.RollbackTrans();
        return false;
    }
    const std::int64_t n = ADOConnection1.Execute(
        Adjusted("UPDATE [Location] SET " + assignment + ", [NeedXYZCalc] = " + fPvrSupp->SQLBoolValue(true) + " " +
                 where),
        {{"Factor", TDbValue::Real(ConversionFactor)}});
    if (n == 0)
      Report_Run_Note("No boreholes were updated.");
    else if (n == 1)
      Report_Run_Note("One borehole was updated.");
    else
      Report_Run_Note(Format_Text("%d boreholes were updated.", n));
    qLocNames.Close();
    qLocNames.Open();
    ADOConnection1.CommitTrans();
    return true;
  } catch (const std::exception& error) {
    errmsg = error.what();
    if (ADOConnection1.TransactionLevel() >= level) ADOConnection1.RollbackTrans();
    return false;
  }
}
