/*
 * Runs the whole-borehole jobs against the Location table: listing disabled boreholes, setting
 * symbols from a status field and adding the identifier columns, plus writing the statistics text.
 * The functions share no state of their own and take the project database as a parameter. The
 * symbol update also needs the global dmSys and the identifier fields need the global dmDict; each
 * raises EOvError when its global is not open.
 */
#include "borehole_manager/borehole_operations.h"

#include <algorithm>
#include <filesystem>

#include "platform/errors/ov_error.h"
#include "core/safe_save.h"
#include "core/text_conversions.h"
#include "database/client_dataset.h"
#include "database/dict_data.h"
#include "graphics_tables/system_database.h"
#include "core/db/db_connection.h"
#include "core/db/db_query.h"
#include "core/db/sql_tokens.h"

namespace {

bool Has_Column(const std::vector<TDbColumnInfo>& columns, const std::string& name) {
  return std::any_of(columns.begin(), columns.end(),
                     [&](const TDbColumnInfo& column) { return Sql_Same_Name(column.Name, name); });
}

}  // namespace

std::vector<int> Disabled_Borehole_Ids(TDbConnection& connection) {
  TDbQuery query(connection);
  query.SetSQL("SELECT [BhId] FROM [Location] WHERE [Enabled] = :Enabled ORDER BY [BhId]");
  query.ParamByName("Enabled").Value = TDbValue::Boolean(false);
  query.Open();
  std::vector<int> ids;
  for (; !query.Eof(); query.Next()) ids.push_back(static_cast<int>(query.Fields(0).AsInteger()));
  return ids;
}

std::string Write_Statistics_File(const std::string& project_folder, const std::vector<std::string>& lines) {
  const std::string file = (std::filesystem::path(project_folder) / "Statistics.txt").string();
  std::string text;
  // The last line gets its line end too, and an empty list gives an empty text.
  for (const std::string& line : lines) text += line + "\r\n";
  Save_File_Safely(file, text);
  return file;
}

TSymbolStatusRefusal Update_Symbol_Status(TDbConnection& connection, const std::string& FieldName, bool UseDefault,
                                          TStatusBoreholes Which, const symbol_rec& DefaultSymbol,
                                          const std::string& CurrentName, int& Changed) {
  Changed = 0;
  const std::string field = Trim_Text(FieldName);
  if (field.empty()) return TSymbolStatusRefusal::No_Field;
  const std::vector<TDbColumnInfo> columns = connection.Columns("Location");
  // The field name becomes part of the SQL text, where no parameter can stand, so it must be an
  // existing column and hold no bracket that could end the quoted name early.
  if (field.find_first_of("[]") != std::string::npos || !Has_Column(columns, field))
    return TSymbolStatusRefusal::Unknown_Field;
  if (!dmSys) throw EOvError("The system database is not open.");
  TDbQuery rows(connection);
  std::string sql = "SELECT [Name], [SymbolTypeId], [Color], [" + field + "] FROM [Location] ";
  if (Which == sbCurrent) sql += "WHERE [Name] = :var1 ";
  if (Which == sbEnabled) sql += "WHERE [Enabled] = :var1 ";
  rows.SetSQL(sql);
  if (Which == sbCurrent) rows.ParamByName("var1").Value = TDbValue::Text(CurrentName);
  if (Which == sbEnabled) rows.ParamByName("var1").Value = TDbValue::Boolean(true);
  try {
    rows.Open();
    for (; !rows.Eof(); rows.Next()) {
      // Read by position, so it is the status even when the chosen field is also one of the first
      // three columns. A null status is looked up as empty text.
      const std::string term = rows.Fields(3).IsNull() ? std::string() : rows.Fields(3).AsString();
      std::string description;
      symbol_rec symbol = dmSys->WellStatusToSymbol(term, description, false);
      if (description.empty()) {
        // The row is left before Edit, so it is neither written nor counted in Changed.
        if (!UseDefault) continue;
        symbol = DefaultSymbol;
      }
      rows.Edit();
      rows.FieldByName("SymbolTypeId").SetAsInteger(symbol.Number);
      rows.FieldByName("Color").SetAsInteger(static_cast<std::int64_t>(symbol.Color));
      rows.Post();
      ++Changed;
    }
  } catch (...) {
    // The lookup's query belongs to dmSys and outlives this call, so it is closed on failure here
    // and on success below.
    dmSys->qWellStatus().Close();
    throw;
  }
  dmSys->qWellStatus().Close();
  return TSymbolStatusRefusal::None;
}

bool Is_Computed_Position_Name(const std::string& FieldName) {
  if (FieldName.empty() || FieldName.size() > 2) return false;
  const char axis = FieldName[0];
  if (std::string("XYZxyz").find(axis) == std::string::npos) return false;
  // "x" and "Z2" pass; "Z3" and "XY" fail here, and "X12" has already failed on its length.
  return FieldName.size() == 1 || FieldName[1] == '1' || FieldName[1] == '2';
}

bool Ensure_Well_Identifier_Fields(TDbConnection& connection) {
  if (!dmDict) throw EOvError("The data dictionary is not open.");
  struct TIdentifier {
    const char *Name, *ShortDesc, *LongDesc;
  };
  const TIdentifier identifiers[] = {
      {"API", "API Number", "American Petroleum Institute (API) well identification number."},
      {"UWI", "UWI", "Unique Well Identifier (UWI)."}};
  const std::vector<TDbColumnInfo> columns = connection.Columns("Location");
  bool missing = false;
  for (const TIdentifier& field : identifiers) {
    if (Has_Column(columns, field.Name)) continue;
    missing = true;
    // False when the dictionary has the field already; the column is then
    // still made below.
    dmDict->AddAField("Location", field.Name, field.ShortDesc, field.LongDesc, "String", true, 80, false);
  }
  // Run once after the loop, so one pass covers both fields. With API present and UWI absent, only
  // UWI is added and the result is still true.
  if (missing) dmDict->CheckDb(connection, nullptr);
  return missing;
}
